/*
 * Runs the part of a cover window that does not depend on the cover's kind, over one record cursor
 * on the kind's table. The derived window calls the builders for its fields, deductions panel and
 * command bar, and supplies the credit status, letter values and new-cover steps through virtual
 * methods. Each showing points the cursor at the per-year database, and afterOpen then brings the
 * fields, count and status boxes into line with it. Values handed over before the cursor is open
 * wait in members until afterOpen takes them. Printing writes the credit status into the row
 * first, then saves, then opens the print window.
 */
#include "covers/sheet/sheet_cover_window.h"

#include "common/amount.h"
#include "covers/contractual/cheque_date.h"
#include "covers/cover_searches.h"
#include "covers/deduction_letters/deduction_letters_window.h"
#include "covers/sheet/sheet_cover_texts.h"
#include "db/condition.h"
#include "ui/amount_edit.h"
#include "ui/button_rows.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_edit.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/scroll_body.h"
#include "ui/window_catalogue.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {} // namespace

// The base is initialised before `context` is moved from, so it still receives a full one.
// `m_kind` must stay declared before `m_covers`, which takes its table name from it. The cursor
// starts on an empty connection and gets its real one in showEvent.
SheetCoverWindow::SheetCoverWindow(CoverContext context, Kind kind, QWidget *parent)
    : RecordForm(context, parent), m_cover(std::move(context)), m_kind(std::move(kind)),
      m_covers(new db::RecordCursor(QSqlDatabase(), m_kind.table, this)), m_count(new QLabel(this)),
      m_frame(new QVBoxLayout(this)) {
    // With the deductions panel open the cover is taller than a laptop's screen: the fields scroll, the command bar
    // stays in view.
    m_outer = new QVBoxLayout(ui::scrollBody(this, m_frame));
    setObjectName(m_kind.objectName);
    setWindowTitle(m_kind.caption);
    setRecordCursor(m_covers);
    setPleaseWaitOnSave(true);
    setRightsRequest(Command::Delete, std::nullopt); // the delete command asks its own, after the code
    setRightsRequest(Command::Search, std::nullopt);
    m_count->setObjectName(u"recordCount"_s);
    auto *heading = new QLabel(m_kind.headline, this);
    heading->setAlignment(Qt::AlignCenter);
    m_outer->addWidget(heading);

    setCommandHandler(Command::New, [this] { startNewCover(); });
    setCommandHandler(Command::Edit, [this] { editCommand(); });
    setCommandHandler(Command::Delete, [this] { deleteCover(); });
    setCommandHandler(Command::Search, [this] {
        if (m_cover.registry)
            m_cover.registry->open(m_kind.searchWindow,
                                   {false, false, {{ui::searchkeys::kMode, m_kind.searchWindow}}, this});
    });
    setCommandKey(Command::New, QKeySequence(Qt::Key_F5));
    setCommandKey(Command::Delete, QKeySequence(Qt::Key_F7));
    setCommandKey(Command::Search, QKeySequence(Qt::Key_F9));
    // `how = how` makes a plain copy because a structured binding cannot be captured directly
    // before C++20. The numbers are those of move(): F4 gives 3, previous, and F3 gives 2, next.
    for (const auto &[key, how] : {std::pair{Qt::Key_F4, 3}, std::pair{Qt::Key_F3, 2}})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, how = how] { move(how); });
    setNamedCommand(u"BitBtn5"_s, [this] { return run(Command::New); });
    setNamedCommand(u"BitBtn16"_s, [this] { return run(Command::Save); });
    // The status boxes are not bound fields, so they must be refilled by hand whenever the cursor
    // changes row.
    connect(m_covers, &db::RecordCursor::currentChanged, this, [this] { loadStatusBlock(); });
}

