#include "reports/projects/project_templates.h"

#include <QFile>
#include <QRegularExpression>

// Resources of a static library are registered by hand, outside any namespace.
static void registerProjectTemplates() {
    Q_INIT_RESOURCE(project_templates);
}

namespace vartash::reports {

QString projectTemplate(const QString &name) {
    static const bool registered = (registerProjectTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/projects/templates/") + name + QStringLiteral(".json");
}

report::ReportTemplate chapterTemplate(int slot) {
    const QString path = projectTemplate(QStringLiteral("projects_in_chapter"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("report template %s cannot be read", qPrintable(path));
    // The layout reads the columns of the first chapter; another chapter reads its own numbered columns.
    QString json = QString::fromUtf8(file.readAll());
    static const QRegularExpression firstChapter(QStringLiteral("\\b(atbar|takhsis|daryafti)1\\b"));
    json.replace(firstChapter, QStringLiteral("\\1") + QString::number(slot));
    json.replace(QStringLiteral("\"name\": \"projects_in_chapter\""),
                 QStringLiteral("\"name\": \"projects_in_chapter_%1\"").arg(slot));
    QString error;
    report::ReportTemplate made = report::ReportTemplate::fromJson(json.toUtf8(), &error);
    if (!made.isValid()) qFatal("report template %s: %s", qPrintable(path), qPrintable(error));
    return made;
}

} // namespace vartash::reports
