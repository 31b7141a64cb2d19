/*
 * Turns the installation's settings and edition into open Qt SQL connections, on SQLite files or
 * on SQL Server through FreeTDS. A target function per database role resolves the settings to a
 * ConnectionTarget, or fails with a message. openConnection registers a Qt connection for a
 * target, and openConfigured opens it and runs the per-connection set-up, which a copy from
 * openCopyOfConnection needs just as much. Connections does all this on the first request for a
 * role and remembers the names it registered, so that closeAll can remove them. The other
 * functions explain why a database file cannot be used and manage SQLite's journal mode.
 */
#include "db/connections.h"
#include "common/bidi_text.h"

#include "db/editions.h"
#include "db/name_function.h"
#include "db/owner_only_files.h"
#include "db/run_journal.h"
#include "db/settings_file.h"
#include "db/server_session.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vartash::db {

namespace {

// A password p;w}1 comes out as {p;w}}1}, while a plain word passes unchanged. The backslash is
// not among the characters that call for braces, so host\instance stays bare in the SERVER key.
QString braced(const QString &value) {
    // ODBC values with separators are wrapped in braces, a closing brace doubled, so a value cannot add keys.
    if (value.contains(QRegularExpression(QStringLiteral("[;{}=\\s\\[\\]()',?*!@]")))) {
        QString v = value;
        v.replace(QLatin1Char('}'), QLatin1String("}}"));
        return QLatin1Char('{') + v + QLatin1Char('}');
    }
    return value;
}

QString sqliteFile(const InstallationSettings &settings, const QString &catalog) {
    return settings.sqliteFile(catalog);
}

// `what` is the database's name as the user knows it and goes into the message, since several
// settings hold a server name and the user must know which one to correct.
std::optional<ServerName> serverFromSetting(const QString &text, const QString &what, QString *error) {
    auto server = parseServerName(text);
    if (!server && error) *error = QStringLiteral("نام سرور %1 در تنظيمات معتبر نيست").arg(what);
    return server;
}

// Two failures are told apart because their remedies differ: the secret is absent from the
// settings file, or it is there but cannot be had back as plain text. *out is written on success
// alone, so a caller's target keeps its password field as it was after a failure.
bool dbPassword(const InstallationSettings &settings, Secret secret, QString *out, QString *error) {
    if (!settings.hasSecret(secret)) {
        if (error)
            *error =
                QStringLiteral("رمز ورود پايگاه داده (%1) در فايل تنظيمات نيست").arg(leftToRight(secretName(secret)));
        return false;
    }
    const auto clear = settings.plainSecret(secret);
    if (!clear) {
        if (error)
            *error = QStringLiteral("رمز ورود پايگاه داده (%1) در تنظيمات به صورت درهم ذخيره شده و قابل استفاده نيست")
                         .arg(leftToRight(secretName(secret)));
        return false;
    }
    *out = *clear;
    return true;
}

} // namespace

// The role's part of a Qt connection name. The year counts for EarlierYear alone, so that each
// year gets a connection of its own (year_83, year_84); for the other roles it is ignored. These
// names have to stay distinct, or two roles would share one connection.
QString databaseRoleName(DatabaseRole role, const QString &year) {
    switch (role) {
    case DatabaseRole::PerYear:
        return QStringLiteral("per_year");
    case DatabaseRole::Contracts:
        return QStringLiteral("contracts");
    case DatabaseRole::Tracking:
        return QStringLiteral("tracking");
    case DatabaseRole::Review:
        return QStringLiteral("review");
    case DatabaseRole::EarlierYear:
        return QStringLiteral("year_") + year;
    }
    // Reached only by a value outside the enum. There is no default label, so the compiler can
    // warn when a new role is not handled above.
    return QString();
}

// Writes the form parseServerName reads, such as localhost\SQL1,1433. An empty instance or a port
// of 0 is left out together with its separator.
QString ServerName::text() const {
    QString t = host;
    if (!instance.isEmpty()) t += QLatin1Char('\\') + instance;
    if (port > 0) t += QLatin1Char(',') + QString::number(port);
    return t;
}

