// The settings file as a start and the set-secret command take it: only a regular file of a sane size, read without
// waiting and written whole (through a link onto its target), read one way by the check of its keys and by the
// settings, with every key given once and a created mark that says true; and a secret is never set empty or blank.
#include "builtin_values.h"
#include "db/installation.h"
#include "db/secret_hash.h"
#include "db/settings.h"
#include "installation_files.h"
#include "template_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using namespace vartash::db;
using namespace vartash::testing;

namespace {

// Every key of a settings file with its value as text, read afresh (under a name of its own: the settings of one path
// keep what they read within a process).
std::map<QString, QString> settingsValues(const QString &ini) {
    static int reads = 0;
    const QString copy = ini + QStringLiteral(".values-%1").arg(++reads);
    std::map<QString, QString> values;
    if (!QFile::copy(ini, copy)) return values;
    {
        const QSettings file(copy, QSettings::IniFormat);
        for (const QString &key : file.allKeys()) values[key] = file.value(key).toStringList().join(QChar(0));
    }
    QFile::remove(copy);
    return values;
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

// A key given twice would be taken from its last line, so a shipped hash appended after the chosen one would take
// over. The check of the keys reads the file as the settings do: a key given twice in any spelling is refused naming
// it, and a line the settings would read another way than the check (a bare CR, a line joined to the next, a quote
// left open, text after a group's "]") is refused naming the line. Either way the start stops naming the file, the
// set-secret command refuses it too, nothing changes, and the shipped master password matches nothing.
TEST(SettingsFile, aKeyGivenTwiceOrALineReadTwoWaysIsRefused) {
    const QByteArray shipped = InstallationSettings::defaultSecret(Secret::MasterPassword).toUtf8();
    const QByteArray master = "master_password=\"" + shipped + "\"\n";
    const struct {
        const char *name;
        QByteArray appended;
        const char *twice; // the key named, or nullptr where the line is refused
    } cases[] = {
        {"same group again", "\n[Secrets]\n" + master, "Secrets/master_password"},
        {"key written escaped", "\n[Secrets]\nmaster%5Fpassword=\"" + shipped + "\"\n", "Secrets/master_password"},
        {"group written escaped", "\n[%53ecrets]\n" + master, "Secrets/master_password"},
        {"key with its group", "\n[General]\nSecrets\\master_password=\"" + shipped + "\"\n",
         "Secrets/master_password"},
        {"key in other letters", "\n[Secrets]\nMaster_Password=\"" + shipped + "\"\n", "Secrets/master_password"},
        {"group in other letters", "\n[SECRETS]\n" + master, "Secrets/master_password"},
        {"after a value ending in an escaped backslash", "\n[Secrets]\nzz_note=abc\\\\\n" + master,
         "Secrets/master_password"},
        {"the created mark again", "\n[Installation]\ndata_files_created=true\n", "Installation/data_files_created"},
        {"after a bare CR", "\n[Secrets]\nzz_note=abc\r" + master, nullptr},
        {"after a group line with text after it", "\n[Lists]\n[Secrets]junk=1\n" + master, nullptr},
        {"after a quote left open over a group line", "\n[Secrets]\nzz_note=\"abc\n[Lists]\n\"\n" + master, nullptr},
        {"after a line joined to the next", "\n[Secrets]\nzz_note=abc\\\n[Lists]\n" + master, nullptr},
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
        EXPECT_TRUE(error.contains(isolated(ini))) << error.toStdString();
        if (c.twice) {
            EXPECT_TRUE(error.contains(isolated(QString::fromLatin1(c.twice)))) << error.toStdString();
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("سطر"))) << error.toStdString();
        }
        QString err;
        EXPECT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &err), 1);
        EXPECT_TRUE(err.contains(isolated(ini))) << err.toStdString();
        InstallationSettings settings(dir.path());
        EXPECT_FALSE(settings.readError().isEmpty());
        EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, masterPassword()));
        EXPECT_EQ(contentsUnder(dir.path()), before);
    }
}

