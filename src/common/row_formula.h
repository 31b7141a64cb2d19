#pragma once
// A figure a row stores that is worked out from other columns of the same row: a total of its amounts, or another
// combination of them (a net: one amount less the others, a percentage of one in another). Declared once, where the
// rules that compute it and the window that shows and saves it both read it.
#include "common/money_arithmetic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vartash {

struct RowFormula {
    QString column;    // the column that stores the figure
    QStringList parts; // the row's columns it is worked out from, read as whole rials (empty counts 0)
    // Default: the sum of the parts, in their order, worked out in 128 bits. No value (a percentage of nothing)
    // leaves the column empty.
    std::function<std::optional<WideAmount>(const QList<qint64> &)> combine = {};
};

// The figure the parts make, given as whole rials in the order of `parts`.
std::optional<WideAmount> rowFormulaValue(const RowFormula &formula, const QList<qint64> &parts);

// The figure of a formula whose first part less all the others.
std::optional<WideAmount> firstLessTheRest(const QList<qint64> &parts);

} // namespace vartash
