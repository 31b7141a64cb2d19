/*
 * Moves messages and warnings through the `Message` table. composeMessage or composeWarning makes
 * a row and writeMessage inserts it; for the recipient, pendingMessagesFor fetches it and
 * markDelivered then takes that same row and changes its kind, so that it is not fetched again.
 * Fetched rows carry their raw column values in `stored`, which markDelivered depends on. Database
 * failures show in the return value, with the text put into `error`, which may be null.
 */
#include "frame/messages/messages.h"

#include "common/persian_date.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/startup/session.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace vartash::frame {

namespace {

void setMessageError(QString *error, const QString &text) {
    if (error) *error = text;
}

} // namespace

// Milliseconds are dropped: 14:05:09.730 becomes 1899-12-30 14:05:09.
QDateTime storedTimeOfDay(const QTime &time) {
    // The `time` columns keep only a time of day; their date part is the zero date of the old data layer.
    return QDateTime(QDate(1899, 12, 30), QTime(time.hour(), time.minute(), time.second()));
}

// Tries the typed values first, then text: a date with a time, and last a bare time such as
// "9:05:00". Null, or text that fits no form, gives an invalid QTime, which isValid() tells apart
// from midnight.
QTime timeOfDayFromColumn(const QVariant &value) {
    if (value.isNull()) return {};
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().time();
    if (value.metaType().id() == QMetaType::QTime) return value.toTime();
    const QString text = value.toString().trimmed();
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dateTime.isValid()) return dateTime.time();
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid()) return parsed.time();
    }
    for (const QString &format : {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime parsed = QTime::fromString(text, format);
        if (parsed.isValid()) return parsed;
    }
    return {};
}

// An empty list means that nobody is signed in, while nullopt means that the query failed.
std::optional<QList<SignedInUserRow>> readSignedInUsers(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT [user], [date_sabt], [time_sabt], [computer-name] FROM user2"))) {
        setMessageError(error, query.lastError().text());
        return std::nullopt;
    }
    QList<SignedInUserRow> rows;
    while (query.next()) {
        const QTime time = timeOfDayFromColumn(query.value(2));
        rows.append(
            SignedInUserRow{query.value(0).toString(), query.value(1).toString(),
                            time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : query.value(2).toString(),
                            query.value(3).toString()});
    }
    return rows;
}

MessageRow composeMessage(const Session &session, const Clock &clock, const QString &text,
                          const SignedInUserRow &recipient) {
    // `stored` stays empty in a composed row, so markDelivered refuses it; it takes rows from
    // pendingMessagesFor.
    MessageRow row;
    row.sender = session.userName();
    row.text = text;
    row.date = session.dateOfDay();
    row.time = clock.timeOfDay();
    row.recipientUser = recipient.user;
    row.recipientComputer = recipient.computerName;
    row.alarm = kMessageKind;
    return row;
}

MessageRow composeWarning(const Session &session, const Clock &clock, const SignedInUserRow &recipient) {
    // The text is left empty, which writeMessage accepts because its test for empty text covers
    // only kMessageKind.
    MessageRow row;
    row.sender = session.userName();
    // A warning carries the workstation's own calendar date, unlike a message.
    row.date = QLocale().toString(clock.today(), QLocale::ShortFormat);
    row.time = clock.timeOfDay();
    row.recipientUser = recipient.user;
    row.recipientComputer = recipient.computerName;
    row.alarm = kWarningKind;
    return row;
}

