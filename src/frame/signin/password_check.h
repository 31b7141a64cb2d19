// The check behind the colour of the typed sign-in password, away from the GUI thread: a password hash takes a
// good part of a second, so it runs on a worker of its own with copies of the stored texts, and only the answer
// for the text still typed reaches the window.
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThreadPool;

namespace vartash::frame {

class TypedPasswordCheck : public QObject {
    Q_OBJECT
public:
    // The stored texts a typed password is compared with, read on the GUI thread before the check starts.
    struct StoredTexts {
        QString masterPassword; // the settings' stored master password ("" when unset)
        QString userPassword;   // the named user's stored password ("" when there is no such user)
    };

    explicit TypedPasswordCheck(QObject *parent = nullptr);
    // Waits for the check that is running: its worker holds nothing of the window, but must not outlive the object.
    ~TypedPasswordCheck() override;

    // Starts checking `typed` (with the name it was typed under); every check started before becomes stale.
    void start(const QString &name, const QString &typed, const StoredTexts &stored);
    // The typed texts changed: no answer of a check started so far is delivered.
    void invalidate();
    // Waits until the latest check has its answer when it is for this name and password; the stored texts' answers
    // are then remembered for the run, so a sign-in with the same texts computes no hash again.
    void waitFor(const QString &name, const QString &typed);

    // True when `typed` is the master password or the user's password (compares hashes: slow).
    static bool matches(const QString &typed, const StoredTexts &stored);

signals:
    // The answer of the latest check; never sent for a stale one.
    void checked(const QString &name, const QString &typed, bool found);

private:
    // One worker: checks never run side by side, so the memory of one hash is all they ever hold at once.
    QThreadPool *m_pool;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QFuture<void> m_latest;
    QString m_latestName;
    QString m_latestTyped;
};

} // namespace vartash::frame
