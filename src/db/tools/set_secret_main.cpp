// vartash-set-secret: sets one built-in secret of an installation's settings file.
//   echo -n 'new value' | vartash-set-secret --home /path/to/installation master_password [--plain]
#include "db/installation.h"
#include "db/settings.h"

#include <QCoreApplication>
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
    return vartash::db::runSetSecretCommand(home, args, in, out, err);
}
