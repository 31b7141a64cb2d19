// The program: one copy per installation path, the embedded installation prepared, then the start-up window.
#include "basedata/definitions/definitions_registration.h"
#include "basedata/lookup/lookup_registration.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "credits/credit_windows.h"
#include "contracts/contract_windows.h"
#include "common/persian_date.h"
#include "db/connections.h"
#include "covers/contractual_cover_window.h"
#include "db/installation.h"
#include "db/sample_data.h"
#include "expenses/expenses_context.h"
#include "expenses/tracking_window.h"
#include "db/settings.h"
#include "frame/frame_texts.h"
#include "frame/frame_windows.h"
#include "notifications/notification_registration.h"
#include "ui/message_box.h"
#include "frame/startup/session.h"
#include "frame/startup/session_context.h"
#include "frame/startup/single_instance.h"
#include "frame/startup/startup_window.h"
#include "reports/absorption/absorption_reports.h"
#include "reports/analysis/analysis_reports.h"
#include "reports/chapters/chapter_reports.h"
#include "reports/counties/county_reports.h"
#include "reports/projects/project_reports.h"
#include "reports/counties_years/counties_years_reports.h"
#include "reports/remittances/remittance_reports.h"
#include "ui/app_style.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace vartash;

namespace {

struct Options {
    QString home;
    bool sampleData = false;
    bool setSecret = false;
    QStringList secretArguments;
};

Options parseOptions(const QCoreApplication &app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vartash"));
    parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"),
                                  QStringLiteral("Installation folder (id.txt, settings, data); default: the working "
                                                 "folder."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption sample(QStringLiteral("sample-data"),
                                    QStringLiteral("Load the sample data set into the embedded databases."));
    const QCommandLineOption setSecret(QStringLiteral("set-secret"),
                                       QStringLiteral("Set a built-in secret of the settings from standard input."),
                                       QStringLiteral("NAME"));
    const QCommandLineOption plain(QStringLiteral("plain"), QStringLiteral("With --set-secret: store it unhashed."));
    parser.addOptions({home, sample, setSecret, plain});
    parser.process(app);

    Options options;
    options.home = parser.isSet(home) ? parser.value(home) : QDir::currentPath();
    options.home = QDir(options.home).absolutePath();
    options.sampleData = parser.isSet(sample);
    if (parser.isSet(setSecret)) {
        options.setSecret = true;
        options.secretArguments << parser.value(setSecret);
        if (parser.isSet(plain)) options.secretArguments << QStringLiteral("--plain");
    }
    return options;
}

// Creates what the embedded installation lacks and loads the sample data when asked; false after a message.
bool prepareInstallation(const Options &options) {
    QString error;
    std::unique_ptr<db::Installation> installation = db::Installation::openOrCreate(options.home, &error);
    if (!installation) {
        ui::showWarning(nullptr, error);
        return false;
    }
    if (options.sampleData && !db::loadSampleData(installation->connections(), &error)) {
        ui::showWarning(nullptr, error);
        return false;
    }
    return true;
}

} // namespace

// Setting a secret runs without a display (on a server, over ssh), so it gets no GUI application.
bool asksToSetSecret(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--set-secret" || arg.startsWith("--set-secret=")) return true;
    }
    return false;
}

int setSecret(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return db::runSetSecretCommand(options.home, options.secretArguments, in, out, err);
}

