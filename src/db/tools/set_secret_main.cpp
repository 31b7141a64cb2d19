// vartash-set-secret: sets one built-in secret of an installation's settings file.
//   echo -n 'new value' | vartash-set-secret --home /path/to/installation master_password [--plain]
#include "common/bidi_text.h"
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
    QString given = QStringLiteral(".");
    const int at = args.indexOf(QStringLiteral("--home"));
    QTextStream in(stdin), err(stderr);
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            err << QStringLiteral("گزينه %1 مقداري مي خواهد و پس از آن مقداري نيامد؛ رمزي ذخيره نشد")
                       .arg(vartash::leftToRight(QStringLiteral("--home")))
                << '\n';
            return vartash::db::kRefusedCommandLine;
        }
        given = args.at(at + 1);
        args.remove(at, 2);
    }
    // The path as the user named it, as the program takes it (a relative one from the shell's working folder).
    QString refusedPath;
    const QString home = vartash::db::installationPathAsNamed(given, &refusedPath);
    if (!refusedPath.isEmpty()) {
        err << refusedPath << '\n';
        return 1;
    }
    if (const QString refused = vartash::db::workAsInstallationOwner(home, app.arguments(), false);
        !refused.isEmpty()) {
        err << refused << vartash::db::workedAsNote() << '\n';
        return 1;
    }
    return vartash::db::runSetSecretCommandTellingWhom(home, args, in);
}
