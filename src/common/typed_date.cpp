#include "typed_date.h"

#include <QStringList>

namespace vartash {

QString latinDigits(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            out.append(QChar(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            out.append(QChar(u'0' + (u - 0x0660)));
        else
            out.append(c);
    }
    return out;
}

namespace {

bool allDigits(QStringView text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return !text.isEmpty();
}

} // namespace

TypedDate readTypedDate(QStringView typed) {
    QString text = latinDigits(typed.trimmed());
    // Digits alone are read as the box's two-digit parts after the year.
    if (allDigits(text) && (text.size() == 6 || text.size() == 8)) {
        const qsizetype y = text.size() - 4;
        text = text.left(y) + u'/' + text.mid(y, 2) + u'/' + text.right(2);
    }
    const QStringList parts = text.split(u'/');
    if (parts.size() == 3 && parts[0].size() == 4 && allDigits(parts[0])) {
        const int year = parts[0].toInt();
        // Only 1360 to 1459 have a two-digit form (00-59 are 14xx, 60-99 13xx); any other year is refused as typed.
        if (year < 1360 || year > 1459)
            return {QString(), {DateCheckResult::Failure::Year, yearOutOfRangeMessage(parts[0])}};
        text = parts[0].right(2) + u'/' + parts[1] + u'/' + parts[2];
    }
    TypedDate result{QString(), checkPersianDate(text)};
    if (result.ok()) result.stored = text;
    return result;
}

QStringList dateLookupTexts(QStringView typed) {
    const bool latin = latinDigits(typed) == typed;
    QStringList texts;
    if (const TypedDate date = readTypedDate(typed); date.ok()) texts << date.stored;
    if (latin && !texts.contains(typed)) texts << typed.toString();
    return texts;
}

} // namespace vartash
