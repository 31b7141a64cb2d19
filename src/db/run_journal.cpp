#include "db/run_journal.h"

#include "db/row_reader.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QtDebug>

#include <cstring>
#include <optional>

#include <sqlite3.h>

namespace vartash::db {

namespace {

constexpr quint32 kJournalMagic = 0x56525231; // "VRR1"
constexpr qint32 kJournalVersion = 1;
const QLatin1String kJournalSuffix("-run");

// A value as the driver reads and binds it: a whole number, a double, text, bytes or null. An empty text stays a
// text, so that it is bound as one.
QVariant valueOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const QString s = QString::fromUtf8(text, sqlite3_value_bytes(v));
        return QVariant(s.isEmpty() ? QStringLiteral("") : s);
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

} // namespace

// One row the write inserted, changed or deleted.
struct RunRowChange {
    QString table;
    qint32 op = 0; // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    qint64 oldRowid = 0, newRowid = 0;
    QVariantList before, after; // the row's columns in their order; empty where there is no row
};

QDataStream &operator<<(QDataStream &out, const RunRowChange &c) {
    return out << c.table << c.op << c.oldRowid << c.newRowid << c.before << c.after;
}
QDataStream &operator>>(QDataStream &in, RunRowChange &c) {
    return in >> c.table >> c.op >> c.oldRowid >> c.newRowid >> c.before >> c.after;
}

struct RunRecorder::Changes {
    sqlite3 *handle = nullptr;
    QString file; // empty for a database in memory
    QList<RunRowChange> rows;
};

namespace {

void recordRow(void *changes, sqlite3 *handle, int op, const char *database, const char *table, sqlite3_int64 oldRowid,
               sqlite3_int64 newRowid) {
    // The database's own tables (the last numbers of AUTOINCREMENT) follow the rows themselves.
    if (std::strcmp(database, "main") != 0 || std::strncmp(table, "sqlite_", 7) == 0) return;
    RunRowChange row;
    row.table = QString::fromUtf8(table);
    row.op = op;
    row.oldRowid = oldRowid;
    row.newRowid = newRowid;
    const int columns = sqlite3_preupdate_count(handle);
    for (int i = 0; i < columns; ++i) {
        sqlite3_value *v = nullptr;
        if (op != SQLITE_INSERT && sqlite3_preupdate_old(handle, i, &v) == SQLITE_OK) row.before << valueOf(v);
        if (op != SQLITE_DELETE && sqlite3_preupdate_new(handle, i, &v) == SQLITE_OK) row.after << valueOf(v);
    }
    static_cast<RunRecorder::Changes *>(changes)->rows << row;
}

} // namespace

RunRecorder::RunRecorder(const QSqlDatabase &db) : m_changes(std::make_unique<Changes>()) {
    const QString name = db.databaseName();
    if (name.isEmpty() || name == QLatin1String(":memory:") || name.startsWith(QLatin1String("file::memory:"))) return;
    m_changes->handle = linkedSqliteHandle(db);
    m_changes->file = QFileInfo(name).absoluteFilePath();
    if (m_changes->handle) sqlite3_preupdate_hook(m_changes->handle, recordRow, m_changes.get());
}

RunRecorder::~RunRecorder() {
    if (m_changes->handle) sqlite3_preupdate_hook(m_changes->handle, nullptr, nullptr);
}

bool RunRecorder::records() const {
    return m_changes->handle != nullptr;
}

bool RunRecorder::changedAnything() const {
    return !m_changes->rows.isEmpty();
}

const RunRecorder::Changes &RunRecorder::changes() const {
    return *m_changes;
}

bool RunRecorder::inMemory() const {
    return m_changes->file.isEmpty();
}

QString RunRecorder::file() const {
    return m_changes->file;
}

QString runJournalPath(const QString &firstFile) {
    return QFileInfo(firstFile).absoluteFilePath() + kJournalSuffix;
}

bool writeRunJournal(const QList<const RunRecorder *> &inCommitOrder, QString *journal, QString *error) {
    *journal = runJournalPath(inCommitOrder.first()->file());
    QSaveFile file(*journal);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out << kJournalMagic << kJournalVersion << qint32(inCommitOrder.size());
    for (const RunRecorder *recorder : inCommitOrder) out << recorder->file() << recorder->changes().rows;
    // QSaveFile writes to disk before it puts the journal in place.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

namespace {

struct FileRun {
    QString file;
    QList<RunRowChange> rows;
};

std::optional<QList<FileRun>> readJournal(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 version = 0, files = 0;
    in >> magic >> version >> files;
    if (magic != kJournalMagic || version != kJournalVersion || files < 0) return std::nullopt;
    QList<FileRun> runs(files);
    for (FileRun &run : runs) in >> run.file >> run.rows;
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return runs;
}

QString quoted(const QString &identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

struct TableShape {
    QStringList columns;
    int rowidColumn = -1; // the column that is the row id (INTEGER PRIMARY KEY), -1 for none
};

// A row as the write found it or left it: its table, id, and columns; no columns when there was no row.
struct RowImage {
    QString table;
    qint64 rowid = 0;
    std::optional<QVariantList> values;
};

class Finisher {
public:
    explicit Finisher(QSqlDatabase db) : m_db(std::move(db)) {}

    // Whether every row the write changed is as `after` (true) or as `before` (false) says; nullopt when neither.
    std::optional<bool> written(const QList<RunRowChange> &rows) {
        // Each row's first and last image, in the order of their first change.
        QList<QPair<RowImage, RowImage>> images;
        QHash<QPair<QString, qint64>, qsizetype> at;
        const auto touch = [&](const QString &table, qint64 rowid, const std::optional<QVariantList> &before,
                               const std::optional<QVariantList> &after) {
            const auto key = qMakePair(table, rowid);
            if (const auto it = at.constFind(key); it != at.cend()) {
                images[*it].second.values = after;
                return;
            }
            at.insert(key, images.size());
            images.append({RowImage{table, rowid, before}, RowImage{table, rowid, after}});
        };
        for (const RunRowChange &c : rows) {
            if (c.op == SQLITE_INSERT) {
                touch(c.table, c.newRowid, std::nullopt, c.after);
            } else if (c.op == SQLITE_DELETE) {
                touch(c.table, c.oldRowid, c.before, std::nullopt);
            } else if (c.oldRowid == c.newRowid) {
                touch(c.table, c.oldRowid, c.before, c.after);
            } else {
                touch(c.table, c.oldRowid, c.before, std::nullopt);
                touch(c.table, c.newRowid, std::nullopt, c.after);
            }
        }
        bool asAfter = true, asBefore = true;
        for (const auto &[before, after] : std::as_const(images)) {
            if (before.values == after.values) continue;
            asAfter = asAfter && holds(after);
            asBefore = asBefore && holds(before);
            if (!asAfter && !asBefore) return std::nullopt;
        }
        return asAfter ? std::optional<bool>(true) : std::optional<bool>(false);
    }

    // Makes every change again, in order, on the rows as the write found them.
    bool redo(const QList<RunRowChange> &rows) {
        for (const RunRowChange &c : rows) {
            const TableShape *table = shape(c.table);
            if (!table) return false;
            QSqlQuery q(m_db);
            QVariantList binds;
            QStringList names;
            const bool explicitRowid = table->rowidColumn < 0;
            if (c.op == SQLITE_DELETE) {
                q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(c.table)));
                binds << c.oldRowid;
            } else {
                if (explicitRowid) {
                    names << QStringLiteral("rowid");
                    binds << c.newRowid;
                }
                for (qsizetype i = 0; i < c.after.size() && i < table->columns.size(); ++i) {
                    names << quoted(table->columns.at(i));
                    binds << c.after.at(i);
                }
                if (c.op == SQLITE_INSERT) {
                    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoted(c.table), names.join(QLatin1Char(',')),
                                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))));
                } else {
                    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                  .arg(quoted(c.table), names.join(QStringLiteral(" = ?, "))));
                    binds << c.oldRowid;
                }
            }
            for (const QVariant &v : std::as_const(binds)) q.addBindValue(v);
            if (!q.exec()) {
                qWarning() << "finishing a cut write:" << q.lastError().text();
                return false;
            }
        }
        return true;
    }

