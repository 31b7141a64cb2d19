// The program: one copy per installation path, the embedded installation prepared, then the start-up window.
#include "app/program_windows.h"
#include "common/bidi_text.h"
#include "common/persian_date.h"
#include "db/installation.h"
#include "db/installation_owner.h"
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
#include <QFileInfo>
#include <QEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <optional>

using namespace vartash;

namespace {

struct Options {
    QString home;
    bool sampleData = false;
    bool setSecret = false;
    QStringList secretArguments;
    QStringList stray; // words that are no option nor an option's value
};

// The program's options, in one parser for the run with a display and the answers given without one. The parser
// only reads them: what the program says of them (help, refusals) it says in its own words.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption home{QStringLiteral("home"), QString(), QStringLiteral("DIR")};
    QCommandLineOption sample{QStringLiteral("sample-data"), QString()};
    QCommandLineOption setSecret{QStringLiteral("set-secret"), QString(), QStringLiteral("NAME")};
    QCommandLineOption plain{QStringLiteral("plain"), QString()};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")}, QString()};
    QCommandLineOption helpAll{QStringLiteral("help-all"), QString()};

    CommandLine() { parser.addOptions({home, sample, setSecret, plain, help, helpAll}); }
};

// The program's options from its command line as its own parser reads it (see argumentList), once
// answerWithoutDisplay has refused a wrong one. The installation's path is the one the user named (see
// installationPathAsNamed); *refused says why root takes no relative path it cannot name so.
Options parseOptions(const QStringList &arguments, QString *refused) {
    CommandLine line;
    line.parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    line.parser.parse(arguments);

    Options options;
    options.home = db::installationPathAsNamed(
        line.parser.isSet(line.home) ? line.parser.value(line.home) : QStringLiteral("."), refused);
    options.sampleData = line.parser.isSet(line.sample);
    options.stray = line.parser.positionalArguments();
    if (line.parser.isSet(line.setSecret)) {
        options.setSecret = true;
        options.secretArguments << line.parser.value(line.setSecret);
        if (line.parser.isSet(line.plain)) options.secretArguments << QStringLiteral("--plain");
    }
    return options;
}

// The options Qt's windowing takes from the command line itself (QGuiApplication removes them before the program's
// own parser reads the rest), written with one dash or two.
bool isWindowingOption(const QString &name) {
    static const QStringList names = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),      QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),          QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),         QStringLiteral("display"),
        QStringLiteral("name"),          QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("reverse"),
        QStringLiteral("session"),       QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),        QStringLiteral("dograb"),
        QStringLiteral("testability"),   QStringLiteral("qwindowopacity"),
    };
    return names.contains(name);
}

// Qt's windowing options that take no value; the others take the next word as theirs ("-platform xcb") unless they
// hold it themselves ("-style=fusion").
bool isWindowingFlag(const QString &name) {
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"),
                                      QStringLiteral("testability")};
    return flags.contains(name);
}

