#include "reports/analysis/yearly_analysis_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/yearly_analysis_rule.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "reports/analysis/analysis_tables.h"

namespace vartash::reports::analysis {

QStringList YearlyAnalysisRules::amountColumns() {
    QStringList columns;
    for (const YearlyAnalysisRow &row : yearlyAnalysisRows()) {
        if (!row.priorColumn.isEmpty()) columns << row.priorColumn;
        columns << row.currentColumn << row.totalColumn;
    }
    columns << QStringLiteral("sum_sanavati") << QStringLiteral("sum_jary") << QStringLiteral("sum_sum")
            << QStringLiteral("mojodi_jensi");
    return columns;
}

std::optional<YearlyAnalysisResult> YearlyAnalysisRules::run(const QSqlDatabase &db, const QSqlDatabase &contracts,
                                                             const YearlyAnalysisRequest &request, QString *error) {
    absorption::AbsorptionRequest r;
    r.lines =
        db::Condition::equals(request.byContract ? QStringLiteral("gharardad") : QStringLiteral("proje"), request.key);
    absorption::Measure measure = absorption::Measure::codes(yearlyAnalysisRule());
    measure.categoryCount = yearlyAnalysisCategoryCount();
    r.measures = {measure};
    const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, r);
    if (!computed.ok()) {
        if (error) *error = computed.error();
        return std::nullopt;
    }
    const absorption::KeyFigures figures = computed.sum();
    const absorption::MeasureFigures m =
        figures.measures.isEmpty() ? absorption::MeasureFigures{} : figures.measures.first();

    YearlyAnalysisResult result;
    result.lineCount = figures.lineCount;
    qint64 prior = 0, current = 0;
    for (const YearlyAnalysisRow &row : yearlyAnalysisRows()) {
        const qint64 s = row.priorCategory >= 0 ? m.category(row.priorCategory) : 0;
        const qint64 j = m.category(row.currentCategory);
        if (!row.priorColumn.isEmpty()) result.row.insert(row.priorColumn, s);
        result.row.insert(row.currentColumn, j);
        result.row.insert(row.totalColumn, s + j);
        prior += s;
        current += j;
    }
    result.row.insert(QStringLiteral("sum_sanavati"), prior);
    result.row.insert(QStringLiteral("sum_jary"), current);
    result.row.insert(QStringLiteral("sum_sum"), prior + current);
    result.row.insert(QStringLiteral("mojodi_jensi"), m.category(yearlyAnalysisStockCategory()));

    QList<QPair<QString, QVariant>> values;
    for (const QString &column : amountColumns())
        values.append({column, absorption::storedAmount(result.row.value(column).toLongLong())});
    const QList<QPair<QString, QString>> titles = {{QStringLiteral("proje"), request.project},
                                                   {QStringLiteral("onvan_proje"), request.projectTitle},
                                                   {QStringLiteral("tarh"), request.plan},
                                                   {QStringLiteral("onvan_tarh"), request.planTitle}};
    for (const auto &[column, text] : titles) {
        values.append({column, text});
        result.row.insert(column, text);
    }

    {
        // The table holds one row that every run overwrites; the first run creates it.
        db::Transaction transaction(db);
        const qint64 rows = db::countRows(db, QStringLiteral("analiz_sanavati"), db::Condition(), error);
        if (rows < 0) return std::nullopt;
        if (rows == 0) {
            if (db::insertRow(db, QStringLiteral("analiz_sanavati"), values, error) < 0) return std::nullopt;
        } else if (db::updateWhere(db, QStringLiteral("analiz_sanavati"), values, db::Condition(), error) < 0) {
            return std::nullopt;
        }
        if (!transaction.commit()) {
            if (error) *error = transaction.error();
            return std::nullopt;
        }
    }

    if (result.lineCount > 0) {
        const db::Condition which = request.byContract ? db::Condition::equals(QStringLiteral("garardad"), request.key)
                                                       : db::Condition::equals(QStringLiteral("proje"), request.key);
        QString contractError;
        const QVariantMap contract = firstContractRow(
            contracts, which, {QStringLiteral("onvan_sharkat"), QStringLiteral("onvan_nazer")}, &contractError);
        result.company = contract.value(QStringLiteral("onvan_sharkat")).toString();
        result.supervisor = contract.value(QStringLiteral("onvan_nazer")).toString();
    }
    return result;
}

} // namespace vartash::reports::analysis
