// A data file must be this program's, and of the kind its place names: the program marks every file it makes with
// the mark of its kind (SQLite's application_id), takes a file of an earlier version (marked alike for every kind, or
// not at all) only when its tables are those of its place (and marks it then), and stops at anything else, or at a
// damaged table list in a file it writes, naming the file and leaving it byte for byte.
#include "db/connections.h"
#include "db/editions.h"
#include "db/installation.h"
#include "db/settings.h"
#include "db/settings_file.h"
#include "installation_files.h"
#include "template_installation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vartash::db;
using namespace vartash::testing;

namespace {

// The marks of the kinds of data file, and the one mark earlier versions gave every file.
constexpr quint32 kYearMark = 0x76727459;          // "vrtY": the per-year file and the earlier years
constexpr quint32 kContractsMark = 0x76727443;     // "vrtC"
constexpr quint32 kTrackingMark = 0x76727454;      // "vrtT"
constexpr quint32 kReviewMark = 0x76727452;        // "vrtR"
constexpr quint32 kEarlierSingleMark = 0x76727473; // "vrts"

quint32 markOfKind(DatabaseRole role) {
    switch (role) {
    case DatabaseRole::Contracts:
        return kContractsMark;
    case DatabaseRole::Tracking:
        return kTrackingMark;
    case DatabaseRole::Review:
        return kReviewMark;
    default:
        return kYearMark;
    }
}

quint32 applicationIdOf(const QString &path) {
    const QByteArray head = readAll(path).left(100);
    if (head.size() < 72) return 0;
    quint32 id = 0;
    for (int i = 68; i < 72; ++i) id = id << 8 | quint8(head.at(i));
    return id;
}

QString fileOf(const QString &home, DatabaseRole role, const QString &year = QString()) {
    const InstallationSettings settings(home);
    const Connections probe(findEdition(QStringLiteral("vorn")), settings, QStringLiteral("localhost"),
                            QStringLiteral("data_files_probe"));
    return probe.connectionTarget(role, year)->sqliteFile;
}

// Runs statements on a SQLite file outside the program (another program making its database, say).
bool runOn(const QString &path, const QStringList &statements) {
    const QString name = QStringLiteral("data_files_other");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : statements) ok = ok && q.exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

struct Installed {
    QTemporaryDir dir;
    bool copy() {
        QString error;
        const bool ok = copyTemplateInstallation(dir.path(), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
};

// The data files of an installation, by role, with the year of each earlier year.
const struct RoleFile {
    DatabaseRole role;
    const char *year;
} kRoleFiles[] = {{DatabaseRole::PerYear, ""},       {DatabaseRole::Contracts, ""},
                  {DatabaseRole::Tracking, ""},      {DatabaseRole::Review, ""},
                  {DatabaseRole::EarlierYear, "88"}, {DatabaseRole::EarlierYear, "87"},
                  {DatabaseRole::EarlierYear, "86"}, {DatabaseRole::EarlierYear, "85"}};

// Every data file a first start makes carries the mark of its kind; an earlier year's file is a per-year file.
TEST(DataFiles, everyFileAFirstStartMakesIsMarkedWithItsKind) {
    QTemporaryDir dir;
    QString error;
    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    QStringList files;
    for (const RoleFile &f : kRoleFiles) {
        files << fileOf(dir.path(), f.role, QString::fromLatin1(f.year));
        EXPECT_EQ(applicationIdOf(files.last()), markOfKind(f.role)) << files.last().toStdString();
    }
    files.sort();
    QStringList present;
    for (QDirIterator it(installation->settings().dataFolder(), {QStringLiteral("*.sqlite")}, QDir::Files);
         it.hasNext();)
        present << it.next();
    present.sort();
    EXPECT_EQ(present, files);
}

// A database of another program put in place of a data file is never written into: the start stops naming it and
// the installation keeps every byte (no journal file appears beside it).
TEST(DataFiles, aDatabaseThatIsNotTheProgramsStopsTheStartAndIsLeftAsItIs) {
    const struct {
        const char *name;
        std::function<bool(const QString &file)> make;
    } kinds[] = {
        {"another program's database",
         [](const QString &file) {
             return QFile::remove(file) &&
                    runOn(file, {QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"),
                                 QStringLiteral("INSERT INTO notes (body) VALUES ('kept')")});
         }},
        {"an empty database",
         [](const QString &file) {
             return QFile::remove(file) && runOn(file, {QStringLiteral("PRAGMA user_version = 3")});
         }},
        {"the program's tables under another program's mark",
         [](const QString &file) { return runOn(file, {QStringLiteral("PRAGMA application_id = 1234")}); }},
    };
    const struct {
        DatabaseRole role;
        const char *year;
    } files[] = {{DatabaseRole::PerYear, ""},
                 {DatabaseRole::Contracts, ""},
                 {DatabaseRole::Tracking, ""},
                 {DatabaseRole::Review, ""},
                 {DatabaseRole::EarlierYear, "88"}};
    for (const auto &kind : kinds) {
        for (const auto &f : files) {
            SCOPED_TRACE(std::string(kind.name) + " as " + databaseRoleName(f.role, f.year).toStdString());
            Installed installed;
            ASSERT_TRUE(installed.copy());
            const QString file = fileOf(installed.dir.path(), f.role, QString::fromLatin1(f.year));
            ASSERT_TRUE(kind.make(file));
            const auto before = contentsUnder(installed.dir.path());
            QString error;
            EXPECT_EQ(Installation::openOrCreate(installed.dir.path(), &error), nullptr);
            EXPECT_TRUE(error.contains(QChar(0x2066) + file + QChar(0x2069))) << error.toStdString();
            EXPECT_EQ(contentsUnder(installed.dir.path()), before);
        }
    }
}

// The files of an earlier version carry one mark for every kind, or none at all: holding the tables of their places,
// they start as they did and are marked with their kinds at that start.
TEST(DataFiles, anEarlierVersionsFileIsTakenWhenItHoldsTheTablesOfItsPlaceAndMarkedThen) {
    for (const quint32 earlier : {kEarlierSingleMark, quint32(0)}) {
        SCOPED_TRACE(earlier);
        Installed installed;
        ASSERT_TRUE(installed.copy());
        QStringList paths;
        for (const RoleFile &f : kRoleFiles) {
            paths << fileOf(installed.dir.path(), f.role, QString::fromLatin1(f.year));
            ASSERT_TRUE(runOn(paths.last(), {QStringLiteral("PRAGMA application_id = %1").arg(qint32(earlier))}));
            ASSERT_EQ(applicationIdOf(paths.last()), earlier);
        }
        QString error;
        ASSERT_TRUE(Installation::openOrCreate(installed.dir.path(), &error)) << error.toStdString();
        for (qsizetype i = 0; i < paths.size(); ++i)
            EXPECT_EQ(applicationIdOf(paths[i]), markOfKind(kRoleFiles[i].role)) << paths[i].toStdString();
    }
}

// A data file of the program put back in the place of another (a contracts file restored over the per-year file)
// would be taken for an empty database of that place: the start would add its tables and rows and run on an empty
// year. It stops, naming the file and what it holds, under today's marks and under an earlier version's alike, and
// the installation keeps every byte. Last year's per-year file in the place of an earlier year is what that place
// holds.
TEST(DataFiles, aFileOfAnotherKindInTheWrongPlaceStopsTheStartNamingWhatItHolds) {
    const struct {
        const char *name;
        DatabaseRole from, to;
        const char *holds;
    } cases[] = {
        {"contracts over the per-year file", DatabaseRole::Contracts, DatabaseRole::PerYear, "قراردادها"},
        {"per-year file over tracking", DatabaseRole::PerYear, DatabaseRole::Tracking, "اعتبارات يك سال مالي"},
        {"tracking over contracts", DatabaseRole::Tracking, DatabaseRole::Contracts, "پيگيري"},
        {"review over the per-year file", DatabaseRole::Review, DatabaseRole::PerYear, "رسيدگي اسناد"},
        {"contracts over an earlier year", DatabaseRole::Contracts, DatabaseRole::EarlierYear, "قراردادها"},
    };
    const struct {
        const char *name;
        std::optional<quint32> mark; // every file's mark; none for today's marks
    } marks[] = {{"today's marks", std::nullopt},
                 {"one mark for all, of an earlier version", kEarlierSingleMark},
                 {"unmarked, of an earlier version", quint32(0)}};
    for (const auto &m : marks) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + m.name);
            Installed installed;
            ASSERT_TRUE(installed.copy());
            const QString home = installed.dir.path();
            if (m.mark) {
                for (const RoleFile &f : kRoleFiles)
                    ASSERT_TRUE(runOn(fileOf(home, f.role, QString::fromLatin1(f.year)),
                                      {QStringLiteral("PRAGMA application_id = %1").arg(qint32(*m.mark))}));
            }
            const QString year = c.to == DatabaseRole::EarlierYear ? QStringLiteral("88") : QString();
            const QString target = fileOf(home, c.to, year);
            ASSERT_TRUE(writeFile(target, readAll(fileOf(home, c.from))));
            const auto before = contentsUnder(home);
            QString error;
            EXPECT_EQ(Installation::openOrCreate(home, &error), nullptr);
            EXPECT_TRUE(error.contains(isolated(target))) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.holds))) << error.toStdString();
            EXPECT_EQ(contentsUnder(home), before);
        }
    }
    Installed installed;
    ASSERT_TRUE(installed.copy());
    const QString home = installed.dir.path();
    const QString earlier = fileOf(home, DatabaseRole::EarlierYear, QStringLiteral("88"));
    ASSERT_TRUE(writeFile(earlier, readAll(fileOf(home, DatabaseRole::PerYear))));
    QString error;
    EXPECT_TRUE(Installation::openOrCreate(home, &error)) << error.toStdString();
}

