#include "persian_date.h"

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

const QString kYearPrefix = u"سال "_s;
const QString kYearSuffix = u" خارج از محدوده است "_s;
const QString kMonthPrefix = u"ماه "_s;
const QString kMonthSuffix = u"خارج از محدوده است"_s;
const QString kDayPrefix = u"روز "_s;
const QString kDaySuffix = u" با اين ماه مطابقت نميكند"_s;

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

bool isTwoDigits(QStringView text) {
    return text.size() == 2 && text[0] >= u'0' && text[0] <= u'9' && text[1] >= u'0' && text[1] <= u'9';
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
    // Exactly "yy/mm/dd": each part owns the "/" in front of it, so a wrong separator or a missing part is
    // refused with the message of that part.
    // Every two-digit year is valid: 00..59 are the 1400s, 60..99 the 1360s to 1390s.
    const QStringView year = text.left(2);
    if (!isTwoDigits(year)) return {DateCheckResult::Failure::Year, yearOutOfRangeMessage(year)};

    const QStringView month = text.mid(3, 2);
    if (text.size() < 3 || text[2] != u'/' || !isTwoDigits(month) || month < u"01" || month > u"12")
        return {DateCheckResult::Failure::Month, kMonthPrefix + month.toString() + kMonthSuffix};

    // The month lengths come from the calendar, so the last day of a leap year can be entered.
    const QStringView day = text.mid(6);
    const int lastDay = persianDaysInMonth(fourDigitYear(year.toInt()), month.toInt());
    if (text.size() < 6 || text[5] != u'/' || !isTwoDigits(day) || day < u"01" || day.toInt() > lastDay)
        return {DateCheckResult::Failure::Day, kDayPrefix + day.toString() + kDaySuffix};

    return {};
}

QString yearOutOfRangeMessage(QStringView year) {
    return kYearPrefix + year.toString() + kYearSuffix;
}

} // namespace vartash
