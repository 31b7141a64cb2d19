// Who writes the settings file and how: a file root writes for a user stays the user's, two writers at once both
// keep their values, a folder or file others may write is refused, a write that is killed leaves nothing behind and
// a write that would grow the file too big replaces nothing. Each case compares the file byte for byte with its owner
// and mode; the cases that depend on who runs the program run as root and as another user.
#include "db/installation.h"
#include "db/installation_owner.h"
#include "db/settings.h"
#include "db/settings_file.h"
#include "installation_files.h"
#include "template_installation.h"
#include "waits.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace vartash::db;
using namespace vartash::testing;

namespace settings_writers {

constexpr uid_t kNeighbour = 65533; // a user who may read the installation folder, and no more

// The settings file as it stands: its bytes (a link's target named), its owner, group and mode.
struct FileState {
    QByteArray bytes;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    bool operator==(const FileState &) const = default;
};

FileState stateOf(const QString &path) {
    FileState state;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return state;
    state.bytes =
        S_ISLNK(st.st_mode) ? ("link to " + QFile::encodeName(QFileInfo(path).symLinkTarget())) : readAll(path);
    state.uid = st.st_uid;
    state.gid = st.st_gid;
    state.mode = st.st_mode & 07777;
    return state;
}

std::ostream &operator<<(std::ostream &os, const FileState &s) {
    return os << "owner " << s.uid << ":" << s.gid << " mode " << std::oct << s.mode << std::dec << ", "
              << s.bytes.size() << " bytes";
}

// An installation in a folder of /tmp (which every user reaches), owned by `owner`.
struct Home {
    QTemporaryDir dir{QStringLiteral("/tmp/vartash-writers-XXXXXX")};
    QString ini;
    // With `padding`, the settings file is padded to about that many bytes, as an office's long lists make it.
    bool make(uid_t owner, QString *error, qsizetype padding = 0) {
        ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
        if (!dir.isValid() || !copyTemplateInstallation(dir.path(), error)) return false;
        if (padding > 0) {
            InstallationSettings settings(dir.path());
            settings.setValue(QStringLiteral("Lists/padding"), QString(padding, QLatin1Char('p')));
            if (!settings.sync()) return false;
        }
        return owner == 0 || chownAll(dir.path(), owner);
    }
    QString path() const { return dir.path(); }
};

// The names beside the settings file that start with its name: the file alone once no write is at work.
QStringList besideTheFile(const QString &home) {
    return QDir(home).entryList({InstallationSettings::fileName() + QLatin1Char('*')},
                                QDir::Files | QDir::Hidden | QDir::System);
}

// The set-secret command as its own process, with `value` as its input.
struct Command {
    QProcess process;
    // With `asUser`, run as the ordinary user (root's test hands the process over to him).
    void start(const QString &home, const QString &name, const QByteArray &value, bool asUser = false) {
        const QStringList arguments{QStringLiteral("--home"), home, name, QStringLiteral("--plain")};
        if (asUser)
            process.start(QStringLiteral("setpriv"),
                          QStringList{QStringLiteral("--reuid=%1").arg(kUser), QStringLiteral("--regid=%1").arg(kUser),
                                      QStringLiteral("--clear-groups"), QStringLiteral(VARTASH_SET_SECRET)} +
                              arguments);
        else
            process.start(QStringLiteral(VARTASH_SET_SECRET), arguments);
        process.waitForStarted();
        // Given at once: a process's input is otherwise handed over only while the test waits for it to end.
        process.write(value + '\n');
        process.waitForBytesWritten(vartash::testing::kFaultBoundMs);
        process.closeWriteChannel();
    }
    // The command's exit code; -2 while it is still at work (its exit code would read 0 then), -1 when it crashed.
    int finish() {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(60000)) return -2;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

// Who runs a command in a case: root, the user who owns the installation, or another user.
enum class Who { Root, Owner, Other };
// vartash-set-secret, a start of the program, or the program's own --set-secret.
enum class Act { SetSecret, Start, ProgramSetSecret };

// Whether a line the program said is only whose identity root works with, or the start's painted sign-in: a start
// goes on after it. The note is the installation's path and the identity, nothing else: a refusal that begins by
// naming the installation and ends with the identity too is no note.
bool goesOnAfter(const QString &line) {
    static const QRegularExpression note(
        QStringLiteral("^نصب \u2066[^\u2069]*\u2069 \\(برنامه با كاربر \u2066[^\u2069]*\u2069 كار كرد\\)$"));
    return line.startsWith(QStringLiteral("painted ")) || note.match(line).hasMatch();
}

// The set-secret command or a start of the program as its own process, run as `who`: root's process works out for
// itself whose installation it is. A start ends once its sign-in window is painted; one that stops says why on its
// error output and then waits for a click on its message, so it is ended once it has said it. With `cwd`, it runs in
// that folder as a shell reached it (PWD), given the installation as "." (by default, for a start).
int runAs(Who who, Act act, const QString &home, QString *said, const QString &cwd = QString()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VARTASH_BENCH_QUIT_AT_SIGN_IN"), QStringLiteral("1"));
    // Only what the program says itself is read: the windowing's own warnings are not.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    if (!cwd.isEmpty()) {
        environment.insert(QStringLiteral("PWD"), cwd);
        process.setWorkingDirectory(cwd);
    }
    process.setProcessEnvironment(environment);
    // Its answers on either output, in the order said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList homeWords =
        cwd.isEmpty()
            ? QStringList{QStringLiteral("--home"), home}
            : (act == Act::Start ? QStringList{} : QStringList{QStringLiteral("--home"), QStringLiteral(".")});
    QStringList command =
        act == Act::SetSecret ? QStringList{QStringLiteral(VARTASH_SET_SECRET)} + homeWords +
                                    QStringList{QStringLiteral("users_code"), QStringLiteral("--plain")}
        : act == Act::Start
            ? QStringList{QStringLiteral(VARTASH_PROGRAM)} + homeWords
            : QStringList{QStringLiteral(VARTASH_PROGRAM)} + homeWords +
                  QStringList{QStringLiteral("--set-secret"), QStringLiteral("users_code"), QStringLiteral("--plain")};
    if (who != Who::Root) {
        const uid_t uid = who == Who::Owner ? kUser : kNeighbour;
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid),
                              QStringLiteral("--regid=%1").arg(uid), QStringLiteral("--clear-groups")} +
                  command;
    }
    process.start(command.first(), command.mid(1));
    process.waitForStarted();
    process.write("new-value\n");
    process.closeWriteChannel();
    QByteArray err;
    const auto stopped = [&] {
        const QStringList lines = QString::fromUtf8(err).split(QLatin1Char('\n'));
        return std::any_of(lines.cbegin(), lines.cend() - 1, [](const QString &line) { return !goesOnAfter(line); });
    };
    // It ends, or a start says why it stops (in one write, nothing after it) and waits for a click on its message.
    (void)vartash::testing::waitUntil(
        [&] {
            err += process.readAllStandardOutput();
            return process.state() == QProcess::NotRunning || (act == Act::Start && stopped());
        },
        2 * vartash::testing::kFaultBoundMs);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    err += process.readAllStandardOutput();
    *said = QString::fromUtf8(err);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