// A table list written over or cut in a file the start writes into is found before anything is written.
TEST(DataFiles, aDamagedTableListOfAFileTheStartWritesStopsIt) {
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage;
    } damages[] = {
        {"zeroed", [](const QByteArray &was) { return was.left(100) + QByteArray(4096 - 100, '\0') + was.mid(4096); }},
        {"noise",
         [](const QByteArray &was) {
             QByteArray noise(4096 - 100, '\0');
             QRandomGenerator random(7);
             for (char &c : noise) c = char(random.bounded(256));
             return was.left(100) + noise + was.mid(4096);
         }},
        {"cut inside the first page", [](const QByteArray &was) { return was.left(1000); }},
    };
    for (const auto &d : damages) {
        for (const DatabaseRole role : {DatabaseRole::PerYear, DatabaseRole::Contracts, DatabaseRole::Tracking}) {
            SCOPED_TRACE(std::string(d.name) + " " + databaseRoleName(role).toStdString());
            Installed installed;
            ASSERT_TRUE(installed.copy());
            const QString file = fileOf(installed.dir.path(), role);
            const QByteArray was = readAll(file);
            ASSERT_GT(was.size(), 4096);
            ASSERT_TRUE(writeFile(file, d.damage(was)));
            const auto before = contentsUnder(installed.dir.path());
            QString error;
            EXPECT_EQ(Installation::openOrCreate(installed.dir.path(), &error), nullptr);
            EXPECT_TRUE(error.contains(QChar(0x2066) + file + QChar(0x2069))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("آسيب ديده"))) << error.toStdString();
            EXPECT_EQ(contentsUnder(installed.dir.path()), before);
        }
    }
}

} // namespace

