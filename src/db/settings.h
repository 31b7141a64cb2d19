#pragma once

#include "db/settings_file.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

namespace vartash::db {

// The built-in secrets of the system. Their defaults are the values the program always used; the INI file may
// hold each in the clear or as a salted hash (see SecretHash).
enum class Secret {
    MasterPassword,         // sign-in bypass of the rights test
    MasterPasswordDigits,   // the six-digit form some rights tests compare
    MasterPasswordPicture,  // the form the main window compares for its background picture
    RightsEditorPassword,   // typed at sign-in, opens the rights editor
    UsersCode,              // the users code of the rights editor
    ConfirmationCode,       // the four-digit code asked before deletes and edit unlocks
    GuestValue,             // three-digit value typed as both name and password
    ContractCode,           // the six-digit code asked before a contract's number changes and before its delete
    AdminSignInName,        // the built-in administrator's sign-in name
    DbPasswordKelmut,       // SQL Server password of edition kelmut's login (also its contracts/review connections)
    DbPasswordLamik,        // SQL Server password of edition lamik's login
    DbPasswordTracking,     // SQL Server password of the tracking database's login
    DbPasswordEarlierYears, // SQL Server password of the earlier-years (archive) login
};

// INI key of a secret ("Secrets/master_password"), and the name the set-secret command accepts ("master_password").
QString secretKey(Secret secret);
QString secretName(Secret secret);
std::optional<Secret> secretFromName(const QString &name);
QList<Secret> allSecrets();
// Database credentials are handed to the driver, so they can never be stored hashed.
bool secretMayBeHashed(Secret secret);

// The characters the sign-in window's name and password boxes take, and those of the prompts that ask for a code (a
// line edit's own limit).
constexpr int kSignInBoxLength = 50;
constexpr int kPromptBoxLength = 32767;
// The most characters (UTF-16 units, as a box counts them) a secret may have: no more than the box it is typed in
// takes, or it could never be typed back; 0 for none (the database passwords are never typed, only handed over).
int secretMaxLength(Secret secret);

// Engine of one database of the installation.
enum class Engine { Sqlite, SqlServer };

// The settings file of an installation: "vartash.ini" beside "id.txt". Everything the system calls a setting of the
// installation lives here; missing keys give the defaults of the embedded (SQLite) installation, except the built-in
// secrets: a secret whose key is missing is unset (it matches nothing), never the shipped value. A file that cannot
// be read is reported by readError() and is never written.
class InstallationSettings {
public:
    // Reads (or, on save, writes) <homeDir>/vartash.ini. With a lock held by the caller, every sync() writes under
    // that lock (the caller read and writes as one writer); without, each sync() takes the lock for its write.
    explicit InstallationSettings(const QString &homeDir, SettingsLock *held = nullptr);
    ~InstallationSettings();
    InstallationSettings(const InstallationSettings &) = delete;
    InstallationSettings &operator=(const InstallationSettings &) = delete;

    // Why a file was refused: for what it holds, for the way it was saved, or for its rights or place.
    enum class Refusal { None, Damaged, OtherEncoding, NotDamaged };

    static QString fileName(); // "vartash.ini"
    QString homeDir() const;
    QString filePath() const;

    // Why the file cannot be read (it is no regular file or is far too big, it cannot be opened, it is not a
    // settings text, it starts with a byte order mark, it holds a line that the settings would read otherwise than
    // the check of its keys or would not find where they look (a group nested under another group of the file), or
    // it gives a key twice in any spelling, the program may not read it, or it or its folder is one another user
    // owns or can write); "" when it can, or when there is no file yet. Every key is read and
    // written in the letters the file spells it in, so a default never goes beside a key the file holds. An
    // unreadable file is left exactly as it is and never opened again: setValue() and sync() do nothing. A link to a
    // regular file is that file: it is written in place of its target, whole, and the link stays; the target and its
    // folder are held to the same rules.
    // A file whose mode gives its owner no write is read-only, also to a user whom the system would let write it
    // (root): sync() writes nothing into it and fails, and a sync() with nothing to write leaves it as it is.
    QString readError() const { return m_readError; }
    // True when the file was refused only for the way it was saved (a byte order mark first, UTF-16): nothing in it
    // is damaged, and saving it again as plain UTF-8 is all it needs.
    bool savedInAnotherEncoding() const { return m_refusal == Refusal::OtherEncoding; }
    // True when the file was refused for what it holds (cut, overwritten, not a settings text): put back from a
    // backup or set again. A file refused for its encoding, its rights or its place is not damaged.
    bool damaged() const { return m_refusal == Refusal::Damaged; }
    // Re-reads the file when it was replaced since it was read, so that a secret changed by another process (the
    // set-secret command) counts from now on. A file that can no longer be read as above is not taken: the values
    // read before stay.
    void reload();
    // The file holds the database credentials: one left readable to others (a copy made under the usual umask) is
    // made its owner's only, as every file the program writes is (its owner's write, where he took it, stays off).
    void makeOwnerOnly();
    // Removes what writes that were cut (killed) left beside the settings file: their new files, never renamed into
    // place. Nothing when another writer is at work.
    void removeLeftovers();

