#pragma once
// The roundings of the cover computations, exact in 128-bit integers so that no amount of the range loses a rial.
#include <QtGlobal>

namespace vartash::covers {

// Products of two amounts (or an amount and a percentage) need more than 64 bits before they are divided.
__extension__ typedef __int128 WideInt;

// numerator / denominator (denominator > 0) to the nearest whole number, halves to the even number.
qint64 divideHalfEven(WideInt numerator, qint64 denominator);
// numerator / denominator (denominator > 0) to the nearest whole number, halves away from zero.
qint64 divideHalfAway(WideInt numerator, qint64 denominator);

// amount × percent / 100 with the percent given in hundredths (12.5 % is 1250), halves to the even rial.
qint64 percentOfAmountInHundredths(qint64 amount, qint64 percentHundredths);

// A percentage as the "##.##" pattern shows it, from hundredths: no trailing zeros, no digit before the point
// below 1, empty for 0 ("10", "3.33", ".5", "-2.1").
QString hundredthsText(qint64 hundredths);

} // namespace vartash::covers
