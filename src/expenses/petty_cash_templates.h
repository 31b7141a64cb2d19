// The templates of the petty-cash, prepayment-balance and fund-request reports, compiled into the program.
#pragma once

#include <QString>

namespace vartash::expenses {

// Resource path of a template of these reports by its file name without ".json".
QString balanceReportTemplate(const QString &name);

} // namespace vartash::expenses
