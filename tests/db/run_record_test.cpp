// The record a write over several SQLite files in write-ahead logging leaves between its commits, as the next start
// meets it: the program's own record finishes the write, one it cannot finish now is kept and told, and one that is
// not its own (another folder's files, another user's, a link, cut short, garbage, a count past its size, a byte
// changed) is moved aside, never replayed, and told.
#include "db/connections.h"
#include "db/installation.h"
#include "db/run_journal.h"
#include "db/settings.h"
#include "db/transaction.h"
#include "template_installation.h"
#include "write_lock_holder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace db = vartash::db;

namespace {

int connectionCounter = 0;

QSqlDatabase openFile(const QString &file) {
    QSqlDatabase d =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("run_record_%1").arg(++connectionCounter));
    d.setDatabaseName(file);
    d.open();
    return d;
}

void closeFile(QSqlDatabase &d) {
    const QString name = d.connectionName();
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QString valuesOf(const QString &file) {
    QSqlDatabase d = openFile(file);
    QStringList values;
    {
        QSqlQuery q(d);
        q.exec(QStringLiteral("SELECT id, v FROM t ORDER BY id"));
        while (q.next()) values << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    }
    closeFile(d);
    return values.join(QLatin1Char(','));
}

QByteArray bytesOf(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder of data files in write-ahead logging, each with one table of one row.
struct DataFolder {
    explicit DataFolder(const QStringList &names = {"a", "b"}) {
        for (const QString &name : names) {
            QSqlDatabase d = openFile(file(name));
            QSqlQuery q(d);
            q.exec(QStringLiteral("PRAGMA journal_mode = wal"));
            q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
            q.exec(QStringLiteral("INSERT INTO t (id, v) VALUES (1, 'first')"));
            q.finish();
            closeFile(d);
        }
    }
    QString file(const QString &name) const { return dir.filePath(name + QStringLiteral(".sqlite")); }
    QString record(const QString &first = QStringLiteral("a")) const { return db::runJournalPath(file(first)); }

    // Leaves the folder as a program cut between two commits leaves it: the first file holds the write (its row
    // changed to `value`), the second not (a row `value` added), and the record of the write beside the first.
    // `beforeTheRecord` runs just before the record is written; where `refused` is given, the record may not be
    // written and it takes the words that say why.
    void cut(const QString &first, const QString &second, const QString &value,
             const std::function<void()> &beforeTheRecord = {}, QString *refused = nullptr) {
        QSqlDatabase one = openFile(file(first)), two = openFile(file(second));
        for (const QSqlDatabase &d : {one, two}) QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            const db::RunRecorder recordOne(one, db::RunRecorder::Commits::First), recordTwo(two);
            QSqlQuery change(one);
            change.prepare(QStringLiteral("UPDATE t SET v = ? WHERE id = 1"));
            change.addBindValue(value);
            change.exec();
            QSqlQuery add(two);
            add.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)"));
            add.addBindValue(value);
            add.exec();
            QString journal, error;
            if (beforeTheRecord) beforeTheRecord();
            const bool written = db::writeRunJournal({&recordOne, &recordTwo}, &journal, &error);
            if (refused)
                *refused = error;
            else
                EXPECT_TRUE(written) << error.toStdString();
        }
        QSqlQuery(one).exec(QStringLiteral("COMMIT"));
        QSqlQuery(two).exec(QStringLiteral("ROLLBACK"));
        closeFile(one);
        closeFile(two);
    }

    // What the next start does: it opens a data file of the folder.
    QStringList nextStart(const QString &name = QStringLiteral("a")) const {
        db::ConnectionTarget target;
        target.sqliteFile = file(name);
        QString error;
        const QString connection = QStringLiteral("run_record_start_%1").arg(++connectionCounter);
        EXPECT_TRUE(db::openConnection(connection, target, &error)) << error.toStdString();
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        return db::takeCutRunNotices();
    }

    QTemporaryDir dir;
};

// The record's parts as its layout has them, to build records the program did not write.
struct RecordParts {
    QByteArray header;
    struct File {
        QByteArray name;
        char kind = 0;
        QByteArray part;
    };
    QList<File> files;
    quint32 count = 0; // as written; the number of files unless set otherwise
};

