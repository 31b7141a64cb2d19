// The settings file as a start and the set-secret command take it: only a regular file of a sane size, read without
// waiting and written whole (through a link onto its target), with every secret given once and a created mark that
// says true; and a secret is never set empty.
#include "builtin_values.h"
#include "db/installation.h"
#include "db/settings.h"
#include "installation_files.h"
#include "template_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vartash::db;
using namespace vartash::testing;

namespace {

QString isolated(const QString &path) {
    return QChar(0x2066) + path + QChar(0x2069);
}

// A path in place of the settings file that is no regular file (or one far too big) is refused at once, at a first
// start and a later one and by the set-secret command, naming it; nothing is read from it or written to it.
TEST(SettingsFile, anythingButARegularFileOfASaneSizeIsRefusedAtOnce) {
    struct Case {
        const char *name;
        std::function<bool(const QString &ini, const QString &aside)> make;
        bool setSecretToo; // a device is never handed to the command: a fault would replace it
    };
    const auto fifo = [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const auto link = [](const QString &target, const QString &path) { return QFile::link(target, path); };
    const Case cases[] = {
        {"named pipe", [&](const QString &ini, const QString &) { return fifo(ini); }, true},
        {"link to a named pipe",
         [&](const QString &ini, const QString &aside) { return fifo(aside) && link(aside, ini); }, true},
        {"link to /dev/zero",
         [&](const QString &ini, const QString &) { return link(QStringLiteral("/dev/zero"), ini); }, false},
        {"link to nothing", [&](const QString &ini, const QString &aside) { return link(aside, ini); }, true},
        {"folder", [](const QString &ini, const QString &) { return QDir().mkdir(ini); }, true},
        {"file far too big",
         [](const QString &ini, const QString &) {
             QByteArray text("[Lists]\n");
             while (text.size() < 5 * 1024 * 1024) text += "banks=one bank of many\n";
             return writeFile(ini, text);
         },
         true},
    };
    for (const Case &c : cases) {
        for (const bool established : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (established ? ", later start" : ", first start"));
            QTemporaryDir dir;
            QString error;
            if (established) {
                ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
            }
            const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
            QFile::remove(ini);
            ASSERT_TRUE(c.make(ini, QDir(dir.path()).filePath(QStringLiteral("elsewhere"))));
            const auto before = contentsUnder(dir.path());

            EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
            EXPECT_TRUE(error.contains(isolated(ini))) << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("نوشته نشد"))) << error.toStdString();
            if (c.setSecretToo) {
                QString err;
                EXPECT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("chosen"), &err), 1);
                EXPECT_TRUE(err.contains(isolated(ini))) << err.toStdString();
            }
            EXPECT_EQ(contentsUnder(dir.path()), before);
        }
    }
}

// A settings file kept elsewhere behind a link is that file: the set-secret command and a start write the file it
// points to, whole, and the link stays. A write that fails (a full disk) leaves the file as it was, not cut.
TEST(SettingsFile, aLinkToARegularFileIsWrittenWholeOnItsTarget) {
    QTemporaryDir dir, elsewhere;
    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    const QString kept = QDir(elsewhere.path()).filePath(QStringLiteral("kept.ini"));
    ASSERT_TRUE(QFile::rename(ini, kept));
    ASSERT_TRUE(QFile::link(kept, ini));

    ASSERT_EQ(setSecret(dir.path(), Secret::DbPasswordTracking, QStringLiteral("first")), 0);
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(InstallationSettings(dir.path()).plainSecret(Secret::DbPasswordTracking), QStringLiteral("first"));
    EXPECT_TRUE(readAll(kept).contains("db_password_tracking=first"));

    const QByteArray was = readAll(kept);
    {
        FullDisk full(1024); // the write is cut after its first kilobyte
        QString err;
        EXPECT_EQ(setSecret(dir.path(), Secret::DbPasswordTracking, QStringLiteral("second"), &err), 1);
    }
    EXPECT_EQ(readAll(kept), was);
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.ini")});

    auto installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    installation->settings().setValue(QStringLiteral("Lists/example"), 1);
    ASSERT_TRUE(installation->settings().sync());
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_TRUE(readAll(kept).contains("example=1"));
}

// A secret given twice would be taken from its last line, so a shipped hash appended after the chosen one would take
// over: the file is refused naming the key, whichever way the second one is written, and nothing matches the
// shipped value.
TEST(SettingsFile, aSecretGivenTwiceIsRefusedNamingIt) {
    const QString shipped = InstallationSettings::defaultSecret(Secret::MasterPassword);
    const struct {
        const char *name;
        QByteArray appended;
    } cases[] = {
        {"same group again", "\n[Secrets]\nmaster_password=" + shipped.toUtf8() + "\n"},
        {"key written escaped", "\n[Secrets]\nmaster%5Fpassword=" + shipped.toUtf8() + "\n"},
        {"key with its group", "\n[General]\nSecrets\\master_password=" + shipped.toUtf8() + "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        ASSERT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("chosen"), nullptr, false), 0);
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        ASSERT_TRUE(writeFile(ini, readAll(ini) + c.appended));
        const auto before = contentsUnder(dir.path());

        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(isolated(QStringLiteral("Secrets/master_password")))) << error.toStdString();
        EXPECT_TRUE(error.contains(isolated(ini))) << error.toStdString();
        QString err;
        EXPECT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &err), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("Secrets/master_password"))) << err.toStdString();
        const InstallationSettings settings(dir.path());
        EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, masterPassword()));
        EXPECT_EQ(contentsUnder(dir.path()), before);
    }
}

// The created mark set to anything but true beside the data files is said to be wrong, not missing; nothing changes.
TEST(SettingsFile, aCreatedMarkThatIsNotTrueIsSaidToBeWrong) {
    for (const char *value : {"false", "0"}) {
        SCOPED_TRACE(value);
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        {
            QSettings file(ini, QSettings::IniFormat);
            file.setValue(InstallationSettings::dataFilesCreatedKey(), QString::fromLatin1(value));
        }
        const auto before = contentsUnder(dir.path());
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(QStringLiteral("نادرست"))) << error.toStdString();
        EXPECT_TRUE(error.contains(isolated(InstallationSettings::dataFilesCreatedKey()))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("را ندارد"))) << error.toStdString();
        EXPECT_EQ(contentsUnder(dir.path()), before);
    }
}

// Nothing on the command's input (or an empty line) sets no secret: the command fails and the file keeps its value.
TEST(SettingsFile, anEmptySecretIsRefused) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const auto before = contentsUnder(dir.path());
    for (const QString &input : {QString(), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        QString in = input, out, err;
        QTextStream inStream(&in), outStream(&out), errStream(&err);
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("master_password")}, inStream, outStream, errStream),
                  1);
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
    EXPECT_EQ(contentsUnder(dir.path()), before);
    EXPECT_TRUE(InstallationSettings(dir.path()).matchesSecret(Secret::MasterPassword, masterPassword()));
}

} // namespace
