// What a report's computation shares with the window that runs it: the typed date window, the progress callback and
// how a typed date is printed. It holds no widgets, so the rules that compute reports build and test without them.
#pragma once

#include <QString>

#include <functional>

namespace vartash {

// The typed date window of a walk-all report, as typed ("yy/mm/dd", compared as text with the lines' dates).
struct ReportDates {
    bool ticked = false;
    QString from;
    QString to;
    // The window filters lines only when ticked with both bounds.
    bool inForce() const { return ticked && !from.isEmpty() && !to.isEmpty(); }
};

// Progress of a computation: rows done of rows in all.
using ReportProgress = std::function<void(qint64 done, qint64 total)>;

// A typed date as printed: a two-digit year gets its century ("05/01/01" -> "1405/01/01", "96/1/5" ->
// "1396/1/5"); any other text is printed as typed.
QString printedDate(const QString &typed);

} // namespace vartash
