#pragma once
// Lays a template out over the data in two passes (the second knows the number of pages and every
// page, group and report total), without painting: the result is a ReportDocument.
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/report_template.h"

namespace vartash::report {

struct LayoutOptions {
    // Off: every text prints at its template's size in its cell as designed, neither shrunk, widened nor wrapped
    // further, and none is listed as unfit (the floor the cost of fitting is measured against).
    bool fitTexts = true;
};

ReportDocument layoutReport(const ReportTemplate &reportTemplate, const ReportData &data,
                            const LayoutOptions &options = {});

} // namespace vartash::report
