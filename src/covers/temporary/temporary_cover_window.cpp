/*
 * Builds the temporary cover window on SheetCoverWindow and decides how a sheet is begun. A new
 * sheet starts in two entry boxes; checkExistingSheet() then either moves to a stored sheet or
 * appends a row, which fillFromContract() fills from the contract register. fillFromExpenseLine()
 * reaches the same filling from an expense line and saves at once. The cursor m_covers holds the
 * row that the bound fields, the totals, validate() and the credit status share. The status needs
 * the project and plan copied from the register, so the contract has to be filled first.
 */
#include "covers/temporary/temporary_cover_window.h"

#include "common/amount.h"
#include "db/column_contents.h"
#include "covers/cover_lookups.h"
#include "covers/cover_searches.h"
#include "covers/deduction_letters/deduction_letters_window.h"
#include "covers/sheet/sheet_cover_print_window.h"
#include "covers/temporary/temporary_cover_texts.h"
#include "db/condition.h"
#include "ui/amount_edit.h"
#include "ui/date_edit.h"
#include "ui/message_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

// The five status names and the five headings run in parallel and must be reordered together.
// Fields are created before the fieldFor() calls that lock or chain them.
TemporaryCoverWindow::TemporaryCoverWindow(CoverContext context, QWidget *parent)
    : SheetCoverWindow(
          std::move(context),
          {u"rokesh_movaghat"_s,
           kTemporaryCoverWindow,
           temporary_texts::kCaption,
           temporary_texts::kPrintTitle,
           kTemporaryCoverPrintWindow,
           kTemporarySearch,
           u"temporary"_s,
           {u"atbar"_s, u"takhsis"_s, u"daryafti"_s, u"pardakhti"_s, u"mande"_s},
           {temporary_texts::kCreditColumn, temporary_texts::kAllocationColumn, temporary_texts::kReceivedColumn,
            temporary_texts::kPaidColumn, temporary_texts::kRemainderColumn},
           linekeys::contract},
          parent) {
    auto *header = new QGridLayout;
    const auto pair = [&](int row, int col, const QString &label, QWidget *w, int span = 1) {
        header->addWidget(new QLabel(label, this), row, col);
        header->addWidget(w, row, col + 1, 1, span);
    };
    pair(0, 0, temporary_texts::kContractCodeLabel, edit(u"k_g"_s, false));
    pair(0, 2, temporary_texts::kContractNumberLabel, edit(u"garardad"_s, false));
    fieldFor(u"garardad"_s)->setLayoutDirection(Qt::LeftToRight);
    pair(1, 0, temporary_texts::kRemittanceLabel, edit(u"havala"_s, false));
    // The remittance date is read by the date rule and stored as "yy/mm/dd"; a refusal names the box.
    auto *date = new ui::PersianDateEdit(this);
    date->setObjectName(u"t_havala"_s);
    date->setFieldTitle(ui::fieldTitleFromLabel(temporary_texts::kDateLabel));
    bindField(date, u"t_havala"_s);
    pair(1, 2, temporary_texts::kDateLabel, date);
    pair(2, 0, temporary_texts::kPlanLabel, edit(u"tarh"_s, false));
    header->addWidget(edit(u"onvan_tarh"_s, false), 2, 2, 1, 2);
    pair(3, 0, temporary_texts::kProjectLabel, edit(u"proje"_s, false));
    header->addWidget(edit(u"onvan_proje"_s, false), 3, 2, 1, 2);
    // The two boxes of a new sheet, laid over the bound contract fields.
    m_entryCode = entryBox(u"Edit14"_s, u"k_g"_s);
    m_entryContract = entryBox(u"Edit15"_s, u"garardad"_s);
    m_entryContract->setLayoutDirection(Qt::LeftToRight);
    for (QLineEdit *e : {m_entryCode, m_entryContract}) e->setStyleSheet(u"background-color: rgb(170, 247, 255)"_s);
    // pair() puts a field one column right of its label, so k_g lies in column 1 and garardad in
    // column 3 of row 0; the entry boxes take those same cells and must move with them.
    header->addWidget(m_entryCode, 0, 1);
    header->addWidget(m_entryContract, 0, 3);
    header->addWidget(m_count, 4, 0, 1, 2);
    outer()->addLayout(header);

    auto *amounts = new QGridLayout;
    const auto amountPair = [&](int row, int col, const QString &label, QWidget *w) {
        amounts->addWidget(new QLabel(label, this), row, col);
        amounts->addWidget(w, row, col + 1);
    };
    amountPair(0, 0, temporary_texts::kPrepaymentLabel, edit(u"pish_pardakht"_s, true));
    amountPair(1, 0, temporary_texts::kOnAccountLabel, edit(u"ala_hesab"_s, true));
    amountPair(2, 0, temporary_texts::kPettyCashLabel, edit(u"tankha"_s, true));
    amountPair(3, 0, temporary_texts::kSumLabel, edit(u"jam"_s, true));
    amountPair(0, 2, temporary_texts::kInitialAmountLabel, edit(u"mablagh_avaliye"_s, true));
    amountPair(1, 2, temporary_texts::kPrepaymentPercentLabel, edit(u"darsad_p"_s, false));
    amountPair(2, 2, temporary_texts::kTaxLabel, edit(u"maliat"_s, true));
    amountPair(4, 0, temporary_texts::kPaymentChapterLabel, edit(u"fasl_pardakhti"_s, false));
    auto *description = new QPlainTextEdit(this);
    description->setObjectName(u"sharh_pardakht"_s);
    bindField(description, u"sharh_pardakht"_s);
    amountPair(5, 0, temporary_texts::kPaymentDescriptionLabel, description);
    outer()->addLayout(amounts);
    // Copied from the register or computed, never typed.
    for (const QString &column :
         {u"tarh"_s, u"onvan_tarh"_s, u"proje"_s, u"onvan_proje"_s, u"mablagh_avaliye"_s, u"jam"_s, u"darsad_p"_s})
        setFieldEditable(fieldFor(column), false);

    auto *account = new QLineEdit(this);
    account->setObjectName(u"bime_shahrstan"_s);
    bindField(account, u"bime_shahrstan"_s);
    auto *branch = new QLineEdit(this);
    branch->setObjectName(u"shobe"_s);
    bindField(branch, u"shobe"_s);
    outer()->addWidget(buildDeductionsPanel(account, branch));
    buildCommandBar();

    // The chain leaves out the locked columns. Enter on garardad in edit mode and on t_havala has
    // its own handling in eventFilter().
    QList<QWidget *> chain;
    for (const QString &column : {u"k_g"_s, u"garardad"_s, u"havala"_s, u"t_havala"_s, u"pish_pardakht"_s,
                                  u"ala_hesab"_s, u"tankha"_s, u"fasl_pardakhti"_s, u"sharh_pardakht"_s})
        chain << fieldFor(column);
    setEnterChain(chain, false);

    connect(m_entryCode, &QLineEdit::returnPressed, this, [this] {
        if (m_entryCode->text().isEmpty()) return;
        m_entryCode->setStyleSheet(u"background-color: white; color: green"_s);
        m_entryContract->setFocus();
    });
    // Enter waits for both boxes, while Button5 runs the check whatever they hold; an empty
    // contract box is then filled from the current row.
    connect(m_entryContract, &QLineEdit::returnPressed, this, [this] {
        if (!m_entryCode->text().isEmpty() && !m_entryContract->text().isEmpty()) checkExistingSheet();
    });
    // The total and the percentage follow the amounts as they are typed and the initial amount as the register fills
    // it, and are worked out again from the stored amounts whenever the cover is written.
    for (const RowFormula &formula : temporaryCoverFormulas()) addRowTotal({formula});
    setNamedCommand(u"Button5"_s, [this] {
        checkExistingSheet();
        return true;
    });
    setNamedCommand(u"Button4"_s, [this] {
        recompute();
        return true;
    });
    showEntryBoxes(false);
}

