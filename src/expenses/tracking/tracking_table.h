// The tracking table `monitor` as the tracking windows read and write it: the list filter built from the range
// panel and the filter bar, and the new document, numbered in the transaction that inserts it.
#pragma once

#include "common/audit_stamp.h"
#include "db/condition.h"
#include "expenses/tracking/tracking_hand_off.h"
#include "expenses/tracking/tracking_states.h"
#include "ui/window_context.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

// The session's tracking database, opened on first use. Only editions whose features include tracking reach it;
// elsewhere, and when it cannot be opened, an invalid database with *error (the driver's message when it failed).
QSqlDatabase trackingDatabase(const ui::WindowContext &context, QString *error);

// What narrows the list: the entry-date range ("yy/mm/dd" bounds, both included) and the filter-bar boxes.
struct TrackingFilter {
    QString from;
    QString to;
    QString payee;      // anywhere in `sherkat`
    QString remittance; // exactly `havale`
    QString contract;   // exactly `gharardad`
    QString comment;    // anywhere in `tozihat`
};

// The condition of the list: the range always, then each non-empty box, all bound values.
db::Condition trackingListCondition(const TrackingFilter &filter);

// The boxes of the new-document panel.
struct NewTrackingDocument {
    QString payee;
    QString remittance;
    QString comment;
    QString contract;
    QString documentType;
    QString year;
};

// Inserts a new document whose `radif` is the largest in the table + 1, read in the same transaction, entered on
// the date of the day. Returns its id, or nullopt with the driver's message.
std::optional<qint64> insertTrackingDocument(const QSqlDatabase &db, const NewTrackingDocument &document,
                                             const AuditStamp &stamp, QString *error);

// The next `radif` of the table (largest + 1, or 1 for an empty table); call it inside the write's transaction.
std::optional<qint64> nextTrackingNumber(const QSqlDatabase &db, QString *error);

} // namespace vartash::expenses
