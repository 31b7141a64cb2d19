#include "db/installation_owner.h"

#include "common/bidi_text.h"
#include "db/connections.h"
#include "db/editions.h"
#include "db/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vartash::db {

namespace {

// A folder of the walk, open as a place to look from (O_PATH: nothing in it is read or changed), with its path as
// walked.
struct WalkedFolder {
    int fd;
    QString path;
};

// The walk of an installation's path and its settings file: the folders it stands in, and what it found.
class OwnerWalk {
public:
    explicit OwnerWalk(bool makeMissing) : m_makeMissing(makeMissing) {
        m_folders.push_back({::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), QStringLiteral("/")});
    }
    ~OwnerWalk() {
        for (const WalkedFolder &folder : m_folders) ::close(folder.fd);
    }
    OwnerWalk(const OwnerWalk &) = delete;
    OwnerWalk &operator=(const OwnerWalk &) = delete;

    // Walks `path` from where the walk stands (from "/" when it is absolute); `installation` for the installation
    // folder's path, else the settings file's. False where the walk ends early: a name that is missing, no folder, or
    // one of too many links.
    bool walk(const QString &path, bool installation) {
        QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (path.startsWith(QLatin1Char('/'))) backToRoot();
        while (!names.isEmpty()) {
            const QString name = names.takeFirst();
            if (name == QLatin1String(".")) continue;
            if (name == QLatin1String("..")) {
                if (m_folders.size() > 1) {
                    ::close(m_folders.back().fd);
                    m_folders.pop_back();
                }
                continue;
            }
            const QByteArray encoded = QFile::encodeName(name);
            const WalkedFolder &at = m_folders.back();
            const QString shown = QDir(at.path).filePath(name);
            int fd = ::openat(at.fd, encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT && installation && m_makeMissing && m_owners.isEmpty() &&
                m_othersWrite.isEmpty()) {
                // Made here, root's, where only root could have made it; one that another made first is looked at.
                ::mkdirat(at.fd, encoded.constData(), 0700);
                fd = ::openat(at.fd, encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            }
            if (fd < 0) {
                m_missing = installation ? shown : QString();
                return false;
            }
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                return false;
            }
            if (st.st_uid != 0 && !m_owners.contains(st.st_uid)) m_owners << st.st_uid;
            const bool last = names.isEmpty();
            if (S_ISLNK(st.st_mode) && m_firstLink.isEmpty()) {
                // Named as the path given names it (no link has been followed yet): what a message may name.
                m_firstLink = shown;
                m_firstLinkOwner = st.st_uid;
            }
            if (S_ISLNK(st.st_mode)) {
                char target[PATH_MAX];
                const ssize_t n = ::readlinkat(fd, "", target, sizeof target - 1);
                ::close(fd);
                if (n <= 0 || ++m_links > 40) return false;
                const QString held = QFile::decodeName(QByteArray(target, n));
                if (held.startsWith(QLatin1Char('/'))) backToRoot();
                names = held.split(QLatin1Char('/'), Qt::SkipEmptyParts) + names;
                continue;
            }
            // Others may write in it: they may put their own name in the place of the next. A sticky folder lets each
            // user replace only his own names, which is enough above the installation folder, not in it.
            const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
            const bool holdsInstallation = installation && last;
            if (othersWrite && (!S_ISDIR(st.st_mode) || holdsInstallation || (st.st_mode & S_ISVTX) == 0) &&
                m_othersWrite.isEmpty()) {
                m_othersWrite = shown;
                m_othersWriteStat = st;
                m_othersWriteLink = m_firstLink;
                m_othersWriteLinkOwner = m_firstLinkOwner;
            }
            if (holdsInstallation) m_installationOwner = st.st_uid;
            if (!S_ISDIR(st.st_mode)) {
                ::close(fd);
                return last && !installation;
            }
            m_folders.push_back({fd, shown});
        }
        return true;
    }

