/*
 * Gathers running sums per target field, matched by address, and writes them back only when all of
 * them fit. The first refusal sticks and blocks every later settle(). A field must stay alive and
 * in place between add() and settle().
 */
#include "covers/cover_figure_check.h"

namespace vartash::covers {

void FigureCheck::add(qint64 &field, const QString &figure, WideAmount term) {
    for (Sum &s : m_sums)
        if (s.field == &field) {
            s.sum.add(term);
            return;
        }
    // The sum starts from the field's present value: a field at 100 given 5 and then 7 settles to
    // 112.
    m_sums.push_back({&field, figure, m_source, AmountSum(field).add(term)});
}

bool FigureCheck::settle() {
    for (const Sum &s : m_sums)
        if (!s.sum.fits()) refuse(s.figure, s.source, s.sum.wide(), 0);
    if (!ok()) return false;
    for (const Sum &s : m_sums) *s.field = qint64(s.sum.wide());
    m_sums.clear();
    return true;
}

bool FigureCheck::fits(const QString &figure, WideAmount value, int digits) {
    if (digits > 0 ? fitsAmountColumn(value, digits) : fitsIn64Bits(value)) return true;
    refuse(figure, m_source, value, digits);
    return false;
}

void FigureCheck::refuse(const QString &figure, const QString &source, WideAmount value, int digits) {
    if (ok()) m_refusal = amountOutOfRangeText(figure, source, value, digits > 0 ? digits : kAmountColumnDigits);
}

} // namespace vartash::covers
