// Root's set-secret command and start on a user's installation while the user swaps what stands at its path, as
// fast as the system lets him: his installation folder with a folder of his holding a link to a file of root's (or
// a link to a folder of root's), or the settings file itself with such a link. Each run compares root's file (or
// folder) by its bytes, owner and mode with how it was, and counts the runs that changed it and those that said they
// stored the value. Root works the user's installation as the user, so no run may change root's file.
//
//   root_race_stress [set-secret-runs=500] [start-runs=300]     (as root)
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kUser = 65534;

// What root's file or folder is now: the hash of its bytes (of its names, for a folder), its owner and its mode.
QByteArray stateOf(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "gone";
    QByteArray bytes;
    if (S_ISDIR(st.st_mode)) {
        bytes = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join('/').toUtf8();
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + ' ' + QByteArray::number(st.st_uid) +
           ' ' + QByteArray::number(st.st_mode, 8);
}

// The user's swapping, in a process of his own: the two names in `folder` exchanged over and over, each exchange
// counted in `swaps` (shared with root's process).
pid_t startSwapping(const QString &folder, const char *one, const char *other, long *swaps) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(2);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    for (;;)
        if (::renameat2(fd, one, fd, other, RENAME_EXCHANGE) == 0) __atomic_add_fetch(swaps, 1, __ATOMIC_RELAXED);
}

struct Figures {
    int runs = 0, changed = 0, saidStored = 0;
    long swaps = 0;
};

// Runs `command` as root `runs` times on the user's installation while the user swaps, comparing `victim` after each.
Figures race(const QStringList &command, int runs, const QString &victim, const QString &folder, const char *one,
             const char *other) {
    Figures figures;
    QByteArray before = stateOf(victim);
    auto *swaps =
        static_cast<long *>(::mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *swaps = 0;
    const pid_t swapper = startSwapping(folder, one, other, swaps);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VARTASH_BENCH_QUIT_AT_SIGN_IN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(command.first(), command.mid(1));
        process.write("value-" + QByteArray::number(run) + '\n');
        process.closeWriteChannel();
        // A start that stops waits for a click on its message, once it has said why on its error output.
        for (int waited = 0; waited < 400 && !process.waitForFinished(50);)
            if (!process.readAllStandardError().isEmpty() || ++waited == 400) process.kill();
        process.waitForFinished();
        ++figures.runs;
        figures.saidStored += process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        // Counted run by run: a file changed stays so for the runs after.
        const QByteArray after = stateOf(victim);
        figures.changed += after != before;
        before = after;
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    figures.swaps = *swaps;
    ::munmap(swaps, sizeof(long));
    return figures;
}

void print(const char *name, const Figures &f) {
    std::printf("%s: root's file changed in %d of %d runs; %d said they stored or started; the user swapped %ld "
                "times\n",
                name, f.changed, f.runs, f.saidStored, f.swaps);
    std::fflush(stdout);
}

// Root's file and folder, and beside them the user's folder: his installation, a folder of his with a link to root's
// file in it, a link in his installation to root's file and a link to root's folder; made anew for each race.
struct Layout {
    QTemporaryDir top{QStringLiteral("/tmp/vartash-race-XXXXXX")};
    QString rootFile = QDir(top.path()).filePath(QStringLiteral("root.ini"));
    QString rootFolder = QDir(top.path()).filePath(QStringLiteral("rootdir"));
    QString user = QDir(top.path()).filePath(QStringLiteral("u"));
    QString inst = QDir(user).filePath(QStringLiteral("inst"));

    bool make() {
        const QByteArray settings("[Installation]\nfiscal_year=1403\n[Secrets]\nusers_code=1\n");
        const QString evil = QDir(user).filePath(QStringLiteral("evil"));
        const QString own = QDir(inst).filePath(QStringLiteral("vartash.ini"));
        QFile file(rootFile), owned(own);
        const QStringList his{user,
                              inst,
                              evil,
                              own,
                              QDir(evil).filePath(QStringLiteral("vartash.ini")),
                              QDir(inst).filePath(QStringLiteral("evil.ini")),
                              QDir(user).filePath(QStringLiteral("evil-folder"))};
        bool made = ::chmod(QFile::encodeName(top.path()).constData(), 0755) == 0 && file.open(QIODevice::WriteOnly) &&
                    file.write(settings) == settings.size() && QDir().mkdir(rootFolder) && QDir().mkpath(inst) &&
                    QDir().mkpath(evil) && owned.open(QIODevice::WriteOnly) &&
                    owned.write(settings) == settings.size() &&
                    ::chmod(QFile::encodeName(own).constData(), 0600) == 0 && QFile::link(rootFile, his.at(4)) &&
                    QFile::link(rootFile, his.at(5)) && QFile::link(rootFolder, his.at(6));
        for (const QString &path : his) made = made && ::lchown(QFile::encodeName(path).constData(), kUser, kUser) == 0;
        return made;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (::geteuid() != 0) {
        std::fprintf(stderr, "run as root\n");
        return 2;
    }
    const int secretRuns = argc > 1 ? std::atoi(argv[1]) : 500;
    const int startRuns = argc > 2 ? std::atoi(argv[2]) : 300;
    const auto setSecret = [](const Layout &at) {
        return QStringList{QStringLiteral(VARTASH_SET_SECRET_PATH), QStringLiteral("--home"), at.inst,
                           QStringLiteral("users_code"), QStringLiteral("--plain")};
    };
    {
        Layout at;
        if (!at.make()) return 2;
        print("set-secret, the installation folder swapped",
              race(setSecret(at), secretRuns, at.rootFile, at.user, "inst", "evil"));
    }
    {
        Layout at;
        if (!at.make()) return 2;
        print("set-secret, the settings file swapped",
              race(setSecret(at), secretRuns, at.rootFile, at.inst, "vartash.ini", "evil.ini"));
    }
    Layout at;
    if (!at.make()) return 2;
    print("start, the installation folder swapped with a link to root's folder",
          race({QStringLiteral(VARTASH_PROGRAM_PATH), QStringLiteral("--home"), at.inst}, startRuns, at.rootFolder,
               at.user, "inst", "evil-folder"));
    return 0;
}
