/*
 * Builds two report windows that differ in what they ask for and in what they print. The party
 * window takes a date range and a company or contractor; the insurance window takes a contract
 * number and a party. Both constructors hand an input panel with accept and cancel buttons to the
 * ReportWindow base. The compute step then runs a PaymentStatementRules query on the per-year
 * database, copies the printable rows into a dataset and pairs it with a JSON template. A failed
 * query shows the database error and yields no print.
 */
#include "contracts/payment_statement/payment_statement_window.h"

#include "contracts/deposit_refund/deposit_refund_window.h"
#include "contracts/payment_statement/payment_statement_party.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "contracts/payment_statement/payment_statement_texts.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/code_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Puts the label in column 0 and the box in column 1 of the given row. The panel owns both widgets
// through Qt parenting, so the caller must not delete the returned box.
QLineEdit *addBox(QWidget *panel, QGridLayout *grid, int row, const QString &labelName, const QString &label,
                  const QString &boxName, bool date = false) {
    auto *caption = new QLabel(label, panel);
    caption->setObjectName(labelName);
    QLineEdit *box = date ? new ui::PersianDateEdit(panel) : new QLineEdit(panel);
    box->setObjectName(boxName);
    // Plain boxes stop at 50 characters and run left to right although the captions are Persian; a
    // date box keeps what PersianDateEdit sets up for itself.
    if (!date) {
        box->setMaxLength(50);
        box->setLayoutDirection(Qt::LeftToRight);
    }
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

// The boxes join no layout, so without hide() they would appear at the panel's corner when it is
// shown. They stay reachable by object name through the panel.
void addHiddenBoxes(QWidget *panel, const QStringList &names) {
    for (const QString &name : names) {
        auto *box = new QLineEdit(panel);
        box->setObjectName(name);
        box->hide();
    }
}

} // namespace

// The base is initialised first and reads context through contractReportContext; only afterwards
// is context moved into m_contracts. The body therefore has to use m_contracts.
PartyStatementWindow::PartyStatementWindow(ContractsContext context, QWidget *parent)
    : ui::ReportWindow(kName, statement_texts::kCaption, contractReportContext(context), parent),
      m_contracts(std::move(context)) {
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    m_from = addBox(panel, grid, 0, u"Label1"_s, statement_texts::kFrom, u"Edit7"_s, true);
    m_to = addBox(panel, grid, 1, u"Label4"_s, statement_texts::kTo, u"Edit8"_s, true);
    m_party = new PartyChoice(panel, grid, 2, {u"Edit1"_s, u"Edit3"_s, u"TForm77.Button3"_s, u"TForm78.Button2"_s},
                              m_contracts.registry);
    addHiddenBoxes(panel, {u"Edit2"_s, u"Edit4"_s});
    buildInputPanel(panel, InputPanel{.acceptCaption = statement_texts::kAccept,
                                      .cancelCaption = statement_texts::kCancel,
                                      .acceptName = u"BitBtn18"_s,
                                      .cancelName = u"BitBtn19"_s});
    // Enter moves from the dates and names to the accept button.
    ui::moveFocusOnEnter(m_from, m_to);
    // Enter in the first date or in the company box leads to the second date, and from there to
    // the accept button.
    ui::moveFocusOnEnter(m_party->companyBox(), m_to);
    ui::moveFocusOnEnter(m_to, acceptButton());
}

void PartyStatementWindow::showEvent(QShowEvent *event) {
    ui::ReportWindow::showEvent(event);
    m_from->setFocus();
}

bool PartyStatementWindow::acceptChoices() {
    // The range is tested for being reversed only after checkDateBoxes has accepted both boxes.
    return ui::checkDateBoxes({m_from, m_to}) && !ui::refuseReversedRange(this, m_from, m_to);
}

