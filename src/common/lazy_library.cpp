#include "common/lazy_library.h"

#include <QFile>
#include <QtGlobal>

#include <dlfcn.h>

namespace vartash::lazy_library_detail {

void *open(const QString &fileName, QString *error) {
    // Opened for the rest of the run: the addresses taken from it stay valid whoever holds them.
    void *handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("%s", dlerror());
        *error = QStringLiteral("کتابخانه «%1» بارگذاری نشد").arg(fileName);
    }
    return handle;
}

void *find(void *handle, const QString &fileName, const char *name, QString *error) {
    void *address = dlsym(handle, name);
    if (!address && error->isEmpty())
        *error = QStringLiteral("تابع «%1» در کتابخانه «%2» پیدا نشد").arg(QString::fromLatin1(name), fileName);
    return address;
}

} // namespace vartash::lazy_library_detail
