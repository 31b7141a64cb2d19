#pragma once
// What the cover windows need from the running session, handed in so they depend on no frame code: the kit's
// context (audit stamp, rights test, confirmation code, registry, the fiscal year and who is signed in), the
// databases, today's date, the installation's lists, and the credit-source pick list.
#include "common/persian_date.h"
#include "db/connections.h"
#include "ui/window_context.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace vartash::covers {

// A credit source chosen in the pick list.
struct SourceChoice {
    QString code;  // `Cod`
    QString title; // `Manb`
};

struct CoverContext {
    ui::WindowContext form;
    // Databases of the caller's own in place of the session's (tests); empty: the context's databases.
    std::function<QSqlDatabase()> perYearDatabase;
    std::function<QSqlDatabase()> contractsDatabase;
    const Clock *clock = &systemClock();
    // A list or value of the installation's settings ("Covers/banks"); empty when not set.
    std::function<QStringList(const QString &key)> settingList;
    // The credit-source pick list asked in a mode ("TForm10.Button23"); nothing when cancelled.
    std::function<std::optional<SourceChoice>(QWidget *parent, const QString &mode)> pickSource;

    QSqlDatabase perYear() const { return database(perYearDatabase, db::DatabaseRole::PerYear); }
    // The configured user for whom the edit command does nothing, written with the Persian or the Arabic yeh.
    bool isRestrictedUser() const;
    QSqlDatabase contracts() const { return database(contractsDatabase, db::DatabaseRole::Contracts); }

private:
    QSqlDatabase database(const std::function<QSqlDatabase()> &own, db::DatabaseRole role) const {
        if (own) return own();
        db::Connections *databases = form.databases();
        return databases ? databases->database(role) : QSqlDatabase();
    }
};

// Setting keys of the installation for the cover windows' lists.
namespace settingkeys {
inline const QString insuranceAccounts = QStringLiteral("Covers/insurance_accounts");
inline const QString branches = QStringLiteral("Covers/social_security_branches");
inline const QString banks = QStringLiteral("Covers/banks");
inline const QString restrictedUser = QStringLiteral("Covers/restricted_user"); // may not use the edit command
} // namespace settingkeys

inline bool CoverContext::isRestrictedUser() const {
    const auto arabicYeh = [](QString name) { return name.replace(QChar(0x06CC), QChar(0x064A)); };
    const QString user = arabicYeh(form.session().userName);
    const QStringList restricted = settingList ? settingList(settingkeys::restrictedUser) : QStringList();
    for (const QString &name : restricted)
        if (!name.isEmpty() && arabicYeh(name) == user) return true;
    return false;
}

} // namespace vartash::covers
