/*
 * Moves expense lines and the contract's rows to another plan, and optionally to another source.
 * The typed request is checked first without touching a database, then its dates are put into
 * stored form. One condition builder and one value list serve the updates of both tables, which
 * run in turn inside a single transaction. A refusal or an error comes back in the result with
 * both counts still 0.
 */
#include "expenses/browser/bulk_plan_change.h"

#include "common/persian_date.h"
#include "common/typed_date.h"
#include "db/condition.h"
#include "db/transaction.h"

#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

using db::Condition;

// The rows of the plan and contract (and source) that the change moves; `planColumn` and `contractColumn` as the
// table spells them.
Condition selected(const BulkPlanChange &c, const QString &contractColumn, bool withDates) {
    // The contract rows are selected without dates, so they move whatever range was typed, while
    // the lines move within the range.
    Condition where = Condition::equals(u"barname"_s, c.plan) && Condition::equals(contractColumn, c.contract);
    if (withDates) where &= Condition::dateBetween(u"tarikh"_s, c.fromDate, c.toDate);
    if (c.fromSource) where &= Condition::equals(u"manb"_s, c.fromSource->code);
    return where;
}

// The source's code and title are written as a pair, so a row cannot end with one source's code
// beside another's title. Without a target source neither column is in the update.
QList<QPair<QString, QVariant>> newValues(const BulkPlanChange &c) {
    QList<QPair<QString, QVariant>> values{{u"barname"_s, c.newPlan}};
    if (c.toSource)
        values << qMakePair(u"manb"_s, QVariant(c.toSource->code))
               << qMakePair(u"onvan_manb"_s, QVariant(c.toSource->title));
    return values;
}

// The from and to dates in their stored forms, read by the date rule; nullopt when either cannot be a date.
std::optional<std::pair<QString, QString>> storedDates(const BulkPlanChange &c) {
    const TypedDate from = readTypedDate(c.fromDate);
    const TypedDate to = readTypedDate(c.toDate);
    if (!from.ok() || !to.ok()) return std::nullopt;
    return std::pair{from.stored, to.stored};
}

} // namespace

BulkPlanChangeResult::Refusal checkBulkPlanChange(const BulkPlanChange &c) {
    using R = BulkPlanChangeResult::Refusal;
    if (c.plan.isEmpty() || c.fromDate.trimmed().isEmpty() || c.toDate.trimmed().isEmpty() || c.newPlan.isEmpty() ||
        c.contract.isEmpty())
        return R::MissingInput;
    const std::optional<std::pair<QString, QString>> dates = storedDates(c);
    if (!dates) return R::ImpossibleDate;
    if (isReversedDateRange(dates->first, dates->second)) return R::ReversedDates;
    // Plan 12 kept with source 3 changed to 5 passes; plan 12 kept without a from source is
    // refused, even when a target source is given.
    const bool leavesSource = c.fromSource && c.toSource && c.toSource->code != c.fromSource->code;
    if (c.newPlan == c.plan && !leavesSource) return R::CannotLeave;
    return R::None;
}

BulkPlanChangeResult runBulkPlanChange(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                       const BulkPlanChange &typed) {
    BulkPlanChangeResult result;
    result.refusal = checkBulkPlanChange(typed);
    if (result.refusal != BulkPlanChangeResult::Refusal::None) return result;
    BulkPlanChange change = typed;
    // The dereference relies on the check above, which gives None only when both dates were read.
    std::tie(change.fromDate, change.toDate) = *storedDates(typed);
    const QList<QPair<QString, QVariant>> values = newValues(change);

    // The lines and the contract rows move together: one transaction over both databases, kept only once both
    // updates have run.
    db::TransactionOverDatabases transaction({perYear, contracts});
    if (!transaction.isActive()) {
        result.error = transaction.error();
        return result;
    }
    const int lines = db::updateWhere(transaction.connection(perYear), u"zir_form_sabt_hazina"_s, values,
                                      selected(change, u"gharardad"_s, true), &result.error);
    // A negative count means failure and leaves before the commit; 0 is a valid count of no
    // matching line.
    if (lines < 0) return result;
    const int rows = db::updateWhere(transaction.connection(contracts), u"gharardadha"_s, values,
                                     selected(change, u"garardad"_s, false), &result.error);
    if (rows < 0) return result;
    if (!transaction.commit()) {
        result.error = transaction.error();
        return result;
    }
    // The counts are filled in after the commit, so changedAny speaks only of changes that were
    // kept.
    result.linesChanged = lines;
    result.contractRowsChanged = rows;
    return result;
}

} // namespace vartash::expenses
