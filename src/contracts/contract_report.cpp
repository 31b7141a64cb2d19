#include "contracts/contract_report.h"

#include "common/amount.h"
#include "common/refusal_text.h"
#include "contracts/contract_texts.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QSqlError>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Above this many numbers the lines are read for every number and the others left aside: a list of bound values
// that long is slower than the grouped read, and SQL Server takes at most 2,100 parameters.
constexpr int kLargestNumberList = 400;

QString readRows(const QSqlDatabase &db, const ContractReportRequest &request, QList<QVariantMap> *rows) {
    QStringList columns = request.rowColumns;
    if (!columns.isEmpty())
        for (const QString &always : {u"ID"_s, u"garardad"_s})
            if (!columns.contains(always)) columns.prepend(always);
    db::Select select{u"gharardadha"_s, columns, request.rows, request.orderBy};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString error;
    if (!select.exec(db, query, &error)) return error;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), record.value(i));
        rows->append(row);
    }
    return {};
}

QVariant rowId(const QVariantMap &row) {
    auto it = row.constFind(u"ID"_s);
    if (it == row.cend()) it = row.constFind(u"id"_s);
    return it == row.cend() ? QVariant() : *it;
}

// Puts the computed columns into every row, as they are to be written.
void computeColumns(const QList<ContractColumn> &columns, ContractReportResult &result) {
    for (QVariantMap &row : result.rows) {
        const absorption::KeyFigures figures = result.figuresOf(contractNumberOf(row));
        for (const ContractColumn &c : columns) row.insert(c.column, c.value(row, figures));
    }
}

// The computed figures wider than their amount column, each contract named once in the rows' order; empty when all
// fit.
QString figuresPastColumns(const QList<ContractColumn> &columns, const QList<QVariantMap> &rows) {
    const db::Table *table = db::findTable(u"gharardadha"_s);
    if (!table) return {};
    QList<RefusedKey> refused;
    for (const QVariantMap &row : rows) {
        RefusedKey key{{{texts::kColContract, contractNumberOf(row)}}, {}};
        for (const ContractColumn &c : columns) {
            const db::Column *column = table->column(c.column);
            const QVariant value = row.value(c.column);
            if (!column || !column->isAmount() || value.isNull()) continue;
            const std::optional<qint64> amount = tryParseAmount(value.toString());
            if (amount && !fitsAmountColumn(*amount, column->width))
                key.figures << figureAt(c.caption.isEmpty() ? texts::kComputedFigure : c.caption, *amount);
        }
        if (!key.figures.isEmpty()) addRefused(refused, key);
    }
    return refused.isEmpty() ? QString() : refusalText(RefusedBecause::PastColumn, refused);
}

// The contracts whose sums passed 64 bits, named by their numbers in the rows' order; empty when no chosen row is
// one of them (lines of other numbers, read beside them, count for nothing).
QString contractsPast64Bits(const QList<QVariantMap> &rows, const absorption::AbsorptionResult &sums) {
    QList<RefusedKey> refused;
    for (const QVariantMap &row : rows)
        if (const QString number = contractNumberOf(row); sums.overflowedKeys().contains(absorption::Key{number}))
            addRefused(refused, {{{texts::kColContract, number}}, {}});
    return refused.isEmpty() ? QString() : refusalText(RefusedBecause::Past64Bits, refused);
}

// Writes the computed columns of every row in one transaction, through one prepared statement.
QString writeColumns(const QSqlDatabase &db, const QList<ContractColumn> &columns, ContractReportResult &result) {
    QStringList assignments;
    for (const ContractColumn &c : columns) assignments << db::quoteIdentifier(db, c.column) + u" = ?"_s;
    db::Transaction transaction(db);
    if (!transaction.isActive()) return transaction.error();
    QSqlQuery update(db);
    if (!update.prepare(u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(
            db::quoteIdentifier(db, u"gharardadha"_s), assignments.join(u", "_s), db::quoteIdentifier(db, u"ID"_s))))
        return update.lastError().text();
    int written = 0;
    for (const QVariantMap &row : std::as_const(result.rows)) {
        for (const ContractColumn &c : columns) update.addBindValue(row.value(c.column));
        update.addBindValue(rowId(row));
        if (!update.exec()) return update.lastError().text(); // the transaction rolls back as it leaves scope
        written += update.numRowsAffected();
    }
    if (!transaction.commit()) return transaction.error();
    result.rowsWritten = written;
    return {};
}

} // namespace

