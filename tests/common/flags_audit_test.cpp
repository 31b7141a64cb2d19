/*
 * Checks the spellings in which yes and no flags are stored, and the stamp that records who wrote
 * something and when. Flag texts are compared letter by letter, with separate spellings for rights
 * and for check boxes. A stamp takes its date from the day text handed to it and its time from the
 * clock, so the two can come from different days.
 */
#include "common/audit_stamp.h"
#include "common/flags.h"

#include <gtest/gtest.h>

using namespace vartash;

TEST(Flags, exactSpellingsAndWithheldInEither) {
    struct Case {
        const char *text;
        bool exactlyTrue, boxChecked, withheld;
    };
    // Only "true" counts as a right and only "True" as a checked box, while withheld accepts both
    // "false" and "False". All capitals or a trailing blank match nothing.
    const Case cases[] = {
        {"true", true, false, false},  {"True", false, true, false},   {"false", false, false, true},
        {"False", false, false, true}, {"FALSE", false, false, false}, {"TRUE", false, false, false},
        {"", false, false, false},     {"true ", false, false, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(flags::isExactlyTrue(text), c.exactlyTrue) << c.text;
        EXPECT_EQ(flags::isBoxChecked(text), c.boxChecked) << c.text;
        EXPECT_EQ(flags::isWithheld(text), c.withheld) << c.text;
    }
    EXPECT_EQ(flags::rightText(true), "true");
    EXPECT_EQ(flags::rightText(false), "false");
    EXPECT_EQ(flags::boxText(true), "True");
    EXPECT_EQ(flags::boxText(false), "False");
}

TEST(AuditStamp, takesUserDateOfDayAndTimeOfWriting) {
    TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 15, 30, 250)));
    const QString day = dateOfDay(u"05", clock);
    const AuditStamp stamp = AuditStamp::make(QStringLiteral("user1"), day, clock);
    EXPECT_EQ(stamp.user, "user1");
    // 14 December 2026 is 23 Azar 1405 in the Persian calendar.
    EXPECT_EQ(stamp.date, "05/09/23");
    // The clock stands at 250 milliseconds past the second; the stamp drops them.
    EXPECT_EQ(stamp.time, QTime(9, 15, 30));
    EXPECT_EQ(stamp.timeText(), "09:15:30");

    // The date of the day stays as the session keeps it even when the clock passes midnight.
    clock.advanceSeconds(15 * 3600);
    // Fifteen hours after 09:15:30 it is 00:15:30 on the next day, yet the date stays that of the
    // day passed in.
    const AuditStamp later = AuditStamp::make(QStringLiteral("user1"), day, clock);
    EXPECT_EQ(later.date, "05/09/23");
    EXPECT_EQ(later.timeText(), "00:15:30");
}
