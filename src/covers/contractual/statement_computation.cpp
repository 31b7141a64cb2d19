#include "covers/contractual/statement_computation.h"

#include "common/amount.h"
#include "covers/contractual/cover_rounding.h"

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// Project statuses that select the retentions, exactly as the contract register writes them.
const QString kArticle48 = u"ماده48 پيمان"_s;
const QString kArticle46 = u"ماده46 پيمان"_s;
const QString kProvisionalHandover = u"تحويل موقت"_s;
const QString kProvisionalHandoverAtEnd = u"تحويل موقت خاتمه پيمان"_s;

} // namespace

bool StatementComputation::tenPercentRetentionApplies(const QString &status) {
    return status.isEmpty() || status == kArticle48 || status == kArticle46;
}

bool StatementComputation::fivePercentRetentionApplies(const QString &status) {
    return status == kProvisionalHandover || status == kProvisionalHandoverAtEnd;
}

qint64 StatementComputation::insuranceOf(qint64 gross) {
    // The whole-number 6.6 % first, then the hundredth: 644 gives 4250 and then 42, not 43.
    const qint64 n = divideHalfAway(WideInt(gross) * 66, 10);
    return divideHalfEven(n, 100);
}

void StatementComputation::gross() {
    const qint64 g = m_sheet.amount(sheetcol::cumulativeWork) - m_sheet.amount(sheetcol::previousWork);
    m_sheet.setAmount(sheetcol::gross, g);
    m_state.grossCopy = g;
}

void StatementComputation::employerInsurance() {
    m_sheet.setAmount(sheetcol::employerInsurance, percentOfAmount(m_sheet.amount(sheetcol::gross), 5));
}

void StatementComputation::valueAddedTax() {
    const bool applies = !m_sheet.isEmpty(sheetcol::valueAddedTaxApplies);
    const qint64 g = m_sheet.amount(sheetcol::gross);
    for (const TaxColumn &c : valueAddedTaxColumns())
        m_sheet.setAmount(c.column, applies ? percentOfAmount(g, c.rate) : 0);
}

void StatementComputation::statementTotal() {
    qint64 total = 0;
    for (const TaxColumn &c : valueAddedTaxColumns()) total += m_sheet.amount(c.column);
    total += m_sheet.amount(sheetcol::lateCompensation) + m_sheet.amount(sheetcol::gross) +
             m_sheet.amount(sheetcol::employerInsurance) - m_sheet.amount(sheetcol::priorPrepaymentOff);
    m_sheet.setAmount(sheetcol::statementTotal, total);
}

void StatementComputation::retention10() {
    const qint64 g = m_sheet.amount(sheetcol::gross);
    m_sheet.setAmount(sheetcol::retention10,
                      tenPercentRetentionApplies(m_sheet.text(sheetcol::projectStatus)) ? percentOfAmount(g, 10) : 0);
}

void StatementComputation::retention5() {
    const qint64 g = m_sheet.amount(sheetcol::gross);
    m_sheet.setAmount(sheetcol::retention5,
                      fivePercentRetentionApplies(m_sheet.text(sheetcol::projectStatus)) ? percentOfAmount(g, 5) : 0);
}

void StatementComputation::insurance() {
    m_sheet.setAmount(sheetcol::insurance, insuranceOf(m_sheet.amount(sheetcol::gross)));
}

void StatementComputation::totalDeductions() {
    qint64 total = 0;
    for (const QString &c : deductionColumns()) total += m_sheet.amount(c);
    m_sheet.setAmount(sheetcol::totalDeductions, total);
}

void StatementComputation::netPayable() {
    m_sheet.setAmount(sheetcol::netPayable,
                      m_sheet.amount(sheetcol::statementTotal) - m_sheet.amount(sheetcol::totalDeductions));
}

} // namespace vartash::covers
