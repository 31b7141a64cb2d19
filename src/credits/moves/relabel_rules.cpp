/*
 * Changes the source of credit rows or the plan number they carry, in bulk, together with the
 * title stored beside the code. Both entry points take the same path: typed codes are turned into
 * their stored form, incomplete or contradictory input is refused, the title of the target is
 * looked up, and the rows are checked for keys that would collide. Only then does a list of
 * updates go to one shared runner, which applies them in a single transaction over the per-year
 * and contracts databases. Refusals and failures come back as outcomes with a text.
 */
#include "credits/moves/relabel_rules.h"

#include "credits/credit_rollup.h"
#include "credits/credit_texts.h"
#include "common/persian_date.h"
#include "db/column_contents.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "common/date_texts.h"

#include <variant>

namespace vartash::credits {

using db::Condition;
using namespace Qt::StringLiterals;

namespace {

using Assignments = QList<QPair<QString, QVariant>>;

// One update of a bulk change: the database, the table, the new values and the rows they go to.
struct Step {
    QSqlDatabase db;
    QString table;
    Assignments values;
    Condition where;
};

// A key check over one table: the rows of the scope must keep distinct values of the key columns.
struct KeyCheck {
    QString table;
    Condition scope;
    // Only the columns that still tell rows apart after the change. The column being rewritten is
    // left out, because old and new code will then be the same.
    QStringList keyColumns;
};

// Refuses when a check finds keys that the change would make shared; empty when every check passed.
std::optional<BulkOutcome> checkKeys(const QSqlDatabase &db, const QList<KeyCheck> &checks) {
    QStringList shared;
    for (const KeyCheck &check : checks) {
        QString error;
        const auto keys = sharedKeys(db, check.table, check.scope, check.keyColumns, &error);
        if (!keys) return BulkOutcome::failed(error);
        shared << *keys;
    }
    if (shared.isEmpty()) return std::nullopt;
    return BulkOutcome::refused(texts::kWouldDuplicate + shared.join(u"، "_s));
}

// Runs the steps in order inside one transaction over the databases they write and the per-year database (the
// roll-up's); `more` runs after them, still inside (the roll-up).
BulkOutcome runSteps(const QSqlDatabase &perYear, const QList<Step> &steps, const Progress &progress,
                     const std::function<QString()> &more = {}) {
    // The per-year database is listed even if no step writes to it, since `more` may.
    QList<QSqlDatabase> written{perYear};
    for (const Step &step : steps) written << step.db;
    db::TransactionOverDatabases transaction(written);
    if (!transaction.isActive()) return BulkOutcome::failed(transaction.error());
    BulkOutcome out;
    if (progress) progress(0);
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        QString error;
        // The update goes through the transaction's own connection for the step's database; a
        // negative count means failure, zero only that no row matched.
        const int changed =
            db::updateWhere(transaction.connection(step.db), step.table, step.values, step.where, &error);
        if (changed < 0) return BulkOutcome::failed(error);
        out.changed += changed;
        // Percent of steps done, not of rows: three steps report 33, 66 and 100.
        if (progress) progress(int((i + 1) * 100 / steps.size()));
    }
    // Tested before `more`, so the roll-up does not run when no row was relabelled.
    if (out.changed == 0) return BulkOutcome{BulkOutcome::Status::NothingFound, 0, texts::kNoSuchRecord};
    if (more) {
        const QString error = more();
        if (!error.isEmpty()) return BulkOutcome::failed(error);
    }
    if (!transaction.commit()) return BulkOutcome::failed(transaction.error());
    // Back to zero once the commit has succeeded.
    if (progress) progress(0);
    return out;
}

// The target source's title, or the refusal (no such source) or failure.
std::variant<QString, BulkOutcome> targetSource(const QSqlDatabase &db, const QString &code) {
    QString error;
    const std::optional<QString> title = sourceTitle(db, code, &error);
    // An absent title has two meanings: with an error text the lookup failed, without one the
    // source does not exist.
    if (title) return *title;
    if (!error.isEmpty()) return BulkOutcome::failed(error);
    return BulkOutcome::refused(texts::kNoSuchRecord);
}

// Lines dated within the range, in century order; an empty first date leaves the range open below.
Condition dated(const QString &first, const QString &last) {
    return first.isEmpty() ? Condition::dateCompare(u"tarikh"_s, Condition::Op::LessOrEqual, last)
                           : Condition::dateBetween(u"tarikh"_s, first, last);
}

// A typed plan or project code as the rows store it.
QString planCode(const QString &typed) {
    return db::lookupText(u"atbar_ablagi"_s, u"barname"_s, typed);
}
QString projectCode(const QString &typed) {
    return db::lookupText(u"atbar_ablagi"_s, u"proje"_s, typed);
}

// Scope of the key checks: rows under the old and the new code together, since the change puts
// them under one code.
Condition eitherCode(const QString &column, const QString &a, const QString &b) {
    return codeIs(column, a) || codeIs(column, b);
}

} // namespace

