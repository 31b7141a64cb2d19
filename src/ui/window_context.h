// The session as every window sees it, handed in so that the kit and the subsystem windows depend on no frame
// code: the databases of each role, the date of the day, the fiscal year, the edition's features, who is signed
// in, the rights test, the audit stamp, the installation's settings, the clock and the report preview. A subsystem
// that needs more derives from it and adds fields of its own, never a database of its own.
#pragma once

#include "common/audit_stamp.h"
#include "common/persian_date.h"
#include "db/connections.h"
#include "db/editions.h"
#include "ui/rights_request.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace vartash::report {
class ReportTemplate;
struct ReportData;
} // namespace vartash::report

namespace vartash::ui {

class WindowRegistry;

// What the session has settled, read at the moment a window asks (a window may be built before sign-in).
struct SessionFacts {
    QString dateOfDay;  // fiscal year / two-digit month / two-digit day, fixed for the run
    QString fiscalYear; // `sal` as stored, e.g. "05"
    QString editionId;  // the edition's id as read
    db::EditionFeatures features;
    QString userName; // the name written in audit stamps
    bool signedIn = false;
    bool guest = false; // the guest holds no right at all
};

// A database override handing the caller's own databases for their roles (tests and benchmarks open their own
// files) and leaving every role not given to the session.
using DatabaseOverride = std::function<std::optional<QSqlDatabase>(db::DatabaseRole role, const QString &year)>;
DatabaseOverride ownDatabases(std::function<QSqlDatabase()> perYear, std::function<QSqlDatabase()> contracts = {},
                              std::function<QSqlDatabase()> tracking = {});

// Shows the laid-out report; the default (and an empty presenter) is the modal preview. Tests replace it.
using ReportPresenter = std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)>;

struct WindowContext {
    // The run's databases, each opened on first use. May give nullptr before start-up.
    std::function<db::Connections *()> connections;
    // A database of the caller's own in place of the session's (tests, benchmarks), asked with the role (and an
    // earlier year's two digits) at every use so that a window follows a re-pointing; nullopt leaves the role to
    // the session.
    DatabaseOverride databaseOverride;
    std::function<SessionFacts()> facts;
    // user_sabt, date_sabt and time_sabt of a row written now.
    std::function<AuditStamp()> auditStamp;
    // The session's rights test. Without one every guarded action is refused, never allowed.
    std::function<RightsOutcome(const RightsRequest &)> rightsTest;
    // Tells whether a typed text is the code asked before deletes and unlocks (a setting of the
    // installation, which may be stored hashed, so the kit never sees the code itself).
    std::function<bool(const QString &)> confirmationCodeMatches;
    // Where the notices, pick lists and other windows are found; may be null in tests.
    WindowRegistry *registry = nullptr;
    // A value or a list of the installation's settings by key ("Covers/banks"); empty when none is handed in.
    std::function<QVariant(const QString &key)> settingValue;
    std::function<QStringList(const QString &key)> settingList;
    const Clock *clock = &systemClock();
    // Shows a laid-out report modally; empty: the report preview.
    ReportPresenter preview;

    // The database of a role; an invalid database when there is none (before start-up, or a server that cannot be
    // reached: `*error` then holds the driver's message).
    QSqlDatabase database(db::DatabaseRole role, const QString &year = {}, QString *error = nullptr) const;
    QSqlDatabase perYear() const { return database(db::DatabaseRole::PerYear); }
    QSqlDatabase contracts() const { return database(db::DatabaseRole::Contracts); }
    QSqlDatabase tracking() const { return database(db::DatabaseRole::Tracking); }
    QSqlDatabase earlierYear(const QString &year, QString *error = nullptr) const {
        return database(db::DatabaseRole::EarlierYear, year, error);
    }
    QString setting(const QString &key) const { return settingValue ? settingValue(key).toString() : QString(); }
    QStringList settings(const QString &key) const { return settingList ? settingList(key) : QStringList(); }

    db::Connections *databases() const { return connections ? connections() : nullptr; }
    SessionFacts session() const { return facts ? facts() : SessionFacts{}; }
    QString dateOfDay() const { return session().dateOfDay; }
    QString fiscalYear() const { return session().fiscalYear; }
    db::EditionFeatures features() const { return session().features; }
    bool guestSignedIn() const { return session().guest; }

    // The answer of the session's rights module; the guest and a context without a test get no right.
    RightsOutcome rights(const RightsRequest &request) const {
        if (!rightsTest) return RightsOutcome::RefusedNotice;
        if (guestSignedIn())
            return request.variant == RightsVariant::ReadOnlyOpening ||
                           request.variant == RightsVariant::ReadOnlyUnlessMaster
                       ? RightsOutcome::ReadOnly
                       : RightsOutcome::RefusedNotice;
        return rightsTest(request);
    }
};

} // namespace vartash::ui