// A file the start reads that is there but not the user's to read (left root's by a start as root, say), or one in a
// folder he may not enter, is told as such: the message names it and its owner, who alone may take it away (no one's
// file is handed to the user), or the chmod where its mode keeps out even its owner; "not found" and the network are said only of a file that is
// not there. Every data file and the edition's file are walked, and the refused start changes nothing.
TEST(DataFiles, aFileTheUserMayNotReadIsToldSoNamingItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "the cases hand files to another user";
    enum class Made { RootsFile, RootsFolder, ClosedToItsOwner, Absent };
    struct Case {
        std::function<QString(const QString &home)> file;
        Made made;
    };
    QList<Case> cases;
    for (const RoleFile &f : kRoleFiles)
        cases.append(
            {[f](const QString &home) { return fileOf(home, f.role, QString::fromLatin1(f.year)); }, Made::RootsFile});
    const auto perYear = [](const QString &home) { return fileOf(home, DatabaseRole::PerYear); };
    const auto earlierYear = [](const QString &home) {
        return fileOf(home, DatabaseRole::EarlierYear, QStringLiteral("88"));
    };
    cases.append({[](const QString &home) { return QDir(home).filePath(idFileName()); }, Made::RootsFile});
    cases.append({perYear, Made::RootsFolder});
    cases.append({perYear, Made::ClosedToItsOwner});
    cases.append({earlierYear, Made::ClosedToItsOwner});
    cases.append({perYear, Made::Absent});
    const QString user = userName(kUser);
    for (const Case &c : cases) {
        Installed home;
        ASSERT_TRUE(home.copy());
        const QString file = c.file(home.dir.path());
        SCOPED_TRACE(file.toStdString() + " " + std::to_string(int(c.made)));
        ASSERT_TRUE(chownAll(home.dir.path(), kUser));
        const QString folder = QFileInfo(file).absolutePath();
        const QByteArray name = QFile::encodeName(c.made == Made::RootsFolder ? folder : file);
        switch (c.made) {
        case Made::RootsFile:
        case Made::RootsFolder:
            ASSERT_EQ(::chown(name.constData(), 0, 0), 0);
            ASSERT_EQ(::chmod(name.constData(), c.made == Made::RootsFolder ? 0700 : 0600), 0);
            break;
        case Made::ClosedToItsOwner:
            ASSERT_EQ(::chmod(name.constData(), 0), 0);
            break;
        case Made::Absent:
            ASSERT_TRUE(QFile::remove(file));
        }
        const auto before = contentsUnder(home.dir.path());
        QString error;
        {
            AsUser asUser(true);
            EXPECT_EQ(Installation::openOrCreate(home.dir.path(), &error), nullptr);
        }
        const std::string said = error.toStdString();
        const bool missing = error.contains(QStringLiteral("پيدا نشد")) || error.contains(QStringLiteral("شبكه"));
        EXPECT_EQ(missing, c.made == Made::Absent) << said;
        EXPECT_TRUE(error.contains(isolated(file))) << said;
        if (c.made == Made::RootsFile || c.made == Made::RootsFolder) {
            // Its owner, and what is left to do, which never hands root's file to the user.
            EXPECT_TRUE(error.contains(QStringLiteral("تنها كاربر %1 مي تواند").arg(isolated(QStringLiteral("root")))))
                << said;
            EXPECT_TRUE(error.contains(isolated(user))) << said;
            EXPECT_FALSE(error.contains(QStringLiteral("chown"))) << said;
        }
        if (c.made == Made::ClosedToItsOwner) {
            EXPECT_TRUE(error.contains(isolated(QStringLiteral("chmod u+r")).chopped(1))) << said;
        }
        EXPECT_EQ(contentsUnder(home.dir.path()), before);
    }
}

