// The prepayment-by-contract window: each selected contract row's prior-years and current prepayment balance from
// the lines of its number, stored in the row and printed once per contract number; "qwix" creates missing rows.
#include "balances_fixture.h"
#include "expenses/prepayment_balance/prepayment_balance_window.h"

#include <QCheckBox>

using namespace expenses_test;
using namespace vartash;

namespace {

// A fresh window per test, built on the databases and contexts of the base fixture. The helpers
// below plant contract rows, read their stored balances back and fill in the selection boxes.
class PrepaymentBalanceWindowTest : public BalanceWindows {
protected:
    void SetUp() override {
        BalanceWindows::SetUp();
        window = std::make_unique<expenses::PrepaymentBalanceWindow>(report, expenses);
        window->show();
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down, because it was built from report
        // and expenses, which come from there.
        window.reset();
        BalanceWindows::TearDown();
    }
    // Plants a contract row and returns its ID. The row carries "stale" in t3 and leaves t and t2
    // unset, so a row the run never wrote reads back as "", "", "stale", while a computed zero
    // reads as "0".
    qint64 contract(const QString &number, const QString &source, const QString &plan, const QString &project) {
        return insert(contracts, QStringLiteral("gharardadha"),
                      {{QStringLiteral("garardad"), number},
                       {QStringLiteral("manb"), source},
                       {QStringLiteral("barname"), plan},
                       {QStringLiteral("proje"), project},
                       {QStringLiteral("k_g"), QStringLiteral("1")},
                       {QStringLiteral("t3"), QStringLiteral("stale")}});
    }
    // The stored balances in the order prior years (t), current (t2) and their sum (t3). A NULL
    // column comes back as an empty string.
    QStringList balances(qint64 id) {
        return {read(contracts, "gharardadha", "t", id).toString(), read(contracts, "gharardadha", "t2", id).toString(),
                read(contracts, "gharardadha", "t3", id).toString()};
    }
    // The text is put in even when the box is unticked, so a run can show that the tick, not the
    // text, decides whether the value narrows the selection. The window keeps its boxes between
    // runs, so a later accept in the same test still sees earlier settings.
    void set(const char *box, const char *edit, const QString &text, bool ticked = true) {
        child<QCheckBox>(window.get(), QString::fromLatin1(box))->setChecked(ticked);
        auto *e = child<QLineEdit>(window.get(), QString::fromLatin1(edit));
        e->setEnabled(true);
        e->setText(text);
        e->setEnabled(ticked);
    }
    std::unique_ptr<expenses::PrepaymentBalanceWindow> window;
};

TEST_F(PrepaymentBalanceWindowTest, WithoutASourceCodeNothingIsComputed) {
    const qint64 c = contract("G1", "1", "T1", "P");
    set("CheckBox1", "Edit1", QString());
    // The answer is arranged before accept, since the message comes up while that call is running.
    answerMessage();
    accept(*window);
    EXPECT_EQ(messages, QStringList{QStringLiteral("لطفا منبع را وارد كنيد")});
    EXPECT_TRUE(printed.empty());
    // The refusal comes before any writing: the planted value is still there.
    EXPECT_EQ(read(contracts, "gharardadha", "t3", c).toString(), QStringLiteral("stale"));
}

TEST_F(PrepaymentBalanceWindowTest, BalancesComeFromTheLinesOfEachNumberAndPrintOncePerNumber) {
    const Values g1 = {{QStringLiteral("gharardad"), QStringLiteral("G1")}};
    // These four lines make up G1's balances for source 1: current 1000 - 400 = 600 from codes 12
    // and 13, prior years 300 - 100 = 200 from codes 47 and 48.1, together 800.
    line(12, 1000, g1);
    line(13, 400, g1);
    line(47, 300, g1);
    line(48.1, 100, g1);
    // The same number under source 2. It must stay out while source 1 is ticked, and adds its 5000
    // only in the last run of this test.
    line(12, 5000,
         {{QStringLiteral("gharardad"), QStringLiteral("G1")}, {QStringLiteral("manb"), QStringLiteral("2")}});
    line(12, 70,
         {{QStringLiteral("gharardad"), QStringLiteral("G2")}, {QStringLiteral("barname"), QStringLiteral("T2")}});
    const qint64 first = contract("G1", "1", "T1", "P");
    const qint64 second = contract("G1", "1", "T1", "R"); // the same number again: printed once, from its last row
    // G3 has no lines at all. Its row is still computed and gets zeros, but the number is not
    // printed.
    const qint64 empty = contract("G3", "1", "T1", "P");
    const qint64 otherPlan = contract("G2", "1", "T2", "P");
    // Outside the selection by source, so the first run must leave this row as planted even though
    // G1 itself is computed.
    const qint64 otherSource = contract("G1", "2", "T1", "P");

    set("CheckBox1", "Edit1", QStringLiteral("1"));
    accept(*window);
    ASSERT_EQ(printed.size(), 1u);
    for (qint64 id : {first, second}) EXPECT_EQ(balances(id), (QStringList{"200", "600", "800"})) << id;
    EXPECT_EQ(balances(empty), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(balances(otherSource), (QStringList{"", "", "stale"}));
    EXPECT_EQ(printedColumn(QStringLiteral("garardad")), (QStringList{"G1", "G2"}));
    // R is the project of G1's second row, P that of G2.
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), (QStringList{"R", "P"}));
    EXPECT_EQ(printedColumn(QStringLiteral("t3")), (QStringList{"800", "70"}));
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("شماره گزارش : 9/2")));
    // The totals line: 800 for G1 and 70 for G2. G1 is added once, although two of its rows were
    // selected.
    EXPECT_TRUE(texts.contains(QStringLiteral("870")));

    // The plan narrows the next run; unticking it widens the run after that again.
    set("CheckBox2", "Edit3", QStringLiteral("T1"));
    // Source 1 from the first run is still ticked, so both conditions apply and G2, which is in
    // plan T2, drops out.
    accept(*window);
    EXPECT_EQ(printedColumn(QStringLiteral("garardad")), (QStringList{"G1"}));
    set("CheckBox2", "Edit3", QStringLiteral("T1"), false);
    accept(*window);
    EXPECT_EQ(printedColumn(QStringLiteral("garardad")), (QStringList{"G1", "G2"}));
    EXPECT_EQ(balances(otherPlan), (QStringList{"0", "70", "70"}));

    // Without a ticked box every contract row takes every line of its number, whatever their source.
    set("CheckBox1", "Edit1", QStringLiteral("1"), false);
    accept(*window);
    // With no source condition the 5000 of source 2 joins the current balance: 1000 - 400 + 5000 =
    // 5600, and with the 200 of prior years 5800.
    EXPECT_EQ(balances(otherSource), (QStringList{"200", "5600", "5800"}));
    EXPECT_EQ(printedColumn(QStringLiteral("garardad")), (QStringList{"G1", "G2"}));
}

