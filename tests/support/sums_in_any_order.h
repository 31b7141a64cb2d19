// Sums whose terms pass the 64-bit range on the way in some orders and not in others, each with its exact figure.
// Every sum the program keeps must come out the same in every order of its terms: the figure, or the same refusal
// where the figure does not fit what holds it.
#pragma once

#include "common/money_arithmetic.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace vartash::testing {

struct SumInAnyOrder {
    const char *what;
    QList<qint64> terms;
    WideAmount sum; // exact
};

inline const QList<SumInAnyOrder> &sumsInAnyOrder() {
    constexpr qint64 k5 = 5'000'000'000'000'000'000, k9 = 9'000'000'000'000'000'000;
    constexpr qint64 k92 = 9'200'000'000'000'000'000, kLargest = std::numeric_limits<qint64>::max();
    static const QList<SumInAnyOrder> cases = {
        // A remittance paid twice and taken back once.
        {"a run of 18 digits", {k5, k5, -k92}, 800'000'000'000'000'000},
        {"below zero", {-k5, -k5, k92}, -800'000'000'000'000'000},
        {"the column's largest", {k9, k9, -k9, -8'000'000'000'000'000'001}, 999'999'999'999'999'999},
        {"one past the column", {k5, k5, -k9}, 1'000'000'000'000'000'000},
        {"the largest 64-bit figure", {kLargest, kLargest, -kLargest}, kLargest},
        {"past 64 bits in every order", {k5, k5, 1}, WideAmount(k5) * 2 + 1},
    };
    return cases;
}

// Every order of the terms, each once.
inline QList<QList<qint64>> everyOrder(QList<qint64> terms) {
    std::sort(terms.begin(), terms.end());
    QList<QList<qint64>> orders;
    do {
        orders << terms;
    } while (std::next_permutation(terms.begin(), terms.end()));
    return orders;
}

} // namespace vartash::testing
