/*
 * Works out paid amounts by describing queries as requests, with key columns, a line condition and
 * measures, handing them to computeAbsorption and folding the grouped result in memory. The
 * balance panel runs two or three such requests inside one read snapshot and derives several
 * figures from each grouping. The other two functions make a single request each. Results are read
 * back by position, so the order of key columns and measures in a request must match the indexes
 * used after it.
 */
#include "absorption/balance_sums.h"

#include "common/money_arithmetic.h"

using namespace Qt::StringLiterals;

namespace vartash::absorption {

namespace {

using S = CodeSet;
using db::Condition;

// The sign belongs to the rule, not to the code: amounts of 100 under code 34 and 30 under code 48
// give 70 in PreviousPaid.
CodeRule buildPreviousYearsRule() {
    CodeRule r;
    r.add(S::single(37), PreviousCredit, +1);
    r.add(S::single(38), PreviousAllocation, +1);
    r.add(S::single(39), PreviousReceived, +1);
    for (double k : {34, 35, 40, 41, 42, 43, 44, 45, 46, 47, 49, 159, 172, 174}) r.add(S::single(k), PreviousPaid, +1);
    for (double k : {48, 50, 158, 177}) r.add(S::single(k), PreviousPaid, -1);
    return r;
}

// Everything lands in category 0, so 500 under code 5 and 80 under code 13 give 420. No number is
// listed under both signs; keep it so when widening a range. Code 159 is subtracted here but added
// in the previous-years rule.
CodeRule buildContractPaidRule() {
    CodeRule r;
    r.add(S::openClosed(0, 11), 0, +1);
    r.add(S::closedOpen(20, 29), 0, +1);
    r.add(S::closed(54, 62), 0, +1);
    r.add(S::closed(70, 79), 0, +1);
    r.add(S::open(101, 110), 0, +1);
    r.add(S::closed(164, 166), 0, +1);
    r.add(S::textCode(u"88.1"_s), 0, +1);
    for (double k :
         {12, 14, 16, 18, 63, 64, 65, 66, 125, 126, 141, 142, 143, 144, 147, 148, 149, 150, 151, 152, 90, 92, 93})
        r.add(S::single(k), 0, +1);
    for (double k : {13, 15, 19, 67, 68, 69, 80, 89, 91, 176, 127, 128, 129, 48, 50, 94, 159})
        r.add(S::single(k), 0, -1);
    r.add(S::open(113, 114), 0, -1);
    return r;
}

// Filled by position: the order must follow the fields of PreviousYears, which are all qint64, so
// a swap would still compile.
PreviousYears previousYearsOf(const MeasureFigures &f) {
    return {f.category(PreviousCredit), f.category(PreviousAllocation), f.category(PreviousReceived),
            f.category(PreviousPaid)};
}

} // namespace

// Built on the first call and then shared; the reference stays valid until the program ends.
const CodeRule &previousYearsRule() {
    static const CodeRule rule = buildPreviousYearsRule();
    return rule;
}

const CodeRule &contractPaidRule() {
    static const CodeRule rule = buildContractPaidRule();
    return rule;
}

BalancePanelSums balancePanelSums(const QSqlDatabase &db, const BalancePanelKey &key) {
    BalancePanelSums out;
    // Clears the figures already filled in, so a late failure leaves no partial result. The
    // message must not be out.error itself, which is emptied before it is read.
    const auto fail = [&out](const QString &error) {
        out = {};
        out.error = error;
        return out;
    };
    ReadSnapshot snapshot(db);
    if (!snapshot.ok()) return fail(snapshot.error());

    // The project's lines in the source, by plan and chapter: the project rows and the previous years.
    AbsorptionRequest project;
    // Key position 0 is the plan and position 1 the chapter for the filters below.
    project.keyColumns = {u"barname"_s, u"riz_fasl"_s};
    project.lines = Condition::equals(u"proje"_s, key.project) && Condition::equals(u"manb"_s, key.source);
    project.measures = {Measure::paid(), Measure::codes(previousYearsRule())};
    const AbsorptionResult p = computeAbsorption(db, project);
    if (!p.ok()) return fail(p.error());
    const auto inChapter = [&](const Key &k) { return !k.isNull(1) && k.text(1) == key.chapter; };
    // One grouping serves several figures. With (A, 10100) = 100, (A, 10200) = 50 and (B, 10100) =
    // 30, the project has 180, chapter 10100 has 130 and plan A has 150. Lines with a null chapter
    // count in the project's sum but in no chapter.
    const SummedFigures all = p.sum(), chapter = p.sum(inChapter);
    if (!all.ok()) return fail(all.error);
    if (!chapter.ok()) return fail(chapter.error);
    out.project = all.measures[0].paid();
    out.projectInChapter = chapter.measures[0].paid();
    out.previousYears = previousYearsOf(chapter.measures[1]);
    if (key.creditRowPlan) {
        const SummedFigures ofPlan =
            p.sum([&](const Key &k) { return !k.isNull(0) && k.text(0) == *key.creditRowPlan; });
        if (!ofPlan.ok()) return fail(ofPlan.error);
        out.projectOfCreditRow = ofPlan.measures[0].paid();
    }

    // The plan's lines in the source, by chapter.
    AbsorptionRequest plan;
    // The chapter is now at key position 0, not 1 as in the project request.
    plan.keyColumns = {u"riz_fasl"_s};
    plan.lines = Condition::equals(u"barname"_s, key.plan) && Condition::equals(u"manb"_s, key.source);
    plan.measures = {Measure::paid()};
    const AbsorptionResult pl = computeAbsorption(db, plan);
    if (!pl.ok()) return fail(pl.error());
    const SummedFigures planAll = pl.sum(),
                        planChapter = pl.sum([&](const Key &k) { return !k.isNull(0) && k.text(0) == key.chapter; });
    if (!planAll.ok()) return fail(planAll.error);
    if (!planChapter.ok()) return fail(planChapter.error);
    out.plan = planAll.measures[0].paid();
    out.planInChapter = planChapter.measures[0].paid();

    if (key.contract) {
        AbsorptionRequest contract;
        // Neither project nor source narrows this sum, unlike the two requests above.
        contract.lines = Condition::equals(u"gharardad"_s, *key.contract);
        contract.measures = {Measure::codes(contractPaidRule())};
        const AbsorptionResult c = computeAbsorption(db, contract);
        if (!c.ok()) return fail(c.error());
        out.contractPaid = c.at(Key()).measures[0].category(0); // one key: every line of the contract
    }
    return out;
}

// Adding a chapter here also adds its amount to projectTotal, since creditRowPaid walks this list
// for both.
QStringList paidColumnChapters() {
    return {u"10100"_s, u"10200"_s, u"10300"_s, u"20100"_s, u"30100"_s, u"60100"_s, u"70100"_s, u"70200"_s};
}

CreditRowPaid creditRowPaid(const QSqlDatabase &db, const QString &project, const QString &source) {
    CreditRowPaid out;
    AbsorptionRequest r;
    r.keyColumns = {u"riz_fasl"_s};
    r.lines = Condition::equals(u"proje"_s, project) && Condition::equals(u"manb"_s, source);
    r.measures = {Measure::paid()};
    r.lineIdentities = false;
    r.fewLines = true; // a project's lines in one source, found through their index
    const AbsorptionResult res = computeAbsorption(db, r);
    if (!res.ok()) {
        out.error = res.error();
        return out;
    }
    AmountSum total;
    // Walks the fixed list rather than the result's keys, so each listed chapter gets an entry.
    for (const QString &chapter : paidColumnChapters()) {
        const qint64 paid = res.at(Key{chapter}).measures[0].paid().jam_pardakht();
        out.byChapter.insert(chapter, paid);
        total.add(paid);
    }
    // Each amount fits 64 bits but their sum may not: two chapters of 5,000,000,000,000,000,000
    // pass the limit of about 9.22 × 10^18. The whole result is then dropped, chapters included,
    // and only the error is returned.
    if (const std::optional<qint64> fits = total.value()) {
        out.projectTotal = *fits;
    } else {
        out = {};
        out.error =
            amountOutOfRangeText(u"جمع پرداختی فصلها", QStringLiteral("پروژه %1، منبع %2").arg(project, source), total);
    }
    return out;
}

std::optional<qint64> planSourcePaid(const QSqlDatabase &db, const QString &plan, const QString &source,
                                     QString *error) {
    AbsorptionRequest r;
    r.lines = Condition::equals(u"barname"_s, plan) && Condition::equals(u"manb"_s, source);
    r.measures = {Measure::paid()};
    r.lineIdentities = false;
    r.fewLines = true; // a plan's lines in one source, found through their index
    const AbsorptionResult res = computeAbsorption(db, r);
    if (!res.ok()) {
        // The caller may pass no error pointer; nullopt still tells a failure from a sum of zero.
        // On success *error is left as it was.
        if (error) *error = res.error();
        return std::nullopt;
    }
    return res.at(Key()).measures[0].paid().jam_pardakht(); // one key: every line of the plan in the source
}

} // namespace vartash::absorption
