// The session of one run: what start-up and sign-in settle and every window reads.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::db {
class InstallationSettings;
class Connections;
struct Edition;
} // namespace vartash::db

namespace vartash::frame {

// What the edition id chose at start-up: captions, files and the few edition features.
struct EditionInfo {
    QString id;                                 // whole text of id.txt as read (`vorn`, `kelmut`, ...), matched or not
    bool matched = false;                       // the id is one of the five editions
    QString serverName;                         // whole text of the edition's server name file (validated before use)
    QString perYearConnectionText;              // the per-year connection as text, password masked (for display only)
    QString mainWindowCaption;                  // caption of the main window
    QString ribbonCaption;                      // caption of the main window's ribbon
    QString pictureListFile;                    // path of the picture list file ("image.txt")
    bool showsOrganisationPicture = false;      // `kelmut`: the main window's picture Img2 is shown
    bool hasMonitoringAndCompanies = false;     // `vorn`, `kelmut`: monitoring action and companies editor Tform73
    bool hasExpenseEntryPanel = false;          // `kelmut`
    bool hasTreasuryAbsorptionTemplate = false; // `zorib`
};

// Names of the Qt SQL connections of the run; empty before start-up settled them. The per-year one is open and
// start-up tries the contracts one; reach any database through Session::databases (perYear(), contracts(),
// tracking() ...), which opens it on first use and reports the driver's message when it cannot.
struct SessionConnections {
    QString perYear;   // per-year database (masolin, user_pas, user2, ...)
    QString contracts; // contracts database (gharardadha)
    QString tracking;  // tracking database (monitor)
};

// The single organisation record `masolin` as read at start-up.
struct OrganisationRecord {
    qint64 id = 0;      // `ID`
    QString fiscalYear; // `sal` as stored, e.g. "96"
    QString dateOfDay;  // `date`: fiscal year / two-digit month / two-digit day, fixed for the run
};

// The signed-in user's row of `user_pas` as loaded at sign-in (the password column is never kept).
struct UserRightsRow {
    QString userName;  // `user name`
    QString insert;    // `insert`
    QString delet;     // `delet`
    QString read;      // `read`
    QString all;       // `all`
    QString tabe;      // `tabe`
    QString menu;      // `menu` ("True" gives the reduced main window)
    QString image;     // `image` (background picture path)
    QString shahrstan; // `shahrstan` (colour theme "1".."5")
    QString vahed;     // `vahed` (department)
    QString acKardis;  // `ac_kardis`
};

// Which bypasses of the rights test apply; computed once at sign-in from the typed password,
// which itself is not kept.
struct SessionBypasses {
    bool administrator = false;         // signed in as "مدير سيستم" (administrator's name + master password)
    bool masterPassword = false;        // the typed password was the master password
    bool masterDigits = false;          // the typed password was the six-digit form of the master password
    bool pictureMasterPassword = false; // the typed password was the background-picture form of the master password
};

// The signed-in user: name used in audit stamps and the status bar, rights row and bypasses.
struct SignedInUser {
    bool signedIn = false;
    bool guest = false; // the guest entry: no rights at all, its windows open read-only
    QString name;       // "مدير سيستم" for the built-in administrator, otherwise the typed name
    UserRightsRow rights;
    SessionBypasses bypasses;
    QDateTime signedInAt;
    QString computerName;
};

// One object for the whole run, built by start-up and filled by sign-in; windows receive it.
struct Session {
    QString installationDir;                            // folder holding id.txt and the settings
    std::shared_ptr<db::InstallationSettings> settings; // the installation's settings (built-in values, servers ...)
    EditionInfo edition;
    const db::Edition *editionRecord = nullptr; // the editions table's row; nullptr when nothing matched
    std::shared_ptr<db::Connections> databases; // opens every database of the run on first use
    SessionConnections connections;             // names of the connections opened at start-up
    OrganisationRecord organisation;
    SignedInUser user;
    ui::WindowRegistry *windows = nullptr; // the run's window registry (not owned)

    const QString &dateOfDay() const { return organisation.dateOfDay; }
    const QString &fiscalYear() const { return organisation.fiscalYear; }
    const QString &userName() const { return user.name; }
    bool isAdministrator() const { return user.bypasses.administrator; }
    bool isGuest() const { return user.guest; }
    // The per-year database of the run; invalid before start-up opened the connections.
    QSqlDatabase perYear() const;
};

// The signed-in name of the built-in administrator, written in audit stamps and `user2`.
QString administratorLabel();

} // namespace vartash::frame
