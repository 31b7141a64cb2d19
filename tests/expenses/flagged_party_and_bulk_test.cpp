// The flagged-party check of a contract and the bulk plan change, without windows.
#include "expenses/browser/bulk_plan_change.h"
#include "expenses/expense_texts.h"
#include "expenses/flagged_party.h"
#include "expenses_fixture.h"

#include <utility>

using namespace expenses_test;
using namespace vartash::expenses;

namespace {

// Puts flagged or unflagged companies and contractors into the per-year database and one contract
// row into the contracts database, then asks checkFlaggedParties() for its warnings. The row is
// stored under the same project, source and contract number that check() asks for, so the tests
// vary just the two party codes and the statuses behind them.
class FlaggedPartyTest : public ExpenseDatabases {
protected:
    void contract(const QString &company, const QString &contractor) {
        insert(contracts, "gharardadha",
               {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"sharkat", company}, {"paymankar", contractor}});
    }
    FlaggedPartyResult check() { return checkFlaggedParties(perYear, contracts, "P", "1", "G1"); }
};

// The party tables get their codes as the numbers 7 and 3 while the contract holds the texts "7"
// and "3", so the check has to match across the two. The two statuses differ, and both lead to a
// warning that carries the name from the party's own table.
TEST_F(FlaggedPartyTest, CompanyAndContractorBothFlaggedGiveTwoWarningsCompanyFirst) {
    insert(perYear, "sharkat", {{"Cod", 7}, {"sharkat", "company seven"}, {"vaziyat", "اجرائيات"}});
    insert(perYear, "paymankar", {{"Cod", 3}, {"paymankar", "contractor three"}, {"vaziyat", "blocked"}});
    contract("7", "3");
    const FlaggedPartyResult r = check();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The size is asserted, not merely expected, because the lines below index the list.
    ASSERT_EQ(r.warnings.size(), 2);
    EXPECT_EQ(r.warnings[0].kind, texts::kPartyCompany);
    EXPECT_EQ(r.warnings[0].name, "company seven");
    EXPECT_EQ(r.warnings[0].status, "اجرائيات");
    EXPECT_EQ(r.warnings[1].kind, texts::kPartyContractor);
    EXPECT_EQ(r.warnings[1].name, "contractor three");
}

TEST_F(FlaggedPartyTest, UnknownCodesEmptyStatusesAndMissingContractsWarnOfNothing) {
    // Company 1 is flagged on purpose: should "01" further down be read as the number 1, a warning
    // would appear and fail the test.
    insert(perYear, "sharkat", {{"Cod", 1}, {"sharkat", "flagged one"}, {"vaziyat", "x"}});
    insert(perYear, "paymankar", {{"Cod", 2}, {"paymankar", "clean"}, {"vaziyat", ""}});
    EXPECT_TRUE(check().warnings.isEmpty()); // no contract row at all
    contract("9", "2");                      // company 9 is missing, contractor 2 has no status
    EXPECT_TRUE(check().warnings.isEmpty());
    QSqlQuery(contracts).exec("UPDATE gharardadha SET sharkat = '01'"); // "01" is not the text of code 1
    EXPECT_TRUE(check().warnings.isEmpty());
    // The company code is now empty, and contractor 2 does exist but has an empty status, so
    // neither side gives a warning.
    QSqlQuery(contracts).exec("UPDATE gharardadha SET sharkat = '', paymankar = '2'");
    EXPECT_TRUE(check().warnings.isEmpty());
}

// Runs the bulk change against both databases. change() is the plain request, moving the lines and
// contract rows of contract G1 from plan T1 to T2 for 05/01/01 to 05/12/29 with no source named,
// and the tests alter single fields of it. stored() takes a picture of both tables to compare
// before and after, while plansOf() reads the plan of chosen lines.
class BulkPlanChangeTest : public ExpenseDatabases {
protected:
    // The fields are filled by position: plan, contract, from-date, to-date, new plan, then the
    // two optional source picks. Reordering the members of BulkPlanChange would silently change
    // what this asks for.
    BulkPlanChange change() { return {"T1", "G1", "05/01/01", "05/12/29", "T2", std::nullopt, std::nullopt}; }
    BulkPlanChange between(const QString &from, const QString &to) {
        BulkPlanChange c = change();
        c.fromDate = from;
        c.toDate = to;
        return c;
    }
    // The columns the change writes, of every line and contract row, in ID order.
    QStringList stored() {
        QStringList rows;
        // Both databases are covered, so a write to just one of them shows too. A contract row
        // without a source title reads like "gharardadha 1 T1/1/": table, ID, then plan, source
        // and source title.
        for (const auto &[db, table] : {std::pair{perYear, QStringLiteral("zir_form_sabt_hazina")},
                                        std::pair{contracts, QStringLiteral("gharardadha")}}) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, barname, manb, onvan_manb FROM %1 ORDER BY ID").arg(table)));
            while (q.next())
                rows << QStringLiteral("%1 %2 %3/%4/%5")
                            .arg(table, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString());
        }
        return rows;
    }
    // Lines of contract G1 on the given dates and G1's contract row, all in plan T1.
    QList<qint64> linesOn(const QStringList &dates) {
        QList<qint64> ids;
        // The IDs come back in the order of the dates, which lets plansOf() be compared with a
        // list of plans position by position.
        for (const QString &date : dates) ids << line(11, 100, {{"gharardad", "G1"}, {"tarikh", date}});
        insert(contracts, "gharardadha", {{"barname", "T1"}, {"garardad", "G1"}, {"manb", "1"}});
        return ids;
    }
    QStringList plansOf(const QList<qint64> &ids) {
        QStringList plans;
        for (const qint64 id : ids) plans << read(perYear, "zir_form_sabt_hazina", "barname", id).toString();
        return plans;
    }
};

