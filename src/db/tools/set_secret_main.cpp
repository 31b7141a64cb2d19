// vartash-set-secret: sets one built-in secret of an installation's settings file.
//   echo -n 'new value' | vartash-set-secret --home /path/to/installation master_password [--plain]
#include "db/installation.h"
#include "db/installation_owner.h"
#include "db/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[]) {
    vartash::db::Installation::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString home = QStringLiteral(".");
    const int at = args.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < args.size()) {
        home = args.at(at + 1);
        args.remove(at, 2);
    }
    QTextStream in(stdin), out(stdout), err(stderr);
    if (const QString refused = vartash::db::workAsInstallationOwner(QDir(home).absolutePath(), app.arguments(), false);
        !refused.isEmpty()) {
        err << refused << '\n';
        return 1;
    }
    return vartash::db::runSetSecretCommand(home, args, in, out, err);
}
