#include "db/settings_file.h"

#include "common/bidi_text.h"
#include "db/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vartash::db {

QString unreadableMessage(const QString &path) {
    return QStringLiteral("فايل تنظيمات %1 خوانده نشد").arg(leftToRight(QDir::toNativeSeparators(path)));
}

// Why the settings path cannot be read or written as a settings file: only a regular file of a sane size is (a
// link to one counts as that file). A named pipe would hold the start forever and a device endless bytes, and
// neither may be written over. "" when it is one, or when there is nothing there at all.
QString notAFileReason(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return unreadableMessage(path) + QStringLiteral("؛ اين مسير فايل عادي نيست (پوشه، لوله، دستگاه يا پيوندي "
                                                        "بي مقصد است)");
    if (st.st_size > kMaxSettingsBytes)
        return unreadableMessage(path) + QStringLiteral("؛ فايل بيش از اندازه بزرگ است");
    return {};
}

namespace {

// Writes the bytes into the open file and closes it: true when every byte is on the disk.
bool writeWholeAndClose(int fd, const QByteArray &bytes) {
    if (fd < 0) return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += n;
    }
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Makes a new file (never one that is there, nor through a link) readable by its owner only, with the bytes whole on
// the disk before it returns.
bool writeNewFileWhole(const QString &path, const QByteArray &bytes) {
    return writeWholeAndClose(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600), bytes);
}

} // namespace

bool writeFileWhole(const QString &path, const QByteArray &bytes) {
    return writeWholeAndClose(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), bytes);
}

bool rewriteFileWhole(const QString &path, const QByteArray &bytes) {
    return writeWholeAndClose(::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC),
                              bytes);
}

// Whether the owner of the file at `path` (a link's target) made it read-only: its mode gives the owner no write.
// This is the file's own word, so it holds for a user the system lets write anything (root) as well.
bool readOnlyByMode(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// The bytes of the settings file, read without waiting on anything that is not a regular file; *error gets the
// system's reason when it cannot be opened.
std::optional<QByteArray> readSettingsBytes(const QString &path, int *error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (error) *error = fd < 0 ? errno : 0;
    if (fd < 0) return std::nullopt;
    struct stat st {};
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSettingsBytes;
    while (ok) {
        char block[16384];
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(block, n);
        ok = bytes.size() <= kMaxSettingsBytes;
    }
    ::close(fd);
    return ok ? std::optional<QByteArray>(bytes) : std::nullopt;
}

QString userName(uid_t uid) {
    if (const passwd *user = ::getpwuid(uid)) return QString::fromLocal8Bit(user->pw_name);
    return QString::number(uid);
}

namespace {

QString shownPath(const QString &path) {
    return leftToRight(QDir::toNativeSeparators(path));
}

// What a message names in place of a path reached through the link `viaLink` (as named): the link, never the place
// it leads to.
QString shownThrough(const QString &viaLink, const QString &what) {
    return QStringLiteral("%1 كه پيوند %2 به آن مي رسد").arg(what, shownPath(viaLink));
}

QString removeLinkAdvice(const QString &link) {
    return QStringLiteral("پيوند را برداريد (%1) و خود فايل يا پوشه را در جاي آن بگذاريد")
        .arg(leftToRight(QStringLiteral("rm ") + quotedForShell(QDir::toNativeSeparators(link))));
}

// folderProblem for a folder named as `viaLink` leads to, or as itself where `viaLink` is empty.
QString folderProblemOf(const QString &folder, const QString &viaLink) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const uid_t me = ::geteuid();
    const QString shown = viaLink.isEmpty() ? shownPath(folder) : shownThrough(viaLink, QStringLiteral("پوشه فايلي"));
    if (me != 0 && st.st_uid != me && st.st_uid != 0)
        return QStringLiteral("پوشه %1 از آن كاربر %2 است، نه كاربري كه برنامه را اجرا مي كند (%3)")
                   .arg(shown, leftToRight(userName(st.st_uid)), leftToRight(userName(me))) +
               (viaLink.isEmpty() ? QString() : QStringLiteral("؛ ") + removeLinkAdvice(viaLink));
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!othersWrite && !((st.st_mode & S_ISGID) && (st.st_mode & 070))) return {};
    QString why;
    if (othersWrite) {
        why = QStringLiteral("كاربران ديگر مي توانند در پوشه %1 بنويسند و فايل يا پيوندي از خود به جاي فايل تنظيمات "
                             "بگذارند")
                  .arg(shown);
    } else {
        const group *shared = ::getgrgid(st.st_gid);
        why =
            QStringLiteral("پوشه %1 با گروه %2 به اشتراك گذاشته شده است (setgid)؛ پوشه نصب از آن يك كاربر است، چون "
                           "فايل تنظيمات رمزهاي برنامه و پايگاه هاي داده را دارد")
                .arg(shown, leftToRight(shared ? QString::fromLocal8Bit(shared->gr_name) : QString::number(st.st_gid)));
    }
    // A folder reached through a link is not named: the link is what the user put there.
    if (!viaLink.isEmpty()) return why + QStringLiteral("؛ ") + removeLinkAdvice(viaLink);
    const QString chmod = (othersWrite ? QStringLiteral("chmod go-w ") : QStringLiteral("chmod go-rwx ")) +
                          quotedForShell(QDir::toNativeSeparators(folder));
    // Only the folder's owner can take the others' rights away: a user in a folder of root's is told whom to ask.
    if (st.st_uid != me)
        return why + QStringLiteral(". اين پوشه از آن كاربر %1 است و تنها او مي تواند آن را تنها از آن خود كند (%2)؛ "
                                    "پوشه نصب از آن يك كاربر است: پوشه اي از خود بدهيد (%3)")
                         .arg(leftToRight(userName(st.st_uid)), leftToRight(chmod),
                              leftToRight(QStringLiteral("mkdir -m 700")));
    return why + QStringLiteral("؛ آن را تنها از آن خود كنيد (%1) يا پوشه ديگري از خود بدهيد؛ داده هاي مشترك در "
                                "پايگاه داده SQL Server جا دارند")
                     .arg(leftToRight(chmod));
}

