/*
 * Opens the way to the tracking table: finds its database, turns the list window's filter into a
 * condition, and registers new documents. A new document takes its row number from
 * nextTrackingNumber inside the transaction that inserts it. Failures come back as an empty or
 * unopened result, with the reason in *error when the caller passed one.
 */
#include "expenses/tracking/tracking_table.h"

#include "db/connections.h"
#include "db/transaction.h"
#include "expenses/tracking/tracking_texts.h"

namespace vartash::expenses {

// The result can be valid and still not open, when the server did not answer, so callers must test
// isOpen() as TrackingRawEditor does.
QSqlDatabase trackingDatabase(const ui::WindowContext &context, QString *error) {
    QString driverError;
    QSqlDatabase db = context.features().monitoringAction
                          ? context.database(db::DatabaseRole::Tracking, {}, &driverError)
                          : QSqlDatabase();
    // No session (or an edition without tracking) has no tracking database at all; a server that cannot be
    // reached carries the driver's message.
    if (!db.isValid() && driverError.isEmpty()) {
        if (error) *error = tracking_texts::kNoTrackingDatabase;
        return {};
    }
    if (!db.isOpen() && error) *error = driverError;
    return db;
}

// The date range is always part of the condition; the other fields narrow it only when filled.
// Remittance and contract count as empty when they hold only blanks, payee and comment do not.
db::Condition trackingListCondition(const TrackingFilter &filter) {
    using db::Condition;
    Condition c = Condition::dateBetween(QStringLiteral("date_sabt"), filter.from, filter.to);
    if (!filter.payee.isEmpty()) c &= Condition::typedContains(kTrackingTable, QStringLiteral("sherkat"), filter.payee);
    if (!filter.remittance.trimmed().isEmpty())
        c &= Condition::typedEquals(kTrackingTable, QStringLiteral("havale"), filter.remittance);
    if (!filter.contract.trimmed().isEmpty())
        c &= Condition::typedEquals(kTrackingTable, QStringLiteral("gharardad"), filter.contract);
    if (!filter.comment.isEmpty()) c &= Condition::containsAnyLetterForm(QStringLiteral("tozihat"), filter.comment);
    return c;
}

std::optional<qint64> nextTrackingNumber(const QSqlDatabase &db, QString *error) {
    QString failure;
    const std::optional<qint64> largest = db::largestNumber(db, kTrackingTable, QStringLiteral("radif"), {}, &failure);
    // An empty `largest` can mean an empty table or a failed read, and only the failure text tells
    // them apart. Without this test a failed read would give out number 1. Otherwise an empty
    // table gives 1 and a largest number of 41 gives 42.
    if (!failure.isEmpty()) {
        if (error) *error = failure;
        return std::nullopt;
    }
    return largest.value_or(0) + 1;
}

std::optional<qint64> insertTrackingDocument(const QSqlDatabase &db, const NewTrackingDocument &document,
                                             const AuditStamp &stamp, QString *error) {
    // Opened before the number is read, so that the read and the insert belong to one transaction.
    // The early returns below leave without a commit.
    db::Transaction transaction(db);
    const std::optional<qint64> number = nextTrackingNumber(db, error);
    if (!number) return std::nullopt;
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("radif"), *number},
        {QStringLiteral("date_sabt"), stamp.date},
        {QStringLiteral("sherkat"), document.payee},
        {QStringLiteral("havale"), document.remittance},
        {QStringLiteral("tozihat"), document.comment},
        {QStringLiteral("gharardad"), document.contract},
        {QStringLiteral("noe_sanad"), document.documentType},
        // The credits department's date and time mark when the document was registered; its state stays empty.
        {QStringLiteral("date_etebarat"), stamp.date},
        {QStringLiteral("time_etebarat"), trackingStampTime(stamp.time)},
        {QStringLiteral("sal"), document.year},
        {QStringLiteral("t"), 0},
    };
    const qint64 id = db::insertRow(db, kTrackingTable, values, error);
    // A negative id is the sign of a failed insert; insertRow was given *error for the reason.
    if (id < 0) return std::nullopt;
    if (!transaction.commit()) {
        if (error) *error = transaction.error();
        return std::nullopt;
    }
    // This is the id of the new row, not its `radif` number.
    return id;
}

} // namespace vartash::expenses