// Without an object name the box is named after its column. The column is also the key under which
// fieldFor finds the box later.
QLineEdit *SheetCoverWindow::edit(const QString &column, bool amount, const QString &objectName, const QString &title) {
    QLineEdit *e = amount ? new ui::AmountEdit(this) : new QLineEdit(this);
    e->setObjectName(objectName.isEmpty() ? column : objectName);
    bindField(e, column, {.title = title});
    return e;
}

// The box is not bound here, so typing in it does not change the row by itself; it is only
// remembered beside the column whose field it stands in for.
QLineEdit *SheetCoverWindow::entryBox(const QString &objectName, const QString &column) {
    auto *box = new QLineEdit(this);
    box->setObjectName(objectName);
    m_entryBoxes.append({box, column});
    return box;
}

// A box and its field are never both made visible, since one is shown exactly when the other is
// hidden. Boxes are emptied when they appear, not when they go, so their text can still be read
// after hiding.
void SheetCoverWindow::showEntryBoxes(bool shown, bool keepText) {
    for (const auto &[box, column] : std::as_const(m_entryBoxes)) {
        box->setVisible(shown);
        if (shown && !keepText) box->clear();
        if (QWidget *field = fieldFor(column)) field->setVisible(!shown);
    }
}

// The caller creates the account and branch boxes and the panel becomes their parent, so they are
// hidden and destroyed with it. The panel itself starts hidden.
QGroupBox *SheetCoverWindow::buildDeductionsPanel(QWidget *account, QWidget *branch) {
    m_deductions = new QGroupBox(this);
    m_deductions->setObjectName(u"deductionsPanel"_s);
    account->setParent(m_deductions);
    branch->setParent(m_deductions);
    auto *panel = new QGridLayout(m_deductions);
    const auto panelPair = [&](int row, int col, const QString &label, QWidget *w) {
        panel->addWidget(new QLabel(label, m_deductions), row, col);
        panel->addWidget(w, row, col + 1);
    };
    // The two date boxes share one caption: a refusal names each with its cheque.
    const auto chequeDate = [this](const QString &column, const QString &chequeLabel) {
        return edit(column, false, {}, chequeDateTitle(sheet_texts::kChequeDateLabel, chequeLabel));
    };
    panelPair(0, 0, sheet_texts::kInsuranceChequeLabel, edit(u"chek_bime"_s, false));
    panelPair(0, 2, sheet_texts::kChequeDateLabel, chequeDate(u"t_chek_bime"_s, sheet_texts::kInsuranceChequeLabel));
    panelPair(1, 0, sheet_texts::kTaxChequeLabel, edit(u"chek_maliat"_s, false));
    panelPair(1, 2, sheet_texts::kChequeDateLabel, chequeDate(u"t_chek_maliat"_s, sheet_texts::kTaxChequeLabel));
    panelPair(2, 0, sheet_texts::kCountyInsuranceAccountLabel, account);
    panelPair(2, 2, sheet_texts::kBranchLabel, branch);
    panelPair(3, 0, sheet_texts::kDocumentLabel, edit(u"sanad"_s, false));
    // The status block has a grid of its own, so that each figure stands under its heading whatever width the fields
    // above take; its figures are read-only boxes in the amount format, which show the cut mark where a small screen
    // leaves a box too narrow for a figure, and the whole figure on hover.
    auto *status = new QGridLayout;
    // Column 0 is kept for the row captions, so head `c` stands in grid column `c + 1`. Heads and
    // suffixes are matched by index alone and must be listed in the same order.
    for (int c = 0; c < m_kind.statusHeads.size(); ++c) {
        auto *head = new QLabel(m_kind.statusHeads[c], m_deductions);
        head->setAlignment(Qt::AlignCenter);
        status->addWidget(head, 0, c + 1);
        status->setColumnStretch(c + 1, 1);
    }
    for (const auto &[row, prefix, caption] : {std::tuple{1, u"t_"_s, sheet_texts::kPlanStatusTitle},
                                               std::tuple{2, u"p_"_s, sheet_texts::kProjectStatusTitle}}) {
        status->addWidget(new QLabel(caption, m_deductions), row, 0);
        for (int c = 0; c < m_kind.statusSuffixes.size(); ++c) {
            auto *value = new QLineEdit(m_deductions);
            value->setObjectName(u"status_"_s + prefix + m_kind.statusSuffixes[c]);
            value->setReadOnly(true);
            value->setFocusPolicy(Qt::NoFocus);
            value->setAlignment(Qt::AlignCenter);
            // The key is the column the figure is read from, which lets loadStatusBlock fill the
            // boxes without knowing the kind. Prefix "t_" with suffix "mande", for example, reads
            // column "t_mande" into the box "status_t_mande".
            m_status.insert(prefix + m_kind.statusSuffixes[c], value);
            status->addWidget(value, row, c + 1);
        }
    }
    panel->addLayout(status, 4, 0, 1, 4);
    auto *panelSave = new QPushButton(sheet_texts::kSave, m_deductions);
    panelSave->setObjectName(u"panelSaveButton"_s);
    auto *panelPrint = new QPushButton(sheet_texts::kPrint, m_deductions);
    panelPrint->setObjectName(u"panelPrintButton"_s);
    auto *panelExit = new QPushButton(sheet_texts::kClose, m_deductions);
    panelExit->setObjectName(u"panelExitButton"_s);
    for (QPushButton *b : {panelSave, panelPrint, panelExit}) b->setAutoDefault(false);
    // The buttons stand beside the document number, the one row of a single field.
    panel->addWidget(panelSave, 3, 2);
    auto *printAndExit = new QHBoxLayout;
    printAndExit->addWidget(panelPrint);
    printAndExit->addWidget(panelExit);
    panel->addLayout(printAndExit, 3, 3);
    m_deductions->hide();
    connect(panelSave, &QPushButton::clicked, this, [this] { run(Command::Save); });
    connect(panelPrint, &QPushButton::clicked, this, [this] { openLetters(); });
    // Closing the panel only hides it; the cover and any unsaved typing in the panel's fields stay
    // as they are.
    connect(panelExit, &QPushButton::clicked, this, [this] {
        m_deductions->hide();
        fitToFields();
    });
    return m_deductions;
}