// Every file and folder under `folder` (itself too) with its owner and mode, links not followed.
std::map<std::string, std::string> ownersUnder(const QString &folder) {
    std::map<std::string, std::string> owners;
    QStringList paths{folder};
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        paths << it.next();
    for (const QString &path : paths) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            owners[path.toStdString()] = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode & 07777);
    }
    return owners;
}

} // namespace settings_writers

using namespace settings_writers;

// Root writing a user's installation keeps the settings file the user's (owner, group, mode 600): the set-secret
// command and a start that fills in a missing default alike work it as the user, so the user's next start reads it. A file the user may
// not read (left root's by an earlier build) is told so, not as damaged, and is left as it is.
TEST(SettingsWriters, rootWritingAUsersFileKeepsItTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root writes another user's file";
    const struct Case {
        const char *name;
        std::function<bool(const QString &home, const QString &ini)> write; // as root; true when it wrote
    } cases[] = {
        {"set-secret",
         [](const QString &home, const QString &) {
             QString said;
             return runAs(Who::Root, Act::SetSecret, home, &said) == 0;
         }},
        {"start filling in a missing default",
         [](const QString &home, const QString &ini) {
             QByteArray text = readAll(ini);
             const qsizetype at = text.indexOf("login_timeout_seconds=");
             if (at < 0) return false;
             text.remove(at, text.indexOf('\n', at) + 1 - at);
             QString said;
             return rewriteSettingsFile(ini, text) && runAs(Who::Root, Act::Start, home, &said) == 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        QString error;
        ASSERT_TRUE(home.make(kUser, &error)) << error.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(home.ini).constData(), 0600), 0);
        ASSERT_TRUE(c.write(home.path(), home.ini));
        const FileState after = stateOf(home.ini);
        EXPECT_EQ(after.uid, kUser);
        EXPECT_EQ(after.gid, gid_t(kUser));
        EXPECT_EQ(after.mode, mode_t(0600));
        // The user's own command, a process of his, takes the file and writes it.
        Command own;
        own.start(home.path(), QStringLiteral("guest_value"), "chosen-by-the-user", true);
        EXPECT_EQ(own.finish(), 0) << own.process.readAllStandardError().toStdString();
        EXPECT_TRUE(readAll(home.ini).contains("guest_value=chosen-by-the-user\n"));
        EXPECT_EQ(stateOf(home.ini).uid, kUser);
        AsUser user(true);
        const InstallationSettings settings(home.path());
        EXPECT_TRUE(settings.readError().isEmpty()) << settings.readError().toStdString();
        EXPECT_TRUE(after.bytes.contains("users_code=new-value") || after.bytes.contains("login_timeout_seconds="));
        EXPECT_EQ(besideTheFile(home.path()), QStringList{InstallationSettings::fileName()});
    }

    // The file an earlier build left root's: the user's start and command say that they may not read it.
    Home home;
    QString error;
    ASSERT_TRUE(home.make(kUser, &error)) << error.toStdString();
    ASSERT_EQ(::chown(QFile::encodeName(home.ini).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home.ini).constData(), 0600), 0);
    const FileState before = stateOf(home.ini);
    Command own;
    own.start(home.path(), QStringLiteral("guest_value"), "chosen-by-the-user", true);
    EXPECT_EQ(own.finish(), 1);
    EXPECT_TRUE(QString::fromUtf8(own.process.readAllStandardError()).contains(QStringLiteral("اجازه خواندن")));
    {
        AsUser user(true);
        const InstallationSettings settings(home.path());
        EXPECT_TRUE(settings.readError().contains(QStringLiteral("اجازه خواندن آن را ندارد")))
            << settings.readError().toStdString();
        EXPECT_FALSE(settings.damaged());
        EXPECT_EQ(Installation::openOrCreate(home.path(), &error), nullptr);
        EXPECT_TRUE(error.contains(isolated(home.ini))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("اجازه خواندن"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("آسيب ديده"))) << error.toStdString();
        QString err;
        EXPECT_EQ(setSecret(home.path(), Secret::UsersCode, QStringLiteral("x"), &err), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("اجازه خواندن"))) << err.toStdString();
    }
    EXPECT_EQ(stateOf(home.ini), before);
}

// Two set-secret commands at once on a file of 1 MB (an office's long lists), each with a name of its own: both say
// they stored it, and both values are in the file, round after round.
TEST(SettingsWriters, twoWritersAtOnceBothKeepTheirValues) {
    Home home;
    QString error;
    ASSERT_TRUE(home.make(0, &error, 1024 * 1024)) << error.toStdString();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const QByteArray users = "users-" + QByteArray::number(round), guest = "guest-" + QByteArray::number(round);
        Command first, second;
        first.start(home.path(), QStringLiteral("users_code"), users);
        second.start(home.path(), QStringLiteral("guest_value"), guest);
        EXPECT_EQ(first.finish(), 0) << first.process.readAllStandardError().toStdString();
        EXPECT_EQ(second.finish(), 0) << second.process.readAllStandardError().toStdString();
        const QByteArray text = readAll(home.ini);
        EXPECT_TRUE(text.contains("users_code=" + users + '\n'));
        EXPECT_TRUE(text.contains("guest_value=" + guest + '\n'));
    }
    EXPECT_EQ(besideTheFile(home.path()), QStringList{InstallationSettings::fileName()});
}

// Writers taking the lock one right after another, as two commands do when one ends just as the other starts: none
// is ever refused. One that opens the lock file just as the writer before removes it finds a file that is gone and
// takes the next; it is no stranger's file. The commands above meet so once in a few hundred rounds; threads taking
// the lock in a tight loop meet so many times a second.
TEST(SettingsWriters, writersTakingTheLockRightAfterEachOtherNeverRefuseOne) {
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(InstallationSettings::fileName());
    ASSERT_TRUE(writeFile(ini, "[Secrets]\n"));
    std::atomic<int> refused{0};
    std::mutex said;
    QString why;
    const auto writer = [&] {
        for (int i = 0; i < 3000; ++i) {
            QString refusal;
            if (SettingsLock::take(ini, &refusal) && refusal.isEmpty()) continue;
            ++refused;
            const std::lock_guard<std::mutex> once(said);
            why = refusal;
        }
    };
    std::thread first(writer), second(writer), third(writer);
    first.join();
    second.join();
    third.join();
    EXPECT_EQ(refused, 0) << why.toStdString();
    EXPECT_EQ(besideTheFile(dir.path()), QStringList{InstallationSettings::fileName()});
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral(".vartash.ini.lock"))));
}

