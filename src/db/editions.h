#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vartash::db {

class InstallationSettings;

// Where an edition keeps its server name file and picture list file.
enum class StartFileLocation {
    DataFolder,   // "data\Server Name.txt" and "data\image.txt" under the installation folder
    SharedFolder, // "Server Name.txt" and "image.txt" in the edition's shared folder (a setting)
};

// What the edition does with the contracts connection at start-up.
enum class ContractsConnectionChoice {
    FixedWindowsAuth, // vorn: a fixed server and catalog with Windows authentication (settings)
    KelmutLogin,      // kelmut: its own SQL Server login on a fixed server with instance sql2008
    Unchanged,        // the others keep the designed connection, the same fixed text as vorn's
};

// One key of a connection template in its place in the text ("Provider", "SQLOLEDB.1"). A value that is a
// secret is named by secretName and never held here.
struct TemplateKey {
    QString key;
    QString value; // literal value, or empty when filled from settings (catalog, password, server)
    enum Fill { Literal, Catalog, Password, ServerName, Login } fill = Literal;
};

// The per-year connection template of an edition: keys in their order, the last is "Data Source=" completed with
// the server name file's text and the instance suffix.
struct ConnectionTemplate {
    QString componentName; // the start-up window's edit that held it ("Edit11")
    QList<TemplateKey> keys;
    bool integratedSecurity = false;
    QString userId;           // "sa", "Tarvesh" or empty
    bool hasPassword = false; // the password is the edition's DB secret (settings)
};

// Features the edition switches on in the main window and elsewhere.
struct EditionFeatures {
    bool monitoringAction = false; // "&مانيتور" and the companies editor Tform73 in the main window
    bool companiesEditorTform73 = false;
    bool logoPictureVisible = false; // TForm1.Img2 made visible at start-up
    bool expenseEntryPanel = false;  // expense entry panel of subsystem 4
    bool treasuryAbsorptionTemplate = false;
};

struct Edition {
    QString id; // the exact whole text of "id.txt"
    StartFileLocation startFiles = StartFileLocation::DataFolder;
    ConnectionTemplate perYearTemplate;
    QString instanceSuffix; // appended after the server name: "\SQL2008" for kelmut
    ContractsConnectionChoice contracts = ContractsConnectionChoice::Unchanged;
    // Captions: a fixed text, or empty when the caption is a setting (client organisation / ministry name).
    QString fixedCaption;              // vorn: "كامپيوتر شخصي" for both
    bool ribbonIsMinistryName = false; // qavu: ribbon shows the client ministry's name
    EditionFeatures features;
    QString secretName; // the settings secret of its DB password ("db_password_kelmut") or empty
};

// The five editions in the order the start-up tests them: vorn, kelmut, zorib, qavu, lamik.
const QList<Edition> &editions();

// The edition whose id equals the whole text exactly (no trimming, no change of case); nullptr for any other text,
// "kelmut\n" and "Kelmut" included.
const Edition *findEdition(const QString &idFileText);

// File names relative to the installation folder or to the shared folder.
QString serverNameFileName();  // "Server Name.txt"
QString pictureListFileName(); // "image.txt"
QString idFileName();          // "id.txt"

// Full paths for one installation.
QString serverNameFilePath(const Edition &edition, const InstallationSettings &settings);
QString pictureListFilePath(const Edition &edition, const InstallationSettings &settings);

// Captions of the main window and of its ribbon for the edition.
QString mainWindowCaption(const Edition &edition, const InstallationSettings &settings);
QString ribbonCaption(const Edition &edition, const InstallationSettings &settings);

// The template as the ADO-style text the program shows (password masked as "****"), with the server name and the
// instance suffix appended: for checking and for messages, never for connecting.
QString templateDisplayText(const Edition &edition, const InstallationSettings &settings, const QString &serverName);

} // namespace vartash::db
