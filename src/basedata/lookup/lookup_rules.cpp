/*
 * Holds the lookup editors' logic that works on conditions, cursors and queries without a window.
 * Names are compared in folded form throughout, so spelling variants of one name count as equal,
 * while codes are read as whole numbers where possible. The functions share no state; those that
 * query take the caller's connection, so they can take part in its transaction.
 */
#include "basedata/lookup/lookup_rules.h"

#include "common/amount.h"
#include "common/name_fold.h"
#include "db/dialect.h"
#include "db/record_cursor.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::basedata {

db::Condition contractorFilter(const QString &codeText, const QString &nameText, bool *codeReadable) {
    db::Condition filter;
    bool readable = true;
    if (!codeText.isEmpty()) {
        const std::optional<qint64> code = readTypedCode(codeText);
        readable = code.has_value();
        // An empty IN list matches no row, so an unreadable code finds nothing whatever the name
        // box holds. The optional is dereferenced only in the readable branch.
        filter &= readable ? db::Condition::equals(QStringLiteral("Cod"), *code)
                           : db::Condition::in(QStringLiteral("Cod"), {});
    }
    if (!nameText.isEmpty())
        filter &= db::Condition::typedContains(QStringLiteral("paymankar"), QStringLiteral("paymankar"), nameText);
    if (codeReadable) *codeReadable = readable;
    return filter;
}

std::optional<qint64> nextCode(const QSqlDatabase &db, const QString &table, const QString &column, QString *error) {
    QString failure;
    // An empty result alone can also mean that the column has no number, so the separate failure
    // text tells an error apart. It also works when the caller passes no error pointer. A largest
    // value of 41 gives 42.
    const std::optional<qint64> largest = db::largestNumber(db, table, column, db::Condition(), &failure);
    if (!failure.isEmpty()) {
        if (error) *error = failure;
        return std::nullopt;
    }
    return largest.value_or(0) + 1;
}

int findLookupRow(const db::RecordCursor &rows, const QString &codeColumn, const QString &titleColumn,
                  const QString &text, int from) {
    const QString wanted = text.trimmed();
    const int count = rows.rowCount();
    if (wanted.isEmpty() || count == 0) return -1;
    // The title is found as every filter finds a name; the code compares exactly, or as the number it reads as.
    const QString matched = nameAsMatched(wanted);
    const std::optional<qint64> number = readTypedCode(wanted);
    for (int step = 1; step <= count; ++step) {
        // With 5 rows and from = 3 the order is 4, 0, 1, 2, 3, so the starting row is tried last
        // and is found again if it is the only match. A negative from counts as -1 and starts at
        // row 0.
        const int row = ((from < 0 ? -1 : from) + step) % count;
        const QVariant code = rows.valueAt(row, codeColumn);
        const QString codeText = code.isNull() ? QString() : code.toString();
        const bool codeMatches = codeText == wanted || (number && !code.isNull() && tryParseAmount(codeText) == number);
        // A text that folds to nothing is not compared with titles; only its code comparison
        // counts.
        if (codeMatches || (!matched.isEmpty() && nameHolds(rows.valueAt(row, titleColumn).toString(), matched)))
            return row;
    }
    return -1;
}

bool titleHeldByAnotherRow(const QSqlDatabase &db, const QString &table, const QString &codeColumn,
                           const QString &titleColumn, const QString &identityColumn, const QVariant &self,
                           const QString &title, std::optional<HeldTitle> *held, QString *error) {
    // The return value says whether the check could be made, not whether the title is taken; the
    // answer is in *held. It is cleared first so that no earlier result survives an error.
    held->reset();
    if (nameAsMatched(title).isEmpty()) return true;
    db::Condition where = db::Condition::nameEquals(table, titleColumn, title);
    if (!self.isNull()) where &= db::Condition::notEquals(identityColumn, self);
    const db::Dialect dialect = db::dialectOf(db);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The names and the clause go through one multi-argument arg() call, so a percent sign inside
    // one of them is not taken for a placeholder. Values are bound only after prepare().
    query.prepare(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %5")
                      .arg(db::quoteIdentifier(dialect, codeColumn), db::quoteIdentifier(dialect, titleColumn),
                           db::quoteIdentifier(dialect, table), where.whereClause(dialect),
                           db::quoteIdentifier(dialect, identityColumn)));
    where.bind(query);
    if (!query.exec()) {
        if (error) *error = query.lastError().text();
        return false;
    }
    if (query.next())
        *held = HeldTitle{query.value(0).isNull() ? QString() : query.value(0).toString(), query.value(1).toString()};
    return true;
}

QString rowCountText(int rows) {
    return formatAmount(rows, u"#,##0");
}

} // namespace vartash::basedata
