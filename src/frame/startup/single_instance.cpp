#include "frame/startup/single_instance.h"

#include "common/bidi_text.h"
#include "db/settings_file.h"
#include "frame/startup/local_socket.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace vartash::frame {

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// How long a second start waits for the running copy's socket to take its request.
constexpr int kRaiseTimeoutMs = 1000;
// A folder as a message names it: its path and its owner.
QString folderWithOwner(const QString &path, uid_t owner) {
    return QStringLiteral("%1 (از آن كاربر %2)")
        .arg(leftToRight(QDir::toNativeSeparators(path)), leftToRight(db::userName(owner)));
}

// The same for a folder of which only the path is known; a path that is not there is named alone.
QString folderWithOwner(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return leftToRight(QDir::toNativeSeparators(path));
    return folderWithOwner(path, status.st_uid);
}

// Why Qt takes `path` for no runtime folder of this user's, by the rule it applies (a folder, not a link, the user's
// own, mode 700, made when missing); "" when it would take it.
QString runtimeFolderFault(const QString &path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        const QString parent = QFileInfo(path).absolutePath();
        return QStringLiteral("%1 نيست و در پوشه %2 ساخته نشد")
            .arg(leftToRight(QDir::toNativeSeparators(path)), folderWithOwner(parent));
    }
    if (S_ISLNK(status.st_mode) || !S_ISDIR(status.st_mode))
        return QStringLiteral("%1 پوشه نيست، %2 است")
            .arg(folderWithOwner(path, status.st_uid),
                 S_ISLNK(status.st_mode) ? QStringLiteral("پيوند") : QStringLiteral("فايل"));
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 از آن كاربر ديگري است، نه كاربر %2 كه برنامه را اجرا مي كند")
            .arg(folderWithOwner(path, status.st_uid), leftToRight(db::userName(::geteuid())));
    if ((status.st_mode & 07777) != 0700)
        return QStringLiteral(
                   "%1 را ديگران هم مي خوانند يا در آن مي نويسند (دسترسي %2)؛ %3 آن را تنها از آن شما مي كند")
            .arg(folderWithOwner(path, status.st_uid),
                 leftToRight(QString::number(status.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'))),
                 leftToRight(QStringLiteral("chmod 700 ") + QDir::toNativeSeparators(path)));
    return {};
}

// The folders Qt tries for the user's runtime folder, in its order: XDG_RUNTIME_DIR, then the one it makes in the
// temporary folder.
QStringList runtimeFolderCandidates() {
    QStringList folders;
    if (const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR"); !given.isEmpty()) folders << given;
    folders << QDir::tempPath() + QStringLiteral("/runtime-") + db::userName(::geteuid());
    return folders;
}

// The user's runtime folder refused: each of `folders` with its owner and why, and what to do.
QString runtimeFolderRefusal(const QStringList &folders) {
    QStringList faults;
    for (const QString &folder : folders) {
        const QString fault = runtimeFolderFault(folder);
        faults << (fault.isEmpty() ? QStringLiteral("%1 ساخته نشد").arg(folderWithOwner(folder)) : fault);
    }
    return QStringLiteral("پوشه زمان اجراي كاربر (%1) در دسترس نيست: %2؛ برنامه اجرا نشد. پوشه اي از آن خود با "
                          "دسترسي 700 بسازيد و %1 را به آن بدهيد، يا از صاحب پوشه يا مدير سيستم بخواهيد آن را بردارد")
        .arg(leftToRight(QStringLiteral("XDG_RUNTIME_DIR")), faults.join(QStringLiteral("؛ ")));
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &key, QObject *parent)
    : QObject(parent), m_key(key), m_folder(runtimeFolder()) {}

RuntimeFolderNotesHeld::RuntimeFolderNotesHeld() {
    const QtMessageHandler previous = qInstallMessageHandler(&pass);
    m_outermost = previous != &pass;
    if (m_outermost) s_previous = previous;
}

RuntimeFolderNotesHeld::~RuntimeFolderNotesHeld() {
    if (m_outermost) qInstallMessageHandler(s_previous);
}

void RuntimeFolderNotesHeld::pass(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (text.startsWith(QLatin1String("QStandardPaths:"))) return;
    if (s_previous) s_previous(type, context, text);
}

QString SingleInstanceGuard::runtimeFolder() {
    const RuntimeFolderNotesHeld held;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_server) m_server->close();
    if (m_lock) m_lock->unlock();
}

QString SingleInstanceGuard::keyForProgram(const QString &programPath) {
    QString name = QDir::toNativeSeparators(programPath);
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1Char(' '));
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("vartash-") + QString::fromLatin1(digest);
}

QString SingleInstanceGuard::serverName() const {
    return QDir(m_folder).filePath(m_key);
}

QString SingleInstanceGuard::lockFilePath() const {
    return QDir(m_folder).filePath(m_key + QStringLiteral(".lock"));
}

bool SingleInstanceGuard::tryAcquire() {
    if (m_primary) return true;
    m_refusal.clear();
    m_raised = false;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        m_refusal = runtimeFolderRefusal(m_folder.isEmpty() ? runtimeFolderCandidates() : QStringList{m_folder});
        return false;
    }
    // A socket address has a fixed room for its path: a path that does not fit would be cut and name another file.
    if (!fitsLocalSocketPath(serverName())) {
        m_refusal =
            QStringLiteral("مسير پوشه زمان اجراي كاربر (%1) براي ارتباط برنامه بيش از حد طولاني است؛ برنامه اجرا نشد")
                .arg(folderWithOwner(m_folder));
        return false;
    }
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError why = m_lock->error();
        // A copy that died without unlocking leaves a stale file; QLockFile clears it when its process is gone.
        if (!(why == QLockFile::LockFailedError && m_lock->removeStaleLockFile() && m_lock->tryLock(0))) {
            m_lock.reset();
            if (why != QLockFile::LockFailedError) {
                m_refusal = QStringLiteral("فايل قفل برنامه در پوشه %1 ساخته نشد؛ برنامه اجرا نشد")
                                .arg(folderWithOwner(m_folder));
                return false;
            }
            m_raised = notifyRunningCopy();
            m_refusal =
                m_raised
                    ? QStringLiteral("برنامه در همين حساب كاربري در حال اجراست؛ پنجره آن جلو آورده شد")
                    : QStringLiteral(
                          "برنامه در همين حساب كاربري در حال اجراست ولي پاسخ نمي دهد؛ آن را ببنديد و دوباره اجرا كنيد");
            return false;
        }
    }
    m_primary = true;
    m_server = new LocalSocketListener(this);
    // Replaces a socket left behind by a copy that crashed. A copy that cannot listen still runs; a later start
    // then says it does not answer.
    m_server->listen(serverName());
    connect(m_server, &LocalSocketListener::messageReceived, this, [this](const QByteArray &message) {
        if (message.contains(kRaiseRequest)) emit activationRequested();
    });
    return true;
}

bool SingleInstanceGuard::notifyRunningCopy() const {
    return sendLocalSocketMessage(serverName(), kRaiseRequest, kRaiseTimeoutMs);
}

void raiseRunningWindows() {
    QWidget *target = QApplication::activeModalWidget();
    if (!target) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !w->isMinimized() && w->isWindow()) {
                target = w;
                break;
            }
        }
    }
    if (!target) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isMinimized()) {
                target = w;
                break;
            }
        }
    }
    if (!target) return;
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
}

} // namespace vartash::frame

#include "moc_single_instance.cpp"
