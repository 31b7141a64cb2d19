// What the installation tests read and write on disk: the whole contents of a folder (to prove a refused start left
// every file as it was), small file writes, the set-secret command with a value, a disk that fills, and another
// user's rights.
#pragma once

#include "db/settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vartash::testing {

constexpr uid_t kUser = 65534; // an ordinary user the installation is handed to

// Hands a folder and everything under it (links themselves, not what they point to) to `uid` and his group.
inline bool chownAll(const QString &folder, uid_t uid) {
    bool ok = ::chown(QFile::encodeName(folder).constData(), uid, uid) == 0;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        ok = ::lchown(QFile::encodeName(it.next()).constData(), uid, uid) == 0 && ok;
    return ok;
}

// Runs what follows with another user's rights (root's test process takes them for a while).
class AsUser {
public:
    explicit AsUser(bool really) {
        if (really) m_switched = ::setegid(kUser) == 0 && ::seteuid(kUser) == 0;
    }
    ~AsUser() {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;

private:
    bool m_switched = false;
};

// A path or key as a message names it: kept left to right inside the Persian text.
inline QString isolated(const QString &text) {
    return QChar(0x2066) + text + QChar(0x2069);
}

inline QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes a settings file that this process's settings have read before so that they read it again: they keep what
// they read of a path until its size or time changes, and an edit of the same size may fall in the same millisecond.
// The bytes are flushed before the time is set: a write left in the buffer until the file closes would set it back.
inline bool rewriteSettingsFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush() &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
}

// Every entry under a folder (folders too) with a hash of each regular file's bytes; a link is kept as its target and
// a named pipe as such, neither followed: a refused start leaves all of it.
inline std::map<std::string, std::string> contentsUnder(const QString &folder) {
    std::map<std::string, std::string> entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat st {};
        std::string what = "gone";
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                what = "link to " + QFileInfo(path).symLinkTarget().toStdString();
            else if (S_ISDIR(st.st_mode))
                what = "folder";
            else if (!S_ISREG(st.st_mode))
                what = "special";
            else
                what = QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex().toStdString();
        }
        entries[path.toStdString()] = what;
    }
    return entries;
}

// Runs the set-secret command with a value on its input; *err gets what it says.
inline int setSecret(const QString &home, db::Secret secret, const QString &value, QString *err = nullptr,
                     bool plain = true) {
    QString in = value + QLatin1Char('\n'), out, errText;
    QTextStream inStream(&in), outStream(&out), errStream(&errText);
    QStringList arguments{db::secretName(secret)};
    if (plain) arguments << QStringLiteral("--plain");
    const int code = db::runSetSecretCommand(home, arguments, inStream, outStream, errStream);
    if (err) *err = errText;
    return code;
}

// A file size limit makes every write past it fail as a full disk does, without a small file system to fill.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 4096) : m_signal(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit tight = m_limit;
        tight.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_limit{};
    void (*m_signal)(int);
};

} // namespace vartash::testing
