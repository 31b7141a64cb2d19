// What a first start leaves on disk, where the built-in secrets come from, and how older tables are widened.
#include "db/installation.h"
#include "db/schema.h"
#include "db/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vartash::db;

namespace {

mode_t modeOf(const QString &path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 0777;
}

// Right after a first start every data file, the data folder and the settings file are their owner's only, even
// under the usual umask that leaves files readable by every local user.
TEST(FirstStart, dataFilesAndSettingsAreOwnerOnly) {
    const mode_t usual = ::umask(022);
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).filePath(QStringLiteral("install"));
    QString error;
    auto installation = Installation::openOrCreate(home, &error);
    ::umask(usual);
    ASSERT_TRUE(installation) << error.toStdString();
    const QString data = installation->settings().dataFolder();
    EXPECT_EQ(modeOf(home), mode_t(0700));
    EXPECT_EQ(modeOf(data), mode_t(0700));
    EXPECT_EQ(modeOf(installation->settings().filePath()), mode_t(0600));
    EXPECT_EQ(modeOf(QDir(home).filePath(QStringLiteral("id.txt"))), mode_t(0600));
    int files = 0;
    for (QDirIterator it(data, {QStringLiteral("*.sqlite")}, QDir::Files); it.hasNext(); ++files)
        EXPECT_EQ(modeOf(it.next()), mode_t(0600)) << it.filePath().toStdString();
    EXPECT_GE(files, 2);
    // A later save of the settings keeps them private too.
    installation->settings().setValue(QStringLiteral("Lists/example"), 1);
    ASSERT_TRUE(installation->settings().sync());
    EXPECT_EQ(modeOf(installation->settings().filePath()), mode_t(0600));
}

// The database passwords and the other built-in secrets ship in the installation's defaults file, not in the code.
TEST(BuiltInSecrets, defaultsComeFromTheDefaultsFileAndNoSourceHoldsThem) {
    EXPECT_EQ(InstallationSettings::defaultSecret(Secret::DbPasswordKelmut), QStringLiteral("tevrak586"));
    EXPECT_EQ(InstallationSettings::defaultSecret(Secret::DbPasswordLamik), QStringLiteral("97531"));
    EXPECT_TRUE(InstallationSettings::defaultSecret(Secret::MasterPassword).startsWith(QStringLiteral("pbkdf2-")));
    QStringList holders;
    for (QDirIterator it(QStringLiteral(VARTASH_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const QByteArray &secret : {QByteArray("tevrak586"), QByteArray("97531"),
                                         InstallationSettings::defaultSecret(Secret::MasterPassword).toLatin1()})
            if (text.contains(secret)) holders << it.filePath();
    }
    EXPECT_TRUE(holders.isEmpty()) << holders.join(QLatin1Char(' ')).toStdString();
}

// A password column made before it held hashes is widened by the schema upgrade on SQL Server; SQLite enforces no
// widths and needs nothing.
TEST(SchemaWidening, narrowTextColumnsGetTheRegistryWidth) {
    const Table *users = findTable(QStringLiteral("user_pas"));
    ASSERT_NE(users, nullptr);
    const QHash<QString, int> legacy{
        {QStringLiteral("user name"), 50}, {QStringLiteral("password"), 50}, {QStringLiteral("insert"), 50}};
    EXPECT_EQ(widenColumnsSql(*users, legacy, Dialect::SqlServer),
              QStringList{QStringLiteral("ALTER TABLE [user_pas] ALTER COLUMN [password] nvarchar(255)")});
    EXPECT_TRUE(widenColumnsSql(*users, legacy, Dialect::Sqlite).isEmpty());
    EXPECT_TRUE(widenColumnsSql(*users, {{QStringLiteral("password"), 255}}, Dialect::SqlServer).isEmpty());
    EXPECT_TRUE(widenColumnsSql(*users, {{QStringLiteral("password"), -1}}, Dialect::SqlServer).isEmpty()); // max
}

} // namespace