// What a hand edit leaves that both readers read alike still starts: line ends of CR LF, a value ending in an escaped
// backslash, a comment after a value, a quoted value with ";" and "=" in it.
TEST(SettingsFile, aFileBothReadersReadAlikeStarts) {
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> edit;
        const char *key, *value;
    } cases[] = {
        {"CR LF line ends", [](QByteArray t) { return t.replace("\n", "\r\n"); }, "Installation/fiscal_year", nullptr},
        {"a value ending in an escaped backslash", [](const QByteArray &t) { return t + "\n[Notes]\nfolder=c:\\\\\n"; },
         "Notes/folder", "c:\\"},
        {"a comment after a value", [](const QByteArray &t) { return t + "\n[Notes]\nfolder=d ;said so\n"; },
         "Notes/folder", "d"},
        {"a quoted value with ; and =", [](const QByteArray &t) { return t + "\n[Notes]\nfolder=\"a;b=c\"\n"; },
         "Notes/folder", "a;b=c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        ASSERT_TRUE(writeFile(ini, c.edit(readAll(ini))));
        auto installation = Installation::openOrCreate(dir.path(), &error);
        ASSERT_TRUE(installation) << error.toStdString();
        const QVariant value = installation->settings().value(QString::fromLatin1(c.key));
        EXPECT_TRUE(value.isValid());
        if (c.value) {
            EXPECT_EQ(value.toString(), QString::fromUtf8(c.value));
        }
        EXPECT_TRUE(installation->settings().matchesSecret(Secret::MasterPassword, masterPassword()));
    }
}

