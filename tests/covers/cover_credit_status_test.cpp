// The credit status printed on a contractual cover: sourceSlots, paid figures, prepayment balances, supplements.
#include "cover_fixture.h"
#include "covers/cover_credit_status.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Compared as typed by some tests and with a leading blank by another, so the same kind reaches
// the table in two spellings.
const QString kTreasury = u"اسناد خزانه"_s;

} // namespace

// Each test fills the fixture's database through add() and creditRow(), then reads the figures
// with status(). The line defaults and the key in status() name the same project, plan and
// contract (P1, T1, G-1), so a test spells out only the field that should move a line out of a
// figure. Changing a default here without changing the key in status() would drop the lines out of
// nearly every expected sum.
class CoverCreditStatusTest : public CoverYear {
protected:
    struct Line {
        // QVariant rather than a number, because the tests store whole codes, fractional codes
        // such as 113.5, and null.
        QVariant code;
        // Also QVariant, so that a null or a text such as "abc" can be stored as the amount.
        QVariant amount;
        QString title = u"الف"_s;
        QVariant kind;
        QString project = u"P1"_s;
        QString plan = u"T1"_s;
        QString contract = u"G-1"_s;
    };

    // Returns void because ASSERT_GT may only be used in functions that do. AsStored matters to
    // the tests that write blanks around a key or kind, or two spellings of one title: they show
    // nothing unless the text reaches the table as given.
    void add(const Line &l) {
        QString error;
        ASSERT_GT(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"proje"_s, l.project},
                                 {u"barname"_s, l.plan},
                                 {u"gharardad"_s, l.contract},
                                 {u"onvan_manb"_s, l.title},
                                 {u"noe_pardakht"_s, l.kind},
                                 {u"cod"_s, l.code},
                                 {u"mablag"_s, l.amount}},
                                &error, db::WriteValues::AsStored),
                  0)
            << error.toStdString();
    }

    // Adds one row of the credit table. The key is the project alone, with no plan or contract,
    // and several rows may carry the same source code and title; their amounts are then expected
    // to add up.
    void creditRow(const QString &code, const QString &title, qint64 credit, qint64 allocation = 0, qint64 received = 0,
                   const QString &project = u"P1"_s) {
        QString error;
        ASSERT_GT(db::insertRow(db, u"atbar_ablagi"_s,
                                {{u"proje"_s, project},
                                 {u"cod_manb"_s, code},
                                 {u"onvan_manb"_s, title},
                                 {u"jam_atabr"_s, credit},
                                 {u"jam_tajhsis"_s, allocation},
                                 {u"jam_daryafti"_s, received}},
                                &error, db::WriteValues::AsStored),
                  0)
            << error.toStdString();
    }

    // Without an argument, contracts is an invalid QSqlDatabase, and compute() is still expected
    // to succeed. The check is EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that
    // returns a value.
    CoverCreditFigures status(const QSqlDatabase &contracts = {}) {
        const CoverCreditStatusResult r = CoverCreditStatus::compute(db, {u"P1"_s, u"T1"_s, u"G-1"_s}, contracts);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.figures;
    }
};

// An empty slot has an empty title, and the lines without a title are matched to it: 20 with ""
// and 5 with a null title give 25, in slot two and again in slot three. The two credit rows share
// code and title, so they fill one slot with 1000 + 500.
TEST_F(CoverCreditStatusTest, OneSourceLeavesSlotsTwoAndThreeEmptyWithThePaidOfUntitledLines) {
    creditRow(u"1"_s, u"الف"_s, 1000, 600, 400);
    creditRow(u"1"_s, u"الف"_s, 500, 100, 50);
    add({1, 300});
    add({1, 20, u""_s});
    add({1, 5, QString()}); // a line without a title counts with the untitled ones
    const CoverCreditFigures f = status();
    EXPECT_EQ(f.sourceSlots[0].title, u"الف"_s);
    EXPECT_EQ(f.sourceSlots[0].credit, 1500);
    EXPECT_EQ(f.sourceSlots[0].paid, 300);
    for (int i : {1, 2}) {
        EXPECT_EQ(f.sourceSlots[size_t(i)].title, u""_s);
        EXPECT_EQ(f.sourceSlots[size_t(i)].credit, 0);
        EXPECT_EQ(f.sourceSlots[size_t(i)].paid, 25);
    }
    EXPECT_EQ(f.projectCredit, 1500);
    EXPECT_EQ(f.projectAllocation, 700);
    EXPECT_EQ(f.projectReceived, 450);
    EXPECT_TRUE(f.sourcesLeftOut.isEmpty());

    const QVariantMap p = f.parameters();
    EXPECT_EQ(p[u"manb1"_s].toString(), u"الف"_s);
    EXPECT_EQ(p[u"atbar_manb1"_s].toString(), u"1500"_s);
    // Slot two has credit 0 and paid 25, and the printed value is 25, not -25.
    EXPECT_EQ(p[u"mande_manb2"_s].toString(), u"25"_s);
    EXPECT_EQ(p[u"jam_takhsis"_s].toString(), u"700"_s);
}