QString placeProblemOf(const QString &path, const QString &viaLink) {
    if (QString why = folderProblemOf(QFileInfo(path).absolutePath(), viaLink); !why.isEmpty()) return why;
    const uid_t me = ::geteuid();
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0) return {};
    const QString shown = viaLink.isEmpty() ? shownPath(path) : shownThrough(viaLink, QStringLiteral("فايلي"));
    if ((S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)) && st.st_uid != me && st.st_uid != 0)
        return QStringLiteral("%1 %2 از آن كاربر %3 است كه پوشه آن از آن او نيست")
            .arg(S_ISLNK(st.st_mode) ? QStringLiteral("پيوند") : QStringLiteral("فايل"), shown,
                 leftToRight(userName(st.st_uid)));
    if (S_ISLNK(st.st_mode)) {
        const QString target = QFileInfo(path).canonicalFilePath();
        return target.isEmpty() ? QString() : placeProblemOf(target, viaLink.isEmpty() ? path : viaLink);
    }
    if (!S_ISREG(st.st_mode)) return {};
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("كاربران ديگر مي توانند فايل %1 را بنويسند؛ محتواي آن را بررسي كنيد و آن را تنها از آن "
                              "دارنده اش كنيد (%2)")
            .arg(shown, leftToRight(QStringLiteral("chmod 600")));
    return {};
}

} // namespace

QString quotedForShell(const QString &word) {
    static const QString plain = QStringLiteral("-_./=:,+@%");
    bool quote = word.isEmpty();
    for (const QChar c : word) quote = quote || !(c.isLetterOrNumber() || plain.contains(c));
    if (!quote) return word;
    QString quoted = word;
    return QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

NamedLink firstLinkOn(const QString &path) {
    QString at;
    for (const QString &name : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0) return {};
        // Root's own links (a system's /home leading elsewhere) are the system's, not a user's doing.
        if (S_ISLNK(st.st_mode) && st.st_uid != 0) return {at, st.st_uid};
    }
    return {};
}