// The settings find a key only in the group their lookup parses, and a default once written beside a key the file
// spells otherwise would be the one in force: a group nested under [Secrets] (before it, after it, or holding only a
// comment) brought every shipped hash back over the chosen master password at a first start. Each spelling of the
// master password, on a first start and on an installation in use, is either read as the file holds it, with no
// default written beside it, or refused by the start and the set-secret command alike, naming the line (not a
// missing key) and leaving every file as it was. Either way no shipped value is in force.
TEST(SettingsFile, everySpellingOfAKeyIsReadAsTheWholeFileHoldsItOrRefused) {
    const auto insertBefore = [](const QByteArray &line, const QByteArray &added) {
        return [=](QByteArray t) { return t.replace(line, added + line); };
    };
    const auto append = [](const QByteArray &added) { return [=](const QByteArray &t) { return t + added; }; };
    const auto replace = [](const QByteArray &from, const QByteArray &to) {
        return [=](QByteArray t) { return t.replace(from, to); };
    };
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> edit;
        const char *badLine; // the line the refusal names, or nullptr
        QString said;        // what else the refusal says; empty where the file is taken
    } cases[] = {
        {"a group nested under [Secrets] before it", insertBefore("[Secrets]\n", "[Secrets/a]\nx=1\n"), "[Secrets/a]",
         isolated(QStringLiteral("Secrets"))},
        {"a group nested under [Secrets] after it", append("\n[Secrets/a]\nx=1\n"), "[Secrets/a]",
         isolated(QStringLiteral("Secrets"))},
        {"a nested group holding only a comment", append("\n[Secrets/0]\n; a note\n"), "[Secrets/0]",
         isolated(QStringLiteral("Secrets"))},
        {"the key under [General] with its group",
         [](QByteArray t) {
             const qsizetype at = t.indexOf("\nmaster_password=") + 1;
             const QByteArray line = t.mid(at, t.indexOf('\n', at) + 1 - at);
             return "Secrets\\" + line + t.remove(at, line.size());
         },
         "Secrets\\master_password=", isolated(QStringLiteral("Secrets/master_password"))},
        {"the group with a slash at its end", replace("[Secrets]\n", "[Secrets/]\n"), "[Secrets/]",
         QStringLiteral("پياپي")},
        {"the key with a backslash first", replace("\nmaster_password=", "\n\\master_password="),
         "\\master_password=", QStringLiteral("پياپي")},
        {"a comment line started with #", insertBefore("[Secrets]\n", "# set by the office\n"), "# set by the office",
         isolated(QStringLiteral(";"))},
        {"a comment line started with # holding a =", insertBefore("[Secrets]\n", "#was: users_code=1\n"),
         "#was: users_code=1", isolated(QStringLiteral(";"))},
        {"a byte order mark", [](const QByteArray &t) { return "\xef\xbb\xbf" + t; }, nullptr, QStringLiteral("(BOM)")},
        {"a compared hash without its quotes",
         [](QByteArray t) {
             const qsizetype at = t.indexOf("\nmaster_password=\"") + 17;
             t.remove(at, 1);
             return t.remove(t.indexOf('"', at), 1);
         },
         "master_password=", isolated(QStringLiteral("Secrets/master_password"))},
        {"a group named general in other letters", append("\n[%67eneral]\nx=1\n"), "[%67eneral]",
         isolated(QStringLiteral("[%General]"))},
        {"a group named general in capitals", append("\n[%GENERAL]\nx=1\n"), "[%GENERAL]",
         isolated(QStringLiteral("[%General]"))},
        {"the group in other letters", replace("[Secrets]\n", "[SECRETS]\n"), nullptr, {}},
        {"the key in other letters", replace("\nmaster_password=", "\nMaster_Password="), nullptr, {}},
        {"the key escaped", replace("\nmaster_password=", "\nmaster%5Fpassword="), nullptr, {}},
        // What the settings write back as "[%General]" is taken, and so is what they write.
        {"a group named General as the settings write it", append("\n[%General]\nx=1\n"), nullptr, {}},
        {"a group named General escaped", append("\n[%47eneral]\nx=1\n"), nullptr, {}},
        {"a group under General", append("\n[General/x]\nx=1\n"), nullptr, {}},
    };
    const QString own = QStringLiteral("own master password");
    for (const auto &c : cases) {
        for (const bool inUse : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inUse ? ", installation in use" : ", first start"));
            QTemporaryDir dir;
            QString error;
            if (inUse) {
                ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
            }
            ASSERT_EQ(setSecret(dir.path(), Secret::MasterPassword, own, nullptr, false), 0);
            const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
            const QByteArray edited = c.edit(readAll(ini));
            ASSERT_NE(edited, readAll(ini));
            ASSERT_TRUE(rewriteSettingsFile(ini, edited));
            const auto before = contentsUnder(dir.path());

            const bool started = Installation::openOrCreate(dir.path(), &error) != nullptr;
            if (c.said.isEmpty()) {
                EXPECT_TRUE(started) << error.toStdString();
                // A file the program took stays one it takes once it has written it: every value the settings read
                // before the write is read after it, by the next command and the next start alike.
                const auto withoutGuestValue = [](std::map<QString, QString> values) {
                    std::erase_if(values, [](const auto &entry) {
                        return entry.first.compare(secretKey(Secret::GuestValue), Qt::CaseInsensitive) == 0;
                    });
                    return values;
                };
                const std::map<QString, QString> values = withoutGuestValue(settingsValues(ini));
                ASSERT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5")), 0);
                EXPECT_TRUE(Installation::openOrCreate(dir.path(), &error)) << error.toStdString();
                EXPECT_EQ(withoutGuestValue(settingsValues(ini)), values);
                EXPECT_TRUE(InstallationSettings(dir.path()).matchesSecret(Secret::GuestValue, QStringLiteral("5")));
                // A write keeps the file's own lines: "[%General]" stands only where the file held it by hand.
                EXPECT_EQ(readAll(ini).contains("\n[%General]\n"), edited.contains("\n[%General]"));
            } else {
                EXPECT_FALSE(started);
                EXPECT_TRUE(error.contains(isolated(ini))) << error.toStdString();
                EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
                if (c.badLine) {
                    const int line = int(edited.left(edited.indexOf(c.badLine)).count('\n')) + 1;
                    EXPECT_TRUE(error.contains(QStringLiteral("سطر %1 ").arg(line))) << error.toStdString();
                }
                // Not said to lack the keys of [Secrets], which the file holds.
                EXPECT_FALSE(error.contains(isolated(QStringLiteral("users_code")))) << error.toStdString();
                QString err;
                EXPECT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &err), 1);
                EXPECT_TRUE(err.contains(isolated(ini)) && err.contains(c.said)) << err.toStdString();
                EXPECT_EQ(contentsUnder(dir.path()), before);
            }
            // The file read whole holds the master password once, in one spelling, and never the shipped hash; where
            // the file is taken, the chosen one is what the settings read.
            QStringList spellings;
            {
                const QSettings whole(ini, QSettings::IniFormat);
                for (const QString &key : whole.allKeys())
                    if (key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/')).toCaseFolded() ==
                        secretKey(Secret::MasterPassword).toCaseFolded())
                        spellings << key;
                EXPECT_EQ(spellings.size(), 1) << spellings.join(QLatin1Char(' ')).toStdString();
                if (c.said.isEmpty() && spellings.size() == 1) {
                    EXPECT_TRUE(SecretHash::verify(whole.value(spellings.first()).toString(), own));
                }
            }
            EXPECT_FALSE(readAll(ini).contains(InstallationSettings::defaultSecret(Secret::MasterPassword).toUtf8()));
            const InstallationSettings settings(dir.path());
            EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, masterPassword()));
            EXPECT_EQ(settings.matchesSecret(Secret::MasterPassword, own), c.said.isEmpty());
        }
    }
}

