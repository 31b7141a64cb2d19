/*
 * Rounds wide quotients to whole numbers under two rules for halves, and writes percentages held
 * in hundredths as text.
 */
#include "covers/contractual/cover_rounding.h"

#include <QString>

namespace vartash::covers {

namespace {

WideInt magnitude(WideInt v) {
    return v < 0 ? -v : v;
}

} // namespace

WideInt divideHalfEven(WideInt numerator, qint64 denominator) {
    WideInt q = numerator / denominator; // truncated towards zero
    const WideInt twiceRest = magnitude(numerator % denominator) * 2;
    // The sign comes from the numerator because q may be 0: -3 / 4 truncates to 0 and rounds to
    // -1.
    const int sign = numerator < 0 ? -1 : 1;
    // An exact half moves only an odd q: 5 / 2 stays 2, 7 / 2 becomes 4.
    if (twiceRest > denominator || (twiceRest == denominator && (q % 2 != 0))) q += sign;
    return q;
}

WideInt divideHalfAway(WideInt numerator, qint64 denominator) {
    WideInt q = numerator / denominator;
    const WideInt twiceRest = magnitude(numerator % denominator) * 2;
    if (twiceRest >= denominator) q += numerator < 0 ? -1 : 1;
    return q;
}

WideInt percentOfAmountInHundredths(qint64 amount, qint64 percentHundredths) {
    return divideHalfEven(WideInt(amount) * percentHundredths, 10000);
}

QString hundredthsText(qint64 hundredths) {
    if (hundredths == 0) return {};
    // Negating as unsigned also covers the lowest qint64, which has no positive counterpart.
    const quint64 m = hundredths < 0 ? quint64(0) - quint64(hundredths) : quint64(hundredths);
    QString text = m / 100 ? QString::number(m / 100) : QString();
    if (const quint64 fraction = m % 100) {
        // Padded before the chop: 5 gives ".05", 50 gives ".5".
        QString f = QString::number(fraction).rightJustified(2, u'0');
        if (f.endsWith(u'0')) f.chop(1);
        text += u'.' + f;
    }
    return hundredths < 0 ? u'-' + text : text;
}

} // namespace vartash::covers