    QList<uid_t> owners() const { return m_owners; }
    QString othersWrite() const { return m_othersWrite; }
    // Its owner and mode.
    const struct stat &othersWriteStat() const { return m_othersWriteStat; }
    // The first link the walk met before it found a name others may write ("" for none), and its owner: that name
    // is not what the path given names, so a message names the link.
    QString othersWriteLink() const { return m_othersWriteLink; }
    uid_t othersWriteLinkOwner() const { return m_othersWriteLinkOwner; }
    QString missing() const { return m_missing; }
    uid_t installationOwner() const { return m_installationOwner; }

private:
    void backToRoot() {
        while (m_folders.size() > 1) {
            ::close(m_folders.back().fd);
            m_folders.pop_back();
        }
    }

    bool m_makeMissing;
    std::vector<WalkedFolder> m_folders;
    QList<uid_t> m_owners; // the users other than root who own a name on the way, in the order met
    QString m_othersWrite; // the first name on the way others may write
    struct stat m_othersWriteStat {};
    QString m_firstLink; // the first link on the way, as named
    uid_t m_firstLinkOwner = 0;
    QString m_othersWriteLink;
    uid_t m_othersWriteLinkOwner = 0;
    QString m_missing; // the first name of the installation's path that is not there
    uid_t m_installationOwner = 0;
    int m_links = 0;
};

QString runAsCommand(const QString &user, const QStringList &commandLine) {
    QStringList words{QStringLiteral("runuser"), QStringLiteral("-u"), user, QStringLiteral("--")};
    for (const QString &word : commandLine) words << quotedForShell(word);
    return words.join(QLatin1Char(' '));
}

// Takes the user's identity for good: his supplementary groups, his group, then his user (real, effective and saved
// alike), each checked, and root's back refused by the system before it returns. "" when done, else the system's
// reason.
QString becomeUser(const passwd &user) {
    const auto failed = [](const char *call) {
        return QString::fromLatin1(call) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    };
    if (::initgroups(user.pw_name, user.pw_gid) != 0) return failed("initgroups");
    if (::setgid(user.pw_gid) != 0) return failed("setgid");
    if (::setuid(user.pw_uid) != 0) return failed("setuid");
    if (::setuid(0) == 0 || ::geteuid() != user.pw_uid || ::getuid() != user.pw_uid || ::getegid() != user.pw_gid)
        return QStringLiteral("setuid(0)");
    ::setenv("HOME", user.pw_dir, 1);
    ::setenv("USER", user.pw_name, 1);
    ::setenv("LOGNAME", user.pw_name, 1);
    // His own runtime folder where the system keeps one for him; otherwise the program's windowing makes its own.
    const QByteArray runtime = "/run/user/" + QByteArray::number(user.pw_uid);
    struct stat st {};
    if (::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == user.pw_uid)
        ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    return {};
}

const QString kNothingChanged = QStringLiteral("؛ برنامه اجرا نمي شود و فايلي تغيير نكرد");

// The user whose identity root worked with, once it has chosen ("" when not run as root).
QString &workedAs() {
    static QString name;
    return name;
}

// A folder the settings name, with the key of the settings file that names it.
struct NamedFolder {
    QString path, key;
};

// What a walk found, joined to what walks before it found; `key` names the setting that named the path walked ("" for
// the installation's own path).
struct Found {
    QList<uid_t> owners;
    QString othersWrite, othersWriteLink, othersWriteKey;
    struct stat othersWriteStat {};
    uid_t othersWriteLinkOwner = 0;
    void add(const OwnerWalk &walk, const QString &key = {}) {
        for (uid_t uid : walk.owners())
            if (!owners.contains(uid)) owners << uid;
        if (othersWrite.isEmpty() && !walk.othersWrite().isEmpty()) {
            othersWrite = walk.othersWrite();
            othersWriteStat = walk.othersWriteStat();
            othersWriteKey = key;
            othersWriteLink = walk.othersWriteLink();
            othersWriteLinkOwner = walk.othersWriteLinkOwner();
        }
    }
};

