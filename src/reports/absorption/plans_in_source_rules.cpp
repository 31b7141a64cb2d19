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
                                                               QString *error, Print print) {
    LineRequest lines;
    lines.keyColumns = {QStringLiteral("barname"), QStringLiteral("manb")};
    // A line counts only when its source is the typed key itself.
    lines.selection = db::Condition::equals(QStringLiteral("manb"), typedCode);
    lines.variants = PaidVariant::A | PaidVariant::B;
    const auto keep = [rows](const PlanRowFigures &row) { return rows == Rows::All || row.jamAtabr != 0; };
    auto result = computePlanRows(
        db, db::Condition::equals(QStringLiteral("cod_manb"), typedCode), keep, lines, progress, error,
        [](QVector<PlanRowFigures> printed) {
            orderBySortKey(printed);
            return printed;
        },
        [print](const QVector<PlanRowFigures> &computed) { return printRefusals(computed, print); });
    if (result) orderBySortKey(*result);
    return result;
}

QList<RefusedKey> PlansInSourceRules::printRefusals(const QVector<PlanRowFigures> &rows, Print print) {
    if (print == Print::Spreadsheet) return {};
    PrintedSums sums;
    AmountSum documents; // the paid documents, which the remainder of the three plain prints subtracts too
    for (const PlanRowFigures &row : rows) {
        sums.add(row.jamAtabr, row.jamTajhsis, row.jamDaryafti, row.paid);
        documents.add(row.jamPardakhtAsnad);
    }
    const std::array<QString, 8> &captions = printedSumCaptions();
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    // The treasury's layout shows credit, allocation, received and the total paid, not the four categories.
    const bool treasury = print == Print::Treasury;
    for (int i = 0; i < 8; ++i)
        if (!fitsIn64Bits(sums.at(i)) && (!treasury || i < 3 || i == PrintedSums::TotalPaid))
            totals.figures << figureAt(captions[size_t(i)], sums.at(i));
    const int base = print == Print::OfCredit       ? PrintedSums::Credit
                     : print == Print::OfAllocation ? PrintedSums::Allocation
                                                    : PrintedSums::Received;
    // The remainder is subtracted step by step as the print has it; no step of it may pass 64 bits.
    const WideAmount lessPaid = sums.at(base) - sums.at(PrintedSums::TotalPaid);
    const WideAmount left = treasury ? lessPaid : lessPaid - documents.wide();
    if (!fitsIn64Bits(sums.at(base)) || !fitsIn64Bits(sums.at(PrintedSums::TotalPaid)) || !fitsIn64Bits(lessPaid) ||
        !documents.fits() || !fitsIn64Bits(left))
        totals.figures << figureAt(QStringLiteral("مانده از ") + captions[size_t(base)], left);
    return totals.figures.isEmpty() ? QList<RefusedKey>() : QList<RefusedKey>{totals};
}

} // namespace vartash::reports
