/*
 * Shows the rows of sabt_takhsis one at a time on a read-only form, with amounts by chapter,
 * notes, running totals and a stamp. The boxes are bound to columns, so moving the record cursor
 * is what changes the display. The flags m_atBegin and m_atEnd, kept beside the cursor, decide
 * whether Next and Previous are available, and updateCommandStates carries a change of them to the
 * buttons. A showing points the cursor at the current year's database; afterOpen then sets the
 * starting row and flags, and locatePending moves on to a row handed over by the search. Deletion
 * goes straight to the table by the row's ID.
 */
#include "credits/plan_agreement/plan_agreement_window.h"

#include "common/amount.h"
#include "common/chapters.h"
#include "credits/search/credit_searches.h"
#include "credits/credit_texts.h"
#include "credits/agreement_printout.h"
#include "db/record_cursor.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/message_box.h"
#include "ui/print_report.h"
#include "ui/search_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTime>
#include <QVBoxLayout>

namespace vartash::credits {

using namespace Qt::StringLiterals;

namespace {

const QString kBand = u"QLineEdit { background: rgb(236, 255, 255); }"_s;
const QString kWhite = u"QLineEdit { background: white; }"_s;
const QString kNotesColour = u"QLineEdit { background: rgb(230, 255, 255); }"_s;

} // namespace

PlanAgreementWindow::PlanAgreementWindow(ui::WindowContext context, QWidget *parent)
    : RecordForm(std::move(context), parent) {
    setObjectName(kPlanAgreementName);
    setWindowTitle(texts::kPlanAgreementCaption);
    // The parameter hides the member function context() and has already been moved from, so the
    // context is reached through this.
    m_rows = new db::RecordCursor(this->context().perYear(), u"sabt_takhsis"_s, this);
    // The order by ID gives first, next, previous and last a fixed meaning across refreshes.
    m_rows->setOrderBy({u"ID"_s});
    setRecordCursor(m_rows);
    setReadOnly(true);
    buildLayout();
    buildMenu();
}

// Creates a box and ties it to a column of the current row. No other code here fills these boxes,
// so a wrong column name shows up as a wrong or missing figure.
QLineEdit *PlanAgreementWindow::dataField(const QString &name, const QString &column, const QString &style,
                                          bool amount) {
    // Amounts read as every other amount of the program does, grouped by thousands.
    QLineEdit *edit = amount ? new ui::AmountEdit(this) : new QLineEdit(this);
    edit->setObjectName(name);
    edit->setStyleSheet(style);
    bindField(edit, column);
    return edit;
}

// Serves buttons that call a method of this class directly. Buttons that must grey out with a
// command's state use attachButton instead.
QPushButton *PlanAgreementWindow::addButton(const QString &name, const QString &caption,
                                            void (PlanAgreementWindow::*slot)()) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

void PlanAgreementWindow::buildLayout() {
    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    const struct {
        const char *code, *title, *pick;
        QString label, codeColumn, titleColumn;
    } keys[] = {{"DBEdit1", "DBEdit3", "BitBtn16", texts::kPlanLabel, u"barname"_s, u"onvan_barname"_s},
                {"DBEdit2", "DBEdit4", "BitBtn12", texts::kSourceCodeLabel, u"cod_manb"_s, u"onvan_manb"_s}};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *code = dataField(QString::fromLatin1(keys[i].code), keys[i].codeColumn, kWhite);
        QLineEdit *title = dataField(QString::fromLatin1(keys[i].title), keys[i].titleColumn, kWhite);
        title->setReadOnly(true);
        if (i == 0) code->setToolTip(texts::kPlanHint);
        auto *pick = new QPushButton(u"F1"_s, this);
        pick->setObjectName(QString::fromLatin1(keys[i].pick));
        pick->setEnabled(false); // the plan and source lists are never opened from here
        head->addWidget(new QLabel(keys[i].label, this), i, 0);
        head->addWidget(code, i, 1);
        head->addWidget(pick, i, 2);
        head->addWidget(title, i, 3);
    }
    layout->addLayout(head);

