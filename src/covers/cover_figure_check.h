#pragma once
// The figures of a cover computation checked in one place: sums are kept in 128 bits while their terms come in and
// every figure is checked before it is kept, against 64 bits for a printed figure or against its column's digits
// for a stored one. The first figure that does not fit gives the refusal, which names it and where it comes from;
// the computation then stops with it and nothing is shown or written.
#include "common/money_arithmetic.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace vartash::covers {

class FigureCheck {
public:
    explicit FigureCheck(QString source = {}) : m_source(std::move(source)) {}

    // Where the figures added or checked from now on come from ("پروژه 12" ...).
    void setSource(QString source) { m_source = std::move(source); }

    // Adds a term to the sum kept for `field`; settle() writes it. `figure` names it as the print or screen does.
    void add(qint64 &field, const QString &figure, WideAmount term);
    // Writes every sum into its field when each fits 64 bits; false, with the fields as they were, when one does not.
    bool settle();

    // Whether a figure fits 64 bits, or `digits` digits when it is stored in a column of that many (0: 64 bits only).
    bool fits(const QString &figure, WideAmount value, int digits = 0);

    bool ok() const { return m_refusal.isEmpty(); }
    const QString &refusal() const { return m_refusal; }

private:
    struct Sum {
        qint64 *field;
        QString figure, source;
        AmountSum sum;
    };
    void refuse(const QString &figure, const QString &source, WideAmount value, int digits);

    QString m_source;
    std::vector<Sum> m_sums;
    QString m_refusal;
};

} // namespace vartash::covers
