// What a user types into an amount, code or date box is read exactly as typed or refused, never read as another
// value.
#include "common/typed_date.h"
#include "common/amount.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vartash;
using namespace Qt::StringLiterals;
using Refusal = TypedAmount::Refusal;

namespace {

struct AmountCase {
    QString typed;
    std::optional<qint64> value; // nullopt: refused
    Refusal refusal = Refusal::None;
};

TEST(TypedAmount, eachTextIsReadExactlyOrRefusedWithItsReason) {
    const QList<AmountCase> cases{
        {u"1500"_s, 1500},
        {u"  1,500 "_s, 1500},
        {u"۱٬۵۰۰"_s, 1500},   // Persian digits and the Arabic thousands separator
        {u"١٢٣٤"_s, 1234},    // Arabic-Indic digits
        {u"1500.00"_s, 1500}, // a fraction of zeros is still a whole amount
        {u"۱۵۰۰٫۰"_s, 1500},
        {u"+25"_s, 25},
        {u"999,999,999,999,999,999"_s, 999'999'999'999'999'999},          // the largest amount the column holds
        {u"000999999999999999999"_s, 999'999'999'999'999'999},            // leading zeros are no digits of the amount
        {u"1000000000000000000"_s, std::nullopt, Refusal::TooManyDigits}, // one more digit
        {u"9223372036854775807"_s, std::nullopt, Refusal::TooManyDigits}, // the 64-bit maximum
        {u"1500.5"_s, std::nullopt, Refusal::Fraction},
        {u"1,500.25"_s, std::nullopt, Refusal::Fraction},
        {u"۱۲۳٫۵"_s, std::nullopt, Refusal::Fraction},
        {u"12a3"_s, std::nullopt, Refusal::NotANumber},
        {u"1e5"_s, std::nullopt, Refusal::NotANumber},
        {u"abc"_s, std::nullopt, Refusal::NotANumber},
        {u"12.3.0"_s, std::nullopt, Refusal::NotANumber},
        {u"1,,500"_s, std::nullopt, Refusal::Grouping},
        // Separators stand only between thousands, one kind in a text: nothing else is read as a number.
        {u"1,234,567"_s, 1234567},
        {u"-1,234"_s, std::nullopt, Refusal::Negative},
        {u"12,34"_s, std::nullopt, Refusal::Grouping},
        {u"1,2,3"_s, std::nullopt, Refusal::Grouping},
        {u"1234,567"_s, std::nullopt, Refusal::Grouping},
        {u"1,234567"_s, std::nullopt, Refusal::Grouping},
        {u",123"_s, std::nullopt, Refusal::Grouping},
        {u"123,"_s, std::nullopt, Refusal::Grouping},
        {u"12,34.00"_s, std::nullopt, Refusal::Grouping},
        {u"۱٬۲۳۴,۵۶۷"_s, std::nullopt, Refusal::Grouping}, // two kinds of separator
        {u"1.000,000"_s, std::nullopt, Refusal::NotANumber},
        // A first group that starts with 0 groups nothing: a decimal comma would be read a thousand times too large.
        {u"0,500"_s, std::nullopt, Refusal::ZeroFirstGroup},
        {u"۰٬۵۰۰"_s, std::nullopt, Refusal::ZeroFirstGroup},
        {u"01,234"_s, std::nullopt, Refusal::ZeroFirstGroup},
        {u"0,000"_s, std::nullopt, Refusal::ZeroFirstGroup},
        {u"0500"_s, 500}, // without a separator a leading zero is no digit of the amount
        {u"10,500"_s, 10500},
        {u"-"_s, std::nullopt, Refusal::NotANumber},
        {u"-50"_s, std::nullopt, Refusal::Negative},
    };
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const TypedAmount read = readTypedAmount(c.typed);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(amountRefusalText(read.refusal).isEmpty(), c.refusal == Refusal::None);
    }
    EXPECT_TRUE(readTypedAmount(u"  ").isEmpty());
    EXPECT_EQ(readTypedAmount(u"-50", {.negativeAllowed = true}).value, -50);
    EXPECT_EQ(readTypedAmount(u"9223372036854775807", {.maxDigits = 19}).value, std::numeric_limits<qint64>::max());
    EXPECT_EQ(readTypedAmount(u"9223372036854775808", {.maxDigits = 19}).refusal, Refusal::NotANumber);
}

TEST(TypedCode, digitsOfEveryScriptAreReadAndAnythingElseIsRefused) {
    EXPECT_EQ(readTypedCode(u"12"), 12);
    EXPECT_EQ(readTypedCode(u" ۱۲ "), 12);
    EXPECT_EQ(readTypedCode(u"١٢"), 12);
    // Invisible marks copied with the code are no part of it.
    EXPECT_EQ(readTypedCode(u"\u200F۲\u200C\u2066۰\u2069\u061C\uFEFF"), 20);
    for (const QString &refused :
         {u"12a"_s, u"1,500.5"_s, u"12.5"_s, u"-12"_s, u""_s, u"1e5"_s, u"1234567890123456789"_s})
        EXPECT_EQ(readTypedCode(refused), std::nullopt) << refused.toStdString();
    // A code held as text keeps its leading zeros; what is no code stays as typed.
    EXPECT_EQ(typedCodeText(u" ۰۵ "), u"05"_s);
    EXPECT_EQ(typedCodeText(u"١٠١٠٠"), u"10100"_s);
    EXPECT_EQ(typedCodeText(u"\u202B۰۵\u202C"), u"05"_s);
    EXPECT_EQ(typedCodeText(u"10300 x"), u"10300 x"_s);
}

TEST(TypedDate, aFourDigitYearIsThatYearOrRefusedAndNoDateBecomesAnother) {
    struct Case {
        QString typed;
        QString stored;  // empty: refused
        QString message; // the check's message when refused
    };
    const QString monthThirteen = u"ماه 13 خارج از محدوده است"_s;
    const QList<Case> cases{
        {u"1403/02/10"_s, u"03/02/10"_s, {}},
        {u"1399/12/30"_s, u"99/12/30"_s, {}}, // a leap year's last day
        {u"۱۴۰۳/۰۲/۱۰"_s, u"03/02/10"_s, {}}, // Persian digits
        {u"14030210"_s, u"03/02/10"_s, {}},   // digits alone, as the old mask took them
        {u"960512"_s, u"96/05/12"_s, {}},
        {u"96/05/12"_s, u"96/05/12"_s, {}},
        {u" 1401/02/03 "_s, u"01/02/03"_s, {}}, // blanks around, as pasted from a letter
        {u"\t۰۱/۰۲/۰۳\u00A0"_s, u"01/02/03"_s, {}},
        {u"1403/13/40"_s, {}, monthThirteen}, // never "14/03/13"
        {u"03/13/40"_s, {}, monthThirteen},
        {u"1403/01/40"_s, {}, u"روز 40 با اين ماه مطابقت نميكند"_s},
        {u"1500/01/01"_s, {}, u"سال 1500 خارج از محدوده است "_s}, // no two-digit year stands for it
        {u"1359/01/01"_s, {}, u"سال 1359 خارج از محدوده است "_s},
        {u"1403/2/10"_s, {}, u"ماه 2 را دو رقمي بنويسيد: 02"_s},
        {u"14/03/13/40"_s, {}, u"پس از روز 13 متن ديگري آمده است: /40"_s},
        // text past a date is refused, never cut to another date
        {u"1402/05/1099 abc"_s, {}, u"پس از روز 1099 متن ديگري آمده است: abc"_s},
        {u"1402/05/10 abc"_s, {}, u"پس از روز 10 متن ديگري آمده است: abc"_s},
        {u"1403/02/10/7"_s, {}, u"پس از روز 10 متن ديگري آمده است: /7"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const TypedDate read = readTypedDate(c.typed);
        EXPECT_EQ(read.stored, c.stored);
        EXPECT_EQ(read.ok(), !c.stored.isEmpty());
        EXPECT_EQ(read.check.message, c.message);
    }
}

} // namespace
