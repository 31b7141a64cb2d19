// Lets one copy of the program run per program path and per user: a second start by the same user asks the first to
// come to the front and ends. The lock and the socket live in the user's runtime folder (XDG_RUNTIME_DIR), so
// another local user's copy, running or crashed, never stands in the way.
#pragma once

#include <QObject>
#include <QtGlobal>
#include <QString>

#include <memory>

class QLockFile;

namespace vartash::frame {

class LocalSocketListener;

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // key: normally keyForProgram(applicationFilePath); tests give their own.
    explicit SingleInstanceGuard(const QString &key, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // The key of a program path: the path with every "\" and blank removed, hashed into a name safe for a
    // socket and a file.
    static QString keyForProgram(const QString &programPath);

    // True when this copy is the first: it holds the lock and listens for later starts. A lock left by a copy that
    // died is taken over. False when another copy of this user runs (it has been asked to come to the front) or
    // the lock cannot be made; refusalReason() then says why in one Persian line.
    bool tryAcquire();
    bool isPrimary() const { return m_primary; }
    QString refusalReason() const { return m_refusal; }
    // True when the refusal came with the running copy brought to the front.
    bool raisedRunningCopy() const { return m_raised; }

    // The user's runtime folder (XDG_RUNTIME_DIR, or the private folder Qt makes in its place).
    static QString runtimeFolder();
    QString serverName() const;
    QString lockFilePath() const;

signals:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    bool notifyRunningCopy() const;

    QString m_key;
    QString m_folder;
    QString m_refusal;
    bool m_raised = false;
    std::unique_ptr<QLockFile> m_lock;
    LocalSocketListener *m_server = nullptr;
    bool m_primary = false;
};

// Drops what Qt says in English of the user's runtime folder (QStandardPaths) for as long as it lives: the guard says
// what is wrong with the folder in the program's words, naming it and its owner. The program holds one for its whole
// run; one made while another lives leaves the outer one in charge.
class RuntimeFolderNotesHeld {
public:
    RuntimeFolderNotesHeld();
    ~RuntimeFolderNotesHeld();
    RuntimeFolderNotesHeld(const RuntimeFolderNotesHeld &) = delete;
    RuntimeFolderNotesHeld &operator=(const RuntimeFolderNotesHeld &) = delete;

private:
    static void pass(QtMsgType type, const QMessageLogContext &context, const QString &text);
    static inline QtMessageHandler s_previous = nullptr;
    bool m_outermost = false;
};

// Restores (if minimised), raises and activates the visible window of the run that the user works in.
void raiseRunningWindows();

} // namespace vartash::frame
