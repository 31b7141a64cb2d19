#include "reports/absorption/plans_in_source_rules.h"

#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plan_rows.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

std::optional<PlansInSourceRules::Source> PlansInSourceRules::findSource(const QSqlDatabase &db,
                                                                         const QString &typedCode, QString *error) {
    // The one reading of a typed code: "01", "1" and "۱" are source 1, and the rows are then chosen by that number.
    const std::optional<qint64> typed = readTypedCode(typedCode);
    if (!typed) return std::nullopt;
    const qint64 code = *typed;
    db::Select select;
    select.table = QStringLiteral("Manb");
    select.columns = {QStringLiteral("Cod"), QStringLiteral("Manb")};
    select.where = db::Condition::equals(QStringLiteral("Cod"), code);
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    if (!query.next()) return std::nullopt;
    return Source{code, query.value(1).toString()};
}

std::optional<QVector<PlanRowFigures>> PlansInSourceRules::run(const QSqlDatabase &db, const QString &typedCode,
                                                               Rows rows, const ReportProgress &progress,
                                                               QString *error) {
    LineRequest lines;
    lines.keyColumns = {QStringLiteral("barname"), QStringLiteral("manb")};
    // A line counts only when its source is the typed key itself.
    lines.selection = db::Condition::equals(QStringLiteral("manb"), typedCode);
    lines.variants = PaidVariant::A | PaidVariant::B;
    const auto keep = [rows](const PlanRowFigures &row) { return rows == Rows::All || row.jamAtabr != 0; };
    auto result = computePlanRows(db, db::Condition::equals(QStringLiteral("cod_manb"), typedCode), keep, lines,
                                  progress, error, [](QVector<PlanRowFigures> printed) {
                                      orderBySortKey(printed);
                                      return printed;
                                  });
    if (result) orderBySortKey(*result);
    return result;
}

} // namespace vartash::reports
