#include "reports/projects/treasury_absorption_rules.h"

#include "common/amount.h"
#include "reports/absorption/line_figures.h"

#include <array>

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

namespace {

// The order both prints list the rows in: by source, plan sort key and plan.
QStringList printOrder(const ProjectRowFigures &r) {
    return {r.codManb, r.sort, r.barname};
}

} // namespace

std::optional<QVector<ProjectRowFigures>> TreasuryAbsorptionRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                                       const ReportProgress &progress, QString *error,
                                                                       Print print) {
    ProjectRun run;
    run.rows = db::Condition::notEquals(QStringLiteral("cod_manb"), excludedSource()) ||
               db::Condition::isNull(QStringLiteral("cod_manb"));
    // The same code sets with and without the date window.
    run.measure = absorption::Measure::paid(PaidVariant::A | PaidVariant::B);
    if (dates.inForce()) run.dateWindow = absorption::DateWindow{dates.from, dates.to};
    run.totalPaid = TotalPaid::ZeroWithoutPlan;
    run.refreshSortKeys = true;
    run.printOrder = printOrder;
    run.printRefusals = [print](const QVector<ProjectRowFigures> &rows) { return printRefusals(rows, print); };
    auto rows = computeProjectRows(db, run, progress, error);
    if (rows) orderRows(*rows, run.printOrder);
    return rows;
}

QList<RefusedKey> TreasuryAbsorptionRules::printRefusals(QVector<ProjectRowFigures> rows, Print print) {
    orderRows(rows, printOrder);
    // The sums a footer or the totals line of the print shows over `part`: the form only credit, allocation,
    // received and the total paid; the general print every amount and the remainder of the allocation.
    const auto past = [print](const QVector<ProjectRowFigures> &part) {
        if (print == Print::General) {
            const QList<RefusedKey> totals = projectTotalsPastRange(part, RemainderOf::Allocation);
            return totals.isEmpty() ? QStringList() : totals.first().figures;
        }
        std::array<AmountSum, 4> sums;
        for (const ProjectRowFigures &r : part) {
            sums[0].add(r.jamAtabr);
            sums[1].add(r.jamTajhsis);
            sums[2].add(r.jamDaryafti);
            sums[3].add(r.jamPardakht);
        }
        const std::array<QString, 8> &captions = printedSumCaptions();
        const std::array<size_t, 4> caption = {0, 1, 2, 7};
        QStringList figures;
        for (size_t i = 0; i < sums.size(); ++i)
            if (!sums[i].fits()) figures << figureAt(captions[caption[i]], sums[i].wide());
        return figures;
    };
    QList<RefusedKey> refused;
    const auto add = [&](const QVector<ProjectRowFigures> &part, QList<QPair<QString, QString>> parts) {
        if (const QStringList figures = past(part); !figures.isEmpty()) refused << RefusedKey{parts, figures};
    };
    const auto sourceParts = [](const ProjectRowFigures &r) {
        return QList<QPair<QString, QString>>{{QStringLiteral("كد منبع"), r.codManb}, {QString(), r.onvanManb}};
    };
    // The footers as they come: each plan's (the general print's), then its source's once the source changes.
    QVector<ProjectRowFigures> source, plan;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        source.append(rows[k]);
        plan.append(rows[k]);
        const bool last = k + 1 == rows.size();
        const bool sourceEnds = last || rows[k + 1].codManb != rows[k].codManb;
        if (sourceEnds || rows[k + 1].barname != rows[k].barname) {
            if (print == Print::General)
                add(plan, sourceParts(rows[k]) << QPair<QString, QString>{QStringLiteral("طرح"), rows[k].barname});
            plan.clear();
        }
        if (sourceEnds) {
            add(source, sourceParts(rows[k]));
            source.clear();
        }
    }
    add(rows, {{QString(), QStringLiteral("جمع")}});
    return refused;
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