// Handles two Enter keys itself and returns true for them, so they go no further. On garardad in
// edit mode the row is refilled from the register, and the focus moves on only if that succeeded.
// On t_havala the save runs first, and the focus goes to the prepayment whatever its outcome.
bool TemporaryCoverWindow::eventFilter(QObject *watched, QEvent *event) {
    if (isEnterKey(event) && watched == fieldFor(u"garardad"_s) && mode() == Mode::Edit) {
        if (fillFromContract(m_covers->text(u"garardad"_s), m_covers->text(u"k_g"_s), temporary_texts::kNotRegistered))
            fieldFor(u"havala"_s)->setFocus();
        return true;
    }
    if (isEnterKey(event) && watched == fieldFor(u"t_havala"_s)) {
        run(Command::Save);
        fieldFor(u"pish_pardakht"_s)->setFocus();
        return true;
    }
    return SheetCoverWindow::eventFilter(watched, event);
}

// Appends nothing; checkExistingSheet() does that. The blue is set again because Enter in the code
// box turns it white.
void TemporaryCoverWindow::startNewCover() {
    // The rights test on `insert` has run; the row itself is begun once the contract is known.
    editCommand();
    setMode(Mode::Edit);
    showEntryBoxes(true);
    m_entryCode->setStyleSheet(u"background-color: rgb(170, 247, 255)"_s);
    m_entryCode->setFocus();
}