    // Ten chapter rows: code, title, credit, allocation, received.
    auto *grid = new QGridLayout;
    const QStringList heads{texts::kHeadChapterCode, texts::kHeadTitle, texts::kHeadCredit, texts::kHeadAllocation,
                            texts::kHeadReceived};
    for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads.at(c), this), 0, c);
    // One list for each amount column, in the order credit, allocation, received; the totals
    // further down read them by the same index.
    QList<QWidget *> slotFields[3];
    // The number runs on through the chapters, three to a chapter: the first one listed gets
    // DBEdit12 to DBEdit14, the next DBEdit15 to DBEdit17. The order of chapters() therefore
    // decides the object names.
    int fieldNumber = 12;
    for (const Chapter &chapter : chapters()) {
        // The slot serves both as grid row and as column suffix: slot 3 sits in row 3 and is bound
        // to atbar3, takhsis3 and daryafti3. Row 0 is taken by the headings.
        grid->addWidget(new QLabel(chapter.code, this), chapter.slot, 0);
        grid->addWidget(new QLabel(chapter.creditTitle, this), chapter.slot, 1);
        int kind = 0;
        for (const char *stem : {"atbar", "takhsis", "daryafti"}) {
            QLineEdit *amount =
                dataField(u"DBEdit%1"_s.arg(fieldNumber++), QString::fromLatin1(stem) + QString::number(chapter.slot),
                          chapter.slot % 2 == 0 ? kBand : kWhite, true);
            grid->addWidget(amount, chapter.slot, 2 + kind);
            // The increment must stay after the use of kind as a column offset in the line above.
            slotFields[kind++] << amount;
        }
    }
    layout->addLayout(grid);

    // The notes and the totals are rows of the chapters' grid, so that each total stands under its column however
    // wide the figures make it.
    const int notesRow = grid->rowCount();
    // notesRow was read before anything was added below the chapters, so it is the first free row;
    // the totals take the one after it.
    grid->addWidget(new QLabel(texts::kNotesLabel, this), notesRow, 0);
    QLineEdit *notesField = dataField(u"DBEdit5"_s, u"tozihat"_s, kNotesColour);
    // The notes span one row and the four columns to the right of their label, five headings less
    // one.
    grid->addWidget(notesField, notesRow, 1, 1, heads.size() - 1);

    // The totals of the row as shown: the credit counts the notes too; none is written back.
    grid->addWidget(new QLabel(texts::kPlanTotals, this), notesRow + 1, 0, 1, 2);
    // Counts in step with the column stems: Edit3 totals atbar in column 2, Edit4 takhsis in
    // column 3 and Edit5 daryafti in column 4.
    int kind = 0;
    for (const char *name : {"Edit3", "Edit4", "Edit5"}) {
        auto *total = new QLineEdit(this);
        total->setObjectName(QString::fromLatin1(name));
        total->setReadOnly(true);
        grid->addWidget(total, notesRow + 1, 2 + kind);
        QList<QWidget *> sources = slotFields[kind];
        // The comparison sees the value before the increment, so the notes box joins the first
        // total alone, and kind moves on for every total.
        if (kind++ == 0) sources << notesField;
        addRunningTotal({.sources = sources, .display = total});
    }

    auto *footer = new QHBoxLayout;
    const QList<QPair<QString, QString>> stampFields{
        {texts::kStampUser, u"user_sabt"_s}, {texts::kStampDate, u"date_sabt"_s}, {texts::kStampTime, u"time_sabt"_s}};
    for (const auto &[caption, column] : stampFields) {
        footer->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        value->setObjectName(u"stamp_"_s + column);
        bindField(value, column);
        footer->addWidget(value);
    }
    footer->addWidget(new QLabel(texts::kRecordCount, this));
    m_count = new QLabel(this);
    m_count->setObjectName(u"Label94"_s);
    footer->addWidget(m_count);
    layout->addLayout(footer);

    // Next and previous grey out by the window's end flags, which a first press at either end sets.
    auto *bar = new QHBoxLayout;
    const struct {
        Command command;
        const char *name;
        QString caption;
    } moves[] = {{Command::Previous, "BitBtn2", texts::kPreviousButton},
                 {Command::Next, "BitBtn3", texts::kNextButton}};
    for (const auto &move : moves) {
        auto *button = new QPushButton(move.caption, this);
        button->setObjectName(QString::fromLatin1(move.name));
        // Attaching the button to the command lets isAvailable grey it out, and a click runs the
        // handler set below.
        attachButton(move.command, button);
        bar->addWidget(button);
    }
    setCommandHandler(Command::Next, [this] { nextRow(); });
    setCommandHandler(Command::Previous, [this] { previousRow(); });
    bar->addWidget(addButton(u"BitBtn10"_s, texts::kExitButton, &PlanAgreementWindow::exitWindow));
    bar->addWidget(addButton(u"BitBtn13"_s, texts::kSearchButton, &PlanAgreementWindow::openSearch));
    bar->addWidget(addButton(u"BitBtn7"_s, texts::kPrintButton, &PlanAgreementWindow::print));
    auto *remove = new QPushButton(texts::kDeleteButton, this);
    remove->setObjectName(u"BitBtn8"_s);
    attachButton(Command::Delete, remove);
    setCommandHandler(Command::Delete, [this] { deleteRow(); });
    setRightsRequest(Command::Delete, std::nullopt); // asked after the code, as the delete says
    bar->addWidget(remove);
    layout->addLayout(bar);
}

