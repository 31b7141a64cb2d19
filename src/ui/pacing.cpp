/*
 * Shortens a pacing interval to an environment override, read once, never lengthening it.
 */
#include "ui/pacing.h"

#include <QtGlobal>

namespace vartash::ui {

int paceMs(int designedMs) {
    static const int fast = qEnvironmentVariableIntValue("VARTASH_PACE_MS");
    return fast > 0 ? qMin(fast, designedMs) : designedMs;
}

} // namespace vartash::ui
