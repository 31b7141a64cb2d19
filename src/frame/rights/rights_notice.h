// The rights test as a window asks it: the access-restricted notice comes with a refusal.
#pragma once

#include "frame/rights/rights.h"

class QWidget;

namespace vartash::frame {

// For windows: runs the test and shows the access-restricted notice on RefusedNotice.
// Returns true when the action may go on (Allowed or ReadOnly; ask readOnly for which).
bool checkRights(QWidget *parent, const Session &session, RightsVariant variant, Right right = Right::Insert,
                 bool *readOnly = nullptr, ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon);

} // namespace vartash::frame
