// The guard of an installation's settings file, apart from what the file holds: where it may live and who may write
// it, one writer at a time, and the write that puts a new file in its place whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace vartash::db {

// The largest settings file taken: far beyond what an installation writes, small enough to read at once.
constexpr qint64 kMaxSettingsBytes = 4 * 1024 * 1024;

// "The settings file PATH was not read", the head of every message of a file that is not taken.
QString unreadableMessage(const QString &path);

// Why the settings path cannot be read or written as a settings file: only a regular file of a sane size is (a
// link to one counts as that file). A named pipe would hold the start forever and a device endless bytes, and
// neither may be written over. "" when it is one, or when there is nothing there at all.
QString notAFileReason(const QString &path);

// Why a folder is not one to hold a settings file: another user's, one others may write in (sticky or not), or one
// shared with its group (set-group-ID). Said naming the folder and the command that makes it one. "" when it is one.
QString folderProblem(const QString &folder);

// Why the settings file at `path` (or its folder) is not one to trust: a file or folder of another user, one others may
// write, a link another user put there. "" when it is safe or absent.
QString placeProblem(const QString &path);

// Whether the owner of the file at `path` (a link's target) made it read-only: its mode gives the owner no write.
// This is the file's own word, so it holds for a user the system lets write anything (root) as well.
bool readOnlyByMode(const QString &path);

// The bytes of the settings file, read without waiting on anything that is not a regular file; *error gets the
// system's reason when it cannot be opened.
std::optional<QByteArray> readSettingsBytes(const QString &path, int *error = nullptr);

// The name of a user, or the number where the system knows no name.
QString userName(uid_t uid);

// A word of a command line as a shell takes it back.
QString quotedForShell(const QString &word);

// The first link on `path` (absolute) as it is named, each name from "/" down looked at itself: the path up to it
// and its owner. `path` is empty where no link stands on it.
struct NamedLink {
    QString path;
    uid_t owner = 0;
};
NamedLink firstLinkOn(const QString &path);

// Why the program, as the user it runs as, may not read or write what is at `path` (as named, never a link's target),
// said after a message that names `path`: a link standing on the path is named with its owner, as one to remove
// (the place it leads to is never named: root is never led there); else the owner of what keeps the program out,
// with what its owner or the user does. `blocked` is the named path (or a folder above it) that keeps the program out.
QString accessAdvice(const QString &path, const QString &blocked, bool writes);

// Removes what writes that were cut left beside the settings file `target` (with `previousToo`, also the file as it
// was before an earlier build's write).
void removeLeftoversBeside(const QString &target, bool previousToo);

// The one writer of an installation's settings at a time: a lock file beside the settings file (in the folder its new
// file is renamed into) that only the file's owner may open, taken by every process that writes it, from reading the
// file to replacing it, and removed after.
class SettingsLock {
public:
    // Waits a few seconds for another writer to finish (with `wait`); nullptr with *why set when it does not.
    static std::unique_ptr<SettingsLock> take(const QString &settingsPath, QString *why, bool wait = true);
    // Only when no one else holds it; nullptr otherwise.
    static std::unique_ptr<SettingsLock> tryTake(const QString &settingsPath);
    ~SettingsLock();
    SettingsLock(const SettingsLock &) = delete;
    SettingsLock &operator=(const SettingsLock &) = delete;

private:
    SettingsLock(int fd, const QString &path) : m_fd(fd), m_path(path) {}
    int m_fd;
    QString m_path; // the lock file
};

// Writes the bytes over a file that is there (the new file a write is making), never through a link, whole and on the
// disk before it returns.
bool rewriteFileWhole(const QString &path, const QByteArray &bytes);

// How a write of the settings file ended.
struct SettingsWrite {
    bool written = false;
    bool tooBig = false; // the new file would have been larger than a start takes
    QString refused;     // why the program itself refused it, said in full ("" for none)
};

// Puts a new settings file in the place of `path` (a link's target, the link kept), the caller holding the lock:
// the new file starts as a copy of the file as it is now, beside the old one and its owner's only, and `fill` makes
// it whole at the path it is given, and `whole` says whether the bytes read back from it are a whole settings file. The new file
// gets the old one's owner and group, mode 600, and is renamed into place only then; a write cut at any point leaves
// the old file in force.
// `fill` may refuse the file as it is now, with *refused set.
SettingsWrite
replaceSettingsFile(const QString &path,
                    const std::function<bool(const QString &fresh, const QByteArray &current, QString *refused)> &fill,
                    const std::function<bool(const QByteArray &current, const QByteArray &made)> &whole);

} // namespace vartash::db