void PlanAgreementWindow::buildMenu() {
    // Only the button deletes and only the button searches; the keys of the other items answer nothing here, the
    // edit commands being unavailable on a read-only form.
    setCommandKey(Command::Delete, QKeySequence());
    setCommandKey(Command::Search, QKeySequence());
    // The next and previous items carry an action and no command, so they call nextRow and
    // previousRow directly. That is how F3 at the end can still reach the message there while the
    // button is grey.
    const QList<MenuItem> items{
        {.objectName = u"N10"_s,
         .caption = texts::kMenuNext,
         .action = [this] { nextRow(); },
         .key = QKeySequence(Qt::Key_F3)},
        {.objectName = u"N11"_s,
         .caption = texts::kMenuPrevious,
         .action = [this] { previousRow(); },
         .key = QKeySequence(Qt::Key_F4)},
        {.objectName = u"N13"_s, .caption = texts::kMenuNew, .command = Command::New, .key = QKeySequence(Qt::Key_F5)},
        {.objectName = u"N17"_s,
         .caption = texts::kMenuStore,
         .action = [this] { reRead(); },
         .key = QKeySequence(Qt::Key_F8)},
        {.objectName = u"N12"_s,
         .caption = texts::kMenuSave,
         .command = Command::Save,
         .key = QKeySequence(Qt::Key_F2)},
        {.objectName = u"N8"_s, .caption = texts::kMenuDelete, .key = QKeySequence(Qt::Key_F7)},
        {.objectName = u"N23"_s,
         .caption = texts::kMenuEdit,
         .command = Command::Edit,
         .key = QKeySequence(Qt::Key_F6)},
        {.objectName = u"N9"_s, .caption = texts::kMenuFirst, .key = QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {.objectName = u"N14"_s, .caption = texts::kMenuLast, .key = QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {.objectName = u"bad"_s, .caption = texts::kMenuPageNext, .key = QKeySequence(Qt::ALT | Qt::Key_F3)},
        {.objectName = u"gabl"_s, .caption = texts::kMenuPagePrevious, .key = QKeySequence(Qt::ALT | Qt::Key_F4)},
        {.objectName = u"N4"_s,
         .caption = texts::kMenuReorganise,
         .action = [this] { reorganise(); },
         .key = QKeySequence(Qt::Key_F11)},
        {.objectName = u"N6"_s, .caption = texts::kMenuSearch, .key = QKeySequence(Qt::CTRL | Qt::Key_F9)},
        {.objectName = u"N20"_s, .caption = texts::kMenuFind, .key = QKeySequence(Qt::Key_F9)},
        {.objectName = u"N1"_s,
         .caption = texts::kMenuClose,
         .command = Command::Close,
         .key = QKeySequence(Qt::Key_Escape)}};
    // Counts the items from N10 to gabl. An item added before N4 for the submenu needs this number
    // raised, or the last tool item stays in the main menu.
    constexpr int kToolItems = 11; // the first items sit in the tools submenu
    QMenu *menu = setPopupMenu(QString(), items);
    auto *tools = new QMenu(texts::kToolMenuPlan, menu);
    // The list is a copy taken before the loop; indexing the menu's own list while removing from
    // it would skip every second item.
    const QList<QAction *> shown = menu->actions();
    for (int i = 0; i < kToolItems; ++i) {
        // removeAction takes the action out of the menu without deleting it, so the same object,
        // with its key and handler, can go into the submenu.
        menu->removeAction(shown.at(i));
        tools->addAction(shown.at(i));
    }
    // Inserting before the first remaining action puts the submenu at the top. With nothing left,
    // value(0) is null and insertMenu appends.
    menu->insertMenu(menu->actions().value(0), tools);
}

void PlanAgreementWindow::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        resize(802, 654);
        // The rows are read afresh at every showing, from the year open at the time.
        m_rows->close();
        m_rows->setDatabase(context().perYear());
    }
    RecordForm::showEvent(event);
}