// Reads host[\instance][,port] with blanks around it allowed. For example .\SQL1,1433 gives host
// localhost, instance SQL1 and port 1433. The strict pattern also keeps separators such as ; and =
// out of the connection text built from the parts.
std::optional<ServerName> parseServerName(const QString &fileText) {
    const QString text = fileText.trimmed();
    static const QRegularExpression re(QStringLiteral(
        "^(\\.|\\(local\\)|[A-Za-z0-9](?:[A-Za-z0-9._-]{0,252}))(?:\\\\([A-Za-z0-9_$#-]{1,64}))?(?:,([0-9]{1,5}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    ServerName s;
    s.host = m.captured(1);
    // Both are SQL Server's own shorthands for this machine. FreeTDS needs a host name it can
    // resolve, hence localhost.
    if (s.host == QLatin1String(".") || s.host == QLatin1String("(local)")) s.host = QStringLiteral("localhost");
    s.instance = m.captured(2);
    if (!m.captured(3).isEmpty()) {
        s.port = m.captured(3).toInt();
        // The pattern admits one to five digits, so 0 and 70000 get as far as this and are refused
        // here. An absent port skips the check and keeps the field's default.
        if (s.port < 1 || s.port > 65535) return std::nullopt;
    }
    return s;
}

// The result holds the password in clear when a login is used, so it must not reach a log or a
// message; describe() is the form to show. With no driver configured, the first call may wait for
// detectFreeTdsDriver to run its process.
QString ConnectionTarget::odbcConnectionText() const {
    QStringList parts;
    const QString driver = odbcDriver.isEmpty() ? detectFreeTdsDriver() : odbcDriver;
    parts << QStringLiteral("DRIVER={%1}").arg(driver);
    // A port already singles out one SQL Server instance, so the instance name is dropped when
    // both are set: host db1, instance SQL1 and port 1500 give SERVER=db1;PORT=1500. Without a
    // port the instance name goes to the driver, which has to look its port up.
    if (server.port > 0) {
        parts << QStringLiteral("SERVER=") + braced(server.host);
        parts << QStringLiteral("PORT=") + QString::number(server.port);
    } else if (!server.instance.isEmpty()) {
        parts << QStringLiteral("SERVER=") + braced(server.host + QLatin1Char('\\') + server.instance);
    } else {
        parts << QStringLiteral("SERVER=") + braced(server.host);
    }
    if (!catalog.isEmpty()) parts << QStringLiteral("DATABASE=") + braced(catalog);
    if (integratedSecurity) {
        parts << QStringLiteral("Trusted_Connection=Yes");
    } else {
        parts << QStringLiteral("UID=") + braced(userId);
        parts << QStringLiteral("PWD=") + braced(password);
    }
    // FreeTDS options: the protocol version to speak, and the character set in which text is
    // exchanged with the program, needed for Persian text to arrive whole.
    parts << QStringLiteral("TDS_Version=7.3") << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(QLatin1Char(';'));
}

// For display. The password is replaced by a fixed run of stars that does not give its length
// away, and is left out when empty, which shows that none was set. Values are not braced here, so
// the text cannot serve as a connection text.
QString ConnectionTarget::describe() const {
    if (engine == Engine::Sqlite) return QStringLiteral("SQLite: ") + sqliteFile;
    QStringList parts;
    parts << QStringLiteral("Data Source=") + server.text() << QStringLiteral("Initial Catalog=") + catalog;
    if (integratedSecurity) {
        parts << QStringLiteral("Integrated Security=SSPI");
    } else {
        parts << QStringLiteral("User ID=") + userId;
        if (!password.isEmpty()) parts << QStringLiteral("Password=****");
    }
    return parts.join(QLatin1Char(';'));
}

// The edition decides the catalog name, the instance and the way of logging in, so nothing can be
// built without one. On SQLite the function returns early: server name, template and password play
// no part there, and a bad server name file does no harm.
std::optional<ConnectionTarget> perYearTarget(const Edition *edition, const InstallationSettings &settings,
                                              const QString &serverNameText, QString *error) {
    if (!edition) {
        if (error)
            *error = QStringLiteral("شناسه نسخه برنامه در فايل %1 شناخته نشد؛ رشته اتصال ساخته نشد")
                         .arg(leftToRight(idFileName()));
        return std::nullopt;
    }
    ConnectionTarget target;
    target.role = DatabaseRole::PerYear;
    target.engine = settings.perYearEngine();
    target.catalog = settings.perYearCatalog(edition->id);
    target.loginTimeoutSeconds = settings.loginTimeoutSeconds();
    if (target.engine == Engine::Sqlite) {
        target.sqliteFile = sqliteFile(settings, target.catalog);
        // Makes openConnection refuse a missing file, where SQLite would otherwise create an empty
        // one.
        target.mustExist = true;
        return target;
    }
    auto server = parseServerName(serverNameText);
    if (!server) {
        if (error) *error = QStringLiteral("نام سرور در فايل \"Server Name.txt\" معتبر نيست");
        return std::nullopt;
    }
    // An edition with a suffix brings its own instance, so the file may name only the host and
    // perhaps a port. With suffix \SQL1, db1 becomes db1\SQL1, while db1\OTHER is refused because
    // the two names would contradict each other.
    if (!edition->instanceSuffix.isEmpty()) {
        if (!server->instance.isEmpty()) {
            if (error) *error = QStringLiteral("نام سرور در فايل \"Server Name.txt\" نبايد نام نمونه داشته باشد");
            return std::nullopt;
        }
        server->instance = edition->instanceSuffix.mid(1); // the suffix is "\" + instance
    }
    target.server = *server;
    const ConnectionTemplate &t = edition->perYearTemplate;
    target.integratedSecurity = t.integratedSecurity;
    target.userId = t.userId;
    // A key marked Login takes its user from the settings, which overrides the user id of the
    // template set just above. The order of the two matters.
    for (const TemplateKey &k : t.keys)
        if (k.fill == TemplateKey::Login) target.userId = settings.makerLogin();
    if (t.hasPassword) {
        const auto secret = secretFromName(edition->secretName);
        if (!secret || !dbPassword(settings, *secret, &target.password, error)) return std::nullopt;
    }
    return target;
}

namespace {

// A database on a server the settings fix: a file of the embedded installation, or the named server
// with the login and password secret given (Windows authentication when no secret is named).
std::optional<ConnectionTarget> fixedServerTarget(ConnectionTarget target, const InstallationSettings &settings,
                                                  const QString &serverSetting, const QString &what,
                                                  const QString &login, std::optional<Secret> password,
                                                  QString *error) {
    // The caller has already set role, engine and catalog in `target`, which is passed by value;
    // here the remaining fields are filled in. The catalog must be set beforehand because the
    // SQLite file name is derived from it.
    target.loginTimeoutSeconds = settings.loginTimeoutSeconds();
    if (target.engine == Engine::Sqlite) {
        target.sqliteFile = sqliteFile(settings, target.catalog);
        target.mustExist = true;
        return target;
    }
    auto server = serverFromSetting(serverSetting, what, error);
    if (!server) return std::nullopt;
    target.server = *server;
    // No secret means Windows authentication, and `login` is then ignored, which is why
    // contractsTarget can pass an empty one.
    if (!password) {
        target.integratedSecurity = true;
        return target;
    }
    target.userId = login;
    if (!dbPassword(settings, *password, &target.password, error)) return std::nullopt;
    return target;
}

} // namespace

// An edition is required even for SQLite, because its `contracts` choice selects the catalog as
// well as the server and the way of logging in.
std::optional<ConnectionTarget> contractsTarget(const Edition *edition, const InstallationSettings &settings,
                                                QString *error) {
    if (!edition) {
        if (error)
            *error = QStringLiteral("شناسه نسخه برنامه در فايل %1 شناخته نشد؛ رشته اتصال ساخته نشد")
                         .arg(leftToRight(idFileName()));
        return std::nullopt;
    }
    ConnectionTarget target;
    target.role = DatabaseRole::Contracts;
    target.engine = settings.contractsEngine();
    const QString what = QStringLiteral("قراردادها");
    if (edition->contracts == ContractsConnectionChoice::KelmutLogin) {
        target.catalog = settings.contractsCatalog();
        return fixedServerTarget(target, settings, settings.kelmutContractsServer(), what, settings.makerLogin(),
                                 Secret::DbPasswordKelmut, error);
    }
    // vorn's fixed text, which the other editions keep unchanged: Windows authentication.
    target.catalog = settings.vornContractsCatalog();
    return fixedServerTarget(target, settings, settings.vornContractsServer(), what, QString(), std::nullopt, error);
}

// Takes no edition: server, login and catalog come from the settings alone, so this target can be
// built even when the edition was not recognised.
std::optional<ConnectionTarget> trackingTarget(const InstallationSettings &settings, QString *error) {
    ConnectionTarget target;
    target.role = DatabaseRole::Tracking;
    target.engine = settings.trackingEngine();
    target.catalog = settings.trackingCatalog();
    return fixedServerTarget(target, settings, settings.trackingServer(), QStringLiteral("پيگيري اسناد"),
                             settings.trackingLogin(), Secret::DbPasswordTracking, error);
}

std::optional<ConnectionTarget> reviewTarget(const InstallationSettings &settings, QString *error) {
    ConnectionTarget target;
    target.role = DatabaseRole::Review;
    // Takes effect for SQLite in openConnection: permission to read the file is then enough, and
    // the file is opened with SQLite's read-only flag, which also makes openConfigured skip
    // finishCutRuns.
    target.readOnly = true;
    target.engine = settings.reviewEngine();
    target.catalog = settings.reviewCatalog();
    // Same server and login as the contracts text of kelmut, with a catalog of its own.
    return fixedServerTarget(target, settings, settings.kelmutContractsServer(), QStringLiteral("رسيدگي"),
                             settings.makerLogin(), Secret::DbPasswordKelmut, error);
}

// The year becomes part of the catalog lookup and of the connection name, so its form is checked
// first: 83 passes, while 1383, an empty text or Persian digits are refused.
std::optional<ConnectionTarget> earlierYearTarget(const InstallationSettings &settings, const QString &year,
                                                  QString *error) {
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    if (!twoDigits.match(year).hasMatch()) {
        if (error) *error = QStringLiteral("سال مالي %1 معتبر نيست").arg(leftToRight(year));
        return std::nullopt;
    }
    ConnectionTarget target;
    target.role = DatabaseRole::EarlierYear;
    target.year = year;
    target.engine = settings.earlierYearsEngine();
    target.catalog = settings.earlierYearCatalog(year);
    return fixedServerTarget(target, settings, settings.earlierYearsServer(), QStringLiteral("سالهاي قبل"),
                             settings.earlierYearsLogin(), Secret::DbPasswordEarlierYears, error);
}

// The answer is worked out once per process and then kept, so a driver installed while the program
// runs is noticed after a restart. It tries the name registered with unixODBC first, then the
// usual library paths, since DRIVER= accepts either. If neither is found it still returns the name
// FreeTDS, and the failure shows up when the connection is opened.
QString detectFreeTdsDriver() {
    static const QString driver = [] {
        QProcess p;
        p.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
        // False when odbcinst is not installed, could not start or takes longer than three
        // seconds; the search then goes on with the library paths.
        if (p.waitForFinished(3000)) {
            const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
            if (out.contains(QLatin1String("[FreeTDS]"))) return QStringLiteral("FreeTDS");
        }
        for (const char *path :
             {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so",
              "/usr/lib/odbc/libtdsodbc.so", "/usr/local/lib/libtdsodbc.so"})
            if (QFileInfo::exists(QString::fromLatin1(path))) return QString::fromLatin1(path);
        return QStringLiteral("FreeTDS");
    }();
    return driver;
}

// Returns a message when permissions keep the program from the file, or an empty text when they do
// not or when the cause lies elsewhere. An empty result therefore does not promise that the file
// exists or can be opened. The checks use the effective user (AT_EACCESS), the one that counts
// when the file is really opened.
QString fileAccessProblem(const QString &path, bool writes) {
    // The walk further down starts at "/" and joins the parts one by one, so it needs an absolute
    // path without "." or ".." in it.
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    QString blocked = file; // the file, or the folder on its way, that keeps the program out
    if (::stat(QFile::encodeName(file).constData(), &st) == 0) {
        // Only EACCES counts as a permission problem. Another error, such as EROFS on a file
        // system mounted read-only, gives an empty result and is left for the driver to report
        // when it opens the file.
        if (::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), R_OK | (writes ? W_OK : 0), AT_EACCESS) == 0 ||
            errno != EACCES)
            return {};
    } else {
        // A missing file (ENOENT) is not a matter of permissions. EACCES from stat means that some
        // folder on the way cannot be entered, and the loop below finds which.
        if (errno != EACCES) return {};
        // The first folder from "/" down that the program may not enter.
        blocked.clear();
        QString at;
        for (const QString &part : QFileInfo(file).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            at += QLatin1Char('/') + part;
            // Entering a folder needs the execute right, not the read right. For /srv/data/a.db
            // the loop tests /srv, then /srv/data, and stops at the first that refuses, since
            // nothing below it can be examined.
            if (::faccessat(AT_FDCWD, QFile::encodeName(at).constData(), X_OK, AT_EACCESS) != 0) {
                blocked = at;
                break;
            }
        }
        // If every folder lets the program in after all, for instance because the rights changed
        // in between, there is no folder to name and so no message.
        if (blocked.isEmpty() || ::stat(QFile::encodeName(blocked).constData(), &st) != 0) return {};
    }
    const bool folder = blocked != file;
    const QString what =
        folder ? QStringLiteral("فايل %1 در پوشه %2 است و برنامه اجازه باز كردن آن پوشه را ندارد")
                     .arg(leftToRight(QDir::toNativeSeparators(file)), leftToRight(QDir::toNativeSeparators(blocked)))
               : QStringLiteral("فايل %1 هست ولي برنامه اجازه %2 آن را ندارد")
                     .arg(leftToRight(QDir::toNativeSeparators(file)),
                          writes ? QStringLiteral("خواندن و نوشتن") : QStringLiteral("خواندن"));
    // A file its owner made read-only is his choice, which the caller says as such; one he cannot read is a slip.
    if (st.st_uid == ::geteuid() && !folder && writes &&
        ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), R_OK, AT_EACCESS) == 0)
        return {};
    return what + accessAdvice(file, blocked, writes);
}

