// A fresh embedded installation for a test in the time of a file copy: the installation is built once per build of
// the test program (kept in the build tree) and copied into each test's folder.
#pragma once

#include <QString>

namespace vartash::testing {

// Fills `homeDir` (an existing, empty folder) with a copy of the template installation: the settings with their
// defaults, id.txt with `vorn`, the server name file and every embedded database with its tables and start rows.
// False with *error when the template could not be built or copied.
bool copyTemplateInstallation(const QString &homeDir, QString *error);

} // namespace vartash::testing
