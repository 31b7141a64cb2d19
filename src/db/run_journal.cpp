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

QString notWrittenText(const QString &record, int failure) {
    return QStringLiteral("فايل %1 نوشته نشد و اطلاعات ذخيره نشد (%2)").arg(shown(record), systemError(failure));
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
        } else if (sqlite3session_changeset_strm(recorder->changes().session, writeChunk, &writer) != SQLITE_OK &&
                   writer.error() == 0) {
            *error = QStringLiteral("تغييرات فايل %1 خوانده نشد و اطلاعات ذخيره نشد (%2)")
                         .arg(shown(recorder->file()), QString::fromUtf8(sqlite3_errmsg(recorder->changes().handle)));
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
    if (!S_ISREG(st->st_mode)) return QStringLiteral("فايل عادي نيست");
    if (st->st_uid != ::geteuid())
        return QStringLiteral("از آن كاربر %1 است، نه كاربري كه برنامه را اجرا مي كند (%2)")
            .arg(leftToRight(userName(st->st_uid)), leftToRight(userName(::geteuid())));
    if ((st->st_mode & 077) != 0) return QStringLiteral("كاربران ديگر مي توانند آن را بخوانند يا بنويسند");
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
        if (n == 0) return tooShortText();
        done += n;
    }
    return {};
}

// Reads the layout of a record from its header and its list (`list`, which lies at `listAt`, without the list's own
// length after it): "" when it is whole and names files of the record's own folder only, else why not. Every
// length is held against the bytes it must lie in before anything is taken by it.
QString layoutOf(QByteArrayView header, QByteArrayView list, qint64 listAt, Layout *layout) {
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0 || numberAt(header, 4, 4) != kVersion)
        return notARecordText();
    layout->began = qint64(numberAt(header, 8, 8));
    const auto listEnd = qint64(list.size());
    const quint64 files = numberAt(list, 0, 4);
    if (files == 0 || files > quint64(listEnd - 4) / quint64(kSmallestEntry)) return notARecordText();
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

// Moves a record that is not the program's own out of the way (never over another file) and says so.
QString setAside(const QString &path, const QString &why) {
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
    const QString head = QStringLiteral("فايل %1 ثبت كار نيمه تمامي از اين برنامه نيست يا آسيب ديده است (%2)؛ از روي "
                                        "آن چيزي نوشته نشد")
                             .arg(shown(path), why);
    const QString check = QStringLiteral(". اگر برنامه در ميان ذخيره اي بسته شده بود، اطلاعات فايل هاي پوشه %1 را "
                                         "بررسي كنيد")
                              .arg(shown(QFileInfo(path).absolutePath()));
    if (failure == 0) {
        qWarning().noquote() << "run record" << path << "is not the program's own or cannot be read; moved aside to"
                             << aside;
        return head + QStringLiteral(" و به نام %1 كنار گذاشته شد").arg(shown(aside)) + check;
    }
    qWarning().noquote() << "run record" << path << "is not the program's own or cannot be read; not moved aside:"
                         << QString::fromLocal8Bit(std::strerror(failure));
    return head + QStringLiteral("، ولي كنار گذاشته نشد (%1)؛ آن را برداريد").arg(systemError(failure)) + check;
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

// Whether every table the changeset names is in the file with as many columns and the same primary key: SQLite
// skips the changes of a table that is not, where a file of another shape must count as changed.
bool fitsTheFile(sqlite3 *handle, QByteArrayView changeset) {
    sqlite3_changeset_iter *it = nullptr;
    if (sqlite3changeset_start(&it, int(changeset.size()), bytesOf(changeset)) != SQLITE_OK) return false;
    QSet<QString> seen;
    bool fits = true;
    int rc = SQLITE_OK;
    while (fits && (rc = sqlite3changeset_next(it)) == SQLITE_ROW) {
        const char *table = nullptr;
        int columns = 0, op = 0, indirect = 0;
        unsigned char *keys = nullptr;
        int keyColumns = 0;
        sqlite3changeset_op(it, &table, &columns, &op, &indirect);
        sqlite3changeset_pk(it, &keys, &keyColumns);
        const QString name = QString::fromUtf8(table);
        if (seen.contains(name)) continue;
        seen.insert(name);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT pk FROM pragma_table_info(?1, 'main') ORDER BY cid", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_TRANSIENT);
        int column = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (column >= columns || (sqlite3_column_int(statement, 0) > 0) != (keys[column] != 0)) fits = false;
            ++column;
        }
        sqlite3_finalize(statement);
        fits = fits && column == columns;
    }
    sqlite3changeset_finalize(it);
    return fits && rc == SQLITE_DONE;
}