namespace {

// The settings put the contracts file in another folder than the per-year file: every write over both (an expense
// line's save among them) would be refused in write-ahead logging, which a local folder keeps, so the start stops at
// once, naming both files, their folders and the keys that place them, and changes nothing. A first start makes
// nothing; a later start leaves every file as it was.
TEST(DataFiles, theContractsFileInAnotherFolderThanThePerYearFileStopsTheStart) {
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "a later start" : "a first start");
        QTemporaryDir dir, elsewhere;
        QString error;
        if (made) {
            ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        }
        const QString perYear = fileOf(dir.path(), DatabaseRole::PerYear);
        const QString contracts = QDir(elsewhere.path()).filePath(QStringLiteral("gharardadha.sqlite"));
        if (made) {
            ASSERT_TRUE(QFile::rename(fileOf(dir.path(), DatabaseRole::Contracts), contracts));
        }
        {
            InstallationSettings settings(dir.path());
            settings.setValue(QStringLiteral("Servers/vorn_contracts_catalog"),
                              QDir(elsewhere.path()).filePath(QStringLiteral("gharardadha")));
            ASSERT_TRUE(settings.sync());
        }
        const auto before = contentsUnder(dir.path());
        const auto beforeElsewhere = contentsUnder(elsewhere.path());
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        for (const QString &word : {perYear, contracts, QFileInfo(perYear).absolutePath(), elsewhere.path(),
                                    QStringLiteral("Servers/vorn_contracts_catalog")})
            EXPECT_TRUE(error.contains(isolated(word))) << word.toStdString() << " in " << error.toStdString();
        EXPECT_EQ(contentsUnder(dir.path()), before);
        EXPECT_EQ(contentsUnder(elsewhere.path()), beforeElsewhere);
    }
}

} // namespace
