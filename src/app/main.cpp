// The program: one copy per installation path, the embedded installation prepared, then the start-up window.
#include "app/program_windows.h"
#include "common/persian_date.h"
#include "db/installation.h"
#include "db/sample_data.h"
#include "db/settings.h"
#include "frame/frame_texts.h"
#include "ui/message_box.h"
#include "frame/startup/session.h"
#include "frame/startup/single_instance.h"
#include "frame/startup/startup_window.h"
#include "report/report_export.h"
#include "ui/app_style.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <future>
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

struct Prepared {
    QString error;  // the message that stops the start ("" when done)
    QString notice; // what the start did that the user should hear of
};

// Creates what the embedded installation lacks and loads the sample data when asked. Runs on a worker thread with
// connections of its own, all closed before it returns.
Prepared prepareInstallation(const Options &options) {
    Prepared prepared;
    std::unique_ptr<db::Installation> installation = db::Installation::openOrCreate(options.home, &prepared.error);
    if (!installation) {
        if (prepared.error.isEmpty()) prepared.error = QStringLiteral("پوشه نصب آماده نشد");
        return prepared;
    }
    prepared.notice = installation->notice();
    if (options.sampleData) db::loadSampleData(installation->connections(), &prepared.error);
    return prepared;
}

// Ends the run once the sign-in window has painted, saying when: the start-up benchmark times a start to that
// moment.
class QuitOnSignInPainted : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == ui::windowName(ui::WindowId::SignIn)) {
            m_done = true;
            // The moment on the system's monotonic clock, which the benchmark compares with the launch.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("painted %.3f\n", double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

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
    // A write past the file size limit fails (and is reported as a full disk) instead of ending the program.
    db::Installation::ignoreFileSizeSignal();
    // Page buffers of exports and printing stay in the heap for the whole run (see the function for why).
    report::keepPageBuffersInHeap();
    if (asksToSetSecret(argc, argv)) return setSecret(argc, argv);

    QApplication app(argc, argv);
    // Only the name: a display name would be appended by Qt to every window title.
    QApplication::setApplicationName(frame::texts::kApplicationTitle);
    // The program ends through its exits; hiding the start-up or sign-in window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("VARTASH_BENCH_QUIT_AT_SIGN_IN"))
        app.installEventFilter(new QuitOnSignInPainted(&app));

    const Options options = parseOptions(app);
    ui::applyApplicationStyle(app);

    frame::SingleInstanceGuard guard(frame::SingleInstanceGuard::keyForProgram(QApplication::applicationFilePath()));
    if (!guard.tryAcquire()) {
        QTextStream(stderr) << guard.refusalReason() << '\n';
        if (!guard.raisedRunningCopy()) ui::showWarning(nullptr, guard.refusalReason());
        return guard.raisedRunningCopy() ? 0 : 1; // a raised copy is a normal second start
    }
    QObject::connect(&guard, &frame::SingleInstanceGuard::activationRequested, &app, &frame::raiseRunningWindows);

    // The installation is prepared on a worker thread while the windows are built; the start-up sequence waits for
    // it before it reads the installation's settings or data.
    std::future<Prepared> prepared = std::async(std::launch::async, [options] { return prepareInstallation(options); });

    frame::Session session;
    session.installationDir = options.home;

    ui::WindowRegistry registry;
    registerProgramWindows(registry, session);

    frame::StartupWindow startup(session, systemClock());
    QObject::connect(&startup, &frame::StartupWindow::exitRequested, &app, [] { QApplication::quit(); });
    // The window's layout, and with it the fonts every window needs, is worked out while the worker prepares.
    startup.ensurePolished();
    if (startup.layout()) startup.layout()->activate();
    startup.setWaitBeforeSequence([&] {
        const Prepared outcome = prepared.get();
        if (!outcome.error.isEmpty()) {
            ui::showWarning(&startup, outcome.error);
            QApplication::exit(1);
            return false;
        }
        if (!outcome.notice.isEmpty()) ui::showInformation(&startup, outcome.notice);
        session.settings = std::make_shared<db::InstallationSettings>(options.home);
        return true;
    });
    // The start-up window runs its sequence unseen: a successful sequence hands over to the sign-in window at once
    // (the window would show for no more than a frame), a failed one shows the window with its message.
    startup.start();
    // The registry (and its windows) goes before the session's connections: it is declared after them.
    return app.exec();
}
