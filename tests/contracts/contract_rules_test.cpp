// The contract computations without windows: the prepayment balance, totals, the extra-work warning, the copy to
// other sources, the claims and article lists.
#include "common/amount.h"
#include "common/paid_amount_rule.h"
#include "common/prepayment_balance_rule.h"
#include "contracts/contract_lists.h"
#include "contracts/contract_texts.h"
#include "contracts_fixture.h"
#include "name_typings.h"
#include "sums_in_any_order.h"

using namespace contracts_test;
using namespace vartash::contracts;

namespace {

// Checks the contract computations at two levels: the balance, totals and extra-work rules get
// plain values, while the ContractLists tests write rows to the fixture's files, run a list or
// copy, and read back both the result and the stored columns. balanceOf() feeds its lines to one
// accumulator and returns the total of the parts, dereferencing the value, so it suits only lines
// whose total has one. The article list test meets the same balance again through the database,
// with the same codes and amounts.
qint64 balanceOf(const QList<QPair<QString, qint64>> &lines) {
    PrepaymentBalanceAccumulator acc;
    for (const auto &[code, amount] : lines) acc.add(HeadingCode::fromText(code), amount);
    return *acc.result().total().value();
}

} // namespace

TEST(PrepaymentBalance, priorYearsAndCurrentAddUpByCodeAndTextCode) {
    // Codes 12 and 47 add while 13 and 48.1 subtract: 1000 - 400 + 300 - 100 = 800.
    EXPECT_EQ(balanceOf({{u"12"_s, 1000}, {u"13"_s, 400}, {u"47"_s, 300}, {u"48.1"_s, 100}}), 800);
    EXPECT_EQ(balanceOf({{u"110.5"_s, 50}}), 50);
    // The fraction is part of the code: 110.5 counted its 50 above, while plain 110 and 111 add
    // nothing.
    EXPECT_EQ(balanceOf({{u"110"_s, 50}, {u"111"_s, 70}}), 0);
    EXPECT_EQ(balanceOf({{u"88.1"_s, 10}, {u"112.5"_s, 20}, {u"145.5"_s, 5}, {u"155.1"_s, 1}, {u"48"_s, 3}}), 21);
    PrepaymentBalanceAccumulator acc;
    // The accumulator keeps two parts, the 300 of code 47 and the 1000 of code 12, whatever order
    // the lines come in. Only total() joins them.
    acc.add(HeadingCode(47), 300);
    acc.add(HeadingCode(12), 1000);
    EXPECT_EQ(acc.result(), (PrepaymentBalance{300, 1000}));
}

TEST(PrepaymentBalance, currentBalanceIsThePaidRulesPrepayment) {
    // Compares the two rules with each other and not with a fixed amount. A code treated
    // differently in just one of them fails here, so a change to either has to be made in both.
    for (double code : {12.0, 13.0, 63.0, 67.0, 91.0, 110.5, 111.5, 176.0, 18.0, 47.0}) {
        PrepaymentBalanceAccumulator prepayment;
        PaidAmountAccumulator paid;
        prepayment.add(HeadingCode(code), 100);
        paid.add(code, 100);
        EXPECT_EQ(prepayment.result().current, paid.result().p_p) << code;
    }
}

TEST(ContractTotalsRule, linesAndGrandTotalAsWholeAmounts) {
    // The six texts pair up into three lines: 100 + 20 = 120, then an empty and an unreadable text
    // that both count as 0, then 999999999999999 + 1. The grand total adds the lines, and
    // plainAmount() has to show its 16 digits without grouping or exponent.
    const ContractTotals t = contractTotals({u"100"_s, u"20"_s, u""_s, u"x"_s, u"999999999999999"_s, u"1"_s});
    EXPECT_EQ(t.line1, 120);
    EXPECT_EQ(t.line2, 0);
    EXPECT_EQ(t.line3, 1000000000000000);
    EXPECT_EQ(t.grand, 1000000000000120);
    EXPECT_EQ(plainAmount(t.grand), u"1000000000000120"_s);
}

// The grand total is the same in every order of the amounts; past 64 bits it stops at the end of the range.
TEST(ContractTotalsRule, theGrandTotalIsTheSameInEveryOrderOfTheAmounts) {
    for (const vartash::testing::SumInAnyOrder &c : vartash::testing::sumsInAnyOrder())
        for (const QList<qint64> &order : vartash::testing::everyOrder(c.terms)) {
            QStringList texts;
            for (qint64 term : order) texts << QString::number(term);
            while (texts.size() < 6) texts << QString();
            // The exact sum has to be clamped once, at the end. Clamping after each step would
            // depend on the order: the largest value + 1 - 1 would end one below the largest,
            // while 1 - 1 + the largest would not.
            EXPECT_EQ(contractTotals(texts).grand, vartash::clampedTo64Bits(c.sum))
                << c.what << ": " << texts.join(u' ').toStdString();
        }
}

