/*
 * Shows one clearance sheet as a grid of eight bodies by five boxes and stores it through a record
 * cursor. Opening values wait in `m_opening` until the base class has opened the cursor;
 * `afterOpen` then uses them once, to start a new row, find a stored one or fall back to the
 * first. The window goes into edit mode after that, so typing can begin at once. A choice from the
 * search moves a window that is already open straight to the sheet.
 */
#include "covers/clearance/clearance_window.h"

#include "covers/clearance/clearance_texts.h"
#include "covers/cover_searches.h"
#include "db/connections.h"
#include "ui/amount_edit.h"
#include "ui/box_caption.h"
#include "ui/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {
// Runs parallel to `bodies()`: entry 0 here captions suffix 0 there. Both lists must keep the same
// order and length, or amounts would be typed under the wrong body.
const QStringList kCaptions = {clearance_texts::kFinanceOffice,    clearance_texts::kInsurance,
                               clearance_texts::kMinesAndMetals,   clearance_texts::kTechnicalOffice,
                               clearance_texts::kMunicipality,     clearance_texts::kArticle38Insurance,
                               clearance_texts::kTemporaryDeposit, clearance_texts::kFinalDeposit};
} // namespace

// These are endings of column names. Joined to the five prefixes in the constructor they give 8 x
// 5 = 40 columns, such as `mablagh_darai`.
QStringList ClearanceWindow::bodies() {
    return {u"darai"_s,     u"bime"_s,   u"felezat"_s,   u"fani"_s,
            u"shahrdari"_s, u"made38"_s, u"seporde_m"_s, u"seporde_g"_s};
}

