#include "common/bidi_text.h"
#include "report/print_request.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace vartash::report {

namespace {

using PrintEntry = int (*)(const PrintRequest *, QWidget *);

constexpr const char *kModuleFile = "libvartash_print.so";

// The module beside the program; a test or a tool run from the build finds it where the build put it.
QStringList modulePlaces() {
    QStringList places;
    if (QCoreApplication::instance())
        places << QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kModuleFile));
#ifdef VARTASH_PRINT_MODULE_BUILD_PATH
    places << QStringLiteral(VARTASH_PRINT_MODULE_BUILD_PATH);
#endif
    return places;
}

// Loaded once per run and kept: a second print finds it ready.
PrintEntry loadEntry(QString *error) {
    static PrintEntry entry = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QString place;
        for (const QString &candidate : modulePlaces()) {
            if (QFileInfo(candidate).isFile()) {
                place = candidate;
                break;
            }
        }
        if (place.isEmpty()) {
            failure = QStringLiteral("ماژول چاپ (%1) كنار برنامه نيست").arg(leftToRight(QLatin1String(kModuleFile)));
        } else if (void *module = dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL)) {
            entry = reinterpret_cast<PrintEntry>(dlsym(module, "vartash_print_with_dialog"));
            if (!entry) failure = QStringLiteral("ماژول چاپ %1 كامل نيست").arg(leftToRight(place));
        } else {
            failure = QStringLiteral("ماژول چاپ %1 بار نشد:\n%2")
                          .arg(leftToRight(place), leftToRight(QString::fromLocal8Bit(dlerror())));
        }
    }
    if (!entry && error) *error = failure;
    return entry;
}

} // namespace

PrintOutcome printWithDialog(const PrintRequest &request, QWidget *parent, QString *error) {
    const PrintEntry entry = loadEntry(error);
    if (!entry) return PrintOutcome::Failed;
    const int outcome = entry(&request, parent);
    return outcome == int(PrintOutcome::Printed)     ? PrintOutcome::Printed
           : outcome == int(PrintOutcome::Cancelled) ? PrintOutcome::Cancelled
                                                     : PrintOutcome::Failed;
}

} // namespace vartash::report
