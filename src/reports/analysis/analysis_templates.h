// Where the analysis reports' templates are found among the program's resources, and how a print is shown.
#pragma once

#include "ui/report_window.h"

#include <QString>

namespace vartash::reports::analysis {

// The resource path of a template by its file name without ".json"; the resources are registered on first use.
QString analysisTemplate(const QString &name);

// Shows the print through the context's preview (tests capture it), or the program's preview.
void showPrint(const ui::WindowContext &context, const ui::ReportPrint &print, QWidget *parent);

// A print of a template over rows, the organisation record and parameters; nullopt with *error on a database
// failure.
std::optional<ui::ReportPrint> buildPrint(const QSqlDatabase &db, const QString &templateName,
                                          const report::ReportDataset &rows, const QVariantMap &parameters,
                                          QString *error);

} // namespace vartash::reports::analysis