TEST_F(BulkPlanChangeTest, DatesReadByTheDateRuleChooseTheLinesThatMoveWithTheContractRow) {
    // Two-digit years carry a century: 95 and 99 are 1395 and 1399, 05 is 1405. So 95/01/01 to
    // 05/02/30 takes in the lines of 99/11/20 and 05/02/01 but not that of 05/03/10, although "99"
    // sorts after "05" as text. The last case shows that both ends belong to the range and that
    // blanks around a date and missing slashes are accepted.
    const struct {
        const char *from, *to;
        QStringList plans; // of the lines dated 99/11/20, 05/02/01 and 05/03/10
    } cases[] = {
        {"۰۵/۰۱/۰۱", "۰۵/۱۲/۲۹", {"T1", "T2", "T2"}},
        {"95/01/01", "۰۵/۰۲/۳۰", {"T2", "T2", "T1"}},
        {"٩٩/٠١/٠١", "1405/02/30", {"T2", "T2", "T1"}},
        {" 050201 ", "05/03/10", {"T1", "T2", "T2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // The case before has moved rows to T2, so both tables are emptied and filled again for
        // the next one.
        QSqlQuery(perYear).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        QSqlQuery(contracts).exec(QStringLiteral("DELETE FROM gharardadha"));
        const QList<qint64> ids = linesOn({"99/11/20", "05/02/01", "05/03/10"});
        const BulkPlanChangeResult r = runBulkPlanChange(perYear, contracts, between(c.from, c.to));
        ASSERT_EQ(r.refusal, BulkPlanChangeResult::Refusal::None);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(plansOf(ids), c.plans);
        EXPECT_EQ(r.contractRowsChanged, 1);
        // The expected count is taken from the case itself: plans T1, T2, T2 mean two changed
        // lines. The contract row has no date and is counted separately.
        EXPECT_EQ(r.linesChanged, int(c.plans.count("T2")));
    }
}

TEST_F(BulkPlanChangeTest, AnImpossibleOrReversedRangeIsRefusedBeforeAnythingIsWritten) {
    // The line of 05/07/30 would move if 05/07/31 were let through as the end of a range, so a
    // date accepted by mistake would show in the stored rows.
    linesOn({"05/02/01", "05/07/30"});
    // One picture serves the whole loop: no case may write, so the rows must still equal it after
    // the last one.
    const QStringList before = stored();
    using R = BulkPlanChangeResult::Refusal;
    const struct {
        const char *from, *to;
        R refusal;
    } cases[] = {
        {"05/01/01", "05/07/31", R::ImpossibleDate}, // the seventh month has 30 days
        {"۰۵/۱۳/۰۱", "05/12/29", R::ImpossibleDate},  {"05/01/01", "5-12-29", R::ImpossibleDate},
        {"۰۵/۰۱/۰۱", "99/12/29", R::ReversedDates}, // "05" is 1405, after 1399
        {"1405/06/01", "۰۵/۰۲/۰۱", R::ReversedDates}, {"05/01/01", "  ", R::MissingInput},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from + std::string(" .. ") + c.to);
        const BulkPlanChangeResult r = runBulkPlanChange(perYear, contracts, between(c.from, c.to));
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_FALSE(r.changedAny());
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(BulkPlanChangeTest, WhenTheContractRowsCannotBeWrittenTheLinesStayToo) {
    const QList<qint64> ids = linesOn({"05/02/01"});
    // The trigger makes any UPDATE of the contract table fail with a text the test can recognise.
    // The lines live in another database on another connection, which a single SQLite transaction
    // on either connection does not cover, so keeping them unchanged takes more than a rollback on
    // the contracts side.
    QSqlQuery(contracts).exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON gharardadha BEGIN SELECT RAISE(ABORT, 'refused here'); END"));
    const QStringList before = stored();
    const BulkPlanChangeResult r = runBulkPlanChange(perYear, contracts, change());
    EXPECT_TRUE(r.error.contains("refused here")) << r.error.toStdString();
    // After a failure the result must not report changes either, as a caller would otherwise
    // announce lines that are still in the old plan.
    EXPECT_FALSE(r.changedAny());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(plansOf(ids), QStringList{"T1"});
}

TEST_F(BulkPlanChangeTest, AnyEmptyFieldOrAChangeThatCannotLeaveItsSelectionIsRefusedBeforeWriting) {
    const qint64 id = line(11, 100, {{"gharardad", "G1"}, {"tarikh", "05/02/01"}});
    const qint64 older = line(11, 100, {{"gharardad", "G1"}, {"tarikh", "99/11/20"}});
    using R = BulkPlanChangeResult::Refusal;
    // The loop empties one field at a time through a pointer to member, starting from a fresh
    // change(), so a refusal can be traced to that one field. The two source picks are left out
    // because they are optional.
    for (QString BulkPlanChange::*field : {&BulkPlanChange::plan, &BulkPlanChange::contract, &BulkPlanChange::fromDate,
                                           &BulkPlanChange::toDate, &BulkPlanChange::newPlan}) {
        BulkPlanChange c = change();
        c.*field = "";
        EXPECT_EQ(runBulkPlanChange(perYear, contracts, c).refusal, R::MissingInput);
    }
    // New plan and old plan are both T1, and a to-source without a from-source does not help: the
    // selection takes lines of whatever source, so a line moved to source 2 would still be
    // selected by it.
    BulkPlanChange same = change();
    same.newPlan = "T1";
    same.toSource = SourcePick{"2", "source two"};
    EXPECT_EQ(runBulkPlanChange(perYear, contracts, same).refusal, R::CannotLeave);
    same.fromSource = SourcePick{"1", "source one"}; // the source changes: the lines leave
    EXPECT_EQ(checkBulkPlanChange(same), R::None);
    // A "from" after the "to" in century order; a range across 1399/1400 is a range.
    BulkPlanChange reversed = change();
    reversed.fromDate = "05/01/01";
    reversed.toDate = "99/12/29";
    EXPECT_EQ(runBulkPlanChange(perYear, contracts, reversed).refusal, R::ReversedDates);
    reversed.fromDate = "99/01/01";
    reversed.toDate = "05/12/29";
    // This change is checked but not run. Both lines, dated 99/11/20 and 05/02/01, lie within 1399
    // to 1405, and a run would move them to T2 and break the check below.
    EXPECT_EQ(checkBulkPlanChange(reversed), R::None);
    for (const qint64 row : {id, older})
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", row).toString(), "T1");
}

TEST_F(BulkPlanChangeTest, WithAFromSourceOnlyItsLinesAndContractRowsMoveAndPlanTitlesStay) {
    const Values common{{"gharardad", "G1"}, {"tarikh", "05/02/01"}, {"onvan_barname", "plan one"}};
    // The source 3 appended here replaces the default source 1 inside line().
    Values ofOther = common;
    ofOther << qMakePair(QStringLiteral("manb"), QVariant("3"));
    const qint64 moved = line(11, 100, common);
    const qint64 otherSource = line(11, 100, ofOther);
    Values late = common;
    // `common` already holds a tarikh; line() keeps the later entry, so this line is dated
    // 06/01/01, after the range ends on 05/12/29.
    late << qMakePair(QStringLiteral("tarikh"), QVariant("06/01/01"));
    const qint64 outsideDates = line(11, 100, late);
    const qint64 movedRow = insert(contracts, "gharardadha", {{"barname", "T1"}, {"garardad", "G1"}, {"manb", "1"}});
    const qint64 keptRow = insert(contracts, "gharardadha", {{"barname", "T1"}, {"garardad", "G1"}, {"manb", "3"}});

    BulkPlanChange c = change();
    c.fromSource = SourcePick{"1", "one"};
    c.toSource = SourcePick{"2", "two"};
    const BulkPlanChangeResult r = runBulkPlanChange(perYear, contracts, c);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Of three lines in plan T1 one moves: the second has source 3 and the third lies outside the
    // dates. Of the two contract rows, the one with source 1 moves.
    EXPECT_EQ(r.linesChanged, 1);
    EXPECT_EQ(r.contractRowsChanged, 1);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", moved).toString(), "T2");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "manb", moved).toString(), "2");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "onvan_manb", moved).toString(), "two");
    // The plan title stays "plan one" although the plan number is now T2; the source title, in
    // contrast, was replaced together with the source.
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "onvan_barname", moved).toString(), "plan one");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", otherSource).toString(), "T1");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", outsideDates).toString(), "T1");
    EXPECT_EQ(read(contracts, "gharardadha", "barname", movedRow).toString(), "T2");
    EXPECT_EQ(read(contracts, "gharardadha", "barname", keptRow).toString(), "T1");

    // Without a to-source the lines keep theirs; nothing left to move counts nothing.
    BulkPlanChange back = change();
    back.plan = "T2";
    back.newPlan = "T3";
    const BulkPlanChangeResult r2 = runBulkPlanChange(perYear, contracts, back);
    EXPECT_EQ(r2.linesChanged, 1);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "manb", moved).toString(), "2");
    // The same change a second time finds neither line nor contract row in plan T2, and an empty
    // selection is neither an error nor a change.
    EXPECT_FALSE(runBulkPlanChange(perYear, contracts, back).changedAny());
}

} // namespace