void TemporaryCoverWindow::checkExistingSheet() {
    // Drops any unsaved change, so that a row begun by an earlier attempt is not still pending
    // when locate() moves the cursor.
    if (m_covers->state() != db::RecordCursor::State::Browse) m_covers->cancel();
    if (m_entryContract->text().isEmpty()) m_entryContract->setText(m_covers->text(u"garardad"_s));
    // Codes are read as they are stored: Latin digits, without blanks around or invisible marks.
    const QString contract = db::codeAsStored(m_entryContract->text()), code = db::codeAsStored(m_entryCode->text());
    // Only a sheet stored before is asked about; the row begun here is never one of them.
    if (m_covers->locate({{u"garardad"_s, contract}, {u"k_g"_s, code}}) &&
        ui::askYesNo(this, temporary_texts::kAlreadyStored)) {
        showEntryBoxes(false);
        fieldFor(u"havala"_s)->setFocus();
        return;
    }
    // The append has to come before fillFromContract(): in the Browse state that method calls
    // edit(), which after a no would overwrite the sheet just located.
    m_covers->append();
    setMode(Mode::Edit);
    if (!fillFromContract(contract, code, temporary_texts::kNotInRegister)) {
        m_covers->cancel();
        showEntryBoxes(true);
        m_entryCode->setFocus();
        return;
    }
    showEntryBoxes(false);
    fieldFor(u"havala"_s)->setFocus();
}

// Tells two failures apart: no value means the lookup failed and shows its error, an empty map
// means the contract is not registered and shows the caller's text. Both return before the first
// setValue(), so false leaves the row's values as they were. The register's barname becomes tarh,
// and m_1peyman becomes the initial amount that the percentage divides by.
bool TemporaryCoverWindow::fillFromContract(const QString &contract, const QString &contractCode,
                                            const QString &notFound) {
    QString error;
    const std::optional<QVariantMap> row = registeredContract(m_cover.contracts(), contract, contractCode, &error);
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showWarning(this, notFound);
        return false;
    }
    if (m_covers->state() == db::RecordCursor::State::Browse) m_covers->edit();
    m_covers->setValue(u"k_g"_s, contractCode);
    m_covers->setValue(u"garardad"_s, contract);
    m_covers->setValue(u"onvan_proje"_s, row->value(u"onvan_proje"_s));
    m_covers->setValue(u"tarh"_s, row->value(u"barname"_s));
    m_covers->setValue(u"proje"_s, row->value(u"proje"_s));
    m_covers->setValue(u"onvan_tarh"_s, row->value(u"onvan_barname"_s));
    m_covers->setValue(u"mablagh_avaliye"_s, row->value(u"m_1peyman"_s));
    return true;
}

// The totals come from the formulas handed to addRowTotal() in the constructor, so a new total is
// added there and not here.
void TemporaryCoverWindow::recompute() {
    followRowTotals();
}