bool writeMessage(const QSqlDatabase &db, const MessageRow &row, QString *error) {
    // Trimming is only for this test: spaces alone are refused, but other text is stored as typed
    // and its outer spaces count towards the limit.
    if (row.alarm == kMessageKind && row.text.trimmed().isEmpty()) {
        setMessageError(error, mainwin::kMessageEmpty);
        return false;
    }
    // size() counts UTF-16 units: 50 pass, 51 are refused.
    if (row.text.size() > kMessageTextLimit) {
        setMessageError(error, mainwin::kMessageTooLong);
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO [Message] ([user], [text], [data], [time], [sendto_user], [sendto_comp], "
                                 "[alarm]) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(row.sender);
    query.addBindValue(row.text);
    query.addBindValue(row.date);
    query.addBindValue(storedTimeOfDay(row.time));
    query.addBindValue(row.recipientUser);
    query.addBindValue(row.recipientComputer);
    query.addBindValue(row.alarm);
    if (!query.exec()) {
        setMessageError(error, query.lastError().text());
        return false;
    }
    return true;
}

namespace {

// The columns of `Message` a delivery reads and finds its row by, in this order.
const QStringList kMessageColumns = {
    QStringLiteral("user"),        QStringLiteral("text"),        QStringLiteral("data"), QStringLiteral("time"),
    QStringLiteral("sendto_user"), QStringLiteral("sendto_comp"), QStringLiteral("alarm")};

} // namespace

std::optional<QList<MessageRow>> pendingMessagesFor(const QSqlDatabase &db, const QString &userName, QString *error) {
    QSqlQuery query(db);
    QStringList selected;
    // The columns are selected in list order. The indexes 0 to 6 below and the order of `stored`
    // rely on it, so a change to kMessageColumns must be carried into those reads.
    for (const QString &column : kMessageColumns) selected << QLatin1Char('[') + column + QLatin1Char(']');
    query.prepare(QStringLiteral("SELECT %1 FROM [Message] WHERE [sendto_user] = ? AND ([alarm] = ? OR [alarm] = ?)")
                      .arg(selected.join(QStringLiteral(", "))));
    query.addBindValue(userName);
    query.addBindValue(kMessageKind);
    query.addBindValue(kWarningKind);
    if (!query.exec()) {
        setMessageError(error, query.lastError().text());
        return std::nullopt;
    }
    QList<MessageRow> rows;
    while (query.next()) {
        MessageRow row;
        // The raw values are kept beside the converted ones because toString() turns a null into
        // an empty string, and markDelivered must tell the two apart.
        for (int column = 0; column < kMessageColumns.size(); ++column) row.stored << query.value(column);
        row.sender = query.value(0).toString();
        row.text = query.value(1).toString();
        row.date = query.value(2).toString();
        row.time = timeOfDayFromColumn(query.value(3));
        row.recipientUser = query.value(4).toString();
        row.recipientComputer = query.value(5).toString();
        row.alarm = query.value(6).toString();
        // Exact comparison in C++: the database's collation may fold letter forms or case.
        if (row.recipientUser == userName && (row.alarm == kMessageKind || row.alarm == kWarningKind)) rows.append(row);
    }
    return rows;
}

int markDelivered(const QSqlDatabase &db, const MessageRow &row, QString *error) {
    if (row.stored.size() != kMessageColumns.size()) {
        setMessageError(error, QStringLiteral("پيام از جدول خوانده نشده است"));
        return -1;
    }
    // Each column matches its value as read, or is null where it was read as null (a warning has no text).
    QStringList conditions;
    for (const QString &column : kMessageColumns)
        conditions << QStringLiteral("(([%1] IS NULL AND ? = 1) OR [%1] = ?)").arg(column);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE [Message] SET [alarm] = ? WHERE ") + conditions.join(QStringLiteral(" AND ")));
    // The new kind is bound first because its placeholder stands in SET; two values for each of
    // the seven columns follow, 15 in all.
    query.addBindValue(kDeliveredKind);
    for (const QVariant &value : row.stored) {
        // A null text binds 1 and null, so the IS NULL half matches; "abc" binds 0 and "abc", so
        // only the comparison can. The flag is needed because in SQL a comparison with null is not
        // true.
        query.addBindValue(value.isNull() ? 1 : 0);
        query.addBindValue(value);
    }
    if (!query.exec()) {
        setMessageError(error, query.lastError().text());
        return -1;
    }
    // The old kind is among the conditions, so a row already marked no longer matches and gives 0.
    // Rows alike in all seven columns are marked and counted together.
    return query.numRowsAffected();
}

} // namespace vartash::frame
