#include "common/persian_date.h"
#include "equinox.h"

#include <gtest/gtest.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// The messages of the date check, word for word.
QString yearMessage(const QString &y) {
    return u"سال "_s + y + u" خارج از محدوده است "_s;
}
QString monthMessage(const QString &m) {
    return u"ماه "_s + m + u" خارج از محدوده است"_s;
}
QString dayMessage(const QString &d) {
    return u"روز "_s + d + u" با اين ماه مطابقت نميكند"_s;
}

struct NormaliseCase {
    const char *calendarText;
    const char *fiscalYear;
    const char *expected;
};

class TodayNormaliser : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(TodayNormaliser, padsMonthAndDayAndTakesTheFiscalYear) {
    const NormaliseCase &c = GetParam();
    EXPECT_EQ(normaliseToday(QString::fromLatin1(c.calendarText), QString::fromLatin1(c.fiscalYear)),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TodayNormaliser,
    ::testing::Values(NormaliseCase{"1396/4/1", "96", "96/04/01"}, NormaliseCase{"1396/11/25", "96", "96/11/25"},
                      NormaliseCase{"1396/4/21", "96", "96/04/21"}, NormaliseCase{"1396/12/5", "96", "96/12/05"},
                      NormaliseCase{"96/05/12", "96", "96/05/12"}, NormaliseCase{"96/5/12", "96", "96/05/12"},
                      NormaliseCase{"96/11/3", "96", "96/11/03"}, NormaliseCase{"1396/5/12", "96", "96/05/12"},
                      // the year of the calendar text never matters, even in the 1400s
                      NormaliseCase{"1405/4/1", "96", "96/04/01"}, NormaliseCase{"1405/9/23", "05", "05/09/23"},
                      NormaliseCase{"1405/12/5", "05", "05/12/05"}, NormaliseCase{"1405/1/30", "05", "05/01/30"}));

TEST(DateOfDay, comesFromTheFiscalYearAndTodaysPersianMonthAndDay) {
    TestClock clock;
    clock.setPersian(1396, 4, 1);
    EXPECT_EQ(printNormal(clock), "1396/4/1");
    EXPECT_EQ(dateOfDay(u"96", clock), "96/04/01");

    // Whatever year the calendar reports, the year part is `sal`.
    clock.setPersian(1405, 4, 1);
    EXPECT_EQ(dateOfDay(u"96", clock), "96/04/01");

    clock.setPersian(1396, 11, 25);
    EXPECT_EQ(dateOfDay(u"96", clock), "96/11/25");
    clock.setPersian(1396, 4, 21);
    EXPECT_EQ(dateOfDay(u"96", clock), "96/04/21");
    clock.setPersian(1396, 12, 5);
    EXPECT_EQ(dateOfDay(u"96", clock), "96/12/05");

    // Qt's Jalali calendar against known days: Nowruz 1403 and 14 December 2026.
    EXPECT_EQ(toPersian(QDate(2024, 3, 20)), (PersianYmd{1403, 1, 1}));
    EXPECT_EQ(printNormal(QDate(2026, 12, 14)), "1405/9/23");
    EXPECT_EQ(dateOfDay(u"05", QDate(2026, 12, 14)), "05/09/23");
}

TEST(PersianYear, twoDigitYearsTakeTheirCentury) {
    const std::pair<int, int> numbers[] = {{0, 1400},  {5, 1405},  {59, 1459}, {60, 1360},
                                           {96, 1396}, {99, 1399}, {100, -1},  {-1, -1}};
    for (auto [two, four] : numbers) EXPECT_EQ(fourDigitYear(two), four) << two;

    const std::pair<const char *, const char *> texts[] = {{"00", "1400"}, {"05", "1405"}, {"59", "1459"},
                                                           {"60", "1360"}, {"96", "1396"}, {"5", ""},
                                                           {"ab", ""},     {"123", ""}};
    for (auto [two, four] : texts) EXPECT_EQ(fourDigitYear(QString::fromLatin1(two)), QString::fromLatin1(four)) << two;
}

TEST(DateOrder, twoDigitYearsSortInCenturyOrder) {
    const std::pair<const char *, const char *> keys[] = {{"59/12/29", "1459/12/29"},   {"60/01/01", "1360/01/01"},
                                                          {"95/03/04", "1395/03/04"},   {"99/12/30", "1399/12/30"},
                                                          {"00/01/01", "1400/01/01"},   {"05/09/23", "1405/09/23"},
                                                          {"1403/02/10", "1403/02/10"}, {"", ""},
                                                          {"5/1/1", "5/1/1"},           {"ab/01/01", "ab/01/01"}};
    for (auto [date, key] : keys) EXPECT_EQ(dateOrderKey(QString::fromLatin1(date)), QString::fromLatin1(key)) << date;

    // Ascending in century order; each pair of neighbours compares both ways.
    const char *ascending[] = {"",         "60/01/01", "95/03/04", "1399/01/01", "99/12/30",
                               "00/01/01", "01/01/01", "05/01/01", "59/12/29"};
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const QString a = QString::fromLatin1(ascending[i]), b = QString::fromLatin1(ascending[i + 1]);
        EXPECT_LT(compareDates(a, b), 0) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(compareDates(b, a), 0) << ascending[i + 1] << " > " << ascending[i];
    }
    EXPECT_EQ(compareDates(u"05/01/01", u"05/01/01"), 0);
    EXPECT_EQ(compareDates(u"05/01/01", u"1405/01/01"), 0); // one day, two spellings

