#pragma once
// The roundings of the cover computations, exact in 128-bit integers so that no amount of the range loses a rial.
#include "common/money_arithmetic.h"

#include <QtGlobal>

namespace vartash::covers {

// Products of two amounts (or an amount and a percentage) need more than 64 bits before they are divided, and so
// may the quotient: the results stay wide, and whoever keeps one checks that it fits.
using WideInt = WideAmount;

// numerator / denominator (denominator > 0) to the nearest whole number, halves to the even number.
WideInt divideHalfEven(WideInt numerator, qint64 denominator);
// numerator / denominator (denominator > 0) to the nearest whole number, halves away from zero.
WideInt divideHalfAway(WideInt numerator, qint64 denominator);

// amount × percent / 100 with the percent given in hundredths (12.5 % is 1250), halves to the even rial.
WideInt percentOfAmountInHundredths(qint64 amount, qint64 percentHundredths);

// A percentage as the "##.##" pattern shows it, from hundredths: no trailing zeros, no digit before the point
// below 1, empty for 0 ("10", "3.33", ".5", "-2.1").
QString hundredthsText(qint64 hundredths);

} // namespace vartash::covers
