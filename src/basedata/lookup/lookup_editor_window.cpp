/*
 * Drives an editing window for one lookup table, with a grid over a record cursor; a member
 * description chooses the columns, buttons, sort choices, filter, rights tests and the way a row
 * is started. Construction sets up the cursor and the controls but leaves the table closed; it is
 * opened at the showing, after the open options have had their say on read-only. Enter in the grid
 * steps through the walk fields and then leaves the row, while the checks that need the database
 * run inside the save's transaction. The sort order and the Enter step are kept between calls, so
 * code that moves to another row by itself must also reset the step. Commands that act on the
 * current row first commit the cell being typed.
 */
#include "basedata/lookup/lookup_editor_window.h"

#include "basedata/lookup/lookup_printout.h"
#include "basedata/lookup/lookup_registration.h"
#include "basedata/lookup/lookup_rules.h"
#include "basedata/lookup/lookup_texts.h"
#include "common/amount.h"
#include "db/record_cursor.h"
#include "report/report_template.h"
#include "ui/print_report.h"
#include "ui/confirmation_prompt.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/code_box.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::basedata {

namespace {

// The column with the user also decides whether the other two are read at all, see showStamp.
const QString kUserColumn = QStringLiteral("user_sabt");
const QString kDateColumn = QStringLiteral("date_sabt");
const QString kTimeColumn = QStringLiteral("time_sabt");
// The rights tests the editors ask on `insert`: the common test, the one the six-digit master password passes, and
// the small editors' test that also reads `tabe`.
constexpr ui::RightsRequest kCommonTest{ui::Right::Insert, ui::RightsVariant::Common};
constexpr ui::RightsRequest kDigitsBypassTest{ui::Right::Insert, ui::RightsVariant::DigitsBypass};
constexpr ui::RightsRequest kTabeTest{ui::Right::Insert, ui::RightsVariant::WithTabe};

// A new stamp kind without a case of its own ends in the default and is stamped with the date of
// the day, with no compiler warning to point it out.
ui::GridForm::Stamp stampOf(StampKind kind) {
    switch (kind) {
    case StampKind::None:
        return ui::GridForm::Stamp::None;
    case StampKind::Gregorian:
        return ui::GridForm::Stamp::Gregorian;
    default:
        return ui::GridForm::Stamp::DateOfDay;
    }
}

} // namespace

// The base class is initialised before the members, so it still sees the table name and context
// before they are moved from. The sort order is read from m_member, not from the moved-from
// parameter, so m_member has to be declared ahead of m_order in the class.
LookupEditorWindow::LookupEditorWindow(LookupMember member, ui::WindowContext context, QWidget *parent)
    : GridForm(context, member.table, parent), m_member(std::move(member)), m_context(std::move(context)),
      m_cursor(recordCursor()), m_grid(grid()), m_order(m_member.codeColumn) {
    setObjectName(m_member.windowName);
    setWindowTitle(m_member.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (m_member.generation == Generation::A)
        setFixedSize(653, 596);
    else
        setFixedSize(366, 548);

    m_cursor->setOrderBy({m_order});
    setStamp(stampOf(m_member.stamp));
    // The contractors' code is proposed with the new row and taken again as the largest + 1 when the row is
    // written, so two workstations never write the same new code.
    if (m_member.newRow == NewRowKind::LargestPlusOne) setNextCode(m_member.codeColumn);
    // The opening makes the table read-only where the rights refuse; writing a typed row asks nothing more.
    setRightsRequest(Command::Save, std::nullopt);
    // Delete asks its rights after the confirmation code (deleteRow).
    setRightsRequest(Command::Delete, std::nullopt);
    // The stamp labels are plain labels filled by hand. They need both signals: one for a move to
    // another row, the other for a write that changes the stamp of the row the cursor stays on.
    connect(m_cursor, &db::RecordCursor::currentChanged, this, [this] { showStamp(); });
    connect(m_cursor, &db::RecordCursor::posted, this, [this] { showStamp(); });

    QList<ui::GridColumn> columns;
    for (const LookupColumn &column : std::as_const(m_member.columns))
        columns << ui::GridColumn{column.field, column.title, column.amountFormat, column.width};
    m_grid->setColumns(columns);
    m_grid->setAppendKeys(m_member.newRow == NewRowKind::GridKeys);
    connect(m_grid, &ui::GridEditor::enterPressed, this, [this] { onEnter(); });
    // A mouse click is the trigger for the clean-up of rows without a code; moving by keys does
    // not start it.
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { cleanBlankCodes(); });

    buildLayout();
    // The fixed size never cuts the controls (their captions need their text's width).
    layout()->activate();
    // After setFixedSize the maximum size is the fixed size chosen above, and expandedTo takes the
    // larger value of width and height separately. With 366 by 548 and a layout that needs 400 by
    // 500, the window becomes 400 by 548. The layout is activated first so that its minimum is up
    // to date.
    setFixedSize(maximumSize().expandedTo(layout()->totalMinimumSize()));
}