    // Writes every default that the file does not hold yet (keeps what is there); returns false on a write error.
    bool writeMissingDefaults();

    // The mark the first start leaves once it has made the data files (`Installation/data_files_created`). Only
    // "true", in any letter case, is the mark; any other value of the key is a wrong one, never taken for either.
    static QString dataFilesCreatedKey();
    bool dataFilesCreated() const;
    bool dataFilesCreatedMarkIsWrong() const;
    // Whether the installation holds any data file: an embedded database file in the data folder the settings name
    // or in the default one (<home>/data), which is where the files are when the settings file itself is lost.
    bool holdsDataFiles() const;
    // The folder inside the data folder where a first start makes the data files before it moves them into place,
    // and whether a first start left it unfinished there (the mark is not set yet).
    QString firstStartFolder() const;
    bool firstStartUnfinished() const;
    // The names of the compared secrets that still hold the value they ship with (publicly known).
    QStringList shippedSecrets() const;

    // Generic access, for settings of single screens (lists of banks, branches ...): key like "Lists/banks".
    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    QStringList stringList(const QString &key, const QStringList &defaultValue = {}) const;
    void setValue(const QString &key, const QVariant &value);
    bool sync(); // false when the file could not be written
    // Says that the file was not written, and why where it can be told: the file or its folder is read-only, the
    // file would have grown past the size a start takes, another writer held it, its owner could not be kept, or the
    // disk is full.
    QString writeFailure() const;

    // Fiscal year of the installation's per-year database, two digits ("05").
    QString fiscalYear() const;

    // Engine per database; "sqlite" or "sqlserver" under [Engine].
    Engine perYearEngine() const;
    Engine contractsEngine() const;
    Engine trackingEngine() const;
    Engine reviewEngine() const;
    Engine earlierYearsEngine() const;

    // Folder of the SQLite files (default <home>/data).
    QString dataFolder() const;
    // The file of an embedded database of catalog `catalog`: "<catalog>.sqlite" in the data folder, or where a catalog
    // that is a path leads from it.
    QString sqliteFile(const QString &catalog) const;
    // Every embedded database file the settings can name, each with the key that names it (the data folder's
    // "Folders/data" for a catalog they leave at its default): the per-year file of every edition, the contracts
    // file of either connection, the tracking and review files and every earlier year's, for each database kept on
    // the embedded engine.
    struct NamedFile {
        QString path, key;
    };
    QList<NamedFile> sqliteFilesNamed() const;
    // The pictures the payment order prints (`PaymentOrder/picture_1` .. `picture_3`), each a file named from the
    // installation folder; those left empty name none.
    QList<NamedFile> paymentOrderPictures() const;

    // Per-year catalog of an edition (the catalog carries the fiscal year).
    QString perYearCatalog(const QString &editionId) const;
    QString contractsCatalog() const; // "gharardadha"
    QString trackingCatalog() const;
    QString reviewCatalog() const;
    QString earlierYearCatalog(const QString &yearTwoDigits) const;
    QStringList earlierYears() const; // "88", "87", ...

    // The database a screen reads for a named fiscal year ("89", "88" ...), as [YearDatabases] maps it: "" for the
    // per-year database in use (the value "current", or the installation's own fiscal year), else the two-digit
    // year of an earlier-year connection. `screenDefault` ("current" or a year) holds when the map has no entry.
    QString yearDatabase(const QString &namedYear, const QString &screenDefault) const;
    static QString currentYearDatabase(); // "current"

    // The edition's shared folder that holds "Server Name.txt" and "image.txt" (kelmut, zorib, lamik).
    QString sharedFolder(const QString &editionId) const;

