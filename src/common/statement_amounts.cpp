/*
 * Sorts heading codes into gross and value added tax through a rule built once, and works out the
 * deductions from a gross amount the caller supplies. The withheld tax first picks its percentage
 * by date, then applies it.
 */
#include "statement_amounts.h"

#include "amount.h"
#include "persian_date.h"

namespace vartash {
namespace {

CodeRule buildStatementAmountRule() {
    using S = CodeSet;
    CodeRule r;
    const std::pair<double, double> gross[] = {{1, 11},    {40, 46},   {70, 78},   {81, 87},   {92, 93},   {101, 109},
                                               {115, 121}, {131, 136}, {139, 144}, {147, 153}, {156, 157}, {170, 174}};
    // Both ends count: 11 is gross, 11.5 is not.
    for (const auto &[low, high] : gross) r.add(S::closed(low, high), StatementGross, +1);
    for (double code : {160, 167, 168, 169, 175, 179}) {
        r.add(S::single(code), StatementValueAddedTax, +1);
        r.add(S::textCode(QString::number(code) + QStringLiteral(".1")), StatementValueAddedTax, +1);
    }
    return r;
}

} // namespace

const CodeRule &statementAmountRule() {
    static const CodeRule rule = buildStatementAmountRule();
    return rule;
}

qint64 insurancePremium(qint64 gross) {
    // For example, 1250 gives 82.5, which rounds to 82.
    return fractionOfAmount(gross, 66, 1000); // 6.6 %
}

int taxWithheldPercent(const QString &date) {
    // Thresholds in century order: a payment of the 1400s comes after both.
    if (!dateLess(date, u"95/03/04")) return 0;
    // Only dates before 95/03/04 get here: 91/06/19 gives 3 and 91/06/18 gives 5. Testing this
    // threshold first would give 3 to the later dates too.
    if (!dateLess(date, u"91/06/19")) return 3;
    return 5;
}

qint64 taxWithheld(const QString &date, qint64 gross) {
    return percentOfAmount(gross, taxWithheldPercent(date));
}

} // namespace vartash
