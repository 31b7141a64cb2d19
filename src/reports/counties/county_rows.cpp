/*
 * Supplies the county reports with their shared inputs: the county list, credit and paid sums by
 * key, and percentage arithmetic. CountySnapshot opens a read snapshot and then reads the counties
 * in it. The sums are left to the absorption code, for which projectCredit() and paidTotals() fill
 * in requests. Database failures come back as an empty result with the driver's or the
 * computation's text.
 */
#include "reports/counties/county_rows.h"

#include "common/amount.h"
#include "common/name_fold.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/names_taken_as_one.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace vartash::reports {

namespace {
__extension__ typedef __int128 Wide; // products of two amounts pass 2^63
}

std::optional<QVector<CountyRow>> readCounties(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, Cod, Shahr, goroh, onvan_goroh FROM shahr ORDER BY ID"))) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    QVector<CountyRow> rows;
    while (query.next()) {
        CountyRow row;
        row.id = query.value(0).toLongLong();
        row.code = query.value(1);
        row.name = query.value(2).toString();
        bool ok = false;
        const qint64 group = query.value(3).toLongLong(&ok);
        // The null test keeps an empty group from being read as group 0; text that is no number
        // also leaves the group unset.
        if (!query.value(3).isNull() && ok) row.group = group;
        row.groupTitle = query.value(4).toString();
        rows.append(row);
    }
    // next() returns false at the end and on failure alike, so without this check a list cut short
    // would pass for the whole table.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    // Which row stands for a name depends on the full list, so this waits until all rows are read.
    // The names keep the order of the rows, so index i means the same county in both.
    QStringList names;
    for (const CountyRow &row : std::as_const(rows)) names << row.name;
    const OneRowPerName one(names);
    for (qsizetype i = 0; i < rows.size(); ++i) rows[i].stands = one.stands(i);
    return rows;
}

QString countiesTakenAsOne(const QVector<CountyRow> &counties) {
    QList<ListRow> rows;
    for (const CountyRow &county : counties) rows.append({county.code.toString(), county.name});
    return namesTakenAsOne(kCountyTable, rows);
}

// The snapshot is opened before the counties are read. If either step fails, the error text is
// kept and the county list stays empty.
CountySnapshot::CountySnapshot(const QSqlDatabase &db) : m_snapshot(std::in_place, db) {
    if (!m_snapshot->ok()) {
        m_error = m_snapshot->error();
        return;
    }
    if (auto counties = readCounties(db, &m_error)) m_counties = std::move(*counties);
}

std::optional<QHash<QStringList, QVector<qint64>>> projectCredit(const QSqlDatabase &db, const QStringList &keyColumns,
                                                                 const QStringList &amountColumns,
                                                                 const db::Condition &rows, QString *error,
                                                                 QList<absorption::Key> *overflowed) {
    CreditRequest request;
    request.table = QStringLiteral("atbar_ablagi");
    request.keyColumns = keyColumns;
    request.amountColumns = amountColumns;
    request.selection = rows;
    return creditByKey(db, request, error, overflowed);
}

PaidVariants countyRepresentativeVariants() {
    return PaidVariant::B | PaidVariant::C;
}

// Asks for a single measure and no line identities, since callers need one total per key.
std::optional<QHash<absorption::Key, qint64>> paidTotals(const QSqlDatabase &db, const QStringList &keyColumns,
                                                         const db::Condition &selection, PaidVariants variants,
                                                         QString *error, QList<absorption::Key> *overflowed) {
    absorption::AbsorptionRequest request;
    request.keyColumns = keyColumns;
    request.lines = selection;
    request.measures = {absorption::Measure::paid(variants)};
    request.lineIdentities = false;
    // Each key holds tens of thousands of lines of a hundred codes: summed per code in the database, then each code's
    // sum counted by the rule there, so that one row per key comes back. The rule's four categories hold no code in
    // common, so the total it sums (each line once, by its code's sign) is t_p + p_p + a_h + h_g, one sum in place of
    // four.
    request.sumInDatabase = true;
    request.totalsInDatabase = true;
    request.codesFirst = true;
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    // Overflow is tolerated only when the caller passed a list: the keys are added to it and the
    // remaining totals are still returned. Such a caller must look at the list, because the result
    // alone does not show that keys are absent.
    if (!result.ok() && overflowed && !result.overflowedKeys().isEmpty()) {
        *overflowed << result.overflowedKeys();
    } else if (!result.ok()) {
        if (error) *error = result.error();
        return std::nullopt;
    }
    QHash<absorption::Key, qint64> totals;
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it)
        totals.insert(it.key(), it.value().measures[0].total);
    return totals;
}

// Example: mulDiv(2, 100, 3) is 200 / 3 = 66, and mulDiv(-7, 1, 2) is -3, not -4.
std::optional<qint64> mulDiv(qint64 a, qint64 b, qint64 c) {
    if (c == 0) return std::nullopt;
    // The cast must come before the multiplication, or the product would be formed in 64 bits and
    // overflow. The largest possible product, 2^126, fits. The quotient may still pass 64 bits, as
    // with the smallest qint64 divided by -1, hence the two limits below.
    const Wide q = (Wide(a) * b) / c; // C++ division truncates toward zero
    if (q > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
    if (q < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
    return qint64(q);
}

} // namespace vartash::reports
