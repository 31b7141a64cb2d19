#pragma once
// What the contract windows take from the session besides the kit's context: the code asked before a contract's
// number changes or a row is deleted.
#include "ui/report_window.h"
#include "ui/window_context.h"

#include <QString>

#include <functional>

namespace vartash::contracts {

// Setting that names the restricted user (empty: nobody).
inline const QString kRestrictedUserSetting = QStringLiteral("Contracts/restricted_user");
// Setting that names the payments officer signing the deposit refund sheet.
inline const QString kPaymentsOfficerSetting = QStringLiteral("Contracts/payments_officer");

struct ContractsContext : ui::WindowContext {
    std::function<bool(const QString &typed)> contractCodeMatches; // missing: every answer is wrong
};

// The context of a contract report window; also makes the contract templates loadable.
ui::WindowContext contractReportContext(const ContractsContext &context);

} // namespace vartash::contracts
