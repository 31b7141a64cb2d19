// Hands the session to the kit's data windows: audit stamp, rights test, confirmation code, registry.
#pragma once

#include "frame/session.h"
#include "ui/form_context.h"

namespace vartash {
class Clock;
}

namespace vartash::frame {

// The kit's context for a data window of this session. The rights test reads the session at each call, so a
// window built before sign-in sees the user who is signed in when it acts.
ui::FormContext makeFormContext(Session &session, const Clock &clock);
ui::FormContext makeFormContext(Session &session);

} // namespace vartash::frame
