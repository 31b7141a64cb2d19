#pragma once
// Previous work of a statement: the amounts of the expense lines of the sheet's scope whose heading code is in the
// code set of the statement type. The code sets, the statement-type list and the dispatcher rows are data; the sums
// come from the absorption engine.
#include "common/code_set.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vartash::covers {

// One previous-work code set with its caption (the name the office knows it by).
struct PreviousWorkSet {
    QString caption;
    CodeRule rule; // category 0, every entry added
};

// One row of the dispatcher: the statement types it names and the code set it runs.
struct DispatcherRow {
    QStringList texts;
    int set = 0; // index into previousWorkSets()
};

// The 35 code sets.
const QList<PreviousWorkSet> &previousWorkSets();
// Their captions, in the order of previousWorkSets().
QStringList previousWorkCaptions();
// The 40 rows in the order they are tested.
const QList<DispatcherRow> &dispatcherRows();
// The 107 entries of the statement-type list, empty separators included.
const QStringList &statementTypeList();

class PreviousWork {
public:
    // The code sets a statement type runs, in the dispatcher's order (a text named by two rows runs both).
    static QList<int> setsFor(const QString &statementType);
    // The set whose sum stands: the last one run; nullopt when no row names the type.
    static std::optional<int> resultingSet(const QString &statementType);
    // The source guard: the credit source code of the scope's first line sorts after "0" by character codes.
    static bool sourceGuardHolds(const QString &firstLineSource);
    // Which set to sum for a sheet, or nullopt when the previous work stays unchanged (no row, failed guard).
    static std::optional<int> setToSum(const QString &statementType, const QString &firstLineSource);
};

} // namespace vartash::covers
