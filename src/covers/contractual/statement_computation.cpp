/*
 * Fills the statement's money columns one step at a time, each step reading amounts from the sheet
 * and writing its result back through setComputedAmount. The steps share nothing but the sheet:
 * the tax, insurance and retention steps start from the gross column, so gross() has to run before
 * them, and the totals read what the earlier steps left there. Plain sums and differences come
 * from the sheet formulas, while percentages are worked out here.
 */
#include "covers/contractual/statement_computation.h"

#include "common/amount.h"
#include "common/fixed_title.h"
#include "covers/contractual/cover_rounding.h"
#include "covers/contractual/sheet_formulas.h"

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// Project statuses that select the retentions, as the contract register's list writes them; a status is matched as
// a title (common/fixed_title.h), however it was typed or copied.
const QString kArticle48 = u"ماده48 پيمان"_s;
const QString kArticle46 = u"ماده46 پيمان"_s;
const QString kProvisionalHandover = u"تحويل موقت"_s;
const QString kProvisionalHandoverAtEnd = u"تحويل موقت خاتمه پيمان"_s;

} // namespace

// An empty status takes the ten percent, while a status that is filled in but matches neither
// article does not.
bool StatementComputation::tenPercentRetentionApplies(const QString &status) {
    return nameAsMatched(status).isEmpty() || isOneOfTitles(status, {kArticle48, kArticle46});
}

bool StatementComputation::fivePercentRetentionApplies(const QString &status) {
    return isOneOfTitles(status, {kProvisionalHandover, kProvisionalHandoverAtEnd});
}

// The gross is widened before the multiplication, so the product with 66 is not limited to 64
// bits.
WideInt StatementComputation::insuranceOf(qint64 gross) {
    // The whole-number 6.6 % first, then the hundredth: 644 gives 4250 and then 42, not 43.
    const WideInt n = divideHalfAway(WideInt(gross) * 66, 10);
    return divideHalfEven(n, 100);
}

void StatementComputation::gross() {
    m_sheet.setComputedAmount(sheetcol::gross, sheetFigure(sheetformula::gross(), m_sheet));
}

// The rate is given in hundredths of a percent: 500 is 5 %, so a gross of 2000 gives 100.
void StatementComputation::employerInsurance() {
    m_sheet.setComputedAmount(sheetcol::employerInsurance,
                              percentOfAmountInHundredths(m_sheet.amount(sheetcol::gross), 500));
}

// Only whether the flag column is empty counts, not what it says. Without the flag the tax columns
// are set to 0, which clears figures left from an earlier run. The column rates are whole
// percents, hence the factor 100.
void StatementComputation::valueAddedTax() {
    const bool applies = !m_sheet.isEmpty(sheetcol::valueAddedTaxApplies);
    const qint64 g = m_sheet.amount(sheetcol::gross);
    for (const TaxColumn &c : valueAddedTaxColumns())
        m_sheet.setComputedAmount(c.column, applies ? percentOfAmountInHundredths(g, c.rate * 100) : 0);
}

void StatementComputation::statementTotal() {
    m_sheet.setComputedAmount(sheetcol::statementTotal, sheetFigure(sheetformula::statementTotal(), m_sheet));
}

void StatementComputation::retention10() {
    const qint64 g = m_sheet.amount(sheetcol::gross);
    m_sheet.setComputedAmount(sheetcol::retention10, tenPercentRetentionApplies(m_sheet.text(sheetcol::projectStatus))
                                                         ? percentOfAmountInHundredths(g, 1000)
                                                         : 0);
}

void StatementComputation::retention5() {
    const qint64 g = m_sheet.amount(sheetcol::gross);
    m_sheet.setComputedAmount(sheetcol::retention5, fivePercentRetentionApplies(m_sheet.text(sheetcol::projectStatus))
                                                        ? percentOfAmountInHundredths(g, 500)
                                                        : 0);
}

void StatementComputation::insurance() {
    m_sheet.setComputedAmount(sheetcol::insurance, insuranceOf(m_sheet.amount(sheetcol::gross)));
}

// Deductions count as they stand in the sheet, so a step that fills one of them has to run
// earlier.
void StatementComputation::totalDeductions() {
    m_sheet.setComputedAmount(sheetcol::totalDeductions, sheetFigure(sheetformula::totalDeductions(), m_sheet));
}

// Needs both statementTotal() and totalDeductions() to have run on the current columns.
void StatementComputation::netPayable() {
    m_sheet.setComputedAmount(sheetcol::netPayable, sheetFigure(sheetformula::netPayable(), m_sheet));
}

} // namespace vartash::covers
