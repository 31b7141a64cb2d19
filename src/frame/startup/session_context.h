// Hands the session to the data windows: databases, date of the day, edition, rights test, audit stamp, registry.
#pragma once

#include "frame/startup/session.h"
#include "ui/window_context.h"

namespace vartash {
class Clock;
}

namespace vartash::frame {

// The kit's context for a data window of this session. The rights test reads the session at each call, so a
// window built before sign-in sees the user who is signed in when it acts.
ui::WindowContext makeWindowContext(Session &session, const Clock &clock);
ui::WindowContext makeWindowContext(Session &session);

} // namespace vartash::frame
