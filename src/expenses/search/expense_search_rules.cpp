/*
 * Supplies the expense search with a condition for empty fields, two totals over the found lines,
 * and a repair that copies plan data from credit rows into expense lines. The totals are read
 * under one snapshot. The repair gathers its credit rows first and updates afterwards, within one
 * transaction. Errors come back as values, through nullopt and a message or through the outcome of
 * the repair.
 */
#include "expenses/search/expense_search_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using vartash::db::Condition;

namespace vartash::expenses {

namespace {

const QString kLines = u"zir_form_sabt_hazina"_s;
const QString kCredit = u"atbar_ablagi"_s;

} // namespace

// The column name picks the test. The amount is compared with a numeric zero, and a heading code
// of 0 does not count as empty; other columns get the text test.
Condition emptyFieldCondition(const QString &column) {
    if (column == u"mablag"_s) return Condition::isNull(column) || Condition::equals(column, QVariant(qint64(0)));
    if (column == u"cod"_s) return Condition::isNull(column);
    return Condition::isNullOrEmpty(column);
}

std::optional<SearchTotals> searchTotals(const QSqlDatabase &db, const Condition &lines, QString *error) {
    // Opened before the first read and held until the function returns, so both totals see the
    // same lines even if others write meanwhile.
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        if (error) *error = snapshot.error();
        return std::nullopt;
    }
    absorption::AbsorptionRequest request;
    request.lines = lines;
    request.measures = {absorption::Measure::paid(PaidVariant::B | PaidVariant::D)};
    request.lineIdentities = false;
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    if (!result.ok()) {
        if (error) *error = result.error();
        return std::nullopt;
    }
    SearchTotals totals;
    // The request names no key columns, so all lines fall under the default key.
    totals.byHeadings = result.at(absorption::Key()).measures.value(0).total; // one key: every found line

    // The plain sum counts every found line, whatever its code, exactly; one past the 64-bit range is refused.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::Select{kLines, {u"mablag"_s}, lines}.exec(db, query, error)) return std::nullopt;
    AmountSum byLines;
    while (query.next()) byLines.add(amountFromVariant(query.value(0)));
    // The loop also ends when a fetch fails, and a partial sum must not be returned as the total.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    const std::optional<qint64> fits = byLines.value();
    if (!fits) {
        if (error) *error = amountOutOfRangeText(u"جمع مبالغ", u"سطرهای یافته", byLines);
        return std::nullopt;
    }
    totals.byLines = *fits;
    return totals;
}

// An empty number returns the default outcome, NoNumber, before a transaction is opened.
PlanRepair repairProjectPlans(const QSqlDatabase &db, const QString &project) {
    PlanRepair repair;
    if (project.isEmpty()) return repair;
    // The project number is a text key, compared exactly.
    const Condition ofProject = Condition::equals(u"proje"_s, project);
    const auto fail = [&repair](const QString &message) {
        repair.outcome = PlanRepair::Failed;
        repair.error = message;
        return repair;
    };
    db::Transaction transaction(db);
    QString error;
    // The `ID` order makes "first line" mean the one with the lowest `ID`, on which the agreement
    // test below depends.
    const std::optional<QList<QSqlRecord>> sources =
        db::Select{kLines, {u"ID"_s, u"manb"_s}, ofProject, {u"ID"_s}}.records(db, &error);
    if (!sources) return fail(error);

    // Each source's credit row, found once; the first line's decides whether the project has an agreement.
    QList<QVariant> seen;
    QList<QPair<QVariant, QVariantMap>> plans;
    for (const QSqlRecord &line : *sources) {
        const QVariant source = line.value(u"manb"_s);
        // Lines with sources 1, 2, 1 lead to two credit lookups, kept in the order 1, 2.
        if (seen.contains(source)) continue;
        seen << source;
        // If several credit rows match, the limit of 1 in `ID` order takes the earliest.
        const std::optional<QVariantMap> credit = db::Select{kCredit,
                                                             {u"proje"_s, u"barname"_s, u"onvan_barname"_s},
                                                             ofProject && Condition::equals(u"cod_manb"_s, source),
                                                             {u"ID"_s},
                                                             1}
                                                      .firstRow(db, &error);
        if (!credit) return fail(error);
        plans << qMakePair(source, *credit);
    }
    // Decided before any update, so a project without an agreement is left unchanged. A later
    // source without a credit row does not stop the repair.
    if (plans.isEmpty() || plans.first().second.value(u"proje"_s).toString().isEmpty()) {
        repair.outcome = PlanRepair::NoAgreement;
        return repair;
    }
    for (const auto &[source, credit] : std::as_const(plans)) {
        // For a source without a credit row the fallback is a null of text type, which clears the
        // plan and title of its lines.
        const QVariant plan = credit.value(u"barname"_s, QVariant(QMetaType::fromType<QString>()));
        const QVariant title = credit.value(u"onvan_barname"_s, QVariant(QMetaType::fromType<QString>()));
        const int changed = db::updateWhere(db, kLines, {{u"barname"_s, plan}, {u"onvan_barname"_s, title}},
                                            ofProject && Condition::equals(u"manb"_s, source), &error);
        if (changed < 0) return fail(error);
        repair.linesChanged += changed;
    }
    // The outcome becomes Repaired only after the commit has succeeded.
    if (!transaction.commit()) return fail(transaction.error());
    repair.outcome = PlanRepair::Repaired;
    return repair;
}

} // namespace vartash::expenses
