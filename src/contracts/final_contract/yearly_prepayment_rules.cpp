/*
 * Lists the contracts of one year that have prepayment lines, with the two sums side by side. The
 * request pairs a date condition on the contracts with a measure of two categories, and
 * runMarkedList walks it and keeps the marked rows. The mark `t` is worked out from the measure's
 * total, and the two sum columns depend on that mark.
 */
#include "contracts/final_contract/yearly_prepayment_rules.h"

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {
const QString kOpenEndedYear = u"89"_s;
} // namespace

db::Condition yearlyPrepaymentRows(const QString &year) {
    // The bounds are built as date text: "88" gives "88/01/01" to "88/12/30".
    const QString first = year + u"/01/01"_s;
    if (year == kOpenEndedYear)
        return db::Condition::dateCompare(u"t_garardad"_s, db::Condition::Op::GreaterOrEqual, first);
    return db::Condition::dateBetween(u"t_garardad"_s, first, year + u"/12/30"_s);
}

CodeRule prepaymentCodes() {
    // Both codes add, so code 13 is not taken off code 12: 500 under 12 and 200 under 13 give 500
    // in category 0 and 200 in category 1.
    return CodeRule().add(CodeSet::single(12), 0, +1).add(CodeSet::single(13), 1, +1);
}

QStringList yearlyPrepaymentColumns() {
    return {u"garardad"_s, u"proje"_s, u"onvan_sharkat"_s, u"t1"_s, u"t2"_s};
}

YearlyPrepaymentRun runYearlyPrepayment(const QSqlDatabase &contracts, const QSqlDatabase &lines, const QString &year,
                                        const ContractProgress &progress) {
    ContractReportRequest request;
    request.rows = yearlyPrepaymentRows(year);
    request.rowColumns = {u"t_garardad"_s, u"proje"_s, u"onvan_sharkat"_s, u"t"_s, u"t1"_s, u"t2"_s};
    request.lines = positiveLines();
    request.measures = {absorption::Measure::codes(prepaymentCodes())};
    // Only a listed row takes the sums; the others keep what they held.
    const auto sumColumn = [](const QString &column, int category) {
        // The test reads `t` from the row and not from the figures, so the mark column has to
        // stand before the sum columns in request.columns.
        return ContractColumn{
            column, [column, category](const QVariantMap &row, const absorption::KeyFigures &f) -> QVariant {
                return isListed(row) ? absorption::storedAmount(f.measures.value(0).category(category))
                                     : row.value(column);
            }};
    };
    request.columns = {
        {u"t"_s,
         [](const QVariantMap &, const absorption::KeyFigures &f) -> QVariant {
             return f.measures.value(0).total > 0 ? listedMarker() : QString();
         }},
        sumColumn(u"t1"_s, 0),
        sumColumn(u"t2"_s, 1),
    };

    return runMarkedList(contracts, lines, request, progress);
}

} // namespace vartash::contracts