// The panel must already be visible, because the size is taken from what the body shows at this
// point.
void SheetCoverWindow::revealDeductionsPanel(QWidget *first) {
    // The window grows as far as the screen lets it; what does not fit scrolls, the panel brought into view whole
    // with its buttons, the cursor in its first field.
    fitToFields();
    first->setFocus();
    if (auto *scroll = findChild<QScrollArea *>(u"bodyScroll"_s)) scroll->ensureWidgetVisible(m_deductions, 0, 0);
}

void SheetCoverWindow::fitToFields() {
    // The body's layout takes the panel in (or lets it go) first, and the scroll area forgets the size it wanted
    // before, so that the window's wanted size counts what the body now holds.
    m_outer->activate();
    if (auto *scroll = findChild<QScrollArea *>(u"bodyScroll"_s)) scroll->updateGeometry();
    ui::sizeToFields(this);
    // Applies the new geometry at once instead of on a later event, so that revealDeductionsPanel
    // scrolls by the final positions.
    layout()->activate();
}

void SheetCoverWindow::buildCommandBar() {
    // Fourteen buttons: in two rows where the screen is narrower than one row of them.
    auto *bar = new ui::ButtonRows(this);
    const auto button = [this, bar](const QString &name, const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // In a dialog an auto-default button can be pressed by Enter from a field, which would run
        // a command the user did not choose.
        b->setAutoDefault(false);
        bar->addButton(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(u"firstButton"_s, u"|<"_s, [this] { move(0); });
    button(u"previousButton"_s, sheet_texts::kPrevious, [this] { move(3); });
    button(u"nextButton"_s, sheet_texts::kNext, [this] { move(2); });
    button(u"lastButton"_s, u">|"_s, [this] { move(1); });
    button(u"BitBtn5"_s, sheet_texts::kNew, [this] { run(Command::New); });
    // An attached button runs its command once, by the attachment: a refused save or delete is told once.
    attachButton(Command::Save, button(u"BitBtn16"_s, sheet_texts::kSave, [] {}));
    button(u"editButton"_s, sheet_texts::kEdit, [this] { run(Command::Edit); });
    attachButton(Command::Delete, button(u"deleteButton"_s, sheet_texts::kDelete, [] {}));
    button(u"searchButton"_s, sheet_texts::kSearch, [this] { run(Command::Search); });
    button(u"deductionsButton"_s, sheet_texts::kDeductions, [this] { showDeductionsPanel(); });
    button(u"printButton"_s, sheet_texts::kPrintCover, [this] { print(); });
    button(u"contractsButton"_s, sheet_texts::kContracts, [this] { openContracts(); });
    button(u"analysisButton"_s, sheet_texts::kYearlyAnalysis, [this] { openYearlyAnalysis(); });
    button(u"exitButton"_s, sheet_texts::kExit, [this] { run(Command::Close); });
    m_frame->addWidget(bar);
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored. It must not close the cursor, or a cover being edited would be lost.
void SheetCoverWindow::showEvent(QShowEvent *event) {
    // Each showing reads the covers again from the per-year database.
    if (!event->spontaneous()) {
        m_covers->close();
        m_covers->setDatabase(m_cover.perYear());
    }
    RecordForm::showEvent(event);
}

// The expense line comes last because it may start a new cover and show the entry boxes, which the
// steps before it would hide again. The panel is tested for null since a derived window need not
// have built it.
void SheetCoverWindow::afterOpen() {
    RecordForm::afterOpen();
    // The exchange clears the waiting identity, so the next showing does not jump back to the same
    // cover.
    if (const qint64 id = std::exchange(m_chosenId, 0)) m_covers->locate(u"ID"_s, id);
    if (m_deductions) m_deductions->hide();
    showEntryBoxes(false);
    refreshCount();
    loadStatusBlock();
    if (!m_pendingLine.isEmpty()) fillFromExpenseLine(std::exchange(m_pendingLine, {}));
}

// An expense line takes precedence over a chosen search row, and one call handles only one of
// them.
void SheetCoverWindow::receiveOpenValues(const QVariantMap &values) {
    if (values.contains(m_kind.expenseLineKey)) {
        // An open cursor is not enough: while the window is hidden, its next showing closes the
        // cursor and would drop a cover started now. The line therefore waits for afterOpen.
        if (m_covers->isOpen() && isVisible()) {
            if (settleBeforeExpenseLine()) fillFromExpenseLine(values);
        } else
            m_pendingLine = values;
        return;
    }
    const qint64 id = chosenSearchRow(values);
    // Zero means that no row was chosen, which is also why 0 can mark `m_chosenId` as empty.
    if (!id) return;
    if (m_covers->isOpen())
        m_covers->locate(u"ID"_s, id);
    else
        m_chosenId = id;
}

// True means the line may be taken. Discard cancels nothing here and leaves replacing the edit to
// fillFromExpenseLine, while a refused save counts as staying.
bool SheetCoverWindow::settleBeforeExpenseLine() {
    // A cover typed into and not saved is not dropped for the browser's line: the user saves it, drops it, or stays
    // with it and the line is not taken.
    if (m_covers->state() == db::RecordCursor::State::Browse || !m_covers->isModified() || isReadOnly()) return true;
    switch (ui::askSaveDiscardStay(this, ui::texts::kUnsavedChangesQuestion)) {
    case ui::UnsavedAnswer::Save:
        return save();
    case ui::UnsavedAnswer::Discard:
        return true;
    case ui::UnsavedAnswer::Stay:
        return false;
    }
    return false;
}

// The type is tested first because the cast is valid only for key events. Return and the keypad's
// Enter are separate keys in Qt, and both count.
bool SheetCoverWindow::isEnterKey(QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// True as well when `t_havala` has no Persian date box, since there is then nothing to check.
bool SheetCoverWindow::remittanceDateGiven() {
    auto *date = qobject_cast<ui::PersianDateEdit *>(fieldFor(u"t_havala"_s));
    return !date || date->check(false);
}

void SheetCoverWindow::afterSave() {
    RecordForm::afterSave();
    refreshCount();
}

void SheetCoverWindow::refreshCount() {
    const qint64 rows = m_covers->rowCount();
    // The count of an empty table reads 0, not an empty text.
    m_count->setText(sheet_texts::kRecordCount + u" "_s + (rows ? formatAmount(rows, u"#,"_s) : u"0"_s));
}

// With the cursor closed every box is given an empty text, so no figures of an earlier cover
// remain.
void SheetCoverWindow::loadStatusBlock() {
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it) {
        const QString text = m_covers->isOpen() ? m_covers->text(it.key()) : QString();
        // Stored as plain digits; shown in the amount format ("0" for zero), a text that reads as no amount as it
        // stands.
        const std::optional<qint64> amount = tryParseAmount(text);
        it.value()->setText(amount ? formatAmount(*amount, u"#,##0"_s) : text);
        // Matches the remainder of both the plan and the project row: dark red for a shortfall,
        // dark green otherwise. The palette is set on every load because the same box serves one
        // cover after another.
        if (it.key().endsWith(u"mande"_s)) {
            QPalette p = it.value()->palette();
            p.setColor(QPalette::Text,
                       SheetCreditStatusRun::isShortfall(amountFromVariant(text)) ? QColor(128, 0, 0) : Qt::darkGreen);
            it.value()->setPalette(p);
        }
    }
}

// A restricted user is turned away without a message. The cursor enters editing only from Browse
// and on a real row, so a pending new cover stays an insert; the form's mode changes in either
// case.
void SheetCoverWindow::editCommand() {
    if (m_cover.isRestrictedUser()) return;
    if (m_covers->state() == db::RecordCursor::State::Browse && m_covers->position() >= 0) m_covers->edit();
    setMode(Mode::Edit);
}

// The checks run in a fixed order, each ending the command: the code, the rights, the question,
// then whether there is a row. Deleting needs the insert right as well as the delete right.
void SheetCoverWindow::deleteCover() {
    if (!ui::confirmCode(this, m_cover.confirmationCodeMatches)) return;
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert}) || !rightsAllow(ui::RightsRequest{ui::Right::Delete}))
        return;
    if (!ui::askYesNo(this, sheet_texts::kDeleteQuestion)) return;
    // The only cover may be deleted as well.
    if (m_covers->position() < 0) {
        ui::showWarning(this, sheet_texts::kNoOtherRecord);
        return;
    }
    if (!m_covers->remove()) ui::showWarning(this, m_covers->lastError());
    refreshCount();
}