// Makes and saves a whole sheet without the entry boxes. False means that a sheet for the contract
// and code is already stored, the insert right is missing, the contract could not be filled, or
// save() returned false. The first two cases are tested before the append, so neither begins a
// row.
bool TemporaryCoverWindow::fillFromExpenseLine(const QVariantMap &line) {
    const QString contract = line.value(linekeys::contract).toString();
    const QString code = line.value(linekeys::contractCode).toString();
    if (m_covers->state() != db::RecordCursor::State::Browse) m_covers->cancel();
    if (m_covers->locate({{u"garardad"_s, contract}, {u"k_g"_s, code}})) return false;
    // Nothing is written for a user without the right to.
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert})) return false;
    editCommand();
    m_covers->append();
    setMode(Mode::Edit);
    if (!fillFromContract(contract, code, temporary_texts::kNotInRegister)) {
        m_covers->cancel();
        return false;
    }
    m_covers->setValue(u"havala"_s, line.value(linekeys::remittance));
    m_covers->setValue(u"t_havala"_s, line.value(linekeys::remittanceDate));
    m_covers->setValue(u"fasl_pardakhti"_s, line.value(linekeys::chapter));
    m_covers->setValue(u"sharh_pardakht"_s, line.value(linekeys::description));
    // A code without a column sets no amount, and the sheet still goes on to save(). A line of
    // code 12 with 500 on an initial amount of 4000 sets pish_pardakht, from which the formulas
    // give jam 500 and 12.5 percent, kept as 13.
    const QString column = CoverTotals::temporaryColumnFor(line.value(linekeys::code));
    if (!column.isEmpty()) m_covers->setValue(column, amountFromVariant(line.value(linekeys::amount)));
    recompute();
    showEntryBoxes(false);
    return save();
}

// Works from the cursor's amounts and not from jam, so validate() learns of a total or percentage
// too wide for its column before letting the row through.
TemporaryTotals TemporaryCoverWindow::typedTotals() const {
    return CoverTotals::temporary(m_covers->value(u"pish_pardakht"_s), m_covers->value(u"ala_hesab"_s),
                                  m_covers->value(u"tankha"_s), m_covers->value(u"mablagh_avaliye"_s));
}

bool TemporaryCoverWindow::validate() {
    if (m_covers->text(u"garardad"_s).isEmpty()) {
        ui::showWarning(this, temporary_texts::kIncomplete);
        return false;
    }
    if (!remittanceDateGiven()) return false;
    if (const TemporaryTotals totals = typedTotals(); !totals.error.isEmpty()) {
        ui::showWarning(this, totals.error);
        return false;
    }
    return true;
}

// The project goes first and the plan, held in tarh, second; swapped, each would be looked up
// under the other's key column.
SheetCreditStatusResult TemporaryCoverWindow::computeStatus() const {
    return SheetCreditStatusRun::temporary(m_cover.perYear(), m_covers->text(u"proje"_s), m_covers->text(u"tarh"_s));
}

// Has to match computeStatus(): the temporary run fills the plan's remaining and leaves the
// treasury figures at 0, and temporaryColumns() lists the former without the latter.
QList<QPair<QString, QVariant>> TemporaryCoverWindow::statusColumns(const SheetCreditStatus &status) const {
    return status.temporaryColumns();
}

// The status is stored and the row saved before loadStatusBlock(), so the block is loaded after
// the new figures; when storeCreditStatus() returns false, the save is left out.
void TemporaryCoverWindow::showDeductionsPanel() {
    m_deductions->show();
    if (storeCreditStatus()) save();
    loadStatusBlock();
    revealDeductionsPanel(fieldFor(u"chek_bime"_s));
}

QVariantMap TemporaryCoverWindow::letterValues() const {
    // The insurance cheque serves both insurance letters.
    return lettersFor(u"temporary"_s, 13, m_covers->text(u"chek_bime"_s));
}

// Does nothing while the cover has no contract code.
void TemporaryCoverWindow::openContracts() {
    if (m_covers->text(u"k_g"_s).isEmpty()) return;
    SheetCoverWindow::openContracts({{u"proje"_s, m_covers->text(u"proje"_s)},
                                     {u"k_g"_s, m_covers->text(u"k_g"_s)},
                                     {u"garardad"_s, m_covers->text(u"garardad"_s)}});
}

// The factory captures its own copy of the context, because the reference passed here may be gone
// by the time a window is asked for; each call builds a new window.
void registerTemporaryCoverWindow(ui::WindowRegistry &registry, const CoverContext &context) {
    registry.registerWindow(kTemporaryCoverWindow,
                            [context](ui::WindowRegistry &) -> QWidget * { return new TemporaryCoverWindow(context); });
}

} // namespace vartash::covers

#include "moc_temporary_cover_window.cpp"
