// What a first start leaves on disk, where the built-in secrets come from, and how older tables are widened.
#include "db/installation.h"
#include "template_installation.h"
#include "db/schema.h"
#include "db/settings.h"
#include "db/connections.h"
#include "db/editions.h"
#include "installation_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vartash::db;
using namespace vartash::testing;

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

// The folder the program is given is tightened to its owner, as a folder it makes itself is, even when it was made
// beforehand with the usual rights. One others may write in (sticky too, as /tmp) or shared with its group
// (set-group-ID) is refused naming the folder and the command that makes it one user's, and left as it is.
TEST(FirstStart, theInstallationFolderGivenIsTightenedToItsOwner) {
    const struct {
        mode_t given;
        mode_t kept;
        const char *said; // nullptr where the start goes on
    } cases[] = {{0755, 0700, nullptr},      {0750, 0700, nullptr},        {0700, 0700, nullptr},
                 {0775, 0775, "chmod go-w"}, {01777, 01777, "chmod go-w"}, {02750, 02750, "chmod go-rwx"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        QTemporaryDir dir;
        const QString home = QDir(dir.path()).filePath(QStringLiteral("installation"));
        ASSERT_EQ(::mkdir(QFile::encodeName(home).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), c.given), 0);
        QString error;
        EXPECT_EQ(Installation::openOrCreate(home, &error) != nullptr, c.said == nullptr) << error.toStdString();
        if (c.said) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.said) + QLatin1Char(' ') + home)) << error.toStdString();
            EXPECT_TRUE(QDir(home).isEmpty());
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(home).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.kept);
    }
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

// Every file under a folder with its size and modification time: what a refused start must leave as it was.
std::map<QString, QPair<qint64, qint64>> filesUnder(const QString &folder) {
    std::map<QString, QPair<qint64, qint64>> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo info(it.next());
        files[info.absoluteFilePath()] = {info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
    return files;
}

// After the first start, a database file that went missing (an unmounted share) stops the start with a message
// naming it; nothing is made in its place, neither by the installation nor by a connection.
TEST(LaterStart, aMissingDataFileStopsItAndNothingIsMade) {
    for (const DatabaseRole role :
         {DatabaseRole::PerYear, DatabaseRole::Contracts, DatabaseRole::Tracking, DatabaseRole::Review}) {
        SCOPED_TRACE(databaseRoleName(role).toStdString());
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        QString file;
        {
            const InstallationSettings settings(dir.path());
            Connections probe(findEdition(QStringLiteral("vorn")), settings, QStringLiteral("localhost"),
                              QStringLiteral("probe"));
            file = probe.connectionTarget(role)->sqliteFile;
        }
        ASSERT_TRUE(QFile::remove(file));
        const auto before = filesUnder(dir.path());

        error.clear();
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(QChar(0x2066) + file + QChar(0x2069))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(filesUnder(dir.path()), before);

        // A window reaching for it later gets the same answer.
        const InstallationSettings settings(dir.path());
        Connections connections(findEdition(QStringLiteral("vorn")), settings, QStringLiteral("localhost"),
                                QStringLiteral("later_%1").arg(databaseRoleName(role)));
        EXPECT_FALSE(connections.database(role).isOpen());
        EXPECT_TRUE(connections.lastError().contains(QFileInfo(file).fileName()));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// A settings file whose secret key went missing does not start with the shipped value in its place.
TEST(LaterStart, aMissingSecretKeyRefusesItAndIsNotFilledIn) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    {
        QSettings file(ini, QSettings::IniFormat);
        file.remove(secretKey(Secret::MasterPassword));
    }
    EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
    EXPECT_TRUE(error.contains(secretName(Secret::MasterPassword))) << error.toStdString();
    const InstallationSettings settings(dir.path());
    EXPECT_FALSE(settings.hasSecret(Secret::MasterPassword));
    EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("ق592864")));
}