// The end-of-table messages apply only to a stored row. From a pending new row the step is passed
// to the cursor without that test, except where the window drops such a row on "previous".
void SheetCoverWindow::move(int how) {
    if (!m_covers->isOpen()) return;
    const bool pending = m_covers->state() == db::RecordCursor::State::Insert;
    switch (how) {
    case 0:
        m_covers->first();
        break;
    case 1:
        m_covers->last();
        break;
    case 2:
        if (!pending && m_covers->atLast()) {
            ui::showWarning(this, sheet_texts::kLastRecord);
            return;
        }
        m_covers->next();
        break;
    default:
        if (!pending && m_covers->atFirst()) {
            ui::showWarning(this, sheet_texts::kFirstRecord);
            return;
        }
        // This must come before the cursor moves, since the row is cancelled rather than left. The
        // bound fields then return to the places the entry boxes held.
        if (pending && dropsOnPrevious()) {
            m_covers->cancel();
            showEntryBoxes(false);
            return;
        }
        m_covers->previous();
    }
}

// Writes into the row only; storing it is left to the caller's save. With no current row there is
// nothing to compute, and that counts as success.
bool SheetCoverWindow::storeCreditStatus() {
    if (!m_covers->isOpen() || m_covers->position() < 0) return true;
    // Computed before the cursor enters editing, so an error leaves the row and its state
    // untouched.
    const SheetCreditStatusResult status = computeStatus();
    if (!status.ok()) {
        ui::showWarning(this, status.error);
        return false;
    }
    // A row already being edited or inserted keeps its state, so the figures join the user's own
    // changes and are saved with them.
    if (m_covers->state() == db::RecordCursor::State::Browse) m_covers->edit();
    for (const auto &[column, value] : statusColumns(status.status)) m_covers->setValue(column, value);
    loadStatusBlock();
    return true;
}

