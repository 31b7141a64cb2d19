#pragma once
// The audit stamp every written row carries: user_sabt, date_sabt, time_sabt.
#include "persian_date.h"
#include <QString>
#include <QTime>

namespace vartash {

struct AuditStamp {
    QString user; // user_sabt: the signed-in name
    QString date; // date_sabt: the date of the day, as kept in the session
    QTime time;   // time_sabt: the time of writing

    // time_sabt as text, "HH:mm:ss".
    QString timeText() const { return time.toString(QStringLiteral("HH:mm:ss")); }
    bool operator==(const AuditStamp &) const = default;

    // Stamp for a row written now.
    static AuditStamp make(const QString &user, const QString &dateOfDay, const Clock &clock) {
        const QTime t = clock.timeOfDay();
        return AuditStamp{user, dateOfDay, QTime(t.hour(), t.minute(), t.second())};
    }
};

} // namespace vartash
