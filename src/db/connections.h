#pragma once

#include "db/dialect.h"
#include "db/settings.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vartash::db {

struct Edition;

// The databases the program reaches.
enum class DatabaseRole {
    PerYear,     // the fiscal year's credit, project, expense and base tables
    Contracts,   // gharardadha
    Tracking,    // monitor
    Review,      // asnad, read only
    EarlierYear, // the per-year database of an earlier fiscal year ("88", "87" ...)
};

QString databaseRoleName(DatabaseRole role, const QString &year = {});

// A server name as "Server Name.txt" may give it: host name or IPv4 address, optional "\instance", optional
// ",port". The text is trimmed of surrounding blanks and line breaks first. Anything else (";", "=", quotes,
// blanks inside ...) is refused, so the file cannot add keys to a connection.
struct ServerName {
    QString host;
    QString instance;     // without the backslash
    int port = 0;         // 0 = default
    QString text() const; // host[\instance][,port]
};
std::optional<ServerName> parseServerName(const QString &fileText);

// Everything needed to open one database. The password is held here only to connect; describe() masks it.
struct ConnectionTarget {
    DatabaseRole role = DatabaseRole::PerYear;
    QString year; // for EarlierYear
    Engine engine = Engine::Sqlite;
    QString sqliteFile; // Sqlite
    ServerName server;  // SqlServer: Data Source (instance suffix already applied)
    QString catalog;    // Initial Catalog
    QString userId;
    QString password;
    bool integratedSecurity = false;
    int loginTimeoutSeconds = 5;
    QString odbcDriver;    // "FreeTDS" or a driver library path; empty = detect
    bool readOnly = false; // the review database: SQLite opens it read-only
    // A database of the installation: its SQLite file must be there already. Only the first start of an
    // installation makes the files; later a missing file (an unmounted share) is refused, never made empty.
    bool mustExist = false;

    Dialect dialect() const { return engine == Engine::Sqlite ? Dialect::Sqlite : Dialect::SqlServer; }
    // The ODBC text handed to QODBC (holds the password: never show or log it).
    QString odbcConnectionText() const;
    // A text safe to show: keys in order with the password replaced by "****".
    QString describe() const;
};

// Builds the connection of each database from the edition, the settings and the server name text. On a refusal
// (unknown edition, invalid server name) returns nullopt and sets a Persian message.
std::optional<ConnectionTarget> perYearTarget(const Edition *edition, const InstallationSettings &settings,
                                              const QString &serverNameText, QString *error);
std::optional<ConnectionTarget> contractsTarget(const Edition *edition, const InstallationSettings &settings,
                                                QString *error);
std::optional<ConnectionTarget> trackingTarget(const InstallationSettings &settings, QString *error);
std::optional<ConnectionTarget> reviewTarget(const InstallationSettings &settings, QString *error);
std::optional<ConnectionTarget> earlierYearTarget(const InstallationSettings &settings, const QString &year,
                                                  QString *error);

// The ODBC driver for SQL Server: "FreeTDS" when registered with unixODBC, else the path of libtdsodbc.so.
QString detectFreeTdsDriver();

// Opens a named Qt SQL connection from its description. SQLite connections get exact (case-sensitive) LIKE and foreign
// keys off; SQL Server connections a login timeout. On failure returns false and sets the driver's message
// (never the connection text).
bool openConnection(const QString &connectionName, const ConnectionTarget &target, QString *error);
// Opens a second connection to the database of the open connection `sourceName` (same driver, database and
// options), for a thread of its own, with the same statements after opening as openConnection runs. Call it on the
// thread that uses the new connection; false with the driver's message as openConnection gives it.
bool openCopyOfConnection(const QString &sourceName, const QString &connectionName, QString *error);
// Why the program may not reach or read (with `writes`, also write) the file at `path` that is there: a link a user
// put on its path (named as the link, to be removed), it or a folder on its way is another user's (the message names
// him; no one's file is handed to the user running the program), or its mode keeps even its owner from reading it
// (and the chmod that lets him in). "" when it may, when its owner
// only made it read-only, and when nothing is there.
QString fileAccessProblem(const QString &path, bool writes);
// The message for a database file of the installation that is not there, naming it; for one that is there but not
// to be read, fileAccessProblem's.
QString missingDatabaseFileMessage(const QString &sqliteFile);
// What went wrong with a database file, in the user's words and naming it (a read-only file or folder, a full disk, a
// file that is no database or is damaged, a disk error), with the driver's own text kept as a detail line. Another
// failure gets `otherwise` (a text with %1 for the file; by default that the file could not be opened).
QString databaseFileFailureMessage(const QString &sqliteFile, const QString &driverText,
                                   const QString &otherwise = QString());

// The journal an embedded database keeps. On a local disk, write-ahead logging: a report reading and a workstation
// saving proceed together. In a folder on a network share, the rollback journal: write-ahead logging needs memory
// shared between the workstations, which a network file system does not give.
enum class JournalMode { WriteAheadLog, RollbackJournal };
// Whether a file system type (as the system names it: "nfs4", "cifs", "ext4" ...) is a network share.
bool isNetworkFileSystem(const QByteArray &fileSystemType);
JournalMode journalModeFor(const QString &dataFolder);
// Puts the database file into the mode when it keeps another; the mode stays with the file. false with *error when
// the database refused (another workstation has it open while it changes to write-ahead logging).
bool ensureJournalMode(const QSqlDatabase &db, JournalMode mode, QString *error);

// The open connections of a session, each a named QSqlDatabase ("vartash_per_year", "vartash_contracts",
// "vartash_tracking", "vartash_review", "vartash_year_88" ...). A database is opened on first use; an
// unreachable server gives the driver's message through lastError().
class Connections {
public:
    // prefix makes the connection names unique when several sessions live in one process (tests).
    Connections(const Edition *edition, const InstallationSettings &settings, const QString &serverNameText,
                const QString &prefix = QStringLiteral("vartash"));
    ~Connections(); // closes and removes its named connections
    Connections(const Connections &) = delete;
    Connections &operator=(const Connections &) = delete;

    // Each returns the open connection, or an invalid QSqlDatabase with lastError() set.
    QSqlDatabase perYear();
    QSqlDatabase contracts();
    QSqlDatabase tracking();
    QSqlDatabase review();
    QSqlDatabase earlierYear(const QString &yearTwoDigits);
    QSqlDatabase database(DatabaseRole role, const QString &year = {});

    // The connection of a role (nullopt when it cannot be built), for display and for the schema upgrade.
    std::optional<ConnectionTarget> connectionTarget(DatabaseRole role, const QString &year = {}) const;
    QString connectionName(DatabaseRole role, const QString &year = {}) const;

    const Edition *edition() const { return m_edition; }
    const InstallationSettings &settings() const { return m_settings; }
    QString lastError() const { return m_lastError; }
    void closeAll();

private:
    const Edition *m_edition;
    const InstallationSettings &m_settings;
    QString m_serverNameText;
    QString m_prefix;
    QString m_lastError;
    QStringList m_opened;
};

} // namespace vartash::db