    // Fixed servers (host[\instance][,port]) and logins.
    QString vornContractsServer() const; // Windows authentication, fixed server and catalog
    QString vornContractsCatalog() const;
    QString kelmutContractsServer() const; // with its instance, e.g. "fileserver\sql2008"
    QString makerLogin() const;            // "Tarvesh"
    QString trackingServer() const;
    QString trackingLogin() const;
    QString earlierYearsServer() const;
    QString earlierYearsLogin() const;
    int loginTimeoutSeconds() const; // SQL Server login timeout (default 5)

    // Captions of the main window and its ribbon per edition (client organisation names).
    QString clientOrganisationName(const QString &editionId) const;
    QString clientMinistryName(const QString &editionId) const; // qavu's ribbon caption

    // Secrets. matchesSecret compares a typed text with the stored value (clear or hashed), exactly. A matching
    // hash of an older scheme or a lower cost is replaced by today's hash of the typed value, in the file.
    bool matchesSecret(Secret secret, const QString &typed) const;
    // True when the file holds the secret's key (its value may be empty).
    bool hasSecret(Secret secret) const;
    // The names of the secrets whose keys the file lacks.
    QStringList missingSecrets() const;
    // The clear value, or nullopt when the file holds it hashed.
    std::optional<QString> plainSecret(Secret secret) const;
    bool isSecretHashed(Secret secret) const;
    // Stores a new value: hashed when asked and allowed, in the clear otherwise. Call sync() to write the file.
    // False, the stored value kept, with *error set when the hash could not be made.
    bool setSecret(Secret secret, const QString &value, bool hashed, QString *error = nullptr);

    static QString defaultSecret(Secret secret);

private:
    QString storedSecret(Secret secret) const;
    // The key as the file spells it (the settings tell letter case apart), or as given when the file lacks it.
    QString spelled(const QString &key) const;
    bool holds(const QString &key) const;

    QString m_home;
    QString m_path;
    std::unique_ptr<QSettings> m_ini;
    QString m_readError;
    Refusal m_refusal = Refusal::None;
    SettingsLock *m_held = nullptr;
    // The values set since the file was read, by the key as the file spells it: written by the next sync() onto the
    // file as it is then, and read before the file's own.
    QMap<QString, QVariant> m_pending;
    bool m_changed = false; // a value was set that the file does not hold yet
    bool m_dropped = false; // a value was not set, the file being read-only
    enum class Refused { None, ReadOnly, TooBig, Other };
    Refused m_refused = Refused::None; // why the last sync() wrote nothing, where the program itself refused it
    QString m_refusedWhy;              // with Other: the reason, said in full
    struct FileStamp {
        quint64 device = 0, inode = 0;
        qint64 size = -1, modified = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp m_readStamp; // the file as it was last read
    static FileStamp stampOf(const QString &path);
    QHash<QString, QString> m_keys; // the file's keys with their letter case folded, to the key as written
};

// The documented command that sets a secret:  vartash --set-secret NAME [--plain]   (the value is read from
// standard input, one line, so it never appears in the process list or shell history); a value that is empty or made
// only of blanks and invisible characters (format and control characters) is refused, except that a secret shipped
// empty (the database passwords of the tracking and earlier-years logins) is set empty again by an empty input.
// A value longer than its box takes, one no box can type (a control character such as NUL, CR or TAB, a second line,
// a line or paragraph separator, a byte order mark or a code point that is no character), input that is no UTF-8
// text (UTF-16, with or without its byte order mark, is told so), and a value that would grow the file past the size
// a start takes are refused too; a refused value leaves the file as it was. At a terminal the value is typed without
// being shown. The file is read again and written under the settings lock, so two commands at once keep both values.
// It also restores a lost settings file: on an installation that holds data files it sets the created mark once no
// compared secret holds its shipped value (and no first start is left unfinished), so once every secret is set again
// the program starts (the other settings get their defaults). Returns the exit code; messages go to the given
// streams.
int runSetSecretCommand(const QString &homeDir, const QStringList &arguments, QTextStream &in, QTextStream &out,
                        QTextStream &err);
// The exit code of a command line refused before anything is done (a word that is no option, an option the command
// does not take or one without its value, a secret's name or an installation folder that is not there), in the
// program and vartash-set-secret alike.
inline constexpr int kRefusedCommandLine = 2;
// runSetSecretCommand for the program's command and vartash-set-secret, to the standard output and error: each line
// said ends with whose identity root worked with (see workedAsNote), where root runs it.
int runSetSecretCommandTellingWhom(const QString &homeDir, const QStringList &arguments, QTextStream &in);

} // namespace vartash::db
