// Rules of the lookup-table editors that need no window: the contractors' filter, the next contractor code,
// the search over the rows shown and the row count text.
#pragma once

#include "db/condition.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::basedata {

// The contractors' filter from its two boxes. The code box compares `Cod` with a whole number; a text that is
// no number finds nothing and clears *codeReadable. The name box finds the text anywhere in `paymankar`,
// literally (% _ * and quotes are plain characters). Both empty: no filter.
db::Condition contractorFilter(const QString &codeText, const QString &nameText, bool *codeReadable = nullptr);

// The largest whole number in the column + 1 (1 for a table without one); call it inside the insert's
// transaction. nullopt with *error on a database error.
std::optional<qint64> nextCode(const QSqlDatabase &db, const QString &table, const QString &column,
                               QString *error = nullptr);

// The first row after `from` (wrapping round) whose code reads as the text exactly or whose title holds it as a name
// (nameAsMatched on both sides); -1 when none does.
int findLookupRow(const db::RecordCursor &rows, const QString &codeColumn, const QString &titleColumn,
                  const QString &text, int from);

// A row of a list, by its code and its title as stored.
struct HeldTitle {
    QString code;
    QString title;
};

// Whether another row of `table` than the one whose identity (`identityColumn`) is `self` (null for a row not yet
// written) holds a title that folds like `title` (nameAsMatched): into *held, the first such row by its identity, or
// none. A title that folds to nothing is held by none. False with *error on a database error. Read inside the save's
// transaction, so that every workstation's rows count.
bool titleHeldByAnotherRow(const QSqlDatabase &db, const QString &table, const QString &codeColumn,
                           const QString &titleColumn, const QString &identityColumn, const QVariant &self,
                           const QString &title, std::optional<HeldTitle> *held, QString *error);

// The row count as the editors show it: thousands separators, "0" for none.
QString rowCountText(int rows);

} // namespace vartash::basedata
