// A fresh embedded installation for a test in the time of a file copy: the installation is built once per build of
// the test program (kept in the build tree) and copied into each test's folder.
#pragma once

#include "db/connections.h"
#include "db/installation.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vartash::testing {

// Fills `homeDir` (an existing, empty folder) with a copy of the template installation: the settings with their
// defaults, id.txt with `vorn`, the server name file and every embedded database with its tables and start rows.
// False with *error when the template could not be built or copied.
bool copyTemplateInstallation(const QString &homeDir, QString *error);

// A copy of the template installation in a temporary folder of its own, opened as the program opens it, with the
// run's connections to its databases. A fixture holds one (or derives from it, to read `dir`, `installation` and
// `connections` as its own) and opens it in SetUp.
struct CopiedInstallation {
    // Fills the folder with the template; enough for a test that reads the settings itself.
    bool copy(QString *error);
    // Copies, opens the installation and connects to its databases under names that start with `prefix`.
    bool open(const QString &prefix, QString *error);
    // Closes the connections, then the installation; the folder goes with the object.
    void close();

    QTemporaryDir dir;
    std::unique_ptr<db::Installation> installation;
    std::shared_ptr<db::Connections> connections;
};

} // namespace vartash::testing
