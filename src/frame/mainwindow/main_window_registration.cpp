/*
 * Hands the window registry one factory for each of six windows, keyed by window id. Each factory
 * creates its window with new when it is called and returns the bare pointer. Five of the
 * factories work on the one Session passed in; the about window takes nothing.
 */
#include "frame/mainwindow/main_window_registration.h"

#include "frame/mainwindow/about_window.h"
#include "frame/mainwindow/background_picture_window.h"
#include "frame/mainwindow/main_window.h"
#include "frame/messages/send_message_window.h"
#include "frame/startup/session.h"
#include "frame/messages/signed_in_users_window.h"
#include "frame/mainwindow/system_info_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDateTime>

namespace vartash::frame {

void registerMainWindowScreens(ui::WindowRegistry &registry, Session &session) {
    // The system information window shows when the program started, not when it was first opened.
    const QDateTime programStart = QDateTime::currentDateTime();
    // The factories copy this pointer and can run long after this function returns, so the session
    // has to outlive every call to them.
    Session *shared = &session;
    registry.registerWindow(ui::WindowId::MainWindow,
                            [shared](ui::WindowRegistry &r) -> QWidget * { return new MainWindow(*shared, r); });
    registry.registerWindow(ui::WindowId::BackgroundPicture, [shared](ui::WindowRegistry &r) -> QWidget * {
        return new BackgroundPictureWindow(*shared, r);
    });
    // The start time is captured by value because the local variable no longer exists once this
    // function has returned.
    registry.registerWindow(ui::WindowId::SystemInfo, [shared, programStart](ui::WindowRegistry &) -> QWidget * {
        return new SystemInfoWindow(*shared, programStart);
    });
    registry.registerWindow(ui::WindowId::About, [](ui::WindowRegistry &) -> QWidget * { return new AboutWindow; });
    registry.registerWindow(ui::WindowId::SignedInUsers, [shared](ui::WindowRegistry &r) -> QWidget * {
        return new SignedInUsersWindow(*shared, r);
    });
    registry.registerWindow(ui::WindowId::SendMessage,
                            [shared](ui::WindowRegistry &) -> QWidget * { return new SendMessageWindow(*shared); });
}

} // namespace vartash::frame
