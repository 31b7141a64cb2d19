// One copy per program path and user: a second start asks the first to come forward and gives up.
#include "frame/startup/single_instance.h"

#include "db/settings_file.h"
#include "frame/startup/local_socket.h"
#include "waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vartash::frame;
using vartash::db::userName;

namespace {

// What Qt says while a guard looks for its folder.
QStringList *collected = nullptr;
void collectMessages(QtMsgType, const QMessageLogContext &, const QString &text) {
    if (collected) *collected << text;
}

QString uniqueKey() {
    return QStringLiteral("vartash-test-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// A folder whose socket addresses fit the 108 bytes Linux gives them: in the temporary folder when its path leaves
// room, in /tmp when a long TMPDIR does not.
QString shortFolderTemplate() {
    const QString temporary = QDir::tempPath();
    return (temporary.size() <= 40 ? temporary : QStringLiteral("/tmp")) + QStringLiteral("/vsi-XXXXXX");
}

// Points the runtime folder elsewhere for the life of the object, as another local user's session has its own.
class RuntimeFolder {
public:
    RuntimeFolder()
        : m_dir(shortFolderTemplate()), m_before(qgetenv("XDG_RUNTIME_DIR")),
          m_had(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    }
    ~RuntimeFolder() {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_before);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_had;
};

TEST(SingleInstance, secondStartRaisesTheFirstAndANewStartWorksAfterTheFirstEnds) {
    RuntimeFolder user;
    const QString key = uniqueKey();
    auto first = std::make_unique<SingleInstanceGuard>(key);
    ASSERT_TRUE(first->tryAcquire());
    QSignalSpy raised(first.get(), &SingleInstanceGuard::activationRequested);

    SingleInstanceGuard second(key);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(raised.wait(2000));
    EXPECT_EQ(raised.count(), 1);

    first.reset();
    SingleInstanceGuard third(key);
    EXPECT_TRUE(third.tryAcquire());
}

TEST(SingleInstance, anotherLocalUserStartsBesideTheFirstAndARefusalSaysWhy) {
    const QString key = uniqueKey();
    RuntimeFolder firstUser;
    SingleInstanceGuard first(key);
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.lockFilePath().startsWith(firstUser.path()));
    EXPECT_TRUE(first.serverName().startsWith(firstUser.path()));
    {
        RuntimeFolder secondUser;
        SingleInstanceGuard second(key);
        EXPECT_TRUE(second.tryAcquire()) << second.refusalReason().toStdString();
        EXPECT_TRUE(second.lockFilePath().startsWith(secondUser.path()));
    }
    // The same user again: refused, with the running copy brought forward and one line saying so.
    SingleInstanceGuard again(key);
    EXPECT_FALSE(again.tryAcquire());
    EXPECT_TRUE(again.raisedRunningCopy());
    EXPECT_FALSE(again.refusalReason().isEmpty());
    EXPECT_FALSE(again.refusalReason().contains(QLatin1Char('\n')));
}

TEST(SingleInstance, aLockLeftByACrashedCopyIsTakenOver) {
    RuntimeFolder user;
    const QString key = uniqueKey();
    // A process that has ended stands for the crashed copy.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0")});
    ASSERT_TRUE(gone.waitForStarted(vartash::testing::kFaultBoundMs));
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(vartash::testing::kFaultBoundMs));
    SingleInstanceGuard guard(key);
    QFile lock(guard.lockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nvartash\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_TRUE(guard.tryAcquire()) << guard.refusalReason().toStdString();
}

sockaddr_un socketAddressOf(const QString &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

// A connected client socket to path, or -1.
int connectTo(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Leaves a socket file at path with nobody listening on it, as a copy that crashed leaves it.
void leaveDeadSocket(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddressOf(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

TEST(SingleInstance, aSocketLeftByACrashedCopyIsReplacedOwnerOnlyAndRemovedAtTheEnd) {
    RuntimeFolder user;
    const QString key = uniqueKey();
    auto first = std::make_unique<SingleInstanceGuard>(key);
    leaveDeadSocket(first->serverName());
    ASSERT_TRUE(first->tryAcquire()) << first->refusalReason().toStdString();
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(first->serverName()).constData(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0600u);
    QSignalSpy raised(first.get(), &SingleInstanceGuard::activationRequested);

    SingleInstanceGuard second(key);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(second.raisedRunningCopy());
    EXPECT_TRUE(raised.wait(2000));

    const QString socketFile = first->serverName();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(socketFile));
}

// The lock is held but nobody answers on the socket (its copy hangs before listening, or the file is a dead one):
// the second start does not claim to have raised anything.
TEST(SingleInstance, aCopyThatHoldsTheLockButDoesNotAnswerIsNotReportedRaised) {
    RuntimeFolder user;
    const QString key = uniqueKey();
    SingleInstanceGuard second(key);
    QLockFile held(second.lockFilePath());
    ASSERT_TRUE(held.tryLock(0));
    leaveDeadSocket(second.serverName());

    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.raisedRunningCopy());
    EXPECT_TRUE(second.refusalReason().contains(QStringLiteral("پاسخ نمي دهد")))
        << second.refusalReason().toStdString();
}

TEST(SingleInstance, aRuntimeFolderTooLongForASocketAddressIsRefusedBeforeTheLock) {
    RuntimeFolder user;
    // Deeper than a socket address holds (108 bytes on Linux), with room to spare under the file name limits.
    const QString deep = user.path() + QStringLiteral("/") + QString(120, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", deep.toUtf8());
    SingleInstanceGuard guard(uniqueKey());
    ASSERT_TRUE(guard.serverName().startsWith(deep));
    EXPECT_FALSE(guard.tryAcquire());
    EXPECT_FALSE(guard.raisedRunningCopy());
    EXPECT_TRUE(guard.refusalReason().contains(QStringLiteral("برنامه اجرا نشد")))
        << guard.refusalReason().toStdString();
    EXPECT_FALSE(QFileInfo::exists(guard.lockFilePath()));
    EXPECT_TRUE(QDir(deep).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty());
}

// The guard's answer where the runtime folder Qt makes in the temporary folder (runtime-<user>) is made by `makeOwn`,
// and, where `named` is given, XDG_RUNTIME_DIR names that folder: refused, naming every word of `words`, each folder
// tried and its owner, and Qt's own English says nothing.
void expectRuntimeFolderRefused(const std::function<void(const QString &own)> &makeOwn, const QString &named,
                                QStringList words) {
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR"), tmpBefore = qgetenv("TMPDIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    QTemporaryDir temporary(shortFolderTemplate());
    const QString own = temporary.path() + QStringLiteral("/runtime-") + userName(::geteuid());
    makeOwn(own);
    qputenv("TMPDIR", temporary.path().toUtf8());
    if (!named.isEmpty())
        qputenv("XDG_RUNTIME_DIR", named.toUtf8());
    else
        qunsetenv("XDG_RUNTIME_DIR");
    QStringList said;
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    collected = &said;
    SingleInstanceGuard guard(uniqueKey());
    const bool acquired = guard.tryAcquire();
    qInstallMessageHandler(previous);
    collected = nullptr;
    hadRuntime ? void(qputenv("XDG_RUNTIME_DIR", runtimeBefore)) : void(qunsetenv("XDG_RUNTIME_DIR"));
    hadTmp ? void(qputenv("TMPDIR", tmpBefore)) : void(qunsetenv("TMPDIR"));
    EXPECT_FALSE(acquired);
    const QString reason = guard.refusalReason();
    words << own;
    if (!named.isEmpty()) words << named;
    for (const QString &word : std::as_const(words))
        EXPECT_TRUE(reason.contains(word)) << "«" << word.toStdString() << "» in " << reason.toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
}

void makeFolder(const QString &path, mode_t mode) {
    ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void makeFile(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A folder of another user's at hand: root's own (which every system has) for a user; for root, one it makes and
// gives to nobody, under `in`.
QString anotherUsersFolder(const QString &in, uid_t *owner) {
    if (::geteuid() != 0) {
        for (const char *rootsOwn : {"/root", "/usr", "/"}) {
            struct stat st {};
            if (::stat(rootsOwn, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0) {
                *owner = 0;
                return QString::fromLatin1(rootsOwn);
            }
        }
        return {};
    }
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody) return {};
    const QString folder = in + QStringLiteral("/others");
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 ||
        ::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
        return {};
    *owner = nobody->pw_uid;
    return folder;
}

// A runtime folder Qt refuses (a file in its place; the user's own but open to others; another user's named by
// XDG_RUNTIME_DIR) refuses the start naming the folder, its owner and why, for XDG_RUNTIME_DIR and for the folder Qt
// makes in its place alike.
TEST(SingleInstance, aRuntimeFolderQtRefusesIsNamedWithItsOwner) {
    const QString me = userName(::geteuid());
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make;
        QStringList words; // besides the folders' paths
    };
    const std::vector<Case> cases = {
        {"a file in the folder's place", makeFile, {me, QStringLiteral("پوشه نيست")}},
        {"the user's own folder open to others",
         [](const QString &path) { makeFolder(path, 0755); },
         {me, QStringLiteral("0755"), QStringLiteral("chmod 700")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectRuntimeFolderRefused(c.make, {}, c.words);
        QTemporaryDir given(shortFolderTemplate());
        const QString named = given.path() + QStringLiteral("/given");
        c.make(named);
        SCOPED_TRACE("as XDG_RUNTIME_DIR too");
        expectRuntimeFolderRefused(c.make, named, c.words);
    }
    // XDG_RUNTIME_DIR names another user's folder, the one in the temporary folder being a file.
    SCOPED_TRACE("another user's folder as XDG_RUNTIME_DIR");
    QTemporaryDir given(shortFolderTemplate());
    uid_t owner = 0;
    const QString others = anotherUsersFolder(given.path(), &owner);
    ASSERT_FALSE(others.isEmpty());
    expectRuntimeFolderRefused(makeFile, others,
                               {userName(owner), QStringLiteral("از آن كاربر ديگري است"), me, QStringLiteral("فايل")});
}

// The folder Qt makes in the temporary folder is another user's, as one who started first can make
// /tmp/runtime-<user>: only root can give a folder of that name to another user, so the case runs as root, an entry
// of its own that a user's run reports skipped.
TEST(SingleInstance, aRuntimeFolderOfAnotherUserInTheTemporaryFolderIsNamedWithItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a folder to another user";
    const passwd *other = ::getpwnam("nobody");
    ASSERT_NE(other, nullptr);
    const auto othersFolder = [&](const QString &path) {
        makeFolder(path, 0700);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), other->pw_uid, other->pw_gid), 0);
    };
    const QStringList words{userName(other->pw_uid), QStringLiteral("كاربر ديگري"), userName(::geteuid())};
    expectRuntimeFolderRefused(othersFolder, {}, words);
    QTemporaryDir given(shortFolderTemplate());
    const QString named = given.path() + QStringLiteral("/given");
    othersFolder(named);
    SCOPED_TRACE("as XDG_RUNTIME_DIR too");
    expectRuntimeFolderRefused(othersFolder, named, words);
}

// The listener reads a message sent in pieces as one, and a client that says nothing holds up no other.
TEST(LocalSocket, aMessageInPiecesArrivesWholePastASilentClient) {
    QTemporaryDir dir(shortFolderTemplate());
    const QString path = dir.filePath(QStringLiteral("s"));
    LocalSocketListener listener;
    ASSERT_TRUE(listener.listen(path)) << listener.errorString().toStdString();
    QSignalSpy received(&listener, &LocalSocketListener::messageReceived);

    const int silent = connectTo(path);
    ASSERT_GE(silent, 0);
    const int talker = connectTo(path);
    ASSERT_GE(talker, 0);
    ASSERT_EQ(::write(talker, "rai", 3), 3);
    // A check that nothing comes: the listener is given a moment in which a wrong one would take the piece for a
    // message; a late listener only passes it sooner.
    QTest::qWait(50);
    EXPECT_EQ(received.count(), 0);
    ASSERT_EQ(::write(talker, "se\n", 3), 3);
    EXPECT_TRUE(received.wait(vartash::testing::kFaultBoundMs));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toByteArray(), QByteArray("raise\n"));

    // A message ended by the client closing, with no newline, counts too.
    EXPECT_TRUE(sendLocalSocketMessage(path, "raise", vartash::testing::kFaultBoundMs));
    EXPECT_TRUE(received.wait(vartash::testing::kFaultBoundMs));
    EXPECT_EQ(received.at(1).at(0).toByteArray(), QByteArray("raise"));
    ::close(silent);
    ::close(talker);

    listener.close();
    EXPECT_FALSE(sendLocalSocketMessage(path, "raise\n", 200));
}

TEST(SingleInstance, keyComesFromThePathWithoutBackslashesAndBlanks) {
    EXPECT_EQ(SingleInstanceGuard::keyForProgram(QStringLiteral("C:\\Program Files\\x.exe")),
              SingleInstanceGuard::keyForProgram(QStringLiteral("C:ProgramFilesx.exe")));
    EXPECT_NE(SingleInstanceGuard::keyForProgram(QStringLiteral("/opt/a/vartash")),
              SingleInstanceGuard::keyForProgram(QStringLiteral("/opt/b/vartash")));
}

// The real program: a second process shows nothing and ends; after the first is killed a new start is accepted.
TEST(SingleInstance, secondProcessEndsAndStaleLockIsTakenOver) {
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../src/app/vartash"));
    ASSERT_TRUE(QFileInfo::exists(program)) << "the program is built with the tests";
    QTemporaryDir home;
    RuntimeFolder user; // the two copies meet in this user's runtime folder, whatever TMPDIR is
    const QStringList arguments{QStringLiteral("--home"), home.path()};
    const QString key = SingleInstanceGuard::keyForProgram(QFileInfo(program).canonicalFilePath());
    {
        SingleInstanceGuard running(key);
        // The runtime folder is this case's own: no copy the user runs meanwhile holds it.
        ASSERT_TRUE(running.tryAcquire()) << running.refusalReason().toStdString();
    }

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, arguments);
    ASSERT_TRUE(first.waitForStarted(vartash::testing::kFaultBoundMs));
    // The first copy holds the guard, and answers a later start: it takes a connection on its socket (a connection
    // that says nothing asks it for nothing).
    SingleInstanceGuard probe(key);
    ASSERT_TRUE(vartash::testing::waitUntil([&] { return QFileInfo::exists(probe.lockFilePath()); }));
    ASSERT_TRUE(vartash::testing::waitUntil(
        [&] { return sendLocalSocketMessage(probe.serverName(), QByteArray(), vartash::testing::kFaultBoundMs); }));

    QProcess second;
    second.start(program, arguments);
    ASSERT_TRUE(second.waitForFinished(vartash::testing::kFaultBoundMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(vartash::testing::kFaultBoundMs);
    // The dead copy's lock is stale now: this process may take it.
    SingleInstanceGuard next(key);
    EXPECT_TRUE(next.tryAcquire());
}

} // namespace
