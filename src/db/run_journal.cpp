#include "db/run_journal.h"

#include "common/bidi_text.h"
#include "common/persian_date.h"
#include "db/row_reader.h"
#include "db/settings_file.h"
#include "db/transaction.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <sqlite3.h>

namespace vartash::db {

namespace {

// The record's layout, every number little-endian:
//   "VRR2", version (4 bytes), when the write began (8 bytes, ms since the epoch)
//   the changesets of the files, one after the other
//   the list: number of files (4), for each its name's length (4), its name (UTF-8), what its part holds (1: a
//   changeset, or the rows kept of the first file to commit) and its part's length (8)
//   the list's length (4)
//   BLAKE2b-256 of everything before it (32)
constexpr char kMagic[4] = {'V', 'R', 'R', '2'};
constexpr quint32 kVersion = 2;
constexpr qint64 kHeaderBytes = 16;
constexpr qint64 kChecksumBytes = 32;
constexpr qint64 kSmallestEntry = 4 + 1 + 1 + 8;
// What a file's part of the record holds: every change (a changeset), or a few rows of the first file to commit.
constexpr char kChangeset = 0;
constexpr char kWitnessed = 1;
const QLatin1String kRecordSuffix("-run");

void putNumber(QByteArray &out, quint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xff));
}

quint64 numberAt(QByteArrayView bytes, qint64 at, int width) {
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

QString shown(const QString &path) {
    return leftToRight(QDir::toNativeSeparators(path));
}

QString shownList(const QStringList &names) {
    QStringList out;
    for (const QString &name : names) out << leftToRight(name);
    return out.join(QStringLiteral("، "));
}

QString whenShown(qint64 msSinceEpoch) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    return leftToRight(printNormal(when.date()) + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm")));
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether a table of the file has a primary key; SQLite's session extension records no other.
bool hasPrimaryKey(sqlite3 *handle, const QString &table) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM pragma_table_info(?1, 'main') WHERE pk > 0", -1, &statement,
                           nullptr) != SQLITE_OK)
        return false;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const bool keyed = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
    sqlite3_finalize(statement);
    return keyed;
}

} // namespace

// A row the write changed in the first file to commit: its table and id, and its columns as the write found it
// (none where it was not there).
struct Witness {
    QString table;
    qint64 rowid = 0;
    std::optional<QByteArray> before;
};

struct RunRecorder::Changes {
    sqlite3 *handle = nullptr;
    sqlite3_session *session = nullptr; // every change; none where the file commits first
    QString file;                       // empty for a database in memory
    QStringList tables;                 // the tables the write changed, as SQLite first met them
    bool witnessed = false;             // the file commits first: a few rows are kept, not every change
    bool changed = false;
    QList<Witness> witnesses;
    QSet<QPair<QString, qint64>> seen;
};

namespace {

constexpr int kWitnesses = 16;

// A value as SQLite holds it: its type, then 8 bytes of a number or the length and bytes of a text or blob.
void appendValue(QByteArray &out, sqlite3_value *value) {
    const int type = sqlite3_value_type(value);
    out.append(char(type));
    if (type == SQLITE_INTEGER) {
        putNumber(out, quint64(sqlite3_value_int64(value)), 8);
    } else if (type == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(value);
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        putNumber(out, bits, 8);
    } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        const void *data =
            type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(value)) : sqlite3_value_blob(value);
        const int bytes = sqlite3_value_bytes(value);
        putNumber(out, quint64(bytes), 4);
        out.append(static_cast<const char *>(data), bytes);
    }
}

QString quoted(const QString &identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The row of the table with the id as it is now, every column in its order; nothing where there is no such row.
// *readable false where it could not be read (a table without row ids).
std::optional<QByteArray> rowNow(sqlite3 *handle, const QString &table, qint64 rowid, bool *readable) {
    *readable = false;
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(quoted(table)).toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    sqlite3_bind_int64(statement, 1, rowid);
    std::optional<QByteArray> row;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        row = QByteArray();
        for (int i = 0; i < sqlite3_column_count(statement); ++i) appendValue(*row, sqlite3_column_value(statement, i));
    }
    *readable = rc == SQLITE_ROW || rc == SQLITE_DONE;
    sqlite3_finalize(statement);
    return row;
}

// Called by SQLite before each row the write changes in the first file to commit: the first few rows are kept as
// they were.
void noteWitness(void *changes, sqlite3 *handle, int op, const char *database, const char *table,
                 sqlite3_int64 oldRowid, sqlite3_int64 newRowid) {
    auto *c = static_cast<RunRecorder::Changes *>(changes);
    if (std::strcmp(database, "main") != 0 || std::strncmp(table, "sqlite_", 7) == 0) return;
    c->changed = true;
    if (c->witnesses.size() >= kWitnesses) return;
    const QString name = QString::fromUtf8(table);
    const auto note = [&](qint64 rowid, bool wasThere) {
        if (c->seen.contains({name, rowid})) return;
        c->seen.insert({name, rowid});
        Witness witness{name, rowid, std::nullopt};
        if (wasThere) {
            QByteArray before;
            for (int i = 0; i < sqlite3_preupdate_count(handle); ++i) {
                sqlite3_value *value = nullptr;
                if (sqlite3_preupdate_old(handle, i, &value) != SQLITE_OK) return;
                appendValue(before, value);
            }
            witness.before = before;
        }
        c->witnesses << witness;
    };
    if (op == SQLITE_INSERT) {
        note(newRowid, false);
    } else {
        note(oldRowid, true);
        if (op == SQLITE_UPDATE && newRowid != oldRowid) note(newRowid, false);
    }
}

// Called by the session for each table the first time the write changes it: the database's own tables (the last
// numbers of AUTOINCREMENT) follow the rows themselves.
int noteTable(void *changes, const char *table) {
    if (std::strncmp(table, "sqlite_", 7) == 0) return 0;
    static_cast<RunRecorder::Changes *>(changes)->tables << QString::fromUtf8(table);
    return 1;
}

} // namespace

RunRecorder::RunRecorder(const QSqlDatabase &db, Commits commits) : m_changes(std::make_unique<Changes>()) {
    const QString name = db.databaseName();
    if (name.isEmpty() || name == QLatin1String(":memory:") || name.startsWith(QLatin1String("file::memory:"))) return;
    m_changes->file = QFileInfo(name).absoluteFilePath();
    sqlite3 *handle = linkedSqliteHandle(db);
    if (handle && commits == Commits::First) {
        m_changes->handle = handle;
        m_changes->witnessed = true;
        sqlite3_preupdate_hook(handle, noteWitness, m_changes.get());
        return;
    }
    sqlite3_session *session = nullptr;
    if (!handle || sqlite3session_create(handle, "main", &session) != SQLITE_OK) return;
    sqlite3session_table_filter(session, noteTable, m_changes.get());
    if (sqlite3session_attach(session, nullptr) != SQLITE_OK) {
        sqlite3session_delete(session);
        return;
    }
    m_changes->handle = handle;
    m_changes->session = session;
}

