/*
 * Turns the outcome of the rights test into a yes or no for a window, showing the notice only for
 * the refusal that calls for one.
 */
#include "frame/rights/rights_notice.h"

#include "ui/notices.h"

namespace vartash::frame {

bool checkRights(QWidget *parent, const Session &session, RightsVariant variant, Right right, bool *readOnly,
                 ReadOnlyBypass readOnlyBypass) {
    const RightsOutcome outcome = evaluateRights(session, variant, right, readOnlyBypass);
    // Written on refusals too, so the flag is false unless the outcome is ReadOnly.
    if (readOnly) *readOnly = outcome == RightsOutcome::ReadOnly;
    switch (outcome) {
    case RightsOutcome::Allowed:
    case RightsOutcome::ReadOnly:
        return true;
    case RightsOutcome::RefusedNotice:
        ui::showAccessRestricted(session.windows, parent);
        return false;
    case RightsOutcome::RefusedSilently:
        return false;
    }
    return false;
}

} // namespace vartash::frame
