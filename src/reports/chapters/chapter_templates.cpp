#include "reports/chapters/chapter_templates.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerChapterTemplates() {
    Q_INIT_RESOURCE(chapter_templates);
}

namespace vartash::reports::chapters {

QString chapterTemplate(const QString &name) {
    static const bool registered = (registerChapterTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/chapters/templates/") + name + QStringLiteral(".json");
}

} // namespace vartash::reports::chapters
