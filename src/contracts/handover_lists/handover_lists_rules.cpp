/*
 * Computes three contract lists: works not yet delivered, prepayments still owed, and works with
 * their amounts and payments. Each run function describes its rows, measures and computed columns,
 * has runContractReport walk them, and passes the result to finish, which keeps the accepted rows
 * and reduces them per contract. The first two lists write their decision into `t4` and read it
 * back to choose the printed rows. The works list accepts all rows there and lets printedWorks
 * drop some afterwards. Its totals check goes through the same printedWorks, so the check and the
 * print cover the same lines.
 */
#include "contracts/handover_lists/handover_lists_rules.h"

#include "common/amount.h"
#include "common/refusal_text.h"
#include "contracts/contract_lists.h"
#include "contracts/contract_texts.h"
#include "contracts/handover_lists/handover_lists_texts.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

using Bound = CodeSet::Bound;

// The statuses and the lines' statement types are typed or come from lists the office edits: each is matched as a
// title.
db::Condition statusIn(const QStringList &statuses) {
    // The conditions are joined with "or", so a contract needs to match one of the given statuses.
    QList<db::Condition> parts;
    for (const QString &s : statuses) parts << db::Condition::nameEquals(u"gharardadha"_s, u"onvan_vazeyat_proje"_s, s);
    return db::Condition::anyOf(parts);
}

db::Condition datedSinceFirstYear() {
    return db::Condition::dateCompare(u"t_garardad"_s, db::Condition::Op::GreaterOrEqual, texts::kFirstDate);
}

const QStringList kListColumns = {u"proje"_s,         u"barname"_s,          u"onvan_proje"_s,         u"t_garardad"_s,
                                  u"onvan_sharkat"_s, u"onvan_shahrestan"_s, u"onvan_vazeyat_proje"_s, u"t_vazyat"_s};

HandoverListRun finish(const ContractReportResult &result, const std::function<bool(const QVariantMap &)> &prints) {
    HandoverListRun run;
    run.error = result.error;
    // The error is copied before this test, so a failed run returns its message with no rows.
    if (!result.ok()) return run;
    run.rowsWritten = result.rowsWritten;
    QList<QVariantMap> chosen;
    for (const QVariantMap &row : result.rows)
        if (prints(row)) chosen << row;
    // The reduction works on the accepted rows alone, so a rejected row cannot displace an
    // accepted one of the same contract.
    run.rows = lastRowOfEachContract(chosen);
    return run;
}

// The works list's lines: the contracts with a contractor, each with its whole contract amount.
QList<QVariantMap> printedWorks(QList<QVariantMap> rows) {
    // The rows are taken by value because the loop adds a column to them; the caller's list stays
    // as it was.
    QList<QVariantMap> printed;
    for (QVariantMap &row : rows) {
        // A missing or null contractor also reads as the empty text and drops the row.
        if (row.value(u"onvan_paymankar"_s).toString().isEmpty()) continue;
        QStringList amounts;
        // The order is fixed: each `m_1peyman` column is followed by the `azafekar` column with
        // the same ending. An empty column still adds its empty text, so six entries are always
        // passed on.
        for (const char16_t *c : {u"m_1peyman", u"azafekar", u"m_1peyman2", u"azafekar2", u"m_1peyman3", u"azafekar3"})
            amounts << row.value(QString::fromUtf16(c)).toString();
        // The total is put into the row as text under a name of its own; the totals check in
        // runWorksList reads it back from there.
        row.insert(u"jam_kol_peyman"_s, plainAmount(contractTotals(amounts).grand));
        printed << row;
    }
    return printed;
}

} // namespace

QStringList finalStatementTexts() {
    return {texts::kFinal1, texts::kFinal2, texts::kFinal3, texts::kFinal4, texts::kFinal5, texts::kFinal6};
}