// Every folder the settings name, read from a settings file of the user the program works as (or of root's all the
// way): the data folder, the editions' shared folders, the folder of every embedded database file, which a catalog
// that is a path may put elsewhere, and of every picture the payment order prints.
QList<NamedFolder> foldersTheSettingsName(const QString &home) {
    const InstallationSettings settings(home);
    if (!settings.readError().isEmpty()) return {};
    QList<NamedFolder> folders;
    // A path is walked as the system follows it (a ".." after a link leads up from where the link led), and as read
    // without its ".." (as a folder is made where names on the way are missing).
    const auto add = [&](const QString &path, const QString &key) {
        for (const QString &folder : {path, QDir::cleanPath(path)}) {
            if (std::none_of(folders.cbegin(), folders.cend(),
                             [&](const NamedFolder &known) { return known.path == folder; }))
                folders << NamedFolder{folder, key};
        }
    };
    add(settings.dataFolder(), QStringLiteral("Folders/data"));
    for (const Edition &edition : editions())
        add(settings.sharedFolder(edition.id), QStringLiteral("Folders/shared_") + edition.id);
    for (const InstallationSettings::NamedFile &file : settings.sqliteFilesNamed() + settings.paymentOrderPictures())
        add(QFileInfo(file.path).absolutePath(), file.key);
    return folders;
}

// What the office can do about `found.othersWrite`, which others may write, where the program works as user `as`:
// its owner takes the others' write away; a user in a folder he does not own, or on a share whose rights are its
// mount's, cannot, and is told whom to ask and what to give instead.
QString othersWriteAdvice(const Found &found, uid_t as) {
    const QString path = QDir::toNativeSeparators(found.othersWrite);
    const QString chmod = leftToRight(QStringLiteral("chmod go-w ") + quotedForShell(path));
    const struct stat &st = found.othersWriteStat;
    // A folder of the user's own in its place, which he can always make.
    const QString instead =
        found.othersWriteKey.isEmpty()
            ? QStringLiteral("نصب را در پوشه اي از آن كاربر %1 بگذاريد كه ديگران در آن نمي نويسند (%2)")
                  .arg(leftToRight(userName(as)), leftToRight(QStringLiteral("mkdir -m 700")))
            : QStringLiteral("در كليد %1 فايل تنظيمات پوشه اي از آن كاربر %2 بدهيد كه ديگران در آن نمي نويسند (%3)")
                  .arg(leftToRight(found.othersWriteKey), leftToRight(userName(as)),
                       leftToRight(QStringLiteral("mkdir -m 700")));
    const QString orInstead = QStringLiteral("، يا ") + instead;
    const QStorageInfo storage(found.othersWrite);
    if (storage.isValid() && isNetworkFileSystem(storage.fileSystemType()))
        return QStringLiteral(
                   "؛ %1 از شبكه وصل شده است (%2) و دارنده و اجازه هاي آن را گزينه هاي وصل كردن آن تعيين "
                   "مي كند، نه chmod: از مدير سيستم بخواهيد آن را با دارنده كاربر %3 و بي اجازه نوشتن ديگران "
                   "وصل كند (%4)")
                   .arg(leftToRight(path), leftToRight(QString::fromLatin1(storage.fileSystemType())),
                        leftToRight(userName(as)),
                        leftToRight(QStringLiteral("uid=%1,dir_mode=0700,file_mode=0600").arg(userName(as)))) +
               orInstead;
    // A folder all may write in, each his own names only (as /tmp), is everyone's: it is not to be taken from them.
    if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        return QStringLiteral("؛ %1 پوشه اي است كه همه در آن مي نويسند و براي داده هاي يك نصب نيست")
                   .arg(leftToRight(path)) +
               QStringLiteral("؛ ") + instead;
    if (st.st_uid == as || as == 0) return QStringLiteral("؛ اجازه نوشتن ديگران را از آن برداريد (%1)").arg(chmod);
    return QStringLiteral("؛ %1 از آن كاربر %2 است و كاربر %3 نمي تواند اجازه هاي آن را تغيير دهد: از مدير سيستم "
                          "بخواهيد اجازه نوشتن ديگران را از آن بردارد (%4)")
               .arg(leftToRight(path), leftToRight(userName(st.st_uid)), leftToRight(userName(as)), chmod) +
           orInstead;
}

