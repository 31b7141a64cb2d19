#include "frame/startup/single_instance.h"

#include "common/bidi_text.h"
#include "frame/startup/local_socket.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

namespace vartash::frame {

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// How long a second start waits for the running copy's socket to take its request.
constexpr int kRaiseTimeoutMs = 1000;
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &key, QObject *parent)
    : QObject(parent), m_key(key), m_folder(runtimeFolder()) {}

QString SingleInstanceGuard::runtimeFolder() {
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
        m_refusal = QStringLiteral("پوشه زمان اجراي كاربر (%1) در دسترس نيست؛ برنامه اجرا نشد")
                        .arg(leftToRight(QStringLiteral("XDG_RUNTIME_DIR")));
        return false;
    }
    // A socket address has a fixed room for its path: a path that does not fit would be cut and name another file.
    if (!fitsLocalSocketPath(serverName())) {
        m_refusal =
            QStringLiteral("مسير پوشه زمان اجراي كاربر (%1) براي ارتباط برنامه بيش از حد طولاني است؛ برنامه اجرا نشد")
                .arg(leftToRight(QDir::toNativeSeparators(m_folder)));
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
                m_refusal = QStringLiteral("فايل قفل برنامه در %1 ساخته نشد؛ برنامه اجرا نشد")
                                .arg(leftToRight(QDir::toNativeSeparators(m_folder)));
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
