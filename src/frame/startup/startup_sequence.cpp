/*
 * Takes a session from its installation folder to an open per-year database and a settled date of
 * the day. runStartupSequence clears earlier results, reads the edition id and, for a matched
 * edition, its server name, then builds the connections and has the organisation record read and
 * stamped with the day. The first step that fails ends the run with its message in the outcome; ok
 * is set only after the last one. The caller must fill installationDir and settings beforehand,
 * since settings is dereferenced here.
 */
#include "frame/startup/startup_sequence.h"

#include "common/bidi_text.h"
#include "common/persian_date.h"
#include "db/connections.h"
#include "db/dialect.h"
#include "db/editions.h"
#include "db/settings.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace vartash::frame {

// text must not be null, while error may be. On failure text is left as it was. The content is not
// trimmed, so a line end in the file stays part of the result.
bool readStartFile(const QString &path, QString *text, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Asked only once opening has failed: a problem of access rights has its own message, and
        // an empty answer falls back to the path with the system's reason.
        const QString denied = db::fileAccessProblem(path, false);
        if (error)
            *error = !denied.isEmpty() ? denied
                                       : QStringLiteral("فايل %1 خوانده نشد:\n%2")
                                             .arg(leftToRight(QDir::toNativeSeparators(path)), file.errorString());
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

namespace {

// Fills the edition's details from its table row and the settings; info.id is not touched, as the
// caller has set it already.
void applyEdition(Session &session, const db::Edition &edition, const QString &serverNameText) {
    const db::InstallationSettings &settings = *session.settings;
    EditionInfo &info = session.edition;
    info.matched = true;
    info.serverName = serverNameText;
    info.mainWindowCaption = db::mainWindowCaption(edition, settings);
    info.ribbonCaption = db::ribbonCaption(edition, settings);
    info.pictureListFile = db::pictureListFilePath(edition, settings);
    info.perYearConnectionText = db::templateDisplayText(edition, settings, serverNameText);
    info.showsOrganisationPicture = edition.features.logoPictureVisible;
    // One flag covers two features, so either of them alone turns it on.
    info.hasMonitoringAndCompanies = edition.features.monitoringAction || edition.features.companiesEditorTform73;
    info.hasExpenseEntryPanel = edition.features.expenseEntryPanel;
    info.hasTreasuryAbsorptionTemplate = edition.features.treasuryAbsorptionTemplate;
}

// A refusal of the driver in the user's words: for an embedded database, naming its file.
QString driverFailure(const QString &sqliteFile, const QSqlError &failure) {
    // An empty sqliteFile means the engine is not SQLite, and the driver's text stands alone.
    return sqliteFile.isEmpty() ? failure.text() : db::databaseFileFailureMessage(sqliteFile, failure.text());
}

// Reads the first organisation record and writes the date of the day into it.
bool settleDateOfDay(Session &session, const QSqlDatabase &db, const Clock &clock, const QString &sqliteFile,
                     QString *error) {
    // Names are quoted through the connection, because the quoting characters differ between
    // database engines.
    const QString id = db::quoteIdentifier(db, QStringLiteral("ID"));
    const QString sal = db::quoteIdentifier(db, QStringLiteral("sal"));
    const QString date = db::quoteIdentifier(db, QStringLiteral("date"));
    const QString table = db::quoteIdentifier(db, QStringLiteral("masolin"));

    QSqlQuery read(db);
    // The order decides which record counts as first: with IDs 3 and 7 in the table, the row with
    // 3 is used.
    if (!read.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(id, sal, table))) {
        *error = driverFailure(sqliteFile, read.lastError());
        return false;
    }
    // An empty table is no driver error, so it gets a message of its own.
    if (!read.next()) {
        *error = QStringLiteral("مشخصات سازمان (جدول %1) در بانك اطلاعاتي ثبت نشده است")
                     .arg(leftToRight(QStringLiteral("masolin")));
        return false;
    }
    session.organisation.id = read.value(0).toLongLong();
    session.organisation.fiscalYear = read.value(1).toString();
    session.organisation.dateOfDay = dateOfDay(session.organisation.fiscalYear, clock);
    // Ends the SELECT before the UPDATE on the same connection; an open result can block a write
    // with some drivers.
    read.finish();

    QSqlQuery write(db);
    // Only the row just read is stamped; the names go into the text, the values are bound.
    write.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, date, id));
    write.addBindValue(session.organisation.dateOfDay);
    write.addBindValue(session.organisation.id);
    // On failure the session keeps the record already filled in above, though start-up is refused.
    if (!write.exec()) {
        *error = driverFailure(sqliteFile, write.lastError());
        return false;
    }
    return true;
}

} // namespace

StartupOutcome runStartupSequence(Session &session, const Clock &clock, const QString &connectionPrefix) {
    StartupOutcome outcome;
    // Clears what an earlier run settled, so a failed retry shows no old edition or connection.
    // The organisation, user and window registry are left alone.
    session.edition = EditionInfo{};
    session.editionRecord = nullptr;
    session.connections = SessionConnections{};
    session.databases.reset();

    const QDir home(session.installationDir);
    QString idText;
    if (!readStartFile(home.filePath(db::idFileName()), &idText, &outcome.message)) return outcome;
    // Kept even when it matches no edition.
    session.edition.id = idText;

    // The edition id is the whole text of the file, compared exactly.
    const db::Edition *edition = db::findEdition(idText);
    QString serverNameText;
    if (edition) {
        // A matched edition needs its server name file: an unreadable one ends start-up before a
        // connection is tried.
        if (!readStartFile(db::serverNameFilePath(*edition, *session.settings), &serverNameText, &outcome.message))
            return outcome;
        // The file names a server and nothing else, whatever engine the installation uses.
        if (!db::parseServerName(serverNameText)) {
            outcome.message =
                QStringLiteral("نام سرور در فايل %1 معتبر نيست").arg(leftToRight(db::serverNameFileName()));
            return outcome;
        }
        session.editionRecord = edition;
        applyEdition(session, *edition, serverNameText);
    }

    // Without an edition no connection can be built: the per-year database gives its refusal as the message.
    session.databases = std::make_shared<db::Connections>(edition, *session.settings, serverNameText, connectionPrefix);
    // The first use opens the database, so both a missing connection and a failed opening show
    // here.
    QSqlDatabase perYear = session.databases->perYear();
    if (!perYear.isValid() || !perYear.isOpen()) {
        outcome.message = session.databases->lastError();
        // Keeps a refusal from reaching the user without a reason.
        if (outcome.message.isEmpty()) outcome.message = QStringLiteral("اتصال به بانك اطلاعاتي برقرار نشد");
        return outcome;
    }
    session.connections.perYear = session.databases->connectionName(db::DatabaseRole::PerYear);
    session.connections.contracts = session.databases->connectionName(db::DatabaseRole::Contracts);
    session.connections.tracking = session.databases->connectionName(db::DatabaseRole::Tracking);
    // The contracts database is opened now so windows can reach it by name; a failure shows when they use it.
    session.databases->contracts();

    const auto perYearTarget = session.databases->connectionTarget(db::DatabaseRole::PerYear);
    // The file path is passed on for SQLite alone; with another engine the empty string makes
    // driverFailure give the driver's text unchanged.
    const QString perYearFile =
        perYearTarget && perYearTarget->engine == db::Engine::Sqlite ? perYearTarget->sqliteFile : QString();
    if (!settleDateOfDay(session, perYear, clock, perYearFile, &outcome.message)) return outcome;
    outcome.ok = true;
    return outcome;
}

} // namespace vartash::frame
