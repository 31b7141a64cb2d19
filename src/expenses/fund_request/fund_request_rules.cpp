#include "expenses/fund_request/fund_request_rules.h"

#include "common/amount.h"
#include "common/plan_sort_key.h"
#include "db/condition.h"

#include <QSqlRecord>

#include <algorithm>

namespace vartash::expenses {

std::optional<FundRequestSource> FundRequestRules::findSource(const QSqlDatabase &db, const QString &typed,
                                                              QString *error) {
    const std::optional<qint64> code = tryParseAmount(typed);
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

    struct Due {
        QString sortKey;
        QString barname;
        QVariant title;
        qint64 amount;
    };
    QList<Due> listed;
    FundRequestRun run;
    run.plans = int(rows->size());
    for (const QSqlRecord &row : *rows) {
        const qint64 due = amountFromVariant(row.value(QStringLiteral("jam_tajhsis"))) -
                           amountFromVariant(row.value(QStringLiteral("jam_daryafti")));
        run.writes.append({db::Condition::equals(QStringLiteral("ID"), row.value(QStringLiteral("ID")).toLongLong()),
                           {{QStringLiteral("jam_pardakht"), absorption::storedAmount(due)}}});
        if (due <= 0) continue;
        const QString barname = row.value(QStringLiteral("barname")).toString();
        listed.append({planSortKey(barname), barname, row.value(QStringLiteral("onvan_barname")), due});
        run.sum += due;
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Due &a, const Due &b) { return a.sortKey < b.sortKey; });
    run.listed = report::ReportDataset(
        {QStringLiteral("barname"), QStringLiteral("onvan_barname"), QStringLiteral("jam_pardakht")});
    for (const Due &d : listed) run.listed.addRow(QVariantList{d.barname, d.title, d.amount});
    return run;
}

} // namespace vartash::expenses