// The command line as the program's own parser reads it once the windowing has taken its options and their values.
QStringList argumentList(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        const QString name = word.sliced(word.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        if (i == 0 || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("--") || !isWindowingOption(name)) {
            arguments << word;
            if (word == QLatin1String("--") && i > 0)
                for (++i; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        if (!word.contains(QLatin1Char('=')) && !isWindowingFlag(name)) ++i;
    }
    return arguments;
}

// Says what is wrong with the command line and where the options are listed; the exit code of such a run.
int refuseCommandLine(const QString &what, const char *program) {
    QTextStream(stderr) << what << '\n'
                        << QStringLiteral("گزينه هاي برنامه را %1 فهرست مي كند")
                               .arg(leftToRight(QFileInfo(QString::fromLocal8Bit(program)).fileName() +
                                                QStringLiteral(" --help")))
                        << '\n';
    return db::kRefusedCommandLine;
}

// A word that is no option (a name typed without its option, a stray file name) is refused, never passed over: the
// run would otherwise do something else than asked.
int refuseStrayWords(const QStringList &stray, const char *program) {
    return refuseCommandLine(QStringLiteral("واژه %1 گزينه برنامه يا مقدار گزينه اي نيست و برنامه آن را نمي پذيرد")
                                 .arg(leftToRight(stray.join(QLatin1Char(' ')))),
                             program);
}

// A windowing option that takes a value given none: the last word, or followed by another option, which the windowing
// would take for its value (or stop the program for want of one). "" when each has its value.
QString windowingOptionWithoutValue(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (word == QLatin1String("--")) break;
        if (!word.startsWith(QLatin1Char('-')) || word.contains(QLatin1Char('='))) continue;
        const QString name = word.sliced(word.startsWith(QLatin1String("--")) ? 2 : 1);
        if (!isWindowingOption(name) || isWindowingFlag(name)) continue;
        if (i + 1 >= argc)
            return QStringLiteral("گزينه %1 مقداري مي خواهد و پس از آن چيزي نيامد").arg(leftToRight(word));
        const QString next = QString::fromLocal8Bit(argv[i + 1]);
        if (next.startsWith(QLatin1Char('-')))
            return QStringLiteral("گزينه %1 مقداري مي خواهد و پس از آن گزينه %2 آمد، نه مقدار آن")
                .arg(leftToRight(word), leftToRight(next));
        ++i;
    }
    return {};
}

// The options the program takes, for --help; --help-all adds the windowing's own, which the program hands on.
QString helpText(const char *program, bool withWindowing) {
    const QString name = QFileInfo(QString::fromLocal8Bit(program)).fileName();
    const auto ltr = [](const char *latin) { return leftToRight(QString::fromLatin1(latin)); };
    const auto line = [](const char *option, const QString &what) {
        return QStringLiteral("  %1  %2\n").arg(leftToRight(QString::fromLatin1(option)), what);
    };
    QString text =
        QStringLiteral("%1 (%2)\n").arg(frame::texts::kApplicationTitle, leftToRight(name)) +
        QStringLiteral("كاربرد: %1\n").arg(leftToRight(name + QStringLiteral(" [--home DIR] [--sample-data]"))) +
        QStringLiteral("        %1\n")
            .arg(leftToRight(name + QStringLiteral(" [--home DIR] --set-secret NAME [--plain]"))) +
        QStringLiteral("\nگزينه ها:\n") +
        line("--home DIR        ",
             QStringLiteral("پوشه نصب (%1، تنظيمات و داده ها)؛ بي آن، پوشه جاري").arg(ltr("id.txt"))) +
        line("--sample-data     ", QStringLiteral("داده هاي نمونه را در پايگاه هاي داده جاسازي شده مي گذارد")) +
        line("--set-secret NAME ",
             QStringLiteral("رمز داخلي %1 را از ورودي استاندارد در تنظيمات مي گذارد، بي نمايشگر").arg(ltr("NAME"))) +
        line("--plain           ", QStringLiteral("با %1: رمز را بي درهم سازي ذخيره مي كند").arg(ltr("--set-secret"))) +
        line("-h, --help        ", QStringLiteral("همين راهنما")) +
        line("--help-all        ", QStringLiteral("اين راهنما با گزينه هاي سيستم پنجره"));
    if (withWindowing)
        text += QStringLiteral("\nگزينه هاي سيستم پنجره (%1) كه برنامه به آن مي سپارد:\n").arg(ltr("Qt")) +
                line("-platform NAME    ", QStringLiteral("سيستم پنجره (%1 ...)").arg(ltr("xcb, wayland, offscreen"))) +
                line("-display DISPLAY  ", QStringLiteral("نمايشگر %1").arg(ltr("X"))) +
                line("-style STYLE      ", QStringLiteral("سبك پنجره ها")) +
                line("-stylesheet FILE  ", QStringLiteral("برگه سبك پنجره ها")) +
                line("-reverse          ", QStringLiteral("چيدمان پنجره ها از چپ به راست")) +
                QStringLiteral("  %1\n").arg(leftToRight(QStringLiteral(
                    "-platformpluginpath -platformtheme -plugin -qwindowgeometry -qwindowicon -qwindowtitle "
                    "-qwindowopacity -session -widgetcount -nograb -dograb -qmljsdebugger -testability")));
    return text;
}

// Help and a wrong option are answered without a display, as on a server over ssh: the windowing would stop the
// program for want of a display before the parser could answer. nullopt when the command line asks for a run.
std::optional<int> answerWithoutDisplay(int argc, char *argv[]) {
    CommandLine line;
    // Qt's own one-dash options ("-platform") are words, not bundles of letters.
    line.parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const bool parsed = line.parser.parse(argumentList(argc, argv));
    const QStringList wrong = line.parser.unknownOptionNames();
    const bool helpAll = line.parser.isSet(line.helpAll);
    const bool help = helpAll || line.parser.isSet(line.help);
    const QString withoutValue = windowingOptionWithoutValue(argc, argv);
    if (!help && parsed && line.parser.positionalArguments().isEmpty() && withoutValue.isEmpty()) return std::nullopt;
    if (help) {
        QTextStream(stdout) << helpText(argv[0], helpAll);
        return 0;
    }
    if (!withoutValue.isEmpty()) return refuseCommandLine(withoutValue, argv[0]);
    if (parsed) return refuseStrayWords(line.parser.positionalArguments(), argv[0]);
    if (!wrong.isEmpty())
        return refuseCommandLine(
            QStringLiteral("گزينه %1 شناخته نشد").arg(leftToRight(wrong.join(QStringLiteral("، ")))), argv[0]);
    // The parser's one other fault: an option of the program's given without its value ("--home" last).
    const QRegularExpressionMatch option =
        QRegularExpression(QStringLiteral("'([^']*)'")).match(line.parser.errorText());
    return refuseCommandLine(QStringLiteral("گزينه %1 مقداري مي خواهد و پس از آن مقداري نيامد")
                                 .arg(leftToRight(option.hasMatch() ? option.captured(1) : line.parser.errorText())),
                             argv[0]);
}

// The value a start gives Qt's windowing option `name` ("platform", "display"), with one dash or two, else the
// environment variable Qt reads in its place: the windowing it asks for (QT_QPA_PLATFORM) and the X display (DISPLAY).
QString windowingAskedFor(int argc, char *argv[], const QByteArray &name, const char *variable) {
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word == "--") break;
        if (word == "-" + name || word == "--" + name) return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable(variable);
}

