#pragma once
// Lays a template out over the data in two passes (the second knows the number of pages and every
// page, group and report total), without painting: the result is a ReportDocument.
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/report_template.h"

namespace vartash::report {

ReportDocument layoutReport(const ReportTemplate &reportTemplate, const ReportData &data);

} // namespace vartash::report