// Why the program works the installation as user `as` in no one's name, where others may write a name on its path.
QString othersWriteRefusal(const Found &found, uid_t as = 0) {
    if (!found.othersWriteLink.isEmpty())
        return QStringLiteral("مسير از پيوند %1 مي گذرد كه كاربر %2 ساخته است، و كاربران ديگر مي توانند در جايي كه آن "
                              "پيوند مي برد بنويسند و چيزي از خود در آن بگذارند؛ برنامه با كاربر %3 در چنين جايي كار "
                              "نمي كند. پيوند را برداريد (%4)")
            .arg(leftToRight(QDir::toNativeSeparators(found.othersWriteLink)),
                 leftToRight(userName(found.othersWriteLinkOwner)), leftToRight(userName(as)),
                 leftToRight(QStringLiteral("rm ") + quotedForShell(QDir::toNativeSeparators(found.othersWriteLink))));
    const QString named = found.othersWriteKey.isEmpty()
                              ? QString()
                              : QStringLiteral(" (در مسير پوشه اي كه كليد %1 فايل تنظيمات نام مي برد)")
                                    .arg(leftToRight(found.othersWriteKey));
    return QStringLiteral("كاربران ديگر مي توانند %1%2 را بنويسند و چيزي از خود به جاي آن يا درون آن بگذارند، و "
                          "برنامه با كاربر %3 در چنين جايي كار نمي كند")
               .arg(leftToRight(QDir::toNativeSeparators(found.othersWrite)), named, leftToRight(userName(as))) +
           othersWriteAdvice(found, as);
}

// Why the program, working as the user it now is, refuses the folders outside the installation folder that its
// settings name (the data folder, the editions' shared folders): one of them, or a folder on its way, others may
// write, by the rule root's own installation is walked with; "" when none.
QString settingsFoldersRefusal(const QString &home) {
    Found found;
    for (const NamedFolder &folder : foldersTheSettingsName(home)) {
        OwnerWalk walk(false);
        walk.walk(folder.path, true);
        found.add(walk, folder.key);
    }
    return found.othersWrite.isEmpty() ? QString() : othersWriteRefusal(found, ::geteuid()) + kNothingChanged;
}

} // namespace

QString workedAsNote() {
    return workedAs().isEmpty() ? QString()
                                : QStringLiteral(" (برنامه با كاربر %1 كار كرد)").arg(leftToRight(workedAs()));
}

QString installationPathAsNamed(const QString &given, QString *refusal) {
    if (QDir::isAbsolutePath(given)) return QDir::cleanPath(given);
    // The shell's logical working folder names the folder the program stands in as the user reached it, links and
    // all; the system's working folder is where they led. Taken only while it is the same folder.
    const QByteArray pwd = qgetenv("PWD");
    struct stat logical {
    }, here{};
    if (pwd.startsWith('/') && ::stat(pwd.constData(), &logical) == 0 && ::stat(".", &here) == 0 &&
        logical.st_dev == here.st_dev && logical.st_ino == here.st_ino)
        return QDir::cleanPath(QFile::decodeName(pwd) + QLatin1Char('/') + given);
    if (::geteuid() == 0) {
        if (refusal)
            *refusal = QStringLiteral("مسير نسبي %1 با كاربر %2 پذيرفته نمي شود، چون نام پوشه اي كه برنامه در آن است "
                                      "(PWD) آن پوشه را نمي نامد؛ مسير كامل پوشه نصب را با %3 بدهيد")
                           .arg(leftToRight(given), leftToRight(userName(0)), leftToRight(QStringLiteral("--home"))) +
                       kNothingChanged;
        return {};
    }
    return QDir(given).absolutePath();
}

