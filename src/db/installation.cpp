#include "db/installation.h"

#include "common/bidi_text.h"
#include "db/condition.h"
#include "db/owner_only_files.h"
#include "db/run_journal.h"
#include "db/schema.h"
#include "db/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vartash::db {

namespace {

// How a lost or damaged settings file is put back; said by every start that stops for it.
QString settingsRestoreHint() {
    return QStringLiteral("فايل تنظيمات را از نسخه پشتيبان برگردانيد، يا فايل آسيب ديده را كنار بگذاريد و همه رمزها را "
                          "با دستور %1 دوباره تعيين كنيد")
        .arg(leftToRight(QStringLiteral("--set-secret NAME")));
}

QString nativePath(const QString &path) {
    return leftToRight(QDir::toNativeSeparators(path));
}

// Why a folder was not made, naming the nearest folder above it that is there and its owner: the one the user who runs
// the program could not write in. "" when that folder is not found or is writable.
QString whyNotMade(const QString &folder) {
    QString above = QFileInfo(folder).absolutePath();
    while (!QFileInfo(above).isDir() && !QDir(above).isRoot()) above = QFileInfo(above).absolutePath();
    struct stat status {};
    if (::stat(QFile::encodeName(above).constData(), &status) != 0 ||
        ::faccessat(AT_FDCWD, QFile::encodeName(above).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return {};
    return QStringLiteral("؛ پوشه %1 از آن كاربر %2 است و برنامه با كاربر %3 در آن نمي تواند بنويسد")
        .arg(nativePath(above), leftToRight(userName(status.st_uid)), leftToRight(userName(::geteuid())));
}

bool writeFileIfMissing(const QString &path, const QByteArray &content, QString *error) {
    // One that is there but not to be read is neither missing nor made again.
    if (const QString why = fileAccessProblem(path, false); !why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    if (QFileInfo::exists(path)) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
        const int failure = errno;
        if (error) {
            *error = QStringLiteral("فايل %1 ساخته نشد").arg(nativePath(path));
            if (failure == EACCES || failure == EPERM)
                *error += QStringLiteral("؛ برنامه اجازه نوشتن در پوشه %1 را ندارد")
                              .arg(nativePath(QFileInfo(path).absolutePath())) +
                          accessAdvice(path, QFileInfo(path).absolutePath(), true);
            else if (failure != 0)
                *error += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(failure)));
        }
        return false;
    }
    return true;
}

QString readWholeFile(const QString &path, bool *ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

bool isInside(const QString &path, const QString &folder) {
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    return p.startsWith(f + QLatin1Char('/'));
}

const QString kStopped = QStringLiteral("؛ برنامه اجرا نمي شود و فايلي تغيير نكرد");

// Whether a start can write in a data folder. Opening a database in write-ahead mode makes its -wal and -shm files
// at once, and a full disk or a read-only folder would refuse it only after that, leaving them behind; a small file
// is written (and synced) there first instead and removed at once, so a start refused here leaves the folder as it
// was. "" when all is well, else the Persian message with the system's text as a detail line.
QString dataFolderWriteProblem(const QString &folder) {
    QByteArray name = QFile::encodeName(QDir(folder).absoluteFilePath(QStringLiteral(".vartash-check-XXXXXX")));
    int failure = 0;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        failure = errno;
    } else {
        const QByteArray block(64 * 1024, '\0');
        qsizetype written = 0;
        while (written < block.size()) {
            const ssize_t n = ::write(fd, block.constData() + written, size_t(block.size() - written));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = n < 0 ? errno : ENOSPC;
                break;
            }
            written += n;
        }
        if (failure == 0 && ::fsync(fd) != 0) failure = errno;
        if (::close(fd) != 0 && failure == 0) failure = errno;
        ::unlink(name.constData());
    }
    if (failure == 0) return {};
    const QString where = leftToRight(QDir::toNativeSeparators(folder));
    QString headline;
    switch (failure) {
    case EROFS:
    case EACCES:
    case EPERM:
        headline = QStringLiteral("پوشه داده ها %1 فقط خواندني است يا برنامه اجازه نوشتن در آن را ندارد").arg(where) +
                   (failure == EROFS ? QString() : accessAdvice(folder, folder, true));
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        headline = QStringLiteral("ديسك پوشه داده ها %1 پر است").arg(where);
        break;
    default:
        headline = QStringLiteral("در پوشه داده ها %1 نوشته نشد").arg(where);
    }
    return headline + kStopped + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(failure));
}

// The marks of this program's data files in SQLite's header (`application_id`), one per kind of database, so that a
// file put back in the place of another (a contracts file restored over the per-year file, say) is told from the
// right one: "vrtY" for a fiscal year's database (the per-year file and the earlier years alike: last year's
// per-year file is this year's earlier year), "vrtC" for contracts, "vrtT" for tracking and "vrtR" for review.
// Earlier versions marked every file alike ("vrts") or not at all; such a file is told by its tables.
constexpr quint32 kEarlierSingleMark = 0x76727473;

