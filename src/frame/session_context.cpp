/*
 * Builds the context through which the kit's windows reach the session, as callbacks that run the
 * session's own rules when a window calls them. The callbacks hold the session and clock by
 * reference, so both must outlive every copy of the context.
 */
#include "frame/session_context.h"

#include "common/persian_date.h"
#include "db/settings.h"
#include "frame/rights.h"

namespace vartash::frame {

ui::FormContext makeFormContext(Session &session, const Clock &clock)
{
    ui::FormContext context;
    context.auditStamp = [&session, &clock] {
        return AuditStamp::make(session.user.name, session.organisation.dateOfDay, clock);
    };
    context.rightsTest = [&session](const ui::RightsRequest &request) {
        // Any request text other than "delet" is tested as Insert.
        const Right right = request.right == QLatin1String("delet") ? Right::Delete : Right::Insert;
        // Keeps the cast within 1 to 8: a variant of 0 is tested as 1, and 12 as 8.
        const int number = qBound(1, request.variant, 8);
        switch (evaluateRights(session, static_cast<RightsVariant>(number), right)) {
        case RightsOutcome::Allowed:
        case RightsOutcome::ReadOnly:
            return ui::RightsOutcome::Allowed;
        case RightsOutcome::RefusedSilently:
            return ui::RightsOutcome::RefusedSilently;
        case RightsOutcome::RefusedNotice:
            break;
        }
        return ui::RightsOutcome::Refused;
    };
    // Without settings the callback stays unset; otherwise its own shared pointer keeps the
    // settings alive.
    if (session.settings) {
        std::shared_ptr<const db::InstallationSettings> settings = session.settings;
        context.confirmationCodeMatches = [settings](const QString &typed) {
            return settings->matchesSecret(db::Secret::ConfirmationCode, typed);
        };
    }
    context.registry = session.windows;
    return context;
}

ui::FormContext makeFormContext(Session &session)
{
    return makeFormContext(session, systemClock());
}

} // namespace vartash::frame
