/*
 * Reads and writes the tables of the analysis reports and streams key figures to their rules. A
 * typical write first passes through dropUnchanged(), which compares rows with what was read, and
 * then through writeTables(), which checks amounts before opening its transaction.
 * eachKeyFigures() tries a streamed computation and falls back to a full one when the stream
 * fails. Results travel by return value or visitor, and failure text through `error`.
 */
#include "reports/analysis/analysis_tables.h"

#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports::analysis {

// An empty map can mean no match, a closed database or a failed query; only the failed query
// passes `error` on.
QVariantMap firstContractRow(const QSqlDatabase &contracts, const db::Condition &where, const QStringList &columns,
                             QString *error) {
    if (!contracts.isValid() || !contracts.isOpen()) return {};
    db::Select select{QStringLiteral("gharardadha"), columns, where, {QStringLiteral("ID")}, 1};
    QSqlQuery query(contracts);
    if (!select.exec(contracts, query, error)) return {};
    QVariantMap row;
    if (query.next())
        for (int i = 0; i < columns.size(); ++i) row.insert(columns.at(i), query.value(i));
    return row;
}

// The check stops at the first table with a refusal, so the message covers that table's rows only.
// It runs over all tables before the transaction starts, which is why a refusal needs no rollback.
bool writeTables(const QSqlDatabase &db, const QList<TableWrite> &writes, QString *error) {
    // An amount its column cannot hold is refused before anything is written.
    for (const TableWrite &write : writes)
        if (const QString refused = absorption::amountPastItsColumn(write.table, write.rows, write.captions);
            !refused.isEmpty()) {
            if (error) *error = refused;
            return false;
        }
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.error();
        return false;
    }
    db::RepeatedStatement update(db);
    // Rows are updated in the order given. A negative result returns before the commit and the
    // transaction rolls back, undoing the earlier tables too.
    for (const TableWrite &write : writes)
        for (const absorption::WriteBackRow &row : write.rows)
            if (update.update(write.table, row.values, row.where, error) < 0) return false;
    if (!transaction.commit()) {
        if (error) *error = transaction.error();
        return false;
    }
    return true;
}

namespace {

// Keeps the rows for which `same(i, row)` fails.
template <class Same> void keepChanged(TableWrite &write, qsizetype storedRows, Same same) {
    QList<absorption::WriteBackRow> kept;
    // Rows beyond the stored ones have nothing to compare with and are kept: with 3 rows to write
    // and 2 stored, the row at index 2 stays without calling `same`.
    for (qsizetype i = 0; i < write.rows.size(); ++i)
        if (i >= storedRows || !same(i, write.rows.at(i))) kept << write.rows.at(i);
    write.rows = std::move(kept);
}

} // namespace

// Rows are matched by position, so call this before either list is reordered or filtered. A column
// absent from the stored row counts as changed, and one differing column keeps the whole row.
void dropUnchanged(TableWrite &write, const QList<QVariantMap> &stored) {
    keepChanged(write, stored.size(), [&](qsizetype i, const absorption::WriteBackRow &row) {
        for (const auto &[column, value] : row.values)
            if (!stored.at(i).contains(column) || !holdsValue(stored.at(i).value(column), value)) return false;
        return true;
    });
}

bool eachKeyFigures(const QSqlDatabase &db, const absorption::AbsorptionRequest &request,
                    const absorption::KeyVisitor &each, const std::function<void()> &restart, QString *error,
                    const QStringList &keyCaptions,
                    const std::function<bool(const absorption::Key &, const absorption::Key &)> &printOrder) {
    // An empty string from the stream means success. On failure `each` may already have received
    // some keys.
    if (absorption::streamAbsorption(db, request, each).isEmpty()) return true;
    // Has to come before the second pass, or keys handed over by the broken stream would be
    // counted twice.
    restart();
    // Summed per code where the database could not hold a sum, so that the key past the range is named.
    const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, request);
    if (!computed.ok()) {
        if (!error) return false;
        *error = computed.error();
        // Without overflowed keys to name, or captions to name them with, the computation's own
        // error text stands.
        if (computed.overflowedKeys().isEmpty() || keyCaptions.isEmpty()) return false;
        QList<absorption::Key> keys = computed.overflowedKeys();
        // A stable sort leaves keys that printOrder treats as equal in the engine's order.
        if (printOrder) std::stable_sort(keys.begin(), keys.end(), printOrder);
        QList<RefusedKey> refused;
        for (const absorption::Key &key : std::as_const(keys)) {
            RefusedKey named{{}, {QStringLiteral("جمع پرداختي")}};
            // value(i) gives an empty caption when there are fewer captions than key parts,
            // instead of reading past the list.
            for (int i = 0; i < key.size(); ++i) named.parts.append({keyCaptions.value(i), key.text(i)});
            refused << named;
        }
        *error = refusalText(RefusedBecause::Past64Bits, refused);
        return false;
    }
    // Reached when the stream failed but the full computation succeeded: `each` gets the keys
    // afresh and the call counts as a success.
    for (auto it = computed.byKey().cbegin(); it != computed.byKey().cend(); ++it) each(it.key(), it.value());
    return true;
}

std::optional<QList<QVariantList>> readRowValues(const QSqlDatabase &db, const db::Select &select, QString *error) {
    QSqlQuery query(db);
    // Set before exec() so that the driver need not keep rows already passed; the loop only moves
    // forward.
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    QList<QVariantList> rows;
    const qsizetype columns = select.columns.size();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (qsizetype i = 0; i < columns; ++i) row << query.value(int(i));
        rows << std::move(row);
    }
    // A read error also ends the loop, so it is checked here before the rows are returned.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

// The map form of readRowValues(), looked up by column name; a column listed twice in the select
// would leave one entry.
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
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

} // namespace vartash::reports::analysis
