#include "expenses/browser/bulk_plan_change.h"

#include "common/persian_date.h"
#include "db/condition.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

using db::Condition;

// The rows of the plan and contract (and source) that the change moves; `planColumn` and `contractColumn` as the
// table spells them.
Condition selected(const BulkPlanChange &c, const QString &contractColumn, bool withDates) {
    Condition where = Condition::equals(u"barname"_s, c.plan) && Condition::equals(contractColumn, c.contract);
    if (withDates) where &= Condition::dateBetween(u"tarikh"_s, c.fromDate, c.toDate);
    if (c.fromSource) where &= Condition::equals(u"manb"_s, c.fromSource->code);
    return where;
}

QList<QPair<QString, QVariant>> newValues(const BulkPlanChange &c) {
    QList<QPair<QString, QVariant>> values{{u"barname"_s, c.newPlan}};
    if (c.toSource)
        values << qMakePair(u"manb"_s, QVariant(c.toSource->code))
               << qMakePair(u"onvan_manb"_s, QVariant(c.toSource->title));
    return values;
}

// One database's rows in one transaction; -1 with *error on failure.
int update(const QSqlDatabase &db, const QString &table, const QList<QPair<QString, QVariant>> &values,
           const Condition &where, QString *error) {
    db::Transaction transaction(db);
    const int changed = db::updateWhere(db, table, values, where, error);
    if (changed < 0) return -1;
    if (!transaction.commit()) {
        *error = transaction.error();
        return -1;
    }
    return changed;
}

} // namespace

BulkPlanChangeResult::Refusal checkBulkPlanChange(const BulkPlanChange &c) {
    using R = BulkPlanChangeResult::Refusal;
    if (c.plan.isEmpty() || c.fromDate.isEmpty() || c.toDate.isEmpty() || c.newPlan.isEmpty() || c.contract.isEmpty())
        return R::MissingInput;
    if (isReversedDateRange(c.fromDate, c.toDate)) return R::ReversedDates;
    const bool leavesSource = c.fromSource && c.toSource && c.toSource->code != c.fromSource->code;
    if (c.newPlan == c.plan && !leavesSource) return R::CannotLeave;
    return R::None;
}

BulkPlanChangeResult runBulkPlanChange(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                       const BulkPlanChange &change) {
    BulkPlanChangeResult result;
    result.refusal = checkBulkPlanChange(change);
    if (result.refusal != BulkPlanChangeResult::Refusal::None) return result;
    const QList<QPair<QString, QVariant>> values = newValues(change);
    const int lines =
        update(perYear, u"zir_form_sabt_hazina"_s, values, selected(change, u"gharardad"_s, true), &result.error);
    if (lines < 0) return result;
    result.linesChanged = lines;
    const int rows = update(contracts, u"gharardadha"_s, values, selected(change, u"garardad"_s, false), &result.error);
    if (rows >= 0) result.contractRowsChanged = rows;
    return result;
}

} // namespace vartash::expenses
