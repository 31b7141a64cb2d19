// Two writers of one settings file at once, pair after pair: two set-secret commands of the program started together
// on a file of 1 MB (an office's long lists), each setting a secret of its own. Every pair should end with both
// commands saying they stored their value and both values in the file; prints how many pairs did not (a command that
// refused, or a value missing afterwards), the first refusal said, and the time taken. A stress run, not a timing:
// a writer that took the other's lock for a stranger's file showed here once in a few hundred pairs.
//
//   settings_writers_bench [--pairs N]   (300 by default)
#include "db/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace vartash;

namespace {

// Starts the program's set-secret command on the installation in `home`, with `value` as its input.
void startSetSecret(QProcess &process, const QString &home, const QString &name, const QByteArray &value) {
    process.start(QStringLiteral(VARTASH_PROGRAM_PATH),
                  {QStringLiteral("--home"), home, QStringLiteral("--set-secret"), name, QStringLiteral("--plain")});
    process.waitForStarted();
    process.write(value + '\n');
    process.waitForBytesWritten(5000);
    process.closeWriteChannel();
}

bool endedWell(QProcess &process) {
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int pairs = 300;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--pairs")); at > 0 && at + 1 < arguments.size())
        pairs = arguments.at(at + 1).toInt();
    QTemporaryDir home;
    {
        db::InstallationSettings settings(home.path());
        settings.setValue(QStringLiteral("Lists/padding"), QString(1024 * 1024, QLatin1Char('p')));
        if (!home.isValid() || !settings.sync()) {
            std::fprintf(stderr, "the settings file was not written\n");
            return 1;
        }
    }
    const QString ini = QDir(home.path()).filePath(db::InstallationSettings::fileName());
    int failed = 0;
    QString firstSaid;
    QElapsedTimer clock;
    clock.start();
    for (int pair = 0; pair < pairs; ++pair) {
        const QByteArray users = "users-" + QByteArray::number(pair), guest = "guest-" + QByteArray::number(pair);
        QProcess first, second;
        startSetSecret(first, home.path(), QStringLiteral("users_code"), users);
        startSetSecret(second, home.path(), QStringLiteral("guest_value"), guest);
        const bool bothSaid = endedWell(first) & endedWell(second);
        QFile file(ini);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (bothSaid && text.contains("users_code=" + users + '\n') && text.contains("guest_value=" + guest + '\n'))
            continue;
        ++failed;
        if (firstSaid.isEmpty())
            firstSaid = QString::fromUtf8(first.readAllStandardError() + second.readAllStandardError()).trimmed();
    }
    std::printf("pairs %d, failed %d, %.1f s\n", pairs, failed, double(clock.elapsed()) / 1000.0);
    if (!firstSaid.isEmpty()) std::printf("first failure said: %s\n", firstSaid.toUtf8().constData());
    return failed == 0 ? 0 : 1;
}
