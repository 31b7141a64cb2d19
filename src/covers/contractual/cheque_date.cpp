/*
 * Turns a few typed digits into a Persian date by their count alone. Short entries first borrow
 * what they lack from the fiscal year, and one switch on the length then builds the text, taking
 * month and year from today where needed. Nothing is kept between calls.
 */
#include "covers/contractual/cheque_date.h"

#include "common/typed_date.h"

using namespace Qt::StringLiterals;

namespace vartash::covers {

QString chequeDateTooLongMessage() {
    return u"تعداد اعداد زيادتر از استاندارد تاريخ مي باشد"_s;
}

QString chequeDateTitle(const QString &dateLabel, const QString &chequeNumberLabel) {
    const auto title = [](QString label) { return label.remove(u':').trimmed(); };
    const QString number = u"شماره "_s;
    QString cheque = title(chequeNumberLabel);
    if (cheque.startsWith(number)) cheque = cheque.sliced(number.size());
    return title(dateLabel) + u' ' + cheque;
}

CompletedDate completeChequeDate(const QString &typed, const QString &fiscalYear, const PersianYmd &today) {
    // Digits count the same in any of the three scripts.
    QString text = latinDigits(typed);
    // With fiscal year 03, both 1205 and 125 become 120503 here and then 1403/05/12 in the
    // six-character case below.
    if (text.size() == 4) // ddmm
        text += fiscalYear;
    else if (text.size() == 3) // ddm
        text = text.left(2) + u'0' + text.right(1) + fiscalYear;

    const QString todayText = u"%1/%2/%3"_s.arg(today.year, 4, 10, QLatin1Char('0'))
                                  .arg(today.month, 2, 10, QLatin1Char('0'))
                                  .arg(today.day, 2, 10, QLatin1Char('0'));
    CompletedDate out;
    switch (text.size()) {
    case 0:
        out.text = todayText;
        break;
    // The first eight characters of today are "yyyy/mm/", so 7 becomes the 07th of the current
    // month.
    case 1:
        out.text = todayText.left(8) + u'0' + text;
        break;
    case 2:
        out.text = todayText.left(8) + text;
        break;
    case 6: { // ddmmyy
        const QString full = fourDigitYear(text.mid(4, 2));
        // A year that is not two digits has no century to take: the text stays as typed.
        out.text = full.isEmpty() ? text : full + u'/' + text.mid(2, 2) + u'/' + text.left(2);
        break;
    }
    // A full date of ten characters with its slashes passes through here unchanged.
    default:
        out.text = text;
        out.tooLong = text.size() > 10;
        break;
    }
    return out;
}

} // namespace vartash::covers