quint64 numberAt(const QByteArray &bytes, qsizetype at, int width) {
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

void putNumber(QByteArray &out, quint64 value, int width) {
    for (int i = 0; i < width; ++i) out.append(char((value >> (8 * i)) & 0xff));
}

RecordParts partsOf(const QByteArray &record) {
    RecordParts parts;
    parts.header = record.left(16);
    const qsizetype body = record.size() - 32;
    const qsizetype listAt = body - 4 - qsizetype(numberAt(record, body - 4, 4));
    parts.count = quint32(numberAt(record, listAt, 4));
    qsizetype at = listAt + 4, changesetAt = 16;
    for (quint32 i = 0; i < parts.count; ++i) {
        const auto nameBytes = qsizetype(numberAt(record, at, 4));
        const QByteArray name = record.mid(at + 4, nameBytes);
        const char kind = record.at(at + 4 + nameBytes);
        const auto changesetBytes = qsizetype(numberAt(record, at + 4 + nameBytes + 1, 8));
        parts.files.append({name, kind, record.mid(changesetAt, changesetBytes)});
        at += 4 + nameBytes + 1 + 8;
        changesetAt += changesetBytes;
    }
    return parts;
}

QByteArray recordOf(const RecordParts &parts) {
    QByteArray out = parts.header;
    for (const RecordParts::File &file : parts.files) out += file.part;
    QByteArray list;
    putNumber(list, parts.count, 4);
    for (const RecordParts::File &file : parts.files) {
        putNumber(list, quint64(file.name.size()), 4);
        list += file.name;
        list += file.kind;
        putNumber(list, quint64(file.part.size()), 8);
    }
    putNumber(list, quint64(list.size()), 4);
    out += list;
    return out + QCryptographicHash::hash(out, QCryptographicHash::Blake2b_256);
}

void writeOwnerOnly(const QString &path, const QByteArray &bytes) {
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

QStringList setAsideBeside(const QString &record) {
    const QFileInfo info(record);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".unread-*")},
                   QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Puts `make` at the record's name in place of the record.
void replaceRecord(const DataFolder &folder, const std::function<int(const QByteArray &)> &make) {
    ASSERT_TRUE(QFile::remove(folder.record()));
    ASSERT_EQ(make(QFile::encodeName(folder.record())), 0);
}

// What parts the texts a child sends: no text holds it.
const QChar kBetweenWords(0x1e);

// The words a look at the records of `folder` gives, made by a user the folder belongs to: root, who may write a
// folder whatever its modes, looks in a child that hands the folder to the user nobody and takes his identity.
// `asTheUser` runs as that user before the look.
QStringList lookAsAUser(const DataFolder &folder, const std::function<void()> &asTheUser) {
    const auto look = [&] {
        asTheUser();
        db::finishCutRuns(folder.file(QStringLiteral("a")));
        return db::takeCutRunNotices();
    };
    if (::geteuid() != 0) return look();
    int words[2];
    if (::pipe(words) != 0) return {QStringLiteral("no pipe")};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(words[0]);
        const uid_t nobody = 65534;
        QStringList paths = {folder.dir.path()};
        for (const QString &name :
             QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            paths << folder.dir.filePath(name);
        for (const QString &path : std::as_const(paths))
            if (::lchown(QFile::encodeName(path).constData(), nobody, nobody) != 0) ::_exit(2);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
        const QByteArray told = look().join(kBetweenWords).toUtf8();
        const bool written = ::write(words[1], told.constData(), size_t(told.size())) == told.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(words[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(words[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            told.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(words[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {QStringLiteral("the look as a user failed")};
    return told.isEmpty() ? QStringList() : QString::fromUtf8(told).split(kBetweenWords);
}

// Writes a row of each of the two files in one write over both, the program killed between the two commits.
void writeBothKilledBetweenCommits(const QStringList &files) {
    QSqlDatabase one = openFile(files.at(0));
    QSqlDatabase two = openFile(files.at(1));
    db::TransactionOverDatabases run({one, two});
    QSqlQuery(one).exec(QStringLiteral("UPDATE t SET v = 'second' WHERE id = 1"));
    QSqlQuery(two).exec(QStringLiteral("INSERT INTO t (v) VALUES ('second')"));
    db::TransactionOverDatabases::setBetweenCommits([] { std::raise(SIGKILL); });
    run.commit();
}

enum class Next { Finishes, Drops, MovesAside };

struct RecordCase {
    const char *name;
    // Spoils the record the cut left in `folder`; `elsewhere` is another folder of data files.
    std::function<void(const DataFolder &folder, const DataFolder &elsewhere)> spoil;
    Next next;
    // What the words of a record moved aside say of why, and of what it held.
    QStringList said = {};
};

// Checks what the next start did with the record the cut left in `folder`, spoilt as the case has it, and that the
// files of `elsewhere` are as they were.
void checkTheNextStart(const RecordCase &c);

} // namespace

// Each record the next start may meet beside a write cut between its commits ("a" holds the write, "b" not), and
// what the start does with it: the program's own finishes the write and goes, without a word (where the first commit
// was never made, it goes and nothing is written); one that is not its own is moved aside, its write not made
// anywhere (not in "b", not in another folder's files), and told naming it and why; one whose files were changed
// since can never be finished: it is moved aside, told with the rows it held. Nothing moved aside stands in the way
// of the next write. Each case is told by its own words, so that a case another rule also catches still fails when
// its own rule is taken out.
TEST(RunRecords, TheNextStartFinishesOnlyTheProgramsOwnRecordAndTellsOfEveryOther) {
    const QString elsewhereFolder = QStringLiteral("را نام مي برد كه در پوشه خود آن نيست");
    const QList<RecordCase> cases = {
        {"as the program left it", [](const DataFolder &, const DataFolder &) {}, Next::Finishes},
        {"naming the files of another folder",
         [](const DataFolder &folder, const DataFolder &elsewhere) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             parts.files[1].name = QFileInfo(elsewhere.file(QStringLiteral("b"))).absoluteFilePath().toUtf8();
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside,
         {elsewhereFolder}},
        // The file it names is there: another folder's, beside this one.
        {"naming a file up the folder",
         [](const DataFolder &folder, const DataFolder &elsewhere) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             parts.files[1].name = "../" + QFile::encodeName(QFileInfo(elsewhere.dir.path()).fileName()) + "/b.sqlite";
             ASSERT_TRUE(QFileInfo(QDir(folder.dir.path()).filePath(QString::fromUtf8(parts.files[1].name))).isFile());
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside,
         {elsewhereFolder}},
        {"readable by others",
         [](const DataFolder &folder, const DataFolder &) {
             ::chmod(QFile::encodeName(folder.record()).constData(), 0644);
         },
         Next::MovesAside,
         {QStringLiteral("كاربران ديگر مي توانند")}},
        {"a link at its name",
         [](const DataFolder &folder, const DataFolder &elsewhere) {
             const QString target = elsewhere.dir.filePath(QStringLiteral("kept-run"));
             ASSERT_TRUE(QFile::rename(folder.record(), target));
             ASSERT_TRUE(QFile::link(target, folder.record()));
         },
         Next::MovesAside,
         {QStringLiteral("پيوندي است")}},
        // A second name of the record in another folder: that folder's record would finish this folder's files.
        {"a hard link",
         [](const DataFolder &folder, const DataFolder &elsewhere) {
             ASSERT_EQ(::link(QFile::encodeName(folder.record()).constData(),
                              QFile::encodeName(elsewhere.dir.filePath(QStringLiteral("kept-run"))).constData()),
                       0);
         },
         Next::MovesAside,
         {QStringLiteral("پيوند سخت")}},
        {"a pipe at its name",
         [](const DataFolder &folder, const DataFolder &) {
             replaceRecord(folder, [](const QByteArray &name) { return ::mkfifo(name.constData(), 0600); });
         },
         Next::MovesAside,
         {QStringLiteral("فايل عادي نيست")}},
        {"a folder at its name",
         [](const DataFolder &folder, const DataFolder &) {
             replaceRecord(folder, [](const QByteArray &name) { return ::mkdir(name.constData(), 0700); });
         },
         Next::MovesAside,
         {QStringLiteral("پوشه است")}},
        {"cut short",
         [](const DataFolder &folder, const DataFolder &) {
             ASSERT_EQ(
                 ::truncate(QFile::encodeName(folder.record()).constData(), QFileInfo(folder.record()).size() / 2), 0);
         },
         // What lies at its end is then no list: whichever count of it is read first does not fit.
         Next::MovesAside},
        {"garbage",
         [](const DataFolder &folder, const DataFolder &) {
             writeOwnerOnly(folder.record(), QByteArray(int(QFileInfo(folder.record()).size()), '\x5a'));
         },
         Next::MovesAside,
         {QStringLiteral("نشان ثبت اين برنامه را ندارد")}},
        {"twelve bytes counting 0x7fffffff files",
         [](const DataFolder &folder, const DataFolder &) {
             QByteArray bytes("VRR2\x02\x00\x00\x00", 8);
             putNumber(bytes, 0x7fffffff, 4);
             writeOwnerOnly(folder.record(), bytes);
         },
         Next::MovesAside,
         {QStringLiteral("كوتاه تر از يك ثبت كامل است")}},
        {"counting 0x7fffffff files, its checksum made to match",
         [](const DataFolder &folder, const DataFolder &) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             parts.count = 0x7fffffff;
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside,
         {QStringLiteral("شمار فايل هايي كه نام مي برد در اندازه آن نمي گنجد")}},
        {"a byte of its changes changed",
         [](const DataFolder &folder, const DataFolder &) {
             QByteArray bytes = bytesOf(folder.record());
             bytes[20] = char(bytes.at(20) ^ 0x01);
             writeOwnerOnly(folder.record(), bytes);
         },
         Next::MovesAside,
         {QStringLiteral("رقم كنترل"), QStringLiteral("a.sqlite"), QStringLiteral("b.sqlite")}},
        // The later file's changes counting more columns than they hold: SQLite's own reader reads on for ever.
        {"changes a valid checksum covers that SQLite cannot read",
         [](const DataFolder &folder, const DataFolder &) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             ASSERT_EQ(parts.files[1].part.at(0), 'T');
             parts.files[1].part[1] = char(0x7f);
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside,
         {QStringLiteral("براي فايل %1 نگه داشته بود خوانده نمي شود").arg(QStringLiteral("\u2066b.sqlite\u2069"))}},
        {"cut before its first commit",
         [](const DataFolder &folder, const DataFolder &) {
             QSqlDatabase d = openFile(folder.file(QStringLiteral("a")));
             QSqlQuery(d).exec(QStringLiteral("UPDATE t SET v = 'first' WHERE id = 1"));
             closeFile(d);
         },
         Next::Drops},
        // Another workstation changed the row since: the record can never be finished, and its rows are named.
        {"its first file changed since by another workstation",
         [](const DataFolder &folder, const DataFolder &) {
             QSqlDatabase d = openFile(folder.file(QStringLiteral("a")));
             QSqlQuery(d).exec(QStringLiteral("UPDATE t SET v = 'other' WHERE id = 1"));
             closeFile(d);
         },
         Next::MovesAside,
         {QStringLiteral("پس از آن در جاي ديگري تغيير كرده است"),
          QStringLiteral("\u2066a.sqlite\u2069: \u2066t\u2069 1"),
          QStringLiteral("\u2066b.sqlite\u2069: \u2066t\u2069 \u20662\u2069 (افزوده)")}},
    };
    for (const RecordCase &c : cases) checkTheNextStart(c);
}

// A record another user owns is never his program's own, however whole. Only root can hand a file to another user:
// run by a user, the case is reported skipped.
TEST(RunRecords, AnotherUsersRecordIsMovedAside) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
    checkTheNextStart({"another user's",
                       [](const DataFolder &folder, const DataFolder &) {
                           ASSERT_EQ(::chown(QFile::encodeName(folder.record()).constData(), 65534, -1), 0);
                       },
                       Next::MovesAside,
                       {QStringLiteral("از آن كاربر")}});
}

namespace {

void checkTheNextStart(const RecordCase &c) {
    SCOPED_TRACE(c.name);
    const QString written = QStringLiteral("1=first,2=second");
    const QString notWritten = QStringLiteral("1=first");
    DataFolder folder, elsewhere;
    folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    c.spoil(folder, elsewhere);
    const QByteArray elsewhereBefore = bytesOf(elsewhere.file(QStringLiteral("b")));
    const QString elsewhereLink = elsewhere.dir.filePath(QStringLiteral("kept-run"));
    const QByteArray linkTarget = bytesOf(elsewhereLink);

    const QStringList told = folder.nextStart();

    EXPECT_EQ(valuesOf(elsewhere.file(QStringLiteral("b"))), notWritten);
    EXPECT_EQ(bytesOf(elsewhere.file(QStringLiteral("b"))), elsewhereBefore);
    EXPECT_EQ(bytesOf(elsewhereLink), linkTarget);
    switch (c.next) {
    case Next::Finishes:
        EXPECT_EQ(told, QStringList());
        EXPECT_FALSE(QFileInfo::exists(folder.record()));
        EXPECT_EQ(valuesOf(folder.file(QStringLiteral("b"))), written);
        EXPECT_EQ(valuesOf(folder.file(QStringLiteral("a"))), QStringLiteral("1=second"));
        break;
    case Next::Drops:
        EXPECT_EQ(told, QStringList());
        EXPECT_FALSE(QFileInfo::exists(folder.record()));
        EXPECT_EQ(valuesOf(folder.file(QStringLiteral("b"))), notWritten);
        EXPECT_EQ(valuesOf(folder.file(QStringLiteral("a"))), notWritten);
        break;
    case Next::MovesAside:
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(folder.record()))) << told.first().toStdString();
        for (const QString &said : c.said) EXPECT_TRUE(told.first().contains(said)) << told.first().toStdString();
        EXPECT_FALSE(QFileInfo(folder.record()).exists() || QFileInfo(folder.record()).isSymLink());
        EXPECT_EQ(setAsideBeside(folder.record()).size(), 1);
        EXPECT_EQ(valuesOf(folder.file(QStringLiteral("b"))), notWritten);
        // Nothing is left in the way of the next write over the files.
        EXPECT_EQ(db::unfinishedRunOver({folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))}),
                  QString());
        break;
    }
}

} // namespace

// A record in a folder the user may not write is kept and told so, naming the folder: nobody changed its files nor
// holds them. Once the folder is his again, the next write finishes it.
TEST(RunRecords, ARecordInAFolderTheUserMayNotWriteIsKeptAndToldSo) {
    DataFolder folder;
    folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    const QByteArray kept = bytesOf(folder.record());
    const QByteArray path = QFile::encodeName(folder.dir.path());
    const QStringList told = lookAsAUser(folder, [&] { ::chmod(path.constData(), 0500); });
    ::chmod(path.constData(), 0700);
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("پوشه \u2066%1\u2069 براي كاربر اين برنامه نوشتني نيست")
                                          .arg(QDir::toNativeSeparators(folder.dir.path()))))
        << told.first().toStdString();
    for (const QString &untrue : {QStringLiteral("تغيير كرده"), QStringLiteral("در دست برنامه ديگري")})
        EXPECT_FALSE(told.first().contains(untrue)) << told.first().toStdString();
    EXPECT_EQ(bytesOf(folder.record()), kept);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.constData(), 0, 0), 0);
    }
    const QStringList files = {folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))};
    for (const QString &file : files) ::chown(QFile::encodeName(file).constData(), ::geteuid(), ::getegid());
    ::chown(QFile::encodeName(folder.record()).constData(), ::geteuid(), ::getegid());
    EXPECT_EQ(db::unfinishedRunOver(files), QString());
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first,2=second"));
}