// The first slot gets 100 + 10 + 1 = 111, as the late row joins the slot its source already holds
// instead of taking a new one. The fourth source has no slot, yet its 4000 is in the project
// credit of 4611 and its 11 in the paid total of 27.
TEST_F(CoverCreditStatusTest, SlotsTakeDistinctSourcesInRowOrderAndAFourthIsLeftOutButTotalled) {
    creditRow(u"1"_s, u"الف"_s, 100);
    creditRow(u"1"_s, u"الف"_s, 10);
    creditRow(u"2"_s, u"ب"_s, 200);
    creditRow(u"3"_s, u"ج"_s, 300);
    creditRow(u"1"_s, u"الف"_s, 1); // a late row of the first source stays with it
    creditRow(u"4"_s, u"د"_s, 4000);
    add({1, 7, u"ب"_s});
    add({1, 9, u"ج"_s});
    add({1, 11, u"د"_s});
    const CoverCreditFigures f = status();
    const QString titles[] = {u"الف"_s, u"ب"_s, u"ج"_s};
    const qint64 credits[] = {111, 200, 300};
    const qint64 paid[] = {0, 7, 9};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.sourceSlots[i].title, titles[i]);
        EXPECT_EQ(f.sourceSlots[i].credit, credits[i]);
        EXPECT_EQ(f.sourceSlots[i].paid, paid[i]);
    }
    EXPECT_EQ(f.sourcesLeftOut, QStringList{u"د"_s});
    EXPECT_EQ(f.projectCredit, 4611);
    EXPECT_EQ(f.projectPaidCash, 27);
}

TEST_F(CoverCreditStatusTest, TwoSourcesOfOneNameCountTheirLinesOnceInTheFirstSlotOfTheName) {
    // Two rows of the sources list whose titles are one name as typed on two keyboards: the lines carry the title
    // only, so they belong to the name once, not to each of its slots.
    creditRow(u"1"_s, u"ملي"_s, 100);
    creditRow(u"2"_s, u"ب"_s, 200);
    creditRow(u"3"_s, u"ملی"_s, 300);
    add({1, 7, u"ملی"_s});
    add({1, 9, u"ملي"_s});
    add({1, 4, u"ب"_s});
    const CoverCreditFigures f = status();
    // Slot one gets 7 + 9 = 16 from both spellings, and slot three stays at 0. Counting the lines
    // in both slots would make the slots add up to 36 against a project total of 20.
    const qint64 paid[] = {16, 4, 0};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.sourceSlots[i].paid, paid[i]) << "slot " << i + 1;
    EXPECT_EQ(f.projectPaidCash, 20);
}

// Each case stores a single line of 1000, so a nonzero column shows which figures its code feeds
// and with what sign. One code can feed several: 113.5 lowers paid and raises both settled
// figures, while 124.1 raises prior paid and prior settled and leaves paid at 0. Neighbouring
// codes can differ, as 88.1 counts and 88.2 does not. A null code, a null amount or a text amount
// adds nothing and is no error.
TEST_F(CoverCreditStatusTest, HeadingCodesCountInTheirFigures) {
    struct Case {
        QVariant code;
        QVariant amount;
        qint64 paid, priorPaid, currentPaid, priorSettled, currentSettled, inKindPaid, inKindSettled, statement;
    } cases[] = {
        {113.5, 1000, -1000, 0, 0, 1000, 1000, 0, 0, 0},
        {88.1, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0},
        {88.2, 1000, 0, 0, 0, 0, 0, 0, 0, 0},
        {158, 1000, 0, 0, 0, 0, 0, 1000, 0, 0},
        {159, 1000, -1000, 0, 0, 0, 0, 0, 1000, 0},
        {124.1, 1000, 0, 1000, 0, 1000, 0, 0, 0, 0},
        {2.5, 1000, 1000, 0, 0, 0, 0, 0, 0, 1000},
        {3, 1000, 1000, 0, 0, 0, 0, 0, 0, 0},
        {40, 1000, 0, 0, 0, 0, 0, 0, 0, 1000},
        {11.5, 1000, 0, 0, 0, 0, 0, 0, 0, 0},
        {50.2, 1000, 0, 0, 0, 0, 0, 0, 0, 0},
        {QVariant(), 1000, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, u"abc"_s, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, QVariant(), 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toString().toStdString());
        // All cases share one database, so the previous line must go before the next is added, or
        // its amount would carry over.
        QSqlQuery(db).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
        add({c.code, c.amount});
        const CoverCreditFigures f = status();
        EXPECT_EQ(f.projectPaidCash, c.paid);
        EXPECT_EQ(f.planPaidCash, c.paid);
        EXPECT_EQ(f.priorPrepaymentPaid, c.priorPaid);
        EXPECT_EQ(f.currentPrepaymentPaid, c.currentPaid);
        EXPECT_EQ(f.priorPrepaymentSettled, c.priorSettled);
        EXPECT_EQ(f.currentPrepaymentSettled, c.currentSettled);
        EXPECT_EQ(f.inKindPaid, c.inKindPaid);
        EXPECT_EQ(f.inKindSettled, c.inKindSettled);
        EXPECT_EQ(f.statementPayments, c.statement);
    }
}

