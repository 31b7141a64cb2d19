#pragma once
// A benchmark's SQLite file in the build folder, generated on the first run and reused afterwards, so that every
// run measures the same data.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cstdio>
#include <functional>

namespace vartash::bench {

inline QSqlDatabase openGeneratedFile(const QString &fileName, const QString &connectionName,
                                      const std::function<bool(const QSqlDatabase &, QString *)> &generate) {
    const QString path = QDir(QStringLiteral(VARTASH_BENCH_DATA_DIR)).filePath(fileName);
    const bool exists = QFileInfo::exists(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (!db.open()) qFatal("cannot open %s", qPrintable(path));
    if (!exists) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!generate(db, &error)) qFatal("generating %s failed: %s", qPrintable(path), qPrintable(error));
        fprintf(stderr, "generated %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
    }
    return db;
}

} // namespace vartash::bench
