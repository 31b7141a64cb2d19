// Every window of the program, registered by name with the contexts it works in, as the program starts them.
#pragma once

#include "frame/startup/session.h"
#include "ui/window_registry.h"

namespace vartash {

// Registers every window of the program on `registry`; the windows reach the session (which must outlive the
// registry's windows) through their contexts.
void registerProgramWindows(ui::WindowRegistry &registry, frame::Session &session);

} // namespace vartash