RunRecorder::~RunRecorder() {
    if (m_changes->session) sqlite3session_delete(m_changes->session);
    if (m_changes->witnessed) sqlite3_preupdate_hook(m_changes->handle, nullptr, nullptr);
}

bool RunRecorder::records() const {
    return m_changes->session != nullptr || m_changes->witnessed;
}

bool RunRecorder::changedAnything() const {
    if (m_changes->witnessed) return m_changes->changed;
    return m_changes->session && (!m_changes->tables.isEmpty() || !sqlite3session_isempty(m_changes->session));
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
    return QFileInfo(firstFile).absoluteFilePath() + kRecordSuffix;
}

namespace {

void syncFolder(const QString &folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A record being written: made whole under a name of its own in the record's folder, a name no look at the folder
// takes for a record ("<file>-run.writing-" and six letters), its owner's only, its bytes buffered and summed as they
// go; only once whole and on the disk is it given the record's name, never over a file (nor a link) at that name. A
// look at the folder meanwhile finds no record rather than part of one; a file a writer killed on the way left under
// its own name is never read as a record. Until given the record's name, the file goes with the writer.
class RecordWriter {
public:
    explicit RecordWriter(const QString &path) : m_path(path) {}
    ~RecordWriter() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_writing.isEmpty()) ::unlink(m_writing.constData());
    }
    // 0 when made, else the system's error.
    int create() {
        QByteArray name = QFile::encodeName(m_path) + ".writing-XXXXXX";
        m_fd = ::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0) return errno;
        m_writing = name;
        if (::fchmod(m_fd, 0600) != 0) return errno;
        return 0;
    }
    void add(const char *data, qint64 size) {
        if (m_error != 0) return;
        m_sum.addData(QByteArrayView(data, size));
        m_buffer.append(data, size);
        m_written += size;
        if (m_buffer.size() >= (1 << 16)) flush();
    }
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    qint64 written() const { return m_written; }
    // Puts the checksum after what was added and the whole on the disk, then gives it the record's name where
    // nothing is at that name, and puts the folder's new name on the disk; 0 when done, else the system's error
    // (EEXIST: something is at the record's name).
    int finish() {
        const QByteArray sum = m_sum.result();
        m_buffer.append(sum);
        flush();
        if (m_error == 0 && ::fsync(m_fd) != 0) m_error = errno;
        if (::close(m_fd) != 0 && m_error == 0) m_error = errno;
        m_fd = -1;
        if (m_error != 0) return m_error;
        if (::renameat2(AT_FDCWD, m_writing.constData(), AT_FDCWD, QFile::encodeName(m_path).constData(),
                        RENAME_NOREPLACE) != 0)
            return m_error = errno;
        m_writing.clear();
        syncFolder(QFileInfo(m_path).absolutePath());
        return 0;
    }
    int error() const { return m_error; }

private:
    void flush() {
        qint64 done = 0;
        while (m_error == 0 && done < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                m_error = n < 0 ? errno : ENOSPC;
            else
                done += n;
        }
        m_buffer.clear();
    }

    QString m_path;       // the record's name
    QByteArray m_writing; // the name it is written under, until it is given the record's
    int m_fd = -1;
    int m_error = 0;
    qint64 m_written = 0;
    QByteArray m_buffer;
    QCryptographicHash m_sum{QCryptographicHash::Blake2b_256};
};

int writeChunk(void *writer, const void *data, int size) {
    auto *w = static_cast<RecordWriter *>(writer);
    w->add(static_cast<const char *>(data), size);
    return w->error() == 0 ? SQLITE_OK : SQLITE_IOERR;
}

// The rows kept of the first file to commit, each as the write found it and as it leaves it; a row the write left as
// it found it tells nothing and is left out. Each: its table's name (length, UTF-8), id (8), and two images, each a
// flag (1: the row is there) and, where there, its length (4) and columns.
QByteArray witnessesOf(const RunRecorder::Changes &changes) {
    QByteArray out;
    quint32 kept = 0;
    for (const Witness &witness : changes.witnesses) {
        bool readable = false;
        const std::optional<QByteArray> after = rowNow(changes.handle, witness.table, witness.rowid, &readable);
        if (!readable || after == witness.before) continue;
        const QByteArray table = witness.table.toUtf8();
        putNumber(out, quint64(table.size()), 4);
        out.append(table);
        putNumber(out, quint64(witness.rowid), 8);
        for (const std::optional<QByteArray> &image : {witness.before, after}) {
            out.append(char(image ? 1 : 0));
            if (!image) continue;
            putNumber(out, quint64(image->size()), 4);
            out.append(*image);
        }
        ++kept;
    }
    QByteArray counted;
    putNumber(counted, kept, 4);
    return counted + out;
}

QString recordInTheWayText(const QString &record) {
    return QStringLiteral("فايل %1 از كار نيمه تمام پيشيني در همين فايل ها به جا مانده است و اطلاعات ذخيره نشد؛ "
                          "برنامه را ببنديد و دوباره اجرا كنيد تا آن كار كامل شود")
        .arg(shown(record));
}

// What the system's refusal to write a file means for the user, and what mends it.
QString writeRefusedCause(int failure) {
    switch (failure) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("جاي خالي ديسك تمام شده است؛ جايي در ديسك آزاد كنيد و دوباره ذخيره كنيد");
    case EFBIG:
        return QStringLiteral("اندازه فايل از حدي كه سيستم به اين كاربر مي دهد بيشتر مي شود؛ مدير سيستم بايد اين حد "
                              "را بردارد");
    case EROFS:
        return QStringLiteral("ديسك آن فقط خواندني است");
    case EACCES:
    case EPERM:
        return QStringLiteral("كاربر اين برنامه اجازه نوشتن در پوشه آن را ندارد");
    default:
        return {};
    }
}

QString notWrittenText(const QString &record, int failure) {
    const QString cause = writeRefusedCause(failure);
    return QStringLiteral("فايل %1 نوشته نشد و اطلاعات ذخيره نشد (%2)%3")
        .arg(shown(record), systemError(failure), cause.isEmpty() ? QString() : QStringLiteral("؛ ") + cause);
}

} // namespace