// The kind of database a role keeps: an earlier year's is a per-year database.
DatabaseRole kindOf(DatabaseRole role) {
    return role == DatabaseRole::EarlierYear ? DatabaseRole::PerYear : role;
}

const DatabaseRole kKinds[] = {DatabaseRole::PerYear, DatabaseRole::Contracts, DatabaseRole::Tracking,
                               DatabaseRole::Review};

quint32 markOf(DatabaseRole role) {
    switch (kindOf(role)) {
    case DatabaseRole::Contracts:
        return 0x76727443; // "vrtC"
    case DatabaseRole::Tracking:
        return 0x76727454; // "vrtT"
    case DatabaseRole::Review:
        return 0x76727452; // "vrtR"
    default:
        return 0x76727459; // "vrtY"
    }
}

// What a database of a kind holds, in the user's words.
QString kindName(DatabaseRole kind) {
    switch (kindOf(kind)) {
    case DatabaseRole::Contracts:
        return QStringLiteral("قراردادها");
    case DatabaseRole::Tracking:
        return QStringLiteral("پيگيري");
    case DatabaseRole::Review:
        return QStringLiteral("رسيدگي اسناد");
    default:
        return QStringLiteral("اعتبارات يك سال مالي");
    }
}

quint32 bigEndian(const QByteArray &bytes, qsizetype at, int width) {
    quint32 value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

bool stampApplicationId(const QSqlDatabase &db, DatabaseRole role, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    if (quint32(q.value(0).toLongLong()) == markOf(role)) return true;
    if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(qint32(markOf(role))))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return true;
}

// Reads a SQLite variable-length integer; false when it runs past the end.
bool readVarint(const QByteArray &bytes, qsizetype *at, qint64 *value, qsizetype end) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (*at >= end) return false;
        const quint8 byte = quint8(bytes.at((*at)++));
        if (i == 8) {
            v = v << 8 | byte;
            break;
        }
        v = v << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) break;
    }
    *value = qint64(v);
    return true;
}

// Whether the first page of a SQLite file, which holds the start of its table list, has the form SQLite gives it:
// a sane header, a table b-tree page whose cells lie inside it and point to pages of the file, and leaf entries that
// describe tables, indexes, views or triggers. Costs one page read; finds a list written over or cut.
bool firstPageIsSound(const QByteArray &page, qint64 fileSize) {
    if (page.size() < 512) return false;
    const quint32 sizeField = bigEndian(page, 16, 2);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 || page.size() < pageSize) return false;
    if (quint8(page.at(21)) != 64 || quint8(page.at(22)) != 32 || quint8(page.at(23)) != 32) return false;
    const qint64 usable = pageSize - quint8(page.at(20));
    if (usable < 480) return false;
    // The page count in the header holds when the file's change counter says so; the file may lag it (write-ahead).
    qint64 pages = fileSize / pageSize;
    if (bigEndian(page, 24, 4) == bigEndian(page, 92, 4)) pages = std::max<qint64>(pages, bigEndian(page, 28, 4));
    const quint8 type = quint8(page.at(100));
    if (type != 0x0d && type != 0x05) return false;
    const bool leaf = type == 0x0d;
    const qint64 cells = bigEndian(page, 103, 2);
    const qint64 pointers = 100 + (leaf ? 8 : 12);
    const qint64 pointersEnd = pointers + 2 * cells;
    qint64 content = bigEndian(page, 105, 2);
    if (content == 0) content = 65536;
    const qint64 freeblock = bigEndian(page, 101, 2);
    if (pointersEnd > usable || content > usable || (cells > 0 && content < pointersEnd) ||
        (freeblock != 0 && (freeblock < pointersEnd || freeblock >= usable)) || quint8(page.at(107)) > 60)
        return false;
    const auto isPage = [pages](qint64 n) { return n >= 2 && n <= pages; };
    if (!leaf && !isPage(bigEndian(page, 108, 4))) return false;
    for (qint64 i = 0; i < cells; ++i) {
        qsizetype at = qsizetype(bigEndian(page, pointers + 2 * i, 2));
        if (at < content || at >= usable) return false;
        if (!leaf) {
            if (at + 4 > usable || !isPage(bigEndian(page, at, 4))) return false;
            continue;
        }
        // A leaf entry: payload size, row id, then a record whose first column is the kind of entry.
        qint64 payload = 0, rowid = 0, headerSize = 0, firstType = 0;
        if (!readVarint(page, &at, &payload, usable) || !readVarint(page, &at, &rowid, usable) || payload < 0)
            return false;
        const qsizetype record = at;
        if (!readVarint(page, &at, &headerSize, usable) || !readVarint(page, &at, &firstType, usable)) return false;
        if (headerSize < 2 || firstType < 13 || firstType % 2 == 0) return false;
        const qsizetype kindAt = record + qsizetype(headerSize);
        const qsizetype kindSize = qsizetype((firstType - 13) / 2);
        if (kindAt + kindSize > usable) return false;
        const QByteArray kind = page.mid(kindAt, kindSize);
        if (kind != "table" && kind != "index" && kind != "view" && kind != "trigger") return false;
    }
    return true;
}