// A file saved with a byte order mark or as UTF-16 (as some editors of Windows save) is not damaged: the start and
// the command refuse it saying how it was saved and to save it as plain UTF-8, and not to restore a backup or set
// every secret again. A file that is damaged is still told to be put back.
TEST(SettingsFile, aFileSavedInAnotherEncodingIsToldHowToSaveIt) {
    const auto utf16 = [](QStringConverter::Encoding encoding, bool mark) {
        return [=](const QByteArray &t) {
            QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder.encode(QString::fromUtf8(t)));
        };
    };
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> edit;
        const char *said;
        bool restore; // told to restore it or set every secret again
    } cases[] = {
        {"a byte order mark", [](const QByteArray &t) { return "\xef\xbb\xbf" + t; }, "(BOM)", false},
        {"UTF-16 little-endian with its mark", utf16(QStringConverter::Utf16LE, true), "UTF-16", false},
        {"UTF-16 big-endian with its mark", utf16(QStringConverter::Utf16BE, true), "UTF-16", false},
        {"UTF-16 little-endian without a mark", utf16(QStringConverter::Utf16LE, false), "UTF-16", false},
        {"Latin-1 bytes in a value", [](const QByteArray &t) { return t + "\n[Notes]\nx=caf\xe9\n"; },
         "متن تنظيمات نيست", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        ASSERT_TRUE(writeFile(ini, c.edit(readAll(ini))));
        const auto before = contentsUnder(dir.path());
        EXPECT_EQ(Installation::openOrCreate(dir.path(), &error), nullptr);
        QString err;
        EXPECT_EQ(setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &err), 1);
        for (const QString &message : {error, err}) {
            EXPECT_TRUE(message.contains(isolated(ini))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.said))) << message.toStdString();
            EXPECT_EQ(message.contains(QStringLiteral("UTF-8")), !c.restore) << message.toStdString();
        }
        EXPECT_EQ(error.contains(QStringLiteral("نسخه پشتيبان")), c.restore) << error.toStdString();
        EXPECT_EQ(error.contains(QStringLiteral("--set-secret")), c.restore) << error.toStdString();
        EXPECT_EQ(contentsUnder(dir.path()), before);
    }
}

