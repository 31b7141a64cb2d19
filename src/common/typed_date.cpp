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

QString withoutInvisibleMarks(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool mark = (u >= 0x200C && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) ||
                          (u >= 0x2066 && u <= 0x2069) || u == 0x061C || u == 0xFEFF;
        if (!mark) out.append(c);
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
    // Blanks around a date, as pasted from a letter, are no part of it; any other text stays for the check to name.
    QString text = latinDigits(typed.trimmed());
    // Digits alone are read as the box's two-digit parts after the year.
    if (allDigits(text) && (text.size() == 6 || text.size() == 8)) {
        const qsizetype y = text.size() - 4;
        text = text.left(y) + u'/' + text.mid(y, 2) + u'/' + text.right(2);
    }
    const qsizetype slash = text.indexOf(u'/');
    const QString year = slash < 0 ? text : text.left(slash);
    if (year.size() == 4 && allDigits(year)) {
        const int fourDigits = year.toInt();
        // Only 1360 to 1459 have a two-digit form (00-59 are 14xx, 60-99 13xx); any other year is refused as typed.
        if (fourDigits < 1360 || fourDigits > 1459)
            return {QString(), {DateCheckResult::Failure::Year, yearOutOfRangeMessage(year)}};
        text = year.right(2) + text.mid(year.size());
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