bool writeRunJournal(const QList<const RunRecorder *> &inCommitOrder, QString *journal, QString *error) {
    journal->clear();
    const QString folder = QFileInfo(inCommitOrder.first()->file()).absolutePath();
    QStringList names;
    for (const RunRecorder *recorder : inCommitOrder) {
        const QFileInfo file(recorder->file());
        if (file.absolutePath() != folder) {
            QStringList files;
            for (const RunRecorder *r : inCommitOrder) files << QDir::toNativeSeparators(r->file());
            *error = QStringLiteral("فايل هاي پايگاه داده اين كار در يك پوشه نيستند (%1) و اطلاعات ذخيره نشد؛ همه "
                                    "فايل هاي داده ها را در يك پوشه بگذاريد")
                         .arg(shownList(files));
            return false;
        }
        for (const QString &table : std::as_const(recorder->changes().tables)) {
            if (!hasPrimaryKey(recorder->changes().handle, table)) {
                *error = QStringLiteral("جدول %1 در فايل %2 كليد اصلي ندارد و تغييرات آن براي كامل كردن كار پس از "
                                        "قطع برنامه نگه داشته نمي شود؛ اطلاعات ذخيره نشد")
                             .arg(leftToRight(table), shown(recorder->file()));
                return false;
            }
        }
        names << file.fileName();
    }
    const QString path = runJournalPath(inCommitOrder.first()->file());
    RecordWriter writer(path);
    if (const int failure = writer.create(); failure != 0) {
        *error = notWrittenText(path, failure);
        return false;
    }
    QByteArray header(kMagic, sizeof kMagic);
    putNumber(header, kVersion, 4);
    putNumber(header, quint64(QDateTime::currentMSecsSinceEpoch()), 8);
    writer.add(header);
    QList<qint64> lengths;
    for (const RunRecorder *recorder : inCommitOrder) {
        const qint64 before = writer.written();
        if (recorder->changes().witnessed) {
            writer.add(witnessesOf(recorder->changes()));
        } else if (const int rc = sqlite3session_changeset_strm(recorder->changes().session, writeChunk, &writer);
                   rc != SQLITE_OK && writer.error() == 0) {
            // The session reads the file's changes under a savepoint; where SQLite could not write the file (the
            // disk full, a size limit) that is the cause, and the savepoint's own words after it are not.
            const int code = rc & 0xff;
            *error = code == SQLITE_FULL || code == SQLITE_IOERR
                         ? QStringLiteral("فايل %1 نوشته نشد و اطلاعات ذخيره نشد (%2)؛ جاي خالي ديسك پوشه %3 يا حد "
                                          "اندازه فايل ها را بررسي كنيد")
                               .arg(shown(recorder->file()), QString::fromUtf8(sqlite3_errstr(rc)), shown(folder))
                         : QStringLiteral("تغييرات فايل %1 خوانده نشد و اطلاعات ذخيره نشد (%2)")
                               .arg(shown(recorder->file()), QString::fromUtf8(sqlite3_errstr(rc)));
            return false;
        }
        lengths << writer.written() - before;
    }
    QByteArray list;
    putNumber(list, quint64(names.size()), 4);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray name = names.at(i).toUtf8();
        putNumber(list, quint64(name.size()), 4);
        list.append(name);
        list.append(char(inCommitOrder.at(i)->changes().witnessed ? kWitnessed : kChangeset));
        putNumber(list, quint64(lengths.at(i)), 8);
    }
    putNumber(list, quint64(list.size()), 4);
    writer.add(list);
    if (const int failure = writer.finish(); failure != 0) {
        *error = failure == EEXIST ? recordInTheWayText(path) : notWrittenText(path, failure);
        return false;
    }
    *journal = path;
    return true;
}

namespace {

// Where a record's files and parts stand, as its list tells: when the write began, and each file's name, what its
// part holds and its part's length, in commit order.
struct Layout {
    qint64 began = 0;
    QStringList names;
    QList<bool> witnessed;
    QList<qint64> lengths;
    bool operator==(const Layout &) const = default;
};

// A record as read. Its list is read first, a few bytes at its head and end; its parts (every change of the write)
// only once its files are held, into one buffer, and only once their checksum is verified is any of it used.
struct Record : Layout {
    Record() = default;
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;
    ~Record() {
        if (fd >= 0) ::close(fd);
    }
    // The part of the i-th file: its changeset or, where witnessed, the rows kept.
    QByteArrayView part(qsizetype i) const {
        qint64 at = kHeaderBytes;
        for (qsizetype j = 0; j < i; ++j) at += lengths.at(j);
        return QByteArrayView(bytes).sliced(at, lengths.at(i));
    }

    QString path;
    QString folder;
    int fd = -1; // the record's file, open from its list to its parts
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray bytes; // the whole record, once read
};

const QString &notARecordText() {
    static const QString text = QStringLiteral("ساختار آن ساختار ثبت اين برنامه نيست");
    return text;
}

const QString &tooShortText() {
    static const QString text = QStringLiteral("كوتاه تر از يك ثبت كامل است");
    return text;
}

// "" when the open record is the program's own file (a plain file of the user the program runs as, his alone), else
// why not; *st is what the system says of it.
QString ownFileCheck(int fd, struct stat *st) {
    if (::fstat(fd, st) != 0) return QStringLiteral("باز نشد (%1)").arg(systemError(errno));
    if (S_ISDIR(st->st_mode)) return QStringLiteral("پوشه است، نه فايل");
    if (!S_ISREG(st->st_mode)) return QStringLiteral("فايل عادي نيست");
    if (st->st_uid != ::geteuid())
        return QStringLiteral("از آن كاربر %1 است، نه كاربري كه برنامه را اجرا مي كند (%2)")
            .arg(leftToRight(userName(st->st_uid)), leftToRight(userName(::geteuid())));
    if ((st->st_mode & 077) != 0) return QStringLiteral("كاربران ديگر مي توانند آن را بخوانند يا بنويسند");
    // A second name (a hard link) may be another folder's record, whose names would then be taken for this one's.
    if (st->st_nlink != 1) return QStringLiteral("نام ديگري هم دارد (پيوند سخت) و ممكن است ثبت پوشه ديگري باشد");
    if (st->st_size < kHeaderBytes + 4 + kSmallestEntry + 4 + kChecksumBytes) return tooShortText();
    return {};
}

// Reads `size` bytes at `at` of the open file: "" when read whole, else why not.
QString readAt(int fd, char *into, qint64 size, qint64 at) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into + done, size_t(size - done), off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return QStringLiteral("خوانده نشد (%1)").arg(systemError(errno));
        if (n == 0) return QStringLiteral("از آنچه شمارش هاي خود آن مي گويد كوتاه تر است");
        done += n;
    }
    return {};
}

// "" when the record begins as the program's records of this version do, else why not.
QString headerCheck(QByteArrayView header) {
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0 || numberAt(header, 4, 4) != kVersion)
        return QStringLiteral("آغاز آن نشان ثبت اين برنامه را ندارد");
    return {};
}