// Two writes cut in one folder, each over its own files, are both finished by the one look of the next start.
TEST(RunRecords, TwoCutWritesInAFolderAreBothFinished) {
    DataFolder folder({"a", "b", "c", "d"});
    folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    folder.cut(QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("third"));
    EXPECT_EQ(folder.nextStart(QStringLiteral("d")), QStringList());
    EXPECT_EQ(valuesOf(folder.file(QStringLiteral("b"))), QStringLiteral("1=first,2=second"));
    EXPECT_EQ(valuesOf(folder.file(QStringLiteral("d"))), QStringLiteral("1=first,2=third"));
    EXPECT_TRUE(QDir(folder.dir.path()).entryList({QStringLiteral("*-run*")}, QDir::Files).isEmpty());
}

// A folder copied with its record (a backup restored elsewhere) finishes the copy's files and leaves the original
// folder as it was, its record and all.
TEST(RunRecords, AFolderCopiedWithItsRecordFinishesTheCopyAlone) {
    DataFolder original, copy{QStringList()};
    original.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    for (const QString &name : QDir(original.dir.path()).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(original.dir.filePath(name), copy.dir.filePath(name)));
        ::chmod(QFile::encodeName(copy.dir.filePath(name)).constData(), 0600);
    }
    const QByteArray originalB = bytesOf(original.file(QStringLiteral("b")));
    const QByteArray originalRecord = bytesOf(original.record());
    EXPECT_EQ(copy.nextStart(), QStringList());
    EXPECT_EQ(valuesOf(copy.file(QStringLiteral("b"))), QStringLiteral("1=first,2=second"));
    EXPECT_FALSE(QFileInfo::exists(copy.record()));
    EXPECT_EQ(bytesOf(original.file(QStringLiteral("b"))), originalB);
    EXPECT_EQ(bytesOf(original.record()), originalRecord);
}