absorption::KeyFigures ContractReportResult::figuresOf(const QString &number) const {
    return figures.value(number);
}

QString contractNumberOf(const QVariantMap &row) {
    const QVariant v = row.value(u"garardad"_s);
    return v.isNull() ? QString() : v.toString();
}

ContractReportResult runContractReport(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                       const ContractReportRequest &request, const ContractProgress &progress) {
    ContractReportResult result;
    const auto step = [&progress](qint64 done) {
        if (progress) progress(done, 3);
    };
    step(0);
    if (QString e = readRows(contracts, request, &result.rows); !e.isEmpty()) {
        result.error = e;
        return result;
    }
    step(1);

    QSet<QString> numbers;
    for (const QVariantMap &row : std::as_const(result.rows)) numbers.insert(contractNumberOf(row));
    if (!numbers.isEmpty() && !request.measures.isEmpty()) {
        absorption::AbsorptionRequest lines;
        lines.keyColumns = {u"gharardad"_s};
        lines.measures = request.measures;
        lines.dateWindow = request.dateWindow;
        lines.edgeColumns = request.edgeColumns;
        lines.lines = request.lines;
        if (numbers.size() <= kLargestNumberList) {
            QVariantList list;
            for (const QString &n : std::as_const(numbers)) list << n;
            lines.lines &= db::Condition::in(u"gharardad"_s, list);
        }
        const absorption::AbsorptionResult sums = absorption::computeAbsorption(perYear, lines);
        if (!sums.ok()) {
            result.error = sums.overflowedKeys().isEmpty() ? sums.error() : contractsPast64Bits(result.rows, sums);
            if (!result.ok()) return result;
        }
        for (auto it = sums.byKey().cbegin(); it != sums.byKey().cend(); ++it) {
            // A line without a number meets no row: a row without one looks for the empty text.
            if (it.key().isNull(0) || !numbers.contains(it.key().text(0))) continue;
            result.figures.insert(it.key().text(0), it.value());
        }
    }
    step(2);

    // Everything that can refuse the run, before anything is written.
    computeColumns(request.columns, result);
    QString refused = figuresPastColumns(request.columns, result.rows);
    if (refused.isEmpty() && request.printRefusal) refused = request.printRefusal(result.rows);
    if (!refused.isEmpty()) {
        result.error = refused;
        return result;
    }
    if (!request.columns.isEmpty()) {
        if (QString e = writeColumns(contracts, request.columns, result); !e.isEmpty()) {
            result.error = e;
            return result;
        }
    }
    step(3);
    return result;
}

QList<QVariantMap> lastRowOfEachContract(const QList<QVariantMap> &rows) {
    QList<QVariantMap> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool lastOfGroup = i + 1 == rows.size() || contractNumberOf(rows[i + 1]) != contractNumberOf(rows[i]);
        if (lastOfGroup) out.append(rows[i]);
    }
    return out;
}

report::ReportDataset contractDataset(const QList<QVariantMap> &rows, const QStringList &columns) {
    QStringList names = columns;
    if (names.isEmpty() && !rows.isEmpty()) names = rows.first().keys();
    report::ReportDataset dataset(names);
    for (const QVariantMap &row : rows) {
        QVariantList values;
        values.reserve(names.size());
        for (const QString &n : std::as_const(names)) values << row.value(n);
        dataset.addRow(values);
    }
    return dataset;
}

} // namespace vartash::contracts
