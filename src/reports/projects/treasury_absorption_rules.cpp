#include "reports/projects/treasury_absorption_rules.h"

#include "common/amount.h"

namespace vartash::reports {

namespace {
__extension__ typedef __int128 Wide; // products of two amounts
} // namespace

const QString &TreasuryAbsorptionRules::excludedSource() {
    static const QString code = QStringLiteral("90200200");
    return code;
}

const QString &TreasuryAbsorptionRules::treasuryEdition() {
    static const QString id = QStringLiteral("zorib");
    return id;
}

std::optional<QVector<ProjectRowFigures>> TreasuryAbsorptionRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                                       const ReportProgress &progress, QString *error) {
    ProjectRun run;
    run.rows = db::Condition::notEquals(QStringLiteral("cod_manb"), excludedSource()) ||
               db::Condition::isNull(QStringLiteral("cod_manb"));
    // The same code sets with and without the date window.
    run.measure = absorption::Measure::paid(PaidVariant::A | PaidVariant::B);
    if (dates.inForce()) run.dateWindow = absorption::DateWindow{dates.from, dates.to};
    run.totalPaid = TotalPaid::ZeroWithoutPlan;
    run.refreshSortKeys = true;
    run.printOrder = [](const ProjectRowFigures &r) { return QStringList{r.codManb, r.sort, r.barname}; };
    auto rows = computeProjectRows(db, run, progress, error);
    if (rows) orderRows(*rows, run.printOrder);
    return rows;
}

QString TreasuryAbsorptionRules::ratio(WideAmount paid, WideAmount base) {
    if (base == 0) return {};
    // Hundredths of a percent, exact in 128 bits (a sum of fewer than 2^50 amounts times 10000 fits them), rounded
    // once with halves away from zero.
    const Wide scaled = paid * 10000;
    Wide hundredths = scaled / base;
    const Wide rest = scaled % base;
    const Wide twiceRest = rest < 0 ? -2 * rest : 2 * rest;
    const Wide absBase = base < 0 ? -base : base;
    if (twiceRest >= absBase) hundredths += ((scaled < 0) != (base < 0)) ? -1 : 1;
    return percentText(double(hundredths) / 100.0, u'/');
}

} // namespace vartash::reports