// A record whose file another program holds through the start is kept and told; the folder is not looked at again
// by the next connection of the same run, and until the write is finished a new write over those files is refused
// with words, its own record never written over the kept one. Once the file is free, the next write finishes it.
TEST(RunRecords, ARecordKeptAtTheStartIsNeverWrittenOverAndFinishedBeforeTheNextWrite) {
    DataFolder folder;
    folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    const QByteArray kept = bytesOf(folder.record());
    const QStringList files = {folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))};
    {
        const vartash::testing::WriteLockHolder other(folder.file(QStringLiteral("b")), std::chrono::seconds(20));
        ASSERT_TRUE(other.held());
        const QStringList told = folder.nextStart();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().contains(QStringLiteral("b.sqlite"))) << told.first().toStdString();
        EXPECT_EQ(db::unfinishedRunOver(files), told.first());
    }
    // Looked at once in the program's run: the file now free, another connection leaves the record as it is.
    EXPECT_EQ(folder.nextStart(QStringLiteral("b")), QStringList());
    EXPECT_EQ(bytesOf(folder.record()), kept);
    {
        QSqlDatabase one = openFile(files.at(0)), two = openFile(files.at(1));
        for (const QSqlDatabase &d : {one, two}) QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            const db::RunRecorder recordOne(one), recordTwo(two);
            QSqlQuery(one).exec(QStringLiteral("UPDATE t SET v = 'third' WHERE id = 1"));
            QSqlQuery(two).exec(QStringLiteral("INSERT INTO t (v) VALUES ('third')"));
            QString journal, error;
            EXPECT_FALSE(db::writeRunJournal({&recordOne, &recordTwo}, &journal, &error));
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder.record()))) << error.toStdString();
        }
        for (const QSqlDatabase &d : {one, two}) QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
        closeFile(one);
        closeFile(two);
    }
    EXPECT_EQ(bytesOf(folder.record()), kept);
    EXPECT_EQ(db::unfinishedRunOver(files), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.record()));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first,2=second"));
}