TEST_F(PrepaymentBalanceWindowTest, QwixCreatesEachMissingContractRowOnceAndNeedsTheInsertRight) {
    // Two lines of G1 must lead to one new row, which takes its project title from this line. The
    // line with an empty number further down must lead to none.
    line(12, 10,
         {{QStringLiteral("gharardad"), QStringLiteral("G1")},
          {QStringLiteral("onvan_proje"), QStringLiteral("پروژه")}});
    line(13, 10, {{QStringLiteral("gharardad"), QStringLiteral("G1")}});
    line(12, 10, {{QStringLiteral("gharardad"), QStringLiteral("G2")}, {QStringLiteral("barname"), QVariant()}});
    line(12, 10, {{QStringLiteral("gharardad"), QString()}});
    contract("G2", "1", "", "P"); // an empty plan stands for the line's missing one

    // Without the insert right the run ends in a modal that is closed here, and the single planted
    // row remains the only one.
    signIn(QStringLiteral("false"), QStringLiteral("false"));
    set("CheckBox2", "Edit3", QStringLiteral("qwix"), false);
    ui::testing::whenModalShown([](QWidget *modal) { modal->close(); });
    accept(*window);
    EXPECT_EQ(count(contracts, "gharardadha"), 1);

    signIn(QStringLiteral("true"), QStringLiteral("true"));
    // The second run finds G1 already there and adds nothing, yet reports success again, hence two
    // equal messages and a count of two: the planted G2 and the new G1.
    for (int run = 0; run < 2; ++run) {
        answerMessage();
        accept(*window);
    }
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("قراردادهای جديد ايجاد شد"), QStringLiteral("قراردادهای جديد ايجاد شد")}));
    EXPECT_EQ(count(contracts, "gharardadha"), 2);
    QSqlQuery q(contracts);
    // The highest ID is the row made last. k_g stays NULL in a created row, unlike the "1" that
    // contract() plants.
    ASSERT_TRUE(q.exec("SELECT garardad, proje, onvan_proje, k_g FROM gharardadha ORDER BY ID DESC LIMIT 1") &&
                q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("G1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("پروژه"));
    EXPECT_TRUE(q.value(3).isNull());
    // A "qwix" run only creates rows; it does not go on to print.
    EXPECT_TRUE(printed.empty());
}

} // namespace