// The save matters because the print window looks the cover up in the database by number and date.
// Both texts are read from the cursor after the save, and a failed credit status stops the print
// before anything is stored.
void SheetCoverWindow::print() {
    if (!storeCreditStatus()) return;
    // A refused save is told and the print goes on with the stored cover.
    save();
    if (m_cover.registry)
        m_cover.registry->open(m_kind.printWindow, {true,
                                                    false,
                                                    {{u"havala"_s, m_covers->text(u"havala"_s)},
                                                     {u"t_havala"_s, m_covers->text(u"t_havala"_s)}},
                                                    this});
}

void SheetCoverWindow::openLetters() {
    if (!m_cover.registry) return;
    QVariantMap values = letterValues();
    // A pending new cover has no stored identity yet, so the letters window receives 0 for it.
    values.insert(letterkeys::id,
                  m_covers->state() == db::RecordCursor::State::Insert ? 0 : m_covers->identity().toLongLong());
    m_cover.registry->open(kDeductionLettersWindow, {true, false, values, this});
}

// The order of `boxes` decides which box gets which text. With `firstBox` 4 the fields run from
// "Edit4" to "Edit9": insurance, remittance, insurance, remittance, tax cheque, remittance.
QVariantMap SheetCoverWindow::lettersFor(const QString &kind, int firstBox, const QString &insurance) const {
    const QString remittance = m_covers->text(u"havala"_s);
    const QStringList boxes = {insurance, remittance, insurance, remittance, m_covers->text(u"chek_maliat"_s),
                               remittance};
    QVariantMap fields;
    for (int i = 0; i < boxes.size(); ++i) fields.insert(u"Edit"_s + QString::number(firstBox + i), boxes[i]);
    return {{letterkeys::kind, kind}, {letterkeys::fields, fields}};
}

void SheetCoverWindow::openContracts(const QVariantMap &values) {
    if (!m_cover.registry) return;
    QVariantMap all = values;
    // Inserted after the copy, so it overrides a "computeTotals" the derived window may have
    // passed.
    all.insert(u"computeTotals"_s, true);
    m_cover.registry->open(ui::WindowId::ContractRegister, {false, false, all, this});
}

// The project and plan are read from the cursor's current row, so the analysis opens for the cover
// on screen, and the caller's object name tells it which window asked.
void SheetCoverWindow::openYearlyAnalysis() {
    if (!m_cover.registry) return;
    QVariantMap values = {{u"caller"_s, objectName()}, {u"mode"_s, m_kind.analysisMode}};
    for (const QString &column : {u"proje"_s, u"onvan_proje"_s, u"tarh"_s, u"onvan_tarh"_s})
        values.insert(column, m_covers->text(column));
    m_cover.registry->open(ui::WindowId::YearlyAnalysis, {true, false, values, this});
}

} // namespace vartash::covers

#include "moc_sheet_cover_window.cpp"