// Holds back what Qt says while the windowing starts. Where it finds no display Qt would print its own English and
// abort the program; the start is refused in the program's words instead, with the exit code of a refused command
// line. A start that finds its display hears what Qt said, as it would have without the holding.
class WindowingStart {
public:
    // Reads what the start asks for before Qt takes its options out of the command line.
    WindowingStart(int argc, char *argv[])
        : m_windowing(windowingAskedFor(argc, argv, "platform", "QT_QPA_PLATFORM")),
          m_display(windowingAskedFor(argc, argv, "display", "DISPLAY")) {
        s_current = this;
        m_previous = qInstallMessageHandler(&hold);
    }
    ~WindowingStart() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        for (const Held &held : std::as_const(m_held)) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
            if (m_previous) m_previous(held.type, context, held.text);
        }
    }
    WindowingStart(const WindowingStart &) = delete;
    WindowingStart &operator=(const WindowingStart &) = delete;

    // Why no window can be shown, in one Persian message.
    static QString refusal(const QString &windowing, const QString &display) {
        const QString advice =
            QStringLiteral(
                "برنامه را در ميز كار اجرا كنيد يا نمايشگري در دسترس را نام ببريد؛ %1 و %2 بي نمايشگر هم كار مي كنند")
                .arg(leftToRight(QStringLiteral("--set-secret")), leftToRight(QStringLiteral("--help")));
        const QString name = windowing.section(QLatin1Char(':'), 0, 0);
        if (!name.isEmpty() && name != QLatin1String("xcb"))
            return QStringLiteral("سيستم پنجره %1 آماده نشد و برنامه پنجره اي نشان نمي دهد؛ برنامه اجرا نشد. %2")
                .arg(leftToRight(windowing), advice);
        if (display.isEmpty())
            return QStringLiteral("نمايشگري براي پنجره هاي برنامه نيست (%1 خالي است)؛ برنامه اجرا نشد. %2")
                .arg(leftToRight(QStringLiteral("DISPLAY")), advice);
        return QStringLiteral("نمايشگر %1 در دسترس نيست و برنامه پنجره اي نشان نمي دهد؛ برنامه اجرا نشد. %2")
            .arg(leftToRight(display), advice);
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        WindowingStart *self = s_current;
        if (type != QtFatalMsg) {
            self->m_held.append({type, QByteArray(context.category ? context.category : ""), text});
            return;
        }
        QTextStream(stderr) << refusal(self->m_windowing, self->m_display) << Qt::endl;
        std::fflush(stderr);
        std::_Exit(db::kRefusedCommandLine);
    }

    static inline WindowingStart *s_current = nullptr;
    QString m_windowing;
    QString m_display;
    QtMessageHandler m_previous = nullptr;
    QList<Held> m_held;
};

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
    QString refusedPath;
    const Options options = parseOptions(argumentList(argc, argv), &refusedPath);
    QTextStream in(stdin);
    QTextStream err(stderr);
    if (!refusedPath.isEmpty()) {
        err << refusedPath << '\n';
        return 1;
    }
    if (const QString refused = db::workAsInstallationOwner(options.home, argumentList(argc, argv), false);
        !refused.isEmpty()) {
        err << refused << db::workedAsNote() << '\n';
        return 1;
    }
    return db::runSetSecretCommandTellingWhom(options.home, options.secretArguments, in);
}