QString missingDatabaseFileMessage(const QString &sqliteFile) {
    // A file that is there, only not to be read, is not missing: the network is not to blame.
    if (const QString why = fileAccessProblem(sqliteFile, false); !why.isEmpty()) return why;
    return QStringLiteral("فايل پايگاه داده %1 پيدا نشد؛ اگر پوشه داده ها روي شبكه است، اتصال آن را بررسي كنيد")
        .arg(leftToRight(QDir::toNativeSeparators(sqliteFile)));
}

// Chooses a headline by words in the driver's text, the first match winning, and adds that text on
// a second line when there is one. "attempt to write a readonly database" gives the read-only
// headline. `otherwise` is the headline for texts not recognised here; it needs a %1 for the file
// name, and an empty one means the standard "could not be opened".
QString databaseFileFailureMessage(const QString &sqliteFile, const QString &driverText, const QString &otherwise) {
    const QString file = leftToRight(QDir::toNativeSeparators(sqliteFile));
    const QString folder = leftToRight(QDir::toNativeSeparators(QFileInfo(sqliteFile).absolutePath()));
    // SQLite's texts for its result codes are fixed (sqlite3_errstr); the user reads the program's own.
    const QString t = driverText.toLower();
    QString headline;
    if (t.contains(QLatin1String("readonly")) || t.contains(QLatin1String("read-only")))
        headline = QStringLiteral("فايل پايگاه داده %1 يا پوشه آن %2 فقط خواندني است و برنامه نمي تواند در آن بنويسد")
                       .arg(file, folder);
    else if (t.contains(QLatin1String("disk is full")))
        headline = QStringLiteral("ديسك پوشه داده ها %1 پر است؛ فايل پايگاه داده %2 نوشته نمي شود").arg(folder, file);
    else if (t.contains(QLatin1String("not a database")) || t.contains(QLatin1String("malformed")))
        headline = QStringLiteral("فايل %1 پايگاه داده برنامه نيست يا آسيب ديده است؛ آن را از نسخه پشتيبان برگردانيد")
                       .arg(file);
    else if (t.contains(QLatin1String("disk i/o error")))
        headline =
            QStringLiteral("خواندن يا نوشتن فايل پايگاه داده %1 با خطاي ديسك روبرو شد (شايد ديسك پر است)").arg(file);
    else
        headline = (otherwise.isEmpty() ? QStringLiteral("فايل پايگاه داده %1 باز نشد") : otherwise).arg(file);
    return driverText.trimmed().isEmpty() ? headline : headline + QLatin1Char('\n') + driverText.trimmed();
}