// Reads the layout of a record from its header and its list (`list`, which lies at `listAt`, without the list's own
// length after it): "" when it is whole and names files of the record's own folder only, else why not. Every
// length is held against the bytes it must lie in before anything is taken by it.
QString layoutOf(QByteArrayView header, QByteArrayView list, qint64 listAt, Layout *layout) {
    if (const QString why = headerCheck(header); !why.isEmpty()) return why;
    layout->began = qint64(numberAt(header, 8, 8));
    const auto listEnd = qint64(list.size());
    const quint64 files = numberAt(list, 0, 4);
    if (files == 0 || files > quint64(listEnd - 4) / quint64(kSmallestEntry))
        return QStringLiteral("شمار فايل هايي كه نام مي برد در اندازه آن نمي گنجد");
    qint64 at = 4;
    qint64 partsBytes = 0;
    for (quint64 i = 0; i < files; ++i) {
        if (listEnd - at < kSmallestEntry) return notARecordText();
        const quint64 nameBytes = numberAt(list, at, 4);
        at += 4;
        if (nameBytes == 0 || nameBytes > quint64(listEnd - at - 1 - 8)) return notARecordText();
        const QByteArrayView encoded = list.sliced(at, qsizetype(nameBytes));
        at += qint64(nameBytes);
        const char kind = list.at(at);
        if (kind != kChangeset && kind != kWitnessed) return notARecordText();
        const quint64 partBytes = numberAt(list, at + 1, 8);
        at += 1 + 8;
        if (partBytes > quint64(listAt - kHeaderBytes - partsBytes)) return notARecordText();
        const QString name = QString::fromUtf8(encoded);
        // Only a file of the record's own folder, by its name in it.
        if (encoded.contains('\0') || name.toUtf8() != encoded) return notARecordText();
        if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
            return QStringLiteral("فايل %1 را نام مي برد كه در پوشه خود آن نيست").arg(leftToRight(name));
        layout->names << name;
        layout->witnessed << (kind == kWitnessed);
        layout->lengths << qint64(partBytes);
        partsBytes += qint64(partBytes);
    }
    if (at != listEnd || kHeaderBytes + partsBytes != listAt) return notARecordText();
    return {};
}

// Where the list of a record of `size` bytes lies, from the list's length just before the checksum; -1 when that
// length does not fit.
qint64 listAtOf(qint64 size, quint64 listBytes) {
    const qint64 body = size - kChecksumBytes;
    if (listBytes > quint64(body - 4 - kHeaderBytes) || listBytes < 4) return -1;
    return body - 4 - qint64(listBytes);
}

// Opens the record at `path` and reads its list: "" when it is the program's own file and its list is whole, else why
// not (the user's words). Its parts are not read.
QString readList(const QString &path, Record *record) {
    record->path = path;
    record->folder = QFileInfo(path).absolutePath();
    record->fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (record->fd < 0) {
        if (errno == ELOOP) return QStringLiteral("پيوندي است به جاي ديگر");
        return QStringLiteral("باز نشد (%1)").arg(systemError(errno));
    }
    struct stat st {};
    if (const QString why = ownFileCheck(record->fd, &st); !why.isEmpty()) return why;
    record->device = st.st_dev;
    record->inode = st.st_ino;
    const qint64 size = st.st_size;
    char header[kHeaderBytes];
    char listLength[4];
    if (QString why = readAt(record->fd, header, kHeaderBytes, 0); !why.isEmpty()) return why;
    // What the file is, before any length in it is taken.
    if (QString why = headerCheck(QByteArrayView(header, kHeaderBytes)); !why.isEmpty()) return why;
    if (QString why = readAt(record->fd, listLength, 4, size - kChecksumBytes - 4); !why.isEmpty()) return why;
    const qint64 listAt = listAtOf(size, numberAt(QByteArrayView(listLength, 4), 0, 4));
    if (listAt < 0) return notARecordText();
    QByteArray list(size - kChecksumBytes - 4 - listAt, Qt::Uninitialized);
    if (QString why = readAt(record->fd, list.data(), list.size(), listAt); !why.isEmpty()) return why;
    return layoutOf(QByteArrayView(header, kHeaderBytes), list, listAt, record);
}

// Reads the whole of a record whose list was read, once its files are held: "" when it is still the same file, its
// checksum holds and its list is the one read before, else why not.
QString readParts(Record *record) {
    struct stat st {};
    if (const QString why = ownFileCheck(record->fd, &st); !why.isEmpty()) return why;
    const qint64 size = st.st_size;
    record->bytes = QByteArray(size, Qt::Uninitialized);
    if (QString why = readAt(record->fd, record->bytes.data(), size, 0); !why.isEmpty()) return why;
    const QByteArrayView bytes(record->bytes);
    const qint64 body = size - kChecksumBytes;
    if (QCryptographicHash::hash(bytes.first(body), QCryptographicHash::Blake2b_256) != bytes.sliced(body))
        return QStringLiteral("محتواي آن با رقم كنترل آن نمي خواند");
    const qint64 listAt = listAtOf(size, numberAt(bytes, body - 4, 4));
    if (listAt < 0) return notARecordText();
    Layout layout;
    if (QString why = layoutOf(bytes.first(kHeaderBytes), bytes.sliced(listAt, body - 4 - listAt), listAt, &layout);
        !why.isEmpty())
        return why;
    if (!(layout == static_cast<const Layout &>(*record))) return QStringLiteral("در ميان خواندن آن تغيير كرد");
    return {};
}

QStringList &notices() {
    static QStringList told;
    return told;
}

QMutex &noticesMutex() {
    static QMutex mutex;
    return mutex;
}

void tell(const QString &text) {
    const QMutexLocker lock(&noticesMutex());
    notices() << text;
}

QString heldText(const Layout &record) {
    return QStringLiteral("كاري كه برنامه از %1 در فايل هاي %2 ذخيره مي كرد")
        .arg(whenShown(record.began), shownList(record.names));
}

