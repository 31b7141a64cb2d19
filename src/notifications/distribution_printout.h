// The one-page printout of a distribution row: the row shown, the organisation record and the window's title.
#pragma once

#include "report/report_data.h"
#include "report/report_template.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::notifications {

struct DistributionPrint {
    report::ReportTemplate reportTemplate;
    report::ReportData data;
};

// The printout of the cursor's current row under `title`; nullopt with *error when the organisation record could
// not be read.
std::optional<DistributionPrint> distributionPrint(const QSqlDatabase &db, const db::RecordCursor &rows,
                                                   const QString &title, QString *error);

// The resource path of a template of this subsystem (its resources registered first), and the template itself.
QString notificationTemplatePath(const QString &name);
report::ReportTemplate notificationTemplate(const QString &name);

} // namespace vartash::notifications
