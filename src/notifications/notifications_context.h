// What the notification and distribution windows need from the running session.
#pragma once

#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/window_context.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::notifications {

struct NotificationsContext {
    ui::WindowContext form;
    // The per-year database, opened on first use.
    std::function<QSqlDatabase()> perYear;

    // Shows a laid-out printout modally; empty: the report preview. Tests replace it to see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> preview = {};

    QSqlDatabase database() const { return perYear ? perYear() : QSqlDatabase(); }
};

} // namespace vartash::notifications
