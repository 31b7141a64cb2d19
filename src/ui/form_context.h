// What a data window needs from the running session, handed in so the kit depends on no frame code.
#pragma once

#include "common/audit_stamp.h"

#include <QString>

#include <functional>

namespace vartash::ui {

class WindowRegistry;

// One rights test a window runs before an action: the right's column (`insert`, `delet`, ...)
// and the variant of the test, which the session's rights module interprets.
struct RightsRequest {
    QString right = QStringLiteral("insert");
    int variant = 1;
};

enum class RightsOutcome {
    Allowed,
    Refused,          // the access-restricted notice is shown and the action stops
    RefusedSilently,  // the action stops without a message
};

struct FormContext {
    // user_sabt, date_sabt and time_sabt of a row written now.
    std::function<AuditStamp()> auditStamp;
    // The session's rights test. Without one every guarded action is refused, never allowed.
    std::function<RightsOutcome(const RightsRequest &)> rightsTest;
    // Tells whether a typed text is the code asked before deletes and unlocks (a setting of the
    // installation, which may be stored hashed, so the kit never sees the code itself).
    std::function<bool(const QString &)> confirmationCodeMatches;
    // Where the notices and other windows are found; may be null in tests.
    WindowRegistry *registry = nullptr;
};

} // namespace vartash::ui
