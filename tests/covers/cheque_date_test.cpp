// Completion of the cheque dates typed as digits.
#include "covers/contractual/cheque_date.h"

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

TEST(ChequeDate, CompletesDaysMonthsAndYearsWithTheirCentury) {
    const PersianYmd today{1405, 3, 9};
    struct Case {
        QString typed, year, expected;
    } cases[] = {
        {u"0512"_s, u"96"_s, u"1396/12/05"_s},
        {u"125"_s, u"96"_s, u"1396/05/12"_s},
        {u"311296"_s, u"96"_s, u"1396/12/31"_s},
        {u""_s, u"96"_s, u"1405/03/09"_s},
        {u"7"_s, u"96"_s, u"1405/03/07"_s},
        {u"21"_s, u"96"_s, u"1405/03/21"_s},
        {u"010105"_s, u"05"_s, u"1405/01/01"_s},
        {u"0101"_s, u"05"_s, u"1405/01/01"_s},
        {u"1396/12/05"_s, u"96"_s, u"1396/12/05"_s},
        {u"12345"_s, u"96"_s, u"12345"_s},
        {u"0101x5"_s, u"05"_s, u"0101x5"_s}, // no century is made up for a year that is not two digits
        // Persian and Arabic-Indic digits complete as the same digits do, and are kept in Latin
        {u"۱۵۰۳"_s, u"96"_s, u"1396/03/15"_s},
        {u"١٢٥"_s, u"96"_s, u"1396/05/12"_s},
        {u"۳۱۱۲۹۶"_s, u"96"_s, u"1396/12/31"_s},
        {u"۷"_s, u"96"_s, u"1405/03/07"_s},
        {u"۱۳۹۶/۱۲/۰۵"_s, u"96"_s, u"1396/12/05"_s},
    };
    for (const Case &c : cases) {
        const CompletedDate d = completeChequeDate(c.typed, c.year, today);
        EXPECT_EQ(d.text, c.expected) << c.typed.toStdString();
        EXPECT_FALSE(d.tooLong);
    }
    const CompletedDate tooLong = completeChequeDate(u"1396/12/051"_s, u"96"_s, today);
    EXPECT_TRUE(tooLong.tooLong);
    EXPECT_EQ(tooLong.text, u"1396/12/051"_s);
    EXPECT_FALSE(chequeDateTooLongMessage().isEmpty());
}
