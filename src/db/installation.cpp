#include "db/installation.h"

#include "common/bidi_text.h"
#include "db/condition.h"
#include "db/owner_only_files.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vartash::db {

namespace {

// How a lost or damaged settings file is put back; said by every start that stops for it.
QString settingsRestoreHint() {
    return QStringLiteral("فايل تنظيمات را از نسخه پشتيبان برگردانيد، يا فايل آسيب ديده را كنار بگذاريد و همه رمزها را "
                          "با دستور %1 دوباره تعيين كنيد")
        .arg(leftToRight(QStringLiteral("--set-secret NAME")));
}

QString nativePath(const QString &path) {
    return leftToRight(QDir::toNativeSeparators(path));
}

bool writeFileIfMissing(const QString &path, const QByteArray &content, QString *error) {
    if (QFileInfo::exists(path)) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
        if (error) *error = QStringLiteral("فايل %1 ساخته نشد").arg(nativePath(path));
        return false;
    }
    return true;
}

QString readWholeFile(const QString &path, bool *ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

bool isInside(const QString &path, const QString &folder) {
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    return p.startsWith(f + QLatin1Char('/'));
}

const QString kStopped = QStringLiteral("؛ برنامه اجرا نمي شود و فايلي تغيير نكرد");

// Whether a start can write in a data folder. Opening a database in write-ahead mode makes its -wal and -shm files
// at once, and a full disk or a read-only folder would refuse it only after that, leaving them behind; a small file
// is written (and synced) there first instead and removed at once, so a start refused here leaves the folder as it
// was. "" when all is well, else the Persian message with the system's text as a detail line.
QString dataFolderWriteProblem(const QString &folder) {
    QByteArray name = QFile::encodeName(QDir(folder).absoluteFilePath(QStringLiteral(".vartash-check-XXXXXX")));
    int failure = 0;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        failure = errno;
    } else {
        const QByteArray block(64 * 1024, '\0');
        qsizetype written = 0;
        while (written < block.size()) {
            const ssize_t n = ::write(fd, block.constData() + written, size_t(block.size() - written));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = n < 0 ? errno : ENOSPC;
                break;
            }
            written += n;
        }
        if (failure == 0 && ::fsync(fd) != 0) failure = errno;
        if (::close(fd) != 0 && failure == 0) failure = errno;
        ::unlink(name.constData());
    }
    if (failure == 0) return {};
    const QString where = leftToRight(QDir::toNativeSeparators(folder));
    QString headline;
    switch (failure) {
    case EROFS:
    case EACCES:
    case EPERM:
        headline = QStringLiteral("پوشه داده ها %1 فقط خواندني است يا برنامه اجازه نوشتن در آن را ندارد").arg(where);
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        headline = QStringLiteral("ديسك پوشه داده ها %1 پر است").arg(where);
        break;
    default:
        headline = QStringLiteral("در پوشه داده ها %1 نوشته نشد").arg(where);
    }
    return headline + kStopped + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(failure));
}

// Whether an existing data file can be taken at a start: a database file of SQLite (an emptied or overwritten file
// would otherwise be taken for a new empty database, or refused in the driver's words) and, where the start writes
// into it, writable. "" when all is well.
QString dataFileProblem(const QString &path, bool writes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("فايل پايگاه داده %1 خوانده نشد").arg(nativePath(path)) + kStopped + QLatin1Char('\n') +
               file.errorString();
    if (file.read(16) != QByteArray("SQLite format 3", 16))
        return QStringLiteral("فايل %1 پايگاه داده برنامه نيست يا آسيب ديده است؛ آن را از نسخه پشتيبان برگردانيد")
                   .arg(nativePath(path)) +
               kStopped;
    if (writes && ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
        return QStringLiteral("فايل پايگاه داده %1 فقط خواندني است يا برنامه اجازه نوشتن در آن را ندارد")
                   .arg(nativePath(path)) +
               kStopped + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

// The installation folder holds the settings (with the database credentials) and the data: its owner's only, also
// when it was made beforehand with the usual rights (a "mkdir" under umask 022). A folder of someone else or one
// shared on purpose (the sticky bit of /tmp) is left as it is.
void keepToOwner(const QString &folder) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & S_ISVTX) || (st.st_mode & 077) == 0)
        return;
    ::chmod(path.constData(), st.st_mode & 0700);
}

// The databases every installation keeps (per-year and contracts only with a known edition), earlier years aside.
QList<DatabaseRole> embeddedRoles(const Edition *edition) {
    QList<DatabaseRole> roles;
    if (edition) roles << DatabaseRole::PerYear << DatabaseRole::Contracts;
    return roles << DatabaseRole::Tracking << DatabaseRole::Review;
}

