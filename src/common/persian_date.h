#pragma once
// Solar hijri dates as the program keeps them: "yy/mm/dd" texts, the date of the day, and the date check.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

namespace vartash {

// Source of "now", so that tests can fix today.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    QTime timeOfDay() const { return now().time(); }
};

// The workstation's local clock.
class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that says what it is told; for tests.
class TestClock final : public Clock {
public:
    explicit TestClock(QDateTime at = QDateTime(QDate(2026, 12, 14), QTime(9, 0))) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime &at) { at_ = at; }
    // Sets today from a Persian year, month and day (four-digit year), keeping the time of day.
    void setPersian(int year, int month, int day);
    void advanceSeconds(qint64 seconds) { at_ = at_.addSecs(seconds); }

private:
    QDateTime at_;
};

// The shared system clock.
const Clock &systemClock();

struct PersianYmd {
    int year = 0; // four digits, e.g. 1405
    int month = 0;
    int day = 0;
    bool operator==(const PersianYmd &) const = default;
};

PersianYmd toPersian(QDate gregorian);
QDate fromPersian(const PersianYmd &date); // invalid QDate when the date does not exist

// Today's Persian date as the calendar library returns it: "1405/9/23" (four-digit year, month and day without
// leading zeros).
QString printNormal(QDate gregorian);
QString printNormal(const Clock &clock);

// The today normaliser: takes the end of a date text (the last 8 characters, or 7 when the first of them is "3"),
// pads its month and day to two digits and puts the fiscal year in front: ("1396/4/1", "96") -> "96/04/01".
// The year in the text is never used. Text of another shape gives a malformed result, as it always has.
QString normaliseToday(QStringView dateText, QStringView fiscalYear);

// The date of the day: fiscal year `sal` as stored, "/", today's two-digit Persian month, "/", two-digit day.
QString dateOfDay(QStringView fiscalYear, const Clock &clock);
QString dateOfDay(QStringView fiscalYear, QDate gregorianToday);

// Four-digit year of a two-digit one: 00..59 -> 1400..1459, 60..99 -> 1360..1399. -1 when not 0..99.
int fourDigitYear(int twoDigitYear);
// Text form: "05" -> "1405", "96" -> "1396"; empty when the text is not two digits.
QString fourDigitYear(QStringView twoDigitYear);

// Order key of a stored date text: a "yy/mm/dd" text (two ASCII digits, then "/") gets its century in front
// ("05/01/01" -> "1405/01/01", "95/12/29" -> "1395/12/29"); any other shape (a four-digit year, an empty text) is
// its own key. Stored texts never change: only comparisons and sorts go through the key.
QString dateOrderKey(QStringView dateText);
// Compares two date texts in century order: <0, 0 or >0, by their order keys code point by code point.
int compareDates(QStringView a, QStringView b);
inline bool dateLess(QStringView a, QStringView b) {
    return compareDates(a, b) < 0;
}
// Both texts "yy/mm/dd" with years of one century: stored "yy/mm/dd" texts between them in century order are those
// between them as plain text, so such a range can be searched on the column itself.
bool isOneCenturyDateRange(QStringView from, QStringView to);
// A range whose "from" comes after its "to" in century order. An empty end leaves the range open on that side.
bool isReversedDateRange(QStringView from, QStringView to);

// The leap rule of the calendar (a 33-year cycle that matches the astronomical calendar over the years the
// program accepts, 1360 to 1459, and beyond).
bool isPersianLeapYear(int fourDigitYear);

// Days in a Persian month (29 or 30 for the twelfth month by the leap rule); 0 for a month that does not exist.
int persianDaysInMonth(int fourDigitYear, int month);

// Result of the Persian date check: ok, or the exact message to show (then the field is emptied and refocused).
struct DateCheckResult {
    enum class Failure { None, Year, Month, Day };
    Failure failure = Failure::None;
    QString message;
    bool ok() const { return failure == Failure::None; }
};

// Checks a typed "yy/mm/dd" date: year 00..99, month 01..12, day 01..month's last day (the twelfth month's last day
// follows the leap rule of the year). Stops at the first failure. The parts are those between the slashes: a part in
// range written with another count of digits is asked for in its two-digit form, and text after the day's digits
// is named as no part of the date.
DateCheckResult checkPersianDate(QStringView text);
// The year message of the check for a year as typed (also a four-digit year no two-digit year stands for).
QString yearOutOfRangeMessage(QStringView year);

} // namespace vartash
