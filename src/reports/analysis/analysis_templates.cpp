/*
 * Finds report templates among the compiled-in resources, fills them with data and shows the
 * result. buildPrint() loads a template through analysisTemplate(), which registers the resources
 * on first use, and attaches rows, organisation record and parameters. showPrint() then hands the
 * finished print to a preview.
 */
#include "reports/analysis/analysis_templates.h"

#include "report/report_preview.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerAnalysisTemplates() {
    Q_INIT_RESOURCE(analysis_templates);
}

namespace vartash::reports::analysis {

QString analysisTemplate(const QString &name) {
    // A static local is initialised once, so the comma expression registers the resources on the
    // first call only.
    static const bool registered = (registerAnalysisTemplates(), true);
    Q_UNUSED(registered);
    // For example, the name "x" gives ":/reports/analysis/templates/x.json".
    return QStringLiteral(":/reports/analysis/templates/") + name + QStringLiteral(".json");
}

void showPrint(const ui::WindowContext &context, const ui::ReportPrint &print, QWidget *parent) {
    if (context.preview)
        context.preview(print.reportTemplate, print.data, parent);
    else
        report::ReportPreview::preview(print.reportTemplate, print.data, parent);
}

std::optional<ui::ReportPrint> buildPrint(const QSqlDatabase &db, const QString &templateName,
                                          const report::ReportDataset &rows, const QVariantMap &parameters,
                                          QString *error) {
    // Read first, so a database failure returns before the template is loaded.
    const auto organisation = ui::organisationDataset(db, parameters, error);
    if (!organisation) return std::nullopt;
    ui::ReportPrint print{ui::loadReportTemplate(analysisTemplate(templateName)), {}};
    // The rows go under the dataset name the template declares as its master, or "rows" when it
    // declares none.
    print.data.setDataset(print.reportTemplate.masterDataset.isEmpty() ? QStringLiteral("rows")
                                                                       : print.reportTemplate.masterDataset,
                          rows);
    print.data.setDataset(QStringLiteral("masolin"), *organisation);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) print.data.setParameter(it.key(), it.value());
    return print;
}

} // namespace vartash::reports::analysis
