// Who writes the settings file and how: a file root writes for a user stays the user's, two writers at once both
// keep their values, a folder or file others may write is refused, a write that is killed leaves nothing behind and
// a write that would grow the file too big replaces nothing. Each case compares the file byte for byte with its owner
// and mode; the cases that depend on who runs the program run as root and as another user.
#include "db/installation.h"
#include "db/settings.h"
#include "installation_files.h"
#include "template_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace vartash::db;
using namespace vartash::testing;

namespace settings_writers {

constexpr uid_t kUser = 65534; // an ordinary user the installation is handed to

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

bool chownAll(const QString &folder, uid_t uid) {
    bool ok = ::chown(QFile::encodeName(folder).constData(), uid, uid) == 0;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        ok = ::lchown(QFile::encodeName(it.next()).constData(), uid, uid) == 0 && ok;
    return ok;
}

// Runs what follows with another user's rights (root's test process takes them for a while).
class AsUser {
public:
    explicit AsUser(bool really) {
        if (really) m_switched = ::setegid(kUser) == 0 && ::seteuid(kUser) == 0;
    }
    ~AsUser() {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;

private:
    bool m_switched = false;
};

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
        process.waitForBytesWritten(5000);
        process.closeWriteChannel();
    }
    int finish() {
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

} // namespace settings_writers

using namespace settings_writers;

// Root writing a user's installation keeps the settings file the user's (owner, group, mode 600): the set-secret
// command and a start that fills in a missing default alike, so the user's next start reads it. A file the user may
// not read (left root's by an earlier build) is told so, not as damaged, and is left as it is.
TEST(SettingsWriters, rootWritingAUsersFileKeepsItTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root writes another user's file";
    const struct Case {
        const char *name;
        std::function<bool(const QString &home, const QString &ini)> write; // as root; true when it wrote
    } cases[] = {
        {"set-secret",
         [](const QString &home, const QString &) {
             return setSecret(home, Secret::UsersCode, QStringLiteral("chosen-by-root")) == 0;
         }},
        {"start filling in a missing default",
         [](const QString &home, const QString &ini) {
             QByteArray text = readAll(ini);
             const qsizetype at = text.indexOf("login_timeout_seconds=");
             if (at < 0) return false;
             text.remove(at, text.indexOf('\n', at) + 1 - at);
             if (!rewriteSettingsFile(ini, text)) return false;
             InstallationSettings settings(home);
             return settings.writeMissingDefaults();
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
        EXPECT_TRUE(after.bytes.contains("users_code=chosen-by-root") ||
                    after.bytes.contains("login_timeout_seconds="));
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

// A folder or file that others may write, or a file another user owns, is refused by the set-secret command naming
// why, and neither the file nor a file a link there points to changes; a sticky folder (as /tmp) is not refused.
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
         "در پوشه آن"},
        {"folder its group may write", false, [&](const QString &home, const QString &) { return mode(home, 0770); },
         "در پوشه آن"},
        {"sticky folder anyone may write", false,
         [&](const QString &home, const QString &) { return mode(home, 01777); }, nullptr},
        {"link to root's file put in a folder anyone may write", false,
         [&](const QString &home, const QString &ini) {
             return mode(home, 0777) && QFile::remove(ini) && QFile::link(rootFile, ini) &&
                    ::lchown(QFile::encodeName(ini).constData(), kUser, kUser) == 0;
         },
         "در پوشه آن"},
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
    // How long a whole write takes here: the kills fall all over it.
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
    bool quiet = false;
    for (int wait = 0; wait < 500 && !quiet; ++wait) {
        quiet = ::tcgetattr(terminal, &mode) == 0 && !(mode.c_lflag & ECHO);
        if (!quiet) QThread::msleep(2);
    }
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