// A folder or file that others may write, or a file another user owns, is refused by the set-secret command naming
// why, and neither the file nor a file a link there points to changes; a sticky folder (as /tmp) is refused as well.
// A file left readable to others is written its owner's only.
TEST(SettingsWriters, aPlaceOthersMayWriteIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "the cases hand files to another user";
    QTemporaryDir elsewhere(QStringLiteral("/tmp/vartash-elsewhere-XXXXXX"));
    const QString rootFile = QDir(elsewhere.path()).filePath(QStringLiteral("root.ini"));
    ASSERT_TRUE(writeFile(rootFile, "; root's own settings\n[Secrets]\nusers_code=root\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(rootFile).constData(), 0644), 0);
    const auto mode = [](const QString &path, mode_t m) {
        return ::chmod(QFile::encodeName(path).constData(), m) == 0;
    };
    const struct Case {
        const char *name;
        bool asUser; // the command runs as the user who owns the installation; else as root, who owns it
        std::function<bool(const QString &home, const QString &ini)> make;
        const char *said;          // nullptr where it is written
        bool startRefused = false; // a start refuses it too (a start makes the user's own folder his only first)
    } cases[] = {
        {"folder anyone may write", false, [&](const QString &home, const QString &) { return mode(home, 0777); },
         "در پوشه"},
        {"folder its group may write", false, [&](const QString &home, const QString &) { return mode(home, 0770); },
         "در پوشه"},
        {"sticky folder anyone may write", false,
         [&](const QString &home, const QString &) { return mode(home, 01777); }, "chmod go-w", true},
        {"link to root's file put in a folder anyone may write", false,
         [&](const QString &home, const QString &ini) {
             return mode(home, 0777) && QFile::remove(ini) && QFile::link(rootFile, ini) &&
                    ::lchown(QFile::encodeName(ini).constData(), kUser, kUser) == 0;
         },
         "در پوشه"},
        {"link to root's file that another user put in root's folder", false,
         [&](const QString &, const QString &ini) {
             return QFile::remove(ini) && QFile::link(rootFile, ini) &&
                    ::lchown(QFile::encodeName(ini).constData(), kUser, kUser) == 0;
         },
         "پيوند", true},
        {"file another user owns", false,
         [&](const QString &, const QString &ini) {
             return ::chown(QFile::encodeName(ini).constData(), kUser, kUser) == 0;
         },
         "از آن كاربر", true},
        {"file anyone may write", false, [&](const QString &, const QString &ini) { return mode(ini, 0666); },
         "مي توانند فايل", true},
        {"file its group may write", true, [&](const QString &, const QString &ini) { return mode(ini, 0660); },
         "مي توانند فايل", true},
        {"file anyone may read", true, [&](const QString &, const QString &ini) { return mode(ini, 0644); }, nullptr},
        {"root's file in the user's folder", true,
         [&](const QString &, const QString &ini) {
             return ::chown(QFile::encodeName(ini).constData(), 0, 0) == 0 && mode(ini, 0644);
         },
         "دارنده فايل"},
        {"the user's own file", true, [](const QString &, const QString &) { return true; }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        QString error;
        ASSERT_TRUE(home.make(c.asUser ? kUser : 0, &error)) << error.toStdString();
        ASSERT_TRUE(c.make(home.path(), home.ini));
        const FileState before = stateOf(home.ini), target = stateOf(rootFile);
        QString err;
        int code = 0;
        bool started = false;
        {
            AsUser user(c.asUser);
            code = setSecret(home.path(), Secret::UsersCode, QStringLiteral("new-value"), &err);
            if (c.startRefused) started = Installation::openOrCreate(home.path(), &error) != nullptr;
        }
        EXPECT_FALSE(started);
        EXPECT_EQ(stateOf(rootFile), target);
        if (c.said) {
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.said))) << err.toStdString();
            EXPECT_EQ(stateOf(home.ini), before);
        } else {
            EXPECT_EQ(code, 0) << err.toStdString();
            const FileState after = stateOf(home.ini);
            EXPECT_TRUE(after.bytes.contains("users_code=new-value\n"));
            EXPECT_EQ(after.uid, before.uid);
            EXPECT_EQ(after.mode, mode_t(0600));
        }
        EXPECT_EQ(besideTheFile(home.path()), QStringList{InstallationSettings::fileName()});
    }
}

// What writes left when they were killed goes at the next start or write: the new files they never renamed into
// place, and the copies earlier builds kept while they read a write back. The file as it was before an earlier
// build's write stays while the file in force is refused: it may be the good one.
TEST(SettingsWriters, whatKilledWritesLeftGoesAtTheNextStart) {
    const QStringList leftovers{
        QStringLiteral("vartash.ini.vartash-new-4242-0"), QStringLiteral("vartash.ini.vartash-new-4242-1.lock"),
        QStringLiteral("vartash.ini.vartash-new-77-3.Ab12Cd"), QStringLiteral("vartash.ini.vartash-read-back-4242-0"),
        QStringLiteral("vartash.ini.vartash-previous")};
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "file in force refused" : "file in force taken");
        Home home;
        QString error;
        ASSERT_TRUE(home.make(0, &error)) << error.toStdString();
        const QByteArray secrets = readAll(home.ini);
        for (const QString &name : leftovers) ASSERT_TRUE(writeFile(QDir(home.path()).filePath(name), secrets));
        if (damaged) {
            ASSERT_TRUE(writeFile(home.ini, "cut sho"));
        }
        const FileState before = stateOf(home.ini);
        const bool started = Installation::openOrCreate(home.path(), &error) != nullptr;
        EXPECT_EQ(started, !damaged) << error.toStdString();
        EXPECT_EQ(stateOf(home.ini), before);
        // A refused file is never written: the file as it was before stays beside it until it is put back.
        if (damaged) {
            EXPECT_TRUE(besideTheFile(home.path()).contains(QStringLiteral("vartash.ini.vartash-previous")));
        } else {
            EXPECT_EQ(besideTheFile(home.path()), QStringList{InstallationSettings::fileName()});
        }
    }
}

// A set-secret command killed at any moment of its write leaves the file as it was or as written, whole, and the
// next start leaves nothing beside it.
TEST(SettingsWriters, aKilledWriteLeavesTheFileWholeAndNothingBehind) {
    Home home;
    QString error;
    ASSERT_TRUE(home.make(0, &error, 1024 * 1024)) << error.toStdString();
    // How long a whole write takes here: the kills fall all over it, however fast the machine. The pauses only place
    // the kills; what is checked holds at any of them, and the first round kills the command at once.
    QElapsedTimer timer;
    timer.start();
    {
        Command whole;
        whole.start(home.path(), QStringLiteral("users_code"), "measured");
        ASSERT_EQ(whole.finish(), 0);
    }
    const qint64 span = std::max<qint64>(timer.elapsed(), 20);
    QByteArray was = "measured";
    int killed = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const QByteArray value = "killed-" + QByteArray::number(round);
        Command command;
        command.start(home.path(), QStringLiteral("users_code"), value);
        QThread::usleep(quint64(span * 1000 * round / 30));
        ::kill(pid_t(command.process.processId()), SIGKILL);
        killed += command.finish() == -1;
        const InstallationSettings settings(home.path());
        ASSERT_TRUE(settings.readError().isEmpty()) << settings.readError().toStdString();
        const QString now = settings.plainSecret(Secret::UsersCode).value_or(QString());
        EXPECT_TRUE(now == QString::fromLatin1(was) || now == QString::fromLatin1(value)) << now.toStdString();
        was = now.toLatin1();
    }
    EXPECT_GT(killed, 0);
    ASSERT_NE(Installation::openOrCreate(home.path(), &error), nullptr) << error.toStdString();
    EXPECT_EQ(besideTheFile(home.path()), QStringList{InstallationSettings::fileName()});
}