private:
    const TableShape *shape(const QString &table) {
        if (const auto it = m_shapes.constFind(table); it != m_shapes.cend()) return &*it;
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(table);
        if (!q.exec()) return nullptr;
        TableShape s;
        int keys = 0, integerKey = -1;
        while (q.next()) {
            if (q.value(2).toInt() > 0) {
                ++keys;
                if (q.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    integerKey = int(s.columns.size());
            }
            s.columns << q.value(0).toString();
        }
        if (s.columns.isEmpty()) return nullptr;
        s.rowidColumn = keys == 1 ? integerKey : -1;
        return &*m_shapes.insert(table, s);
    }

    // Whether the row is as the image says.
    bool holds(const RowImage &image) {
        const TableShape *table = shape(image.table);
        if (!table) return false;
        QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ?").arg(quoted(image.table));
        QVariantList binds{image.rowid};
        if (image.values) {
            for (qsizetype i = 0; i < image.values->size() && i < table->columns.size(); ++i) {
                sql += QStringLiteral(" AND %1 IS ?").arg(quoted(table->columns.at(i)));
                binds << image.values->at(i);
            }
        }
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant &v : std::as_const(binds)) q.addBindValue(v);
        if (!q.exec() || !q.next()) return false;
        return q.value(0).toInt() == (image.values ? 1 : 0);
    }

    QSqlDatabase m_db;
    QHash<QString, TableShape> m_shapes;
};

} // namespace

