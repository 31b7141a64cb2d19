#include "persian_date.h"

#include <QCalendar>

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

const QString kYearPrefix = u"سال "_s;
const QString kYearSuffix = u" خارج از محدوده است "_s;
const QString kMonthPrefix = u"ماه "_s;
const QString kMonthSuffix = u"خارج از محدوده است"_s;
const QString kDayPrefix = u"روز "_s;
const QString kDaySuffix = u" با اين ماه مطابقت نميكند"_s;

const QCalendar& jalali()
{
    static const QCalendar calendar(QCalendar::System::Jalali);
    return calendar;
}

bool isTwoDigits(QStringView text)
{
    return text.size() == 2 && text[0] >= u'0' && text[0] <= u'9' && text[1] >= u'0' && text[1] <= u'9';
}

} // namespace

void TestClock::setPersian(int year, int month, int day)
{
    at_ = QDateTime(fromPersian({year, month, day}), at_.time());
}

const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

PersianYmd toPersian(QDate gregorian)
{
    const QCalendar::YearMonthDay parts = jalali().partsFromDate(gregorian);
    if (!parts.isValid())
        return {};
    return {parts.year, parts.month, parts.day};
}

QDate fromPersian(const PersianYmd& date)
{
    return jalali().dateFromParts(date.year, date.month, date.day);
}

QString printNormal(QDate gregorian)
{
    const PersianYmd p = toPersian(gregorian);
    return u"%1/%2/%3"_s.arg(p.year).arg(p.month).arg(p.day);
}

QString printNormal(const Clock& clock)
{
    return printNormal(clock.today());
}

QString normaliseToday(QStringView dateText, QStringView fiscalYear)
{
    // Only the tail is read, so the calendar's century and year never matter.
    QStringView t = dateText.right(8);
    if (!t.isEmpty() && t.front() == u'3')
        t = t.right(7);

    const bool oneDigitDay = t.right(2).startsWith(u'/');
    const QString day = oneDigitDay ? u"0"_s + t.right(1).toString() : t.right(2).toString();

    const QStringView monthPart = t.right(oneDigitDay ? 4 : 5);
    const QString month = monthPart.startsWith(u'/') ? u"0"_s + t.right(oneDigitDay ? 3 : 4).left(1).toString()
                                                      : monthPart.left(2).toString();

    return fiscalYear.toString() + u'/' + month + u'/' + day;
}

QString dateOfDay(QStringView fiscalYear, QDate gregorianToday)
{
    return normaliseToday(printNormal(gregorianToday), fiscalYear);
}

QString dateOfDay(QStringView fiscalYear, const Clock& clock)
{
    return dateOfDay(fiscalYear, clock.today());
}

int fourDigitYear(int twoDigitYear)
{
    if (twoDigitYear < 0 || twoDigitYear > 99)
        return -1;
    return (twoDigitYear < 60 ? 1400 : 1300) + twoDigitYear;
}

QString fourDigitYear(QStringView twoDigitYear)
{
    if (!isTwoDigits(twoDigitYear))
        return {};
    return (twoDigitYear < u"60" ? u"14"_s : u"13"_s) + twoDigitYear.toString();
}

int persianDaysInMonth(int fourDigitYear, int month)
{
    return jalali().daysInMonth(month, fourDigitYear);
}

DateCheckResult checkPersianDate(QStringView text)
{
    // Every two-digit year is valid: 00..59 are the 1400s, 60..99 the 1360s to 1390s.
    const QStringView year = text.left(2);
    if (!isTwoDigits(year))
        return {DateCheckResult::Failure::Year, kYearPrefix + year.toString() + kYearSuffix};

    const QStringView month = text.left(5).right(2);
    if (!isTwoDigits(month) || month < u"01" || month > u"12")
        return {DateCheckResult::Failure::Month, kMonthPrefix + month.toString() + kMonthSuffix};

    // The month lengths come from the calendar, so the last day of a leap year can be entered.
    const QStringView day = text.right(2);
    const int lastDay = persianDaysInMonth(fourDigitYear(year.toInt()), month.toInt());
    if (!isTwoDigits(day) || day < u"01" || day.toInt() > lastDay)
        return {DateCheckResult::Failure::Day, kDayPrefix + day.toString() + kDaySuffix};

    return {};
}

} // namespace vartash