namespace {

// Opens a connection whose driver, database and options are set, then runs what every connection of the program
// runs once open. `sqliteFile` is the file of a SQLite connection (empty on SQL Server); with `makeFolder` its folder
// is made when missing.
bool openConfigured(QSqlDatabase db, const QString &sqliteFile, bool makeFolder, QString *error) {
    // The driver name is asked rather than a target, because a cloned connection comes here
    // without one.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    // The inner block limits the owner-only guard to making the folder and opening the file; the
    // set-up after it runs without the guard.
    bool opened = false;
    {
        // A new SQLite file (and the journals SQLite later makes with its rights) is its owner's only.
        const OwnerOnlyFiles ownerOnly;
        if (sqlite && makeFolder) QDir().mkpath(QFileInfo(sqliteFile).absolutePath());
        opened = db.open();
    }
    if (!opened) {
        // The driver's own message, never the connection text (it may hold the password).
        if (error)
            *error = sqlite ? databaseFileFailureMessage(sqliteFile, db.lastError().text())
                            : QStringLiteral("اتصال به پايگاه داده برقرار نشد:\n") + db.lastError().text();
        // The connection stays registered after a failure, and its database name may be a
        // connection text with the password in it, so it is cleared. openConnection sets the name
        // afresh on the next attempt.
        db.setDatabaseName(QString());
        return false;
    }
    QSqlQuery q(db);
    if (sqlite) {
        // LIKE compares letters exactly, as the binary collation does on SQL Server.
        q.exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
        addNameFunction(db);
        // A write over several files that a cut program left half committed is finished before anything is read.
        if (!db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))) finishCutRuns(sqliteFile);
    } else {
        for (const QString &statement : serverSessionStatements()) q.exec(statement);
        // Whether reports may read in a snapshot on this connection; an unreadable answer means they do not.
        checkSnapshotIsolation(db);
    }
    return true;
}

} // namespace

