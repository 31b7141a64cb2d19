// Messages between users and warnings to leave the program: the rows of the table `Message`, and the list of
// signed-in users (`user2`) they are addressed from. No widgets here.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <optional>

namespace vartash {
class Clock;
}

namespace vartash::frame {

struct Session;

// Kinds kept in `Message.alarm`.
inline const QString kMessageKind = QStringLiteral("y");      // a message
inline const QString kWarningKind = QStringLiteral("msg");    // a warning to leave the program
inline const QString kDeliveredKind = QStringLiteral("read"); // shown to its recipient's main window

// `Message.text` holds at most this many characters.
inline constexpr int kMessageTextLimit = 50;

// One row of `user2` as the lists show it.
struct SignedInUserRow {
    QString user;         // `user`
    QString date;         // `date_sabt`
    QString time;         // `time_sabt` as "HH:mm:ss"
    QString computerName; // `computer-name`
};

// One row of `Message`.
struct MessageRow {
    QString sender;            // `user`
    QString text;              // `text` (empty for a warning)
    QString date;              // `data`: date of the day (message) or the workstation's short date (warning)
    QTime time;                // `time`: time of day only
    QString recipientUser;     // `sendto_user`
    QString recipientComputer; // `sendto_comp`
    QString alarm;             // `alarm`
    // The columns as read (user, text, data, time, sendto_user, sendto_comp, alarm), nulls kept, so that the row can
    // be found again in a table without a key.
    QVariantList stored;
};

// The signed-in users in their stored order; nullopt with the driver's message on a database error.
std::optional<QList<SignedInUserRow>> readSignedInUsers(const QSqlDatabase &db, QString *error);

// A message from the signed-in user to a listed user, stamped with the date of the day and the time.
MessageRow composeMessage(const Session &session, const Clock &clock, const QString &text,
                          const SignedInUserRow &recipient);

// A warning asking a listed user to leave the program; dated with the workstation's own short date.
MessageRow composeWarning(const Session &session, const Clock &clock, const SignedInUserRow &recipient);

// Appends the row to `Message`. A message without text, or a text over kMessageTextLimit characters (as the column
// refuses it), is refused and nothing is written; false with a Persian or driver message.
bool writeMessage(const QSqlDatabase &db, const MessageRow &row, QString *error);

// Messages and warnings addressed to `userName` that its main window has not shown yet, oldest first.
std::optional<QList<MessageRow>> pendingMessagesFor(const QSqlDatabase &db, const QString &userName, QString *error);

// Marks a row read by pendingMessagesFor as delivered, so it is shown once. The table has no key: the row is found by
// all its columns as read, nulls included, whatever its text. Returns the rows changed (0 when another workstation
// took it first), -1 with the driver's message.
int markDelivered(const QSqlDatabase &db, const MessageRow &row, QString *error);

// The stored form of a time of day: the zero date of the `time` columns with the given time.
QDateTime storedTimeOfDay(const QTime &time);
// A time of day read back from a `time`/`time_sabt` column, whatever form the driver gives.
QTime timeOfDayFromColumn(const QVariant &value);

} // namespace vartash::frame