    EXPECT_TRUE(isReversedDateRange(u"05/01/01", u"95/12/29"));
    EXPECT_FALSE(isReversedDateRange(u"99/01/01", u"05/12/30")); // crosses 1399/1400: valid
    EXPECT_FALSE(isReversedDateRange(u"", u"95/12/29"));
    EXPECT_FALSE(isReversedDateRange(u"05/01/01", u""));
}

TEST(PersianYear, twelfthMonthFollowsTheLeapRule) {
    EXPECT_EQ(persianDaysInMonth(1403, 12), 30);
    EXPECT_EQ(persianDaysInMonth(1399, 12), 30);
    EXPECT_EQ(persianDaysInMonth(1395, 12), 30);
    EXPECT_EQ(persianDaysInMonth(1396, 12), 29);
    EXPECT_EQ(persianDaysInMonth(1404, 12), 29);
    EXPECT_EQ(persianDaysInMonth(1405, 6), 31);
    EXPECT_EQ(persianDaysInMonth(1405, 7), 30);
}

enum class Expect { Ok, Year, Month, Day };

struct CheckCase {
    const char *text;
    Expect expect;
    const char *shown; // the part named in the message
};

class DateCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DateCheck, acceptsOrShowsTheExactMessage) {
    const CheckCase &c = GetParam();
    const DateCheckResult r = checkPersianDate(QString::fromLatin1(c.text));
    const QString shown = QString::fromLatin1(c.shown);
    switch (c.expect) {
    case Expect::Ok:
        EXPECT_TRUE(r.ok()) << c.text << " " << r.message.toStdString();
        EXPECT_TRUE(r.message.isEmpty());
        break;
    case Expect::Year:
        EXPECT_EQ(r.failure, DateCheckResult::Failure::Year) << c.text;
        EXPECT_EQ(r.message, yearMessage(shown));
        break;
    case Expect::Month:
        EXPECT_EQ(r.failure, DateCheckResult::Failure::Month) << c.text;
        EXPECT_EQ(r.message, monthMessage(shown));
        break;
    case Expect::Day:
        EXPECT_EQ(r.failure, DateCheckResult::Failure::Day) << c.text;
        EXPECT_EQ(r.message, dayMessage(shown));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateCheck,
    ::testing::Values(CheckCase{"96/12/29", Expect::Ok, ""}, CheckCase{"96/12/30", Expect::Day, "30"},
                      CheckCase{"96/07/31", Expect::Day, "31"}, CheckCase{"96/06/31", Expect::Ok, ""},
                      CheckCase{"99/01/01", Expect::Ok, ""},
                      // 13 is out of range and no day message follows
                      CheckCase{"96/13/01", Expect::Month, "13"}, CheckCase{"96/13/45", Expect::Month, "13"},
                      CheckCase{"96/00/10", Expect::Month, "00"}, CheckCase{"96/01/00", Expect::Day, "00"},
                      CheckCase{"96/11/31", Expect::Day, "31"}, CheckCase{"96/01/32", Expect::Day, "32"},
                      // every two-digit year is accepted, the 1400s included
                      CheckCase{"59/01/01", Expect::Ok, ""}, CheckCase{"00/01/01", Expect::Ok, ""},
                      CheckCase{"05/09/23", Expect::Ok, ""},
                      // the last day of a leap year can be entered, and only then
                      CheckCase{"03/12/30", Expect::Ok, ""}, CheckCase{"99/12/30", Expect::Ok, ""},
                      CheckCase{"95/12/30", Expect::Ok, ""}, CheckCase{"04/12/30", Expect::Day, "30"},
                      // what is not two digits is refused with the message of its part
                      CheckCase{"9a/01/01", Expect::Year, "9a"}, CheckCase{"  /  /  ", Expect::Year, "  "},
                      CheckCase{"96/1 /01", Expect::Month, "1 "}, CheckCase{"96/01/3 ", Expect::Day, "3 "},
                      CheckCase{"", Expect::Year, ""}));

} // namespace

