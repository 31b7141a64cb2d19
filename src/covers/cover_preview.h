#pragma once
// Showing a cover paper: the organisation row with this print's own values laid over it (never stored), then the
// template in the preview, or through a caller's hook (tests see what would print).
#include "report/report_data.h"
#include "report/report_template.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace vartash::covers {

using PreviewHook = std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)>;

// False with a warning shown when the organisation row cannot be read.
bool previewWithOrganisation(const QSqlDatabase &perYear, const QVariantMap &organisationValues,
                             report::ReportData data, const QString &templatePath, const PreviewHook &hook,
                             QWidget *parent);

} // namespace vartash::covers