// The names of the tables a SQLite file holds, in small letters; nullopt when it cannot be read. Read through
// SQLite's immutable view: nothing is written and no journal file is made beside it.
std::optional<QSet<QString>> tablesIn(const QString &path) {
    const QString name = QStringLiteral("vartash_probe_tables");
    std::optional<QSet<QString>> tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            tables.emplace();
            while (q.next()) tables->insert(q.value(0).toString().toLower());
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

QString damagedFileMessage(const QString &path) {
    return QStringLiteral("فايل %1 پايگاه داده برنامه نيست يا آسيب ديده است؛ آن را از نسخه پشتيبان برگردانيد")
               .arg(nativePath(path)) +
           kStopped;
}

// Whether an existing data file can be taken at a start: a database file of SQLite (an emptied or overwritten file
// would otherwise be taken for a new empty database, or refused in the driver's words), this program's and of the
// kind its place names (marked so, or an earlier version's file that holds the tables of that kind and of no other;
// another program's database, or one of the program's of another kind, is never written into), with a sound table
// list where the start writes into it, and writable there. The file is only read. "" when all is well.
QString dataFileProblem(const QString &path, DatabaseRole role, bool writes) {
    QFile file(path);
    if (const QString why = fileAccessProblem(path, writes); !why.isEmpty()) return why + kStopped;
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("فايل پايگاه داده %1 خوانده نشد").arg(nativePath(path)) + kStopped + QLatin1Char('\n') +
               file.errorString();
    const QByteArray head = file.read(writes ? 65536 : 100);
    if (head.size() < 100 || !head.startsWith(QByteArray("SQLite format 3", 16))) return damagedFileMessage(path);
    const QString notProgramsFile =
        QStringLiteral("فايل %1 پايگاه داده اين برنامه نيست (پايگاه داده برنامه ديگري يا فايلي ناتمام است)؛ "
                       "فايل درست را از نسخه پشتيبان برگردانيد")
            .arg(nativePath(path)) +
        kStopped;
    // What a file of another kind holds stops the start as well: written into, it would be taken for an empty
    // database of its place, and the start would add that place's tables and rows to it.
    const auto ofAnotherKind = [&](const QList<DatabaseRole> &kinds) {
        QStringList names;
        for (DatabaseRole kind : kinds) names << kindName(kind);
        return QStringLiteral("فايل %1 پايگاه داده %2 است، نه پايگاه داده %3 كه جاي آن اين جاست؛ فايل درست را از "
                              "نسخه پشتيبان برگردانيد")
                   .arg(nativePath(path), names.join(QStringLiteral(" و ")), kindName(role)) +
               kStopped;
    };
    const quint32 mark = bigEndian(head, 68, 4);
    QList<DatabaseRole> markedAs;
    for (DatabaseRole kind : kKinds)
        if (mark == markOf(kind)) markedAs << kind;
    if (!markedAs.isEmpty() && markedAs.first() != kindOf(role)) return ofAnotherKind(markedAs);
    if (markedAs.isEmpty()) {
        // A file of an earlier version is told by its tables: those of its own kind and none of another. Unmarked,
        // it must hold every table of its kind, so that another program's database is never taken for one.
        if (mark != kEarlierSingleMark && mark != 0) return notProgramsFile;
        const std::optional<QSet<QString>> tables = tablesIn(path);
        if (!tables) return notProgramsFile;
        QList<DatabaseRole> others;
        bool some = false, every = true;
        for (DatabaseRole kind : kKinds) {
            for (const Table *t : tablesOf(kind)) {
                const bool held = tables->contains(t->name.toLower());
                if (kind == kindOf(role)) {
                    some = some || held;
                    every = every && held;
                } else if (held && !others.contains(kind)) {
                    others << kind;
                }
            }
        }
        if (!others.isEmpty()) return ofAnotherKind(others);
        if (!some || (mark == 0 && !every)) return notProgramsFile;
    }
    if (writes && !firstPageIsSound(head, file.size())) return damagedFileMessage(path);
    if (writes && ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0) {
        const int failure = errno;
        return QStringLiteral("فايل پايگاه داده %1 فقط خواندني است يا برنامه اجازه نوشتن در آن را ندارد")
                   .arg(nativePath(path)) +
               (failure == EACCES ? accessAdvice(path, path, true) : QString()) + kStopped + QLatin1Char('\n') +
               QString::fromLocal8Bit(std::strerror(failure));
    }
    return {};
}

// The installation folder holds the settings (with the database credentials) and the data: its owner's only, also
// when it was made beforehand with the usual rights (a "mkdir" under umask 022 or 002). One that is no folder to hold
// the settings (others may write in it, or it is shared with its group: see folderProblem) stops the start, saying
// what to do, and changes nothing, as the set-secret command refuses it. A folder of root's, where a user runs the
// program, is left as it is. "" when the start may go on.
QString keepToOwner(const QString &folder) {
    if (const QString shared = folderProblem(folder); !shared.isEmpty()) return shared + kStopped;
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) == 0)
        return {};
    ::chmod(path.constData(), st.st_mode & 0700);
    return {};
}

