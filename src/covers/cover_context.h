#pragma once
// What the cover windows need from the running session besides the kit's context: the credit-source pick list.
#include "ui/window_context.h"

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

struct CoverContext : ui::WindowContext {
    // The credit-source pick list asked in a mode ("TForm10.Button23"); nothing when cancelled.
    std::function<std::optional<SourceChoice>(QWidget *parent, const QString &mode)> pickSource;

    // The configured user for whom the edit command does nothing, written with the Persian or the Arabic yeh.
    bool isRestrictedUser() const;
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
    const QString user = arabicYeh(session().userName);
    const QStringList restricted = settings(settingkeys::restrictedUser);
    for (const QString &name : restricted)
        if (!name.isEmpty() && arabicYeh(name) == user) return true;
    return false;
}

} // namespace vartash::covers
