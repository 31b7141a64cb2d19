// The rules by which a payment document moves through the departments of the tracking table: which document
// types skip the ordering checks, which changes are allowed, the refusal messages and the columns a change writes.
// Pure functions over a row's state texts; callers write the returned columns themselves.
#pragma once

#include "common/audit_stamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlRecord;

namespace vartash::expenses {

// The nine departments in the order of the menus.
enum class TrackingDepartment {
    SecretariatIn,
    Review,
    Credits,
    Accounts,
    ChequeIssue,
    Pms,
    SecretariatOut,
    Comptroller,
    Archive,
};

// Column names of one department in `monitor`, with its menu caption.
struct TrackingDepartmentColumns {
    TrackingDepartment department;
    QString menuCaption;
    QString state;
    QString user;
    QString date;
    QString time;
};

// All nine, menu order.
const QList<TrackingDepartmentColumns> &trackingDepartments();
const TrackingDepartmentColumns &trackingColumns(TrackingDepartment department);

// The state values a department column holds.
namespace tracking_state {
inline const QString entered = QStringLiteral("1");
inline const QString approved = QStringLiteral("2");
inline const QString warned = QStringLiteral("3");
inline const QString returned = QStringLiteral("4");
} // namespace tracking_state

// The thirteen document types in list order; the seventh is the ministry's own type, a setting (left out while
// the setting is empty).
QStringList trackingDocumentTypes(const QString &ministryType);
// The stock comments, in list order.
QStringList trackingStockComments();
// Types the credits department lets through without its ordering checks (matched as titles).
bool isExemptTrackingType(const QString &documentType);

// What the rules read of a row. Null columns read as empty texts.
struct TrackingRowState {
    QString documentType;   // noe_sanad
    QString sourceTitle;    // t2
    QString review;         // residgi
    QString credits;        // etebarat
    QString chequeIssue;    // sodor_chek
    QString pms;            // pms
    QString secretariatOut; // dabirkhane

    static TrackingRowState fromRecord(const QSqlRecord &record);
};

enum class TrackingAction { Enter, Approve, Warning, Return, Clear };

// One column to write; a null QVariant writes SQL null.
struct TrackingWrite {
    QString column;
    QVariant value;
    bool operator==(const TrackingWrite &) const = default;
};

struct TrackingOutcome {
    enum class Kind {
        Refused, // message says why; nothing is written
        Nothing, // allowed, but nothing changes (a row already approved)
        Write,   // write `writes`
    };
    Kind kind = Kind::Nothing;
    QString message;
    QList<TrackingWrite> writes;
    bool asksReason = false;  // a warning: ask for the reason and put a non-empty answer into `tozihat`
    bool postsAtOnce = false; // warning and return are stored at once; the others with the row

    bool refused() const { return kind == Kind::Refused; }
    // The value written to a column, or an invalid QVariant when the column is not written.
    QVariant valueOf(const QString &column) const;
    bool writesColumn(const QString &column) const;
};

// The date a department's date column takes: the date of the day ("yy/mm/dd") with its four-digit year
// ("05/09/23" -> "1405/09/23"). A text without a two-digit year in front is returned unchanged.
QString trackingStampDate(const QString &dateOfDay);
// The time a department's time column takes.
QString trackingStampTime(const QTime &time);

// A department action on a row. Only the credits and PMS departments move; any other department, and an action a
// department does not have (the PMS return), is refused with an empty message.
// stamp.date is the date of the day ("yy/mm/dd"), stamp.user the signed-in name.
TrackingOutcome applyTrackingAction(TrackingDepartment department, TrackingAction action, const TrackingRowState &row,
                                    const AuditStamp &stamp);

// The expense entry's hand-off of a payment to the credits department: approved already -> nothing; entered ->
// approved (chek null, etebarat "2", user, date and time); any other state -> refused. Only the state columns are
// returned; the hand-off writes the document's own fields beside them.
TrackingOutcome approveCreditsFromEntry(const TrackingRowState &row, const AuditStamp &stamp);

// The year lists of the tracking windows: "88" up to the fiscal year (two digits, in the century of the date
// rules), in order; the windows show the fiscal year. An unreadable fiscal year gives "88" alone.
QStringList trackingYearList(const QString &fiscalYear);

} // namespace vartash::expenses
