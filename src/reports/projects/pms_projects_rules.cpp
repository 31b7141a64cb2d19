#include "reports/projects/pms_projects_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "db/condition.h"
#include "reports/absorption/line_figures.h"
#include "reports/projects/project_rows.h"
#include "common/refusal_text.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

namespace {

CodeRule buildPriorYearsRule() {
    using S = CodeSet;
    CodeRule rule;
    for (double code : {40, 41, 42, 43, 44, 45, 46, 70, 81, 82, 83, 84, 85, 86, 87, 153, 172})
        rule.add(S::single(code), 0, +1);
    // Whole codes 115, 131, 134, 139 and 142 count; the others of these ranges only through their sub-codes.
    for (double low : {115, 131, 134, 139, 142}) rule.add(S::closedOpen(low, low + 1), 0, +1);
    for (double low : {116, 117, 118, 119, 120, 121, 132, 133, 135, 136, 140, 141, 143, 144})
        rule.add(S::open(low, low + 1), 0, +1);
    return rule;
}

// The print's headings of its three amount columns.
const QString kPriorYearsCaption = QStringLiteral("پرداخت سنواتي");
const QString kCurrentCaption = QStringLiteral("پرداخت جاري");
const QString kTotalCaption = QStringLiteral("جمع كل");

} // namespace

const CodeRule &PmsProjectsRules::priorYearsRule() {
    static const CodeRule rule = buildPriorYearsRule();
    return rule;
}

const QString &PmsProjectsRules::currentSource() {
    static const QString code = QStringLiteral("2");
    return code;
}

std::optional<QVector<PmsProjectFigures>> PmsProjectsRules::run(const QSqlDatabase &db, const ReportProgress &progress,
                                                                QString *error) {
    QVector<PmsProjectFigures> rows;
    absorption::AbsorptionResult result;
    // The figures as the print heads them: prior years, then the current payments.
    const QStringList figureCaptions = {kPriorYearsCaption, kCurrentCaption};
    QHash<absorption::Key, QStringList> pastFigures; // per refused project, the figures that passed 64 bits
    {
        // The projects and their lines are read in one snapshot; it ends before the write-back.
        absorption::ReadSnapshot snapshot(db);
        if (!snapshot.ok()) {
            if (error) *error = snapshot.error();
            return std::nullopt;
        }
        db::Select select;
        select.table = QStringLiteral("list_proje");
        select.columns = {QStringLiteral("ID"), QStringLiteral("cod_proje"), QStringLiteral("onvan_proje"),
                          QStringLiteral("pms")};
        // A null text would be bound as NULL: the empty text is spelt out.
        select.where = db::Condition::isNotNull(QStringLiteral("pms")) &&
                       db::Condition::notEquals(QStringLiteral("pms"), QStringLiteral(""));
        select.orderBy = {QStringLiteral("ID")};
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!select.exec(db, query, error)) return std::nullopt;
        while (query.next()) {
            PmsProjectFigures row;
            row.id = query.value(0).toLongLong();
            row.codProje = query.value(1).toString();
            row.onvanProje = query.value(2).toString();
            row.pms = query.value(3).toString();
            rows.append(row);
        }
        if (query.lastError().isValid()) {
            if (error) *error = query.lastError().text();
            return std::nullopt;
        }

        absorption::AbsorptionRequest request;
        request.keyColumns = {QStringLiteral("proje")};
        // Prior years count every line of the project; the current categories only the lines of source "2".
        request.measures = {absorption::Measure::codes(priorYearsRule()),
                            absorption::Measure::paid(PaidVariant::B).where(QStringLiteral("manb"), currentSource())};
        request.edgeColumns = {QStringLiteral("barname")};
        result = absorption::computeAbsorption(db, request);
        if (!result.ok() && result.overflowedKeys().isEmpty()) {
            if (error) *error = result.error();
            return std::nullopt;
        }
        // Which figure of each refused project passed: each measure worked out again alone over those projects'
        // lines, in the same snapshot.
        if (!result.ok()) {
            QVariantList projects;
            for (const absorption::Key &key : result.overflowedKeys()) projects << key.text(0);
            for (qsizetype m = 0; m < request.measures.size(); ++m) {
                absorption::AbsorptionRequest alone = request;
                alone.measures = {request.measures[m]};
                alone.lines = db::Condition::in(QStringLiteral("proje"), projects);
                const absorption::AbsorptionResult one = absorption::computeAbsorption(db, alone);
                if (!one.ok() && one.overflowedKeys().isEmpty()) {
                    if (error) *error = one.error();
                    return std::nullopt;
                }
                for (const absorption::Key &key : one.overflowedKeys()) pastFigures[key] << figureCaptions.value(m);
            }
        }
    }
    if (!result.ok()) {
        // The projects whose payments pass 64 bits, in the print's order; a project of lines alone comes last.
        QList<RefusedKey> refused;
        const auto refuse = [&](const QString &project) {
            addRefused(refused,
                       {{{QStringLiteral("شماره پروژه"), project}}, pastFigures.value(absorption::Key{project})});
        };
        for (const PmsProjectFigures &row : std::as_const(rows))
            if (result.overflowedKeys().contains(absorption::Key{row.codProje})) refuse(row.codProje);
        for (const absorption::Key &key : result.overflowedKeys()) refuse(key.text(0));
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    for (qsizetype i = 0; i < rows.size(); ++i) {
        PmsProjectFigures &row = rows[i];
        const absorption::KeyFigures &figures = result.at(absorption::Key{row.codProje});
        row.priorYears = figures.measures.value(0).category(0);
        row.paid = figures.measures.value(1).paid();
        // A project whose first line carries no plan number is written with no current payment in all.
        const bool firstHasPlan = !figures.firstLine.isEmpty() && !figures.firstLine.first().toString().isEmpty();
        row.jamPardakht = firstHasPlan ? row.paid.jam_pardakht() : 0;
        if (progress) progress(i + 1, rows.size());
    }
    // Everything that can refuse the run is checked before the first row is written: a figure wider than its
    // column, then a figure of the print past 64 bits.
    if (const QList<RefusedKey> wide = figuresPastColumns(rows); !wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    if (const QList<RefusedKey> print = printRefusals(rows); !print.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, print);
        return std::nullopt;
    }

    QList<absorption::WriteBackRow> writes;
    writes.reserve(rows.size());
    for (const PmsProjectFigures &row : std::as_const(rows)) {
        QList<QPair<QString, QVariant>> values = paidColumns(row.paid, row.jamPardakht);
        values.prepend({QStringLiteral("atbar"), absorption::storedAmount(row.priorYears)});
        writes.append({db::Condition::equals(QStringLiteral("ID"), row.id),
                       values,
                       {{QStringLiteral("شماره پروژه"), row.codProje}}});
    }
    const absorption::WriteBackResult written = absorption::writeBack(db, QStringLiteral("list_proje"), writes);
    if (!written.ok()) {
        if (error) *error = written.error;
        return std::nullopt;
    }
    return rows;
}