// Moves a record out of the way (never over another file) and says so: why, and what it held where its list was
// read (`held`), with `what` the action for the user, by default to look over the files of its folder.
QString setAside(const QString &path, const QString &why, const Layout *held = nullptr, const QString &what = {}) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    int failure = EEXIST;
    for (int n = 0; n < 100 && failure == EEXIST; ++n) {
        aside = path + QStringLiteral(".unread-") + stamp + (n > 0 ? QStringLiteral("-%1").arg(n) : QString());
        failure = ::renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                              QFile::encodeName(aside).constData(), RENAME_NOREPLACE) == 0
                      ? 0
                      : errno;
    }
    const QString head =
        held ? QStringLiteral("فايل %1 ثبت %2 است، كه در ميانه بريده شد و كامل نمي شود: %3؛ از روي آن چيزي نوشته نشد")
                   .arg(shown(path), heldText(*held), why)
             : QStringLiteral("فايل %1 ثبت كار نيمه تمامي از اين برنامه نيست يا آسيب ديده است (%2)؛ از روي آن چيزي "
                              "نوشته نشد")
                   .arg(shown(path), why);
    const QString check =
        !what.isEmpty() ? what
        : held          ? QStringLiteral(". اطلاعاتي را كه در آن زمان در فايل هاي %1 ذخيره شد بررسي كنيد و آنچه نيست دوباره "
                                                  "وارد كنيد")
                     .arg(shownList(held->names))
               : QStringLiteral(". اگر برنامه در ميان ذخيره اي بسته شده بود، اطلاعات فايل هاي پوشه %1 را بررسي كنيد")
                     .arg(shown(QFileInfo(path).absolutePath()));
    if (failure == 0) {
        qWarning().noquote() << "run record" << path << "cannot be finished; moved aside to" << aside;
        return head + QStringLiteral(" و به نام %1 كنار گذاشته شد تا كار در اين فايل ها ادامه يابد").arg(shown(aside)) +
               check;
    }
    qWarning().noquote() << "run record" << path
                         << "cannot be finished; not moved aside:" << QString::fromLocal8Bit(std::strerror(failure));
    return head +
           QStringLiteral("، ولي كنار گذاشته نشد (%1)؛ آن را از پوشه %2 برداريد")
               .arg(systemError(failure), shown(QFileInfo(path).absolutePath())) +
           check;
}

// SQLite takes a changeset it only reads through a pointer that is not const.
void *bytesOf(QByteArrayView changeset) {
    return const_cast<char *>(changeset.data());
}

int abortOnConflict(void *, int, sqlite3_changeset_iter *) {
    return SQLITE_CHANGESET_ABORT;
}

bool exec(sqlite3 *handle, const char *sql) {
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A table as a changeset names it: its name, and for each column whether it is part of the primary key.
struct ChangedTable {
    QByteArray name;
    QByteArray keys;
};

// A changeset as the program reads it through before SQLite does: its tables, and the first few rows it changes named
// for the user. SQLite's reader trusts the counts in a changeset and can read for ever over one whose counts do not
// hold (a column count changed); here every count is held against the bytes left.
struct ChangesetOutline {
    QList<ChangedTable> tables;
    QStringList rows;
    qint64 changes = 0;
};

constexpr int kRowsNamed = 10;

// SQLite's number of one to nine bytes: seven bits a byte while the top one is set, the ninth byte whole.
bool readVarint(QByteArrayView bytes, qint64 *at, quint64 *value) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (*at >= bytes.size()) return false;
        const auto byte = quint8(bytes.at((*at)++));
        if (i == 8) {
            *value = (v << 8) | byte;
            return true;
        }
        v = (v << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            *value = v;
            return true;
        }
    }
    return false;
}

// Reads one value of a change: its type, and its bytes within what is left; *shown is what the user is told of it.
// -1 when it does not fit.
int readChangedValue(QByteArrayView bytes, qint64 *at, QString *shown) {
    if (*at >= bytes.size()) return -1;
    const int type = quint8(bytes.at((*at)++));
    switch (type) {
    case 0: // no value: a column an update left as it was
    case SQLITE_NULL:
        *shown = QStringLiteral("NULL");
        return type;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        if (bytes.size() - *at < 8) return -1;
        quint64 v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | quint8(bytes.at(*at + i));
        *at += 8;
        if (type == SQLITE_INTEGER) {
            *shown = QString::number(qint64(v));
        } else {
            double d = 0;
            std::memcpy(&d, &v, sizeof d);
            *shown = QString::number(d);
        }
        return type;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        quint64 length = 0;
        if (!readVarint(bytes, at, &length) || length > quint64(bytes.size() - *at)) return -1;
        *shown = type == SQLITE_TEXT ? QString::fromUtf8(bytes.sliced(*at, qsizetype(length))).left(40)
                                     : QStringLiteral("…");
        *at += qint64(length);
        return type;
    }
    default:
        return -1;
    }
}

// Reads the changeset through: nothing when a table's header or a change does not fit the bytes left, names an
// operation SQLite does not write, or leaves a key column of a row without a value.
std::optional<ChangesetOutline> outlineOf(QByteArrayView bytes) {
    ChangesetOutline outline;
    const ChangedTable *table = nullptr;
    qint64 at = 0;
    while (at < bytes.size()) {
        const auto kind = quint8(bytes.at(at++));
        if (kind == 'T') {
            quint64 columns = 0;
            if (!readVarint(bytes, &at, &columns) || columns == 0 || columns > 32767 ||
                columns >= quint64(bytes.size() - at))
                return std::nullopt;
            ChangedTable read{{}, bytes.sliced(at, qsizetype(columns)).toByteArray()};
            at += qint64(columns);
            const qsizetype end = bytes.sliced(at).indexOf('\0');
            if (end <= 0) return std::nullopt;
            read.name = bytes.sliced(at, end).toByteArray();
            at += end + 1;
            if (QString::fromUtf8(read.name).toUtf8() != read.name) return std::nullopt;
            outline.tables << read;
            table = &outline.tables.last();
            continue;
        }
        if (!table || (kind != SQLITE_INSERT && kind != SQLITE_UPDATE && kind != SQLITE_DELETE)) return std::nullopt;
        if (at >= bytes.size() || quint8(bytes.at(at++)) > 1) return std::nullopt; // indirect or not
        QStringList key;
        for (int record = 0; record < (kind == SQLITE_UPDATE ? 2 : 1); ++record) {
            for (qsizetype column = 0; column < table->keys.size(); ++column) {
                QString shownValue;
                const int type = readChangedValue(bytes, &at, &shownValue);
                if (type < 0) return std::nullopt;
                const bool keyColumn = table->keys.at(column) != 0;
                // Every column of a row added or deleted has its value, and the key of a row updated its old one.
                if (type == 0 && (kind != SQLITE_UPDATE || (record == 0 && keyColumn))) return std::nullopt;
                if (record == 0 && keyColumn) key << shownValue;
            }
        }
        ++outline.changes;
        if (outline.rows.size() < kRowsNamed)
            outline.rows << QStringLiteral("%1 %2 (%3)")
                                .arg(leftToRight(QString::fromUtf8(table->name)),
                                     leftToRight(key.join(QStringLiteral(", "))),
                                     kind == SQLITE_INSERT   ? QStringLiteral("افزوده")
                                     : kind == SQLITE_DELETE ? QStringLiteral("حذف شده")
                                                             : QStringLiteral("تغيير يافته"));
    }
    return outline;
}

