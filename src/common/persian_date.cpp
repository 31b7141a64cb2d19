#include "persian_date.h"

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

const QString kYearPrefix = u"سال "_s;
const QString kYearSuffix = u" خارج از محدوده است "_s;
const QString kMonthPrefix = u"ماه "_s;
const QString kMonthSuffix = u" خارج از محدوده است"_s;
const QString kDayPrefix = u"روز "_s;
const QString kDaySuffix = u" با اين ماه مطابقت نميكند"_s;
// A part written with fewer or more digits than its two: the message gives the two-digit form it wants.
const QString kTwoDigitsInfix = u" را دو رقمي بنويسيد: "_s;
// Text past the day, as a date pasted with the words after it.
const QString kAfterDayPrefix = u"پس از روز "_s;
const QString kAfterDayInfix = u" متن ديگري آمده است: "_s;

// The calendar's first day of 1300 (21 March 1921); every later new year follows from the leap rule.
const qint64 kNewYear1300 = QDate(1921, 3, 21).toJulianDay();
constexpr int kCycleYears = 33;
constexpr int kLeapsPerCycle = 8;

int floorMod(int value, int divisor) {
    return ((value % divisor) + divisor) % divisor;
}

// Leap years in [from, to).
int leapYearsBetween(int from, int to) {
    if (to < from) return -leapYearsBetween(to, from);
    const int cycles = (to - from) / kCycleYears;
    int count = cycles * kLeapsPerCycle;
    for (int year = from + cycles * kCycleYears; year < to; ++year) count += isPersianLeapYear(year) ? 1 : 0;
    return count;
}

qint64 newYearDay(int year) {
    return kNewYear1300 + 365LL * (year - 1300) + leapYearsBetween(1300, year);
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isTwoDigits(QStringView text) {
    return text.size() == 2 && isAsciiDigit(text[0]) && isAsciiDigit(text[1]);
}

bool isOneDigit(QStringView text) {
    return text.size() == 1 && isAsciiDigit(text[0]);
}

// Digits alone whose number lies in [low, high], written with any count of digits.
bool inRange(QStringView text, int low, int high) {
    if (text.isEmpty() || text.size() > 9) return false;
    for (QChar c : text)
        if (!isAsciiDigit(c)) return false;
    const int value = text.toInt();
    return value >= low && value <= high;
}

// "ماه 5 را دو رقمي بنويسيد: 05" for a part in range written with another count of digits.
QString twoDigitsMessage(const QString &prefix, QStringView part) {
    return prefix + part.toString() + kTwoDigitsInfix + u"%1"_s.arg(part.toInt(), 2, 10, QChar(u'0'));
}

} // namespace

void TestClock::setPersian(int year, int month, int day) {
    at_ = QDateTime(fromPersian({year, month, day}), at_.time());
}

const Clock &systemClock() {
    static const SystemClock clock;
    return clock;
}

bool isPersianLeapYear(int fourDigitYear) {
    // Eight leap years in every 33, placed so that each new year falls on the day of the March equinox as seen
    // at Tehran noon for the years the program works with (1300 to beyond 1459).
    return floorMod(8 * fourDigitYear + 29, kCycleYears) < kLeapsPerCycle;
}

PersianYmd toPersian(QDate gregorian) {
    if (!gregorian.isValid()) return {};
    const qint64 day = gregorian.toJulianDay();
    int year = 1300 + int((day - kNewYear1300) * 10000 / 3652422);
    while (newYearDay(year + 1) <= day) ++year;
    while (newYearDay(year) > day) --year;
    const int dayOfYear = int(day - newYearDay(year));
    if (dayOfYear < 186) return {year, dayOfYear / 31 + 1, dayOfYear % 31 + 1};
    return {year, (dayOfYear - 186) / 30 + 7, (dayOfYear - 186) % 30 + 1};
}

QDate fromPersian(const PersianYmd &date) {
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > persianDaysInMonth(date.year, date.month))
        return {};
    const int before = date.month <= 7 ? (date.month - 1) * 31 : 186 + (date.month - 7) * 30;
    return QDate::fromJulianDay(newYearDay(date.year) + before + date.day - 1);
}

QString printNormal(QDate gregorian) {
    const PersianYmd p = toPersian(gregorian);
    return u"%1/%2/%3"_s.arg(p.year).arg(p.month).arg(p.day);
}

QString printNormal(const Clock &clock) {
    return printNormal(clock.today());
}

QString normaliseToday(QStringView dateText, QStringView fiscalYear) {
    // Only the tail is read, so the calendar's century and year never matter.
    QStringView t = dateText.right(8);
    if (!t.isEmpty() && t.front() == u'3') t = t.right(7);

    const bool oneDigitDay = t.right(2).startsWith(u'/');
    const QString day = oneDigitDay ? u"0"_s + t.right(1).toString() : t.right(2).toString();

    const QStringView monthPart = t.right(oneDigitDay ? 4 : 5);
    const QString month = monthPart.startsWith(u'/') ? u"0"_s + t.right(oneDigitDay ? 3 : 4).left(1).toString()
                                                     : monthPart.left(2).toString();

    return fiscalYear.toString() + u'/' + month + u'/' + day;
}

