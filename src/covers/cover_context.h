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

// The values the expense browser hands a cover window to show or start the cover of one of its lines: the trust
// cover goes by the project, the temporary and the contractual cover by the contract code and number.
namespace linekeys {
inline const QString project = QStringLiteral("proje");
inline const QString contractCode = QStringLiteral("k_g");
inline const QString contract = QStringLiteral("garardad");
inline const QString remittance = QStringLiteral("havala");
inline const QString remittanceDate = QStringLiteral("t_havala");
inline const QString statementType = QStringLiteral("noe_sorat_vaziyat");
inline const QString chapter = QStringLiteral("fasl_pardakhti");
inline const QString description = QStringLiteral("sharh_pardakht");
inline const QString code = QStringLiteral("cod");
inline const QString amount = QStringLiteral("mablag");
} // namespace linekeys

inline bool CoverContext::isRestrictedUser() const {
    const auto arabicYeh = [](QString name) { return name.replace(QChar(0x06CC), QChar(0x064A)); };
    const QString user = arabicYeh(session().userName);
    const QStringList restricted = settings(settingkeys::restrictedUser);
    for (const QString &name : restricted)
        if (!name.isEmpty() && arabicYeh(name) == user) return true;
    return false;
}

} // namespace vartash::covers
