// Files and folders created while one of these lives are readable by their owner only: the data files, the data
// folder and the settings file hold the office's data and the database credentials.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace vartash::db {

class OwnerOnlyFiles {
public:
    OwnerOnlyFiles() : m_previous(::umask(077)) {}
    ~OwnerOnlyFiles() { ::umask(m_previous); }
    OwnerOnlyFiles(const OwnerOnlyFiles &) = delete;
    OwnerOnlyFiles &operator=(const OwnerOnlyFiles &) = delete;

private:
    mode_t m_previous;
};

// Writes a file readable by its owner only, whole, its bytes on the disk before it returns; false when any byte
// could not be written.
bool writeFileWhole(const QString &path, const QByteArray &bytes);

} // namespace vartash::db