// Code 12 adds to paid and code 13 takes away, so 5000 - 5000 leaves 0, while the two prepayment
// figures each keep their full 5000.
TEST_F(CoverCreditStatusTest, PrepaymentPaidAndSettledInOneYearCancelInPaid) {
    add({12, 5000});
    add({13, 5000});
    const CoverCreditFigures f = status();
    EXPECT_EQ(f.projectPaidCash, 0);
    EXPECT_EQ(f.currentPrepaymentPaid, 5000);
    EXPECT_EQ(f.currentPrepaymentSettled, 5000);
}

// Each figure selects by its own key. Project figures take P1 under any plan, so cash is 200 + 1 =
// 201. Plan figures take T1 under any project, giving 200 + 8 = 208 in cash and 500 + 300 + 40 =
// 840 in treasury. Statement payments go by contract G-1 and mix both kinds.
TEST_F(CoverCreditStatusTest, TreasuryLinesAreKeptApartFromCashHoweverTheKindIsTypedAndSelectionsAreExact) {
    add({1, 500, u"الف"_s, kTreasury});
    add({1, 300, u"الف"_s, u" "_s + kTreasury}); // the treasury kind as typed elsewhere
    add({1, 200, u"الف"_s, QVariant()});
    add({1, 40, u"الف"_s, kTreasury, u"P2"_s}); // another project of the plan
    add({1, 8, u"الف"_s, QVariant(), u"P2"_s});
    add({1, 1, u"الف"_s, QVariant(), u"P1"_s, u"T2"_s, u"G-2"_s});       // the project, another plan and contract
    add({2, 70, u"الف"_s, QVariant(), u"P3"_s, u"T3"_s});                // the contract in another project
    add({2, 9000, u"الف"_s, QVariant(), u"P1 "_s, u"T1 "_s, u"G-1 "_s}); // trailing blanks match nothing
    const CoverCreditFigures f = status();
    EXPECT_EQ(f.projectPaidTreasury, 800);
    EXPECT_EQ(f.projectPaidCash, 201);
    EXPECT_EQ(f.planPaidTreasury, 840);
    EXPECT_EQ(f.planPaidCash, 208);
    EXPECT_EQ(f.statementPayments, 500 + 300 + 200 + 40 + 8 + 70);
}

// Both tables are empty here: text parameters must print as empty strings and amounts as "0".
TEST_F(CoverCreditStatusTest, ProjectWithoutRowsGivesEmptyTitlesAndZeros) {
    const QVariantMap p = status().parameters();
    for (const QString &name : {u"manb1"_s, u"manb2"_s, u"manb3"_s, u"t"_s, u"t4"_s})
        EXPECT_EQ(p[name].toString(), u""_s) << name.toStdString();
    for (const QString &name : {u"atbar_manb1"_s, u"mande_manb3"_s, u"jam_atbar"_s, u"pardakhti"_s, u"tankha_asnad"_s,
                                u"mojodi"_s, u"shahrstan"_s})
        EXPECT_EQ(p[name].toString(), u"0"_s) << name.toStdString();
}

// Of the P1 rows with code 2, the earlier one (101) wins over 102. The P2 row stands before both,
// so picking by code alone would return 900. No row has code 3, which leaves the second supplement
// empty.
TEST_F(CoverCreditStatusTest, SupplementsAreTheFirstContractRowsOfCodesTwoAndThree) {
    const QString name = u"covers_contracts_status"_s;
    {
        // The inner block ends the life of this handle before removeDatabase() runs below; Qt
        // requires that no QSqlDatabase for a connection is still in use when it is removed.
        QSqlDatabase contracts =
            vartash::testing::openSchemaFile(dir.filePath(u"contracts.sqlite"_s), name, db::DatabaseRole::Contracts);
        ASSERT_TRUE(contracts.isOpen());
        struct Row {
            QString project, code, number, date;
        } rows[] = {{u"P1"_s, u"1"_s, u"100"_s, u"1403/01/01"_s},
                    {u"P2"_s, u"2"_s, u"900"_s, u"1403/09/09"_s},
                    {u"P1"_s, u"2"_s, u"101"_s, u"1403/02/02"_s},
                    {u"P1"_s, u"2"_s, u"102"_s, u"1403/03/03"_s}};
        for (const Row &r : rows)
            ASSERT_GT(
                db::insertRow(
                    contracts, u"gharardadha"_s,
                    {{u"proje"_s, r.project}, {u"k_g"_s, r.code}, {u"garardad"_s, r.number}, {u"t_garardad"_s, r.date}},
                    nullptr, db::WriteValues::AsStored),
                0);
        const CoverCreditFigures f = status(contracts);
        EXPECT_EQ(f.supplement1Number, u"101"_s);
        EXPECT_EQ(f.supplement1Date, u"1403/02/02"_s);
        EXPECT_EQ(f.supplement2Number, u""_s);
        EXPECT_EQ(f.supplement2Date, u""_s);
        contracts.close();
    }
    QSqlDatabase::removeDatabase(name);
}