// A group name of very many parts, near the largest file taken, is read in one go: alone it is taken by the start
// and the command (and again once they have written it), and beside a group it would be nested under it is refused
// naming its line. Read part by part, each such file took most of an hour.
TEST(SettingsFile, aGroupNameOfVeryManyPartsIsReadInOneGo) {
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the group it is nested under" : "alone");
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        QByteArray text = readAll(ini) + (beside ? "\n[a]\ny=1\n" : "\n");
        const qsizetype line = text.count('\n') + 1;
        const qsizetype parts = (4 * 1024 * 1024 - 64 * 1024 - text.size()) / 2;
        text += '[' + QByteArray("a/").repeated(parts) + "a]\nx=1\n";
        ASSERT_TRUE(writeFile(ini, text));

        auto installation = Installation::openOrCreate(dir.path(), &error);
        QString err;
        const int code = setSecret(dir.path(), Secret::GuestValue, QStringLiteral("5"), &err);
        if (beside) {
            EXPECT_EQ(installation, nullptr);
            EXPECT_TRUE(error.contains(QStringLiteral("سطر %1 ").arg(line))) << error.left(300).toStdString();
            EXPECT_TRUE(error.contains(isolated(QStringLiteral("a")))) << error.left(300).toStdString();
            EXPECT_EQ(code, 1);
            EXPECT_EQ(readAll(ini), text);
        } else {
            EXPECT_TRUE(installation) << error.left(300).toStdString();
            EXPECT_EQ(code, 0) << err.left(300).toStdString();
            installation.reset();
            EXPECT_TRUE(Installation::openOrCreate(dir.path(), &error)) << error.left(300).toStdString();
            const QString key = QStringLiteral("a/").repeated(parts) + QStringLiteral("a/x");
            EXPECT_EQ(InstallationSettings(dir.path()).value(key).toString(), QStringLiteral("1"));
        }
    }
}

// A settings file changed, while the program runs, into one whose keys cannot be read one way is not taken at the
// next sign-in: the values read before stay.
TEST(SettingsFile, aFileChangedIntoOneReadTwoWaysIsNotTakenOnReload) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    ASSERT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("chosen"), nullptr, false), 0);
    InstallationSettings settings(dir.path());
    ASSERT_TRUE(settings.readError().isEmpty()) << settings.readError().toStdString();
    const QString ini = settings.filePath();
    const QByteArray shipped = InstallationSettings::defaultSecret(Secret::MasterPassword).toUtf8();
    ASSERT_TRUE(rewriteSettingsFile(ini, readAll(ini) + "\n[Secrets]\nmaster_password=\"" + shipped + "\"\n"));
    settings.reload();
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("chosen")));
    EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, masterPassword()));
}

// Only "true", in any letter case, is the created mark. Any other value is said to be wrong, not missing, and stops
// the start whether the data files are there or not (a data folder on a share that is not mounted): nothing is made.
TEST(SettingsFile, aCreatedMarkThatIsNotTrueIsSaidToBeWrong) {
    for (const bool dataFiles : {true, false}) {
        for (const char *value : {"false", "0", "no", "1", "yes", "", "TRUE", "True"}) {
            SCOPED_TRACE(std::string(value) + (dataFiles ? "" : ", no data files"));
            const bool right = QString::fromLatin1(value).toLower() == QLatin1String("true");
            QTemporaryDir dir;
            QString error;
            ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
            const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
            {
                QSettings file(ini, QSettings::IniFormat);
                file.setValue(InstallationSettings::dataFilesCreatedKey(), QString::fromLatin1(value));
            }
            const QString data = InstallationSettings(dir.path()).dataFolder();
            if (!dataFiles) {
                ASSERT_TRUE(QDir(data).removeRecursively());
            }
            const auto before = contentsUnder(dir.path());
            auto installation = Installation::openOrCreate(dir.path(), &error);
            if (right && dataFiles) {
                EXPECT_TRUE(installation) << error.toStdString();
                continue;
            }
            EXPECT_EQ(installation, nullptr);
            if (right) {
                // The mark is right and the data files are missing: they are not made again.
                EXPECT_TRUE(error.contains(QStringLiteral("پيدا نشد"))) << error.toStdString();
            } else {
                EXPECT_TRUE(error.contains(QStringLiteral("نادرست"))) << error.toStdString();
                EXPECT_TRUE(error.contains(isolated(InstallationSettings::dataFilesCreatedKey())))
                    << error.toStdString();
                EXPECT_FALSE(error.contains(QStringLiteral("را ندارد"))) << error.toStdString();
            }
            EXPECT_EQ(contentsUnder(dir.path()), before);
        }
    }
}