BulkOutcome moveProjectSource(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const SourceMove &typed,
                              const Progress &progress) {
    // The project is found by the code it reads as, and the sources by the code they read as.
    SourceMove move = typed;
    move.project = projectCode(typed.project);
    move.fromSource = sourceCodeKey(typed.fromSource);
    move.toSource = sourceCodeKey(typed.toSource);
    // Tested on the converted codes, so a code whose stored form is empty is refused too. The
    // first date may stay empty.
    if (move.project.isEmpty() || move.fromSource.isEmpty() || move.toSource.isEmpty() || move.lastDate.isEmpty())
        return BulkOutcome::refused(texts::kCompleteInput);
    if (isReversedDateRange(move.firstDate, move.lastDate)) return BulkOutcome::refused(date_texts::kReversedDateRange);
    const auto target = targetSource(perYear, move.toSource);
    if (const auto *refusal = std::get_if<BulkOutcome>(&target)) return *refusal;
    const QString title = std::get<QString>(target);

    // Example: project 10 has plan 5 under source 1 and again under source 2. Moving 1 to 2 would
    // leave two rows for project 10, plan 5, source 2, so it is refused. With equal sources no key
    // changes and the run merely rewrites the titles.
    if (move.fromSource != move.toSource) {
        const Condition scope =
            Condition::equals(u"proje"_s, move.project) && eitherCode(u"cod_manb"_s, move.fromSource, move.toSource);
        if (auto refusal = checkKeys(perYear, {{u"atbar_ablagi"_s, scope, {u"proje"_s, u"barname"_s}}}))
            return *refusal;
    }
    const Condition project = Condition::equals(u"proje"_s, move.project);
    // The date range limits only the zir_form_sabt_hazina lines; the other two tables change
    // whatever the dates. The source column is cod_manb in atbar_ablagi but manb in the other two.
    return runSteps(perYear,
                    {{perYear,
                      u"zir_form_sabt_hazina"_s,
                      {{u"manb"_s, move.toSource}, {u"onvan_manb"_s, title}},
                      project && Condition::equals(u"manb"_s, move.fromSource) && dated(move.firstDate, move.lastDate)},
                     {perYear,
                      u"atbar_ablagi"_s,
                      {{u"cod_manb"_s, move.toSource}, {u"onvan_manb"_s, title}},
                      project && Condition::equals(u"cod_manb"_s, move.fromSource)},
                     {contracts,
                      u"gharardadha"_s,
                      {{u"manb"_s, move.toSource}, {u"onvan_manb"_s, title}},
                      project && Condition::equals(u"manb"_s, move.fromSource)}},
                    progress);
}

