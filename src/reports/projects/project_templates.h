// Where the project reports' templates are found among the program's resources.
#pragma once

#include "report/report_template.h"

#include <QString>

namespace vartash::reports {

// The resource path of a template by its file name without ".json"; the resources are registered on first use.
QString projectTemplate(const QString &name);

// The projects-in-one-chapter template over the columns of a chapter slot (1 .. 10): one template a chapter, made
// from the one layout so that the ten cannot drift apart.
report::ReportTemplate chapterTemplate(int slot);

} // namespace vartash::reports