// Nothing on the command's input, an empty line or a line of blanks and invisible characters (zero-width blanks and
// joiners, a word joiner, a byte order mark, NUL, other format and control characters) sets no secret: the command
// fails and the file keeps its value. A visible character among them is a secret.
TEST(SettingsFile, anEmptySecretOrOneOfBlanksIsRefused) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const auto before = contentsUnder(dir.path());
    const QString nul(QChar(0));
    for (const QString &input :
         {QString(), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral(" \n"), QStringLiteral("\t  \r\n"),
          QStringLiteral("\u00a0\u2003\n"), QStringLiteral("\u200b\n"), QStringLiteral("\u200c\n"),
          QStringLiteral("\u200d\n"), QStringLiteral("\u2060\n"), QStringLiteral("\ufeff\n"), nul + u'\n',
          QStringLiteral("\u00ad\u200e\u202e\n"), QStringLiteral("\x01\x7f\u0085\n"), QStringLiteral("\U000e0001\n"),
          QStringLiteral(" \u200b\t\u200c ") + nul + QStringLiteral("\u2060 \n")}) {
        QString in = input, out, err;
        QTextStream inStream(&in), outStream(&out), errStream(&err);
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("master_password")}, inStream, outStream, errStream),
                  1);
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("ذخيره نمي شود"))) << err.toStdString();
    }
    EXPECT_EQ(contentsUnder(dir.path()), before);
    EXPECT_TRUE(InstallationSettings(dir.path()).matchesSecret(Secret::MasterPassword, masterPassword()));

    EXPECT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("\u200b\u0627\u200c")), 0);
    EXPECT_TRUE(
        InstallationSettings(dir.path()).matchesSecret(Secret::MasterPassword, QStringLiteral("\u200b\u0627\u200c")));
}

