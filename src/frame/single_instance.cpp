/*
 * Lets one copy run per key: a lock file decides who is first, and a local socket carries the
 * later copy's request. The copy that gets the lock in tryAcquire opens the server; one that does
 * not sends the raise request and gets false. The first copy turns that request into
 * activationRequested, which needs its event loop running. raiseRunningWindows picks the window to
 * bring forward, but connecting it to the signal is left to the caller.
 */
#include "frame/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

namespace vartash::frame {

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
}

SingleInstanceGuard::SingleInstanceGuard(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // The server closes before the lock is freed. In the other order a new copy could already be
    // listening under the same name when this close removes the socket file on Unix.
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstanceGuard::keyForProgram(const QString &programPath)
{
    // On Windows "C:/My App/v.exe" becomes "C:MyAppv.exe", so both slash styles give one key. The
    // 24 hex digits after the 8-character prefix make a key of 32 characters.
    QString name = QDir::toNativeSeparators(programPath);
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1Char(' '));
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("vartash-") + QString::fromLatin1(digest);
}

QString SingleInstanceGuard::serverName() const
{
    return m_key;
}

QString SingleInstanceGuard::lockFilePath() const
{
    return QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock"));
}

bool SingleInstanceGuard::tryAcquire()
{
    if (m_primary)
        return true;
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Zero turns off expiry by age; otherwise the lock of a copy that has run for long could be
    // taken as stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // A copy that died without unlocking leaves a stale file; QLockFile clears it when its process is gone.
        if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile() && m_lock->tryLock(0)) {
            // fall through: we hold it now
        } else {
            m_lock.reset();
            notifyRunningCopy();
            return false;
        }
    }
    m_primary = true;
    // From here the lock is held, which is what permits removing the socket name below: no live
    // copy with this key should own it. The access option must be set before listen() to take
    // effect.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_key); // a socket left behind by a copy that crashed
    m_server->listen(m_key);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    return true;
}

void SingleInstanceGuard::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kRaiseRequest))
                emit activationRequested();
            socket->disconnectFromServer();
        });
    }
}

// Uses blocking waits, so it works before an event loop runs; they add up to 2.5 seconds at most.
// True means the running copy was reached, not that its window came forward.
bool SingleInstanceGuard::notifyRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(500);
    return true;
}

void raiseRunningWindows()
{
    // A modal dialog goes first because it blocks input to the windows behind it. Next comes a
    // visible window that is not minimised, and a minimised one only if neither exists.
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
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
}

} // namespace vartash::frame
