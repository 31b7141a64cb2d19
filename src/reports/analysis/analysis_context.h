// What the analysis windows take from the running session: the report-window context and the contracts database.
#pragma once

#include "reports/analysis/analysis_tables.h"
#include "ui/report_window.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::reports::analysis {

struct AnalysisContext {
    ui::ReportWindowContext report;
    // The contracts database (`gharardadha`), opened on first use; may be invalid.
    std::function<QSqlDatabase()> contracts;
};

} // namespace vartash::reports::analysis