// A secret is taken only as it can be typed back: no longer than the box it is typed in (the sign-in boxes, a
// code's prompt; a database password has no box) counted as the box counts (UTF-16 units), one line without a
// control character (no box takes NUL, CR, TAB or ESC), and only from UTF-8 input (other bytes would be stored as
// U+FFFD; UTF-16 is told as such; a U+FFFD written in UTF-8 is a character like any other). A database password that
// ships empty is set empty again by an empty input, no other secret is, and blanks never are. A value that would grow
// the file past the size a start takes is refused. A refused value leaves the file as it was, byte for byte and with
// its rights.
TEST(SettingsFile, aSecretIsTakenOnlyAsItsBoxCanTypeItBack) {
    const QByteArray smiley = QStringLiteral("\U0001F600").toUtf8(); // two UTF-16 units
    const struct {
        Secret secret;
        QByteArray input;
        const char *said;             // nullptr where it is taken
        const char *stored = nullptr; // the value read back where it differs from the input's line
    } cases[] = {
        {Secret::MasterPassword, QByteArray(50, 'm') + '\n', nullptr},
        {Secret::MasterPassword, QByteArray(51, 'm') + '\n', "50"},
        {Secret::MasterPasswordDigits, QByteArray(51, '1') + '\n', "50"},
        {Secret::MasterPasswordPicture, QByteArray(51, 'p') + '\n', "50"},
        {Secret::RightsEditorPassword, QByteArray(51, 'r') + '\n', "50"},
        {Secret::GuestValue, QByteArray(51, '1') + '\n', "50"},
        {Secret::AdminSignInName, QString(51, QChar(0x0645)).toUtf8() + '\n', "50"},
        {Secret::MasterPassword, smiley.repeated(25) + '\n', nullptr},
        {Secret::MasterPassword, smiley.repeated(25) + "m\n", "50"},
        {Secret::ConfirmationCode, QByteArray(kPromptBoxLength, '7') + '\n', nullptr},
        {Secret::ConfirmationCode, QByteArray(kPromptBoxLength + 1, '7') + '\n', "32767"},
        {Secret::UsersCode, QByteArray(kPromptBoxLength + 1, '7') + '\n', "32767"},
        {Secret::ContractCode, QByteArray(kPromptBoxLength + 1, '7') + '\n', "32767"},
        {Secret::DbPasswordKelmut, QByteArray(40000, 'k') + '\n', nullptr},
        {Secret::MasterPassword, "p\xe4ss\n", "UTF-8"},
        {Secret::DbPasswordKelmut, "p\xe4ss\n", "UTF-8"},
        {Secret::MasterPassword, "\xc3\n", "UTF-8"},
        {Secret::DbPasswordTracking, "\n", nullptr, ""},
        {Secret::DbPasswordEarlierYears, "", nullptr, ""},
        {Secret::DbPasswordTracking, " \n", "ذخيره نمي شود"},
        {Secret::DbPasswordKelmut, "\n", "ذخيره نمي شود"},
        {Secret::AdminSignInName, "\n", "ذخيره نمي شود"},
        {Secret::MasterPassword, QByteArrayLiteral("pa\0ss\n"), "U+0000"},
        {Secret::MasterPassword, "pa\rss\n", "U+000D"},
        {Secret::MasterPassword, "pa\rss\r\n", "U+000D"},
        {Secret::ConfirmationCode, "12\t34\n", "U+0009"},
        {Secret::DbPasswordKelmut, "pa\x1bss\n", "U+001B"},
        {Secret::MasterPassword, "first\nsecond\n", "بيش از يك سطر"},
        {Secret::MasterPassword, "first\r\nsecond", "بيش از يك سطر"},
        {Secret::MasterPassword, "first\n\n", "بيش از يك سطر"},
        {Secret::MasterPassword, "first\r\n", nullptr, "first"},
        {Secret::MasterPassword, "last", nullptr, "last"},
        {Secret::MasterPassword, QByteArrayLiteral("p\0a\0s\0s\0\n\0"), "UTF-16"},
        {Secret::MasterPassword, QByteArrayLiteral("\xff\xfep\0a\0s\0s\0\n\0"), "UTF-16"},
        {Secret::DbPasswordKelmut, QByteArrayLiteral("\0p\0a\0s\0s\0\n"), "UTF-16"},
        // Persian in UTF-16 without a byte order mark: a byte 0x06 beside each letter, a control character in UTF-8.
        {Secret::MasterPassword, QByteArrayLiteral("\x33\x06\x44\x06\x27\x06\x45\x06\n\0"), "UTF-16"},
        {Secret::MasterPassword, QByteArrayLiteral("\x06\x45\x06\x31\x06\x0a\x06\x48\0\n"), "UTF-16"},
        {Secret::UsersCode, QByteArrayLiteral("\x45\x06\x4a\x06\x0c\x20\x2e\x06\x48\x06\x31\x00\x34\x00"), "UTF-16"},
        // What no box types: a line or paragraph separator, a byte order mark inside, a code point that is no
        // character.
        {Secret::MasterPassword, "pa\xe2\x80\xa8ss\n", "U+2028"},
        {Secret::MasterPassword, "pa\xe2\x80\xa9ss\n", "U+2029"},
        {Secret::DbPasswordKelmut, "pa\xef\xbb\xbfss\n", "U+FEFF"},
        {Secret::MasterPassword, "pa\xef\xbf\xbfss\n", "U+FFFF"},
        {Secret::ConfirmationCode, "12\xef\xb7\x90\n", "U+FDD0"},
        {Secret::MasterPassword, "pa\xf0\x9f\xbf\xbess\n", "U+1FFFE"},
        {Secret::MasterPassword, "\xd9\x85\xd9\x8a\xe2\x80\x8c\xd8\xae\xd9\x88\xd8\xa7\xd9\x87\xd9\x85\n", nullptr},
        {Secret::MasterPassword,
         "a\xef\xbf\xbd"
         "b\n",
         nullptr},
        {Secret::MasterPassword, "pass\xc3", "UTF-8"},
        {Secret::DbPasswordKelmut, QByteArray(4 * 1024 * 1024 - 1000, 'k') + '\n', "4 مگابايت"},
        {Secret::DbPasswordKelmut, QByteArray(4 * 1024 * 1024 + 1, 'k'), "4 مگابايت"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(secretName(c.secret).toStdString() + " given " + std::to_string(c.input.size()) +
                     " bytes: " + c.input.left(12).toStdString());
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        ASSERT_EQ(setSecret(dir.path(), c.secret, QStringLiteral("before")), 0);
        const auto before = contentsUnder(dir.path());
        const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0640), 0);
        QByteArray input = c.input;
        QString out, err;
        QTextStream inStream(&input), outStream(&out), errStream(&err);
        const int code = runSetSecretCommand(dir.path(), {secretName(c.secret), QStringLiteral("--plain")}, inStream,
                                             outStream, errStream);
        const InstallationSettings settings(dir.path());
        if (c.said) {
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.said))) << err.toStdString();
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
            EXPECT_EQ(contentsUnder(dir.path()), before);
            struct stat st {};
            EXPECT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
            EXPECT_EQ(settings.plainSecret(c.secret), QStringLiteral("before"));
        } else {
            EXPECT_EQ(code, 0) << err.toStdString();
            const QString typed = c.stored ? QString::fromUtf8(c.stored) : QString::fromUtf8(c.input).chopped(1);
            EXPECT_EQ(settings.plainSecret(c.secret), typed);
            EXPECT_TRUE(settings.hasSecret(c.secret));
        }
    }
}