enum class FileState { Holds, Applied, NotHeld, Changed, Empty };

// Whether the first file to commit holds the write: every row kept is as the write left it (it holds), or every
// one as the write found it (it does not), or neither (changed since, or nothing kept to tell by).
FileState settleByWitnesses(sqlite3 *handle, QByteArrayView part) {
    const auto size = qint64(part.size());
    if (size < 4) return FileState::Changed;
    const quint64 count = numberAt(part, 0, 4);
    // Each row kept takes at least its table's length, one letter, its id and two flags.
    if (count == 0 || count > quint64(size - 4) / (4 + 1 + 8 + 2)) return FileState::Changed;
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
    bool asAfter = true, asBefore = true;
    for (quint64 i = 0; i < count; ++i) {
        if (size - at < 4) return FileState::Changed;
        const quint64 tableBytes = numberAt(part, at, 4);
        at += 4;
        if (tableBytes == 0 || size - at < 8 || tableBytes > quint64(size - at - 8)) return FileState::Changed;
        const QString table = QString::fromUtf8(part.sliced(at, qsizetype(tableBytes)));
        at += qint64(tableBytes);
        const auto rowid = qint64(numberAt(part, at, 8));
        at += 8;
        std::optional<QByteArray> before, after;
        if (!image(&before) || !image(&after)) return FileState::Changed;
        bool readable = false;
        const std::optional<QByteArray> now = rowNow(handle, table, rowid, &readable);
        if (!readable) return FileState::Changed;
        asAfter = asAfter && now == after;
        asBefore = asBefore && now == before;
    }
    if (at != size) return FileState::Changed;
    return asAfter ? FileState::Holds : asBefore ? FileState::NotHeld : FileState::Changed;
}

// Whether the file holds the write (its inverse applies), does not (the write applies, and is applied), or neither.
FileState settle(sqlite3 *handle, QByteArrayView changeset) {
    if (changeset.isEmpty()) return FileState::Empty;
    if (!fitsTheFile(handle, changeset)) return FileState::Changed;
    int invertedSize = 0;
    void *inverted = nullptr;
    if (sqlite3changeset_invert(int(changeset.size()), bytesOf(changeset), &invertedSize, &inverted) != SQLITE_OK)
        return FileState::Changed;
    exec(handle, "SAVEPOINT vartash_probe");
    const int undone = sqlite3changeset_apply(handle, invertedSize, inverted, nullptr, abortOnConflict, nullptr);
    exec(handle, "ROLLBACK TO vartash_probe");
    exec(handle, "RELEASE vartash_probe");
    sqlite3_free(inverted);
    if (undone == SQLITE_OK) return FileState::Holds;
    return sqlite3changeset_apply(handle, int(changeset.size()), bytesOf(changeset), nullptr, abortOnConflict,
                                  nullptr) == SQLITE_OK
               ? FileState::Applied
               : FileState::Changed;
}

struct Finished {
    bool done = false;       // the record is gone: finished, or nothing was left to finish
    QString told;            // for the user, when not
    bool movedAside = false; // it is not the program's own or cannot be read, and was moved out of the way
};

