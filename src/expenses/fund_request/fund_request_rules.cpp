/*
 * Works out how much each plan of a funding source is still due, as allocation minus receipts, and
 * prepares the report rows and the database changes that go with them. `findSource` turns the
 * typed code into a source, and its code is what `run` takes. `run` only reads: it collects its
 * updates in `writes` for the caller to carry out. An amount out of range or a failed read gives
 * up the whole run, so no partial result is returned.
 */
#include "expenses/fund_request/fund_request_rules.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/plan_sort_key.h"
#include "db/condition.h"
#include "expenses/fund_request/fund_request_texts.h"

#include <QSqlRecord>

#include <algorithm>

namespace vartash::expenses {

namespace {

QString sourceText(qint64 sourceCode) {
    return QStringLiteral("منبع %1").arg(sourceCode);
}

QString planOfSource(const QString &plan, qint64 sourceCode) {
    return QStringLiteral("طرح %1، %2").arg(plan, sourceText(sourceCode));
}

} // namespace

std::optional<FundRequestSource> FundRequestRules::findSource(const QSqlDatabase &db, const QString &typed,
                                                              QString *error) {
    // Text that isn't a code returns nothing and leaves `error` untouched, just as an unknown code
    // does; only a failed query sets it.
    const std::optional<qint64> code = readTypedCode(typed);
    if (!code) return std::nullopt;
    QString failure;
    const std::optional<QVariant> title = db::firstValue(db, QStringLiteral("Manb"), QStringLiteral("Manb"),
                                                         db::Condition::equals(QStringLiteral("Cod"), *code), &failure);
    if (!failure.isEmpty() && error) *error = failure;
    if (!title) return std::nullopt;
    return FundRequestSource{*code, title->toString()};
}

std::optional<FundRequestRun> FundRequestRules::run(const QSqlDatabase &db, qint64 sourceCode, QString *error) {
    const db::Select select{
        .table = QStringLiteral("sabt_takhsis"),
        .columns = {QStringLiteral("ID"), QStringLiteral("barname"), QStringLiteral("onvan_barname"),
                    QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")},
        .where = db::Condition::equals(QStringLiteral("cod_manb"), plainAmount(sourceCode)) &&
                 db::Condition::compare(QStringLiteral("jam_atabr"), db::Condition::Op::NotEqual, 0),
        .orderBy = {QStringLiteral("ID")}};
    const std::optional<QList<QSqlRecord>> rows = select.records(db, error);
    if (!rows) return std::nullopt;
    // Every plan row of every source gets its sort key stored before the plans are ordered by it, as the reports
    // that order plans leave it; rows whose key already holds are not written again.
    const db::Select keys{.table = QStringLiteral("sabt_takhsis"),
                          .columns = {QStringLiteral("ID"), QStringLiteral("barname"), QStringLiteral("sort")},
                          .where = {},
                          .orderBy = {QStringLiteral("ID")}};
    const std::optional<QList<QSqlRecord>> keyRows = keys.records(db, error);
    if (!keyRows) return std::nullopt;
    QList<QPair<qint64, QString>> newKeys;
    for (const QSqlRecord &row : *keyRows)
        if (auto key = planSortKeyToStore(row.value(1).toString(), row.value(2)))
            newKeys.append({row.value(0).toLongLong(), std::move(*key)});

    struct Due {
        QString sortKey;
        QString barname;
        QVariant title;
        qint64 amount;
    };
    QList<Due> listed;
    FundRequestRun run;
    // Counts each plan row read, including those with nothing due that are left off the list.
    run.plans = int(rows->size());
    AmountSum sum;
    for (const QSqlRecord &row : *rows) {
        const QString barname = row.value(QStringLiteral("barname")).toString();
        const AmountSum dueSum = AmountSum(amountFromVariant(row.value(QStringLiteral("jam_tajhsis"))))
                                     .subtract(amountFromVariant(row.value(QStringLiteral("jam_daryafti"))));
        // Checked before `value()` is dereferenced; the message names the plan and source whose
        // difference didn't fit.
        if (!dueSum.fits()) {
            if (error) *error = amountOutOfRangeText(texts::kFundRequestDue, planOfSource(barname, sourceCode), dueSum);
            return std::nullopt;
        }
        const qint64 due = *dueSum.value();
        const qint64 id = row.value(QStringLiteral("ID")).toLongLong();
        // Queued before the test below, so plans with nothing due get their `jam_pardakht` updated
        // too. With 500 allocated and 200 received, 300 is written and listed; with 200 and 500,
        // the due is -300, which is passed on for writing but neither listed nor summed.
        run.writes.append({db::Condition::equals(QStringLiteral("ID"), id),
                           {{QStringLiteral("jam_pardakht"), absorption::storedAmount(due)}}});
        if (due <= 0) continue;
        // The key is computed afresh from the plan number, so the list's order doesn't depend on
        // the stored keys having been written yet.
        listed.append({planSortKey(barname), barname, row.value(QStringLiteral("onvan_barname")), due});
        sum.add(due);
    }
    if (!sum.fits()) {
        if (error) *error = amountOutOfRangeText(texts::kFundRequestSum, sourceText(sourceCode), sum);
        return std::nullopt;
    }
    run.sum = *sum.value();
    // These follow the amount updates and may name a row already queued above; the two entries set
    // different columns.
    for (const auto &[id, key] : std::as_const(newKeys))
        run.writes.append({db::Condition::equals(QStringLiteral("ID"), id), {{QStringLiteral("sort"), key}}});
    // Stable, so plans with equal keys keep the ID order of the query.
    std::stable_sort(listed.begin(), listed.end(), [](const Due &a, const Due &b) { return a.sortKey < b.sortKey; });
    run.listed = report::ReportDataset(
        {QStringLiteral("barname"), QStringLiteral("onvan_barname"), QStringLiteral("jam_pardakht")});
    // The values must follow the column order given to the dataset just above.
    for (const Due &d : listed) run.listed.addRow(QVariantList{d.barname, d.title, d.amount});
    return run;
}

} // namespace vartash::expenses
