/*
 * Works out a row's figure: a formula's own combine function takes over entirely when set,
 * otherwise the parts are added.
 */
#include "common/row_formula.h"

namespace vartash {

std::optional<WideAmount> rowFormulaValue(const RowFormula &formula, const QList<qint64> &parts) {
    if (formula.combine) return formula.combine(parts);
    AmountSum sum;
    for (qint64 value : parts) sum.add(value);
    return sum.wide();
}

std::optional<WideAmount> firstLessTheRest(const QList<qint64> &parts) {
    // first() needs a non-empty list, so no parts give zero.
    if (parts.isEmpty()) return WideAmount(0);
    AmountSum net(parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i) net.subtract(parts.at(i));
    return net.wide();
}

} // namespace vartash
