#pragma once
// What the expense windows need from the running session, handed in so they depend on no frame code.
#include "db/connections.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace vartash::expenses {

// The setting that names the restricted user of the expense windows (empty: nobody is restricted).
inline const QString kRestrictedUserSetting = QStringLiteral("Expenses/restricted_user");

struct ExpensesContext {
    // The session as the kit sees it: databases, rights test, confirmation code, registry, who is signed in.
    ui::WindowContext form;
    // Databases of the caller's own in place of the session's (tests); empty: the context's databases.
    std::function<QSqlDatabase()> perYearDatabase = {};
    std::function<QSqlDatabase()> contractsDatabase = {};
    // The configured restricted user's name; empty when none is configured.
    std::function<QString()> restrictedUser = {};
    // An installation setting by key (the office's fixed texts of letters, the entry window's configured texts);
    // empty when none is handed in.
    std::function<QString(const QString &key)> settingValue = {};
    // The tracking database of the caller's own in place of the session's (tests).
    std::function<QSqlDatabase()> trackingDatabase = {};

    QSqlDatabase perYear() const { return database(perYearDatabase, db::DatabaseRole::PerYear); }
    QSqlDatabase contracts() const { return database(contractsDatabase, db::DatabaseRole::Contracts); }
    QString restrictedUserName() const { return restrictedUser ? restrictedUser() : QString(); }
    QSqlDatabase tracking() const { return database(trackingDatabase, db::DatabaseRole::Tracking); }
    QString setting(const QString &key) const { return settingValue ? settingValue(key) : QString(); }

private:
    QSqlDatabase database(const std::function<QSqlDatabase()> &own, db::DatabaseRole role) const {
        if (own) return own();
        db::Connections *databases = form.databases();
        return databases ? databases->database(role) : QSqlDatabase();
    }
};

// Registers the expense browser, the notes window, the flagged-party warning and the petty-cash, prepayment
// balance and fund request reports under their window names.
void registerExpenseWindows(ui::WindowRegistry &registry, const ExpensesContext &context);

} // namespace vartash::expenses