// Bytes that are no settings text are reported as unreadable, at a first start or a later one, and by the
// set-secret command; the file keeps every byte.
TEST(Settings, anUnreadableFileIsReportedAndLeftAsItIs) {
    QByteArray noise(512, '\0');
    QRandomGenerator random(42);
    for (char &c : noise) c = char(random.bounded(256));
    for (const bool established : {false, true}) {
        SCOPED_TRACE(established ? "later start" : "first start");
        QTemporaryDir dir;
        QString error;
        if (established) {
            ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error));
        }
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(noise);
        }
        const auto before = filesUnder(dir.path());
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(QStringLiteral("خوانده نشد"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("نوشته نشد")));

        QString in = QStringLiteral("new\n"), out, err;
        QTextStream inStream(&in), outStream(&out), errStream(&err);
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("master_password")}, inStream, outStream, errStream),
                  1);
        EXPECT_TRUE(err.contains(QStringLiteral("خوانده نشد")));
        EXPECT_EQ(readAll(ini), noise);
        EXPECT_EQ(filesUnder(dir.path()), before);
    }
}

// A settings file lost or damaged beside the data files is no first start: the shipped secrets (publicly known) are
// never written back into it, the start stops with a message naming the file and how to put it back, and no file of
// the installation changes.
TEST(LaterStart, aLostOrDamagedSettingsFileStopsItAndChangesNothing) {
    struct Damage {
        const char *name;
        std::function<bool(const QString &ini, const QByteArray &was)> apply;
    };
    const auto cutBefore = [](const QByteArray &marker) {
        return [marker](const QString &ini, const QByteArray &was) {
            const qsizetype at = was.indexOf(marker);
            return at > 0 && writeFile(ini, was.left(at));
        };
    };
    const Damage damages[] = {
        {"emptied", [](const QString &ini, const QByteArray &) { return writeFile(ini, {}); }},
        {"deleted", [](const QString &ini, const QByteArray &) { return QFile::remove(ini); }},
        {"cut before the created mark", cutBefore("data_files_created")},
        {"cut inside a line", cutBefore("ster_password=")},
        {"overwritten with text",
         [](const QString &ini, const QByteArray &) {
             return writeFile(ini, QByteArrayLiteral("notes of the day\nnothing else here\n"));
         }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        ASSERT_TRUE(damage.apply(ini, readAll(ini)));
        const auto before = contentsUnder(dir.path());

        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(QChar(0x2066) + ini + QChar(0x2069))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("--set-secret"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("نوشته نشد"))) << error.toStdString();
        EXPECT_EQ(contentsUnder(dir.path()), before);
    }
}

// The way back the message names: the lost file is set again secret by secret, and the program then starts on the
// values set, not on the shipped ones.
TEST(LaterStart, aLostSettingsFileIsPutBackWithTheSetSecretCommand) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    const QString fiscalYear = InstallationSettings(dir.path()).fiscalYear();
    ASSERT_TRUE(QFile::remove(ini));
    // Only the settings the installation chose itself need setting again besides the secrets.
    {
        QSettings file(ini, QSettings::IniFormat);
        file.setValue(QStringLiteral("Installation/fiscal_year"), fiscalYear);
    }
    for (Secret s : allSecrets()) {
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        ASSERT_EQ(
            setSecret(dir.path(), s, s == Secret::AdminSignInName ? QStringLiteral("مدير") : QStringLiteral("x1")), 0);
    }
    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    EXPECT_TRUE(installation->settings().matchesSecret(Secret::MasterPassword, QStringLiteral("x1")));
    EXPECT_NE(installation->settings().value(secretKey(Secret::MasterPassword)).toString(),
              InstallationSettings::defaultSecret(Secret::MasterPassword));
}

