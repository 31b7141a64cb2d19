// The session as a data window sees it, handed in so that the kit and the subsystem windows depend on no frame
// code: the databases, the date of the day, the fiscal year, the edition's features, who is signed in, the rights
// test and the audit stamp.
#pragma once

#include "common/audit_stamp.h"
#include "db/editions.h"
#include "ui/rights_request.h"

#include <QString>

#include <functional>

namespace vartash::db {
class Connections;
}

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

struct WindowContext {
    // The run's databases, each opened on first use: databases()->perYear(), ->contracts(), ->tracking(),
    // ->earlierYear("88"). May give nullptr before start-up.
    std::function<db::Connections *()> connections;
    std::function<SessionFacts()> facts;
    // user_sabt, date_sabt and time_sabt of a row written now.
    std::function<AuditStamp()> auditStamp;
    // The session's rights test. Without one every guarded action is refused, never allowed.
    std::function<RightsOutcome(const RightsRequest &)> rightsTest;
    // Tells whether a typed text is the code asked before deletes and unlocks (a setting of the
    // installation, which may be stored hashed, so the kit never sees the code itself).
    std::function<bool(const QString &)> confirmationCodeMatches;
    // Where the notices and other windows are found; may be null in tests.
    WindowRegistry *registry = nullptr;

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
