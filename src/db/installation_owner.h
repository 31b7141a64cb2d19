// Whose identity the program works an installation with when root runs it. Root's checks of a path cannot win against
// a user who changes his own folders while root works in them (a link put in, a folder swapped between a check and a
// write); the system's own checks of that user's rights can. So root works only an installation that is root's all the
// way as root, and any other as the user who owns it, whose identity it takes for good before it opens, makes or
// changes any file of it.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace vartash::db {

// Who owns the installation at `home`, looked at from "/" down, each name without following a link (a link is looked
// at itself and then the path it holds is walked the same way), and the settings file in it, and, for an installation
// root's so far, every folder outside it its settings name (the data folder, the editions' shared folders): every
// folder, link and file on the way that is not root's, and every one others may write, which is refused whoever owns
// the rest. A folder others may write is one a sticky bit
// (as /tmp's) keeps each user to his own names in, only above the installation folder.
struct InstallationOwner {
    bool rootsOwn = false; // root's all the way: root works it as root
    uid_t user = 0;        // else the one user who owns what is not root's
    QString refusal;       // else why root works it in no one's name ("" when it does)
};

// With `makeMissing`, a missing folder of the path in root's own folders is made root's (mode 700) as the walk
// reaches it, so that no one else makes it first; otherwise a missing folder is refused as no installation.
InstallationOwner ownerOfInstallation(const QString &home, bool makeMissing);

// Run as root, works the installation at `home` (an absolute path) as its owner: root's own as root, another user's
// as that user, taking his groups, group and user for good (HOME, USER, LOGNAME and XDG_RUNTIME_DIR his too). Not run
// as root, changes nothing. Then, whoever runs it, the folders outside the installation folder its settings name (the
// data folder, the editions' shared folders) are refused where others may write one of them or a folder on its way,
// by the rule of the walk above. "" when the program goes on; else why not, naming the command that runs
// `commandLine` (the program's own arguments, first its name) as the owner.
QString workAsInstallationOwner(const QString &home, const QStringList &commandLine, bool makeMissing);

// The installation's path as the user named it: an absolute one as given; a relative one (the default ".") from the
// shell's logical working folder (PWD), links and all, where that names the folder the program stands in, so that the
// walk meets the links the user went through; else, not as root, from the folder the program stands in. Root refuses
// a relative path it cannot name so: "" with *refusal set.
QString installationPathAsNamed(const QString &given, QString *refusal);

// Whose identity root worked with, said at the end of each of its answers: " (... with user U)"; "" when the program
// was not run as root.
QString workedAsNote();

} // namespace vartash::db
