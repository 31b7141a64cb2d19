// The lookup-table editors as data: one editor window, configured per member by these descriptions.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vartash::basedata {

// The two generations of editors: the larger ones with a new-row button and a printout, and the small ones
// whose rows are started with the grid's own keys.
enum class Generation { A, B };

// How the new-row command fills the code.
enum class NewRowKind {
    Plain,          // the user types the code
    LargestPlusOne, // the largest code of the table + 1, taken again when the row is written
    GridKeys        // no new-row button; Insert, or Down on the last row, start a row
};

// What happens after a confirmed delete.
enum class DeleteKind {
    ReopenThenDelete, // re-read the table, find the row again, delete it, count again
    Direct,           // delete the current row as shown
};

// What the written row's stamp columns receive.
enum class StampKind {
    None,      // the editor never writes user_sabt, date_sabt, time_sabt
    DateOfDay, // the signed-in user, the date of the day and the time
    Gregorian  // the signed-in user, the workstation's Gregorian date "yyyy/MM/dd" and the time
};

struct LookupColumn {
    QString field;
    QString title;
    QString amountFormat = {}; // e.g. "###,###,###,###"; empty shows the value as stored
    int width = -1;
    bool enterWalk = true; // part of the Enter walk; false for columns only shown
};

// A choice of order: a radio button or a pop-up entry.
struct SortChoice {
    QString objectName;
    QString caption;
    QString column;
};

struct LookupMember {
    QString windowName; // objectName of the window in the registry
    QString caption;    // window caption; empty for none
    QString heading;    // heading label over the grid
    QString table;
    QString codeColumn;          // the order at opening, the blank-code clean-up and the search
    QString titleColumn;         // the search's second column
    QList<LookupColumn> columns; // in Enter order, then the columns only shown
    Generation generation = Generation::A;
    QString editUnlockButton;   // objectName of the "edit" button; empty when the window has none
    bool pageEditEntry = false; // the headings editor's pop-up unlock that relocks on a wrong code
    NewRowKind newRow = NewRowKind::Plain;
    DeleteKind deleteKind = DeleteKind::ReopenThenDelete;
    bool wrongDeleteCodeSaysSo = false; // a wrong code before a delete is told, not silent
    bool commitRecounts = false;        // the row count is taken again at every commit
    StampKind stamp = StampKind::None;
    bool blankCodeCleanup = false;      // a click in the grid removes a row whose code is null
    bool emptyCodeGuard = false;        // Enter on an empty code is refused with a message
    bool chapterLegend = false;         // the chapter legend beside the grid
    bool reopensAtEveryOpening = false; // the table is read anew at every opening
    QList<SortChoice> sortRadios;       // radio buttons, the first selected at start
    QList<SortChoice> sortEntries;      // pop-up entries
    bool contractorFilter = false;      // code and name filter boxes
    // Rows elsewhere are joined to this list by its title (the counties, the sources): a title that folds like another
    // row's (nameAsMatched) is refused as a unique key would refuse it, naming the row that holds it.
    bool titleIsKey = false;
    QString printTemplate;   // resource path of the printout; empty for none
    QString listTitle;       // title printed over the list (also the chapter page's title)
    QStringList printTitles; // column titles of the printout
};

// Every member, in the order of the main window's base-data panel.
const QList<LookupMember> &lookupMembers();
const LookupMember *findLookupMember(const QString &windowName);

} // namespace vartash::basedata