TEST(ExtraWorkRule, warnsOnlyForHandedOverContractsWithExtraWork) {
    // Two conditions have to hold together: a status that counts as handed over and at least one
    // non-zero amount. Zero, empty and unreadable texts count as no extra work.
    EXPECT_TRUE(extraWorkNeedsReview(texts::kStatusFinal, {u"0"_s, u"5"_s, u""_s}));
    EXPECT_TRUE(extraWorkNeedsReview(texts::kStatusProvisionalEnd, {u"1"_s}));
    EXPECT_FALSE(extraWorkNeedsReview(texts::kStatusFinal, {u"0"_s, u""_s, u"abc"_s}));
    EXPECT_FALSE(extraWorkNeedsReview(u"در حال اجرا"_s, {u"5"_s}));
    // A status typed or listed in any other typing is the same status.
    for (const QString &typed : vartash::testing::typingsOf(texts::kStatusFinal))
        EXPECT_TRUE(extraWorkNeedsReview(typed, {u"5"_s})) << typed.toStdString();
}

// Gives the tests below their own contracts file and per-year file, opened anew for each test, so
// row counts and ids do not carry over.
class ContractLists : public ContractsDb {};

TEST_F(ContractLists, copyReachesEveryRowOfTheNumberAndKeepsInitialAmountsAndStamps) {
    const qint64 a =
        contract({{u"garardad"_s, u"G1"_s}, {u"manb"_s, u"1"_s}, {u"m_1peyman"_s, 500}, {u"user_sabt"_s, u"x"_s}});
    const qint64 b =
        contract({{u"garardad"_s, u"G1"_s}, {u"manb"_s, u"2"_s}, {u"m_1peyman"_s, 700}, {u"user_sabt"_s, u"y"_s}});
    const qint64 other = contract({{u"garardad"_s, u"G2"_s}, {u"azafekar"_s, 1}});
    QVariantMap shown;
    // Every copied column gets the same marker 9, so the test need not name them. The status is
    // then overwritten with a real one, which has to come after the loop.
    for (const QString &column : copiedColumns()) shown.insert(column, u"9"_s);
    shown.insert(u"onvan_vazeyat_proje"_s, texts::kStatusFinal);
    QString error;
    EXPECT_EQ(copyToOtherSources(contracts, u"G1"_s, shown, &error), 2) << error.toStdString();
    // Fails when a column is added to or dropped from the copy, so that the change is a deliberate
    // one.
    EXPECT_EQ(copiedColumns().size(), 13);
    for (qint64 id : {a, b}) {
        EXPECT_EQ(stored(id, u"onvan_vazeyat_proje"_s).toString(), texts::kStatusFinal);
        EXPECT_EQ(stored(id, u"jam_kol"_s).toLongLong(), 9);
    }
    // The initial amount and the user stamp differ between the two rows and are not among the
    // copied columns, so each row has to keep its own.
    EXPECT_EQ(stored(a, u"m_1peyman"_s).toLongLong(), 500);
    EXPECT_EQ(stored(b, u"m_1peyman"_s).toLongLong(), 700);
    EXPECT_EQ(stored(b, u"user_sabt"_s).toString(), u"y"_s);
    EXPECT_EQ(stored(other, u"azafekar"_s).toLongLong(), 1);
}

TEST_F(ContractLists, claimsListIsAscendingOneLineAContract) {
    // The larger claim is inserted first, so insertion order cannot pass for ascending order. G2
    // has two rows of 100 and prints once, and G3 is left out because its claim is 0.
    contract({{u"garardad"_s, u"G1"_s}, {u"mizan_motalebat"_s, 300}});
    contract({{u"garardad"_s, u"G2"_s}, {u"mizan_motalebat"_s, 100}});
    contract({{u"garardad"_s, u"G2"_s}, {u"mizan_motalebat"_s, 100}});
    contract({{u"garardad"_s, u"G3"_s}, {u"mizan_motalebat"_s, 0}});
    const PrintRows rows = claimsListRows(contracts);
    ASSERT_TRUE(rows.ok()) << rows.error.toStdString();
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0].value(u"garardad"_s).toString(), u"G2"_s);
    EXPECT_EQ(rows.rows[1].value(u"garardad"_s).toString(), u"G1"_s);
}