// Why the file cannot take the changeset's tables as they are (one missing, or of another number of columns or
// another primary key: SQLite skips the changes of such a table, where the file must count as changed); "" when it
// can.
QString shapeDiffers(sqlite3 *handle, const QList<ChangedTable> &tables) {
    for (const ChangedTable &table : tables) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT pk FROM pragma_table_info(?1, 'main') ORDER BY cid", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, table.name.constData(), int(table.name.size()), SQLITE_TRANSIENT);
        qsizetype column = 0;
        bool fits = true;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (column >= table.keys.size() || (sqlite3_column_int(statement, 0) > 0) != (table.keys.at(column) != 0))
                fits = false;
            ++column;
        }
        sqlite3_finalize(statement);
        if (column == 0) return QStringLiteral("جدول %1 در آن نيست").arg(leftToRight(QString::fromUtf8(table.name)));
        if (!fits || column != table.keys.size())
            return QStringLiteral("جدول %1 در آن ستون هاي ديگري دارد").arg(leftToRight(QString::fromUtf8(table.name)));
    }
    return {};
}

// Where a file stands against the write: it holds it (its inverse applies), does not (the write applies, and is
// applied), there is nothing of it for the file, the file was changed since (the record cannot be finished, ever),
// or SQLite could not read or write the file (`why`: the record can be finished once that is mended).
enum class FileState { Holds, Applied, NotHeld, Changed, Empty, Failed };

struct Settled {
    FileState state;
    QString why; // for Changed and Failed
};

Settled failedOn(sqlite3 *handle, int rc) {
    const char *message = sqlite3_errcode(handle) == rc ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    return {FileState::Failed, QString::fromUtf8(message)};
}

const QString &changedSinceText() {
    static const QString text = QStringLiteral("رديف هاي آن پس از آن در جاي ديگري تغيير كرده است");
    return text;
}

// A row of the first file to commit as the record kept it: its table and id, as the write found it and left it.
struct KeptRow {
    QString table;
    qint64 rowid = 0;
    std::optional<QByteArray> before, after;
};

// The rows kept of the first file to commit; nothing when they do not fit the part.
std::optional<QList<KeptRow>> keptRowsOf(QByteArrayView part) {
    const auto size = qint64(part.size());
    if (size < 4) return std::nullopt;
    const quint64 count = numberAt(part, 0, 4);
    // Each row kept takes at least its table's length, one letter, its id and two flags.
    if (count > quint64(size - 4) / (4 + 1 + 8 + 2)) return std::nullopt;
    qint64 at = 4;
    const auto image = [&](std::optional<QByteArray> *out) {
        if (size - at < 1) return false;
        const bool there = part.at(at++) != 0;
        if (!there) return true;
        if (size - at < 4) return false;
        const quint64 bytes = numberAt(part, at, 4);
        at += 4;
        if (bytes > quint64(size - at)) return false;
        *out = part.sliced(at, qsizetype(bytes)).toByteArray();
        at += qint64(bytes);
        return true;
    };
    QList<KeptRow> rows;
    for (quint64 i = 0; i < count; ++i) {
        if (size - at < 4) return std::nullopt;
        const quint64 tableBytes = numberAt(part, at, 4);
        at += 4;
        if (tableBytes == 0 || size - at < 8 || tableBytes > quint64(size - at - 8)) return std::nullopt;
        KeptRow row;
        row.table = QString::fromUtf8(part.sliced(at, qsizetype(tableBytes)));
        at += qint64(tableBytes);
        row.rowid = qint64(numberAt(part, at, 8));
        at += 8;
        if (!image(&row.before) || !image(&row.after)) return std::nullopt;
        rows << row;
    }
    if (at != size) return std::nullopt;
    return rows;
}

// Whether the first file to commit holds the write: every row kept is as the write left it (it holds), or every
// one as the write found it (it does not), or neither (changed since).
Settled settleByKeptRows(sqlite3 *handle, const QList<KeptRow> &rows) {
    if (rows.isEmpty()) return {FileState::Changed, QStringLiteral("رديفي براي سنجيدن آن نگه داشته نشده بود")};
    bool asAfter = true, asBefore = true;
    for (const KeptRow &row : rows) {
        bool readable = false;
        const std::optional<QByteArray> now = rowNow(handle, row.table, row.rowid, &readable);
        if (!readable) {
            if (sqlite3_errcode(handle) == SQLITE_ERROR)
                return {FileState::Changed,
                        QStringLiteral("جدول %1 در آن خوانده نمي شود (%2)")
                            .arg(leftToRight(row.table), QString::fromUtf8(sqlite3_errmsg(handle)))};
            return failedOn(handle, sqlite3_errcode(handle));
        }
        asAfter = asAfter && now == row.after;
        asBefore = asBefore && now == row.before;
    }
    if (asAfter) return {FileState::Holds, {}};
    if (asBefore) return {FileState::NotHeld, {}};
    return {FileState::Changed, changedSinceText()};
}

// Whether the file holds the write (its inverse applies), does not (the write applies, and is applied), or neither.
Settled settle(sqlite3 *handle, QByteArrayView changeset, const ChangesetOutline &outline) {
    if (changeset.isEmpty()) return {FileState::Empty, {}};
    if (const QString why = shapeDiffers(handle, outline.tables); !why.isEmpty()) return {FileState::Changed, why};
    int invertedSize = 0;
    void *inverted = nullptr;
    if (const int rc = sqlite3changeset_invert(int(changeset.size()), bytesOf(changeset), &invertedSize, &inverted);
        rc != SQLITE_OK)
        return failedOn(handle, rc);
    if (!exec(handle, "SAVEPOINT vartash_probe")) {
        sqlite3_free(inverted);
        return failedOn(handle, sqlite3_errcode(handle));
    }
    const int undone = sqlite3changeset_apply(handle, invertedSize, inverted, nullptr, abortOnConflict, nullptr);
    exec(handle, "ROLLBACK TO vartash_probe");
    exec(handle, "RELEASE vartash_probe");
    sqlite3_free(inverted);
    if (undone == SQLITE_OK) return {FileState::Holds, {}};
    if (undone != SQLITE_ABORT) return failedOn(handle, undone);
    const int applied =
        sqlite3changeset_apply(handle, int(changeset.size()), bytesOf(changeset), nullptr, abortOnConflict, nullptr);
    if (applied == SQLITE_OK) return {FileState::Applied, {}};
    if (applied == SQLITE_ABORT) return {FileState::Changed, changedSinceText()};
    return failedOn(handle, applied);
}

struct Finished {
    bool done = false;       // the record is gone: finished, or nothing was left to finish
    QString told;            // for the user, when not
    bool movedAside = false; // it cannot be finished, ever, and was moved out of the way
};