// Starts on the first row with Previous unavailable, and with Next unavailable too when the table
// is empty. locatePending comes last because it may replace both the row and the flags set here.
void PlanAgreementWindow::afterOpen() {
    countRows();
    m_rows->first();
    m_atBegin = true;
    m_atEnd = m_rows->isEmpty();
    updateCommandStates();
    locatePending();
}

// Next and Previous follow the flags and not the cursor's position, so on the last row Next stays
// available until it has been pressed there once. A null or closed cursor makes all three commands
// handled here unavailable.
bool PlanAgreementWindow::isAvailable(Command command) const {
    const bool open = m_rows && m_rows->isOpen();
    switch (command) {
    case Command::Next:
        return open && !m_atEnd;
    case Command::Previous:
        return open && !m_atBegin;
    case Command::Delete:
        return open;
    default:
        return RecordForm::isAvailable(command);
    }
}

void PlanAgreementWindow::countRows() {
    QString error;
    // The count is asked of the database, not of the cursor. A negative result means that the
    // query failed, and the label is then left blank.
    const qint64 count = db::countRows(m_rows->database(), u"sabt_takhsis"_s, {}, &error);
    m_count->setText(count < 0 ? QString() : formatAmount(count, u"#,"_s));
}

// With three rows and the first one shown, two presses reach the third, the next press only sets
// m_atEnd, and one more shows the message. An empty table takes the same path as the last row.
void PlanAgreementWindow::nextRow() {
    if (m_atEnd || !m_rows->isOpen()) {
        ui::showInformation(this, texts::kAtLast);
        return;
    }
    if (m_rows->atLast() || m_rows->isEmpty()) {
        m_atEnd = true; // a first press on the last row stays on it
    } else {
        m_rows->next();
        // Having moved forward, the cursor is no longer against the beginning, so Previous becomes
        // available again.
        m_atBegin = false;
    }
    updateCommandStates();
}

// Mirrors nextRow: the first press on the first row sets m_atBegin and the press after it shows
// the message.
void PlanAgreementWindow::previousRow() {
    if (m_atBegin || !m_rows->isOpen()) {
        ui::showInformation(this, texts::kAtFirst);
        return;
    }
    // A row without a plan title is not left.
    if (m_rows->text(u"onvan_barname"_s).isEmpty()) return;
    if (m_rows->atFirst()) {
        m_atBegin = true;
    } else {
        m_rows->previous();
        m_atEnd = false;
    }
    updateCommandStates();
}