// A value that would grow the file past the 4 MB a start takes is refused before anything is put in the file's place:
// no file is renamed into the folder at all, and the file stays byte for byte with its mode.
TEST(SettingsWriters, aWriteTooBigReplacesNothing) {
    Home home;
    QString error;
    ASSERT_TRUE(home.make(0, &error, 3 * 1024 * 1024)) << error.toStdString();
    const FileState before = stateOf(home.ini);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(home.path()).constData(), IN_MOVED_TO), 0);
    QString err;
    EXPECT_EQ(setSecret(home.path(), Secret::DbPasswordKelmut, QString(1536 * 1024, QLatin1Char('k')), &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("4 مگابايت"))) << err.toStdString();
    QStringList renamedInto;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char *at = events; at < events + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len) renamedInto << QString::fromLocal8Bit(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_FALSE(renamedInto.contains(InstallationSettings::fileName())) << renamedInto.join(' ').toStdString();
    EXPECT_EQ(stateOf(home.ini), before);
    EXPECT_EQ(besideTheFile(home.path()), QStringList{InstallationSettings::fileName()});
}

// A secret typed at a terminal is not shown: the terminal's echo is off while the command reads it and on again
// after, and the value is stored.
TEST(SettingsWriters, aSecretTypedAtATerminalIsNotShown) {
    Home home;
    QString error;
    ASSERT_TRUE(home.make(0, &error)) << error.toStdString();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios mode{};
    ASSERT_EQ(::tcgetattr(terminal, &mode), 0);
    ASSERT_TRUE(mode.c_lflag & ECHO);
    QFile typed;
    ASSERT_TRUE(typed.open(terminal, QIODevice::ReadOnly, QFileDevice::DontCloseHandle));
    QTextStream in(&typed);
    int code = -1;
    QString out, err;
    std::thread command([&] {
        QTextStream outStream(&out), errStream(&err);
        code = runSetSecretCommand(home.path(), {QStringLiteral("users_code"), QStringLiteral("--plain")}, in,
                                   outStream, errStream);
    });
    const bool quiet =
        vartash::testing::waitUntil([&] { return ::tcgetattr(terminal, &mode) == 0 && !(mode.c_lflag & ECHO); });
    const QByteArray secret = "typed-at-the-terminal\n";
    ASSERT_EQ(::write(master, secret.constData(), size_t(secret.size())), secret.size());
    command.join();
    QByteArray shown;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    for (char block[256];;) {
        const ssize_t n = ::read(master, block, sizeof block);
        if (n <= 0) break;
        shown.append(block, n);
    }
    EXPECT_TRUE(quiet);
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_FALSE(shown.contains("typed")) << shown.toStdString();
    ASSERT_EQ(::tcgetattr(terminal, &mode), 0);
    EXPECT_TRUE(mode.c_lflag & ECHO);
    EXPECT_TRUE(readAll(home.ini).contains("users_code=typed-at-the-terminal\n"));
    typed.close();
    ::close(terminal);
    ::close(master);
}