qint64 countWhere(const QSqlDatabase &db, const QString &table, const Condition &where, QString *error) {
    QSqlQuery q(db);
    if (!execBound(
            q, QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(db, table) + where.whereClause(dialectOf(db)),
            where.values(dialectOf(db)), error) ||
        !q.next())
        return -1;
    return q.value(0).toLongLong();
}

} // namespace

bool ensureStartRows(const QSqlDatabase &perYear, const InstallationSettings &settings, QString *error) {
    const qint64 organisations = countWhere(perYear, QStringLiteral("masolin"), Condition(), error);
    if (organisations < 0) return false;
    if (organisations == 0) {
        const QString name = settings.clientOrganisationName(QStringLiteral("vorn"));
        if (insertRow(perYear, QStringLiteral("masolin"),
                      {{QStringLiteral("nam_dasgah1"), name},
                       {QStringLiteral("nam_dasgah2"), QStringLiteral("دفتر بودجه")},
                       {QStringLiteral("sal"), settings.fiscalYear()},
                       {QStringLiteral("date"), QString()},
                       {QStringLiteral("send_sms"), QStringLiteral("False")}},
                      error) < 0)
            return false;
    }
    // The administrator signs in with the master password; his own row must exist with the sign-in right. His
    // password column stays empty, and an empty stored password never signs in, so only the master password opens it.
    const auto admin = settings.plainSecret(Secret::AdminSignInName);
    if (!admin || admin->isEmpty()) return true;
    const qint64 rows =
        countWhere(perYear, QStringLiteral("user_pas"), Condition::equals(QStringLiteral("user name"), *admin), error);
    if (rows < 0) return false;
    if (rows == 0 && insertRow(perYear, QStringLiteral("user_pas"),
                               {{QStringLiteral("user name"), *admin},
                                {QStringLiteral("password"), QString(QLatin1String(""))},
                                {QStringLiteral("insert"), QStringLiteral("true")},
                                {QStringLiteral("delet"), QStringLiteral("true")},
                                {QStringLiteral("read"), QStringLiteral("true")},
                                {QStringLiteral("all"), QStringLiteral("true")},
                                {QStringLiteral("tabe"), QStringLiteral("false")},
                                {QStringLiteral("shahrstan"), QStringLiteral("1")},
                                {QStringLiteral("image"), QString()},
                                {QStringLiteral("vahed"), QStringLiteral("اعتبارات")},
                                {QStringLiteral("ac_kardis"), QStringLiteral("true")},
                                {QStringLiteral("menu"), QStringLiteral("False")}},
                               error) < 0)
        return false;
    return true;
}