// The command says in Persian that the installation folder is missing and that the settings file was not written,
// naming the folder or file; the names it takes stay as they are typed.
TEST(SettingsFile, theSetSecretCommandSpeaksPersian) {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("nowhere"));
    QString err;
    EXPECT_EQ(setSecret(missing, Secret::MasterPassword, QStringLiteral("chosen"), &err), 2);
    EXPECT_EQ(err.trimmed(), QStringLiteral("پوشه نصب %1 نيست").arg(isolated(missing)));

    QString error;
    ASSERT_TRUE(copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    {
        FullDisk full(1024);
        EXPECT_EQ(setSecret(dir.path(), Secret::MasterPassword, QStringLiteral("chosen"), &err), 1);
    }
    EXPECT_TRUE(err.startsWith(QStringLiteral("فايل تنظيمات %1 نوشته نشد").arg(isolated(ini)))) << err.toStdString();

    QString in = QStringLiteral("chosen\n"), out, errText;
    QTextStream inStream(&in), outStream(&out), errStream(&errText);
    EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("master_password")}, inStream, outStream, errStream), 0);
    EXPECT_EQ(out.trimmed(), QStringLiteral("رمز master_password به صورت درهم ذخيره شد"));
    // The English looked for is in the message's own words, not in the paths it quotes (a temporary folder may be
    // named anything).
    const QRegularExpression quoted(QStringLiteral("\u2066[^\u2069]*\u2069"));
    for (const QString *text : {&err, &errText, &out})
        EXPECT_FALSE(QString(*text).remove(quoted).contains(
            QRegularExpression(QStringLiteral("\\b(could|stored|secret|folder)\\b"))))
            << text->toStdString();
}

} // namespace
