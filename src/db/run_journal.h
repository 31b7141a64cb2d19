#pragma once
// The journal of a write over several SQLite files. Each file commits on its own, so a program cut between two
// commits (killed, a power cut) would leave the first file written and the next not. While such a write runs, every
// row it inserts, changes or deletes in each file is recorded (table, row id, the row before and after); before the
// first commit the whole record is kept in a file beside the first database ("<file>-run"), and it is removed once the
// last one committed. The next time any program opens a database of that folder it finds the journal, sees which
// files hold the write and which do not, and writes the rest into those that do not, so the write ends as it would
// have: whole. A file whose rows match neither what the write found nor what it left (another workstation changed
// them since) is left alone, and so is the journal, with a warning in the log.
//
// The rows are recorded through SQLite's pre-update hook, on the handle Qt's driver hands over, where the program's
// own SQLite runs it (linkedSqliteHandle); a driver that keeps SQLite to itself writes no journal.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

namespace vartash::db {

class RunRecorder {
public:
    // Records the rows changed through the connection from now until it is destroyed.
    explicit RunRecorder(const QSqlDatabase &db);
    ~RunRecorder();
    RunRecorder(const RunRecorder &) = delete;
    RunRecorder &operator=(const RunRecorder &) = delete;

    // Whether the connection's changes can be recorded at all.
    bool records() const;
    bool changedAnything() const;
    bool inMemory() const; // the connection's database is no file
    struct Changes;
    const Changes &changes() const;
    QString file() const;

private:
    std::unique_ptr<Changes> m_changes;
};

// The journal file of a write whose first database is `firstFile`.
QString runJournalPath(const QString &firstFile);
// Keeps the recorded changes, in commit order, in the journal beside the first file; false with *error when it
// could not be written (then nothing may be committed).
bool writeRunJournal(const QList<const RunRecorder *> &inCommitOrder, QString *journal, QString *error);
// Finishes the write of one journal and removes the journal; false (the journal kept) when a database of it is not
// free to write, or its rows match neither what the write found nor what it left.
bool finishCutRun(const QString &journal);
// Finds the journals of writes cut between their commits in the folder of `sqliteFile` and finishes each write that
// can be finished now (every database of it free to write). Returns how many were finished.
int finishCutRuns(const QString &sqliteFile);
// The words that refuse a new write over `sqliteFiles` while a write over any of them, cut between its commits, is
// still unfinished (its journal kept); empty when nothing stands in the way.
QString unfinishedRunOver(const QStringList &sqliteFiles);

} // namespace vartash::db