int main(int argc, char *argv[]) {
    // A write past the file size limit fails (and is reported as a full disk) instead of ending the program.
    db::Installation::ignoreFileSizeSignal();
    // Page buffers of exports and printing stay in the heap for the whole run (see the function for why).
    report::keepPageBuffersInHeap();
    if (const std::optional<int> answered = answerWithoutDisplay(argc, argv)) return *answered;
    if (asksToSetSecret(argc, argv)) return setSecret(argc, argv);

    const QStringList commandLine = argumentList(argc, argv); // as given: the windowing takes its own options out
    // Qt looks for the runtime folder as it starts too; what is wrong with it the guard below says in Persian.
    const frame::RuntimeFolderNotesHeld runtimeFolderNotes;
    std::optional<WindowingStart> windowing(std::in_place, argc, argv);
    QApplication app(argc, argv);
    windowing.reset();
    // Only the name: a display name would be appended by Qt to every window title.
    QApplication::setApplicationName(frame::texts::kApplicationTitle);
    // The program ends through its exits; hiding the start-up or sign-in window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("VARTASH_BENCH_QUIT_AT_SIGN_IN"))
        app.installEventFilter(new QuitOnSignInPainted(&app));

    QString refusedPath;
    const Options options = parseOptions(commandLine, &refusedPath);
    // Root works another user's installation as that user, from here on: the display is open, and no file of the
    // installation has been touched yet.
    const QString refused =
        refusedPath.isEmpty() ? db::workAsInstallationOwner(options.home, commandLine, true) : refusedPath;
    if (!refused.isEmpty()) {
        QTextStream(stderr) << refused << db::workedAsNote() << '\n';
        frame::tellStartRefused(app, refused + db::workedAsNote());
        return 1;
    }
    // Root hears whose identity it works the installation with, a start that goes well too.
    if (const QString note = db::workedAsNote(); !note.isEmpty())
        QTextStream(stderr) << QStringLiteral("نصب %1").arg(leftToRight(QDir::toNativeSeparators(options.home))) << note
                            << '\n';
    ui::applyApplicationStyle(app);

    frame::SingleInstanceGuard guard(frame::SingleInstanceGuard::keyForProgram(QApplication::applicationFilePath()));
    if (!guard.tryAcquire()) {
        QTextStream(stderr) << guard.refusalReason() << db::workedAsNote() << '\n';
        if (!guard.raisedRunningCopy()) ui::showWarning(nullptr, guard.refusalReason() + db::workedAsNote());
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
            // Said on the error output too, as a refused start is, for a start over ssh or from a script.
            QTextStream(stderr) << outcome.error << db::workedAsNote() << '\n';
            ui::showWarning(&startup, outcome.error + db::workedAsNote());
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
