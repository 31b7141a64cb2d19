// Test support for the start-up, sign-in and rights windows: a throw-away embedded installation with a session,
// and a catcher that answers the modal boxes those windows raise.
#pragma once

#include "common/persian_date.h"
#include "frame/startup/session.h"
#include "ui/window_registry.h"
#include "template_installation.h"
#include "ui_test_support.h"

#include <QMessageBox>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace vartash::frame::testing {

// A fresh embedded installation in a temporary folder, its session and a registry with the frame's windows.
class FrameEnvironment {
public:
    explicit FrameEnvironment(const QString &editionId = QStringLiteral("vorn"));
    ~FrameEnvironment();

    // Runs the start-up sequence without the window; false when it failed.
    bool start();
    QString connectionPrefix() const { return m_prefix; }
    QString home() const { return m_home.dir.path(); }
    void writeIdFile(const QByteArray &text) const;
    void writeFile(const QString &path, const QByteArray &text) const;
    // Sets `sal` of the organisation record before start-up (opens the database on its own).
    void setFiscalYear(const QString &sal) const;

    QSqlDatabase db() const;
    // Adds a user row; the password is stored as given (a plain text like the old rows, unless hashed first).
    void addUser(const QString &name, const QString &password, const QString &acKardis = QStringLiteral("true"),
                 const QString &insert = QStringLiteral("true"), const QString &shahrstan = QStringLiteral("2")) const;
    QString userValue(const QString &name, const QString &column) const;
    int countRows(const QString &table, const QString &column = {}, const QString &value = {}) const;
    void addSessionRow(const QString &user, const QString &date) const;

    // Signs a user in through the rules (no window).
    bool signInAs(const QString &name, const QString &password);

    QString adminName() const;
    QString masterPassword() const;

    Session session;
    ui::WindowRegistry registry;
    TestClock clock;
    int exitRequests = 0;

private:
    vartash::testing::CopiedInstallation m_home; // filled with the template; start-up opens it
    QString m_prefix;
    QString m_sideConnection;
};

// The modal helper and the typing helper of every window test.
using vartash::ui::testing::ModalCatcher;
using vartash::ui::testing::typeText;

} // namespace vartash::frame::testing
