// A spreadsheet layout printed on one page that grows with its rows, so an export keeps every row on one sheet
// without page breaks.
#pragma once

#include "report/report_template.h"

namespace vartash::reports::chapters {

// Makes the template's page tall enough for its fixed bands and `rows` master bands (never shorter than designed).
void fitPageToRows(report::ReportTemplate &reportTemplate, int rows);

} // namespace vartash::reports::chapters