// An open connection of this name is returned as it is, without comparing its target. To move a
// name to another server or file, close it first.
bool openConnection(const QString &connectionName, const ConnectionTarget &target, QString *error) {
    if (QSqlDatabase::contains(connectionName)) {
        // The false keeps Qt from opening the connection by itself, which would bypass the file
        // checks and the set-up in openConfigured.
        QSqlDatabase existing = QSqlDatabase::database(connectionName, false);
        if (existing.isOpen()) return true;
    }
    const bool sqlite = target.engine == Engine::Sqlite;
    // SQLite would make an empty file in place of a missing one, and the user would type into it.
    if (sqlite && target.mustExist && !QFileInfo(target.sqliteFile).isFile()) {
        if (error) *error = missingDatabaseFileMessage(target.sqliteFile);
        return false;
    }
    // One that is there but not the program's to open is said so, not as a file the driver could not open.
    if (const QString why = sqlite ? fileAccessProblem(target.sqliteFile, !target.readOnly) : QString();
        !why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    // A name left registered by a failed attempt is used again; adding it a second time would make
    // Qt replace the old connection with a warning.
    QSqlDatabase db =
        QSqlDatabase::contains(connectionName)
            ? QSqlDatabase::database(connectionName, false)
            : QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), connectionName);
    if (!db.isValid()) {
        if (error) *error = QStringLiteral("راه انداز پايگاه داده در دسترس نيست: ") + (sqlite ? "QSQLITE" : "QODBC");
        return false;
    }
    if (sqlite) {
        db.setDatabaseName(target.sqliteFile);
        // Makes SQLite wait this long for another connection's lock before it reports the database
        // as busy.
        const QString wait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        // SQLite cannot create a file under the read-only flag, so the flag is set only for a file
        // that is already there.
        db.setConnectOptions(target.readOnly && QFileInfo::exists(target.sqliteFile)
                                 ? wait + QStringLiteral(";QSQLITE_OPEN_READONLY")
                                 : wait);
    } else {
        db.setDatabaseName(target.odbcConnectionText());
        const int t = target.loginTimeoutSeconds > 0 ? target.loginTimeoutSeconds : 5;
        // A single arg() call fills both places of %1, so login and connection share one limit, 5
        // seconds when the target gives none.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(t));
        // decimal(18,0) amounts arrive as exact text, never through a double that would round 18 digits.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    return openConfigured(db, sqlite ? target.sqliteFile : QString(), true, error);
}