int main(int argc, char *argv[]) {
    if (asksToSetSecret(argc, argv)) return setSecret(argc, argv);

    QApplication app(argc, argv);
    // Only the name: a display name would be appended by Qt to every window title.
    QApplication::setApplicationName(frame::texts::applicationTitle());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The program ends through its exits; hiding the start-up or sign-in window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    const Options options = parseOptions(app);
    ui::applyApplicationStyle(app);

    frame::SingleInstanceGuard guard(frame::SingleInstanceGuard::keyForProgram(QApplication::applicationFilePath()));
    if (!guard.tryAcquire()) {
        QTextStream(stderr) << guard.refusalReason() << '\n';
        if (!guard.raisedRunningCopy()) ui::showWarning(nullptr, guard.refusalReason());
        return guard.raisedRunningCopy() ? 0 : 1; // a raised copy is a normal second start
    }
    QObject::connect(&guard, &frame::SingleInstanceGuard::activationRequested, &app, &frame::raiseRunningWindows);

    if (!prepareInstallation(options)) return 1;

    frame::Session session;
    session.installationDir = options.home;
    session.settings = std::make_shared<db::InstallationSettings>(options.home);

    ui::WindowRegistry registry;
    registerFrameWindows(registry, session, systemClock(), [] { QApplication::quit(); });
    // Every data window sees the session through the one context; the databases are asked at each use.
    const ui::WindowContext window = frame::makeWindowContext(session);
    basedata::registerLookupEditors(registry, {window});
    basedata::registerPickLists(registry, window, [window](db::DatabaseRole role) {
        db::Connections *databases = window.databases();
        return databases ? databases->database(role) : QSqlDatabase();
    });
    const auto perYear = [window] {
        db::Connections *databases = window.databases();
        return databases ? databases->perYear() : QSqlDatabase();
    };
    reports::registerAbsorptionReports(registry, {perYear, &registry, {}});
    reports::registerChapterReports(
        registry, {perYear, &registry, {}},
        [&session](const QString &key, const QVariant &fallback) { return session.settings->value(key, fallback); });
    reports::registerProjectReports(
        registry, {perYear, &registry, {}},
        {[&session] { return session.edition.id; },
         [&session] { return reports::treasuryFormTexts(*session.settings, session.edition.id); }});
    reports::registerCountyReports(registry, {perYear, &registry, {}}, [&session] {
        return session.settings->value(reports::kParentMinistrySetting).toString();
    });
    covers::CoverContext cover;
    cover.form = window;
    cover.settingList = [&session](const QString &key) {
        return session.settings ? session.settings->stringList(key) : QStringList();
    };
    covers::registerCoverWindows(registry, cover);
    credits::registerCreditWindows(registry, {window});
    expenses::registerExpenseWindows(
        registry, {window, {}, {}, [&session] {
                       return session.settings ? session.settings->value(expenses::kRestrictedUserSetting).toString()
                                               : QString();
                   },
                   [&session](const QString &key) {
                       return session.settings ? session.settings->value(key).toString() : QString();
                   }});
    expenses::registerTrackingWindows(registry, window, [&session](const QString &key) { return session.settings ? session.settings->value(key) : QVariant(); });
    notifications::registerNotificationWindows(registry, {window, perYear}, {perYear, &registry, {}});
    contracts::registerContractWindows(
        registry, {window,
                   {},
                   {},
                   [&session](const QString &typed) {
                       return session.settings && session.settings->matchesSecret(db::Secret::ContractCode, typed);
                   },
                   [&session] {
                       return session.settings ? session.settings->value(contracts::kRestrictedUserSetting).toString()
                                               : QString();
                   }});
    basedata::definitions::registerDefinitionWindows(
        registry, {{window}, [&session] { return session.isAdministrator(); }, session.settings});
    reports::registerCountiesYearsReports(
        registry, {perYear, &registry, {}},
        reports::countyYearDatabases(
            [&session] { return static_cast<const db::InstallationSettings *>(session.settings.get()); }, perYear,
            [window](const QString &year) {
                db::Connections *databases = window.databases();
                return databases ? databases->earlierYear(year) : QSqlDatabase();
            }));

    reports::registerAnalysisReports(registry, {{perYear, &registry, {}}, [window] {
                                                    db::Connections *databases = window.databases();
                                                    return databases ? databases->contracts() : QSqlDatabase();
                                                }});
    reports::registerRemittanceReports(registry, {{perYear, &registry, {}}, window, [&session] {
                                                      return reports::remittances::LetterUser{
                                                          session.user.rights.tabe, session.user.rights.shahrstan,
                                                          session.isAdministrator()};
                                                  }});

    frame::StartupWindow startup(session, systemClock());
    QObject::connect(&startup, &frame::StartupWindow::exitRequested, &app, [] { QApplication::quit(); });
    startup.show();
    // The registry (and its windows) goes before the session's connections: it is declared after them.
    return app.exec();
}
