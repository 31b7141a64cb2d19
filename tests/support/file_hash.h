// A file's bytes as their SHA-256, for tests that show a refused write left a database file exactly as it was.
#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <string>

namespace vartash::testing {

// The SHA-256 of the file's bytes, in hex; empty when it cannot be read.
inline std::string fileHash(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace vartash::testing