// The clone takes over driver, database name and options but is neither open nor set up, so it
// goes through openConfigured like any other. It is not entered in a Connections object, so
// closeAll does not reach it and the caller has to close and remove it.
bool openCopyOfConnection(const QString &sourceName, const QString &connectionName, QString *error) {
    QSqlDatabase db = QSqlDatabase::cloneDatabase(sourceName, connectionName);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("راه انداز پايگاه داده در دسترس نيست: ") +
                     QSqlDatabase::database(sourceName, false).driverName();
        return false;
    }
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    // The source's file is there already: nothing is made for the copy.
    return openConfigured(db, sqlite ? db.databaseName() : QString(), false, error);
}

// Compares beginnings, so that nfs also covers nfs4 and smb covers smb3; ext4 or btrfs match
// nothing. A new entry must not be the start of a local file system's name.
bool isNetworkFileSystem(const QByteArray &fileSystemType) {
    const QByteArray type = fileSystemType.toLower();
    for (const char *network : {"nfs", "cifs", "smb", "9p", "afs", "ceph", "glusterfs", "fuse.sshfs"})
        if (type.startsWith(network)) return true;
    return false;
}

// SQLite's write-ahead log relies on memory shared between the processes using the file, which
// does not work across machines on a network folder; there the rollback journal is used. A folder
// whose storage cannot be determined counts as local.
JournalMode journalModeFor(const QString &dataFolder) {
    const QStorageInfo storage(dataFolder);
    return storage.isValid() && isNetworkFileSystem(storage.fileSystemType()) ? JournalMode::RollbackJournal
                                                                              : JournalMode::WriteAheadLog;
}

