#pragma once
// What the contract windows take from the session: the kit's window context, the two databases, the code asked
// before a contract's number changes or a row is deleted, and the restricted user's name.
#include "ui/window_context.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace vartash::contracts {

// Setting that names the restricted user (empty: nobody).
inline const QString kRestrictedUserSetting = QStringLiteral("Contracts/restricted_user");

struct ContractsContext {
    ui::WindowContext form;
    std::function<QSqlDatabase()> contractsDatabase; // default: the session's contracts connection
    std::function<QSqlDatabase()> perYearDatabase;   // default: the session's per-year connection
    std::function<bool(const QString &typed)> contractCodeMatches; // missing: every answer is wrong
    std::function<QString()> restrictedUser;                       // missing: nobody

    QSqlDatabase contracts() const;
    QSqlDatabase perYear() const;
};

} // namespace vartash::contracts