QString keptText(const Record &record, const QStringList &reasons) {
    return QStringLiteral("كاري كه برنامه از %1 در فايل هاي %2 ذخيره مي كرد در ميانه بريده شد و هنوز كامل نشده است: "
                          "%3.\nتا كامل نشود، كار تازه اي در اين فايل ها ذخيره نمي شود؛ برنامه پيش از هر چنين كاري و "
                          "در اجراي بعدي دوباره آن را كامل مي كند. اگر اين پيام ماند، برنامه را در رايانه هاي ديگر "
                          "ببنديد و دوباره اجرا كنيد، يا فايل %4 را با فايل هاي پوشه داده ها به پشتيبان برسانيد")
        .arg(whenShown(record.began), shownList(record.names), reasons.join(QStringLiteral("؛ ")), shown(record.path));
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
// connections wait for a lock. False when a file stayed busy.
bool beginAll(const QList<sqlite3 *> &handles, Patience patience) {
    const auto begin = [&](int i) {
        sqlite3 *handle = handles.at(i);
        sqlite3_busy_timeout(handle, 0);
        if (exec(handle, "BEGIN IMMEDIATE")) return LockTry::Taken;
        return (sqlite3_errcode(handle) & 0xff) == SQLITE_BUSY ? LockTry::Busy : LockTry::Refused;
    };
    const auto waitMs = [patience](int i) {
        return patience == Patience::BeforeAWrite ? kBusyTimeoutMs : i == 0 ? 50 : 0;
    };
    return takeInTurn(
               int(handles.size()), begin, [&](int i) { exec(handles.at(i), "ROLLBACK"); }, waitMs) == LockTry::Taken;
}

// Finishes the write of a record whose list was read: its parts are read and verified only once every file is held,
// so that a record kept while another program holds its files costs a look at its list alone.
Finished finishRecord(Record &record, Patience patience) {
    OpenFiles files;
    QStringList reasons;
    for (const QString &name : record.names) {
        const QString path = QDir(record.folder).filePath(name);
        sqlite3 *handle = nullptr;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            reasons << QStringLiteral("فايل %1 در پوشه نيست").arg(leftToRight(name));
            continue;
        }
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            reasons
                << QStringLiteral("فايل %1 باز نشد (%2)").arg(leftToRight(name), QString::fromUtf8(sqlite3_errstr(rc)));
            sqlite3_close_v2(handle);
            continue;
        }
        files.handles() << handle;
    }
    if (reasons.isEmpty() && !beginAll(files.handles(), patience))
        reasons << QStringLiteral("فايل هاي آن در دست برنامه ديگري است");
    if (!reasons.isEmpty()) {
        qWarning().noquote() << "a write cut between its commits cannot be finished now (its files missing or held);"
                             << "kept:" << record.path;
        return {false, keptText(record, reasons)};
    }
    // Another program may have finished it while this one waited.
    struct stat st {};
    if (::lstat(QFile::encodeName(record.path).constData(), &st) != 0 || st.st_dev != record.device ||
        st.st_ino != record.inode)
        return {true, {}};
    if (const QString why = readParts(&record); !why.isEmpty()) return {false, setAside(record.path, why), true};
    QList<FileState> states;
    for (qsizetype i = 0; i < record.names.size(); ++i) {
        states << (record.witnessed.at(i) ? settleByWitnesses(files.handles().at(i), record.part(i))
                                          : settle(files.handles().at(i), record.part(i)));
        if (states.last() == FileState::Changed)
            reasons
                << QStringLiteral("فايل %1 پس از آن در جاي ديگري تغيير كرده است").arg(leftToRight(record.names.at(i)));
    }
    // The first file to commit does not hold the write while a later one does: they were changed since.
    if (reasons.isEmpty() && states.contains(FileState::NotHeld) && states.contains(FileState::Holds))
        reasons << QStringLiteral("فايل هاي %1 پس از آن در جاي ديگري تغيير كرده است").arg(shownList(record.names));
    if (!reasons.isEmpty()) {
        qWarning().noquote() << "a write cut between its commits finds its files changed since; kept:" << record.path;
        return {false, keptText(record, reasons)};
    }
    // Where no file holds the write, its first commit was never made: nothing of it is written.
    if (states.contains(FileState::Holds)) {
        for (qsizetype i = 0; i < files.handles().size(); ++i) {
            sqlite3 *handle = files.handles().at(i);
            sqlite3_busy_timeout(handle, 1000);
            if (states.at(i) == FileState::Applied && !exec(handle, "COMMIT")) {
                reasons << QStringLiteral("فايل %1 نوشته نشد (%2)")
                               .arg(leftToRight(record.names.at(i)), QString::fromUtf8(sqlite3_errmsg(handle)));
                qWarning().noquote() << "a write cut between its commits could not be finished in" << record.names.at(i)
                                     << "; kept:" << record.path;
                return {false, keptText(record, reasons)};
            }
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

// The records in a folder, by their names (a link at such a name too, so that it is moved aside).
QStringList recordsIn(const QString &folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList({QStringLiteral("*") + kRecordSuffix}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

bool finishCutRun(const QString &journal) {
    return finishAt(journal, Patience::BeforeAWrite).done;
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
            Record record;
            if (const QString why = readList(path, &record); !why.isEmpty()) {
                setAside(path, why);
                continue;
            }
            bool over = false;
            for (const QString &name : std::as_const(record.names)) over = over || names.contains(name);
            if (!over) continue;
            const Finished finished = finishRecord(record, Patience::BeforeAWrite);
            if (!finished.done && !finished.movedAside) words << finished.told;
        }
    }
    return words.join(QLatin1Char('\n'));
}

} // namespace vartash::db
