/*
 * Lookups that bulk changes share: a condition on a code, the keys that several rows have in
 * common, and the titles behind source and plan codes. The title lookups return nullopt both for
 * no match and for a failed query, so a caller has to look at *error to tell the two apart.
 */
#include "credits/bulk_outcome.h"

#include "common/amount.h"
#include "db/condition.h"
#include "db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::credits {

using db::Condition;
using namespace Qt::StringLiterals;

Condition codeIs(const QString &column, const QString &code) {
    // In SQL a comparison with NULL is never true, so an empty code needs its own condition to
    // reach rows without a value.
    return code.isEmpty() ? Condition::isNullOrEmpty(column) : Condition::equals(column, code);
}

std::optional<QStringList> sharedKeys(const QSqlDatabase &db, const QString &table, const Condition &scope,
                                      const QStringList &keyColumns, QString *error) {
    const db::Dialect d = db::dialectOf(db);
    QStringList shown, grouped;
    for (const QString &column : keyColumns) {
        const QString quoted = db::quoteIdentifier(d, column);
        // On SQL Server the grouping is by the cast bytes, so the plain column may not be selected
        // there; MIN returns the group's readable value instead.
        shown << u"MIN(%1)"_s.arg(quoted);
        // Keys compare exactly: SQL Server's collations would merge letter forms and trailing blanks.
        grouped << (d == db::Dialect::SqlServer ? u"CAST(%1 AS varbinary(8000))"_s.arg(quoted) : quoted);
    }
    // GROUP BY puts missing values into one group, so two rows of the scope that both lack the key
    // are reported as sharing it.
    const QString sql = u"SELECT %1 FROM %2%3 GROUP BY %4 HAVING COUNT(*) > 1"_s.arg(
        shown.join(u", "_s), db::quoteIdentifier(d, table), scope.whereClause(d), grouped.join(u", "_s));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::execBound(query, sql, scope.values(d), error)) return std::nullopt;
    QStringList keys;
    while (query.next()) {
        QStringList parts;
        for (int i = 0; i < keyColumns.size(); ++i) parts << query.value(i).toString();
        keys << parts.join(u" / "_s);
    }
    return keys;
}

namespace {

std::optional<QString> firstText(const QSqlDatabase &db, const QString &table, const QString &column,
                                 const Condition &where, QString *error) {
    QSqlQuery query(db);
    // When several rows match, the one with the lowest ID gives the title.
    const db::Select select{.table = table, .columns = {column}, .where = where, .orderBy = {u"ID"_s}, .limit = 1};
    if (!select.exec(db, query, error) || !query.next()) return std::nullopt;
    return query.value(0).toString();
}

} // namespace

std::optional<QString> sourceTitle(const QSqlDatabase &db, const QString &code, QString *error) {
    // The code is compared as a number, so "02" finds the source whose Cod is 2.
    const std::optional<qint64> value = readTypedCode(code);
    if (!value) return std::nullopt;
    return firstText(db, u"Manb"_s, u"Manb"_s, Condition::equals(u"Cod"_s, QVariant::fromValue(*value)), error);
}

QString sourceCodeKey(const QString &typed) {
    const std::optional<qint64> code = readTypedCode(typed);
    return code ? QString::number(*code) : typed;
}

std::optional<QString> planTitle(const QSqlDatabase &db, const QString &code, QString *error) {
    return firstText(db, u"Tarh"_s, u"Nam"_s, Condition::equals(u"tarh"_s, code), error);
}

} // namespace vartash::credits