QString accessAdvice(const QString &path, const QString &blocked, bool writes) {
    const uid_t me = ::geteuid();
    if (const NamedLink link = firstLinkOn(path); !link.path.isEmpty())
        return QStringLiteral("؛ %1 پيوندي است كه كاربر %2 ساخته است و برنامه (با كاربر %3) به جايي كه مي برد راه "
                              "ندارد. ")
                   .arg(shownPath(link.path), leftToRight(userName(link.owner)), leftToRight(userName(me))) +
               removeLinkAdvice(link.path);
    struct stat st {};
    if (::stat(QFile::encodeName(blocked).constData(), &st) != 0) return {};
    const bool folder = S_ISDIR(st.st_mode);
    if (st.st_uid == me) {
        const QString rights = folder ? (writes ? QStringLiteral("u+rwx") : QStringLiteral("u+rx"))
                                      : (writes ? QStringLiteral("u+rw") : QStringLiteral("u+r"));
        return QStringLiteral(" (از آن كاربر %1 است كه برنامه با او اجرا مي شود، ولي اجازه آن را به او نمي دهد)؛ "
                              "اجازه را به دارنده آن بدهيد (%2)")
            .arg(leftToRight(userName(me)),
                 leftToRight(
                     QStringLiteral("chmod %1 %2").arg(rights, quotedForShell(QDir::toNativeSeparators(blocked)))));
    }
    // Another user's: the program hands no one's file or folder to the user it runs as.
    return QStringLiteral(" (دارنده %1 %2 كاربر %3 است و برنامه با كاربر %4 اجرا مي شود)؛ تنها كاربر %3 مي تواند آن را "
                          "از اين جا بردارد، يا پوشه نصب ديگري از آن كاربر %4 بدهيد")
        .arg(folder ? QStringLiteral("پوشه") : QStringLiteral("فايل"), shownPath(blocked),
             leftToRight(userName(st.st_uid)), leftToRight(userName(me)));
}

// Why the folder that holds the settings file (or the file a link there points to) is not one to take. It is one
// user's, since the settings file holds the program's secrets and the databases' passwords: a folder of a user other
// than the one running the program (or root) is not; nor one others may write in, who could put a file, a link or a
// lock file of their own in the settings' place (a sticky bit, as /tmp's, keeps no one from new names); nor one
// shared with its group on purpose (set-group-ID, as `chmod 2750` makes a team's folder), which is not taken from the
// group without a word. "" when it is one to take, or when there is no such folder.
QString folderProblem(const QString &folder) {
    return folderProblemOf(folder, QString());
}

// Why the settings file at `path` (after its folder passed) is not one to trust: another user than the one running
// the program (or root) owns it, or others may write it. A link is followed only when it is such a user's too, and
// taken only as the file it points to, held to the same rules with its own folder, and said as what the link leads
// to. Root meets no other user here: it works only an installation that is root's all the way as root (see
// installation_owner.h). "" when it is safe or absent.
QString placeProblem(const QString &path) {
    return placeProblemOf(path, QString());
}

namespace {

// The prefixes of what a write leaves beside the file it replaces while it is at work: its new file (and what the
// settings make of it), and the second names earlier builds kept. None is ever the file in force.
QStringList leftoverPrefixes(const QString &fileName) {
    return {fileName + QStringLiteral(".vartash-new-"), fileName + QStringLiteral(".vartash-read-back-")};
}

} // namespace

void removeLeftoversBeside(const QString &target, bool previousToo) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QStringList prefixes = leftoverPrefixes(info.fileName());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The file as it was before an earlier build's write is the one to keep while the file in force is refused.
        const bool previous = previousToo && name == info.fileName() + QStringLiteral(".vartash-previous");
        if (previous || std::any_of(prefixes.cbegin(), prefixes.cend(),
                                    [&](const QString &prefix) { return name.startsWith(prefix); }))
            ::unlink(QFile::encodeName(folder.absoluteFilePath(name)).constData());
    }
}