// The way back as the documentation gives it, word for word: the damaged file moved aside, every secret set again
// with the command (the database passwords that ship empty by an empty input), and the program starts on the values
// set, the empty database passwords included, with no shipped value of a compared secret in force.
TEST(LaterStart, theDocumentedWayBackFromADamagedSettingsFileStartsAgain) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    ASSERT_TRUE(writeFile(ini, readAll(ini).left(200)));
    EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
    ASSERT_TRUE(QFile::rename(ini, ini + QStringLiteral(".damaged")));

    const auto chosen = [](Secret s) -> QByteArray {
        switch (s) {
        case Secret::AdminSignInName:
            return "admin\n";
        case Secret::DbPasswordKelmut:
            return "tevrak586\n";
        case Secret::DbPasswordLamik:
            return "97531\n";
        case Secret::DbPasswordTracking:
            return "\n";
        case Secret::DbPasswordEarlierYears:
            return ""; // nothing at all on the input
        default:
            return "own " + secretName(s).toUtf8() + '\n';
        }
    };
    for (Secret s : allSecrets()) {
        QByteArray input = chosen(s);
        QString out, err;
        QTextStream inStream(&input), outStream(&out), errStream(&err);
        ASSERT_EQ(runSetSecretCommand(dir.path(), {secretName(s)}, inStream, outStream, errStream), 0)
            << secretName(s).toStdString() << ": " << err.toStdString();
    }
    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    const InstallationSettings &settings = installation->settings();
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("own master_password")));
    EXPECT_TRUE(settings.shippedSecrets().isEmpty()) << settings.shippedSecrets().join(' ').toStdString();
    EXPECT_TRUE(settings.missingSecrets().isEmpty()) << settings.missingSecrets().join(' ').toStdString();
    EXPECT_EQ(settings.plainSecret(Secret::DbPasswordTracking), QString());
    EXPECT_EQ(settings.plainSecret(Secret::DbPasswordEarlierYears), QString());
    EXPECT_EQ(settings.plainSecret(Secret::DbPasswordKelmut), QStringLiteral("tevrak586"));
    EXPECT_TRUE(installation->connections().perYear().isOpen())
        << installation->connections().lastError().toStdString();
}

// A first start finds no data file: a settings file made beforehand by the set-secret command keeps its secret, and
// everything else is created.
TEST(FirstStart, aSecretSetBeforehandIsKeptAndEverythingElseIsMade) {
    QTemporaryDir dir;
    ASSERT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("chosen")), 0);
    QString error;
    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    const InstallationSettings &settings = installation->settings();
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("chosen")));
    EXPECT_TRUE(settings.missingSecrets().isEmpty());
    EXPECT_TRUE(settings.dataFilesCreated());
    EXPECT_TRUE(settings.holdsDataFiles());
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("id.txt"))));
}

// A folder made read-only refuses its owner's writes; root writes anyway, so a test run as root takes another
// user's rights (the installation handed to that user) while the start runs.
constexpr uid_t kOtherUser = 65534;