// The words of a record kept to be finished later: what it held, why it cannot be finished now, and what mends it.
QString keptText(const Record &record, const QString &why, const QString &what) {
    return QStringLiteral("%1 در ميانه بريده شد و هنوز كامل نشده است: %2.\nتا كامل نشود، كار تازه اي در اين فايل ها "
                          "ذخيره نمي شود؛ برنامه پيش از هر چنين كاري و در اجراي بعدي دوباره آن را كامل مي كند. %3 "
                          "(ثبت آن: فايل %4)")
        .arg(heldText(record), why, what, shown(record.path));
}

// The files of a record, open; each closed with it.
class OpenFiles {
public:
    ~OpenFiles() {
        for (sqlite3 *handle : m_handles) {
            exec(handle, "ROLLBACK");
            sqlite3_close_v2(handle);
        }
    }
    QList<sqlite3 *> &handles() { return m_handles; }

private:
    QList<sqlite3 *> m_handles;
};

// How long a look at a record waits for files another program writes: at the start hardly at all (the start is
// not held up; the record is kept and told, and tried again before the next write over its files), before a write
// over its files each file as long as the program's connections wait for a lock.
enum class Patience { Start, BeforeAWrite };

// Begins a write on every file, in the record's order, never waiting for one while another is held (takeInTurn):
// at the start the first waits a little and the later ones not at all, before a write each as long as the program's
// connections wait for a lock. SQLITE_OK, or what the file that refused or stayed busy said (*failed: which, *why:
// SQLite's words).
int beginAll(const QList<sqlite3 *> &handles, Patience patience, qsizetype *failed, QString *why) {
    int rc = SQLITE_OK;
    const auto begin = [&](int i) {
        sqlite3 *handle = handles.at(i);
        sqlite3_busy_timeout(handle, 0);
        if (exec(handle, "BEGIN IMMEDIATE")) return LockTry::Taken;
        rc = sqlite3_extended_errcode(handle);
        *failed = i;
        *why = QString::fromUtf8(sqlite3_errmsg(handle));
        // Only another program's write passes by itself.
        return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? LockTry::Busy : LockTry::Refused;
    };
    const auto waitMs = [patience](int i) {
        return patience == Patience::BeforeAWrite ? kBusyTimeoutMs : i == 0 ? 50 : 0;
    };
    if (takeInTurn(
            int(handles.size()), begin, [&](int i) { exec(handles.at(i), "ROLLBACK"); }, waitMs) == LockTry::Taken)
        return SQLITE_OK;
    return rc == SQLITE_OK ? SQLITE_BUSY : rc;
}

// Whether the user the program runs as may write at `path`.
bool writable(const QString &path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Finishes the write of a record whose list was read: its parts are read and verified only once every file is held,
// so that a record kept while another program holds its files costs a look at its list alone. A record that can
// never be finished (a file of it gone, changed since, its changes unreadable) is moved aside, telling what it held;
// one that can be once something passes or is mended (a file held, the folder not writable, the disk full) is kept,
// telling what to do.
Finished finishRecord(Record &record, Patience patience) {
    const auto keep = [&](const QString &why, const QString &what) {
        qWarning().noquote() << "a write cut between its commits cannot be finished now; kept:" << record.path;
        return Finished{false, keptText(record, why, what)};
    };
    const QString fixByAdministrator =
        QStringLiteral("مدير سيستم بايد اجازه نوشتن در آن را به كاربر %1 بدهد؛ تا آن زمان چيزي در اين فايل ها ذخيره "
                       "نمي شود")
            .arg(leftToRight(userName(::geteuid())));
    if (!writable(record.folder))
        return keep(QStringLiteral("پوشه %1 براي كاربر اين برنامه نوشتني نيست (%2)")
                        .arg(shown(record.folder), systemError(errno)),
                    fixByAdministrator);
    OpenFiles files;
    QStringList missing;
    for (const QString &name : record.names) {
        const QString path = QDir(record.folder).filePath(name);
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            missing << name;
            continue;
        }
        if (!writable(path))
            return keep(
                QStringLiteral("فايل %1 براي كاربر اين برنامه نوشتني نيست (%2)").arg(shown(path), systemError(errno)),
                fixByAdministrator);
        sqlite3 *handle = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(handle);
            return keep(QStringLiteral("فايل %1 باز نشد (%2)").arg(shown(path), QString::fromUtf8(sqlite3_errstr(rc))),
                        QStringLiteral("علت را برطرف كنيد و برنامه را دوباره اجرا كنيد"));
        }
        files.handles() << handle;
    }
    // A file named gone from the folder never takes what the record holds for it.
    if (!missing.isEmpty()) {
        const QString why = QStringLiteral("فايل %1 در پوشه %2 نيست").arg(shownList(missing), shown(record.folder));
        const QString unread = readParts(&record);
        return {false, setAside(record.path, unread.isEmpty() ? why : why + QStringLiteral("؛ ثبت ") + unread, &record),
                true};
    }
    qsizetype failed = 0;
    QString driverWords;
    if (const int rc = beginAll(files.handles(), patience, &failed, &driverWords); rc != SQLITE_OK) {
        const QString file = shown(QDir(record.folder).filePath(record.names.at(failed)));
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            return keep(QStringLiteral("فايل %1 در دست برنامه ديگري است").arg(file),
                        QStringLiteral("اگر اين پيام ماند، برنامه را در رايانه هاي ديگر ببنديد و دوباره اجرا كنيد"));
        return keep(QStringLiteral("فايل %1 نوشته نمي شود (%2)").arg(file, driverWords),
                    QStringLiteral("علت را برطرف كنيد (مثلا جاي خالي ديسك) و برنامه را دوباره اجرا كنيد"));
    }
    // Another program may have finished it while this one waited.
    struct stat st {};
    if (::lstat(QFile::encodeName(record.path).constData(), &st) != 0 || st.st_dev != record.device ||
        st.st_ino != record.inode)
        return {true, {}};
    if (const QString why = readParts(&record); !why.isEmpty())
        return {false, setAside(record.path, QStringLiteral("ثبت ") + why, &record), true};
    // Every part is read through before SQLite reads any of it.
    QList<std::optional<ChangesetOutline>> outlines;
    QList<std::optional<QList<KeptRow>>> kept;
    for (qsizetype i = 0; i < record.names.size(); ++i) {
        if (record.witnessed.at(i)) {
            kept << keptRowsOf(record.part(i));
            outlines << ChangesetOutline{};
        } else {
            kept << QList<KeptRow>{};
            outlines << (record.part(i).isEmpty() ? ChangesetOutline{} : outlineOf(record.part(i)));
        }
        if (!kept.last() || !outlines.last())
            return {false,
                    setAside(record.path,
                             QStringLiteral("آنچه براي فايل %1 نگه داشته بود خوانده نمي شود")
                                 .arg(leftToRight(record.names.at(i))),
                             &record),
                    true};
    }
    QList<FileState> states;
    QStringList changed;
    for (qsizetype i = 0; i < record.names.size(); ++i) {
        sqlite3 *handle = files.handles().at(i);
        const Settled settled = record.witnessed.at(i) ? settleByKeptRows(handle, *kept.at(i))
                                                       : settle(handle, record.part(i), *outlines.at(i));
        const QString file = shown(QDir(record.folder).filePath(record.names.at(i)));
        if (settled.state == FileState::Failed)
            return keep(QStringLiteral("فايل %1 خوانده يا نوشته نشد (%2)").arg(file, settled.why),
                        QStringLiteral("علت را برطرف كنيد (مثلا جاي خالي ديسك) و برنامه را دوباره اجرا كنيد"));
        if (settled.state == FileState::Changed)
            changed << QStringLiteral("فايل %1: %2").arg(leftToRight(record.names.at(i)), settled.why);
        states << settled.state;
    }
    // The first file to commit does not hold the write while a later one does: they were changed since.
    if (changed.isEmpty() && states.contains(FileState::NotHeld) && states.contains(FileState::Holds))
        changed << QStringLiteral("فايل هاي %1 پس از آن در جاي ديگري تغيير كرده است").arg(shownList(record.names));
    if (!changed.isEmpty()) {
        // Changed since, it can never be finished: what it held is told, row by row, for the user to look over.
        QStringList rows;
        for (qsizetype i = 0; i < record.names.size(); ++i) {
            QStringList named;
            if (record.witnessed.at(i))
                for (const KeptRow &row : *kept.at(i))
                    named << QStringLiteral("%1 %2").arg(leftToRight(row.table), QString::number(row.rowid));
            else
                named = outlines.at(i)->rows;
            const qint64 all = record.witnessed.at(i) ? qint64(named.size()) : outlines.at(i)->changes;
            if (named.isEmpty()) continue;
            rows << QStringLiteral("در فايل %1: %2%3")
                        .arg(leftToRight(record.names.at(i)), named.join(QStringLiteral("، ")),
                             all > named.size() ? QStringLiteral(" و %1 رديف ديگر").arg(all - named.size())
                                                : QString());
        }
        // Nothing the probe applied is kept.
        for (sqlite3 *handle : files.handles()) exec(handle, "ROLLBACK");
        return {false,
                setAside(record.path, changed.join(QStringLiteral("؛ ")), &record,
                         QStringLiteral(". اين رديف ها را در برنامه بررسي كنيد و آنچه نيست يا درست نيست دوباره وارد "
                                        "كنيد: %1")
                             .arg(rows.join(QStringLiteral("؛ ")))),
                true};
    }
    // Where no file holds the write, its first commit was never made: nothing of it is written.
    if (states.contains(FileState::Holds)) {
        for (qsizetype i = 0; i < files.handles().size(); ++i) {
            sqlite3 *handle = files.handles().at(i);
            sqlite3_busy_timeout(handle, 1000);
            if (states.at(i) == FileState::Applied && !exec(handle, "COMMIT"))
                return keep(QStringLiteral("فايل %1 نوشته نشد (%2)")
                                .arg(shown(QDir(record.folder).filePath(record.names.at(i))),
                                     QString::fromUtf8(sqlite3_errmsg(handle))),
                            QStringLiteral("علت را برطرف كنيد (مثلا جاي خالي ديسك) و برنامه را دوباره اجرا كنيد"));
        }
        qInfo().noquote() << "finished a write cut between its commits over" << record.names.join(QStringLiteral(", "))
                          << "from" << record.path;
    }
    if (::unlink(QFile::encodeName(record.path).constData()) != 0 && errno != ENOENT) {
        qWarning().noquote() << "run record" << record.path << "could not be removed:" << systemError(errno);
        return {true, {}};
    }
    syncFolder(record.folder);
    return {true, {}};
}

