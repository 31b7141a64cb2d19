/*
 * Keeps the fixed table of editions and derives from it what one installation shows and where its
 * start files lie. The table is built on the first call of editions(), and findEdition hands out
 * pointers into it. The path, caption and template functions then take the chosen Edition and
 * combine its fields with settings looked up mostly by the edition's id. They only compose texts:
 * no file is read and no connection is opened here.
 */
#include "db/editions.h"

#include "db/settings.h"

#include <QDir>

namespace vartash::db {

namespace {

// Both texts are read as Latin-1, one character per byte, so Persian text must not pass through
// here. The kind stays at its default, Literal.
TemplateKey lit(const char *key, const char *value) {
    return {QString::fromLatin1(key), QString::fromLatin1(value)};
}
// The value stays empty on purpose; templateDisplayText chooses its source from the kind when the
// text is built.
TemplateKey fill(const char *key, TemplateKey::Fill f) {
    return {QString::fromLatin1(key), QString(), f};
}

// The keys of an edition that signs in to SQL Server with a login and its password.
QList<TemplateKey> sqlServerLogin() {
    // The order counts, since the keys are shown in list order, and Data Source comes last so that
    // the text ends with the server name and its suffix.
    return {lit("Provider", "SQLOLEDB.1"),
            fill("Password", TemplateKey::Password),
            lit("Persist Security Info", "True"),
            fill("User ID", TemplateKey::Login),
            fill("Initial Catalog", TemplateKey::Catalog),
            fill("Data Source", TemplateKey::ServerName)};
}

// Fields not assigned for an edition keep the defaults of the header: zorib, for instance, keeps
// contracts at Unchanged and has no secretName.
QList<Edition> buildEditions() {
    QList<Edition> list;

    Edition vorn;
    vorn.id = QStringLiteral("vorn");
    vorn.startFiles = StartFileLocation::DataFolder;
    vorn.perYearTemplate.componentName = QStringLiteral("Edit11");
    vorn.perYearTemplate.keys = {lit("Provider", "SQLOLEDB.1"),
                                 lit("Integrated Security", "SSPI"),
                                 lit("Persist Security Info", "False"),
                                 lit("User ID", "sa"),
                                 fill("Initial Catalog", TemplateKey::Catalog),
                                 fill("Data Source", TemplateKey::ServerName)};
    // Repeats as a field what the key list says as text. templateDisplayText reads only the keys,
    // so a change here needs the same change there.
    vorn.perYearTemplate.integratedSecurity = true;
    vorn.perYearTemplate.userId = QStringLiteral("sa");
    vorn.contracts = ContractsConnectionChoice::FixedWindowsAuth;
    vorn.fixedCaption = QStringLiteral("كامپيوتر شخصي");
    vorn.features.monitoringAction = true;
    vorn.features.companiesEditorTform73 = true;
    list << vorn;

    Edition kelmut;
    kelmut.id = QStringLiteral("kelmut");
    kelmut.startFiles = StartFileLocation::SharedFolder;
    kelmut.perYearTemplate.componentName = QStringLiteral("Edit1");
    kelmut.perYearTemplate.keys = sqlServerLogin();
    kelmut.perYearTemplate.hasPassword = true;
    // One backslash after unescaping. It is part of the suffix because the suffix is joined on
    // directly: "SRV" becomes "SRV\SQL2008".
    kelmut.instanceSuffix = QStringLiteral("\\SQL2008");
    kelmut.contracts = ContractsConnectionChoice::KelmutLogin;
    kelmut.features.monitoringAction = true;
    kelmut.features.companiesEditorTform73 = true;
    kelmut.features.logoPictureVisible = true;
    kelmut.features.expenseEntryPanel = true;
    kelmut.secretName = QStringLiteral("db_password_kelmut");
    list << kelmut;

    Edition zorib;
    zorib.id = QStringLiteral("zorib");
    zorib.startFiles = StartFileLocation::SharedFolder;
    zorib.perYearTemplate.componentName = QStringLiteral("Edit12");
    zorib.perYearTemplate.keys = {lit("Provider", "SQLOLEDB.1"), lit("Integrated Security", "SSPI"),
                                  lit("Persist Security Info", "False"), fill("Initial Catalog", TemplateKey::Catalog),
                                  fill("Data Source", TemplateKey::ServerName)};
    zorib.perYearTemplate.integratedSecurity = true;
    zorib.features.treasuryAbsorptionTemplate = true;
    list << zorib;

    Edition qavu;
    qavu.id = QStringLiteral("qavu");
    qavu.startFiles = StartFileLocation::DataFolder;
    qavu.perYearTemplate.componentName = QStringLiteral("Edit13");
    qavu.perYearTemplate.keys = {lit("Provider", "SQLOLEDB.1"), lit("Persist Security Info", "False"),
                                 lit("User ID", "sa"), fill("Initial Catalog", TemplateKey::Catalog),
                                 fill("Data Source", TemplateKey::ServerName)};
    qavu.perYearTemplate.userId = QStringLiteral("sa");
    // Takes effect only because fixedCaption stays empty; the main window still shows the
    // organisation name.
    qavu.ribbonIsMinistryName = true;
    list << qavu;

    Edition lamik;
    lamik.id = QStringLiteral("lamik");
    lamik.startFiles = StartFileLocation::SharedFolder;
    lamik.perYearTemplate.componentName = QStringLiteral("Edit19");
    lamik.perYearTemplate.keys = sqlServerLogin();
    lamik.perYearTemplate.hasPassword = true;
    lamik.secretName = QStringLiteral("db_password_lamik");
    list << lamik;

    return list;
}

QString startFolder(const Edition &edition, const InstallationSettings &settings) {
    if (edition.startFiles == StartFileLocation::SharedFolder) return settings.sharedFolder(edition.id);
    return QDir(settings.homeDir()).absoluteFilePath(QStringLiteral("data"));
}

} // namespace

const QList<Edition> &editions() {
    // Built once and constant afterwards, so pointers and references to its elements stay valid
    // until the program ends.
    static const QList<Edition> list = buildEditions();
    return list;
}

const Edition *findEdition(const QString &idFileText) {
    // The loop variable must stay a reference: its address is returned, and that of a copy would
    // dangle.
    for (const Edition &e : editions())
        if (e.id == idFileText) return &e;
    // The functions below take an Edition by reference, so a caller has to deal with nullptr
    // before calling them.
    return nullptr;
}

QString serverNameFileName() {
    return QStringLiteral("Server Name.txt");
}
QString pictureListFileName() {
    return QStringLiteral("image.txt");
}
QString idFileName() {
    return QStringLiteral("id.txt");
}

QString serverNameFilePath(const Edition &edition, const InstallationSettings &settings) {
    return QDir(startFolder(edition, settings)).absoluteFilePath(serverNameFileName());
}

QString pictureListFilePath(const Edition &edition, const InstallationSettings &settings) {
    return QDir(startFolder(edition, settings)).absoluteFilePath(pictureListFileName());
}

QString mainWindowCaption(const Edition &edition, const InstallationSettings &settings) {
    if (!edition.fixedCaption.isEmpty()) return edition.fixedCaption;
    return settings.clientOrganisationName(edition.id);
}

// The fixed caption is tested first and wins over the ministry flag: vorn gets its fixed text,
// qavu the ministry name, the others the organisation name.
QString ribbonCaption(const Edition &edition, const InstallationSettings &settings) {
    if (!edition.fixedCaption.isEmpty()) return edition.fixedCaption;
    if (edition.ribbonIsMinistryName) return settings.clientMinistryName(edition.id);
    return settings.clientOrganisationName(edition.id);
}

QString templateDisplayText(const Edition &edition, const InstallationSettings &settings, const QString &serverName) {
    QStringList parts;
    for (const TemplateKey &k : edition.perYearTemplate.keys) {
        QString value;
        switch (k.fill) {
        case TemplateKey::Literal:
            value = k.value;
            break;
        case TemplateKey::Catalog:
            value = settings.perYearCatalog(edition.id);
            break;
        case TemplateKey::Password:
            // The same four characters whatever the password, which is not even fetched, so its
            // length does not show either.
            value = QStringLiteral("****");
            break;
        case TemplateKey::Login:
            value = settings.makerLogin();
            break;
        case TemplateKey::ServerName:
            // The server name goes in as passed, neither trimmed nor checked.
            value = serverName + edition.instanceSuffix;
            break;
        }
        parts << k.key + QLatin1Char('=') + value;
    }
    // Separators stand only between pairs. For zorib with catalog "C" and server "SRV" the text
    // ends in "Initial Catalog=C;Data Source=SRV".
    return parts.join(QLatin1Char(';'));
}

} // namespace vartash::db