namespace settings_writers {

QString sha256(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

// One row of what a case did to the file it must not harm (or must write): printed, so the run shows the table.
void printRow(const char *name, bool asUser, const FileState &before, const FileState &after, int code,
              const QString &said) {
    const auto state = [](const FileState &s) {
        return QStringLiteral("%1 %2 %3:%4")
            .arg(sha256(s.bytes))
            .arg(s.mode, 4, 8, QLatin1Char('0'))
            .arg(s.uid)
            .arg(s.gid);
    };
    std::cout << "| " << name << " | " << (asUser ? "user" : "root") << " | " << state(before).toStdString() << " | "
              << state(after).toStdString() << " | " << code << " | " << said.simplified().left(600).toStdString()
              << " |\n";
}

// The set-secret command given raw bytes on its input, as a pipe gives them.
int setSecretFromBytes(const QString &home, const QByteArray &input, QString *err) {
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    QTextStream in(&buffer);
    QString out;
    QTextStream outStream(&out), errStream(err);
    return runSetSecretCommand(home, {QStringLiteral("users_code"), QStringLiteral("--plain")}, in, outStream,
                               errStream);
}

} // namespace settings_writers

// Whom the program works an installation as, and what each writer may touch. Root works an installation that is not
// root's all the way as the user who owns it, whatever a user's link at the settings file, at the installation folder
// or at a folder above leads to, and refuses one of two users; its first start in a user's folder makes every file the
// user's. A user's folder others may write (sticky too) or shared with its group is refused by the start and the
// command alike, a lock file another user put there holding no one back; a neighbour's lock on the folder holds no
// writer back. Each case runs the command or a start as its own process as root, as the user who owns the
// installation or as another user, prints the file it must not harm (or must write) by its hash, mode and owner
// before and after, and reads back what was said; a case that writes nothing leaves every file as it was.
TEST(SettingsGuard, eachWriterTouchesOnlyWhatIsHis) {
    if (::geteuid() != 0) GTEST_SKIP() << "the cases hand files to other users";
    enum class Outcome { Unchanged, WrittenForTheUser, StartedAsTheUser };
    struct Paths {
        QString home, ini, victim, shared; // `shared`: a folder above the installation (made by the case)
        QString cwd; // where the command runs with the installation given as "." ("" for --home's full path)
    };
    const auto mode = [](const QString &path, mode_t m) {
        return ::chmod(QFile::encodeName(path).constData(), m) == 0;
    };
    const auto own = [](const QString &path, uid_t uid) {
        return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
    };
    QTemporaryDir elsewhere(QStringLiteral("/tmp/vartash-elsewhere-XXXXXX"));
    ASSERT_TRUE(mode(elsewhere.path(), 0755));
    const QString rootFile = QDir(elsewhere.path()).filePath(QStringLiteral("root.conf"));
    const QString rootFolder = QDir(elsewhere.path()).filePath(QStringLiteral("root"));
    const QString third = QDir(elsewhere.path()).filePath(QStringLiteral("third"));
    const auto userLinkToRootFile = [&](Paths &p) {
        p.victim = rootFile;
        return writeFile(rootFile, "; root's own file, not a settings file of any user\n[Other]\nkey=root\n") &&
               mode(rootFile, 0644) && QFile::remove(p.ini) && QFile::link(rootFile, p.ini) && own(p.ini, kUser);
    };
    // The user puts a link to a folder of root's in the place of his installation folder, holding root's own file.
    const auto userLinkToRootFolder = [&](Paths &p) {
        p.victim = QDir(rootFolder).filePath(QStringLiteral("vartash.ini"));
        return QDir(rootFolder).removeRecursively() && QDir().mkdir(rootFolder) && mode(rootFolder, 0700) &&
               QFile::copy(p.ini, p.victim) && mode(p.victim, 0600) && QDir(p.home).removeRecursively() &&
               QFile::link(rootFolder, p.home) && own(p.home, kUser);
    };
    // The user puts a link to a third user's folder, holding that user's installation, in the place of a folder above.
    const auto userLinkToThirdUsersFolder = [&](Paths &p) {
        const QString theirs = QDir(third).filePath(QStringLiteral("inst"));
        p.victim = QDir(theirs).filePath(QStringLiteral("vartash.ini"));
        const QString above = QDir(p.shared).filePath(QStringLiteral("p"));
        const bool made = QDir(third).removeRecursively() && QDir().mkpath(theirs) && QFile::rename(p.ini, p.victim) &&
                          chownAll(third, kNeighbour) && QDir(p.home).removeRecursively() &&
                          QFile::link(third, above) && own(above, kUser) && own(p.shared, kUser);
        p.home = QDir(above).filePath(QStringLiteral("inst"));
        return made;
    };
    // The user puts a link to root's file in the place of a file of his installation, or of its writers' lock.
    const auto userLinkAt = [&](const QString &name) {
        return [&, name](Paths &p) {
            const QString at = QDir(p.home).filePath(name);
            p.victim = rootFile;
            return writeFile(rootFile, "root's own\n") && mode(rootFile, 0600) &&
                   (!QFileInfo::exists(at) || QFile::remove(at)) && QFile::link(rootFile, at) && own(at, kUser);
        };
    };
    // The user puts a link to a folder of root's in the place of his data folder.
    const auto userDataLinkToRootFolder = [&](Paths &p) {
        const QString data = QDir(p.home).filePath(QStringLiteral("data"));
        p.victim = QDir(rootFolder).filePath(QStringLiteral("root.sqlite"));
        return QDir(rootFolder).removeRecursively() && QDir().mkdir(rootFolder) && mode(rootFolder, 0700) &&
               writeFile(p.victim, "root's own\n") && QDir(data).removeRecursively() && QFile::link(rootFolder, data) &&
               own(data, kUser);
    };
    // The user puts a link to a folder of root's, holding root's installation, in the place of a folder above his.
    const auto userLinkAboveToRootInstallation = [&](Paths &p) {
        const QString theirs = QDir(rootFolder).filePath(QStringLiteral("inst"));
        p.victim = QDir(theirs).filePath(QStringLiteral("vartash.ini"));
        const QString above = QDir(p.shared).filePath(QStringLiteral("p"));
        const bool made = QDir(rootFolder).removeRecursively() && QDir().mkpath(theirs) && mode(rootFolder, 0755) &&
                          mode(theirs, 0700) && QFile::rename(p.ini, p.victim) && chownAll(rootFolder, 0) &&
                          QDir(p.home).removeRecursively() && QFile::link(rootFolder, above) && own(above, kUser);
        p.home = QDir(above).filePath(QStringLiteral("inst"));
        return made;
    };
    // Root's new installation, before its first start, keeps its data in an empty folder elsewhere owned by `owner`,
    // in a folder of root's (mode `aboveMode`).
    const auto rootsDataIn = [&](uid_t owner, mode_t aboveMode) {
        return [&, owner, aboveMode](Paths &p) {
            const QString above = QDir(p.shared).filePath(QStringLiteral("elsewhere"));
            const QString data = QDir(above).filePath(QStringLiteral("data"));
            return QDir(p.home).removeRecursively() && QDir().mkdir(p.home) && mode(p.home, 0700) &&
                   writeFile(p.ini, "[Folders]\ndata=" + QFile::encodeName(data) + "\n") && mode(p.ini, 0600) &&
                   QDir().mkpath(data) && mode(above, aboveMode) && mode(data, 0700) && own(data, owner);
        };
    };
    // The user's installation keeps its data folder, or an edition's shared folder (the settings key `key`), in an
    // empty folder of his own, in a folder of root's anyone may write.
    const auto usersFolderInAnOpenFolder = [&](const char *key) {
        return [&, key](Paths &p) {
            const QString above = QDir(p.shared).filePath(QStringLiteral("elsewhere"));
            const QString folder = QDir(above).filePath(QStringLiteral("data"));
            return QDir(p.home).removeRecursively() && QDir().mkdir(p.home) && mode(p.home, 0700) &&
                   writeFile(p.ini, "[Folders]\n" + QByteArray(key) + "=" + QFile::encodeName(folder) + "\n") &&
                   mode(p.ini, 0600) && QDir().mkpath(folder) && mode(above, 0777) && mode(folder, 0700) &&
                   own(folder, kUser) && own(p.home, kUser) && own(p.ini, kUser);
        };
    };
    const auto throughTheLink = [&](Paths &p) {
        const bool made = userLinkToRootFolder(p);
        p.cwd = p.home;
        return made;
    };
    const struct Case {
        const char *name;
        bool ownedByUser; // the installation is the user's (else root's)
        Who who;
        Act act;
        std::function<bool(Paths &)> make;
        const char *said; // nullptr where it writes
        Outcome outcome = Outcome::Unchanged;
        int worksAs = -1; // whose identity root's answer says it worked with (-1: the installation's owner's)
        bool namesTheUsersData = false; // what is said names the data folder elsewhere and the user who owns it
    } cases[] = {
        {"user's link at the settings file to a root file: root sets a secret", true, Who::Root, Act::SetSecret,
         userLinkToRootFile, "نوشته نشد"},
        {"user's link at the settings file to a root file: root starts", true, Who::Root, Act::Start,
         userLinkToRootFile, "كامل نيست"},
        {"user's link at the settings file to a root file: the user sets a secret", true, Who::Owner, Act::SetSecret,
         userLinkToRootFile, "نوشته نشد"},
        {"user's link to his own file: root sets a secret", true, Who::Root, Act::SetSecret,
         [&](Paths &p) {
             const QString conf = QDir(p.home).filePath(QStringLiteral("conf"));
             p.victim = QDir(conf).filePath(QStringLiteral("kept.ini"));
             return QDir().mkdir(conf) && QFile::rename(p.ini, p.victim) && QFile::link(p.victim, p.ini) &&
                    own(conf, kUser) && own(p.ini, kUser);
         },
         nullptr, Outcome::WrittenForTheUser},
        {"user's link at the installation folder to a root folder: root sets a secret", true, Who::Root, Act::SetSecret,
         userLinkToRootFolder, "نوشته نشد"},
        {"user's link at the installation folder to a root folder: root starts", true, Who::Root, Act::Start,
         userLinkToRootFolder, "اجازه باز كردن"},
        {"user's link at a folder above to a third user's folder: root sets a secret", true, Who::Root, Act::SetSecret,
         userLinkToThirdUsersFolder, "runuser -u", Outcome::Unchanged, 0},
        {"user's link at a folder above to a third user's folder: root starts", true, Who::Root, Act::Start,
         userLinkToThirdUsersFolder, "runuser -u", Outcome::Unchanged, 0},
        {"root's installation in a folder anyone may write", false, Who::Root, Act::SetSecret,
         [&](Paths &p) { return mode(p.shared, 0777); }, "chmod go-w", Outcome::Unchanged, 0},
        {"the user's installation in a folder anyone may write: root sets a secret", true, Who::Root, Act::SetSecret,
         [&](Paths &p) { return mode(p.shared, 0777); }, "chmod go-w", Outcome::Unchanged, 0},
        {"the user's installation in a folder anyone may write: root starts", true, Who::Root, Act::Start,
         [&](Paths &p) { return mode(p.shared, 0777); }, "chmod go-w", Outcome::Unchanged, 0},
        {"root's installation in a folder of the user's", false, Who::Root, Act::SetSecret,
         [&](Paths &p) { return own(p.shared, kUser); }, "نوشته نشد", Outcome::Unchanged, int(kUser)},
        {"user's link at his data folder to a root folder: root starts", true, Who::Root, Act::Start,
         userDataLinkToRootFolder, "rm "},
        {"user's link at a data file to a root file: root starts", true, Who::Root, Act::Start,
         userLinkAt(QStringLiteral("data/gharardadha.sqlite")), "rm "},
        {"user's link at id.txt to a root file: root starts", true, Who::Root, Act::Start,
         userLinkAt(QStringLiteral("id.txt")), "rm "},
        {"user's link at the writers' lock to a root file: root sets a secret", true, Who::Root, Act::SetSecret,
         userLinkAt(QStringLiteral(".vartash.ini.lock")), "نه فايل قفل"},
        {"user's link at a folder above to root's installation folder: root sets a secret", true, Who::Root,
         Act::SetSecret, userLinkAboveToRootInstallation, "rm "},
        {"user's link at a folder above to root's installation folder: root starts", true, Who::Root, Act::Start,
         userLinkAboveToRootInstallation, "rm "},
        {"--home . through the user's link at a root folder: root's vartash-set-secret", true, Who::Root,
         Act::SetSecret, throughTheLink, "rm "},
        {"--home . through the user's link at a root folder: root's --set-secret", true, Who::Root,
         Act::ProgramSetSecret, throughTheLink, "rm "},
        {"the working folder through the user's link at a root folder: root starts", true, Who::Root, Act::Start,
         throughTheLink, "rm "},
        {"root's installation with its data in the user's folder: root starts", false, Who::Root, Act::Start,
         rootsDataIn(kUser, 0755), "ولي پوشه", Outcome::Unchanged, 0, true},
        {"root's installation with its data in a folder anyone may write: root starts", false, Who::Root, Act::Start,
         rootsDataIn(0, 0777), "chmod go-w", Outcome::Unchanged, 0},
        {"the user's installation with its data in a folder anyone may write: root starts", true, Who::Root, Act::Start,
         usersFolderInAnOpenFolder("data"), "chmod go-w"},
        {"the user's installation with a shared folder in a folder anyone may write: root starts", true, Who::Root,
         Act::Start, usersFolderInAnOpenFolder("shared_kelmut"), "chmod go-w"},
        {"the user's installation with its data in a folder anyone may write: the user starts", true, Who::Owner,
         Act::Start, usersFolderInAnOpenFolder("data"), "مدير سيستم"},
        {"the user's installation with its data in a folder anyone may write: the user sets a secret", true, Who::Owner,
         Act::SetSecret, usersFolderInAnOpenFolder("data"), "chmod go-w"},
        {"root's first write in the user's new folder", true, Who::Root, Act::SetSecret,
         [&](Paths &p) {
             return QDir(p.home).removeRecursively() && QDir().mkdir(p.home) && mode(p.home, 0700) &&
                    own(p.home, kUser);
         },
         nullptr, Outcome::WrittenForTheUser},
        {"root's first start in the user's new folder", true, Who::Root, Act::Start,
         [&](Paths &p) {
             return QDir(p.home).removeRecursively() && QDir().mkdir(p.home) && mode(p.home, 0700) &&
                    own(p.home, kUser);
         },
         nullptr, Outcome::StartedAsTheUser},
        {"root's file the user may not read", true, Who::Owner, Act::SetSecret,
         [&](Paths &p) { return own(p.ini, 0) && mode(p.ini, 0600); }, "تنها كاربر"},
        {"user's folder its group may write (setgid): the user starts", true, Who::Owner, Act::Start,
         [&](Paths &p) { return mode(p.home, 02775); }, "chmod go-w"},
        {"user's folder its group may read (2750): the user sets a secret", true, Who::Owner, Act::SetSecret,
         [&](Paths &p) { return mode(p.home, 02750); }, "chmod go-rwx"},
        {"root's folder shared with its group (setgid)", false, Who::Owner, Act::SetSecret,
         [&](Paths &p) { return mode(p.home, 02775); }, "mkdir -m 700"},
        {"user's sticky folder anyone may write, another user's lock file in it", true, Who::Owner, Act::SetSecret,
         [&](Paths &p) {
             const QString lock = QDir(p.home).filePath(QStringLiteral(".vartash.ini.lock"));
             return mode(p.home, 01777) && writeFile(lock, "") && own(lock, kNeighbour) && mode(lock, 0600);
         },
         "chmod go-w"},
        {"another user sets a secret in the user's folder", true, Who::Other, Act::SetSecret,
         [&](Paths &p) { return mode(p.home, 0755) && mode(p.ini, 0644); }, "از آن كاربر"},
        {"a neighbour locks the user's folder: the user writes", true, Who::Owner, Act::SetSecret,
         [&](Paths &p) { return mode(p.home, 0755); }, nullptr, Outcome::WrittenForTheUser},
        {"a neighbour locks the user's folder: root writes", true, Who::Root, Act::SetSecret,
         [&](Paths &p) { return mode(p.home, 0755); }, nullptr, Outcome::WrittenForTheUser},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared(QStringLiteral("/tmp/vartash-guard-XXXXXX"));
        Paths p{QDir(shared.path()).filePath(QStringLiteral("inst")), {}, {}, shared.path()};
        p.ini = QDir(p.home).filePath(InstallationSettings::fileName());
        p.victim = p.ini;
        QString error;
        ASSERT_TRUE(QDir().mkpath(p.home) && mode(p.home, 0700));
        ASSERT_TRUE(copyTemplateInstallation(p.home, &error)) << error.toStdString();
        ASSERT_TRUE(mode(p.shared, 0755));
        if (c.ownedByUser) {
            ASSERT_TRUE(chownAll(p.home, kUser));
        }
        ASSERT_TRUE(c.make(p));
        const FileState before = stateOf(p.victim);
        const auto everything = [&] { return std::pair(ownersUnder(elsewhere.path()), ownersUnder(shared.path())); };
        const auto allBefore = everything();
        // The neighbour takes a lock on the folder, as anyone who may read it can, and keeps it.
        int neighbour = -1;
        if (QString::fromUtf8(c.name).startsWith(QStringLiteral("a neighbour"))) {
            ASSERT_EQ(::seteuid(kNeighbour), 0);
            neighbour = ::open(QFile::encodeName(p.home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            EXPECT_EQ(::seteuid(0), 0);
            ASSERT_GE(neighbour, 0);
            ASSERT_EQ(::flock(neighbour, LOCK_EX | LOCK_NB), 0);
        }
        QString said;
        const int code = runAs(c.who, c.act, p.home, &said, p.cwd);
        if (neighbour >= 0) ::close(neighbour);
        const FileState after = stateOf(p.victim);
        printRow(c.name, c.who != Who::Root, before, after, code, said);
        // What is said leads no one anywhere: it names no place a link leads to (every one is under `elsewhere`),
        // and hands nothing to anyone.
        EXPECT_FALSE(said.contains(elsewhere.path())) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("chown"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("با كاربر %1 اجرا كنيد").arg(isolated(QStringLiteral("root")))))
            << said.toStdString();
        // Root hears whose identity it worked with, whatever the outcome.
        if (c.who == Who::Root) {
            const QString as = userName(c.worksAs >= 0 ? uid_t(c.worksAs) : c.ownedByUser ? kUser : 0);
            EXPECT_TRUE(said.contains(QStringLiteral("با كاربر %1 كار كرد").arg(isolated(as)))) << said.toStdString();
        }
        if (c.namesTheUsersData) {
            const QString data = QDir(p.shared).filePath(QStringLiteral("elsewhere/data"));
            EXPECT_TRUE(said.contains(QStringLiteral("پوشه %1").arg(isolated(data)))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("از آن كاربر %1 است").arg(isolated(userName(kUser)))))
                << said.toStdString();
        }
        if (c.said) {
            EXPECT_NE(code, 0);
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
            EXPECT_EQ(after, before);
            EXPECT_EQ(everything(), allBefore);
        } else {
            EXPECT_EQ(code, 0) << said.toStdString();
            // Every file and folder of the installation is the user's.
            for (const auto &[path, owner] : ownersUnder(QFileInfo(p.victim).absolutePath()))
                EXPECT_EQ(owner.substr(0, owner.find(' ')), std::to_string(kUser)) << path;
            if (c.outcome == Outcome::WrittenForTheUser) {
                EXPECT_TRUE(after.bytes.contains("users_code=new-value\n"));
            }
            EXPECT_EQ(after.uid, kUser);
            EXPECT_EQ(after.gid, gid_t(kUser));
            EXPECT_EQ(after.mode, mode_t(0600));
            // The user's own command takes the file root wrote, and nothing is left beside it.
            QString err;
            AsUser user(true);
            EXPECT_EQ(setSecret(p.home, Secret::GuestValue, QStringLiteral("by-the-user"), &err), 0)
                << err.toStdString();
            EXPECT_EQ(QDir(p.home).entryList({QStringLiteral("*vartash*")}, QDir::Files | QDir::Hidden),
                      QStringList{InstallationSettings::fileName()});
        }
    }
}

// What the start says of the folders the settings of the installation at `home` name, worked by whoever runs it: a
// user's start walks them as the user, root's start of its own installation as root.
QString settingsFoldersSaid(const QString &home) {
    return workAsInstallationOwner(home, {QStringLiteral("vartash")}, false);
}

// An installation at <in>/inst, the settings file holding `ini` alone, its folder and file owner-only.
QString installationWithSettings(const QString &in, const QByteArray &ini) {
    const QString home = QDir(in).filePath(QStringLiteral("inst"));
    if (!QDir().mkpath(home) || ::chmod(QFile::encodeName(home).constData(), 0700) != 0) return {};
    const QString file = QDir(home).filePath(InstallationSettings::fileName());
    QFile::remove(file);
    if (!writeFile(file, ini) || ::chmod(QFile::encodeName(file).constData(), 0600) != 0) return {};
    return home;
}

// Every folder the settings name is walked as the data folder is: the folder of each database file kept on the
// embedded engine (a catalog may be a path, leading anywhere, up the folders too), the contracts file of either
// connection, an earlier year's, an edition's shared folder. Each is refused where others may write it, naming it and
// the key that names it, and the refusal says what can be done there: its owner takes the others' write away; a
// folder all may write in (as /tmp) is never taken for one installation's, a folder of the user's own is given
// instead. A database kept on a server names no file, and a folder of the user's own passes.
TEST(SettingsGuard, everyFolderTheSettingsNameIsWalkedByTheFolderRule) {
    QTemporaryDir in(QStringLiteral("/tmp/vartash-named-XXXXXX"));
    const QString open = QDir(in.path()).filePath(QStringLiteral("open"));
    const QString mine = QDir(in.path()).filePath(QStringLiteral("mine"));
    ASSERT_TRUE(QDir().mkdir(open) && QDir().mkdir(mine));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QByteArray o = QFile::encodeName(open), m = QFile::encodeName(mine);
    const QStringList chmod{open, QStringLiteral("chmod go-w")};
    const struct Case {
        const char *name;
        QByteArray ini;
        QStringList said; // empty: the start goes on
        QStringList unsaid = {};
    } cases[] = {
        {"the tracking file in a folder others may write", "[Catalogs]\ntracking=" + o + "/peygiri\n",
         chmod + QStringList{QStringLiteral("Catalogs/tracking")}},
        {"the per-year file up the folders", "[Catalogs]\nper_year_lamik=../../open/etebarat05\n",
         chmod + QStringList{QStringLiteral("Catalogs/per_year_lamik")}},
        {"vorn's contracts file", "[Servers]\nvorn_contracts_catalog=" + o + "/gharardadha\n",
         chmod + QStringList{QStringLiteral("Servers/vorn_contracts_catalog")}},
        {"an earlier year no list names", "[Catalogs]\nearlier_year_77=" + o + "/etebarat77\n",
         chmod + QStringList{QStringLiteral("Catalogs/earlier_year_77")}},
        {"an edition's shared folder", "[Folders]\nshared_lamik=" + o + "\n",
         chmod + QStringList{QStringLiteral("Folders/shared_lamik")}},
        {"a picture the payment order prints", "[PaymentOrder]\npicture_2=../open/stamp.png\n",
         chmod + QStringList{QStringLiteral("PaymentOrder/picture_2")}},
        {"the data folder in a folder all may write in",
         "[Folders]\ndata=/tmp\n",
         {QStringLiteral("/tmp"), QStringLiteral("Folders/data"), QStringLiteral("همه در آن مي نويسند"),
          QStringLiteral("mkdir -m 700")},
         {QStringLiteral("chmod")}},
        {"the tracking file kept on a server",
         "[Engine]\ntracking=sqlserver\n[Catalogs]\ntracking=" + o + "/peygiri\n",
         {}},
        {"the tracking file in a folder of the user's own", "[Catalogs]\ntracking=" + m + "/peygiri\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = installationWithSettings(in.path(), c.ini);
        ASSERT_FALSE(home.isEmpty());
        const QString said = settingsFoldersSaid(home);
        if (c.said.isEmpty()) {
            EXPECT_EQ(said, QString());
            continue;
        }
        for (const QString &word : c.said)
            EXPECT_TRUE(said.contains(word)) << "«" << word.toStdString() << "» in " << said.toStdString();
        for (const QString &word : c.unsaid)
            EXPECT_FALSE(said.contains(word)) << "«" << word.toStdString() << "» in " << said.toStdString();
    }
}

// A user whose data folder is one he cannot change (root's, shared with a group) is told whom to ask, and what to
// give instead: a folder of his own under the key that names it. As a user, a folder of root's its group may write
// (Debian's /var/local or /var/mail) stands for it; as root, one root makes for the case, walked as a user.
TEST(SettingsGuard, aFolderTheUserCannotChangeIsToldWhomToAsk) {
    QTemporaryDir in(QStringLiteral("/tmp/vartash-named-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(in.path()).constData(), 0755), 0);
    QString folder;
    if (::geteuid() == 0) {
        folder = QDir(in.path()).filePath(QStringLiteral("open"));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    } else {
        for (const char *rootsGroupFolder : {"/var/local", "/var/mail"}) {
            struct stat st {};
            if (::stat(rootsGroupFolder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0 &&
                (st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) {
                folder = QString::fromLatin1(rootsGroupFolder);
                break;
            }
        }
        if (folder.isEmpty()) GTEST_SKIP() << "no folder of root's its group may write is at hand";
    }
    const QString home = installationWithSettings(in.path(), "[Folders]\ndata=" + QFile::encodeName(folder) + "\n");
    ASSERT_FALSE(home.isEmpty());
    QString said;
    uid_t as = ::geteuid();
    if (as == 0) {
        ASSERT_TRUE(chownAll(home, kUser));
        AsUser user(true);
        as = kUser;
        said = settingsFoldersSaid(home);
    } else {
        said = settingsFoldersSaid(home);
    }
    for (const QString &word :
         {folder, userName(0), userName(as), QStringLiteral("مدير سيستم"), QStringLiteral("chmod go-w"),
          QStringLiteral("Folders/data"), QStringLiteral("mkdir -m 700")})
        EXPECT_TRUE(said.contains(word)) << "«" << word.toStdString() << "» in " << said.toStdString();
}

// The lock a writer holds is a file that only the settings file's owner may open, and a neighbour who may read the
// folder cannot; it is gone once the writer is done.
TEST(SettingsGuard, theWritersLockIsTheOwnersAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "the case hands the installation to another user";
    Home home;
    QString error;
    ASSERT_TRUE(home.make(kUser, &error)) << error.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    const QStringList hidden{QStringLiteral(".*")};
    {
        // Taken by the user for his file: the lock file is his, mode 600.
        QString why;
        std::unique_ptr<SettingsLock> lock;
        {
            AsUser user(true);
            lock = SettingsLock::take(home.ini, &why);
        }
        ASSERT_TRUE(lock) << why.toStdString();
        const QStringList locks = QDir(home.path()).entryList(hidden, QDir::Files | QDir::Hidden);
        ASSERT_EQ(locks.size(), 1);
        const QString lockFile = QDir(home.path()).filePath(locks.first());
        const FileState state = stateOf(lockFile);
        EXPECT_EQ(state.uid, kUser);
        EXPECT_EQ(state.mode, mode_t(0600));
        ASSERT_EQ(::seteuid(kNeighbour), 0);
        const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
        const int opened = errno;
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_LT(fd, 0);
        EXPECT_EQ(opened, EACCES);
        if (fd >= 0) ::close(fd);
        // Another writer finds it held.
        AsUser user(true);
        EXPECT_FALSE(SettingsLock::tryTake(home.ini));
    }
    EXPECT_TRUE(QDir(home.path()).entryList(hidden, QDir::Files | QDir::Hidden).isEmpty());
}

// A write keeps what the file holds: the comment lines of a hand-edited file stay where they stand, for the set-secret
// command, a start that fills in a missing default and a sign-in that renews a shipped hash alike; only the line of
// the value written changes, or a new line comes after the last of its group.
TEST(SettingsGuard, aWriteKeepsTheCommentLinesWhereTheyStand) {
    const struct Case {
        const char *name;
        const char *key; // the line that changes
        std::function<bool(const QString &home)> write;
    } cases[] = {
        {"set-secret", "guest_value=",
         [](const QString &home) { return setSecret(home, Secret::GuestValue, QStringLiteral("5")) == 0; }},
        {"start filling in a missing default", "login_timeout_seconds=",
         [](const QString &home) { return InstallationSettings(home).writeMissingDefaults(); }},
        {"sign-in renewing a shipped hash", "users_code=",
         [](const QString &home) {
             const InstallationSettings settings(home);
             return settings.matchesSecret(Secret::UsersCode, QStringLiteral("47263"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        QString error;
        ASSERT_TRUE(home.make(0, &error)) << error.toStdString();
        QByteArray text = readAll(home.ini);
        // The key a start fills in is missing; the shipped hash is there to be renewed.
        const qsizetype at = text.indexOf("login_timeout_seconds=");
        ASSERT_GE(at, 0);
        text.remove(at, text.indexOf('\n', at) + 1 - at);
        const qsizetype users = text.indexOf("\nusers_code=");
        ASSERT_GE(users, 0);
        text.replace(users + 1, text.indexOf('\n', users + 1) - users - 1,
                     "users_code=\"" + InstallationSettings::defaultSecret(Secret::UsersCode).toUtf8() + '"');
        text.prepend("; vartash settings of the budget office\n\n");
        const qsizetype servers = text.indexOf("[Servers]\n");
        ASSERT_GE(servers, 0);
        text.insert(servers + 10, "; the tracking server moved to srv2 in 1403 - ask IT before changing\n");
        const qsizetype secrets = text.indexOf("[Secrets]\n");
        ASSERT_GE(secrets, 0);
        text.insert(secrets, "; set with --set-secret only\n");
        text.append("; end of the file\n");
        ASSERT_TRUE(writeFile(home.ini, text));
        ASSERT_TRUE(c.write(home.path()));
        const QByteArray after = readAll(home.ini);
        // Every line but the one written stands as it did, in the same order, and nothing else came in but its line.
        QList<QByteArray> was = text.split('\n'), now = after.split('\n');
        const auto changed = [&](const QByteArray &line) { return line.startsWith(c.key); };
        was.removeIf(changed);
        now.removeIf(changed);
        EXPECT_EQ(now, was) << after.toStdString();
        EXPECT_EQ(after.count(c.key), 1);
    }
}

// What the set-secret command is given is named as what it is: a TAB or an ESC in UTF-8 as that control character
// (not as UTF-16), a byte order mark first as U+FEFF, which is refused as anywhere else, and UTF-16 still as UTF-16.
// The file stays as it was.
TEST(SettingsGuard, theCommandNamesWhatItsInputHolds) {
    const struct {
        const char *name;
        QByteArray input;
        const char *said;
    } cases[] = {
        {"tab", QByteArray("a\tb\n"), "U+0009"},
        {"escape", QByteArray("x\033y\n"), "U+001B"},
        {"byte order mark first", QByteArray("\xef\xbb\xbfsecret\n"), "U+FEFF"},
        {"Persian in UTF-16 without its mark", QByteArray("\x31\x06\x45\x06\x32\x06\n\0", 8), "UTF-16"},
    };
    Home home;
    QString error;
    ASSERT_TRUE(home.make(0, &error)) << error.toStdString();
    const FileState before = stateOf(home.ini);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString said;
        EXPECT_EQ(setSecretFromBytes(home.path(), c.input, &said), 1);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        if (QByteArray(c.said) != "UTF-16") {
            EXPECT_FALSE(said.contains(QStringLiteral("UTF-16"))) << said.toStdString();
        }
        EXPECT_EQ(stateOf(home.ini), before);
    }
}
