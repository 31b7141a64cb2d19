#include "frame/startup/local_socket.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace vartash::frame {

namespace {

// A client that has not finished its message by then is dropped, so a stuck client holds no descriptor for long.
constexpr int kClientPatienceMs = 3000;
// The messages are a word or two; a client that sends more than this is not one of ours.
constexpr qsizetype kLongestMessage = 4096;

bool socketAddress(const QByteArray &encodedPath, sockaddr_un &address) {
    if (encodedPath.isEmpty() || encodedPath.contains('\0') || encodedPath.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encodedPath.constData(), size_t(encodedPath.size()));
    return true;
}

// Closes a descriptor when its holder goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Waits until fd is ready for events, at most until the deadline; false when the time ran out or the wait failed.
bool waitUntilReady(int fd, short events, const QDeadlineTimer &deadline) {
    for (;;) {
        pollfd watched{.fd = fd, .events = events, .revents = 0};
        const int ready = ::poll(&watched, 1, int(deadline.remainingTime()));
        if (ready > 0) return (watched.revents & events) != 0;
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool connectBefore(int fd, const sockaddr_un &address, const QDeadlineTimer &deadline) {
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) return true;
        switch (errno) {
        case EINTR:
            continue;
        case EISCONN:
            return true;
        case EINPROGRESS:
        case EALREADY: {
            if (!waitUntilReady(fd, POLLOUT, deadline)) return false;
            int error = 0;
            socklen_t length = sizeof error;
            return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        case EAGAIN:
            // The listener's queue is full: it is there but slow to accept. Try again shortly.
            if (deadline.hasExpired()) return false;
            ::poll(nullptr, 0, 5);
            continue;
        default:
            // ENOENT: no socket; ECONNREFUSED: a socket file nobody listens on (its copy crashed).
            return false;
        }
    }
}

// One accepted client, read as it sends until its message is whole.
class ClientMessage : public QObject {
public:
    ClientMessage(int fd, LocalSocketListener *listener, QObject *parent)
        : QObject(parent), m_fd(fd), m_listener(listener), m_readable(fd, QSocketNotifier::Read) {
        connect(&m_readable, &QSocketNotifier::activated, this, &ClientMessage::readAvailable);
        QTimer::singleShot(kClientPatienceMs, this, &ClientMessage::drop);
    }
    ~ClientMessage() override {
        // The notifier lets go of the descriptor before it is closed.
        m_readable.setEnabled(false);
        ::close(m_fd);
    }

private:
    void readAvailable() {
        char buffer[512];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_message.append(buffer, qsizetype(n));
                if (m_message.size() > kLongestMessage) return drop();
                if (m_message.contains('\n')) return finish();
            } else if (n == 0) {
                return finish();
            } else if (errno != EINTR) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) drop();
                return;
            }
        }
    }
    // Handed over from the event loop, so that whatever the receiver does (even closing the listener, which ends
    // this client) runs after this client is done.
    void finish() {
        QMetaObject::invokeMethod(
            m_listener, [listener = m_listener, message = m_message] { emit listener->messageReceived(message); },
            Qt::QueuedConnection);
        drop();
    }
    void drop() {
        m_readable.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    LocalSocketListener *m_listener;
    QSocketNotifier m_readable;
    QByteArray m_message;
};

} // namespace

bool fitsLocalSocketPath(const QString &path) {
    sockaddr_un address;
    return socketAddress(QFile::encodeName(path), address);
}

LocalSocketListener::LocalSocketListener(QObject *parent) : QObject(parent) {}

LocalSocketListener::~LocalSocketListener() {
    close();
}

bool LocalSocketListener::listen(const QString &path) {
    close();
    m_error.clear();
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address;
    if (!socketAddress(encoded, address)) {
        m_error = QStringLiteral("socket path too long: %1").arg(path);
        return false;
    }
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    // A socket file left by a copy that crashed: nobody listens on it, and it stands in the way of bind().
    ::unlink(encoded.constData());
    if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    struct stat made {};
    if (::chmod(encoded.constData(), S_IRUSR | S_IWUSR) != 0 || ::stat(encoded.constData(), &made) != 0 ||
        ::listen(fd.get(), SOMAXCONN) != 0) {
        m_error = qt_error_string(errno);
        ::unlink(encoded.constData());
        return false;
    }
    m_fd = fd.release();
    m_path = encoded;
    m_device = quint64(made.st_dev);
    m_inode = quint64(made.st_ino);
    m_clients = new QObject(this);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalSocketListener::acceptPending);
    return true;
}

void LocalSocketListener::close() {
    delete m_clients;
    m_clients = nullptr;
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    // Only the file this listener made: never one that has since replaced it.
    struct stat now {};
    if (::stat(m_path.constData(), &now) == 0 && quint64(now.st_dev) == m_device && quint64(now.st_ino) == m_inode)
        ::unlink(m_path.constData());
    m_path.clear();
}

void LocalSocketListener::acceptPending() {
    for (;;) {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client >= 0) {
            new ClientMessage(client, this, m_clients);
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return; // EAGAIN: none left
        }
    }
}

bool sendLocalSocketMessage(const QString &path, const QByteArray &message, int timeoutMs) {
    sockaddr_un address;
    if (!socketAddress(QFile::encodeName(path), address)) return false;
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return false;
    const QDeadlineTimer deadline(timeoutMs);
    if (!connectBefore(fd.get(), address, deadline)) return false;
    qsizetype sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(fd.get(), message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += qsizetype(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilReady(fd.get(), POLLOUT, deadline))
            continue;
        else
            return false;
    }
    return true;
}

} // namespace vartash::frame

#include "moc_local_socket.cpp"
