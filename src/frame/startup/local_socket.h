// A local stream socket (AF_UNIX) at a path in the file system, for short messages between two copies of the program
// run by one user: a listener that accepts on the thread that owns it, and a sender that hands one message over.
// Plain system calls and a socket notifier, so the program's start loads no networking library.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vartash::frame {

// Whether a socket path fits the system's limit for a socket address (with its ending zero). A path that does not
// fit is refused, never shortened: a shortened path would name another file.
bool fitsLocalSocketPath(const QString &path);

// Listens at a path and reads one message from each client that connects. A message ends at its first newline or
// where the client closes; a client that says nothing within a few seconds is dropped.
class LocalSocketListener : public QObject {
    Q_OBJECT
public:
    explicit LocalSocketListener(QObject *parent = nullptr);
    ~LocalSocketListener() override;

    // Makes the socket at path, readable and writable by its owner only. A file left at path (the socket of a copy
    // that crashed) is removed first, so the caller must be the one entitled to the path (it holds its lock).
    // False when the path does not fit or the socket cannot be made; errorString() then says why.
    bool listen(const QString &path);
    // Stops listening and removes the socket file; clients still being read are dropped.
    void close();
    bool isListening() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

signals:
    void messageReceived(const QByteArray &message);

private:
    void acceptPending();

    int m_fd = -1;
    QByteArray m_path;
    // The socket file as made, so that close() removes that file and no other.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    // Parent of the clients being read: deleting it drops them all.
    QObject *m_clients = nullptr;
    QString m_error;
};

// Connects to the listener at path, writes message and closes. True when a listener took the connection and the
// whole message, within timeoutMs; never waits longer (the socket is non-blocking).
bool sendLocalSocketMessage(const QString &path, const QByteArray &message, int timeoutMs);

} // namespace vartash::frame