namespace {

// The folder whose lock guards the settings file at `path`: the one its new file is renamed into.
QString lockedFolder(const QString &path) {
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : QString();
    return QFileInfo(target.isEmpty() ? info.absoluteFilePath() : target).absolutePath();
}

bool sameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// The lock is a file beside the settings file that only its owner may open (mode 600, made for the writer's while
// it writes and removed after): a user who may only read the folder cannot hold it, as he could a lock on the folder.
// A writer that finds it made takes it in turn; one that gets a lock file its holder has removed since takes the next.
std::unique_ptr<SettingsLock> SettingsLock::take(const QString &settingsPath, QString *why, bool wait) {
    const QString folder = lockedFolder(settingsPath);
    const QString settingsName =
        QFileInfo(QFileInfo(settingsPath).exists() ? QFileInfo(settingsPath).canonicalFilePath() : settingsPath)
            .fileName();
    const QString lockPath = QDir(folder).absoluteFilePath(QLatin1Char('.') + settingsName + QStringLiteral(".lock"));
    const QByteArray lockName = QFile::encodeName(lockPath);
    // Beside the file a link at the settings file leads to, the lock is named by the link, never by where it leads.
    struct stat named {};
    const bool settingsLink =
        ::lstat(QFile::encodeName(settingsPath).constData(), &named) == 0 && S_ISLNK(named.st_mode);
    const QString lockShown = settingsLink
                                  ? QStringLiteral("%1 (كنار فايلي كه پيوند %2 به آن مي رسد)")
                                        .arg(leftToRight(QFileInfo(lockPath).fileName()), shownPath(settingsPath))
                                  : shownPath(lockPath);
    // Another writer takes a moment (a set-secret command, a start filling in its defaults); ten seconds is far more.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(wait ? 10 : 0);
    const auto refuse = [&](const QString &reason) {
        if (why) *why = reason;
        return nullptr;
    };
    const QString busy = QStringLiteral("برنامه ديگري (دستور %1 يا اجراي ديگري از برنامه) اكنون آن را مي نويسد و تا "
                                        "چند ثانيه تمام نكرد. فايل همان گونه كه بود ماند؛ دوباره اجرا كنيد")
                             .arg(leftToRight(QStringLiteral("--set-secret")));
    for (;; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
        const bool late = std::chrono::steady_clock::now() > until;
        int fd = ::open(lockName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) continue;
            // A folder the program may not write in: the write says so.
            if (fd < 0) return std::unique_ptr<SettingsLock>(new SettingsLock(-1, {}));
        }
        // One another user made (which the writer may not open), or made readable to others, is no lock of the
        // writers': it is never waited on, nor told as a writer at work.
        const QString stranger = QStringLiteral("فايل قفل آن %1 فايل عادي تنها از آن دارنده اش نيست؛ اگر برنامه ديگري "
                                                "آن را نمي نويسد، فايل قفل را پاك كنيد")
                                     .arg(lockShown);
        struct stat st {};
        const bool known = fd >= 0 && ::fstat(fd, &st) == 0;
        if (known && st.st_nlink == 0) {
            // Opened just as the holder before removed it: the lock was taken and is gone; the next one is taken.
            ::close(fd);
            continue;
        }
        if (fd >= 0 && (!known || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_nlink != 1)) {
            ::close(fd);
            return refuse(stranger);
        }
        if (fd < 0) {
            const int failure = errno;
            struct stat there {};
            const bool present = ::lstat(lockName.constData(), &there) == 0;
            if (failure == EACCES && present) return refuse(stranger);
            // A link in the lock's place (opened without following it) is no lock of the writers'.
            if (present && S_ISLNK(there.st_mode))
                return refuse(QStringLiteral("به جاي فايل قفل آن %1 پيوندي از كاربر %2 است، نه فايل قفل نويسندگان "
                                             "تنظيمات؛ برنامه آن را دنبال نمي كند. پيوند را برداريد%3")
                                  .arg(lockShown, leftToRight(userName(there.st_uid)),
                                       settingsLink ? QString()
                                                    : QStringLiteral(" (%1)").arg(leftToRight(
                                                          QStringLiteral("rm ") +
                                                          quotedForShell(QDir::toNativeSeparators(lockPath))))));
            QString why = QStringLiteral("فايل قفل آن %1 باز نشد").arg(lockShown);
            if (failure == EACCES || failure == EPERM)
                why += accessAdvice(settingsPath, QFileInfo(lockPath).absolutePath(), true);
            else
                why += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(failure)));
            return refuse(why);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            if (late) return refuse(busy);
            continue;
        }
        // The holder before removed the file it locked: the lock is on the file that is there now.
        struct stat now {};
        if (::lstat(lockName.constData(), &now) != 0 || !sameFile(now, st)) {
            ::close(fd);
            continue;
        }
        return std::unique_ptr<SettingsLock>(new SettingsLock(fd, lockPath));
    }
}

