// A data file must be this program's: the program marks every file it makes (SQLite's application_id), takes an
// unmarked file of an earlier version only when it holds the program's tables (and marks it then), and stops at
// anything else, or at a damaged table list in a file it writes, naming the file and leaving it byte for byte.
#include "db/connections.h"
#include "db/editions.h"
#include "db/installation.h"
#include "db/settings.h"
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

using namespace vartash::db;
using namespace vartash::testing;

namespace {

constexpr quint32 kProgramMark = 0x76727473;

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

// Every data file a first start makes carries the program's mark.
TEST(DataFiles, everyFileAFirstStartMakesIsMarkedAsTheProgramsOwn) {
    QTemporaryDir dir;
    QString error;
    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    int files = 0;
    for (QDirIterator it(installation->settings().dataFolder(), {QStringLiteral("*.sqlite")}, QDir::Files);
         it.hasNext(); ++files)
        EXPECT_EQ(applicationIdOf(it.next()), kProgramMark) << it.filePath().toStdString();
    EXPECT_EQ(files, 8); // per-year, contracts, tracking, review and four earlier years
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

// The files of an earlier version carry no mark: holding the program's tables, they start as they did and are
// marked at that start.
TEST(DataFiles, anEarlierVersionsFileIsTakenWhenItHoldsTheProgramsTablesAndMarkedThen) {
    Installed installed;
    ASSERT_TRUE(installed.copy());
    const QString data = InstallationSettings(installed.dir.path()).dataFolder();
    QStringList paths;
    for (QDirIterator it(data, {QStringLiteral("*.sqlite")}, QDir::Files); it.hasNext();) {
        paths << it.next();
        ASSERT_TRUE(runOn(paths.last(), {QStringLiteral("PRAGMA application_id = 0")}));
        ASSERT_EQ(applicationIdOf(paths.last()), 0u);
    }
    ASSERT_EQ(paths.size(), 8);
    QString error;
    ASSERT_TRUE(Installation::openOrCreate(installed.dir.path(), &error)) << error.toStdString();
    for (const QString &path : paths) EXPECT_EQ(applicationIdOf(path), kProgramMark) << path.toStdString();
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