InstallationOwner ownerOfInstallation(const QString &home, bool makeMissing) {
    InstallationOwner owner;
    Found found;
    OwnerWalk walk(makeMissing);
    const bool reached = walk.walk(home, true);
    if (reached) walk.walk(InstallationSettings::fileName(), false);
    found.add(walk);
    // An installation root's all the way so far may keep its data, or an edition's start files, elsewhere: each such
    // folder is walked by the same rule (a missing one is made later, by root, in root's folders). A user's
    // installation has its folders walked once the program works as the user (settingsFoldersRefusal).
    // A user's folder there is refused, naming it and its owner: root works it in no user's name, the installation's
    // own files being root's.
    NamedFolder usersFolder;
    uid_t usersFolderOwner = 0;
    if (reached && found.owners.isEmpty() && found.othersWrite.isEmpty()) {
        for (const NamedFolder &folder : foldersTheSettingsName(home)) {
            OwnerWalk elsewhere(false);
            elsewhere.walk(folder.path, true);
            if (usersFolder.path.isEmpty() && !elsewhere.owners().isEmpty()) {
                usersFolder = folder;
                usersFolderOwner = elsewhere.owners().first();
            }
            found.add(elsewhere, folder.key);
        }
    }
    const QList<uid_t> &owners = found.owners;
    const QString shownHome = leftToRight(QDir::toNativeSeparators(home));
    // The owner named for a command to run: the installation folder's, where it is a user's.
    const uid_t named = walk.installationOwner() != 0 || owners.isEmpty() ? walk.installationOwner() : owners.first();
    if (owners.size() > 1) {
        QStringList names;
        for (uid_t uid : owners) names << leftToRight(userName(uid));
        owner.refusal = QStringLiteral("نصب %1 از آن يك كاربر نيست: پوشه ها، پيوندها يا فايل هاي مسير آن از آن كاربران "
                                       "%2 است، و برنامه با كاربر %3 در آن به نام هيچ يك كار نمي كند")
                            .arg(shownHome, names.join(QStringLiteral("، ")), leftToRight(userName(0)));
        owner.user = named;
        return owner;
    }
    // Others may put their own name in a place on the way, whoever owns the installation: the user it would be worked
    // as is whoever put his name there last.
    if (!found.othersWrite.isEmpty()) {
        owner.refusal = othersWriteRefusal(found);
        return owner;
    }
    if (!usersFolder.path.isEmpty()) {
        owner.refusal =
            QStringLiteral("نصب %1 از آن كاربر %2 است، ولي پوشه %3 كه كليد %4 فايل تنظيمات نام مي برد (يا نامي در مسير "
                           "آن) از آن كاربر %5 است؛ برنامه با كاربر %2 در پوشه كاربر ديگري كار نمي كند، و با كاربر %5 "
                           "فايل هاي نصب را كه از آن %2 است باز نمي كند. در كليد %4 پوشه اي از آن كاربر %2 بدهيد، يا "
                           "نصبي از آن كاربر %5 را با او اجرا كنيد")
                .arg(shownHome, leftToRight(userName(0)), leftToRight(QDir::toNativeSeparators(usersFolder.path)),
                     leftToRight(usersFolder.key), leftToRight(userName(usersFolderOwner)));
        return owner;
    }
    if (owners.size() == 1) {
        owner.user = owners.first();
        return owner;
    }
    if (!reached && !walk.missing().isEmpty()) {
        owner.refusal = QStringLiteral("پوشه نصب %1 نيست").arg(shownHome);
        return owner;
    }
    owner.rootsOwn = true;
    return owner;
}

QString workAsInstallationOwner(const QString &home, const QStringList &commandLine, bool makeMissing) {
    if (::geteuid() != 0) return settingsFoldersRefusal(home);
    const InstallationOwner owner = ownerOfInstallation(home, makeMissing);
    workedAs() = userName(0);
    if (owner.rootsOwn) return {};
    const auto asOwner = [&] {
        return owner.user == 0 ? QString()
                               : QStringLiteral("؛ آن را با دارنده نصب اجرا كنيد: %1")
                                     .arg(leftToRight(runAsCommand(userName(owner.user), commandLine)));
    };
    if (!owner.refusal.isEmpty()) return owner.refusal + asOwner() + kNothingChanged;
    const passwd *user = ::getpwuid(owner.user);
    if (!user)
        return QStringLiteral("نصب %1 از آن كاربر %2 است كه سيستم او را نمي شناسد، و برنامه با كاربر %3 در آن كار "
                              "نمي كند")
                   .arg(leftToRight(QDir::toNativeSeparators(home)), QString::number(owner.user),
                        leftToRight(userName(0))) +
               kNothingChanged;
    workedAs() = QString::fromLocal8Bit(user->pw_name);
    if (const QString failed = becomeUser(*user); !failed.isEmpty())
        return QStringLiteral("برنامه نتوانست كار نصب %1 را با كاربر دارنده آن (%2) بكند (%3)")
                   .arg(leftToRight(QDir::toNativeSeparators(home)), leftToRight(userName(owner.user)),
                        leftToRight(failed)) +
               kNothingChanged;
    return settingsFoldersRefusal(home);
}

} // namespace vartash::db
