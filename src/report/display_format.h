#pragma once
// Display formats of the templates, read as number patterns are usually read:
// "###,###,###" and "#," group thousands with ",", "##.##" shows up to two decimals after the
// decimal separator ("/" in these reports), "0" placeholders are mandatory digits (without one a
// zero prints as an empty text and 0.5 as "/5"), and up to three sections "positive;negative;zero"
// may be given. Digits are Latin; a negative number gets "-". Amounts print exactly as
// vartash::formatAmount shows them on screens.
#include <QString>
#include <QVariant>

namespace vartash::report {

struct DisplayFormat {
    QString pattern; // empty: plain text of the value
    QChar decimalSeparator = u'/';
    QChar thousandsSeparator = u',';
    bool hideZeros = false; // a value of 0 prints as an empty text

    // Texts that are not numbers pass through unchanged (with an empty pattern and no hiding).
    QString apply(const QVariant &value) const;
    // Whether the pattern shows numbers (it has digit placeholders): what it prints is a figure.
    bool showsFigures() const;
    // Most decimals the pattern shows, -1 without a pattern.
    int decimals() const;
    // Number format for spreadsheet cells that matches the pattern ("#,##0", "0.##" ...).
    QString spreadsheetFormat() const;
};

QString formatNumber(const QVariant &number, const QString &pattern, QChar decimalSeparator = u'/',
                     QChar thousandsSeparator = u',');

} // namespace vartash::report
