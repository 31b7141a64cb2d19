/*
 * Pins the Persian wording of amounts down to each blank, for whole amounts and for single groups
 * of three digits. The expected texts are put together from word constants and counted blanks, so
 * a change in spacing fails just as a wrong word does.
 */
#include "common/amount_words.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// These words use the Arabic letters yeh and kaf. QString compares code points, so retyping them
// with the Persian forms would look alike and still fail.
const QString yek = u"يك"_s, du = u"دو"_s, se = u"سه"_s, panj = u"پنج"_s, noh = u"نه"_s;
const QString bist = u"بيست"_s, navad = u"نود"_s, yeksad = u"يكصد"_s, pansad = u"پانصد"_s;
const QString nohsad = u"نهصد"_s, dah = u"ده"_s, hezar = u"هزار"_s, milyun = u"ميليون"_s;
const QString milyard = u"ميليارد"_s, trilyun = u"تريليون"_s, va = u"و"_s;
const QString zero = u"صفر"_s;
const QString tooLarge = u"................عدد بسيار بزرگ است"_s;

QString blanks(int n) {
    return QString(n, u' ');
}

struct WordsCase {
    qint64 amount;
    QString expected;
};

TEST(AmountInWords, everyExampleWithItsBlanksAndJoiners) {
    const QString nineHundredNinetyNine = nohsad + u' ' + va + u' ' + navad + u' ' + va + u' ' + noh;
    // Small amounts begin with two blanks, and 1'500 and 1'023 with three. After the thousands
    // word the joiner follows one blank when the next group has hundreds (1'500) and two when it
    // has none (1'023). From 10^15 on, a fixed sentence replaces the words.
    const WordsCase cases[] = {
        {0, zero},
        {5, blanks(2) + panj},
        {23, blanks(2) + bist + u' ' + va + u' ' + se},
        {100, blanks(2) + yeksad},
        {1'500, blanks(3) + yek + blanks(2) + hezar + u' ' + va + u' ' + pansad},
        {1'023, blanks(3) + yek + blanks(2) + hezar + blanks(2) + va + u' ' + bist + u' ' + va + u' ' + se},
        {2'000'000, blanks(3) + du + blanks(2) + milyun},
        // fifteen digits are converted in full
        {999'999'999'999'999, nineHundredNinetyNine + blanks(2) + trilyun + u' ' + va + u' ' + nineHundredNinetyNine +
                                  blanks(2) + milyard + u' ' + va + u' ' + nineHundredNinetyNine + blanks(2) + milyun +
                                  u' ' + va + u' ' + nineHundredNinetyNine + blanks(2) + hezar + u' ' + va + u' ' +
                                  nineHundredNinetyNine},
        {1'000'000'000'000'000, tooLarge},
        {std::numeric_limits<qint64>::max(), tooLarge},
    };
    for (const WordsCase &c : cases) EXPECT_EQ(numberToPersianWords(c.amount), c.expected) << c.amount;
}

// With no hundreds the group starts directly with the joiner, as 10 shows; with hundreds it starts
// with a blank. A non-zero group ends in a blank, which the caller must allow for when joining
// groups.
TEST(AmountInWords, threeDigitGroups) {
    EXPECT_EQ(threeDigitsToPersianWords(0), QString());
    EXPECT_EQ(threeDigitsToPersianWords(10), va + u' ' + dah + u' ');
    EXPECT_EQ(threeDigitsToPersianWords(110), u' ' + yeksad + u' ' + va + u' ' + dah + u' ');
    EXPECT_EQ(threeDigitsToPersianWords(999), u' ' + nohsad + u' ' + va + u' ' + navad + u' ' + va + u' ' + noh + u' ');
}

} // namespace
