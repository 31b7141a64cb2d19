// The Print command of the data windows: a template, the window's data, and what every printout of the office
// carries (the organisation record's columns and the date of the day as parameters), handed to the preview.
#pragma once

#include "report/report_data.h"
#include "ui/window_context.h"

#include <QString>

#include <functional>

class QAbstractItemModel;
class QWidget;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::report {
class ReportTemplate;
}

namespace vartash::ui {

void setReportPresenter(ReportPresenter presenter);

// The current row of a cursor (its pending edit as typed), or all its rows, as a dataset.
report::ReportDataset datasetOfCursor(const db::RecordCursor &cursor, bool currentRowOnly);

// Loads the template, adds the organisation record `masolin` (its columns become parameters) and the date of the
// day (parameter "date") to `data`, shows the please-wait notice and the preview. A template that cannot be read
// or an organisation record that cannot be read gives a Persian message; returns false then. A `title` names the
// printout in place of the template's own (preview, print queue, exports), where one template serves several lists.
bool printReport(QWidget *parent, const WindowContext &context, const QString &templatePath, report::ReportData data,
                 const QString &title = {});

} // namespace vartash::ui
