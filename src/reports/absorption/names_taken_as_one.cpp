/*
 * Reads a list table into code and title pairs and words the notice about titles that
 * OneRowPerName counts as one name. Both functions depend on row positions: readListRows returns
 * the rows in `ID` order, and namesTakenAsOne uses the index of a title to find the row it came
 * from.
 */
#include "reports/absorption/names_taken_as_one.h"

#include "common/amount.h"
#include "common/name_fold.h"
#include "db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace vartash::reports {

std::optional<QList<ListRow>> readListRows(const QSqlDatabase &db, const QString &table, const QString &codeColumn,
                                           const QString &titleColumn, QString *error) {
    const db::Dialect dialect = db::dialectOf(db);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                        .arg(db::quoteIdentifier(dialect, codeColumn), db::quoteIdentifier(dialect, titleColumn),
                             db::quoteIdentifier(dialect, table),
                             db::quoteIdentifier(dialect, QStringLiteral("ID"))))) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    QList<ListRow> rows;
    while (query.next()) {
        const QVariant code = query.value(0);
        // A code that parses as a whole number is printed back through plainAmount, any other
        // keeps its text, and a null becomes an empty string.
        const std::optional<qint64> number = code.isNull() ? std::nullopt : tryParseAmount(code.toString());
        rows.append({code.isNull() ? QString()
                     : number      ? plainAmount(*number)
                                   : code.toString(),
                     query.value(1).toString()});
    }
    return rows;
}

QString namesTakenAsOne(const QString &listCaption, const QList<ListRow> &rows,
                        const std::optional<QString> &onlyName) {
    QStringList titles;
    for (const ListRow &row : rows) titles << row.title;
    const OneRowPerName one(titles);
    const auto named = [&](qsizetype row) {
        return QStringLiteral("«%1» (كد %2)").arg(rows.at(row).title, rows.at(row).code);
    };
    const std::optional<qsizetype> only = onlyName ? one.rowOf(*onlyName) : std::nullopt;
    QStringList lines;
    for (const QList<qsizetype> &held : one.heldMoreThanOnce()) {
        // When `onlyName` is in no row, `only` is empty and equals no index, so each group is
        // skipped and the notice is empty.
        if (onlyName && held.first() != only) continue;
        QStringList all;
        for (qsizetype row : held) all << named(row);
        // The last row is split off to follow «و». Rows 0, 3 and 5 read as "0، 3 و 5", and row 0
        // is named again as the one that holds the figures.
        const QString last = all.takeLast();
        lines << QStringLiteral("%1 و %2: ارقام آنها يك بار، زير %3 آمده است.")
                     .arg(all.join(QStringLiteral("، ")), last, named(held.first()));
    }
    if (lines.isEmpty()) return {};
    lines.prepend(QStringLiteral("%1 اين نامها را در بيش از يك رديف دارد و اين گزارش هر كدام را يك نام گرفته است:")
                      .arg(listCaption));
    lines << QStringLiteral("رديفهاي اضافي را از %1 حذف كنيد يا نام آنها را درست كنيد.").arg(listCaption);
    return lines.join(QLatin1Char('\n'));
}

} // namespace vartash::reports