class AsOwnerOf {
public:
    explicit AsOwnerOf(const QString &folder) {
        if (::geteuid() != 0) return;
        const auto own = [](const QString &path) {
            return ::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
        };
        m_ok = own(folder);
        for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            m_ok = own(it.next()) && m_ok;
        m_switched = m_ok && ::setegid(kOtherUser) == 0 && ::seteuid(kOtherUser) == 0;
    }
    ~AsOwnerOf() {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    bool ok() const { return m_ok; }

    // Where such a test makes its installation: the temporary folder, or, where the other user cannot reach that
    // (a TMPDIR kept to root, mode 700), the first of /tmp and /var/tmp the other user reaches. "" when none is.
    static QString reachableFolder() {
        if (::geteuid() != 0) return QDir::tempPath();
        for (const QString &folder : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
            if (::setegid(kOtherUser) != 0 || ::seteuid(kOtherUser) != 0) {
                EXPECT_EQ(::setegid(0), 0);
                return {};
            }
            struct stat st {};
            const bool reached = ::stat(QFile::encodeName(folder + QStringLiteral("/.")).constData(), &st) == 0;
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
            if (reached) return folder;
        }
        return {};
    }

private:
    bool m_ok = true;
    bool m_switched = false;
};

// A read-only data folder or file, a full disk and a damaged data file each stop the start with a message in the
// user's words naming the file or folder, and the installation keeps every file as it was (no -wal or -shm left).
TEST(LaterStart, aDataFolderThatCannotBeWrittenOrADamagedFileStopsItAndChangesNothing) {
    enum class Kind { ReadOnlyFolder, ReadOnlyFile, FullDisk, NoDatabase, EmptiedFile };
    struct Case {
        const char *name;
        Kind kind;
        const char *says;
    };
    const Case cases[] = {
        {"read-only folder", Kind::ReadOnlyFolder, "فقط خواندني"},
        {"read-only per-year file", Kind::ReadOnlyFile, "فقط خواندني"},
        {"full disk", Kind::FullDisk, "پر است"},
        {"file overwritten", Kind::NoDatabase, "آسيب ديده"},
        {"file emptied", Kind::EmptiedFile, "آسيب ديده"},
    };
    const QString reachable = AsOwnerOf::reachableFolder();
    if (reachable.isEmpty()) GTEST_SKIP() << "user 65534 can reach none of the temporary folder, /tmp and /var/tmp";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(QDir(reachable).filePath(QStringLiteral("vartash-XXXXXX")));
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        QString perYear;
        {
            const InstallationSettings settings(dir.path());
            Connections probe(findEdition(QStringLiteral("vorn")), settings, QStringLiteral("localhost"),
                              QStringLiteral("probe"));
            perYear = probe.connectionTarget(DatabaseRole::PerYear)->sqliteFile;
        }
        const QString data = QFileInfo(perYear).absolutePath();
        QString named = perYear;
        switch (c.kind) {
        case Kind::ReadOnlyFolder:
            named = data;
            ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            break;
        case Kind::ReadOnlyFile:
            ASSERT_TRUE(QFile::setPermissions(perYear, QFileDevice::ReadOwner));
            break;
        case Kind::FullDisk:
            named = data;
            break;
        case Kind::NoDatabase: {
            QFile f(perYear);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(100, 'x'));
            break;
        }
        case Kind::EmptiedFile:
            ASSERT_TRUE(writeFile(perYear, {}));
            break;
        }
        const auto before = contentsUnder(dir.path());
        {
            AsOwnerOf owner(dir.path());
            ASSERT_TRUE(owner.ok());
            std::optional<FullDisk> full;
            if (c.kind == Kind::FullDisk) full.emplace();
            EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        }
        EXPECT_TRUE(error.contains(QChar(0x2066) + named + QChar(0x2069))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_EQ(contentsUnder(dir.path()), before);
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A database that fails the driver later (or at a first start) is named in the user's words too, the driver's text
// kept below.
TEST(DatabaseFiles, aDriverFailureIsToldInTheUsersWordsNamingTheFile) {
    const QString file = QStringLiteral("/srv/office/data/etebarat04.sqlite");
    const struct {
        const char *driver;
        const char *says;
    } cases[] = {
        {"attempt to write a readonly database Unable to fetch row", "فقط خواندني"},
        {"database or disk is full", "پر است"},
        {"file is not a database Unable to execute statement", "آسيب ديده"},
        {"database disk image is malformed", "آسيب ديده"},
        {"disk I/O error", "خطاي ديسك"},
        {"unable to open database file Error opening database", "باز نشد"},
    };
    for (const auto &c : cases) {
        const QString message = databaseFileFailureMessage(file, QString::fromUtf8(c.driver));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QChar(0x2066) + file + QChar(0x2069))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1Char('\n') + QString::fromUtf8(c.driver))) << message.toStdString();
    }
}

