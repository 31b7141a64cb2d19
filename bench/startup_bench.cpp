// Start-up and sign-in, each run in a process of its own on a fresh copy of one installation.
//
// The start: the program from launch to its sign-in window painted, against a bare Qt widgets program from launch
// to its one window painted, interleaved (the order alternates from run to run); prints every run, the medians, the
// median of the runs' ratios with their range, and each side's peak memory. Both start on an X display: the one
// DISPLAY names, else an Xvfb the benchmark starts for its runs.
//
// --typing: from the first key of the password to the main window painted, typing a 14-character password at a
// typist's pace and pressing Enter either at once or after a pause; prints the longest a key kept the window busy
// and the peak memory. Needs a display (xvfb-run) or QT_QPA_PLATFORM=offscreen, like the program.
//
//   startup_bench [--runs N] [--typing]
#include "app/program_windows.h"
#include "common/persian_date.h"
#include "db/secret_hash.h"
#include "db/settings.h"
#include "frame/signin/user_store.h"
#include "frame/startup/session.h"
#include "frame/startup/startup_window.h"
#include "ui/app_style.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>
#include <vector>

extern char **environ;

using namespace vartash;

namespace {

struct ChildRun {
    double launchedAt = 0; // on the monotonic clock, in ms
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    int exitCode = -1;
    std::string output;
};

// Runs a program to its end; its standard output is kept when asked.
ChildRun runChild(const std::vector<std::string> &arguments, bool keepOutput = false) {
    std::vector<char *> argv;
    for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOutput && pipe(pipeFds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    ChildRun run;
    timespec launched{};
    clock_gettime(CLOCK_MONOTONIC, &launched);
    run.launchedAt = double(launched.tv_sec) * 1000.0 + double(launched.tv_nsec) / 1e6;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0) {
        close(pipeFds[1]);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, size_t(n));
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// From the launch to the moment the child said its window painted ("painted <ms>"); -1 when it did not say.
double launchToPaintedMs(const ChildRun &run) {
    const size_t at = run.output.find("painted ");
    if (at == std::string::npos) return -1;
    return std::atof(run.output.c_str() + at + 8) - run.launchedAt;
}

bool copyTree(const QString &from, const QString &to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string program() {
    return VARTASH_PROGRAM_PATH;
}

// The installation every run copies: made by one start of the program, which creates it.
bool makeTemplate(const QString &dir) {
    const ChildRun first = runChild({program(), "--home", dir.toStdString()}, true);
    if (first.exitCode != 0) {
        std::fprintf(stderr, "the program's first start in %s failed (exit %d)\n", qPrintable(dir), first.exitCode);
        return false;
    }
    return true;
}

// A virtual X server of the benchmark's own, for a machine without a display: the start is timed on an X display,
// as a user starts the program. Started with -displayfd, it says its display number once it accepts clients.
class VirtualDisplay {
public:
    bool start() {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> arguments = {"Xvfb", "-displayfd",   fd,          "-screen",
                                              "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (std::string &a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (spawned == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (spawned != 0 || number.empty()) {
            stop();
            return false;
        }
        m_display = ":" + number;
        return true;
    }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    ~VirtualDisplay() { stop(); }
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

int startRatio(const QString &templateDir, const QString &work, int runs) {
    std::vector<double> programMs, bareMs, programWall, bareWall, programPeak, barePeak, programCpu, bareCpu;
    std::printf("launch to window painted, interleaved; wall and cpu are the whole process, to its end\n");
    std::printf("%-4s %11s %9s %7s | %12s %9s %11s %8s %11s %8s\n", "run", "program_ms", "bare_ms", "ratio",
                "program_wall", "bare_wall", "program_cpu", "bare_cpu", "program_MB", "bare_MB");
    for (int i = 0; i < runs; ++i) {
        const QString home = QDir(work).filePath(QStringLiteral("run%1").arg(i));
        if (!copyTree(templateDir, home)) {
            std::fprintf(stderr, "copying the installation failed\n");
            return 1;
        }
        ChildRun prog, bare;
        // Each launch starts on a settled display and machine: right after a client has gone, the next one took
        // some 30 ms longer, which fell on the bare window or the program by turns and split the runs' ratios in two.
        auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); };
        auto runProgram = [&] {
            settle();
            prog = runChild({program(), "--home", home.toStdString()}, true);
        };
        auto runBare = [&] {
            settle();
            bare = runChild({BARE_WINDOW_PATH}, true);
        };
        if (i % 2) {
            runBare();
            runProgram();
        } else {
            runProgram();
            runBare();
        }
        const double p = launchToPaintedMs(prog), b = launchToPaintedMs(bare);
        if (prog.exitCode != 0 || bare.exitCode != 0 || p < 0 || b < 0) {
            std::fprintf(stderr, "run %d: the program ended with %d, the bare window with %d\n", i, prog.exitCode,
                         bare.exitCode);
            return 1;
        }
        programMs.push_back(p);
        bareMs.push_back(b);
        programWall.push_back(prog.wallMs);
        bareWall.push_back(bare.wallMs);
        programPeak.push_back(prog.peakMb);
        barePeak.push_back(bare.peakMb);
        programCpu.push_back(prog.cpuMs);
        bareCpu.push_back(bare.cpuMs);
        std::printf("%-4d %11.1f %9.1f %7.2f | %12.1f %9.1f %11.1f %8.1f %11.1f %8.1f\n", i, p, b, p / b, prog.wallMs,
                    bare.wallMs, prog.cpuMs, bare.cpuMs, prog.peakMb, bare.peakMb);
        QDir(home).removeRecursively();
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < programMs.size(); ++i) ratios.push_back(programMs[i] / bareMs[i]);
    const double ratio = median(ratios);
    std::printf("median: program %.1f ms (process %.1f ms, cpu %.1f ms, peak %.1f MB); bare window %.1f ms (process "
                "%.1f ms, cpu %.1f ms, peak %.1f MB)\n",
                median(programMs), median(programWall), median(programCpu), median(programPeak), median(bareMs),
                median(bareWall), median(bareCpu), median(barePeak));
    std::printf("start ratio (program / bare window, launch to painted, median of the %zu runs' ratios): %.2f "
                "(%.2f-%.2f)  [limit 1.30]\n",
                ratios.size(), ratio, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return ratio <= 1.3 ? 0 : 2;
}

// ---- typing, in a child process -------------------------------------------------------------------------------

constexpr int kKeyGapMs = 120; // a typist's pace, well under the pause that starts the check

void sendKey(QWidget *widget, QChar c) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class PaintClock : public QObject {
public:
    explicit PaintClock(QString name) : m_name(std::move(name)) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!painted && event->type() == QEvent::Paint && watched->objectName() == m_name) painted = timer.elapsed();
        return QObject::eventFilter(watched, event);
    }
    QElapsedTimer timer;
    std::optional<qint64> painted;

private:
    QString m_name;
};

// Prints "first_key_to_main_ms longest_key_ms" or nothing when the run failed.
int typingRun(int argc, char **argv, const QString &home, bool pauseBeforeEnter, int runIndex) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::applyApplicationStyle(app);
    frame::Session session;
    session.installationDir = home;
    session.settings = std::make_shared<db::InstallationSettings>(home);
    ui::WindowRegistry registry;
    registerProgramWindows(registry, session);
    frame::StartupWindow startup(session, systemClock());
    startup.show();
    const QString signInName = ui::windowName(ui::WindowId::SignIn);
    if (!QTest::qWaitFor([&] { return registry.isBuilt(signInName) && registry.window(signInName)->isVisible(); },
                         20000))
        return 1;
    QWidget *signIn = registry.window(signInName);
    auto *name = signIn->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *password = signIn->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    auto *accept = signIn->findChild<QPushButton *>(QStringLiteral("BitBtn2"));

