#pragma once

#include "db/connections.h"
#include "db/editions.h"
#include "db/settings.h"

#include <QString>
#include <functional>
#include <memory>

namespace vartash::db {

// An installation folder: "id.txt" (the edition id), the edition's "Server Name.txt", "vartash.ini" (the settings)
// and, for the embedded engine, the SQLite files of every database under data/.
class Installation {
public:
    // Creates what is missing (folder, id.txt with `vorn`, the edition's server name file, the settings with their
    // defaults) and, for every database on the SQLite engine, the file with every table and the start rows (the
    // organisation record `masolin` with the fiscal year, the administrator's `user_pas` row), marked as this
    // program's database of its kind (SQLite's application_id). What exists is kept: running it again changes
    // nothing. Only the first start makes data files and writes the shipped secrets, and it either completes or
    // leaves nothing a later start takes for an installation (the next start finishes it or makes it again, and
    // notice() says so). At a later start a missing per-year, contracts, tracking or review file, a data file that
    // is not this program's, is of another kind than its place (a contracts file over the per-year file) or is
    // damaged, or a missing secret stops it with a message and nothing is made or written, and an earlier year's
    // missing file is left unmade. A settings file that cannot be read, or whose created mark holds another value
    // than true, stops it too and is left as it is. Returns nullptr with *error (Persian) on failure.
    static std::unique_ptr<Installation> openOrCreate(const QString &homeDir, QString *error);

    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    QString homeDir() const { return m_home; }
    InstallationSettings &settings() { return *m_settings; }
    const InstallationSettings &settings() const { return *m_settings; }

    // The whole text of id.txt as read (not trimmed) and the edition it selects (nullptr for none).
    QString editionIdText() const { return m_idText; }
    const Edition *edition() const { return m_edition; }
    // The whole text of the edition's server name file ("" when the edition is unknown or the file is missing).
    QString serverNameText() const { return m_serverNameText; }
    // Why a start file could not be read ("" when all is well).
    QString startFileError() const { return m_startFileError; }
    // What the start did that the user should hear of: that it finished or made again a first start left
    // unfinished, or that a write over several data files cut between its commits is still unfinished or its record
    // was moved aside ("" for none).
    QString notice() const { return m_notice; }

    // The session's connections for this installation (created on first call).
    Connections &connections();

    // Creates the schema and start rows of one SQLite database of the installation (used by openOrCreate); its
    // file is made only when `create` says so.
    static bool prepareEmbeddedDatabase(Connections &connections, DatabaseRole role, const QString &year,
                                        const InstallationSettings &settings, bool create, QString *error);

    // The program ignores the signal of a file grown past the size limit (ulimit -f), so that such a write fails
    // as a full disk does and is reported so; called first thing at program start.
    static void ignoreFileSizeSignal();
    // For tests: called after each file a first start makes or moves into place and after its settings; a false
    // answer stops the start there, as a kill would. An empty function removes the hook.
    static void setFirstStartHook(std::function<bool(const QString &file)> hook);

private:
    Installation() = default;
    QString m_home;
    std::unique_ptr<InstallationSettings> m_settings;
    QString m_idText;
    const Edition *m_edition = nullptr;
    QString m_serverNameText;
    QString m_startFileError;
    QString m_notice;
    std::unique_ptr<Connections> m_connections;
};

// Inserts the start rows where they are missing: the organisation record (one row, `sal` = fiscal year) and the
// administrator's user row (rights "true", sign-in allowed). Idempotent.
bool ensureStartRows(const QSqlDatabase &perYear, const InstallationSettings &settings, QString *error);

} // namespace vartash::db
