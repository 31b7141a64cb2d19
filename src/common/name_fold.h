// The one fold of a name: what decides whether two typings are the same name. Every place that finds, groups or joins
// by a name folds with it, in C++ (finds in windows and previews, hashes and maps keyed by a name) and in SQLite (the
// program's SQL function, db/name_function.h, which walks the same table): one rule, so that a name found by a filter
// is found by a window's find and counted once by every report.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace vartash {

// What the fold makes of each code unit of the basic plane: the unit itself, nothing, or the one character it becomes
// (never one whose UTF-8 is longer). Beyond the basic plane nothing folds.
inline constexpr char32_t kNameFoldKept = 0xFFFFFFFF;
inline constexpr char32_t kNameFoldDropped = 0xFFFFFFFE;
using NameFoldTable = std::array<char32_t, 0x10000>;
const NameFoldTable &nameFoldTable();

// A name as it is matched: its Persian and Arabic-Indic digits as Latin digits, Arabic yeh and alef maksura (ي ى) as
// Persian yeh (ی), Arabic kaf (ك) as Persian kaf (ک), and dropped: every blank (each space separator of Unicode: the
// ASCII blank, the no-break spaces, the typographic spaces), every format character (the zero-width space, non-joiner
// and joiner, the direction marks and embeddings, the byte order mark, the soft hyphen ...) and the tatweel (ـ), which
// only stretches a word. A zero-width non-joiner shows a word's parts apart just as a blank does, and copied text
// brings the others unseen, so none of them decides whether a name is found. Everything else stays. Each character
// folds on its own, to one character or none. Both a typed name and a stored one are matched in this form; neither is
// stored in it.
QString nameAsMatched(QStringView name);

// Whether the matched form of `text` holds `wanted`, itself a text in its matched form (an empty one is held by any).
bool nameHolds(QStringView text, QStringView wanted);

// The rows of a list others join by its name (the counties, the sources ...), one row per name. Rows whose names fold
// alike are one name, and the row first in the list's order stands for them all: every list is read in the order of
// its `ID` (its code where it has no `ID`), so the row of the smallest `ID`. Every join of rows to such a list by a
// name goes to the row standing for it; the others of its name take nothing, and a report names them
// (heldMoreThanOnce).
class OneRowPerName {
public:
    // The list's names in its order.
    explicit OneRowPerName(const QStringList &namesInOrder);
    // The row standing for row `row`'s name: `row` itself, or an earlier row of the same name.
    qsizetype standingFor(qsizetype row) const { return m_standing.at(row); }
    bool stands(qsizetype row) const { return m_standing.at(row) == row; }
    // The row standing for a name, found by its matched form; none when no row holds it.
    std::optional<qsizetype> rowOf(QStringView name) const;
    // Every name held by more than one row: its rows in the list's order, the standing one first.
    const QList<QList<qsizetype>> &heldMoreThanOnce() const { return m_twice; }

private:
    QList<qsizetype> m_standing;
    QHash<QString, qsizetype> m_rowOf; // matched form -> standing row
    QList<QList<qsizetype>> m_twice;
};

} // namespace vartash