std::optional<ui::ReportPrint> PartyStatementWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = m_contracts.perYear();
    const StatementParty party = m_party->party();
    QString error;
    progress(0, 2);
    // An empty optional means the run failed and error holds the reason. A successful run without
    // rows is not stopped here and goes on to the print.
    const auto rows = PaymentStatementRules::runParty(db, party, m_party->name(), m_from->text(), m_to->text(), &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    progress(1, 2);
    report::ReportDataset data(
        {u"tarikh"_s, u"mablagh_nakhales"_s, u"maliyat"_s, u"sh_gharardad"_s, u"mozo"_s, u"arzesh_afzode"_s});
    // addRow fills by position: the six values must keep the order of the column names above, with
    // second landing in arzesh_afzode.
    for (const StatementRow &row : PaymentStatementRules::printedPartyRows(*rows))
        data.addRow(QVariantList{row.date, row.gross, row.tax, row.contract, row.subject, row.second});
    const QString heading =
        (party == StatementParty::Company ? statement_texts::kCompanyHeading : statement_texts::kContractorHeading) +
        m_party->name();
    progress(2, 2);
    return makePrint(u":/contracts/templates/party_statement.json"_s, data,
                     {{u"heading"_s, heading}, {u"from"_s, m_from->text()}, {u"to"_s, m_to->text()}});
}

InsuranceStatementWindow::InsuranceStatementWindow(ContractsContext context, QWidget *parent)
    : ui::ReportWindow(kName, statement_texts::kCaption, contractReportContext(context), parent),
      m_contracts(std::move(context)) {
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    m_number = addBox(panel, grid, 0, u"Label3"_s, statement_texts::kContractLabel, u"Edit3"_s);
    ui::readCodeDigits(m_number);
    m_party = new PartyChoice(panel, grid, 1,
                              {u"Edit1"_s,
                               u"Edit8"_s,
                               u"TForm123.Button2"_s,
                               u"TForm146.Button2"_s,
                               {{u"Edit1"_s, QString()}, {u"Edit2"_s, QString()}}},
                              m_contracts.registry);
    buildInputPanel(panel, InputPanel{.acceptCaption = statement_texts::kAccept,
                                      .cancelCaption = statement_texts::kCancel,
                                      .acceptName = u"BitBtn18"_s,
                                      .cancelName = u"BitBtn19"_s});
}

std::optional<ui::ReportPrint> InsuranceStatementWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = m_contracts.perYear();
    QString error;
    progress(0, 2);
    const auto statement = PaymentStatementRules::runContract(db, m_number->text(), &error);
    if (!statement) {
        showDatabaseError(error);
        return std::nullopt;
    }
    progress(1, 2);
    report::ReportDataset data({u"tarikh"_s, u"arzesh_afzode"_s});
    for (const StatementRow &row : PaymentStatementRules::printedContractRows(statement->rows))
        data.addRow(QVariantList{row.date, row.second});
    const DepositFigures &t = statement->totals;
    // The party affects just the subject and party parameters. The query above takes the contract
    // number alone, so switching between company and contractor changes no figure.
    const bool company = m_party->party() == StatementParty::Company;
    progress(2, 2);
    return makePrint(u":/contracts/templates/insurance_statement.json"_s, data,
                     {{u"subject"_s, company ? statement_texts::kCompanySubject : statement_texts::kContractorSubject},
                      {u"party"_s, m_party->name()},
                      {u"contract"_s, m_number->text()},
                      {u"plan"_s, statement->plan},
                      {u"project"_s, statement->project},
                      {u"total_statements"_s, statementTotalText(t.statements)},
                      {u"total_adjustment"_s, statementTotalText(t.adjustment)},
                      {u"total_material"_s, statementTotalText(t.material)},
                      {u"total_subsidies"_s, statementTotalText(t.subsidies)},
                      {u"total_currency"_s, statementTotalText(t.currency)},
                      {u"total_all"_s, statementTotalText(t.payments())}});
}

} // namespace vartash::contracts

#include "moc_payment_statement_window.cpp"
