// A first start either completes or leaves nothing a later start takes for an installation: interrupted after any
// file it makes (killed, or its disk full), the next start finishes it or makes it again and says so, and the
// installation is whole with the secrets set beforehand in use, none of the shipped ones. A file size limit (ulimit
// -f) fails a write as a full disk does instead of ending the program.
#include "db/installation.h"
#include "db/settings.h"
#include "installation_files.h"
#include "template_installation.h"

#include <QDir>
#include <QRegularExpression>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vartash::db;
using namespace vartash::testing;

namespace {

QList<Secret> comparedSecrets() {
    QList<Secret> compared;
    for (Secret s : allSecrets())
        if (secretMayBeHashed(s)) compared << s;
    return compared;
}

QString ownValue(Secret secret) {
    return QStringLiteral("own ") + secretName(secret);
}

// A new installation with every compared secret set beforehand, as the set-secret command sets it, and one earlier
// year (fewer files to interrupt a first start after).
void setUpBeforehand(const QString &home) {
    for (Secret s : comparedSecrets()) ASSERT_EQ(setSecret(home, s, ownValue(s)), 0);
    QSettings file(QDir(home).filePath(InstallationSettings::fileName()), QSettings::IniFormat);
    file.setValue(QStringLiteral("Catalogs/earlier_years"), QStringLiteral("88"));
}

// The files a first start makes or moves and its settings, in order, as its hook sees them.
QStringList firstStartSteps() {
    QTemporaryDir dir;
    setUpBeforehand(dir.path());
    QStringList steps;
    Installation::setFirstStartHook([&](const QString &file) {
        steps << QDir(dir.path()).relativeFilePath(file);
        return true;
    });
    QString error;
    EXPECT_TRUE(Installation::openOrCreate(dir.path(), &error)) << error.toStdString();
    Installation::setFirstStartHook({});
    return steps;
}

// The installation is whole: every data file in place and the program's, the mark set, nothing of the first start
// left over, and every compared secret the one set beforehand.
void expectWhole(const QString &home) {
    QString error;
    auto installation = Installation::openOrCreate(home, &error);
    ASSERT_TRUE(installation) << error.toStdString();
    EXPECT_TRUE(installation->notice().isEmpty()) << installation->notice().toStdString();
    const InstallationSettings &settings = installation->settings();
    EXPECT_TRUE(settings.dataFilesCreated());
    EXPECT_FALSE(QFileInfo::exists(settings.firstStartFolder()));
    const QStringList data = QDir(settings.dataFolder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QDir(settings.dataFolder()).entryList({QStringLiteral("*.sqlite")}, QDir::Files).size(),
              4 + settings.earlierYears().size())
        << data.join(QLatin1Char(' ')).toStdString();
    for (const QString &name : data)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String("-wal")) ||
                     name.endsWith(QLatin1String("-shm")) || name.endsWith(QLatin1String("-journal")))
            << name.toStdString();
    for (const QString &name : QDir(home).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.contains(QLatin1String(".vartash-"))) << name.toStdString();
    for (Secret s : comparedSecrets()) {
        EXPECT_NE(settings.value(secretKey(s)).toString(), InstallationSettings::defaultSecret(s))
            << secretName(s).toStdString();
        EXPECT_TRUE(settings.matchesSecret(s, ownValue(s))) << secretName(s).toStdString();
    }
}

// Interrupted after each file it makes or moves and after its settings, killed or by a disk that fills from then on,
// a first start is finished or made again by the next one, which says so; until then the set-secret command takes
// nothing for an installation in use.
TEST(FirstStart, anInterruptedFirstStartIsFinishedOrMadeAgainByTheNext) {
    const QStringList steps = firstStartSteps();
    ASSERT_EQ(steps.size(), 5 + 5 + 1) << steps.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(steps.last(), InstallationSettings::fileName());
    for (const bool diskFills : {false, true}) {
        for (qsizetype at = 0; at < steps.size(); ++at) {
            SCOPED_TRACE((diskFills ? "disk full after " : "killed after ") + steps.at(at).toStdString());
            QTemporaryDir dir;
            setUpBeforehand(dir.path());
            std::optional<FullDisk> full;
            qsizetype step = 0;
            Installation::setFirstStartHook([&](const QString &file) {
                if (step++ < at) return true;
                if (!diskFills) {
                    // Killed while making the next file: it is left cut, with its journal files.
                    if (file.contains(QLatin1String("/.vartash-first-start/"))) {
                        for (const char *suffix : {".next.sqlite", ".next.sqlite-wal", ".next.sqlite-shm"}) {
                            EXPECT_TRUE(writeFile(file + QLatin1String(suffix), QByteArray("SQLite format 3\0", 16)));
                        }
                    }
                    return false;
                }
                if (!full) full.emplace(1024);
                return true;
            });
            QString error;
            const bool started = Installation::openOrCreate(dir.path(), &error) != nullptr;
            full.reset();
            Installation::setFirstStartHook({});
            const bool settingsWritten = at == steps.size() - 1;
            EXPECT_EQ(started, diskFills && settingsWritten);
            if (!settingsWritten) {
                // The set-secret command leaves the mark unset while the first start is unfinished.
                ASSERT_EQ(setSecret(dir.path(), Secret::GuestValue, ownValue(Secret::GuestValue)), 0);
                EXPECT_FALSE(InstallationSettings(dir.path()).dataFilesCreated());
                auto next = Installation::openOrCreate(dir.path(), &error);
                ASSERT_TRUE(next) << error.toStdString();
                EXPECT_FALSE(next->notice().isEmpty());
            }
            expectWhole(dir.path());
        }
    }
}