const CodeRule &prepaymentDebtRule() {
    // The rule is built on the first call and kept until the program ends, so the returned
    // reference stays valid and later calls cost nothing.
    static const CodeRule rule = [] {
        CodeRule r;
        const auto code = [&r](double c, int sign) { r.add(CodeSet::single(c), 0, sign); };
        // A text code is an entry of its own beside the number: "48.1" and 48 are added
        // separately, each with its own sign.
        const auto text = [&r](const char16_t *c, int sign) {
            r.add(CodeSet::textCode(QString::fromUtf16(c)), 0, sign);
        };
        // Both ends are left out: 110 to 111 takes 110.5 but neither 110 nor 111.
        const auto open = [&r](double lo, double hi, int sign) { r.add(CodeSet::open(lo, hi), 0, sign); };
        // Prepayments paid in earlier years and this year, less what was taken back.
        code(12, +1), code(13, -1), code(79, +1), code(80, -1), open(110, 111, +1), open(111, 112, -1);
        // All entries share category 0, and their signs turn it into a balance: 500 under 63 and
        // 200 under 67 leave 300.
        code(63, +1), code(67, -1), code(65, +1), code(68, -1), code(66, +1), code(69, -1), code(91, -1);
        code(176, -1);
        // A text code does not always oppose its number: 48 and "48.1" both subtract, and 88 and
        // "88.1" both add. Check the sign of each entry when changing one.
        code(47, +1), text(u"48.1", -1), code(48, -1), code(88, +1), text(u"88.1", +1), text(u"155.1", -1);
        text(u"89.1", -1), code(89, -1), code(94, -1), text(u"94.1", -1), open(137, 138, +1), open(138, 139, -1);
        open(145, 146, -1), open(112, 113, +1), open(113, 114, -1), code(124, +1), text(u"124.1", -1);
        code(128, -1), code(125, +1), code(129, -1), code(126, +1), code(127, -1);
        return r;
    }();
    return rule;
}

const CodeRule &paidSoFarRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        // Code 70 belongs to this year's statements and to the earlier years' alike: it counts once.
        for (double c : {1.0, 2.0, 40.0, 70.0, 71.0, 81.0, 153.0}) r.add(CodeSet::single(c), 0, +1);
        // Each range runs from low up to, but not including, low + 1, so 115.0 gives 115.0 to
        // below 116.0. The one starting at 101.0 is wider and ends below 103.0.
        for (double low : {101.0, 115.0, 131.0, 134.0, 139.0, 142.0})
            r.add(CodeSet::closedOpen(low, low == 101.0 ? 103.0 : low + 1), 0, +1);
        return r;
    }();
    return rule;
}

HandoverListRun runUndeliveredList(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                   const ContractProgress &progress) {
    ContractReportRequest request;
    request.rows = statusIn({texts::kStatusProvisional, texts::kStatusProvisionalEnd, texts::kStatusArticle48}) &&
                   datedSinceFirstYear();
    request.rowColumns = kListColumns;
    QList<db::Condition> finals;
    for (const QString &t : finalStatementTexts())
        finals << db::Condition::nameEquals(u"zir_form_sabt_hazina"_s, u"sorat_vazyat"_s, t);
    // The lines are limited to the final statements here, which is what lets lineCount further
    // down stand for the number of final-statement lines.
    request.lines = db::Condition::anyOf(finals);
    // Only whether a number has final-statement lines matters: any code counts them.
    request.measures = {absorption::Measure::codes(CodeRule().add(
        CodeSet::closed(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()), 0, +1))};
    request.columns = {{u"t4"_s, [](const QVariantMap &row, const absorption::KeyFigures &figures) -> QVariant {
                            // A contract without a number is treated as having no final statement,
                            // whatever the figures say, and so stays on the list.
                            const bool hasFinal = !contractNumberOf(row).isEmpty() && figures.lineCount > 0;
                            return hasFinal ? kNotListed : kListed;
                        }}};
    const ContractReportResult result = runContractReport(contracts, perYear, request, progress);
    // The same `t4` value that the column produced decides the print, so the stored mark and the
    // printed list agree.
    return finish(result, [](const QVariantMap &row) { return row.value(u"t4"_s).toString() == kListed; });
}

DebtOrder debtOrderOf(const QString &handedOver) {
    if (handedOver == u"1"_s) return DebtOrder::ByContract;
    if (handedOver == u"2"_s) return DebtOrder::ByCompany;
    // Any other text, the empty one included, falls back to the stored order.
    return DebtOrder::AsStored;
}