// A command that writes nothing leaves the settings file's rights as they were, but for others' reading, which a start
// takes away (the file holds the database passwords): a file made read-only by its owner stays so after a start
// (which has nothing to write) and after the set-secret command (which is refused, saying the file is read-only, and
// writes nothing). A file that is written is its owner's only.
TEST(SettingsFile, aFileWrittenByNoCommandKeepsItsRights) {
    const QString base = AsOwnerOf::reachableFolder();
    if (base.isEmpty()) GTEST_SKIP() << "no folder the other user reaches";
    for (const mode_t mode : {mode_t(0400), mode_t(0440), mode_t(0640)}) {
        SCOPED_TRACE(std::to_string(mode));
        QTemporaryDir dir(base + QStringLiteral("/vartash-rights-XXXXXX"));
        QString error;
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), mode), 0);
        const QByteArray was = readAll(ini);
        const bool writable = (mode & 0200) != 0;
        {
            AsOwnerOf owner(dir.path());
            ASSERT_TRUE(owner.ok());
            EXPECT_TRUE(Installation::openOrCreate(dir.path(), &error)) << error.toStdString();
            EXPECT_EQ(modeOf(ini), mode & 0700);
            QString err;
            EXPECT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &err), writable ? 0 : 1);
            EXPECT_EQ(err.contains(QStringLiteral("فقط خواندني")), !writable) << err.toStdString();
            EXPECT_EQ(modeOf(ini), writable ? mode_t(0600) : mode_t(mode & 0700));
            if (!writable) {
                EXPECT_EQ(readAll(ini), was);
            }
        }
    }
}

// A settings file its owner made read-only is read-only by its mode, whoever runs the program: also root, whom the
// system lets write it, has the set-secret command refused and a start that would fill in a missing default stopped,
// both saying the file is read-only, the file kept byte for byte with its mode; a start with nothing to write runs.
TEST(SettingsFile, aReadOnlyFileIsReadOnlyByItsModeAlsoToRoot) {
    const struct {
        const char *name;
        mode_t mode;
        bool defaultMissing;
        bool setsSecret;
    } cases[] = {
        {"set-secret", 0400, false, true},
        {"set-secret, readable by all", 0444, false, true},
        {"start filling a default", 0400, true, false},
        {"start with nothing to write", 0400, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        if (c.defaultMissing) {
            QByteArray bytes = readAll(ini);
            const qsizetype at = bytes.indexOf("login_timeout_seconds=");
            ASSERT_GE(at, 0);
            bytes.remove(at, bytes.indexOf('\n', at) + 1 - at);
            ASSERT_TRUE(writeFile(ini, bytes));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), c.mode), 0);
        const auto before = contentsUnder(dir.path());
        QString said;
        if (c.setsSecret) {
            EXPECT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &said), 1);
        } else {
            const bool started = Installation::openOrCreate(dir.path(), &said) != nullptr;
            EXPECT_EQ(started, !c.defaultMissing) << said.toStdString();
        }
        const bool refused = c.setsSecret || c.defaultMissing;
        EXPECT_EQ(said.contains(QStringLiteral("فقط خواندني")), refused) << said.toStdString();
        if (refused) {
            EXPECT_TRUE(said.startsWith(QStringLiteral("فايل تنظيمات %1 نوشته نشد").arg(isolated(ini))))
                << said.toStdString();
        }
        EXPECT_EQ(contentsUnder(dir.path()), before);
        EXPECT_EQ(modeOf(ini), c.mode);
    }
}

// A first start that cannot write the settings file made beforehand (made read-only) says so, naming the file, once
// its data files are made; once the file may be written, the next start finishes the installation with the secret
// set beforehand.
TEST(FirstStart, aReadOnlySettingsFileIsToldAndTheNextStartFinishes) {
    const QString base = AsOwnerOf::reachableFolder();
    if (base.isEmpty()) GTEST_SKIP() << "no folder the other user reaches";
    QTemporaryDir dir(base + QStringLiteral("/vartash-rights-XXXXXX"));
    ASSERT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("chosen")), 0);
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0400), 0);
    AsOwnerOf owner(dir.path());
    ASSERT_TRUE(owner.ok());
    QString error;
    EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("فايل تنظيمات %1 نوشته نشد").arg(isolated(ini))))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("فقط خواندني"))) << error.toStdString();
    EXPECT_EQ(modeOf(ini), mode_t(0400));
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    EXPECT_TRUE(installation->settings().dataFilesCreated());
    EXPECT_TRUE(readAll(ini).contains("data_files_created=true"));
    EXPECT_TRUE(installation->settings().matchesSecret(Secret::MasterPassword, QStringLiteral("chosen")));
}

} // namespace
