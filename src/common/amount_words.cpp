#include "amount_words.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

const QString kJoiner = u"و"_s;

// Words carry their blanks; the joiner carries none, exactly as printed letters have always shown them.
const std::array<QString, 10> kHundreds = {u""_s,        u" يكصد "_s, u" دويست "_s, u" سيصد "_s,  u" چهارصد "_s,
                                           u" پانصد "_s, u" ششصد "_s, u" هفتصد "_s, u" هشتصد "_s, u" نهصد "_s};
const std::array<QString, 10> kTenToNineteen = {u" ده "_s,     u" يازده "_s,  u" دوازده "_s, u" سيزده "_s,
                                                u" چهارده "_s, u" پانزده "_s, u" شانزده "_s, u" هفده "_s,
                                                u" هجده "_s,   u" نوزده "_s};
const std::array<QString, 10> kTens = {u""_s,        u""_s,      u" بيست "_s,  u" سي "_s,    u" چهل "_s,
                                       u" پنجاه "_s, u" شصت "_s, u" هفتاد "_s, u" هشتاد "_s, u" نود "_s};
const std::array<QString, 10> kUnits = {u""_s,      u" يك "_s, u" دو "_s,  u" سه "_s,  u" چهار "_s,
                                        u" پنج "_s, u" شش "_s, u" هفت "_s, u" هشت "_s, u" نه "_s};

const QString kTrillion = u" تريليون "_s;
const QString kBillion = u" ميليارد "_s;
const QString kMillion = u" ميليون "_s;
const QString kThousand = u" هزار "_s;
const QString kZero = u"صفر"_s;
const QString kTooLarge = u"................عدد بسيار بزرگ است"_s;

} // namespace

QString threeDigitsToPersianWords(qint64 group) {
    if (group < 0) group = -group;
    group %= 1000;
    const int h = int(group / 100);
    const int t = int(group / 10 % 10);
    const int u = int(group % 10);
    QString words = kHundreds[h];
    if (t == 1) return words + kJoiner + kTenToNineteen[u];
    if (t >= 2) words += kJoiner + kTens[t];
    if (u >= 1) words += kJoiner + kUnits[u];
    return words;
}

QString numberToPersianWords(qint64 amount) {
    if (amount == 0) return kZero;
    // The magnitude as digits; the most negative value has no positive twin, so it is built from unsigned.
    const quint64 magnitude = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);
    if (digits.size() > 15) return kTooLarge;

    const QString padded = digits.rightJustified(15, u'0');
    auto group = [&](int index) { return qint64(padded.mid(index * 3, 3).toInt()); };
    const QString scales[4] = {kTrillion, kBillion, kMillion, kThousand};

    QString text;
    for (int i = 0; i < 4; ++i) {
        const qint64 g = group(i);
        if (g == 0) continue;
        text += (i == 0 ? QString() : kJoiner) + threeDigitsToPersianWords(g) + scales[i];
    }
    if (const qint64 units = group(4); units != 0)
        text += (digits.size() <= 2 ? QString() : kJoiner) + threeDigitsToPersianWords(units);

    text = text.trimmed();

    // Leading joiners become blanks, looking at most at the first ten characters.
    for (qsizetype i = 0; i < text.size() && i < 10; ++i) {
        if (text[i] != kJoiner[0] && text[i] != u' ') break;
        text[i] = u' ';
    }
    // A joiner directly followed by another joiner gives way to a blank.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == kJoiner[0] && text[i + 1] == kJoiner[0]) text[i] = u' ';
    return text;
}

} // namespace vartash
