// Registers every window of the application frame with the run's window registry.
#pragma once

#include <functional>

namespace vartash {
class Clock;
}

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::frame {

struct Session;

// Registers the sign-in window TForm16, the rights editor TForm18, the organisation record TForm23, the two
// notices and the main-window family (TForm1 and its windows); sets session.windows. exitProgram runs when the
// user leaves the program from the sign-in window (normally QApplication::quit).
void registerFrameWindows(ui::WindowRegistry &registry, Session &session, const Clock &clock,
                          std::function<void()> exitProgram);

} // namespace vartash::frame