namespace {

// The calendar's new years and leap years agree with the sky. A year whose equinox falls within two minutes of
// Tehran noon is beyond what the astronomical formulas settle, so it is left out (none is among the years the
// date check accepts).
TEST(PersianCalendar, newYearsAndLeapYearsFollowTheMarchEquinoxAtTehranNoon) {
    constexpr double kUndecidedMinutes = 2.0;
    QList<int> undecided;
    for (int year = 1300; year <= 1460; ++year) {
        const auto sky = vartash::testing::astronomicalNewYear(year);
        if (std::abs(sky.minutesFromNoon) < kUndecidedMinutes) {
            undecided << year;
            continue;
        }
        EXPECT_EQ(fromPersian({year, 1, 1}), sky.day) << year;
        EXPECT_EQ(toPersian(sky.day), (PersianYmd{year, 1, 1})) << year;
        EXPECT_EQ(toPersian(sky.day.addDays(-1)).year, year - 1) << year;
    }
    for (int year = 1300; year <= 1459; ++year) {
        if (undecided.contains(year) || undecided.contains(year + 1)) continue;
        const qint64 length =
            vartash::testing::astronomicalNewYear(year).day.daysTo(vartash::testing::astronomicalNewYear(year + 1).day);
        EXPECT_EQ(isPersianLeapYear(year), length == 366) << year;
        EXPECT_EQ(persianDaysInMonth(year, 12), length == 366 ? 30 : 29) << year;
    }
    for (int year : undecided) EXPECT_TRUE(year < 1360 || year > 1460) << year << " is accepted by the date check";
    // The fault this guards against: the leap day of 1436 placed in 1437.
    EXPECT_TRUE(isPersianLeapYear(1436));
    EXPECT_FALSE(isPersianLeapYear(1437));
    EXPECT_TRUE(checkPersianDate(u"36/12/30").ok());
    EXPECT_FALSE(checkPersianDate(u"37/12/30").ok());
}

// Every day converts there and back, month lengths hold, and the date of the day of 1437 is right.
TEST(PersianCalendar, conversionRoundTripsOverTheAcceptedYears) {
    for (QDate day = fromPersian({1360, 1, 1}); day <= fromPersian({1459, 12, 29}); day = day.addDays(1)) {
        const PersianYmd p = toPersian(day);
        ASSERT_EQ(fromPersian(p), day) << day.toString(Qt::ISODate).toStdString();
        ASSERT_LE(p.day, persianDaysInMonth(p.year, p.month));
    }
    EXPECT_EQ(printNormal(QDate(2058, 3, 21)), u"1437/1/1"_s);
    EXPECT_FALSE(fromPersian({1437, 12, 30}).isValid());
    EXPECT_FALSE(fromPersian({1405, 13, 1}).isValid());
}

// Text the box's mask would never give is refused with the message of the first part that fails; the parts are
// those between the slashes, so no part is read across one and the message names the part as written.
TEST(PersianCalendar, dateCheckRequiresExactlyTwoDigitsSlashTwoDigitsSlashTwoDigits) {
    using F = DateCheckResult::Failure;
    const struct {
        QString text;
        F failure;
        QString message;
    } cases[] = {
        {u"96/13/01"_s, F::Month, u"ماه 13 خارج از محدوده است"_s}, // the blank before the rest of the message
        {u"96/00/10"_s, F::Month, u"ماه 00 خارج از محدوده است"_s},
        // in range but not in two digits: the message asks for the two-digit form, never calls it out of range
        {u"02/5/1"_s, F::Month, u"ماه 5 را دو رقمي بنويسيد: 05"_s},
        {u"02/05/1"_s, F::Day, u"روز 1 را دو رقمي بنويسيد: 01"_s},
        {u"03/05/011"_s, F::Day, u"روز 011 را دو رقمي بنويسيد: 11"_s},
        {u"2/05/01"_s, F::Year, u"سال 2 را دو رقمي بنويسيد: 02"_s},
        {u"96/005/01"_s, F::Month, u"ماه 005 را دو رقمي بنويسيد: 05"_s},
        // out of range whatever its digits
        {u"96/0/01"_s, F::Month, u"ماه 0 خارج از محدوده است"_s},
        {u"96/7/31"_s, F::Month, u"ماه 7 را دو رقمي بنويسيد: 07"_s},
        {u"96/07/031"_s, F::Day, u"روز 031 با اين ماه مطابقت نميكند"_s},
        {u"96/01/1099"_s, F::Day, u"روز 1099 با اين ماه مطابقت نميكند"_s},
        // text after the day is named, never read as part of the day
        {u"02/05/1099 abc"_s, F::Day, u"پس از روز 1099 متن ديگري آمده است: abc"_s},
        {u"02/05/10 abc"_s, F::Day, u"پس از روز 10 متن ديگري آمده است: abc"_s},
        {u"14/03/13/40"_s, F::Day, u"پس از روز 13 متن ديگري آمده است: /40"_s},
        // a wrong separator or a missing part
        {u"96-01-01"_s, F::Year, u"سال 96-01-01 خارج از محدوده است "_s},
        {u"96/01-01"_s, F::Month, u"ماه 01-01 خارج از محدوده است"_s},
        {u"1403/05/01"_s, F::Year, u"سال 1403 خارج از محدوده است "_s},
        {u"03"_s, F::Month, u"ماه  خارج از محدوده است"_s},
        {u"03/"_s, F::Month, u"ماه  خارج از محدوده است"_s},
        {u"03/05"_s, F::Day, u"روز  با اين ماه مطابقت نميكند"_s},
        {u"03/05/"_s, F::Day, u"روز  با اين ماه مطابقت نميكند"_s},
        {u"03/05/01"_s, F::None, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DateCheckResult r = checkPersianDate(c.text);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.message, c.message);
    }
}

} // namespace
