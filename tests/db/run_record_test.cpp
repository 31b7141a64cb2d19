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

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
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
        .entryList({info.fileName() + QStringLiteral(".unread-*")}, QDir::Files | QDir::System);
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

enum class Next { Finishes, Drops, MovesAside, Keeps };

struct RecordCase {
    const char *name;
    // Spoils the record the cut left in `folder`; `elsewhere` is another folder of data files.
    std::function<void(const DataFolder &folder, const DataFolder &elsewhere)> spoil;
    Next next;
};

} // namespace

// Each record the next start may meet beside a write cut between its commits ("a" holds the write, "b" not), and
// what the start does with it: the program's own finishes the write and goes, without a word (where the first commit
// was never made, it goes and nothing is written); one that is not its own is moved aside, its write not made
// anywhere (not in "b", not in another folder's files), and told naming it; one whose first file was changed since
// is kept as it is and told naming the files.
TEST(RunRecords, TheNextStartFinishesOnlyTheProgramsOwnRecordAndTellsOfEveryOther) {
    const QString written = QStringLiteral("1=first,2=second");
    const QString notWritten = QStringLiteral("1=first");
    QList<RecordCase> cases = {
        {"as the program left it", [](const DataFolder &, const DataFolder &) {}, Next::Finishes},
        {"naming the files of another folder",
         [](const DataFolder &folder, const DataFolder &elsewhere) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             parts.files[1].name = QFileInfo(elsewhere.file(QStringLiteral("b"))).absoluteFilePath().toUtf8();
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside},
        {"naming a file up the folder",
         [](const DataFolder &folder, const DataFolder &) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             parts.files[1].name = "../b.sqlite";
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside},
        {"readable by others",
         [](const DataFolder &folder, const DataFolder &) {
             ::chmod(QFile::encodeName(folder.record()).constData(), 0644);
         },
         Next::MovesAside},
        {"a link at its name",
         [](const DataFolder &folder, const DataFolder &elsewhere) {
             const QString target = elsewhere.dir.filePath(QStringLiteral("kept-run"));
             ASSERT_TRUE(QFile::rename(folder.record(), target));
             ASSERT_TRUE(QFile::link(target, folder.record()));
         },
         Next::MovesAside},
        {"cut short",
         [](const DataFolder &folder, const DataFolder &) {
             ASSERT_EQ(
                 ::truncate(QFile::encodeName(folder.record()).constData(), QFileInfo(folder.record()).size() / 2), 0);
         },
         Next::MovesAside},
        {"garbage",
         [](const DataFolder &folder, const DataFolder &) {
             writeOwnerOnly(folder.record(), QByteArray(int(QFileInfo(folder.record()).size()), '\x5a'));
         },
         Next::MovesAside},
        {"twelve bytes counting 0x7fffffff files",
         [](const DataFolder &folder, const DataFolder &) {
             QByteArray bytes("VRR2\x02\x00\x00\x00", 8);
             putNumber(bytes, 0x7fffffff, 4);
             writeOwnerOnly(folder.record(), bytes);
         },
         Next::MovesAside},
        {"counting 0x7fffffff files, its checksum made to match",
         [](const DataFolder &folder, const DataFolder &) {
             RecordParts parts = partsOf(bytesOf(folder.record()));
             parts.count = 0x7fffffff;
             writeOwnerOnly(folder.record(), recordOf(parts));
         },
         Next::MovesAside},
        {"a byte of its changes changed",
         [](const DataFolder &folder, const DataFolder &) {
             QByteArray bytes = bytesOf(folder.record());
             bytes[20] = char(bytes.at(20) ^ 0x01);
             writeOwnerOnly(folder.record(), bytes);
         },
         Next::MovesAside},
        {"cut before its first commit",
         [](const DataFolder &folder, const DataFolder &) {
             QSqlDatabase d = openFile(folder.file(QStringLiteral("a")));
             QSqlQuery(d).exec(QStringLiteral("UPDATE t SET v = 'first' WHERE id = 1"));
             closeFile(d);
         },
         Next::Drops},
        {"its first file changed since by another workstation",
         [](const DataFolder &folder, const DataFolder &) {
             QSqlDatabase d = openFile(folder.file(QStringLiteral("a")));
             QSqlQuery(d).exec(QStringLiteral("UPDATE t SET v = 'other' WHERE id = 1"));
             closeFile(d);
         },
         Next::Keeps},
    };
    // Only root can hand a file to another user.
    if (::geteuid() == 0)
        cases.append({"another user's",
                      [](const DataFolder &folder, const DataFolder &) {
                          ASSERT_EQ(::chown(QFile::encodeName(folder.record()).constData(), 65534, -1), 0);
                      },
                      Next::MovesAside});
    for (const RecordCase &c : std::as_const(cases)) {
        SCOPED_TRACE(c.name);
        DataFolder folder, elsewhere;
        folder.cut(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("second"));
        c.spoil(folder, elsewhere);
        const QByteArray spoilt = bytesOf(folder.record());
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
            EXPECT_FALSE(QFileInfo(folder.record()).exists() || QFileInfo(folder.record()).isSymLink());
            EXPECT_EQ(setAsideBeside(folder.record()).size(), 1);
            EXPECT_EQ(valuesOf(folder.file(QStringLiteral("b"))), notWritten);
            break;
        case Next::Keeps:
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().contains(QStringLiteral("a.sqlite")) &&
                        told.first().contains(QStringLiteral("b.sqlite")))
                << told.first().toStdString();
            EXPECT_EQ(bytesOf(folder.record()), spoilt);
            EXPECT_EQ(valuesOf(folder.file(QStringLiteral("b"))), notWritten);
            break;
        }
    }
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
// file is held (told naming its files), and moved aside, nothing of it written, before the next write over them.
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
                std::fputs(refused.contains(QDir::toNativeSeparators(refusing.record())) ? "refused" : "written",
                           stderr);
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