    // A user of this run with a password of about 14 characters, hashed as the program stores it; each run types
    // texts of its own, so no answer of an earlier run serves it.
    const QString user = QStringLiteral("كاربر%1").arg(runIndex);
    const QString secret =
        QStringLiteral("رمز-عبور-%1-%2x").arg(runIndex, 2, 10, QLatin1Char('0')).arg(int(pauseBeforeEnter));
    QSqlQuery insert(session.perYear());
    insert.prepare(QStringLiteral("INSERT INTO user_pas (\"user name\", password, ac_kardis, \"insert\", shahrstan) "
                                  "VALUES (?, ?, 'true', 'true', '1')"));
    insert.addBindValue(user);
    insert.addBindValue(frame::users::hashPassword(secret));
    if (!insert.exec()) return 1;

    // What one check of a typed password costs (the master password's hash, then the user's): each key paid this
    // on the GUI thread while the box was checked key by key.
    const QString masterStored = session.settings->value(db::secretKey(db::Secret::MasterPassword)).toString();
    const QString userStored = frame::users::findByName(session.perYear(), user)->storedPassword;
    QElapsedTimer oneCheck;
    oneCheck.start();
    db::SecretHash::verify(masterStored, secret + QStringLiteral("-probe"));
    db::SecretHash::verify(userStored, secret + QStringLiteral("-probe"));
    const qint64 oneCheckMs = oneCheck.elapsed();

