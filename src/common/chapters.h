// The ten expense chapters: slot, code, and the titles under which the printouts and the credit windows show them.
#pragma once

#include <QList>
#include <QString>

namespace vartash {

struct Chapter {
    int slot;            // n of the numbered credit, allocation and received columns (atbar<n>, takhsis<n> ...)
    QString code;        // chapter code as stored (text, compared exactly)
    QString listTitle;   // title on the chapter list printout
    QString creditTitle; // title on the credit windows (differs from listTitle by blanks and letter forms)
    QString group;       // chapter group label on the printout; empty for the unlabelled group
};

// The chapters in slot order.
const QList<Chapter> &chapters();
// The chapter of a code, or nullptr (exact comparison: "10100 " is no chapter code).
const Chapter *findChapter(const QString &code);

} // namespace vartash