// The gates run in a fixed order: a current row, the confirmation code, the rights, then the
// question. A refusal at any of them ends the method with nothing written.
void PlanAgreementWindow::deleteRow() {
    if (!m_rows->isOpen() || m_rows->position() < 0) return;
    if (!ui::confirmCode(this, context().confirmationCodeMatches)) return;
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common})) return;
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    // The table itself is never written through this window otherwise; the delete goes by the row's identity.
    QString error;
    // A negative result is a failure. Zero deleted rows, as when the row has already gone, is not
    // an error and still leads to the refresh.
    if (db::deleteWhere(m_rows->database(), u"sabt_takhsis"_s, db::Condition::equals(u"ID"_s, m_rows->identity()),
                        &error) < 0) {
        ui::showWarning(this, error);
        return;
    }
    // After the refresh the old index holds the row that followed the deleted one. If the last of
    // five rows was deleted, at is 4 and four rows remain, so qMin(4, 3) moves to index 3.
    const int at = m_rows->position();
    m_rows->refresh();
    m_rows->moveTo(qMin(at, m_rows->rowCount() - 1));
    // With no rows left neither direction has anywhere to go, so both flags are set.
    if (m_rows->isEmpty()) m_atBegin = m_atEnd = true;
    updateCommandStates();
}

// Stores nothing: the rows are read again and the current one is found by its ID, because its
// index may have changed. The ID must be taken before the refresh.
void PlanAgreementWindow::reRead() {
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common})) return;
    const QVariant id = m_rows->identity();
    m_rows->refresh();
    if (!id.isNull()) m_rows->locate(u"ID"_s, id);
}

// Reopens the cursor on the context's current database and returns to the starting state of a
// showing. After a failed open afterOpen still runs, and isAvailable then keeps the commands off
// for the closed cursor.
void PlanAgreementWindow::reorganise() {
    m_rows->close();
    m_rows->setDatabase(context().perYear());
    if (!m_rows->open()) ui::showWarning(this, m_rows->lastError());
    afterOpen();
}

void PlanAgreementWindow::print() {
    if (!m_rows->isOpen() || m_rows->position() < 0) return;
    // The print data is built from the live cursor, so the row is remembered by its ID and found
    // again afterwards, wherever the cursor was left.
    const QVariant id = m_rows->identity();
    const report::ReportData data = agreementPrintData(*m_rows, QTime::currentTime());
    ui::printReport(this, context(), kPlanAgreementTemplate, data);
    m_rows->locate(u"ID"_s, id);
}

void PlanAgreementWindow::openSearch() {
    // Passing this window as the opener lets the search hand its chosen row back, which
    // receiveOpenValues reads. Without a registry the button does nothing.
    if (context().registry) context().registry->open(kPlanSearchName, {.opener = this});
}

void PlanAgreementWindow::exitWindow() {
    // Goes through the same Close command as the Escape item, so both ways out behave alike.
    run(Command::Close);
}

void PlanAgreementWindow::applyOpenOptions(const ui::OpenOptions &options) {
    RecordForm::applyOpenOptions(options);
    // Must follow the base call, which may have changed the read-only state from the options.
    setReadOnly(true); // whatever the opener says: nothing here is edited
}

void PlanAgreementWindow::receiveOpenValues(const QVariantMap &values) {
    // A missing entry gives an empty map and so a null ID, which means that values without a
    // chosen row change nothing.
    const QVariant id = values.value(ui::searchkeys::kChosenRow).toMap().value(u"ID"_s);
    if (id.isNull()) return;
    // Shown now: the row is found at once; otherwise after the rows are opened by the showing.
    m_pendingId = id;
    if (isVisible()) locatePending();
}

void PlanAgreementWindow::locatePending() {
    // The exchange empties m_pendingId, so a choice is used once and a later reorganise does not
    // jump back to it. It is dropped even when the cursor is closed.
    const QVariant id = std::exchange(m_pendingId, QVariant());
    if (id.isNull() || !m_rows->isOpen()) return;
    if (m_rows->locate(u"ID"_s, id)) {
        // Both directions open up after a jump, even if the row found is the first or the last;
        // pressing against that end then sets its flag. When the row is not found the flags stay
        // as they were.
        m_atBegin = false;
        m_atEnd = false;
    }
    updateCommandStates();
}

} // namespace vartash::credits

#include "moc_plan_agreement_window.cpp"