    for (QChar c : user) sendKey(name, c);
    QTest::qWait(kKeyGapMs);

    PaintClock mainPainted(ui::windowName(ui::WindowId::MainWindow));
    app.installEventFilter(&mainPainted);
    mainPainted.timer.start();
    qint64 longestKey = 0;
    for (QChar c : secret) {
        QElapsedTimer key;
        key.start();
        sendKey(password, c);
        longestKey = std::max(longestKey, key.elapsed());
        QTest::qWait(kKeyGapMs);
    }
    if (pauseBeforeEnter) QTest::qWait(700);
    QTest::mouseClick(accept, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return mainPainted.painted.has_value(); }, 30000)) return 1;
    std::printf("%lld %lld %lld\n", static_cast<long long>(*mainPainted.painted), static_cast<long long>(longestKey),
                static_cast<long long>(oneCheckMs));
    std::fflush(stdout);
    std::_Exit(0); // the windows' teardown is not part of what is measured
}

int typing(const QString &self, const QString &templateDir, const QString &work, int runs) {
    std::printf("%-4s %-22s %20s %16s %14s %10s\n", "run", "enter", "first_key_to_main_ms", "longest_key_ms",
                "one_check_ms", "peak_MB");
    for (bool pause : {false, true}) {
        std::vector<double> total, longest, check, peak;
        for (int i = 0; i < runs; ++i) {
            const QString home = QDir(work).filePath(QStringLiteral("typing%1").arg(i));
            if (!copyTree(templateDir, home)) return 1;
            const ChildRun run = runChild(
                {self.toStdString(), "--typing-run", home.toStdString(), pause ? "1" : "0", std::to_string(i)}, true);
            long long ms = 0, key = 0, one = 0;
            if (run.exitCode != 0 || std::sscanf(run.output.c_str(), "%lld %lld %lld", &ms, &key, &one) != 3) {
                std::fprintf(stderr, "typing run %d failed (exit %d)\n", i, run.exitCode);
                return 1;
            }
            total.push_back(double(ms));
            longest.push_back(double(key));
            check.push_back(double(one));
            peak.push_back(run.peakMb);
            std::printf("%-4d %-22s %20lld %16lld %14lld %10.1f\n", i, pause ? "after a 700 ms pause" : "at once", ms,
                        key, one, run.peakMb);
            QDir(home).removeRecursively();
        }
        std::printf("median (%s): first key to main window %.0f ms, longest key %.0f ms, one check %.0f ms, peak %.1f "
                    "MB\n",
                    pause ? "after a pause" : "at once", median(total), median(longest), median(check), median(peak));
    }
    std::printf("(14 keys %d ms apart: %d ms of the totals is typing; the pause adds 700 ms)\n", kKeyGapMs,
                14 * kKeyGapMs);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 5 && std::string(argv[1]) == "--typing-run")
        return typingRun(argc, argv, QString::fromLocal8Bit(argv[2]), std::string(argv[3]) == "1", std::atoi(argv[4]));

    int runs = 9;
    bool typingMode = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--typing")
            typingMode = true;
    }
    // The start is timed on an X display: the one given, else a virtual one started here. A platform asked for in
    // QT_QPA_PLATFORM (offscreen, say) is dropped for it: a window that is drawn nowhere starts faster than a user's.
    VirtualDisplay virtualDisplay;
    if (!typingMode) {
        unsetenv("QT_QPA_PLATFORM");
        const char *given = std::getenv("DISPLAY");
        if (given && *given) {
            std::printf("display %s (given)\n", given);
        } else if (virtualDisplay.start()) {
            setenv("DISPLAY", virtualDisplay.display().c_str(), 1);
            std::printf("display %s (Xvfb started by the benchmark)\n", virtualDisplay.display().c_str());
        } else {
            std::fprintf(stderr, "no X display and Xvfb could not be started: install xvfb or set DISPLAY\n");
            return 1;
        }
    }
    // The program ends once its sign-in window has painted; the variable means nothing to the bare window.
    setenv("VARTASH_BENCH_QUIT_AT_SIGN_IN", "1", 1);
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const QString templateDir = QDir(work.path()).filePath(QStringLiteral("installation"));
    if (!makeTemplate(templateDir)) return 1;
    if (typingMode) {
        unsetenv("VARTASH_BENCH_QUIT_AT_SIGN_IN");
        return typing(QString::fromLocal8Bit(argv[0]), templateDir, work.path(), runs);
    }
    return startRatio(templateDir, work.path(), runs);
}
