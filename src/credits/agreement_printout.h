// The printouts of one credit agreement, of a project or of a plan: the row's codes and titles, its ten chapter
// lines and its stored totals, printed through the kit's print command.
#pragma once

#include "report/report_data.h"

#include <QTime>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::credits {

// The templates "موافقتنامه پروژه" and "موافقتنامه طرح".
inline const QString kProjectAgreementTemplate = QStringLiteral(":/credits/templates/project_agreement.json");
inline const QString kPlanAgreementTemplate = QStringLiteral(":/credits/templates/plan_agreement.json");

// Datasets "row" (the current credit row) and "lines" (code, title, credit, allocation, received per chapter slot), and
// the parameter "time" (the time of printing). Makes the templates readable too.
report::ReportData agreementPrintData(const db::RecordCursor &row, const QTime &printedAt);

} // namespace vartash::credits
