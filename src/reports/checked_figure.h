// A figure a report adds up exactly: the sum when it fits 64 bits, else the refusal naming it.
#pragma once

#include "common/money_arithmetic.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vartash::reports {

// The sum, or nullopt with *error naming `figure` (as the print names it) and `source` (the key it belongs to).
inline std::optional<qint64> checkedFigure(const AmountSum &sum, QStringView figure, QStringView source,
                                           QString *error) {
    if (const std::optional<qint64> value = sum.value()) return value;
    if (error) *error = amountOutOfRangeText(figure, source, sum);
    return std::nullopt;
}

} // namespace vartash::reports