// Data files beside a settings file that holds the shipped secrets without the mark (a first start of an earlier
// version that was cut): the set-secret command sets the mark only once no compared secret keeps its shipped value,
// and the start says which still do.
TEST(FirstStart, theSetSecretWayBackLeavesNoShippedSecretInUse) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    {
        QSettings file(ini, QSettings::IniFormat);
        file.remove(InstallationSettings::dataFilesCreatedKey());
        for (Secret s : comparedSecrets()) file.setValue(secretKey(s), InstallationSettings::defaultSecret(s));
    }
    const QList<Secret> compared = comparedSecrets();
    for (Secret s : compared) {
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(QChar(0x2066) + secretName(s) + QChar(0x2069))) << error.toStdString();
        QString err;
        ASSERT_EQ(setSecret(dir.path(), s, ownValue(s), &err), 0);
        EXPECT_EQ(InstallationSettings(dir.path()).dataFilesCreated(), s == compared.last());
        // The command says which are left to set.
        EXPECT_EQ(err.contains(secretName(compared.last())), s != compared.last()) << err.toStdString();
    }
    expectWhole(dir.path());
}

// A disk that fills at any point of a first start stops it with a message in Persian that says the disk is full and
// names the file or folder; the driver's or system's own text may only follow on a line below.
TEST(FirstStart, aDiskThatFillsIsToldInPersian) {
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    const QRegularExpression isolatedText(QStringLiteral("\u2066[^\u2069]*\u2069"));
    int refused = 0;
    for (rlim_t limit = 4096; limit <= 512 * 1024; limit *= 2) {
        SCOPED_TRACE(std::to_string(limit) + " bytes a file");
        QTemporaryDir dir;
        QString error;
        bool started = false;
        {
            FullDisk full(limit);
            started = Installation::openOrCreate(QDir(dir.path()).filePath(QStringLiteral("i")), &error) != nullptr;
        }
        if (started) continue;
        ++refused;
        const QString headline = error.section(QLatin1Char('\n'), 0, 0);
        EXPECT_FALSE(QString(headline).remove(isolatedText).contains(latinWord)) << error.toStdString();
        EXPECT_TRUE(headline.contains(QStringLiteral("پر است"))) << error.toStdString();
        EXPECT_TRUE(headline.contains(QChar(0x2066) + dir.path())) << error.toStdString();
    }
    EXPECT_GT(refused, 0);
}

// An installation folder the user cannot make, in a folder of root's, stops the start naming the folder that stood in
// the way, its owner and the user the program runs as; nothing is made.
TEST(FirstStart, anInstallationFolderThatCannotBeMadeNamesTheFolderAboveAndItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "the folder above is made root's";
    QTemporaryDir above;
    ASSERT_EQ(::chmod(QFile::encodeName(above.path()).constData(), 0755), 0);
    const QString home = QDir(above.path()).filePath(QStringLiteral("inst/deeper"));
    QString error;
    bool started = false;
    {
        AsUser user(true);
        started = Installation::openOrCreate(home, &error) != nullptr;
    }
    EXPECT_FALSE(started);
    for (const QString &named :
         {isolated(home), isolated(above.path()), isolated(QStringLiteral("root")), isolated(userName(kUser))})
        EXPECT_TRUE(error.contains(named)) << named.toStdString() << " in " << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(above.path()).filePath(QStringLiteral("inst"))));
}

// Under a file size limit the check write of a later start fails as on a full disk: the start stops with that
// message instead of being ended by the system's signal, and its check file is gone.
TEST(FileSizeLimit, aStartUnderTheLimitSaysTheDiskIsFullAndLeavesNoCheckFile) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString data = InstallationSettings(dir.path()).dataFolder();
    const auto before = contentsUnder(dir.path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 32 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Installation::ignoreFileSizeSignal();
        QString message;
        const bool started = Installation::openOrCreate(dir.path(), &message) != nullptr;
        const bool told =
            message.contains(QStringLiteral("پر است")) && message.contains(QChar(0x2066) + data + QChar(0x2069));
        ::_exit(!started && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentsUnder(dir.path()), before);
}

} // namespace