// Reads and finishes the record at `path`, or moves it aside.
Finished finishAt(const QString &path, Patience patience) {
    Record record;
    if (const QString why = readList(path, &record); !why.isEmpty()) return {false, setAside(path, why), true};
    return finishRecord(record, patience);
}

// The records in a folder, by their names: a link at such a name too, and anything else at the record's name of a
// file of the folder (a folder, a pipe), so that it is moved aside.
QStringList recordsIn(const QString &folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList({QStringLiteral("*") + kRecordSuffix},
                           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir() && !entry.isSymLink() && !QFileInfo::exists(entry.filePath().chopped(kRecordSuffix.size())))
            continue;
        paths << dir.filePath(entry.fileName());
    }
    return paths;
}

} // namespace

bool finishCutRun(const QString &journal, QString *told) {
    const Finished finished = finishAt(journal, Patience::BeforeAWrite);
    if (told) *told = finished.told;
    return finished.done;
}

int finishCutRuns(const QString &sqliteFile) {
    const QString folder = QFileInfo(sqliteFile).absolutePath();
    {
        static QMutex mutex;
        static QSet<QString> lookedAt;
        const QMutexLocker lock(&mutex);
        const QString key = QFileInfo(folder).canonicalFilePath();
        if (lookedAt.contains(key.isEmpty() ? folder : key)) return 0;
        lookedAt.insert(key.isEmpty() ? folder : key);
    }
    int done = 0;
    for (const QString &path : recordsIn(folder)) {
        const Finished finished = finishAt(path, Patience::Start);
        if (finished.done) ++done;
        if (!finished.told.isEmpty()) tell(finished.told);
    }
    return done;
}

QStringList takeCutRunNotices() {
    const QMutexLocker lock(&noticesMutex());
    return std::exchange(notices(), {});
}

QString unfinishedRunOver(const QStringList &sqliteFiles) {
    QStringList folders;
    for (const QString &file : sqliteFiles) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    QStringList words;
    for (const QString &folder : std::as_const(folders)) {
        QStringList names;
        for (const QString &file : sqliteFiles)
            if (QFileInfo(file).absolutePath() == folder) names << QFileInfo(file).fileName();
        for (const QString &path : recordsIn(folder)) {
            // What is moved aside is told, and refuses this write once: the user learns of a write left half made
            // before another goes over its files, and the next try goes on.
            Record record;
            if (const QString why = readList(path, &record); !why.isEmpty()) {
                words << setAside(path, why);
                continue;
            }
            bool over = false;
            for (const QString &name : std::as_const(record.names)) over = over || names.contains(name);
            if (!over) continue;
            const Finished finished = finishRecord(record, Patience::BeforeAWrite);
            if (!finished.done) words << finished.told;
        }
    }
    return words.join(QLatin1Char('\n'));
}

} // namespace vartash::db