// The databases every installation keeps (per-year and contracts only with a known edition), earlier years aside.
QList<DatabaseRole> embeddedRoles(const Edition *edition) {
    QList<DatabaseRole> roles;
    if (edition) roles << DatabaseRole::PerYear << DatabaseRole::Contracts;
    return roles << DatabaseRole::Tracking << DatabaseRole::Review;
}

qint64 countWhere(const QSqlDatabase &db, const QString &table, const Condition &where, QString *error) {
    QSqlQuery q(db);
    if (!execBound(
            q, QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(db, table) + where.whereClause(dialectOf(db)),
            where.values(dialectOf(db)), error) ||
        !q.next())
        return -1;
    return q.value(0).toLongLong();
}

} // namespace

bool ensureStartRows(const QSqlDatabase &perYear, const InstallationSettings &settings, QString *error) {
    const qint64 organisations = countWhere(perYear, QStringLiteral("masolin"), Condition(), error);
    if (organisations < 0) return false;
    if (organisations == 0) {
        const QString name = settings.clientOrganisationName(QStringLiteral("vorn"));
        if (insertRow(perYear, QStringLiteral("masolin"),
                      {{QStringLiteral("nam_dasgah1"), name},
                       {QStringLiteral("nam_dasgah2"), QStringLiteral("دفتر بودجه")},
                       {QStringLiteral("sal"), settings.fiscalYear()},
                       {QStringLiteral("date"), QString()},
                       {QStringLiteral("send_sms"), QStringLiteral("False")}},
                      error) < 0)
            return false;
    }
    // The administrator signs in with the master password; his own row must exist with the sign-in right. His
    // password column stays empty, and an empty stored password never signs in, so only the master password opens it.
    // A first start writes the settings last: until then the name is the one the settings will get.
    const auto admin = settings.hasSecret(Secret::AdminSignInName)
                           ? settings.plainSecret(Secret::AdminSignInName)
                           : std::optional<QString>(InstallationSettings::defaultSecret(Secret::AdminSignInName));
    if (!admin || admin->isEmpty()) return true;
    const qint64 rows =
        countWhere(perYear, QStringLiteral("user_pas"), Condition::equals(QStringLiteral("user name"), *admin), error);
    if (rows < 0) return false;
    if (rows == 0 && insertRow(perYear, QStringLiteral("user_pas"),
                               {{QStringLiteral("user name"), *admin},
                                {QStringLiteral("password"), QString(QLatin1String(""))},
                                {QStringLiteral("insert"), QStringLiteral("true")},
                                {QStringLiteral("delet"), QStringLiteral("true")},
                                {QStringLiteral("read"), QStringLiteral("true")},
                                {QStringLiteral("all"), QStringLiteral("true")},
                                {QStringLiteral("tabe"), QStringLiteral("false")},
                                {QStringLiteral("shahrstan"), QStringLiteral("1")},
                                {QStringLiteral("image"), QString()},
                                {QStringLiteral("vahed"), QStringLiteral("اعتبارات")},
                                {QStringLiteral("ac_kardis"), QStringLiteral("true")},
                                {QStringLiteral("menu"), QStringLiteral("False")}},
                               error) < 0)
        return false;
    return true;
}

namespace {

Engine engineOf(DatabaseRole role, const InstallationSettings &settings) {
    switch (role) {
    case DatabaseRole::PerYear:
        return settings.perYearEngine();
    case DatabaseRole::Contracts:
        return settings.contractsEngine();
    case DatabaseRole::Tracking:
        return settings.trackingEngine();
    case DatabaseRole::Review:
        return settings.reviewEngine();
    case DatabaseRole::EarlierYear:
        return settings.earlierYearsEngine();
    }
    return Engine::Sqlite;
}

// The connection of one database of the installation, or nullopt with the reason in *error.
std::optional<ConnectionTarget> targetOf(const Connections &connections, DatabaseRole role, const QString &year,
                                         const InstallationSettings &settings, QString *error) {
    auto target = connections.connectionTarget(role, year);
    if (target) return target;
    QString why;
    switch (role) {
    case DatabaseRole::PerYear:
        perYearTarget(connections.edition(), settings, QString(), &why);
        break;
    case DatabaseRole::Contracts:
        contractsTarget(connections.edition(), settings, &why);
        break;
    default:
        why = QStringLiteral("تنظيمات پايگاه داده %1 ناقص است").arg(leftToRight(databaseRoleName(role, year)));
    }
    if (error) *error = why;
    return std::nullopt;
}

// Makes or brings up to date one SQLite file of the installation: its tables, its start rows, its journal and the
// program's mark. `target.sqliteFile` is where it is worked on; messages name `shownFile`, where it belongs.
bool prepareSqliteFile(ConnectionTarget target, DatabaseRole role, const QString &year,
                       const InstallationSettings &settings, bool create, const QString &shownFile, QString *error) {
    target.readOnly = false;
    // The first start makes the file; later an existing file only gets what a newer program added to it.
    target.mustExist = !create;
    const QString name = QStringLiteral("vartash_setup_") + databaseRoleName(role, year);
    bool ok = false;
    {
        if (!openConnection(name, target, error)) {
            QSqlDatabase::removeDatabase(name);
            return false;
        }
        QSqlDatabase db = QSqlDatabase::database(name, false);
        const SchemaResult r = ensureSchema(db, role);
        // Every start checks the journal; a file another workstation holds open meanwhile keeps its mode until a
        // later start. The review database is only read.
        QString journalError;
        if (role != DatabaseRole::Review)
            ensureJournalMode(db, journalModeFor(QFileInfo(target.sqliteFile).absolutePath()), &journalError);
        if (!r.ok()) {
            if (error) *error = r.error;
        } else if (role == DatabaseRole::PerYear) {
            ok = ensureStartRows(db, settings, error);
        } else if (role == DatabaseRole::EarlierYear) {
            QString ignored;
            const qint64 n = countWhere(db, QStringLiteral("masolin"), Condition(), &ignored);
            ok = n > 0 || insertRow(db, QStringLiteral("masolin"), {{QStringLiteral("sal"), year}}, error) >= 0;
        } else {
            ok = true;
        }
        // The file is marked as this program's, so that a later start can tell it from another program's. The
        // review database and earlier years are only read: a read-only copy of them stays unmarked.
        if (ok && !stampApplicationId(db, role, error))
            ok = !create && (role == DatabaseRole::Review || role == DatabaseRole::EarlierYear);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok && error)
        *error = databaseFileFailureMessage(shownFile, *error, QStringLiteral("فايل پايگاه داده %1 آماده نشد"));
    return ok;
}

} // namespace

