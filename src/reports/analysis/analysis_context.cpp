/*
 * Reads rows as column-to-value maps and writes the rows of several tables as one unit. The
 * functions share no state: each works on the connection it is given and passes failure text
 * through `error`. Reads take their columns by position from the select's own list, so the map
 * keys are the names the caller asked for.
 */
#include "reports/analysis/analysis_context.h"

#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports::analysis {

QVariantMap firstContractRow(const QSqlDatabase &contracts, const db::Condition &where, const QStringList &columns,
                             QString *error) {
    // A contracts database that is not open gives an empty map without setting `error`, the same
    // result as no matching row.
    if (!contracts.isValid() || !contracts.isOpen()) return {};
    db::Select select{QStringLiteral("gharardadha"), columns, where, {QStringLiteral("ID")}, 1};
    QSqlQuery query(contracts);
    if (!select.exec(contracts, query, error)) return {};
    QVariantMap row;
    if (query.next())
        for (int i = 0; i < columns.size(); ++i) row.insert(columns.at(i), query.value(i));
    return row;
}

bool writeTables(const QSqlDatabase &db, const QList<TableWrite> &writes, QString *error) {
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.error();
        return false;
    }
    db::RepeatedUpdate update(db);
    // A negative result is a failure and returns before the commit, so the transaction rolls back
    // as it leaves scope. An update that reports 0 rows passes.
    for (const TableWrite &write : writes)
        for (const absorption::WriteBackRow &row : write.rows)
            if (update.run(write.table, row.values, row.where, error) < 0) return false;
    if (!transaction.commit()) {
        if (error) *error = transaction.error();
        return false;
    }
    return true;
}

std::optional<QList<QVariantMap>> readRows(const QSqlDatabase &db, const db::Select &select, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    QList<QVariantMap> rows;
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < select.columns.size(); ++i) row.insert(select.columns.at(i), query.value(i));
        rows << row;
    }
    // next() returns false both at the end and on a read error; only lastError() tells them apart,
    // so a partial list is not returned as complete.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

} // namespace vartash::reports::analysis
