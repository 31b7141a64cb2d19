#include "frame/mainwindow/main_window_registration.h"

#include "frame/mainwindow/about_window.h"
#include "frame/mainwindow/background_picture_window.h"
#include "frame/mainwindow/main_window.h"
#include "frame/messages/send_message_window.h"
#include "frame/startup/session.h"
#include "frame/messages/signed_in_users_window.h"
#include "frame/mainwindow/system_info_window.h"
#include "ui/window_registry.h"

#include <QDateTime>

namespace vartash::frame {

void registerMainWindowScreens(ui::WindowRegistry &registry, Session &session) {
    // The system information window shows when the program started, not when it was first opened.
    const QDateTime programStart = QDateTime::currentDateTime();
    Session *shared = &session;
    registry.registerWindow(QStringLiteral("TForm1"),
                            [shared](ui::WindowRegistry &r) -> QWidget * { return new MainWindow(*shared, r); });
    registry.registerWindow(QStringLiteral("TForm60"), [shared](ui::WindowRegistry &r) -> QWidget * {
        return new BackgroundPictureWindow(*shared, r);
    });
    registry.registerWindow(QStringLiteral("TForm24"), [shared, programStart](ui::WindowRegistry &) -> QWidget * {
        return new SystemInfoWindow(*shared, programStart);
    });
    registry.registerWindow(QStringLiteral("TForm25"),
                            [](ui::WindowRegistry &) -> QWidget * { return new AboutWindow; });
    registry.registerWindow(QStringLiteral("TForm19"), [shared](ui::WindowRegistry &r) -> QWidget * {
        return new SignedInUsersWindow(*shared, r);
    });
    registry.registerWindow(QStringLiteral("TForm20"),
                            [shared](ui::WindowRegistry &) -> QWidget * { return new SendMessageWindow(*shared); });
}

} // namespace vartash::frame