bool Installation::prepareEmbeddedDatabase(Connections &connections, DatabaseRole role, const QString &year,
                                           const InstallationSettings &settings, bool create, QString *error) {
    Engine engine = Engine::Sqlite;
    switch (role) {
    case DatabaseRole::PerYear:
        engine = settings.perYearEngine();
        break;
    case DatabaseRole::Contracts:
        engine = settings.contractsEngine();
        break;
    case DatabaseRole::Tracking:
        engine = settings.trackingEngine();
        break;
    case DatabaseRole::Review:
        engine = settings.reviewEngine();
        break;
    case DatabaseRole::EarlierYear:
        engine = settings.earlierYearsEngine();
        break;
    }
    if (engine != Engine::Sqlite) return true; // a server database is made by its administrator, not by the program

    auto target = connections.connectionTarget(role, year);
    if (!target) {
        QString why;
        switch (role) {
        case DatabaseRole::PerYear:
            perYearTarget(connections.edition(), settings, QString(), &why);
            break;
        case DatabaseRole::Contracts:
            contractsTarget(connections.edition(), settings, &why);
            break;
        default:
            why = QStringLiteral("تنظيمات پايگاه داده %1 ناقص است").arg(leftToRight(databaseRoleName(role, year)));
        }
        if (error) *error = why;
        return false;
    }
    target->readOnly = false;
    // The first start makes the file; later an existing file only gets what a newer program added to it.
    target->mustExist = !create;
    const QString name = QStringLiteral("vartash_setup_") + databaseRoleName(role, year);
    bool ok = false;
    {
        if (!openConnection(name, *target, error)) {
            QSqlDatabase::removeDatabase(name);
            return false;
        }
        QSqlDatabase db = QSqlDatabase::database(name, false);
        const SchemaResult r = ensureSchema(db, role);
        // Every start checks the journal; a file another workstation holds open meanwhile keeps its mode until a
        // later start. The review database is only read.
        QString journalError;
        if (role != DatabaseRole::Review)
            ensureJournalMode(db, journalModeFor(QFileInfo(target->sqliteFile).absolutePath()), &journalError);
        if (!r.ok()) {
            if (error) *error = r.error;
        } else if (role == DatabaseRole::PerYear) {
            ok = ensureStartRows(db, settings, error);
        } else if (role == DatabaseRole::EarlierYear) {
            QString ignored;
            const qint64 n = countWhere(db, QStringLiteral("masolin"), Condition(), &ignored);
            ok = n > 0 || insertRow(db, QStringLiteral("masolin"), {{QStringLiteral("sal"), year}}, error) >= 0;
        } else {
            ok = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok && error)
        *error =
            databaseFileFailureMessage(target->sqliteFile, *error, QStringLiteral("فايل پايگاه داده %1 آماده نشد"));
    return ok;
}

std::unique_ptr<Installation> Installation::openOrCreate(const QString &homeDir, QString *error) {
    // Everything a first start creates (folders, start files, settings, data files) is its owner's only.
    const OwnerOnlyFiles ownerOnly;
    std::unique_ptr<Installation> inst(new Installation);
    inst->m_home = QDir(homeDir).absolutePath();
    if (!QDir().mkpath(inst->m_home)) {
        if (error) *error = QStringLiteral("پوشه نصب %1 ساخته نشد").arg(nativePath(inst->m_home));
        return nullptr;
    }
    inst->m_settings = std::make_unique<InstallationSettings>(inst->m_home);
    InstallationSettings &settings = *inst->m_settings;
    // A first start is one that finds no data file at all. Where data files exist, the settings file holds the
    // installation's secrets: one that is lost, emptied, cut or overwritten is never filled in with the shipped
    // values (publicly known ones), and nothing is written before it is put back.
    const bool holdsData = settings.holdsDataFiles();
    const QString stopped = kStopped + QStringLiteral(". ");
    // A settings file that cannot be read is reported as such and left as it is.
    if (!settings.readError().isEmpty()) {
        if (error) *error = settings.readError() + stopped + settingsRestoreHint();
        return nullptr;
    }
    const QStringList missing = settings.missingSecrets();
    if (holdsData && !settings.dataFilesCreated()) {
        QStringList keys;
        for (const QString &name : missing) keys << leftToRight(QStringLiteral("Secrets/") + name);
        keys << leftToRight(InstallationSettings::dataFilesCreatedKey());
        if (error)
            *error = QStringLiteral("فايل تنظيمات %1 نيست يا كامل نيست (كليد %2 را ندارد)، ولي فايل هاي داده برنامه "
                                    "هست")
                         .arg(nativePath(settings.filePath()), keys.join(QStringLiteral("، "))) +
                     stopped + settingsRestoreHint();
        return nullptr;
    }
    // Only the first start of an installation makes its data files and fills in the shipped secrets. Later a
    // missing secret would silently bring back the shipped value (a changed master password would revert), so the
    // start stops and says which, and a missing data file stops it too (see below).
    const bool firstStart = !settings.dataFilesCreated();
    if (!firstStart) {
        if (!missing.isEmpty()) {
            QStringList keys;
            for (const QString &name : missing) keys << leftToRight(name);
            if (error)
                *error = QStringLiteral("كليد %1 در فايل تنظيمات %2 نيست؛ برنامه اجرا نمي شود. مقدار آن را با دستور "
                                        "%3 تعيين كنيد")
                             .arg(keys.join(QStringLiteral("، ")), nativePath(settings.filePath()),
                                  leftToRight(QStringLiteral("--set-secret")));
            return nullptr;
        }
        // Nothing is made or written before every data file is known to be there.
        bool readable = false;
        const QString idText = readWholeFile(QDir(inst->m_home).absoluteFilePath(idFileName()), &readable);
        const Edition *edition = readable ? findEdition(idText) : nullptr;
        const Connections probe(edition, settings, QString(), QStringLiteral("vartash_probe"));
        for (DatabaseRole role : embeddedRoles(edition)) {
            const auto target = probe.connectionTarget(role);
            if (target && target->engine == Engine::Sqlite && !QFileInfo(target->sqliteFile).isFile()) {
                if (error)
                    *error = missingDatabaseFileMessage(target->sqliteFile) +
                             QStringLiteral("؛ برنامه اجرا نمي شود و فايلي ساخته نشد");
                return nullptr;
            }
        }
        // Nor before each is known to be a database the start can use, in a folder it can write in. The review
        // database and earlier years are only read; a read-only copy of them is theirs to keep.
        QStringList folders;
        const auto check = [&](const std::optional<ConnectionTarget> &target, bool writes) {
            if (!target || target->engine != Engine::Sqlite || !QFileInfo(target->sqliteFile).isFile()) return true;
            const QString problem = dataFileProblem(target->sqliteFile, writes);
            if (!problem.isEmpty()) {
                if (error) *error = problem;
                return false;
            }
            const QString folder = QFileInfo(target->sqliteFile).absolutePath();
            if (writes && !folders.contains(folder)) folders << folder;
            return true;
        };
        for (DatabaseRole role : embeddedRoles(edition))
            if (!check(probe.connectionTarget(role), role != DatabaseRole::Review)) return nullptr;
        for (const QString &year : settings.earlierYears())
            if (!check(probe.connectionTarget(DatabaseRole::EarlierYear, year), false)) return nullptr;
        for (const QString &folder : folders) {
            const QString problem = dataFolderWriteProblem(folder);
            if (!problem.isEmpty()) {
                if (error) *error = problem;
                return nullptr;
            }
        }
    }
    keepToOwner(inst->m_home);
    if (!settings.writeMissingDefaults()) {
        if (error) *error = QStringLiteral("فايل تنظيمات %1 نوشته نشد").arg(nativePath(settings.filePath()));
        return nullptr;
    }
    const QString idPath = QDir(inst->m_home).absoluteFilePath(idFileName());
    if (!writeFileIfMissing(idPath, QByteArrayLiteral("vorn"), error)) return nullptr;
    bool ok = false;
    inst->m_idText = readWholeFile(idPath, &ok);
    inst->m_edition = findEdition(inst->m_idText);
    if (inst->m_edition) {
        const QString serverFile = serverNameFilePath(*inst->m_edition, settings);
        const QString pictureFile = pictureListFilePath(*inst->m_edition, settings);
        // Start files are made only inside the installation folder; a shared folder elsewhere is not ours to write.
        if (isInside(serverFile, inst->m_home) &&
            !writeFileIfMissing(serverFile, QByteArrayLiteral("localhost"), error))
            return nullptr;
        if (isInside(pictureFile, inst->m_home)) {
            const QString pictures =
                QDir(inst->m_home).absoluteFilePath(QStringLiteral("data/Image")) + QLatin1Char('/');
            QDir().mkpath(pictures);
            if (!writeFileIfMissing(pictureFile, pictures.toUtf8(), error)) return nullptr;
        }
        inst->m_serverNameText = readWholeFile(serverFile, &ok);
        if (!ok) inst->m_startFileError = QStringLiteral("فايل %1 خوانده نشد").arg(nativePath(serverFile));
    } else {
        inst->m_startFileError =
            QStringLiteral("شناسه نسخه برنامه در فايل %1 شناخته نشد").arg(leftToRight(idFileName()));
    }

    // Every database on the embedded engine gets its file (first start only), its tables and its start rows.
    Connections setup(inst->m_edition, settings, inst->m_serverNameText, QStringLiteral("vartash_setup"));
    for (DatabaseRole role : embeddedRoles(inst->m_edition))
        if (!prepareEmbeddedDatabase(setup, role, QString(), settings, firstStart, error)) return nullptr;
    // An earlier year is made with the installation; a year named later is not made here: the screens that read it
    // say that its file is missing.
    for (const QString &year : settings.earlierYears()) {
        const auto target = setup.connectionTarget(DatabaseRole::EarlierYear, year);
        if (!firstStart && target && target->engine == Engine::Sqlite && !QFileInfo(target->sqliteFile).isFile())
            continue;
        if (!prepareEmbeddedDatabase(setup, DatabaseRole::EarlierYear, year, settings, firstStart, error))
            return nullptr;
    }
    if (firstStart) {
        settings.setValue(InstallationSettings::dataFilesCreatedKey(), true);
        if (!settings.sync()) {
            if (error) *error = QStringLiteral("فايل تنظيمات %1 نوشته نشد").arg(nativePath(settings.filePath()));
            return nullptr;
        }
    }
    return inst;
}

Installation::~Installation() = default;

Connections &Installation::connections() {
    if (!m_connections) m_connections = std::make_unique<Connections>(m_edition, *m_settings, m_serverNameText);
    return *m_connections;
}

} // namespace vartash::db