// A record whose file another program holds through the start is told from its list alone: its changes are read,
// and their checksum verified, only once its files are free. One whose changes were spoilt is kept as it is while the
// file is held (told naming its files), and moved aside, nothing of it written, before the next write over them:
// that write is refused once with words that say so, naming the files it held, and the next goes on.
TEST(RunRecords, ARecordWhoseFilesAreHeldIsToldFromItsListAndItsChangesReadOnlyOnceTheyAreFree) {
    DataFolder folder;
    folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    QByteArray spoilt = bytesOf(folder.record());
    spoilt[20] = char(spoilt.at(20) ^ 0x01);
    writeOwnerOnly(folder.record(), spoilt);
    const QStringList files = {folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))};
    {
        const vartash::testing::WriteLockHolder other(files.at(1), std::chrono::seconds(20));
        ASSERT_TRUE(other.held());
        const QStringList told = folder.nextStart();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().contains(QStringLiteral("a.sqlite")) &&
                    told.first().contains(QStringLiteral("b.sqlite")))
            << told.first().toStdString();
        EXPECT_EQ(bytesOf(folder.record()), spoilt);
        EXPECT_TRUE(setAsideBeside(folder.record()).isEmpty());
    }
    const QString refused = db::unfinishedRunOver(files);
    for (const QString &said : {QDir::toNativeSeparators(folder.record()), QStringLiteral("رقم كنترل"),
                                QStringLiteral("\u2066a.sqlite\u2069، \u2066b.sqlite\u2069")})
        EXPECT_TRUE(refused.contains(said)) << refused.toStdString();
    EXPECT_EQ(db::unfinishedRunOver(files), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.record()));
    EXPECT_EQ(setAsideBeside(folder.record()).size(), 1);
    EXPECT_EQ(valuesOf(files.at(0)), QStringLiteral("1=second"));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first"));
}

