/*
 * Decides which contracts the final-contract lists show and runs marked lists in general.
 * runFinalContractList describes the rows, lines, measures and columns of a list, and
 * runMarkedList has the report computed and keeps the rows whose `t` holds the marker. The
 * provisional and final lists mark contracts without a positive final-statement line, while the
 * payments list marks those that have a positive sum under the final-statement codes. The yearly
 * prepayment list shares runMarkedList, the marker and the positive-line condition.
 */
#include "contracts/final_contract_rules.h"

#include "contracts/contract_texts.h"
#include "contracts/final_contract_texts.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Every heading code, for measures that only test a line's text.
CodeRule anyCode() {
    // The lower bound is -max, because numeric_limits<double>::min() is the smallest positive
    // normal value and would shut out zero and the negative codes.
    constexpr double far = std::numeric_limits<double>::max();
    return CodeRule().add(CodeSet::closed(-far, far), 0, +1);
}

// One measure per final-statement text; a line of a positive amount with one of them makes its measure's sum
// positive.
QList<absorption::Measure> finalTextMeasures() {
    QList<absorption::Measure> measures;
    for (const QString &text : texts::kFinalStatementTexts)
        measures << absorption::Measure::codes(anyCode()).where(u"sorat_vazyat"_s, text);
    return measures;
}

// With no measures at all the answer is false, which the provisional and final lists take as a
// reason to list the row.
bool anyPositive(const absorption::KeyFigures &figures) {
    return std::any_of(figures.measures.cbegin(), figures.measures.cend(),
                       [](const absorption::MeasureFigures &m) { return m.total > 0; });
}

} // namespace

bool isListed(const QVariantMap &row) {
    // A missing or null `t` turns into the empty text and counts as not listed.
    return row.value(u"t"_s).toString() == listedMarker();
}

QString listedMarker() {
    return u"p"_s;
}

db::Condition positiveLines() {
    // The comparison is strict, so a line of exactly zero is left out as well as the negative
    // ones.
    return db::Condition::compare(u"mablag"_s, db::Condition::Op::Greater, 0);
}

MarkedListRun runMarkedList(const QSqlDatabase &contracts, const QSqlDatabase &lines,
                            const ContractReportRequest &request, const ContractProgress &progress) {
    const ContractReportResult result = runContractReport(contracts, lines, request, progress);
    MarkedListRun run;
    // After a failure the result carries the error alone: its rows stay empty.
    if (!result.ok()) {
        run.error = result.error;
        return run;
    }
    // This counts the rows before the marker is tested, so five walked rows with two marked ones
    // still give 5.
    run.walked = int(result.rows.size());
    QList<QVariantMap> chosen;
    for (const QVariantMap &row : result.rows)
        if (isListed(row)) chosen << row;
    // The marked rows are picked first and then reduced per contract, so an unmarked row cannot
    // take the place of a marked one.
    run.rows = lastRowOfEachContract(chosen);
    return run;
}

db::Condition finalContractRows(FinalContractList list) {
    switch (list) {
    case FinalContractList::Provisional:
        return db::Condition::equals(u"onvan_vazeyat_proje"_s, texts::kStatusProvisional);
    case FinalContractList::Final:
        return db::Condition::equals(u"onvan_vazeyat_proje"_s, texts::kStatusFinal);
    case FinalContractList::Payments:
        break;
    }
    // The payments list goes by date whatever the contract's status. The comparison is on text and
    // works because year, month and day stand in that order with leading zeros: "88/05/10" sorts
    // after "87/01/01".
    return db::Condition::compare(u"t_garardad"_s, db::Condition::Op::GreaterOrEqual, u"87/01/01"_s);
}

CodeRule finalStatementCodes() {
    CodeRule rule;
    // All codes add into category 0, so one line of 300 under 102.4 is enough to bring the total
    // above zero and mark the contract.
    for (double code : {2.0, 102.1, 102.2, 103.2, 102.4, 102.5, 102.6, 102.7}) rule.add(CodeSet::single(code), 0, +1);
    return rule;
}

CodeRule statementTotalCodes() {
    CodeRule rule;
    // 70 belongs to both the year's and the earlier years' statement lists that the total joins; it counts once.
    for (double code : {1.0, 2.0, 40.0, 70.0, 71.0, 81.0, 153.0}) rule.add(CodeSet::single(code), 0, +1);
    // The upper ends are left out: 101.0 to 103.0 takes 102.7 but not 103.0. The ranges do not
    // overlap each other or the single codes above, so no code is counted twice.
    for (const auto &[low, high] :
         {std::pair{101.0, 103.0}, {115.0, 116.0}, {131.0, 132.0}, {134.0, 135.0}, {139.0, 140.0}, {142.0, 143.0}})
        rule.add(CodeSet::closedOpen(low, high), 0, +1);
    return rule;
}

QStringList finalContractColumns() {
    return {u"garardad"_s, u"proje"_s, u"onvan_sharkat"_s, u"onvan_proje"_s, u"t2"_s, u"t1"_s};
}

FinalContractRun runFinalContractList(const QSqlDatabase &contracts, const QSqlDatabase &lines, FinalContractList list,
                                      const ContractProgress &progress) {
    ContractReportRequest request;
    request.rows = finalContractRows(list);
    request.rowColumns = {u"onvan_vazeyat_proje"_s, u"t_garardad"_s, u"proje"_s, u"onvan_proje"_s,
                          u"onvan_sharkat"_s,       u"t"_s,          u"t1"_s,    u"t2"_s};
    request.lines = positiveLines();
    const auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    if (list == FinalContractList::Payments) {
        // The order matters, because the columns reach the measures by index: measure 0 decides
        // whether the row is listed, measure 1 gives the amount it prints.
        request.measures = {absorption::Measure::codes(finalStatementCodes()),
                            absorption::Measure::codes(statementTotalCodes())};
        request.columns = {
            {u"t"_s,
             [](const QVariantMap &, const absorption::KeyFigures &f) -> QVariant {
                 return f.measures.value(0).total > 0 ? listedMarker() : QString();
             }},
            // Only a listed row takes the total; the others keep what they held.
            {u"t1"_s,
             [](const QVariantMap &row, const absorption::KeyFigures &f) -> QVariant {
                 // With 300 under code 102.4 and 200 under code 1, measure 0 is positive and `t1`
                 // takes 500, since 102.4 also lies in the total's first range.
                 return isListed(row) ? absorption::storedAmount(f.measures.value(1).total) : row.value(u"t1"_s);
             }},
        };
    } else {
        request.measures = finalTextMeasures();
        // The one edge column makes lastLine.value(0) below the `tarikh` of the last line.
        request.edgeColumns = {u"tarikh"_s};
        request.columns = {{u"t"_s, [](const QVariantMap &, const absorption::KeyFigures &f) -> QVariant {
                                // The test is turned round here: a positive final-statement line
                                // takes the contract off the list.
                                return anyPositive(f) ? QString() : listedMarker();
                            }}};
        if (list == FinalContractList::Final)
            // The date of the contract's last positive line, empty when it has none; a row not listed keeps its own.
            request.columns << ContractColumn{u"t2"_s, [text](const QVariantMap &row, const absorption::KeyFigures &f) {
                                                  // The QVariant wrapper gives both branches one type,
                                                  // which the lambda needs as it names no return type.
                                                  return isListed(row) ? QVariant(text(f.lastLine.value(0)))
                                                                       : row.value(u"t2"_s);
                                              }};
    }

    return runMarkedList(contracts, lines, request, progress);
}

} // namespace vartash::contracts