// Balances of one contract's groups added past 64 bits stop the run naming the balance and the contract; no
// contract row is written and nothing is printed.
TEST_F(PrepaymentBalanceWindowTest, ABalancePastTheRangeIsRefusedAndNothingWritten) {
    // One such amount fits in a signed 64-bit integer, whose maximum is about 9.22e18; two of them
    // make 1e19 and do not.
    constexpr qint64 five = 5'000'000'000'000'000'000;
    // With code 12 twice the current balance itself overflows. With 47 the second amount falls
    // under prior years, so each balance fits and only their sum, the t3 value, passes the range.
    const struct {
        double secondCode; // the first line is code 12 (current) of plan T1, the second one of plan T2
        QString named;
    } cases[] = {
        {12, QStringLiteral("مانده پيش پرداخت جاري")},
        {47, QStringLiteral("جمع مانده پيش پرداخت")},
    };
    const qint64 c = contract("G9", "1", "T1", "P");
    for (const auto &k : cases) {
        // The lines of the previous case would otherwise add to this one. The contract row is
        // kept, since no case may change it.
        QSqlQuery(perYear).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        line(12, five, {{QStringLiteral("gharardad"), QStringLiteral("G9")}});
        line(k.secondCode, five,
             {{QStringLiteral("gharardad"), QStringLiteral("G9")}, {QStringLiteral("barname"), QStringLiteral("T2")}});
        set("CheckBox1", "Edit1", QStringLiteral("1"));
        // Messages pile up over the test, so the list is emptied for the count of one below to
        // hold for this case alone.
        messages.clear();
        answerMessage();
        accept(*window);
        EXPECT_TRUE(printed.empty());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().contains(k.named) && messages.first().contains(QStringLiteral("قرارداد G9")))
            << messages.first().toStdString();
        EXPECT_EQ(balances(c), (QStringList{"", "", "stale"}));
    }
}

// Contracts whose balances each fit but whose totals line passes 64 bits are refused before any balance is written.
TEST_F(PrepaymentBalanceWindowTest, ATotalsLinePast64BitsIsRefusedAndNothingWritten) {
    constexpr qint64 five = 5'000'000'000'000'000'000;
    // Each contract holds 5e18, which fits; only the totals line reaches 1e19.
    const qint64 g8 = contract("G8", "1", "T1", "P");
    const qint64 g9 = contract("G9", "1", "T1", "P");
    for (const char *number : {"G8", "G9"})
        line(12, five, {{QStringLiteral("gharardad"), QString::fromLatin1(number)}});
    set("CheckBox1", "Edit1", QStringLiteral("1"));
    answerMessage();
    accept(*window);
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    // The message names the balance and the totals line instead of a contract, as no single
    // contract is out of range.
    EXPECT_TRUE(messages.first().contains(QStringLiteral("مانده پيش پرداخت جاري در «جمع»")))
        << messages.first().toStdString();
    // Even the first contract, fine by itself, stays unwritten, so the totals are checked before
    // the first row is stored and not along the way.
    for (const qint64 id : {g8, g9}) EXPECT_EQ(balances(id), (QStringList{"", "", "stale"}));
}
