// Where the chapter reports' templates are found among the program's resources.
#pragma once

#include <QString>

namespace vartash::reports::chapters {

// The resource path of a template by its file name without ".json"; the resources are registered on first use.
QString chapterTemplate(const QString &name);

} // namespace vartash::reports::chapters
