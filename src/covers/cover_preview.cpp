/*
 * Lays the organisation row into the report data and shows the template, through the hook when one
 * is given. If the row cannot be built, it warns and returns false before any template is loaded.
 * True means the preview or hook was called, not that anything was printed.
 */
#include "covers/cover_preview.h"

#include "report/report_preview.h"
#include "ui/message_box.h"
#include "ui/report_window.h"

using namespace Qt::StringLiterals;

namespace vartash::covers {

bool previewWithOrganisation(const QSqlDatabase &perYear, const QVariantMap &organisationValues,
                             report::ReportData data, const QString &templatePath, const PreviewHook &hook,
                             QWidget *parent) {
    QString error;
    const auto organisation = ui::organisationDataset(perYear, organisationValues, &error);
    if (!organisation) {
        ui::showWarning(parent, error);
        return false;
    }
    // `data` is this function's own copy, so the caller's report data does not gain the dataset.
    data.setDataset(u"masolin"_s, *organisation);
    const report::ReportTemplate reportTemplate = ui::loadReportTemplate(templatePath);
    if (hook)
        hook(reportTemplate, data, parent);
    else
        report::ReportPreview::preview(reportTemplate, data, parent);
    return true;
}

} // namespace vartash::covers