std::unique_ptr<SettingsLock> SettingsLock::tryTake(const QString &settingsPath) {
    auto lock = take(settingsPath, nullptr, false);
    return lock && lock->m_fd >= 0 ? std::move(lock) : nullptr;
}

SettingsLock::~SettingsLock() {
    if (m_fd < 0) return;
    // Removed while it is still held, and only if it is still the one locked: the next writer makes a new one.
    struct stat held {
    }, there{};
    const QByteArray name = QFile::encodeName(m_path);
    if (::fstat(m_fd, &held) == 0 && ::lstat(name.constData(), &there) == 0 && sameFile(held, there))
        ::unlink(name.constData());
    ::close(m_fd);
}

SettingsWrite
replaceSettingsFile(const QString &path,
                    const std::function<bool(const QString &fresh, const QByteArray &current, QString *refused)> &fill,
                    const std::function<bool(const QByteArray &current, const QByteArray &made)> &whole) {
    SettingsWrite result;
    const auto refuse = [&](const QString &why) {
        result.refused = why;
        return result;
    };
    if (const QString unsafe = placeProblem(path); !unsafe.isEmpty()) return refuse(unsafe);
    const QFileInfo info(path);
    const bool existed = info.exists();
    const QString target = existed ? info.canonicalFilePath() : path;
    const QByteArray targetName = QFile::encodeName(target);
    removeLeftoversBeside(target, existed);
    struct stat old {};
    if (existed && ::stat(targetName.constData(), &old) != 0) return result;
    const std::optional<QByteArray> current = existed ? readSettingsBytes(target) : QByteArray();
    if (!current) return result;
    // The new file is made whole beside the old one under a name of its own, checked and given the old one's owner,
    // and only then renamed into place: a write cut at any point leaves the old file in force, and what it left is
    // removed by the next write or start.
    static std::atomic<int> writes{0};
    const QString fresh = target + QStringLiteral(".vartash-new-%1-%2").arg(::getpid()).arg(writes.fetch_add(1));
    const QByteArray freshName = QFile::encodeName(fresh);
    const auto discard = [&] {
        ::unlink(freshName.constData());
        return result;
    };
    {
        // Written with its final rights from the start: the file may hold database credentials.
        const OwnerOnlyFiles ownerOnly;
        if (!writeNewFileWhole(fresh, *current)) return discard();
        QString refused;
        if (!fill(fresh, *current, &refused)) {
            discard();
            return refuse(refused);
        }
    }
    const int fd = ::open(freshName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return discard();
    const auto closed = [&](const SettingsWrite &outcome) {
        ::close(fd);
        return outcome;
    };
    // A file grown past the size a start takes would stop the next start: the old one stays.
    struct stat made {};
    if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) return closed(discard());
    if (made.st_size > kMaxSettingsBytes) {
        result.tooBig = true;
        return closed(discard());
    }
    // Read back: a write that was cut loses the keys after the cut, or ends inside a line.
    QByteArray bytes;
    for (char block[16384];;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return closed(discard());
        if (n == 0) break;
        bytes.append(block, n);
    }
    if (!whole(*current, bytes)) return closed(discard());
    // The file stays its owner's and group's: a user who cannot keep them (a file of root's in his folder) is refused.
    if (existed && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        closed(discard());
        return refuse(QStringLiteral("فايل تازه را نمي شد به دارنده فايل (كاربر %1) داد (%2)، و برنامه فايلي از آن "
                                     "كاربر ديگري به جاي آن نمي گذارد. فايل همان گونه كه بود ماند")
                          .arg(leftToRight(userName(old.st_uid)), why));
    }
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::fsync(fd) != 0) return closed(discard());
    closed(result);
    if (::rename(freshName.constData(), targetName.constData()) != 0) return discard();
    const int folder =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    result.written = true;
    return result;
}

} // namespace vartash::db
