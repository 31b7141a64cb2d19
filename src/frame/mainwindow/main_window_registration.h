#pragma once

// Registers the windows of the main-window family (TForm1, TForm60, TForm24, TForm25, TForm19, TForm20)
// with the window registry, so the sign-in window and the navigation open them by name.

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::frame {

struct Session;

// Call once at start-up, after the session exists and before the sign-in window shows TForm1.
void registerMainWindowScreens(ui::WindowRegistry &registry, Session &session);

} // namespace vartash::frame