// True only when the file is confirmed to be in the wanted mode. It asks before it changes
// anything, because write-ahead mode is remembered in the file and a change needs the database to
// itself.
bool ensureJournalMode(const QSqlDatabase &db, JournalMode mode, QString *error) {
    const QString wanted = mode == JournalMode::WriteAheadLog ? QStringLiteral("wal") : QStringLiteral("delete");
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next()) {
        if (error) *error = sqlErrorText(q.lastError());
        return false;
    }
    if (q.value(0).toString().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    // The finished read must let go of the database first, or this connection's own open statement
    // could stand in the way of the change.
    q.finish();
    // The pragma answers with the mode the file keeps afterwards.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = ") + wanted) || !q.next()) {
        if (error) *error = sqlErrorText(q.lastError());
        return false;
    }
    // The statement can succeed and still answer with the old mode, so success is judged by the
    // answer; a different mode is reported as a busy database.
    if (q.value(0).toString().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    if (error) *error = databaseBusyText();
    return false;
}

// Opens nothing; connections are made on first use. A null edition is accepted: the per-year and
// contracts databases then fail with a message, while the other roles still work.
Connections::Connections(const Edition *edition, const InstallationSettings &settings, const QString &serverNameText,
                         const QString &prefix)
    : m_edition(edition), m_settings(settings), m_serverNameText(serverNameText), m_prefix(prefix) {}

