// Lets one copy of the program run per program path: a second start asks the first to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace vartash::frame {

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // key: normally keyForProgram(applicationFilePath); tests give their own.
    explicit SingleInstanceGuard(const QString &key, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // The key of a program path: the path with every "\" and blank removed, hashed into a name safe for a
    // socket and a file.
    static QString keyForProgram(const QString &programPath);

    // True when this copy is the first: it holds the lock and listens for later starts. False when another copy
    // runs; that copy has then been asked to come to the front.
    bool tryAcquire();
    bool isPrimary() const { return m_primary; }

    QString serverName() const;
    QString lockFilePath() const;

signals:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    void acceptConnections();
    bool notifyRunningCopy() const;

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};

// Restores (if minimised), raises and activates the visible window of the run that the user works in.
void raiseRunningWindows();

} // namespace vartash::frame