BulkOutcome renumberPlan(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const PlanRenumber &typed,
                         const Progress &progress) {
    // The plans and the project are found and written by the code they read as, and so are the sources.
    PlanRenumber request = typed;
    // Converted in place before anything is compared, so that two spellings with one stored form
    // count as the same plan below.
    for (QString *plan : {&request.oldPlan, &request.newPlan, &request.plan}) *plan = planCode(*plan);
    request.project = projectCode(typed.project);
    for (QString *source : {&request.source, &request.fromSource, &request.toSource}) *source = sourceCodeKey(*source);
    const bool move = request.operation == Renumbering::MoveSource;
    if (move && isReversedDateRange(request.firstDate, request.lastDate))
        return BulkOutcome::refused(date_texts::kReversedDateRange);
    // A source move keeps its plan, so that plan must exist. The other operations need the new
    // plan, whose title they write; an old plan without rows surfaces later as nothing found.
    const QString mustExist = move ? request.plan : request.newPlan;
    QString error;
    const std::optional<QString> plan = planTitle(perYear, mustExist, &error);
    if (!error.isEmpty()) return BulkOutcome::failed(error);
    if (!plan) return BulkOutcome::refused(texts::kPlanNumberPrefix + mustExist + texts::kPlanMissingSuffix);

    if (move) {
        if (request.lastDate.isEmpty()) return BulkOutcome::refused(texts::kCompleteInput);
        const auto target = targetSource(perYear, request.toSource);
        if (const auto *refusal = std::get_if<BulkOutcome>(&target)) return *refusal;
        // Two lists with the same values, because the credit tables and the line and contract
        // tables name the source column differently.
        const Assignments source{{u"cod_manb"_s, request.toSource}, {u"onvan_manb"_s, std::get<QString>(target)}};
        const Assignments lineSource{{u"manb"_s, request.toSource}, {u"onvan_manb"_s, std::get<QString>(target)}};
        const Condition ofPlan = Condition::equals(u"barname"_s, request.plan);
        if (request.fromSource != request.toSource) {
            const Condition scope = ofPlan && eitherCode(u"cod_manb"_s, request.fromSource, request.toSource);
            // The scope holds a single plan, so in sabt_takhsis one row under each source is
            // already a collision; in atbar_ablagi it takes the same project under both.
            if (auto refusal = checkKeys(perYear, {{u"sabt_takhsis"_s, scope, {u"barname"_s}},
                                                   {u"atbar_ablagi"_s, scope, {u"proje"_s, u"barname"_s}}}))
                return *refusal;
        }
        const Condition fromCredit = ofPlan && codeIs(u"cod_manb"_s, request.fromSource);
        const Condition fromLine = ofPlan && codeIs(u"manb"_s, request.fromSource);
        return runSteps(
            perYear,
            {{perYear, u"sabt_takhsis"_s, source, fromCredit},
             {perYear, u"atbar_ablagi"_s, source, fromCredit},
             {perYear, u"zir_form_sabt_hazina"_s, lineSource, fromLine && dated(request.firstDate, request.lastDate)},
             {contracts, u"gharardadha"_s, lineSource, fromLine}},
            progress);
    }

    // The title is the new plan's here, as the source move has returned above.
    const Assignments renamed{{u"barname"_s, request.newPlan}, {u"onvan_barname"_s, *plan}};
    const Condition old = codeIs(u"barname"_s, request.oldPlan);
    const Condition both = eitherCode(u"barname"_s, request.oldPlan, request.newPlan);
    // Equal numbers skip the key checks but still run the updates, which then refresh the stored
    // title.
    const bool renames = request.oldPlan != request.newPlan;
    switch (request.operation) {
    case Renumbering::Everywhere:
        // Example: plans 5 and 7 each have a sabt_takhsis row for source 2. Renumbering 5 to 7
        // would give plan 7 two rows for that source, so it is refused.
        if (renames)
            if (auto refusal = checkKeys(perYear, {{u"sabt_takhsis"_s, both, {u"cod_manb"_s}},
                                                   {u"atbar_ablagi"_s, both, {u"proje"_s, u"cod_manb"_s}}}))
                return *refusal;
        return runSteps(perYear,
                        {{perYear, u"sabt_takhsis"_s, renamed, old},
                         {perYear, u"atbar_ablagi"_s, renamed, old},
                         {perYear, u"zir_form_sabt_hazina"_s, renamed, old}},
                        progress);
    case Renumbering::OneProject: {
        const Condition project = codeIs(u"proje"_s, request.project);
        if (renames)
            if (auto refusal = checkKeys(perYear, {{u"atbar_ablagi"_s, project && both, {u"cod_manb"_s}}}))
                return *refusal;
        // The plan rows are rebuilt from the project rows, in the same transaction, rather than renumbered.
        const auto rollUp = [&perYear] { return CreditRollUp(perYear).runWithinTransaction().error; };
        // The roll-up runs after both updates and so sums the rows under their new number. If it
        // refuses, for instance over a sum too long for its column, the renumbering is not
        // committed either.
        return runSteps(perYear,
                        {{perYear, u"atbar_ablagi"_s, renamed, old && project},
                         {perYear, u"zir_form_sabt_hazina"_s, renamed, old && project}},
                        progress, rollUp);
    }
    case Renumbering::OneSource: {
        const Condition credit = codeIs(u"cod_manb"_s, request.source);
        // Plan and source are both fixed by the scope, so a sabt_takhsis row under each plan
        // number is enough to refuse; project rows collide only where a project occurs under both.
        if (renames)
            if (auto refusal = checkKeys(perYear, {{u"sabt_takhsis"_s, both && credit, {u"cod_manb"_s}},
                                                   {u"atbar_ablagi"_s, both && credit, {u"proje"_s}}}))
                return *refusal;
        return runSteps(perYear,
                        {{perYear, u"sabt_takhsis"_s, renamed, old && credit},
                         {perYear, u"atbar_ablagi"_s, renamed, old && credit},
                         {perYear, u"zir_form_sabt_hazina"_s, renamed, old && codeIs(u"manb"_s, request.source)}},
                        progress);
    }
    // Handled and returned before the switch; listed so that every operation has its case.
    case Renumbering::MoveSource:
        break;
    }
    return BulkOutcome::refused(texts::kNoSuchRecord);
}

} // namespace vartash::credits