QString dateOfDay(QStringView fiscalYear, QDate gregorianToday) {
    return normaliseToday(printNormal(gregorianToday), fiscalYear);
}

QString dateOfDay(QStringView fiscalYear, const Clock &clock) {
    return dateOfDay(fiscalYear, clock.today());
}

int fourDigitYear(int twoDigitYear) {
    if (twoDigitYear < 0 || twoDigitYear > 99) return -1;
    return (twoDigitYear < 60 ? 1400 : 1300) + twoDigitYear;
}

QString fourDigitYear(QStringView twoDigitYear) {
    if (!isTwoDigits(twoDigitYear)) return {};
    return (twoDigitYear < u"60" ? u"14"_s : u"13"_s) + twoDigitYear.toString();
}

QString dateOrderKey(QStringView dateText) {
    if (dateText.size() >= 3 && dateText[2] == u'/' && isTwoDigits(dateText.first(2)))
        return fourDigitYear(dateText.first(2)) + dateText.sliced(2).toString();
    return dateText.toString();
}

int compareDates(QStringView a, QStringView b) {
    return QStringView(dateOrderKey(a)).compare(QStringView(dateOrderKey(b)), Qt::CaseSensitive);
}

bool isOneCenturyDateRange(QStringView from, QStringView to) {
    const QString fromKey = dateOrderKey(from), toKey = dateOrderKey(to);
    // A "yy/mm/dd" text is the only one whose key is longer than the text.
    return fromKey.size() == from.size() + 2 && toKey.size() == to.size() + 2 && fromKey.first(2) == toKey.first(2);
}

bool isReversedDateRange(QStringView from, QStringView to) {
    return !from.isEmpty() && !to.isEmpty() && compareDates(from, to) > 0;
}

int persianDaysInMonth(int fourDigitYear, int month) {
    if (month < 1 || month > 12) return 0;
    if (month <= 6) return 31;
    if (month <= 11) return 30;
    return isPersianLeapYear(fourDigitYear) ? 30 : 29;
}

DateCheckResult checkPersianDate(QStringView text) {
    // "yy/mm/dd": the parts are what stands between the slashes, so a missing slash or part is refused with the
    // message of the part it leaves wrong, and a part is never read across a slash ("02/5/1" names month 5).
    const qsizetype firstSlash = text.indexOf(u'/');
    const QStringView year = firstSlash < 0 ? text : text.first(firstSlash);
    const QStringView rest = firstSlash < 0 ? QStringView() : text.sliced(firstSlash + 1);
    const qsizetype secondSlash = rest.indexOf(u'/');
    const QStringView month = secondSlash < 0 ? rest : rest.first(secondSlash);
    const QStringView day = secondSlash < 0 ? QStringView() : rest.sliced(secondSlash + 1);

    // Every two-digit year is valid: 00..59 are the 1400s, 60..99 the 1360s to 1390s.
    if (!isTwoDigits(year)) {
        if (isOneDigit(year)) return {DateCheckResult::Failure::Year, twoDigitsMessage(kYearPrefix, year)};
        return {DateCheckResult::Failure::Year, yearOutOfRangeMessage(year)};
    }

    if (!isTwoDigits(month) || month < u"01" || month > u"12") {
        if (inRange(month, 1, 12)) return {DateCheckResult::Failure::Month, twoDigitsMessage(kMonthPrefix, month)};
        return {DateCheckResult::Failure::Month, kMonthPrefix + month.toString() + kMonthSuffix};
    }

    // The month lengths come from the calendar, so the last day of a leap year can be entered.
    const int lastDay = persianDaysInMonth(fourDigitYear(year.toInt()), month.toInt());
    // Text after the day's digits is no part of the date: it is named, never read as the day.
    qsizetype digits = 0;
    while (digits < day.size() && isAsciiDigit(day[digits])) ++digits;
    if (const QStringView after = day.sliced(digits).trimmed(); digits > 0 && !after.isEmpty())
        return {DateCheckResult::Failure::Day,
                kAfterDayPrefix + day.first(digits).toString() + kAfterDayInfix + after.toString()};
    if (!isTwoDigits(day) || day < u"01" || day.toInt() > lastDay) {
        if (inRange(day, 1, lastDay)) return {DateCheckResult::Failure::Day, twoDigitsMessage(kDayPrefix, day)};
        return {DateCheckResult::Failure::Day, kDayPrefix + day.toString() + kDaySuffix};
    }

    return {};
}

QString yearOutOfRangeMessage(QStringView year) {
    return kYearPrefix + year.toString() + kYearSuffix;
}

} // namespace vartash