QList<RefusedKey> PmsProjectsRules::figuresPastColumns(const QVector<PmsProjectFigures> &rows) {
    // The print shows the prior years and the current payments; the four categories the current payments are made
    // of are written beside them but printed by no column, so one of them too wide is told as the current payments.
    QList<RefusedKey> refused;
    for (const PmsProjectFigures &row : rows) {
        RefusedKey key{{{QStringLiteral("شماره پروژه"), row.codProje}}, {}};
        if (!fitsAmountColumn(row.priorYears)) key.figures << figureAt(kPriorYearsCaption, row.priorYears);
        if (!fitsAmountColumn(row.jamPardakht))
            key.figures << figureAt(kCurrentCaption, row.jamPardakht);
        else if (!fitsAmountColumn(row.paid.t_p) || !fitsAmountColumn(row.paid.p_p) ||
                 !fitsAmountColumn(row.paid.a_h) || !fitsAmountColumn(row.paid.h_g))
            key.figures << kCurrentCaption;
        if (!key.figures.isEmpty()) addRefused(refused, key);
    }
    return refused;
}

QList<RefusedKey> PmsProjectsRules::printRefusals(const QVector<PmsProjectFigures> &rows) {
    // Each project's grand total, then the totals line, as the print adds them.
    QList<RefusedKey> refused;
    AmountSum prior, current;
    for (const PmsProjectFigures &row : rows) {
        const AmountSum total = AmountSum(row.jamPardakht).add(row.priorYears);
        if (!total.fits())
            addRefused(refused,
                       {{{QStringLiteral("شماره پروژه"), row.codProje}}, {figureAt(kTotalCaption, total.wide())}});
        prior.add(row.priorYears);
        current.add(row.jamPardakht);
    }
    RefusedKey summary{{{QString(), QStringLiteral("جمع")}}, {}};
    if (!prior.fits()) summary.figures << figureAt(kPriorYearsCaption, prior.wide());
    if (!current.fits()) summary.figures << figureAt(kCurrentCaption, current.wide());
    // The grand total adds the two sums as the print has them: it is not shown when either is not.
    const AmountSum total = AmountSum(current.wide()).add(prior.wide());
    if (!prior.fits() || !current.fits() || !total.fits()) summary.figures << figureAt(kTotalCaption, total.wide());
    if (!summary.figures.isEmpty()) refused << summary;
    return refused;
}

std::optional<QPair<QString, QString>> PmsProjectsRules::planHeader(const QSqlDatabase &db, const QString &plan,
                                                                    QString *error) {
    db::Select select;
    select.table = QStringLiteral("atbar_ablagi");
    select.columns = {QStringLiteral("barname"), QStringLiteral("onvan_barname")};
    select.where = db::Condition::equals(QStringLiteral("barname"), plan);
    select.orderBy = {QStringLiteral("ID")};
    select.limit = 1;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    if (!query.next()) return QPair<QString, QString>();
    return qMakePair(query.value(0).toString(), query.value(1).toString());
}

report::ReportDataset PmsProjectsRules::dataset(const QVector<PmsProjectFigures> &rows) {
    report::ReportDataset dataset({QStringLiteral("cod_proje"), QStringLiteral("onvan_proje"), QStringLiteral("pms"),
                                   QStringLiteral("atbar"), QStringLiteral("t_p"), QStringLiteral("p_p"),
                                   QStringLiteral("a_h"), QStringLiteral("h_g"), QStringLiteral("jam_pardakht")});
    for (const PmsProjectFigures &r : rows)
        dataset.addRow(QVariantList{r.codProje, r.onvanProje, r.pms, r.priorYears, r.paid.t_p, r.paid.p_p, r.paid.a_h,
                                    r.paid.h_g, r.jamPardakht});
    return dataset;
}

} // namespace vartash::reports