bool Installation::prepareEmbeddedDatabase(Connections &connections, DatabaseRole role, const QString &year,
                                           const InstallationSettings &settings, bool create, QString *error) {
    // A server database is made by its administrator, not by the program.
    if (engineOf(role, settings) != Engine::Sqlite) return true;
    const auto target = targetOf(connections, role, year, settings, error);
    return target && prepareSqliteFile(*target, role, year, settings, create, target->sqliteFile, error);
}

namespace {

std::function<bool(const QString &)> &firstStartHook() {
    static std::function<bool(const QString &)> hook;
    return hook;
}

// Whether the first start goes on after making or moving a file (a test may stop it there, as a kill would).
bool goesOn(const QString &file) {
    return !firstStartHook() || firstStartHook()(file);
}

// The data files a first start makes: every database on the embedded engine, the earlier years included.
struct FirstStartFile {
    DatabaseRole role;
    QString year;
    ConnectionTarget target; // where the file belongs
    QString staged;          // where it is made
};

// Makes the data files of a first start. They are made whole in a folder of their own inside the data folder, a
// mark is left there once all are made, and only then are they moved into place; the settings file, with the mark
// that the data files are made, is written last. So an interrupted first start leaves nothing a later start takes
// for an installation: the next start makes the files again (no mark in the folder) or moves the rest into place
// and writes the settings (the mark there), and *notice says which.
bool makeFirstStartFiles(const Edition *edition, InstallationSettings &settings, const QString &serverNameText,
                         QString *notice, QString *error) {
    const QString staging = settings.firstStartFolder();
    QList<FirstStartFile> files;
    {
        const Connections setup(edition, settings, serverNameText, QStringLiteral("vartash_setup"));
        const auto plan = [&](DatabaseRole role, const QString &year) {
            if (engineOf(role, settings) != Engine::Sqlite) return true;
            const auto target = targetOf(setup, role, year, settings, error);
            if (!target) return false;
            files.append(
                {role, year, *target, QDir(staging).absoluteFilePath(QFileInfo(target->sqliteFile).fileName())});
            return true;
        };
        for (DatabaseRole role : embeddedRoles(edition))
            if (!plan(role, QString())) return false;
        for (const QString &year : settings.earlierYears())
            if (!plan(DatabaseRole::EarlierYear, year)) return false;
    }
    const QString madeMark = QDir(staging).absoluteFilePath(QStringLiteral("made"));
    const bool interrupted = QFileInfo::exists(staging);
    const bool made = QFileInfo::exists(madeMark);
    if (!made) {
        if (interrupted && !QDir(staging).removeRecursively()) {
            if (error) *error = QStringLiteral("پوشه %1 پاك نشد").arg(nativePath(staging)) + kStopped;
            return false;
        }
        if (!QDir().mkpath(staging)) {
            if (error)
                *error = QStringLiteral("پوشه %1 ساخته نشد").arg(nativePath(staging)) + whyNotMade(staging) + kStopped;
            return false;
        }
        for (const FirstStartFile &file : files) {
            ConnectionTarget target = file.target;
            target.sqliteFile = file.staged;
            if (!prepareSqliteFile(target, file.role, file.year, settings, true, file.target.sqliteFile, error) ||
                !goesOn(file.staged))
                return false;
        }
        if (!writeFileWhole(madeMark, QByteArrayLiteral("made\n"))) {
            if (error)
                *error = databaseFileFailureMessage(madeMark, QString::fromLocal8Bit(std::strerror(errno)),
                                                    QStringLiteral("فايل %1 نوشته نشد"));
            return false;
        }
    }
    // Into place. A file moved before an interruption is there already.
    for (const FirstStartFile &file : files) {
        const QString place = file.target.sqliteFile;
        if (QFileInfo::exists(file.staged)) {
            QDir().mkpath(QFileInfo(place).absolutePath());
            if (::rename(QFile::encodeName(file.staged).constData(), QFile::encodeName(place).constData()) != 0) {
                if (error)
                    *error = QStringLiteral("فايل پايگاه داده %1 در جاي خود گذاشته نشد").arg(nativePath(place)) +
                             kStopped + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            if (!goesOn(place)) return false;
        } else if (!QFileInfo(place).isFile()) {
            if (error) *error = missingDatabaseFileMessage(place) + kStopped;
            return false;
        }
    }
    // The settings last: the defaults it lacks and the mark, in one write.
    settings.setValue(InstallationSettings::dataFilesCreatedKey(), true);
    if (!settings.writeMissingDefaults()) {
        // The data files are in place already; the next start finds them so and writes the settings.
        if (error)
            *error = settings.writeFailure() + QStringLiteral("؛ برنامه اجرا نمي شود. اجراي بعدي برنامه نصب را كامل "
                                                              "مي كند");
        return false;
    }
    if (!goesOn(settings.filePath())) return false;
    QDir(staging).removeRecursively();
    if (interrupted)
        *notice = made ? QStringLiteral("اجراي نخست پيشين برنامه نيمه كاره مانده بود؛ فايل هاي داده آن اكنون در جاي "
                                        "خود گذاشته شد و نصب كامل شد")
                       : QStringLiteral("اجراي نخست پيشين برنامه نيمه كاره مانده بود؛ فايل هاي نيمه ساخته آن كنار "
                                        "گذاشته شد و فايل هاي داده از نو ساخته شد");
    return true;
}

// Why every write over the per-year and the contracts files together (an expense line's save, a title refresh, a
// tender report, a move to another plan or source) would be refused: the settings put the two files in two folders,
// and one is kept in write-ahead logging, where what a write over several files keeps to finish it after a cut names
// files of its own folder only. Said at the start, before a day's entry finds it out line by line. "" when they are
// in one folder, both kept in a rollback journal (committed as one by SQLite), or either is on a server.
QString runFilesApartProblem(const QString &home, const InstallationSettings &settings) {
    const QString idPath = QDir(home).absoluteFilePath(idFileName());
    bool readable = false;
    const QString idText = readWholeFile(idPath, &readable);
    // A first start names its edition vorn where id.txt is not there yet.
    const Edition *edition = findEdition(readable                    ? idText
                                         : QFileInfo::exists(idPath) ? QString()
                                                                     : QStringLiteral("vorn"));
    const Connections probe(edition, settings, QString(), QStringLiteral("vartash_probe_apart"));
    const auto perYear = probe.connectionTarget(DatabaseRole::PerYear);
    const auto contracts = probe.connectionTarget(DatabaseRole::Contracts);
    if (!perYear || !contracts || perYear->engine != Engine::Sqlite || contracts->engine != Engine::Sqlite) return {};
    const QString perYearFolder = QFileInfo(perYear->sqliteFile).absolutePath();
    const QString contractsFolder = QFileInfo(contracts->sqliteFile).absolutePath();
    if (perYearFolder == contractsFolder || (journalModeFor(perYearFolder) == JournalMode::RollbackJournal &&
                                             journalModeFor(contractsFolder) == JournalMode::RollbackJournal))
        return {};
    QStringList keys;
    for (const InstallationSettings::NamedFile &file : settings.sqliteFilesNamed())
        if ((file.path == perYear->sqliteFile || file.path == contracts->sqliteFile) &&
            !keys.contains(leftToRight(file.key)))
            keys << leftToRight(file.key);
    return QStringLiteral("فايل پايگاه داده اعتبارات %1 و فايل قراردادها %2 در دو پوشه اند (%3 و %4)، و كارهايي كه "
                          "هر دو را با هم مي نويسند (ثبت رديف هزينه، بروزرساني عنوان طرح ها، گزارش مناقصه، انتقال به "
                          "طرح يا منبع ديگر) در دو پوشه ذخيره نمي شوند؛ در فايل تنظيمات %5 كليد %6 را چنان بدهيد كه هر "
                          "دو فايل در يك پوشه باشند")
        .arg(nativePath(perYear->sqliteFile), nativePath(contracts->sqliteFile), nativePath(perYearFolder),
             nativePath(contractsFolder), nativePath(settings.filePath()), keys.join(QStringLiteral("، ")));
}

} // namespace

void Installation::setFirstStartHook(std::function<bool(const QString &file)> hook) {
    firstStartHook() = std::move(hook);
}

void Installation::ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::unique_ptr<Installation> Installation::openOrCreate(const QString &homeDir, QString *error) {
    // Everything a first start creates (folders, start files, settings, data files) is its owner's only.
    const OwnerOnlyFiles ownerOnly;
    std::unique_ptr<Installation> inst(new Installation);
    inst->m_home = QDir(homeDir).absolutePath();
    if (!QDir().mkpath(inst->m_home)) {
        if (error)
            *error = QStringLiteral("پوشه نصب %1 ساخته نشد").arg(nativePath(inst->m_home)) + whyNotMade(inst->m_home);
        return nullptr;
    }
    // The folder is made its owner's before its settings are read: a folder others may write in is not taken.
    if (const QString shared = keepToOwner(inst->m_home); !shared.isEmpty()) {
        if (error) *error = shared;
        return nullptr;
    }
    inst->m_settings = std::make_unique<InstallationSettings>(inst->m_home);
    InstallationSettings &settings = *inst->m_settings;
    // A first start is one that finds no data file at all. Where data files exist, the settings file holds the
    // installation's secrets: one that is lost, emptied, cut or overwritten is never filled in with the shipped
    // values (publicly known ones), and nothing is written before it is put back.
    const bool holdsData = settings.holdsDataFiles();
    const QString stopped = kStopped + QStringLiteral(". ");
    // A settings file that cannot be read is reported as such and left as it is. One that is only saved in another
    // encoding, or refused for its rights or place, is not damaged: its message says what to do, and nothing needs
    // restoring.
    if (!settings.readError().isEmpty()) {
        if (error) *error = settings.readError() + (settings.damaged() ? stopped + settingsRestoreHint() : kStopped);
        return nullptr;
    }
    if (const QString apart = runFilesApartProblem(inst->m_home, settings); !apart.isEmpty()) {
        if (error) *error = apart + kStopped;
        return nullptr;
    }
    // What writes that were killed left beside the file goes, and a file left readable to others becomes its owner's.
    settings.removeLeftovers();
    settings.makeOwnerOnly();
    const QStringList missing = settings.missingSecrets();
    // Data files beside a settings file without the mark are an installation whose settings were lost, unless a
    // first start left its folder unfinished (then this start finishes it or makes it again). A mark of another value
    // than true is neither a made installation nor a new one ("no" where the data folder is an unmounted share would
    // otherwise make new files there): it stops the start in either case.
    const bool wrongMark = settings.dataFilesCreatedMarkIsWrong();
    if (wrongMark || (holdsData && !settings.dataFilesCreated() && !settings.firstStartUnfinished())) {
        const QString markKey = InstallationSettings::dataFilesCreatedKey();
        QString why;
        if (wrongMark) {
            why = QStringLiteral("در فايل تنظيمات %1 مقدار كليد %2 نادرست است (%3)؛ تنها مقدار %4 پذيرفته مي شود")
                      .arg(nativePath(settings.filePath()), leftToRight(markKey),
                           leftToRight(settings.value(markKey).toString()), leftToRight(QStringLiteral("true")));
            if (holdsData) why += QStringLiteral("، و فايل هاي داده برنامه هست");
        } else {
            QStringList keys;
            for (const QString &name : missing) keys << leftToRight(QStringLiteral("Secrets/") + name);
            keys << leftToRight(markKey);
            why = QStringLiteral("فايل تنظيمات %1 نيست يا كامل نيست (كليد %2 را ندارد)، ولي فايل هاي داده برنامه "
                                 "هست")
                      .arg(nativePath(settings.filePath()), keys.join(QStringLiteral("، ")));
        }
        // The set-secret command sets the mark only once no compared secret keeps its shipped value.
        const QStringList shipped = holdsData ? settings.shippedSecrets() : QStringList();
        if (!shipped.isEmpty()) {
            QStringList names;
            for (const QString &name : shipped) names << leftToRight(name);
            why += QStringLiteral("؛ رمزهاي %1 هنوز مقدار همراه برنامه را دارند").arg(names.join(QStringLiteral("، ")));
        }
        if (error) *error = why + stopped + settingsRestoreHint();
        return nullptr;
    }
    // Only the first start of an installation makes its data files and fills in the shipped secrets. Later a
    // missing secret would silently bring back the shipped value (a changed master password would revert), so the
    // start stops and says which, and a missing data file stops it too (see below).
    const bool firstStart = !settings.dataFilesCreated();
    if (!firstStart) {
        if (!missing.isEmpty()) {
            QStringList keys;
            for (const QString &name : missing) keys << leftToRight(name);
            if (error)
                *error = QStringLiteral("كليد %1 در فايل تنظيمات %2 نيست؛ برنامه اجرا نمي شود. مقدار آن را با دستور "
                                        "%3 تعيين كنيد")
                             .arg(keys.join(QStringLiteral("، ")), nativePath(settings.filePath()),
                                  leftToRight(QStringLiteral("--set-secret")));
            return nullptr;
        }
        // Nothing is made or written before every data file is known to be there.
        bool readable = false;
        const QString idText = readWholeFile(QDir(inst->m_home).absoluteFilePath(idFileName()), &readable);
        const Edition *edition = readable ? findEdition(idText) : nullptr;
        const Connections probe(edition, settings, QString(), QStringLiteral("vartash_probe"));
        for (DatabaseRole role : embeddedRoles(edition)) {
            const auto target = probe.connectionTarget(role);
            if (target && target->engine == Engine::Sqlite && !QFileInfo(target->sqliteFile).isFile()) {
                if (error)
                    *error = missingDatabaseFileMessage(target->sqliteFile) +
                             QStringLiteral("؛ برنامه اجرا نمي شود و فايلي ساخته نشد");
                return nullptr;
            }
        }
        // Nor before each is known to be a database the start can use, in a folder it can write in. The review
        // database and earlier years are only read; a read-only copy of them is theirs to keep.
        QStringList folders;
        const auto check = [&](const std::optional<ConnectionTarget> &target, bool writes) {
            if (!target || target->engine != Engine::Sqlite || !QFileInfo(target->sqliteFile).isFile()) return true;
            const QString problem = dataFileProblem(target->sqliteFile, target->role, writes);
            if (!problem.isEmpty()) {
                if (error) *error = problem;
                return false;
            }
            const QString folder = QFileInfo(target->sqliteFile).absolutePath();
            if (writes && !folders.contains(folder)) folders << folder;
            return true;
        };
        for (DatabaseRole role : embeddedRoles(edition))
            if (!check(probe.connectionTarget(role), role != DatabaseRole::Review)) return nullptr;
        for (const QString &year : settings.earlierYears())
            if (!check(probe.connectionTarget(DatabaseRole::EarlierYear, year), false)) return nullptr;
        for (const QString &folder : folders) {
            const QString problem = dataFolderWriteProblem(folder);
            if (!problem.isEmpty()) {
                if (error) *error = problem;
                return nullptr;
            }
        }
    }
    // A first start writes the settings last (below), once its data files are in place.
    if (!firstStart && !settings.writeMissingDefaults()) {
        if (error) *error = settings.writeFailure() + kStopped;
        return nullptr;
    }
    const QString idPath = QDir(inst->m_home).absoluteFilePath(idFileName());
    if (!writeFileIfMissing(idPath, QByteArrayLiteral("vorn"), error)) return nullptr;
    bool ok = false;
    inst->m_idText = readWholeFile(idPath, &ok);
    inst->m_edition = findEdition(inst->m_idText);
    if (inst->m_edition) {
        const QString serverFile = serverNameFilePath(*inst->m_edition, settings);
        const QString pictureFile = pictureListFilePath(*inst->m_edition, settings);
        // Start files are made only inside the installation folder; a shared folder elsewhere is not ours to write.
        if (isInside(serverFile, inst->m_home) &&
            !writeFileIfMissing(serverFile, QByteArrayLiteral("localhost"), error))
            return nullptr;
        if (isInside(pictureFile, inst->m_home)) {
            const QString pictures =
                QDir(inst->m_home).absoluteFilePath(QStringLiteral("data/Image")) + QLatin1Char('/');
            QDir().mkpath(pictures);
            if (!writeFileIfMissing(pictureFile, pictures.toUtf8(), error)) return nullptr;
        }
        inst->m_serverNameText = readWholeFile(serverFile, &ok);
        if (!ok) inst->m_startFileError = fileAccessProblem(serverFile, false);
        if (!ok && inst->m_startFileError.isEmpty())
            inst->m_startFileError = QStringLiteral("فايل %1 خوانده نشد").arg(nativePath(serverFile));
    } else {
        inst->m_startFileError =
            QStringLiteral("شناسه نسخه برنامه در فايل %1 شناخته نشد").arg(leftToRight(idFileName()));
    }

    // A first start makes every database on the embedded engine, with its tables and start rows.
    if (firstStart) {
        if (!makeFirstStartFiles(inst->m_edition, settings, inst->m_serverNameText, &inst->m_notice, error))
            return nullptr;
        return inst;
    }
    // A later start gives each what a newer program added. What a first start left over after its settings were
    // written goes.
    if (QFileInfo::exists(settings.firstStartFolder())) QDir(settings.firstStartFolder()).removeRecursively();
    Connections setup(inst->m_edition, settings, inst->m_serverNameText, QStringLiteral("vartash_setup"));
    for (DatabaseRole role : embeddedRoles(inst->m_edition))
        if (!prepareEmbeddedDatabase(setup, role, QString(), settings, false, error)) return nullptr;
    // An earlier year is made with the installation; a year named later is not made here: the screens that read it
    // say that its file is missing.
    for (const QString &year : settings.earlierYears()) {
        const auto target = setup.connectionTarget(DatabaseRole::EarlierYear, year);
        if (target && target->engine == Engine::Sqlite && !QFileInfo(target->sqliteFile).isFile()) continue;
        if (!prepareEmbeddedDatabase(setup, DatabaseRole::EarlierYear, year, settings, false, error)) return nullptr;
    }
    // The data files opened above looked at the records of writes cut between their commits: one kept, or moved
    // aside, is told.
    const QStringList cut = takeCutRunNotices();
    if (!cut.isEmpty()) inst->m_notice = cut.join(QLatin1Char('\n'));
    return inst;
}

Installation::~Installation() = default;

Connections &Installation::connections() {
    if (!m_connections) m_connections = std::make_unique<Connections>(m_edition, *m_settings, m_serverNameText);
    return *m_connections;
}

} // namespace vartash::db