// ---------------------------------------------------------------- layout

void LookupEditorWindow::addCommand(Command command, const QString &objectName, const QString &caption,
                                    void (LookupEditorWindow::*run)()) {
    // The handler is registered with the form and the matching action goes into the pop-up menu,
    // so m_menu must exist before the first call.
    setCommandHandler(command, [this, run] { (this->*run)(); });
    m_menu->addAction(commandAction(command, objectName, caption));
}

// Runs once, from the constructor, after the cursor and grid are set. Members that belong to an
// optional part, such as the two filter boxes, are assigned only when the member description asks
// for that part.
void LookupEditorWindow::buildLayout() {
    const bool generationA = m_member.generation == Generation::A;
    auto *heading = new QLabel(m_member.heading, this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont headingFont = heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // Pop-up entries; the keys work wherever the focus is in the window.
    m_menu = new QMenu(this);
    addCommand(Command::Refresh, QStringLiteral("N3"), texts::kReorganiseEntry, &LookupEditorWindow::reorganise);
    addCommand(Command::Sort, QStringLiteral("sortEntry"), texts::kSortEntry, &LookupEditorWindow::sortByCurrentColumn);
    addCommand(Command::Search, QStringLiteral("searchEntry"), texts::kSearchEntry, &LookupEditorWindow::search);
    addCommand(Command::Delete, QStringLiteral("N8"), texts::kDeleteEntry, &LookupEditorWindow::deleteRow);
    auto *close = m_menu->addAction(texts::kCloseEntry, this, &LookupEditorWindow::closeEditor);
    close->setObjectName(QStringLiteral("N2"));
    if (m_member.pageEditEntry) {
        auto *pageEdit = m_menu->addAction(texts::kPageEditEntry, this, &LookupEditorWindow::unlockPage);
        pageEdit->setObjectName(QStringLiteral("pageEditEntry"));
    }
    for (const SortChoice &choice : std::as_const(m_member.sortEntries)) {
        // The column is copied into the lambda by value, because the reference to the choice ends
        // with the loop pass while the menu entry lives on.
        const QString column = choice.column;
        auto *entry = m_menu->addAction(choice.caption, this, [this, column] { applySort(column); });
        entry->setObjectName(choice.objectName);
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    // Beside the grid: the chapter legend, the sort radio buttons or the contractors' filter.
    auto *side = new QVBoxLayout;
    if (m_member.chapterLegend) {
        auto *legend = new QGroupBox(texts::kChapterLegendTitle, this);
        legend->setObjectName(QStringLiteral("chapterLegend"));
        auto *lines = new QVBoxLayout(legend);
        for (const QString &text : texts::kChapterLegend) lines->addWidget(new QLabel(text, legend));
        side->addWidget(legend);
    }
    for (int i = 0; i < m_member.sortRadios.size(); ++i) {
        const SortChoice &choice = m_member.sortRadios.at(i);
        auto *radio = new QRadioButton(choice.caption, this);
        radio->setObjectName(choice.objectName);
        // The first button is checked before its signal is connected, so building the window does
        // not run a sort. The order in force at that point is still the code column set by the
        // constructor.
        radio->setChecked(i == 0);
        const QString column = choice.column;
        // A change of choice toggles two buttons, one off and one on. Reacting to the one switched
        // on gives a single sort per change.
        connect(radio, &QRadioButton::toggled, this, [this, column](bool on) {
            if (on) applySort(column);
        });
        side->addWidget(radio);
    }
    if (m_member.contractorFilter) {
        auto *filter = new QGroupBox(texts::kFilterHeading, this);
        filter->setObjectName(QStringLiteral("filterBox"));
        auto *lines = new QVBoxLayout(filter);
        m_codeFilter = new QLineEdit(filter);
        ui::readCodeDigits(m_codeFilter);
        m_codeFilter->setObjectName(QStringLiteral("Edit2"));
        m_nameFilter = new QLineEdit(filter);
        m_nameFilter->setObjectName(QStringLiteral("Edit3"));
        lines->addWidget(new QLabel(texts::kFilterCodeLabel, filter));
        lines->addWidget(m_codeFilter);
        lines->addWidget(new QLabel(texts::kFilterNameLabel, filter));
        lines->addWidget(m_nameFilter);
        connect(m_codeFilter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
        // Typing a name also switches the keyboard to the Persian layout, at each change of the
        // text; the code box leaves the layout alone.
        connect(m_nameFilter, &QLineEdit::textChanged, this, [this] {
            ui::keyboard::activate(ui::keyboard::kPersianLayout);
            applyFilter();
        });
        side->addWidget(filter);
    }
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    // A side column holding only its stretch is not shown, and nothing else would free it.
    if (side->count() > 1)
        middle->addLayout(side);
    else
        delete side;

    // The stamp of the current row and the row count.
    auto *stamp = new QHBoxLayout;
    // Adds a caption and an empty value label to the stamp line and returns the value label for
    // showStamp to fill. The minimum width keeps its place while there is no text.
    auto stampText = [this, stamp](const QString &caption, const QString &name) {
        stamp->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        value->setObjectName(name);
        value->setMinimumWidth(70);
        stamp->addWidget(value);
        return value;
    };
    m_stampUser = stampText(texts::kStampUserLabel, QStringLiteral("DBText1"));
    m_stampDate = stampText(texts::kStampDateLabel, QStringLiteral("DBText2"));
    m_stampTime = stampText(texts::kStampTimeLabel, QStringLiteral("DBText3"));
    stamp->addStretch();
    auto *countLine = new QHBoxLayout;
    countLine->addWidget(new QLabel(ui::texts::kRowCountLabel, this));
    m_countLabel = new QLabel(QStringLiteral("0"), this);
    m_countLabel->setObjectName(QStringLiteral("Label7"));
    countLine->addWidget(m_countLabel);
    countLine->addStretch();

    // The buttons of each generation, with their captions as users know them.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QGridLayout(panel);
    QList<QPushButton *> row;
    if (generationA) {
        row.emplace_back(addButton(QStringLiteral("BitBtn4"), texts::kNewRowButton, [this] { newRow(); }));
        // In this generation the unlock button exists only when the member gives it an object
        // name; the other generation adds it unconditionally.
        if (!m_member.editUnlockButton.isEmpty())
            row.emplace_back(addButton(m_member.editUnlockButton, texts::kEditUnlockButton, [this] { unlockEdit(); }));
        row.emplace_back(addButton(QStringLiteral("BitBtn1"), texts::kReorganiseButton, [this] { reorganise(); }));
        row.emplace_back(addButton(QStringLiteral("BitBtn6"), texts::kDeleteButton, [this] { deleteRow(); }));
        row.emplace_back(addButton(QStringLiteral("BitBtn7"), texts::kPrintButton, [this] { print(); }));
        row.emplace_back(addButton(QStringLiteral("BitBtn5"), texts::kCloseButton, [this] { closeEditor(); }));
    } else {
        row.emplace_back(addButton(QStringLiteral("BitBtn2"), texts::kSearchButtonB, [this] { search(); }));
        row.emplace_back(addButton(QStringLiteral("BitBtn3"), texts::kSortButtonB, [this] { sortByCurrentColumn(); }));
        // These editors have no printout.
        row.emplace_back(addButton(QStringLiteral("BitBtn7"), texts::kPrintButtonB))->setEnabled(false);
        row.emplace_back(addButton(QStringLiteral("BitBtn5"), texts::kCloseButtonB, [this] { closeEditor(); }));
        // This button goes through deleteWithCode because deleteRow asks for no confirmation code
        // in this generation.
        row.emplace_back(addButton(QStringLiteral("BitBtn6"), texts::kDeleteButton, [this] { deleteWithCode(); }));
        row.emplace_back(addButton(QStringLiteral("BitBtn1"), texts::kReorganiseButton, [this] { reorganise(); }));
        row.emplace_back(addButton(m_member.editUnlockButton, texts::kEditUnlockButton, [this] { unlockEdit(); }));
    }
    const int perLine = generationA ? 6 : 3;
    for (int i = 0; i < row.size(); ++i) buttons->addWidget(row.at(i), i / perLine, i % perLine);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addLayout(stamp);
    layout->addLayout(countLine);
    layout->addWidget(panel);
}

// ---------------------------------------------------------------- opening and closing

QSqlDatabase LookupEditorWindow::database() const {
    return m_context.perYear();
}

// Closing the cursor here is what makes showEvent open the table again, since it otherwise keeps
// an open table as it was last read. The rights answer is set after the base class has applied its
// options, so it has the last word for a window opened from the expenses.
void LookupEditorWindow::applyOpenOptions(const ui::OpenOptions &options) {
    const QVariantMap &values = options.values;
    const bool fromExpenses = values.value(kOpenedFromExpenses).toBool();
    // A new answer about the table is read with the table at the showing.
    if (values.contains(ui::openkeys::kReadOnlyTable) || fromExpenses) m_cursor->close();
    GridForm::applyOpenOptions(options);
    // Read-only where the common test with the six-digit bypass would refuse; the test shows nothing here.
    if (fromExpenses) setReadOnly(!rightsGranted(kDigitsBypassTest));
}

// The table is opened when it is closed, or at each showing if the member wants that. A failed
// opening still shows the window, with a count of zero because count() does not ask a closed
// cursor. The Enter walk starts over, so a step left from an earlier showing cannot skip fields.
void LookupEditorWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    if (!m_cursor->isOpen() || m_member.reopensAtEveryOpening) openTable();
    count();
    m_enterStep = 0;
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool LookupEditorWindow::openTable() {
    // Database and order are handed over before open(). Taking the database afresh follows a
    // session that was pointed elsewhere since the last opening, and m_order brings back the
    // column the user last sorted by.
    m_cursor->setDatabase(database());
    m_cursor->setOrderBy({m_order});
    if (!m_cursor->open()) return false;
    showStamp();
    return true;
}

void LookupEditorWindow::closeEditor() {
    // A row being edited is dropped with the table.
    run(Command::Close);
}

// The qualified call goes straight to QDialog::done and bypasses overrides of it. Closing the
// table is the business of closeEditor, which runs the Close command instead.
void LookupEditorWindow::closeEvent(QCloseEvent *event) {
    // The title-bar box only hides the window: the table stays open as last read.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

// ---------------------------------------------------------------- counting, stamp, rights

void LookupEditorWindow::count() {
    m_countLabel->setText(rowCountText(m_cursor->isOpen() ? m_cursor->rowCount() : 0));
}

void LookupEditorWindow::showStamp() {
    // The presence of the user column stands for all three stamp columns. A closed cursor or a
    // table without that column gives blank labels.
    const bool has = m_cursor->isOpen() && m_cursor->hasField(kUserColumn);
    m_stampUser->setText(has ? m_cursor->text(kUserColumn) : QString());
    m_stampDate->setText(has ? m_cursor->text(kDateColumn) : QString());
    const QVariant time = has ? m_cursor->value(kTimeColumn) : QVariant();
    m_stampTime->setText(time.isNull() ? QString() : time.toString());
}

// ---------------------------------------------------------------- commands

void LookupEditorWindow::startBlankRow() {
    // When no row could be appended, no code is proposed, as there is no new row for it to belong
    // to.
    if (!m_cursor->append()) return;
    if (m_member.newRow == NewRowKind::LargestPlusOne) proposeNextCode();
}

// Rights come first, then the code for a locked grid, and the row is appended last, so a refusal
// at either gate leaves the table untouched. A grid unlocked here stays unlocked afterwards.
void LookupEditorWindow::newRow() {
    if (!m_cursor->isOpen() || !rightsAllow(kCommonTest)) return;
    // A locked grid opens with the confirmation code first, so the new row can be typed into.
    if (!m_grid->isEditable()) {
        if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) {
            ui::showInformation(this, texts::kWrongCodeMessage);
            return;
        }
        m_grid->setEditable(true);
    }
    // The typed text must reach the row it was typed in before the cursor goes to the new one.
    m_grid->commitCell();
    startBlankRow();
    m_enterStep = 0;
    m_grid->focusField(m_member.codeColumn);
}

// A wrong code changes nothing and shows no message from here, unlike unlockPage.
void LookupEditorWindow::unlockEdit() {
    if (ui::confirmCode(this, m_context.confirmationCodeMatches)) m_grid->setEditable(true);
}

// A wrong code is reported and also locks the grid, even if it had been unlocked before.
void LookupEditorWindow::unlockPage() {
    if (ui::confirmCode(this, m_context.confirmationCodeMatches)) {
        m_grid->setEditable(true);
        return;
    }
    ui::showInformation(this, texts::kWrongCodeMessage);
    m_grid->setEditable(false);
}

void LookupEditorWindow::reorganise() {
    if (!m_cursor->isOpen()) return;
    ui::showPleaseWait(m_context.registry, this);
    m_grid->commitCell();
    // The count is renewed only after a successful re-read, and only in generation A.
    if (reread() && m_member.generation == Generation::A) count();
}

void LookupEditorWindow::deleteWithCode() {
    if (ui::confirmCode(this, m_context.confirmationCodeMatches)) deleteRow();
}

// The gates run in order: in generation A the confirmation code and then the common rights test,
// in the other generation just the rights test that reads `tabe`, and for both the yes/no question
// at the end. Leaving at any gate deletes nothing.
void LookupEditorWindow::deleteRow() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    if (m_member.generation == Generation::A) {
        if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) {
            if (m_member.wrongDeleteCodeSaysSo) ui::showInformation(this, texts::kWrongCodeMessage);
            return;
        }
        if (!rightsAllow(kCommonTest)) return;
    } else if (!rightsAllow(kTabeTest)) {
        return;
    }
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    if (m_cursor->state() == db::RecordCursor::State::Insert) {
        m_cursor->cancel(); // an unwritten row has nothing to delete
        return;
    }
    // The direct kind removes the current row without a re-read and does not renew the count here.
    if (m_member.deleteKind == DeleteKind::Direct) {
        m_cursor->remove();
        return;
    }
    // Re-read first, and delete only the row the user confirmed: when another workstation removed it meanwhile,
    // no other row takes its place.
    const QVariant keep = m_cursor->identity();
    // The identity was taken before the re-read, because positions may change with it. If the
    // re-read fails, nothing is deleted.
    if (!m_cursor->refresh()) return;
    // The tests short-circuit: a row without identity is not looked for, and a row not found is
    // not removed. If the user confirmed the row with identity 17 and it is gone after the
    // re-read, locate fails, remove is skipped and just the count below is renewed.
    if (!keep.isNull() && m_cursor->locate(m_cursor->identityColumn(), keep)) m_cursor->remove();
    count();
}

void LookupEditorWindow::search() {
    if (!m_cursor->isOpen()) return;
    // A cancelled prompt yields no value and is treated like blank text: the search ends without a
    // message.
    const QString text = ui::askText(this, texts::kSearchCaption, texts::kSearchPrompt).value_or(QString());
    if (text.trimmed().isEmpty()) return;
    // The search is given the current position along with the text; a negative result means no row
    // matched, and the cursor then stays put.
    const int row = findLookupRow(*m_cursor, m_member.codeColumn, m_member.titleColumn, text, m_cursor->position());
    if (row < 0) {
        ui::showInformation(this, texts::kNothingFound);
        return;
    }
    m_cursor->moveTo(row);
}

void LookupEditorWindow::sortByCurrentColumn() {
    const QString field = m_grid->currentField();
    // With no current column in the grid, the sort falls back to the code.
    applySort(field.isEmpty() ? m_member.codeColumn : field);
}

// Sorting by a title column gives the order title, then code; sorting by the code needs no second
// key. On a closed table the choice is just remembered, and openTable applies it from m_order.
void LookupEditorWindow::applySort(const QString &column) {
    m_order = column;
    // A title orders by the name (the cursor folds it), one name's rows by their codes.
    m_cursor->setOrderBy(column == m_member.codeColumn ? QStringList{column}
                                                       : QStringList{column, m_member.codeColumn});
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

// Runs at each change in either filter box and always reads both, so the two conditions are
// combined. It may be called only where the filter boxes were built, because it uses both pointers
// unchecked.
void LookupEditorWindow::applyFilter() {
    bool codeReadable = true;
    m_cursor->setFilter(contractorFilter(m_codeFilter->text(), m_nameFilter->text(), &codeReadable));
    // A code that is no number finds nothing; the box says why.
    m_codeFilter->setStyleSheet(codeReadable ? QString() : QStringLiteral("background-color: #ffc8c8;"));
    // The property carries the same answer as the colour, for code that needs to read the state
    // without parsing the style sheet.
    m_codeFilter->setProperty("unreadable", !codeReadable);
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

// A member without a template, or a closed table, prints nothing and says nothing. The templates
// are registered before the report names one of them, and an unset audit stamp callback leaves the
// date empty instead of being called.
void LookupEditorWindow::print() {
    if (m_member.printTemplate.isEmpty() || !m_cursor->isOpen()) return;
    m_grid->commitCell();
    registerLookupTemplates();
    // The organisation record is added by the print helper.
    const QString dateOfDay = m_context.auditStamp ? m_context.auditStamp().date : QString();
    ui::printReport(this, m_context, m_member.printTemplate,
                    lookupPrintData(m_member, *m_cursor, QSqlRecord(), dateOfDay));
}

// ---------------------------------------------------------------- row entry and clean-up

QStringList LookupEditorWindow::walkFields() const {
    // The walk keeps the order of the member's columns. Columns A, B and C with B left out of the
    // walk give A, C, and m_enterStep is an index into that list.
    QStringList fields;
    for (const LookupColumn &column : m_member.columns) {
        if (column.enterWalk) fields << column.field;
    }
    return fields;
}

bool LookupEditorWindow::codeIsEmpty() const {
    // A code made of spaces counts as empty.
    return m_cursor->text(m_member.codeColumn).trimmed().isEmpty();
}

// The step counts Enter presses and does not look at which column has the focus. With two walk
// fields, the first Enter finds 0 < 1, moves to step 1 and focuses the second field; the next
// finds 1 < 1 false and commits the row. With one field or none, the first Enter commits at once.
void LookupEditorWindow::onEnter() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    const QStringList fields = walkFields();
    // The step is not advanced while the code is empty, so Enter cannot reach commitRow. The
    // message belongs to the first step; at a later step Enter simply does nothing.
    if (m_member.emptyCodeGuard && codeIsEmpty()) {
        // Nothing is written without an expense code.
        if (m_enterStep == 0) {
            ui::showInformation(this, texts::kEmptyCodeMessage);
            ui::keyboard::activate(ui::keyboard::kPersianLayout);
            m_grid->focusField(m_member.codeColumn);
        }
        return;
    }
    if (m_enterStep < fields.size() - 1) {
        ++m_enterStep;
        m_grid->focusField(fields.at(m_enterStep));
        return;
    }
    commitRow();
}

void LookupEditorWindow::commitRow() {
    // On an unwritten row or the last one, Enter goes on to a fresh row; elsewhere it moves to the
    // next existing row. If the cursor refuses to leave the row, the function returns with the
    // step and focus unchanged, so the user can correct it.
    const bool pastLast = m_cursor->state() == db::RecordCursor::State::Insert || m_cursor->atLast();
    if (pastLast) {
        if (!m_cursor->append()) return;
    } else if (!m_cursor->next()) {
        return;
    }
    if (m_member.generation == Generation::A) {
        // The table is read again, so other workstations' rows appear, and the cursor returns to its row.
        const QVariant keep = m_cursor->state() == db::RecordCursor::State::Insert ? QVariant() : m_cursor->identity();
        if (m_member.commitRecounts) count();
        // An appended row has no identity to return to, so the cursor goes to the last row after
        // the re-read. After a plain move down, it is found again by the identity taken
        // beforehand.
        if (!m_cursor->refresh()) return;
        if (keep.isNull() || m_cursor->isEmpty())
            m_cursor->last();
        else
            m_cursor->locate(m_cursor->identityColumn(), keep);
        // An empty table gets a blank row at once, so there is something to type into.
        if (m_cursor->isEmpty()) startBlankRow();
    }
    m_enterStep = 0;
    m_grid->focusField(m_member.codeColumn);
}

// Returning true lets the save go on. False with `refused` set means the title is taken and the
// error text explains it; false without it means the lookup itself failed.
bool LookupEditorWindow::checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) {
    if (!m_member.titleIsKey) return true;
    // A new title, or one changed, is held against every workstation's rows; a row whose title stays as it was
    // (one of two a list held before titles were refused) keeps every other edit.
    const QString title = m_cursor->text(m_member.titleColumn);
    const bool inserted = m_cursor->state() == db::RecordCursor::State::Insert;
    // Compares the title as edited with the one held for the row at this position. Changing just
    // another column of the row therefore passes without a query.
    if (!inserted && title == m_cursor->valueAt(m_cursor->position(), m_member.titleColumn).toString()) return true;
    std::optional<HeldTitle> held;
    // The identity excepts the row itself from the comparison. A new row has none yet, so a null
    // value is passed and nothing is excepted.
    if (!titleHeldByAnotherRow(db, m_member.table, m_member.codeColumn, m_member.titleColumn,
                               m_cursor->identityColumn(), inserted ? QVariant() : m_cursor->identity(), title, &held,
                               error))
        return false;
    if (!held) return true;
    // The message uses the column's title from the grid; when no grid column shows this field, the
    // field name stands in.
    QString heading = m_member.titleColumn;
    for (const LookupColumn &column : std::as_const(m_member.columns))
        if (column.field == m_member.titleColumn) heading = column.title;
    *error = texts::kTitleHeld.arg(heading, title, held->code, held->title);
    *refused = true;
    return false;
}

// Removes at most one row per call, so several rows without a code take several clicks. The row is
// looked for first, and the rights are asked only when there is something to remove.
void LookupEditorWindow::cleanBlankCodes() {
    if (!m_member.blankCodeCleanup || !m_cursor->isOpen()) return;
    const int row = m_cursor->find({{m_member.codeColumn, QVariant()}});
    if (row < 0) return;
    // Only a user who may delete here cleans up; for anyone else nothing happens, silently.
    if (!rightsGranted(m_member.generation == Generation::A ? kCommonTest : kTabeTest) || m_cursor->isReadOnly())
        return;
    // The user's place is remembered by identity because a removal shifts the positions below it.
    // If the current row is the one removed, locate has nothing to find; if it has no identity, no
    // return is tried.
    const QVariant keep = m_cursor->identity();
    if (!m_cursor->moveTo(row) || !m_cursor->remove()) return;
    if (!keep.isNull()) m_cursor->locate(m_cursor->identityColumn(), keep);
}

} // namespace vartash::basedata

#include "moc_lookup_editor_window.cpp"