HandoverListRun runPrepaymentDebtList(const QSqlDatabase &contracts, const QSqlDatabase &perYear, DebtOrder order,
                                      const ContractProgress &progress) {
    ContractReportRequest request;
    request.rows = statusIn({texts::kStatusProvisional, texts::kStatusProvisionalEnd, texts::kStatusArticle48,
                             texts::kStatusArticle46}) &&
                   datedSinceFirstYear();
    request.rowColumns = kListColumns;
    switch (order) {
    case DebtOrder::ByCompany:
        // ID comes last to settle the order of rows with the same company and contract, which
        // would otherwise be left to the database.
        request.orderBy = {u"onvan_sharkat"_s, u"garardad"_s, u"ID"_s};
        break;
    case DebtOrder::ByContract:
        request.orderBy = {u"garardad"_s, u"ID"_s};
        break;
    case DebtOrder::AsStored:
        request.orderBy = {u"ID"_s};
        break;
    }
    // No line condition is set for this list, so the rule's codes and signs alone decide what
    // enters the balance.
    request.measures = {absorption::Measure::codes(prepaymentDebtRule())};
    // A contract without a number has no lines of its own: it owes nothing (it used to stay listed with the
    // balance an earlier run left).
    const auto balance = [](const QVariantMap &row, const absorption::KeyFigures &figures) -> qint64 {
        return contractNumberOf(row).isEmpty() ? 0 : figures.measures.value(0).category(0);
    };
    request.columns = {{u"t3"_s,
                        [balance](const QVariantMap &row, const absorption::KeyFigures &figures) -> QVariant {
                            // A balance of zero or below prints as the empty text, so an overpaid
                            // contract shows no negative amount. `t4` uses the same function and
                            // the same test, so an amount appears exactly on the listed rows.
                            const qint64 owed = balance(row, figures);
                            return owed > 0 ? plainAmount(owed) : QString();
                        }},
                       {u"t4"_s, [balance](const QVariantMap &row, const absorption::KeyFigures &figures) -> QVariant {
                            return balance(row, figures) > 0 ? kListed : kNotListed;
                        }}};
    const ContractReportResult result = runContractReport(contracts, perYear, request, progress);
    return finish(result, [](const QVariantMap &row) { return row.value(u"t4"_s).toString() == kListed; });
}

HandoverListRun runWorksList(const QSqlDatabase &contracts, const QSqlDatabase &perYear, const QString &from,
                             const QString &to, const ContractProgress &progress) {
    ContractReportRequest request;
    // An empty bound is the empty text, never an open bound: empty dates choose the contracts with an empty date.
    request.rows =
        db::Condition::equals(u"vagozari"_s, u"5"_s) && db::Condition::dateBetween(u"t_garardad"_s, from, to);
    request.rowColumns = {u"onvan_paymankar"_s, u"onvan_shahrestan"_s, u"onvan_proje"_s, u"t_garardad"_s,
                          u"m_1peyman"_s,       u"m_1peyman2"_s,       u"m_1peyman3"_s,  u"azafekar"_s,
                          u"azafekar2"_s,       u"azafekar3"_s};
    request.measures = {absorption::Measure::codes(paidSoFarRule())};
    request.columns = {{u"t_1"_s,
                        [](const QVariantMap &, const absorption::KeyFigures &figures) -> QVariant {
                            return absorption::storedAmount(figures.measures.value(0).category(0));
                        },
                        texts::kWorksPaidSoFarCaption}};
    // The totals line of the print, over the lines it shows, before anything is written.
    request.printRefusal = [](const QList<QVariantMap> &rows) {
        // The sums are gathered in AmountSum so that a total too large for 64 bits can be noticed
        // and reported.
        AmountSum contracted, paid;
        // The steps repeat those of the final print, first one row per contract and then the
        // contractor test, so the totals are those of the printed lines.
        for (const QVariantMap &row : printedWorks(lastRowOfEachContract(rows))) {
            contracted.add(amountFromVariant(row.value(u"jam_kol_peyman"_s)));
            paid.add(amountFromVariant(row.value(u"t_1"_s)));
        }
        RefusedKey totals{{{QString(), texts::kTotalsLine}}, {}};
        // Only a total that does not fit is named. If the contracted sum is too large and the paid
        // sum fits, the refusal shows the first alone.
        if (!contracted.fits()) totals.figures << figureAt(texts::kWorksContractCaption, contracted.wide());
        if (!paid.fits()) totals.figures << figureAt(texts::kWorksPaidSoFarCaption, paid.wide());
        // The empty text means that there is no refusal; otherwise the text names the totals line
        // with the figures gathered above.
        return totals.figures.isEmpty() ? QString() : refusalText(RefusedBecause::Past64Bits, {totals});
    };
    const ContractReportResult result = runContractReport(contracts, perYear, request, progress);
    // All rows pass here because the contractor test comes later. The last row of a contract is
    // therefore chosen first, and if that row has no contractor the contract is not printed, even
    // when an earlier row has one.
    HandoverListRun run = finish(result, [](const QVariantMap &) { return true; });
    // This adds the contract total to the rows held in memory, after the report has run; after a
    // failed run the list is empty and stays so.
    run.rows = printedWorks(run.rows);
    return run;
}

} // namespace vartash::contracts
