/*
 * Turns the chosen criteria into one condition on `zir_form_sabt_hazina` and uses it twice: to sum
 * the net paid amount through the absorption computation, and to list the lines. Total and listing
 * are thus drawn from the same selection. The sum runs first, and a failure there ends the run
 * before the listing is queried. Failures come back as nullopt with a text in `error`, which may
 * be null.
 */
#include "reports/counties_years/payment_detail_rules.h"

#include "absorption/absorption.h"
#include "common/refusal_text.h"
#include "db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

namespace {

// Puts all codes in category 0 with a sign: a line under an added code raises the sum, one under a
// subtracted code lowers it. So 500 under code 12 and 200 under code 13 give 300, while code 17 is
// in neither list and leaves the sum alone.
CodeRule buildNetPaidRule() {
    using S = CodeSet;
    CodeRule rule;
    // The interval names tell which ends belong: closedOpen(20, 29) takes 20 but not 29, and the
    // two open ranges that meet at 110 leave 110 itself out.
    const QList<CodeSet> added = {S::openClosed(0, 11),
                                  S::single(12),
                                  S::single(14),
                                  S::single(16),
                                  S::single(18),
                                  S::closedOpen(20, 29),
                                  S::closed(53, 62),
                                  S::single(63),
                                  S::single(64),
                                  S::single(65),
                                  S::single(66),
                                  S::closed(70, 79),
                                  S::textCode(QStringLiteral("88.1")),
                                  S::single(90),
                                  S::single(92),
                                  S::single(93),
                                  S::open(101, 110),
                                  S::open(110, 111),
                                  S::open(114, 115),
                                  S::single(125),
                                  S::single(126),
                                  S::single(141),
                                  S::single(142),
                                  S::single(143),
                                  S::single(144),
                                  S::single(147),
                                  S::single(148),
                                  S::single(149),
                                  S::single(150),
                                  S::single(151),
                                  S::single(152),
                                  S::closed(164, 166),
                                  S::closed(170, 171),
                                  S::single(173),
                                  S::single(178)};
    const QList<CodeSet> subtracted = {
        S::single(13),     S::single(15),     S::single(19),  S::single(48),  S::single(50),  S::single(67),
        S::single(68),     S::single(69),     S::single(80),  S::single(89),  S::single(91),  S::single(94),
        S::open(111, 112), S::open(113, 114), S::single(127), S::single(128), S::single(129), S::single(176)};
    for (const CodeSet &set : added) rule.add(set, 0, +1);
    for (const CodeSet &set : subtracted) rule.add(set, 0, -1);
    return rule;
}

// This order is the column order of both the SELECT and the dataset; `run` copies values by
// position, so both must keep coming from this one list.
const QStringList kPrinted = {QStringLiteral("proje"),      QStringLiteral("onvan_proje"),   QStringLiteral("tarikh"),
                              QStringLiteral("havala"),     QStringLiteral("sharh"),         QStringLiteral("riz_fasl"),
                              QStringLiteral("onvan_manb"), QStringLiteral("cod"),           QStringLiteral("sarfasl"),
                              QStringLiteral("mablag"),     QStringLiteral("sharh_pardakht")};

} // namespace

const CodeRule &PaymentDetailRules::netPaidRule() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const CodeRule rule = buildNetPaidRule();
    return rule;
}

// A ticked box without text adds nothing; with no criterion left the condition stays empty and
// selects every expense line. Project, source and chapter are compared for equality, the payee
// only as a part of the text.
db::Condition PaymentDetailRules::lines(const PaymentCriteria &c) {
    db::Condition where;
    if (!c.project.isEmpty()) where &= db::Condition::equals(QStringLiteral("proje"), c.project);
    if (c.sourceTicked && !c.sourceCode.isEmpty()) where &= db::Condition::equals(QStringLiteral("manb"), c.sourceCode);
    if (c.chapterTicked && !c.chapter.isEmpty()) where &= db::Condition::equals(QStringLiteral("riz_fasl"), c.chapter);
    if (c.payeeTicked && !c.payee.isEmpty())
        where &= db::Condition::typedContains(QStringLiteral("zir_form_sabt_hazina"), QStringLiteral("sharh_pardakht"),
                                              c.payee);
    return where;
}

std::optional<bool> PaymentDetailRules::projectExists(const QSqlDatabase &db, const QString &project, QString *error) {
    // An empty code is answered without a query. False means "no such project"; nullopt is kept
    // for a failed query.
    if (project.isEmpty()) return false;
    const db::Condition where = db::Condition::equals(QStringLiteral("proje"), project);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM zir_form_sabt_hazina") + where.whereClause(db::dialectOf(db)));
    where.bind(query);
    if (!query.exec() || !query.next()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return query.value(0).toLongLong() > 0;
}

std::optional<PaymentDetail> PaymentDetailRules::run(const QSqlDatabase &db, const PaymentCriteria &criteria,
                                                     QString *error) {
    const db::Dialect dialect = db::dialectOf(db);
    const db::Condition where = lines(criteria);
    // Taken before the first read and held until the function returns, so the sum and the listing
    // both run while it is open.
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        if (error) *error = snapshot.error();
        return std::nullopt;
    }
    absorption::AbsorptionRequest request;
    request.lines = where;
    request.measures = {absorption::Measure::codes(netPaidRule())};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    // An overflow is recognised by the keys it hit and gets the refusal text; a failure without
    // such keys passes on its own message.
    if (!result.ok()) {
        // The one net paid the print sums under "جمع", named by the project the detail lists, if it lists one.
        RefusedKey total{{}, {QStringLiteral("جمع")}};
        if (!criteria.project.isEmpty()) total.parts = {{QStringLiteral("شماره پروژه"), criteria.project}};
        if (error)
            *error = result.overflowedKeys().isEmpty() ? result.error()
                                                       : refusalText(RefusedBecause::Past64Bits, {total}, false);
        return std::nullopt;
    }

    QStringList quoted;
    for (const QString &c : kPrinted) quoted << db::quoteIdentifier(dialect, c);
    // Remittance numbers in text order, dates in century order.
    const QString order = criteria.byOrderNumber ? QStringLiteral("havala") : db::byDate(QStringLiteral("tarikh"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // One arg call fills all three places, so a percent sign inside an inserted text is not taken
    // for a placeholder. ID breaks ties between lines with the same order number or date.
    query.prepare(
        QStringLiteral("SELECT %1 FROM zir_form_sabt_hazina%2 ORDER BY %3, ID")
            .arg(quoted.join(QLatin1Char(',')), where.whereClause(dialect), db::orderTermSql(dialect, order)));
    where.bind(query);
    if (!query.exec()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    PaymentDetail detail{report::ReportDataset(kPrinted), 0};
    while (query.next()) {
        QVariantList values;
        for (int i = 0; i < kPrinted.size(); ++i) values << query.value(i);
        detail.lines.addRow(values);
    }
    // The request sets no grouping, so the total is read under the empty key; value 0 is the one
    // measure asked for.
    detail.netPaid = result.at(absorption::Key{}).measures.value(0).total;
    return detail;
}

} // namespace vartash::reports
