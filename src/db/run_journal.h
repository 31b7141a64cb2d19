#pragma once
// The record of a write over several SQLite files that cannot commit as one (write-ahead logging: each file commits
// on its own), so that a program cut between two commits (killed, a power cut) does not leave the first file written
// and the next not. SQLite's session extension records what the write changes in each file, as a changeset, on the
// handle Qt's driver hands over where the program's own SQLite runs it (linkedSqliteHandle); a driver that keeps
// SQLite to itself records nothing. Before the first commit the changesets are kept in a record beside the first
// database ("<file>-run"), which goes once the last file committed. The record is written whole under a name no look
// takes for a record and only then given its own, so that a look while it is written never finds part of one.
//
// A record is trusted only when it is the program's own: it names files of its own folder only, by their names in
// it (a folder copied with its record finishes the copy's files, never the original's); it is the file of the user
// the program runs as, readable and writable by him alone, never reached through a link, made anew only where no
// record is (a record of a run not finished is never written over), and carries a checksum of its content. Every
// count in it is checked against the file's own size before anything is read by it.
//
// Records are looked at once per folder in a program's run, as its first database of the folder opens. Where some
// files hold the write and others not, the changesets are applied to the others (SQLite's conflict handler tells a
// file that holds the write from one that does not, and from one another workstation changed since) and the record
// goes. One that cannot be finished now but can once something passes or is mended (a file held by another program,
// a folder or file the user may not write, the disk full) is kept and told with what mends it; one that can never be
// finished (a file changed since or gone, its changes unreadable, a changeset SQLite's reader could not walk) is
// moved aside, telling what it held, so that nothing stands in the way of later writes; one that is not the
// program's own (anything at its name but a plain file of the user's with one name) is moved aside, never
// replayed, and told. Before a write, what is moved aside refuses that write once with its words. A look reads a
// record's list first (a few bytes at its head and end); its changes are read and their checksum verified only once
// every file it names is held, so that a record kept while another program holds its files costs a start its list
// alone.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

namespace vartash::db {

class RunRecorder {
public:
    // Where the file stands in the write's commit order. Of the first file to commit, which holds the write whenever
    // any file does, the record keeps a few of the rows it changes, as they were and as the write leaves them: enough
    // to tell whether its commit was made, with no copy of every row (a write over a year's lines that commits that
    // file first holds no more memory than it did without a record). Of every later file it keeps every change.
    enum class Commits { Later, First };
    // Records the rows changed through the connection from now until it is destroyed.
    explicit RunRecorder(const QSqlDatabase &db, Commits commits = Commits::Later);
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

// The record file of a write whose first database is `firstFile`.
QString runJournalPath(const QString &firstFile);
// Keeps the recorded changes, in commit order, in the record beside the first file; false with *error (the user's
// words) when it could not be written (then nothing may be committed): the files lie in more than one folder, a
// table changed has no primary key, a record is already there, or the disk refused it.
bool writeRunJournal(const QList<const RunRecorder *> &inCommitOrder, QString *journal, QString *error);
// Finishes the write of one record and removes the record; false (the record kept, or moved aside when it can never
// be finished) when it could not be finished now, with *told the user's words of why and what to do.
bool finishCutRun(const QString &journal, QString *told = nullptr);
// Looks, once in the program's run for each folder, at the records of writes cut between their commits in the folder
// of `sqliteFile`, and finishes each that can be finished now. Returns how many were finished.
int finishCutRuns(const QString &sqliteFile);
// What the looks at the records said for the user since the last call (one text per record kept or moved aside),
// taken out.
QStringList takeCutRunNotices();
// The words that refuse a new write over `sqliteFiles` while a write over any of them, cut between its commits, is
// still unfinished (its record kept) after one more try to finish it; empty when nothing stands in the way.
QString unfinishedRunOver(const QStringList &sqliteFiles);

} // namespace vartash::db