// The cursor starts without a database and gets one in `showEvent`. As a child of the window it is
// deleted along with it.
ClearanceWindow::ClearanceWindow(ui::WindowContext context, QWidget *parent)
    : RecordForm(std::move(context), parent), m_sheets(new db::RecordCursor(QSqlDatabase(), u"mofasa_hesab"_s, this)) {
    setObjectName(kClearanceWindow);
    setWindowTitle(clearance_texts::kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); // no close box
    setRecordCursor(m_sheets);
    setAuditStampEnabled(false); // the sheet carries no stamp
    // Goes with the edit mode set in `showEvent`: after a save the user can go on typing in the
    // same sheet.
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setDeleteQuestion(clearance_texts::kDeleteQuestion);
    // Delete asks `insert` first, then `delet`.
    setRightsRequest(Command::Delete, ui::RightsRequest{ui::Right::Delete});

    auto *outer = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    auto *project = new QLineEdit(this);
    project->setObjectName(u"proje"_s);
    auto *code = new QLineEdit(this);
    code->setObjectName(u"k_g"_s);
    auto *title = new QLineEdit(this);
    title->setObjectName(u"onvan_proje"_s);
    header->addWidget(new QLabel(clearance_texts::kProjectLabel, this), 0, 0);
    header->addWidget(project, 0, 1);
    header->addWidget(new QLabel(clearance_texts::kContractCodeLabel, this), 0, 2);
    header->addWidget(code, 0, 3);
    header->addWidget(title, 1, 0, 1, 4);
    ui::setBoxCaption(title, clearance_texts::kProjectTitleName); // it stands without a label
    outer->addLayout(header);
    // Project and contract code identify the sheet, so they are shown but cannot be changed; the
    // title below can.
    bindField(project, u"proje"_s, {.editable = false});
    bindField(code, u"k_g"_s, {.editable = false});
    bindField(title, u"onvan_proje"_s);

    auto *grid = new QGridLayout;
    const QStringList titles = {clearance_texts::kRowHeading, clearance_texts::kDescriptionHeading,
                                clearance_texts::kAmountHeading};
    for (int c = 0; c < titles.size(); ++c) grid->addWidget(new QLabel(titles[c], this), 0, c);
    grid->addWidget(new QLabel(clearance_texts::kDebtNoticeHeading, this), 0, 3, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(clearance_texts::kClearanceHeading, this), 0, 5, 1, 2, Qt::AlignCenter);
    // The two headings above span two columns each, 3 to 4 and 5 to 6, so the number goes in `c`
    // and the date in `c + 1`.
    for (int c : {3, 5}) {
        grid->addWidget(new QLabel(clearance_texts::kNumberHeading, this), 1, c);
        grid->addWidget(new QLabel(clearance_texts::kDateHeading, this), 1, c + 1);
    }
    // A box goes by its headings and its body's caption, as the user finds it on the sheet: "تاريخ اعلاميه بدهي
    // دارائي".
    const QStringList headings = {clearance_texts::kAmountHeading.trimmed(),
                                  clearance_texts::kNumberHeading + u' ' + clearance_texts::kDebtNoticeHeading,
                                  clearance_texts::kDateHeading + u' ' + clearance_texts::kDebtNoticeHeading,
                                  clearance_texts::kNumberHeading + u' ' + clearance_texts::kClearanceHeading,
                                  clearance_texts::kDateHeading + u' ' + clearance_texts::kClearanceHeading};
    QList<QWidget *> chain;
    const QStringList suffixes = bodies();
    for (int b = 0; b < suffixes.size(); ++b) {
        // Grid rows 0 and 1 hold the headings. The first body, `b` = 0, is numbered 1 in grid row
        // 2; the last, `b` = 7, is numbered 8 in grid row 9.
        const int row = b + 2;
        grid->addWidget(new QLabel(QString::number(b + 1), this), row, 0);
        const QString caption = kCaptions[b];
        grid->addWidget(new QLabel(caption, this), row, 1);
        // Column 7 lies just past the five boxes, which fill columns 2 to 6.
        if (suffixes[b] == u"shahrdari"_s) grid->addWidget(new QLabel(clearance_texts::kSuspendedLabel, this), row, 7);
        const QStringList columns = {u"mablagh_"_s, u"bedehi_sh_"_s, u"bedehi_t_"_s, u"mofasa_sh_"_s, u"mofasa_t_"_s};
        for (int c = 0; c < columns.size(); ++c) {
            // One name serves as database column and object name. For `c` = 2 and `b` = 1 it is
            // `bedehi_t_bime`, the debt notice's date for insurance.
            const QString column = columns[c] + suffixes[b];
            // Only the first box of a row is an amount; numbers and dates are plain text boxes.
            QLineEdit *edit = c == 0 ? new ui::AmountEdit(this) : new QLineEdit(this);
            edit->setObjectName(column);
            ui::setBoxCaption(edit, headings[c] + u' ' + caption);
            grid->addWidget(edit, row, c + 2);
            bindField(edit, column);
            chain << edit;
        }
    }
    // Rows 9 and 10 are left for bodies the sheet does not name: their boxes stand empty, as on the paper, and hold
    // nothing the row stores.
    for (int extra : {9, 10}) {
        // Numbers 9 and 10 fall in grid rows 10 and 11, directly below the last body. Their boxes
        // are neither bound to a column nor added to the Enter chain.
        grid->addWidget(new QLabel(QString::number(extra), this), extra + 1, 0);
        for (int c = 0; c < 5; ++c) {
            auto *blank = new QLineEdit(this);
            blank->setObjectName(u"row%1box%2"_s.arg(extra).arg(c + 1));
            blank->setEnabled(false);
            grid->addWidget(blank, extra + 1, c + 2);
        }
    }
    outer->addLayout(grid);
    // The boxes were collected row by row, so Enter goes through a body's five boxes before the
    // next body's.
    setEnterChain(chain, false);

    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(clearance_texts::kSave, this);
    save->setObjectName(u"saveButton"_s);
    auto *remove = new QPushButton(clearance_texts::kDelete, this);
    remove->setObjectName(u"deleteButton"_s);
    auto *search = new QPushButton(clearance_texts::kSearch, this);
    search->setObjectName(u"searchButton"_s);
    auto *exit = new QPushButton(clearance_texts::kExit, this);
    exit->setObjectName(u"exitButton"_s);
    for (QPushButton *b : {save, remove, search, exit}) {
        // Keeps Enter free for the chain of boxes; an auto-default button in a dialog could take
        // it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { run(Command::Save); });
    // Goes through `deleteSheet` and not straight to the command, so that the insert right is
    // asked too.
    connect(remove, &QPushButton::clicked, this, [this] { deleteSheet(); });
    connect(search, &QPushButton::clicked, this, [this] {
        // `this->` is needed: the plain name would mean the constructor's parameter, which the
        // lambda does not capture.
        if (this->context().registry)
            this->context().registry->open(kClearanceSearchWindow,
                                           {false, false, {{ui::searchkeys::kMode, kClearanceSearchWindow}}, this});
    });
    connect(exit, &QPushButton::clicked, this, [this] { run(Command::Close); });
}

void ClearanceWindow::receiveOpenValues(const QVariantMap &values) {
    // The search's choice moves an open window to that sheet; pending typing is saved first by the move.
    if (const qint64 chosen = chosenSearchRow(values); chosen && m_sheets->isOpen()) {
        showSheet(chosen);
        return;
    }
    // The cursor is not yet open on this path, so the values wait for `afterOpen`. A search choice
    // is stored under the `id` key, which lets it be found there in the same way as an id given
    // directly; 0 counts as no choice.
    m_opening = values;
    if (const qint64 chosen = chosenSearchRow(values)) m_opening.insert(clearancekeys::id, chosen);
}

void ClearanceWindow::showEvent(QShowEvent *event) {
    // A spontaneous show, such as restoring the window, must not close the cursor or move the
    // focus while a sheet is being typed.
    if (!event->spontaneous()) {
        // The connection is asked for at each showing and not kept from construction. The cursor
        // is closed before it is given the database, and both happen before the base class handles
        // the show.
        QSqlDatabase db = context().perYear();
        m_sheets->close();
        m_sheets->setDatabase(db);
    }
    RecordForm::showEvent(event);
    if (!event->spontaneous()) {
        // The sheet is typed into at once; the save stores it.
        setMode(Mode::Edit);
        if (QWidget *first = fieldFor(u"mablagh_darai"_s)) first->setFocus();
    }
}

void ClearanceWindow::afterOpen() {
    // Taking the values also empties `m_opening`, so a later showing without values does not start
    // the same new sheet again.
    const QVariantMap opening = std::exchange(m_opening, {});
    // A start request wins over an id. The appended row gets just the project, its title and the
    // contract code; if the append fails, nothing is filled in.
    if (opening.value(clearancekeys::start).toBool()) {
        if (!m_sheets->append()) return;
        for (const QString &c : {u"proje"_s, u"onvan_proje"_s, u"k_g"_s}) m_sheets->setValue(c, opening.value(c));
        return;
    }
    // An id that is no longer stored falls through to the first sheet.
    if (opening.contains(clearancekeys::id) && m_sheets->locate(u"ID"_s, opening.value(clearancekeys::id))) return;
    m_sheets->first();
}

// Returns false when no sheet has this id.
bool ClearanceWindow::showSheet(qint64 id) {
    return m_sheets->locate(u"ID"_s, id);
}

// Delete needs an open cursor, a current row and a window that is not read-only. A row still being
// inserted is left out because nothing of it is stored yet. Other commands follow the base class.
bool ClearanceWindow::isAvailable(Command command) const {
    // The sheet is always open for typing; delete removes the stored sheet whatever was typed into it.
    if (command == Command::Delete)
        return m_sheets->isOpen() && m_sheets->position() >= 0 && !isReadOnly() &&
               m_sheets->state() != db::RecordCursor::State::Insert;
    return RecordForm::isAvailable(command);
}

// Deleting takes two rights: insert is checked here, and delete by the request set in the
// constructor. Without the first, the command is not run at all.
void ClearanceWindow::deleteSheet() {
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert})) return;
    run(Command::Delete);
}

// The context is captured by copy, because the registry can call the function that builds the
// window after this one has returned.
void registerClearanceWindow(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    registry.registerWindow(kClearanceWindow,
                            [context](ui::WindowRegistry &) -> QWidget * { return new ClearanceWindow(context); });
}

} // namespace vartash::covers

#include "moc_clearance_window.cpp"