// A write over two files in write-ahead logging, its program killed between the two commits: the record it leaves
// is its user's alone and names the files by their names in the folder; the next start finishes the write.
TEST(RunRecords, AWriteKilledBetweenItsCommitsInWriteAheadLoggingIsFinishedAtTheNextStart) {
    DataFolder folder;
    const QStringList files = {folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))};
    EXPECT_EXIT(
        {
            writeBothKilledBetweenCommits(files);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder.record()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_FALSE(bytesOf(folder.record()).contains(QFile::encodeName(folder.dir.path())));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first"));

    EXPECT_EQ(folder.nextStart(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.record()));
    EXPECT_EQ(valuesOf(files.at(0)), QStringLiteral("1=second"));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first,2=second"));
}

// Commits a write over the two files whose later commit the system refuses (a file may grow no more): "told" when it
// is refused with words naming the later file, the record kept, and saying it was not written; else the words.
QString commitWithTheLaterFileRefused(const QStringList &files, const QString &record) {
    QSqlDatabase one = openFile(files.at(0)), two = openFile(files.at(1));
    db::TransactionOverDatabases run({one, two});
    QSqlQuery(one).exec(QStringLiteral("UPDATE t SET v = 'second' WHERE id = 1"));
    QSqlQuery(two).exec(QStringLiteral("INSERT INTO t (v) VALUES ('second')"));
    db::TransactionOverDatabases::setBetweenCommits([] {
        const rlimit noCore{0, 0}, small{1024, 1024};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    const bool committed = run.commit();
    const QString error = run.error();
    const bool told = !committed && error.contains(QDir::toNativeSeparators(files.at(1))) &&
                      error.contains(QStringLiteral("نوشته نشد")) && error.contains(QDir::toNativeSeparators(record)) &&
                      QFileInfo::exists(record);
    return told ? QStringLiteral("told") : error;
}

// A write whose later file refuses its commit (here at the system's limit on a file's size, reached as it commits) is
// finished from its record at once where it can be; where it cannot, the record is kept and the refusal says, in the
// user's words, which file was not written and why, not the driver's. The next start, the limit gone, finishes it.
TEST(RunRecords, ALaterCommitRefusedIsToldWithItsCauseAndFinishedLater) {
    DataFolder folder;
    const QStringList files = {folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))};
    EXPECT_EXIT(
        {
            std::fputs(commitWithTheLaterFileRefused(files, folder.record()).toUtf8().constData(), stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "told");
    EXPECT_EQ(folder.nextStart(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.record()));
    EXPECT_EQ(valuesOf(files.at(0)), QStringLiteral("1=second"));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first,2=second"));
}

// A record is never seen at its name before it is whole: a writer killed while writing it (the system stops it at a
// file size reached part way through the record) leaves no file a look takes for a record, and the next start neither
// moves aside nor replays what it left. The next write's record, whole, is found and finished beside it. A record the
// disk refuses part way is told and leaves no file at all.
TEST(RunRecords, ARecordCutWhileBeingWrittenIsNeverTakenForOne) {
    const auto smallFiles = [](bool killed) {
        const rlimit noCore{0, 0}, small{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        if (!killed) std::signal(SIGXFSZ, SIG_IGN);
    };
    {
        DataFolder refusing;
        EXPECT_EXIT(
            {
                QString refused;
                refusing.cut(
                    QStringLiteral("a"), QStringLiteral("b"), QString(300000, QLatin1Char('x')),
                    [&] { smallFiles(false); }, &refused);
                // The cause is named: the file-size limit, not a changeset SQLite could not read.
                const bool told = refused.contains(QDir::toNativeSeparators(refusing.record())) &&
                                  refused.contains(QStringLiteral("اندازه فايل")) &&
                                  !refused.contains(QStringLiteral("خوانده نشد"));
                std::fputs(told ? "refused" : refused.toUtf8().constData(), stderr);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "refused");
        EXPECT_EQ(QDir(refusing.dir.path()).entryList({QStringLiteral("a.sqlite-run*")}, QDir::Files | QDir::System),
                  QStringList());
    }
    DataFolder folder;
    const QStringList files = {folder.file(QStringLiteral("a")), folder.file(QStringLiteral("b"))};
    EXPECT_EXIT(
        {
            folder.cut(QStringLiteral("a"), QStringLiteral("b"), QString(300000, QLatin1Char('x')),
                       [&] { smallFiles(true); });
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    const QDir dir(folder.dir.path());
    const QStringList left = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    EXPECT_EQ(dir.entryList({QStringLiteral("*-run")}, QDir::Files | QDir::System | QDir::Hidden), QStringList())
        << left.join(QLatin1Char(' ')).toStdString();
    const QStringList writing = dir.entryList({QStringLiteral("a.sqlite-run.writing-*")}, QDir::Files);
    ASSERT_EQ(writing.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    const QByteArray part = bytesOf(dir.filePath(writing.first()));
    EXPECT_EQ(part.size(), 4096);

    EXPECT_EQ(folder.nextStart(), QStringList());
    EXPECT_EQ(bytesOf(dir.filePath(writing.first())), part);
    EXPECT_TRUE(setAsideBeside(folder.record()).isEmpty());
    EXPECT_EQ(valuesOf(files.at(0)), QStringLiteral("1=first"));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first"));

    folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
    EXPECT_TRUE(QFileInfo(folder.record()).isFile());
    EXPECT_EQ(db::unfinishedRunOver(files), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.record()));
    EXPECT_EQ(valuesOf(files.at(1)), QStringLiteral("1=first,2=second"));
    EXPECT_EQ(bytesOf(dir.filePath(writing.first())), part);
}

// What the start meets in the installation's data folder reaches the user as the start's notice.
TEST(RunRecords, TheStartTellsTheUserOfARecordItMovedAside) {
    vartash::testing::CopiedInstallation copied;
    QString error;
    ASSERT_TRUE(copied.copy(&error)) << error.toStdString();
    const QString data = db::InstallationSettings(copied.dir.path()).dataFolder();
    const QString record = QDir(data).filePath(QStringLiteral("gharardadha.sqlite-run"));
    writeOwnerOnly(record, QByteArray("not a record"));
    const std::unique_ptr<db::Installation> installation = db::Installation::openOrCreate(copied.dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    EXPECT_TRUE(installation->notice().contains(QDir::toNativeSeparators(record)))
        << installation->notice().toStdString();
    EXPECT_FALSE(QFileInfo::exists(record));
}

// A write the record could not hold whole is refused before anything is committed, and no record is left: one over
// files of two folders (the record names files of its own folder only), and one that changed a table without a
// primary key (SQLite's session extension records no other).
TEST(RunRecords, AWriteTheRecordCannotHoldIsRefusedAndLeavesNoRecord) {
    DataFolder folder, other;
    {
        QSqlDatabase d = openFile(folder.file(QStringLiteral("b")));
        QSqlQuery(d).exec(QStringLiteral("CREATE TABLE plain (v TEXT)"));
        closeFile(d);
    }
    const struct {
        const char *name;
        QString second;
        QString change;
        QString said;
    } cases[] = {
        {"files of two folders", other.file(QStringLiteral("b")), QStringLiteral("INSERT INTO t (v) VALUES ('x')"),
         QDir::toNativeSeparators(other.file(QStringLiteral("b")))},
        {"a table without a primary key", folder.file(QStringLiteral("b")),
         QStringLiteral("INSERT INTO plain (v) VALUES ('x')"), QStringLiteral("plain")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSqlDatabase one = openFile(folder.file(QStringLiteral("a"))), two = openFile(c.second);
        for (const QSqlDatabase &d : {one, two}) QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            const db::RunRecorder recordOne(one), recordTwo(two);
            QSqlQuery(one).exec(QStringLiteral("UPDATE t SET v = 'x' WHERE id = 1"));
            ASSERT_TRUE(QSqlQuery(two).exec(c.change));
            QString journal, error;
            EXPECT_FALSE(db::writeRunJournal({&recordOne, &recordTwo}, &journal, &error));
            EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
        }
        for (const QSqlDatabase &d : {one, two}) QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
        closeFile(one);
        closeFile(two);
        EXPECT_FALSE(QFileInfo::exists(folder.record()));
    }
}