Connections::~Connections() {
    closeAll();
}

// With prefix main, the earlier year 83 is main_year_83. Qt's connection names are shared by the
// whole process, so two Connections objects alive together need different prefixes, or they would
// use and close each other's connections.
QString Connections::connectionName(DatabaseRole role, const QString &year) const {
    return m_prefix + QLatin1Char('_') + databaseRoleName(role, year);
}

// Resolves the target without opening anything. The reason for a failure is dropped and
// m_lastError stays untouched; database() is the call that reports it. The result may carry the
// password.
std::optional<ConnectionTarget> Connections::connectionTarget(DatabaseRole role, const QString &year) const {
    QString ignored;
    switch (role) {
    case DatabaseRole::PerYear:
        return perYearTarget(m_edition, m_settings, m_serverNameText, &ignored);
    case DatabaseRole::Contracts:
        return contractsTarget(m_edition, m_settings, &ignored);
    case DatabaseRole::Tracking:
        return trackingTarget(m_settings, &ignored);
    case DatabaseRole::Review:
        return reviewTarget(m_settings, &ignored);
    case DatabaseRole::EarlierYear:
        return earlierYearTarget(m_settings, year, &ignored);
    }
    return std::nullopt;
}

// Opens the role's database on first use and hands out the same connection afterwards. On failure
// it returns an invalid QSqlDatabase and leaves the reason in m_lastError. Handing out an open
// connection does not clear that text, so it means something only right after an invalid result.
QSqlDatabase Connections::database(DatabaseRole role, const QString &year) {
    const QString name = connectionName(role, year);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) return db;
    }
    QString error;
    std::optional<ConnectionTarget> s;
    switch (role) {
    case DatabaseRole::PerYear:
        s = perYearTarget(m_edition, m_settings, m_serverNameText, &error);
        break;
    case DatabaseRole::Contracts:
        s = contractsTarget(m_edition, m_settings, &error);
        break;
    case DatabaseRole::Tracking:
        s = trackingTarget(m_settings, &error);
        break;
    case DatabaseRole::Review:
        s = reviewTarget(m_settings, &error);
        break;
    case DatabaseRole::EarlierYear:
        s = earlierYearTarget(m_settings, year, &error);
        break;
    }
    if (!s) {
        m_lastError = error;
        return QSqlDatabase();
    }
    // Registered before opening, so that a failed attempt's connection name is removed with the others.
    if (!m_opened.contains(name)) m_opened << name;
    if (!openConnection(name, *s, &error)) {
        m_lastError = error;
        return QSqlDatabase();
    }
    m_lastError.clear();
    return QSqlDatabase::database(name, false);
}

QSqlDatabase Connections::perYear() {
    return database(DatabaseRole::PerYear);
}
QSqlDatabase Connections::contracts() {
    return database(DatabaseRole::Contracts);
}
QSqlDatabase Connections::tracking() {
    return database(DatabaseRole::Tracking);
}
QSqlDatabase Connections::review() {
    return database(DatabaseRole::Review);
}
QSqlDatabase Connections::earlierYear(const QString &yearTwoDigits) {
    return database(DatabaseRole::EarlierYear, yearTwoDigits);
}

// Connections handed out by database() stop working here, so callers must have let go of them and
// of their queries. A later database() call opens a new one.
void Connections::closeAll() {
    for (const QString &name : std::as_const(m_opened)) {
        {
            // This handle has to be gone before removeDatabase, or Qt warns that the connection is
            // still in use; the inner block sees to that. For a name whose attempt failed before
            // it was registered with Qt, the handle is invalid and closing it does nothing.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    m_opened.clear();
}

} // namespace vartash::db
