/*
 * Fills the window registry with the frame's factories and links the main window to the password
 * change. The sign-in, rights and organisation windows are registered here, while the notices and
 * the main-window family come from their own registration functions. The factories share one
 * session and one clock.
 */
#include "frame/frame_windows.h"

#include "frame/mainwindow/main_window.h"
#include "frame/mainwindow/main_window_registration.h"
#include "frame/mainwindow/organisation_record_window.h"
#include "frame/signin/password_change.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/startup/session.h"
#include "frame/startup/session_context.h"
#include "frame/signin/sign_in_window.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

namespace vartash::frame {

void registerFrameWindows(ui::WindowRegistry &registry, Session &session, const Clock &clock,
                          std::function<void()> exitProgram) {
    session.windows = &registry;
    // The lambdas keep these plain pointers, so session and clock must outlive the registry and
    // every window it builds.
    Session *shared = &session;
    const Clock *sharedClock = &clock;

    ui::registerNoticeWindows(registry);
    registry.registerWindow(ui::WindowId::SignIn, [shared, sharedClock, exitProgram](ui::WindowRegistry &) {
        auto *window = new SignInWindow(*shared, *sharedClock);
        // An empty function is allowed and leaves exitRequested unconnected. The window is also
        // the connection's context, so the link ends with it.
        if (exitProgram) QObject::connect(window, &SignInWindow::exitRequested, window, exitProgram);
        return static_cast<QWidget *>(window);
    });
    registry.registerWindow(RightsEditorWindow::kName,
                            [shared](ui::WindowRegistry &) -> QWidget * { return new RightsEditorWindow(*shared); });
    registry.registerWindow(OrganisationRecordWindow::kName, [shared, sharedClock](ui::WindowRegistry &) -> QWidget * {
        // The context is made inside the factory, so it reflects the session as it is when the
        // window is built, not at registration.
        return new OrganisationRecordWindow(makeWindowContext(*shared, *sharedClock));
    });

    registerMainWindowScreens(registry, session);

    // The main window offers the password change of this module.
    QObject::connect(&registry, &ui::WindowRegistry::windowBuilt, &registry,
                     [shared](const QString &name, QWidget *window) {
                         // The signal reports windows by name, so others are passed over before
                         // the cast.
                         if (name != ui::windowName(ui::WindowId::MainWindow)) return;
                         if (auto *main = qobject_cast<MainWindow *>(window))
                             main->setPasswordChange([shared](QWidget *parent) { runPasswordChange(parent, *shared); });
                     });
}

} // namespace vartash::frame
