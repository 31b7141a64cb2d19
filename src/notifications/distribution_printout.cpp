/*
 * Gathers what a distribution row's printout needs: the cursor's row, the organisation record and
 * the title, paired with a JSON template read from the Qt resources.
 */
#include "notifications/distribution_printout.h"

#include "ui/print_report.h"
#include "ui/report_window.h"

#include <QTime>

// Kept outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initNotificationTemplates() {
    Q_INIT_RESOURCE(notification_templates);
}

namespace vartash::notifications {

QString notificationTemplatePath(const QString &name) {
    // The static makes the registration run once, on the first request for a path and before that
    // path is used.
    static const bool registered = (initNotificationTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/notifications/templates/%1.json").arg(name);
}

report::ReportTemplate notificationTemplate(const QString &name) {
    return ui::loadReportTemplate(notificationTemplatePath(name));
}

std::optional<DistributionPrint> distributionPrint(const QSqlDatabase &db, const db::RecordCursor &rows,
                                                   const QString &title, QString *error) {
    const QVariantMap parameters{{QStringLiteral("title"), title}};
    const auto organisation = ui::organisationDataset(db, parameters, error);
    // Without the organisation record the print is given up before the template is loaded.
    if (!organisation) return std::nullopt;
    DistributionPrint print{notificationTemplate(QStringLiteral("distribution")), {}};
    print.data.setDataset(QStringLiteral("rows"), ui::datasetOfCursor(rows, true));
    print.data.setDataset(QStringLiteral("masolin"), *organisation);
    print.data.setParameter(QStringLiteral("title"), title);
    return print;
}

} // namespace vartash::notifications