TEST_F(ContractLists, articleListsSelectByStatusWritePishAndPrintEachContractOnce) {
    const qint64 a = contract({{u"garardad"_s, u"G1"_s},
                               {u"manb"_s, u"1"_s},
                               {u"onvan_vazeyat_proje"_s, texts::kStatusArticle48},
                               {u"m_1peyman"_s, 1000},
                               {u"azafekar"_s, 10}});
    // The statuses as an edited list may hold them: typed on a Persian keyboard, joined by a non-joiner.
    const qint64 b =
        contract({{u"garardad"_s, u"G1"_s}, {u"manb"_s, u"2"_s}, {u"onvan_vazeyat_proje"_s, u"ماده۴۸ پیمان"_s}});
    const qint64 c = contract({{u"garardad"_s, u"G2"_s}, {u"onvan_vazeyat_proje"_s, u"تحویل\u200cموقت خاتمه پیمان"_s}});
    // The 5 is a marker: it has to survive the article 48 run, which does not select this status,
    // and be replaced by the article 46 run.
    const qint64 d =
        contract({{u"garardad"_s, u"G3"_s}, {u"onvan_vazeyat_proje"_s, texts::kStatusArticle46}, {u"pish"_s, 5}});
    // Lines belong to a contract number, not to a source row, so both G1 rows receive 1000 - 400 +
    // 300 - 100 = 800. G2's code 110 gives 0, and G3's 110.5 gives 70.
    line(u"G1"_s, 12, 1000);
    line(u"G1"_s, 13, 400);
    line(u"G1"_s, 47, 300);
    line(u"G1"_s, 48.1, 100);
    line(u"G2"_s, 110, 50);
    line(u"G3"_s, 110.5, 70);

    // A run does two things: it stores the computed balance in pish for the rows it selects, and
    // it returns the rows to print. Both are checked, since G1 is stored twice but printed once.
    const ArticleListRun run48 = runArticleList(contracts, year, ArticleList::Article48);
    ASSERT_TRUE(run48.ok()) << run48.error.toStdString();
    EXPECT_EQ(run48.title, texts::kStatusArticle48);
    EXPECT_EQ(run48.templateName, u"article_list"_s);
    ASSERT_EQ(run48.rows.size(), 2); // G1's two source rows print once
    EXPECT_EQ(run48.rows[0].value(u"garardad"_s).toString(), u"G1"_s);
    EXPECT_EQ(run48.rows[0].value(u"pish"_s).toString(), u"800"_s);
    EXPECT_EQ(run48.rows[1].value(u"garardad"_s).toString(), u"G2"_s);
    EXPECT_EQ(stored(a, u"pish"_s).toLongLong(), 800);
    EXPECT_EQ(stored(b, u"pish"_s).toLongLong(), 800);
    EXPECT_EQ(stored(c, u"pish"_s).toLongLong(), 0);
    EXPECT_EQ(stored(d, u"pish"_s).toLongLong(), 5); // not walked

    const ArticleListRun run46 = runArticleList(contracts, year, ArticleList::Article46);
    ASSERT_EQ(run46.rows.size(), 1);
    EXPECT_EQ(run46.title, texts::kStatusArticle46);
    EXPECT_EQ(stored(d, u"pish"_s).toLongLong(), 70);

    // The sheet selects the same contracts as the article 48 list and differs in its template and
    // its empty title.
    const ArticleListRun sheet = runArticleList(contracts, year, ArticleList::Article48Sheet);
    EXPECT_EQ(sheet.templateName, u"article_list_excel"_s);
    EXPECT_TRUE(sheet.title.isEmpty());
    EXPECT_EQ(sheet.rows.size(), 2);
}

TEST_F(ContractLists, templatesCarryTheirTitlesAndReportNumbers) {
    for (const char *name : {"claims_list", "article_list", "article_list_excel", "contract_list"}) {
        QFile file(contractTemplate(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString json = QString::fromUtf8(file.readAll());
        // Wrapped in QByteArray to compare the characters; == on two plain char pointers would
        // compare addresses. A template without a branch here, such as contract_list, only has to
        // open.
        if (QByteArray(name) == "article_list") {
            EXPECT_TRUE(json.contains(u"شماره گزارش : 15/8"_s));
        }
        if (QByteArray(name) == "article_list_excel") {
            EXPECT_TRUE(json.contains(u"شماره گزارش : 15/10"_s));
        }
        if (QByteArray(name) == "claims_list") {
            EXPECT_TRUE(json.contains(texts::kClaimsTitle));
        }
    }
}