bool finishCutRun(const QString &journal) {
    const std::optional<QList<FileRun>> runs = readJournal(journal);
    if (!runs) return false;
    static int counter = 0;
    QStringList names;
    QList<QSqlDatabase> databases;
    const auto closeAll = [&] {
        for (QSqlDatabase &d : databases) d.close();
        databases.clear();
        for (const QString &name : std::as_const(names)) QSqlDatabase::removeDatabase(name);
    };
    bool finished = false;
    {
        bool begun = true;
        for (const FileRun &run : *runs) {
            const QString name = QStringLiteral("vartash_run_finish_%1").arg(++counter);
            names << name;
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(run.file);
            d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
            databases << d;
            // A workstation still writing holds a file: its journal is its own until it is done.
            if (!QFileInfo(run.file).isFile() || !d.open() || !QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                begun = false;
                break;
            }
        }
        if (begun && QFile::exists(journal)) {
            QList<bool> written;
            bool known = true;
            for (qsizetype i = 0; i < runs->size() && known; ++i) {
                const std::optional<bool> w = Finisher(databases.at(i)).written(runs->at(i).rows);
                if (!w) {
                    qWarning() << "a write cut between its commits finds" << runs->at(i).file
                               << "changed since; left as it is, with" << journal;
                    known = false;
                } else {
                    written << *w;
                }
            }
            bool done = known;
            if (known && written.contains(true) && written.contains(false))
                for (qsizetype i = 0; i < runs->size() && done; ++i)
                    if (!written.at(i)) done = Finisher(databases.at(i)).redo(runs->at(i).rows);
            for (qsizetype i = 0; i < databases.size() && done; ++i)
                done = QSqlQuery(databases.at(i)).exec(QStringLiteral("COMMIT"));
            finished = done;
        }
        for (const QSqlDatabase &d : std::as_const(databases))
            if (d.isOpen()) QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
    }
    closeAll();
    if (finished) QFile::remove(journal);
    return finished;
}

int finishCutRuns(const QString &sqliteFile) {
    const QDir folder = QFileInfo(sqliteFile).absoluteDir();
    int finished = 0;
    for (const QString &name : folder.entryList({QStringLiteral("*") + kJournalSuffix}, QDir::Files)) {
        if (finishCutRun(folder.filePath(name))) ++finished;
    }
    return finished;
}

QString unfinishedRunOver(const QStringList &sqliteFiles) {
    Q_UNUSED(sqliteFiles);
    return {};
}

} // namespace vartash::db
