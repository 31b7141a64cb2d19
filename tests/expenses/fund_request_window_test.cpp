// The fund request: every plan of the source with a credit gets allocation minus received written, and the plans
// with something due are printed in plan sort order with their sum in figures and words.
#include "balances_fixture.h"
#include "common/amount_words.h"
#include "expenses/fund_request/fund_request_window.h"

using namespace expenses_test;
using namespace vartash;

namespace {

// Drives the fund request window from a typed source code to the printed letter. SetUp stores the
// sources 7 and 8 and opens the window, plan() adds plan rows, and request() enters a code and
// accepts. Results are then checked in two places: the due written back to the plan rows, read
// through due(), and the report captured in `printed`, with refusals arriving in `messages`.
class FundRequestWindowTest : public BalanceWindows {
protected:
    void SetUp() override {
        BalanceWindows::SetUp();
        insert(perYear, QStringLiteral("Manb"),
               {{QStringLiteral("Cod"), 7}, {QStringLiteral("Manb"), QStringLiteral("ملي")}});
        insert(perYear, QStringLiteral("Manb"),
               {{QStringLiteral("Cod"), 8}, {QStringLiteral("Manb"), QStringLiteral("استاني")}});
        window = std::make_unique<expenses::FundRequestWindow>(report, expenses);
        window->show();
    }
    void TearDown() override {
        // The window was built on the report and expenses objects of the base fixture, so it is
        // destroyed before the base takes those down.
        window.reset();
        BalanceWindows::TearDown();
    }
    // The due column starts at 5 as a marker: a row that still holds 5 after a request was not
    // written. A written row holds allocation minus received, so 900 and 400 give 500.
    qint64 plan(const QString &number, const QString &source, qint64 credit, qint64 allocation, qint64 received) {
        return insert(perYear, QStringLiteral("sabt_takhsis"),
                      {{QStringLiteral("barname"), number},
                       {QStringLiteral("onvan_barname"), QStringLiteral("طرح ") + number},
                       {QStringLiteral("cod_manb"), source},
                       {QStringLiteral("jam_atabr"), credit},
                       {QStringLiteral("jam_tajhsis"), allocation},
                       {QStringLiteral("jam_daryafti"), received},
                       {QStringLiteral("jam_pardakht"), 5}});
    }
    void request(const QString &code) {
        auto *box = child<QLineEdit>(window.get(), QStringLiteral("Edit1"));
        box->setText(code);
        accept(*window);
    }
    qint64 due(qint64 id) { return read(perYear, "sabt_takhsis", "jam_pardakht", id).toLongLong(); }
    std::unique_ptr<expenses::FundRequestWindow> window;
};

TEST_F(FundRequestWindowTest, AnUnknownSourceIsRefusedAndNothingWritten) {
    // The plan belongs to source 9, but no such source is stored. A plan naming the code is
    // therefore not enough to make the source known.
    const qint64 p = plan("100", "9", 10, 10, 0);
    // "0,7" is no code, though a laxer reading would make source 7 of it.
    for (const QString &code : {QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("0,7")}) {
        answerMessage();
        request(code);
    }
    // One message for each of the three codes, so a badly formed code is answered in the same
    // words as an unknown one.
    EXPECT_EQ(messages, (QStringList(3, QStringLiteral("جنين منبع اعتباري وجود ندارد"))));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(due(p), 5);
}

TEST_F(FundRequestWindowTest, ListsThePlansWithSomethingDueInSortKeyOrderWithTheSumInWords) {
    // The part after the letter comes first in the sort key, which puts this plan between 3411 and
    // 3500. The rows are added in a different order from the one expected in print, so insertion
    // order cannot pass for the sort.
    const qint64 lettered = plan("12ض34", "7", 100, 900, 400); // sorts as "3412"
    const qint64 plain = plan("3500", "7", 100, 1000, 0);
    const qint64 early = plan("3411", "7", 100, 250000, 50000);
    // The due of 100 - 300 = -200 is written to the row, but the plan is left out of both the list
    // and the sum.
    const qint64 over = plan("1000", "7", 100, 100, 300); // received above allocation
    const qint64 noCredit = plan("1100", "7", 0, 900, 0);
    const qint64 otherSource = plan("1200", "8", 100, 900, 0);

    request(QStringLiteral("7"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(QStringLiteral("barname")), (QStringList{"3411", "12ض34", "3500"}));
    EXPECT_EQ(due(lettered), 500);
    EXPECT_EQ(due(plain), 1000);
    EXPECT_EQ(due(early), 200000);
    EXPECT_EQ(due(over), -200);
    EXPECT_EQ(due(noCredit), 5);
    EXPECT_EQ(due(otherSource), 5);

    // The three listed plans give 500 + 1000 + 200000. Adding the -200 of plan 1000 would give
    // 201300.
    const qint64 sum = 201500;
    EXPECT_EQ(parameter(QStringLiteral("t2")).toLongLong(), sum);
    EXPECT_EQ(parameter(QStringLiteral("t3")).toString(), numberToPersianWords(sum));
    EXPECT_EQ(parameter(QStringLiteral("t")).toString(), QStringLiteral("ملي"));
    const QString letter = printedTexts().join(u'\n');
    for (const QString &expected :
         {QStringLiteral("شماره گزارش : 14"), QStringLiteral("201,500"), QStringLiteral("ملي سال 05 اين دستگاه"),
          QStringLiteral("bank_account"), QStringLiteral("treasury_deputy"), QStringLiteral("اقدام")})
        EXPECT_TRUE(letter.contains(expected)) << expected.toStdString();
    // The printed texts are joined with line breaks, so words split over two texts would not be
    // found as one phrase; the first two words of the sum are looked for instead.
    EXPECT_TRUE(letter.contains(numberToPersianWords(sum).simplified().section(u' ', 0, 1)));
    // The code box is emptied after a printed request.
    EXPECT_TRUE(child<QLineEdit>(window.get(), QStringLiteral("Edit1"))->text().isEmpty());
}

TEST_F(FundRequestWindowTest, EveryPlanRowOfEverySourceHasItsSortKeyStored) {
    const qint64 lettered = plan("12ض34", "7", 100, 900, 400);
    const qint64 plain = plan("3500", "7", 100, 1000, 0);
    const qint64 noCredit = plan("4ض1", "7", 0, 900, 0);
    const qint64 otherSource = plan("7ض2", "8", 100, 900, 0);
    // A wrong key is planted first, so a key that is correct afterwards must have been written by
    // this request and not merely been there before.
    for (const qint64 id : {lettered, plain, noCredit})
        ASSERT_TRUE(
            QSqlQuery(perYear).exec(QStringLiteral("UPDATE sabt_takhsis SET sort = 'stale' WHERE ID = %1").arg(id)));
    request(QStringLiteral("7"));
    ASSERT_EQ(printed.size(), 1u);
    // In a lettered number the part after the letter moves to the front: 4ض1 becomes 14 and 7ض2
    // becomes 27, while 3500 has no letter and stays. The keys are stored even for the plan
    // without credit and for the plan of source 8, neither of which is part of the request.
    const QList<QPair<qint64, const char *>> keys = {
        {lettered, "3412"}, {plain, "3500"}, {noCredit, "14"}, {otherSource, "27"}};
    for (const auto &[id, key] : keys)
        EXPECT_EQ(read(perYear, "sabt_takhsis", "sort", id).toString(), QString::fromUtf8(key)) << key;
}

TEST_F(FundRequestWindowTest, ACodeIsReadOnceForTheTitleAndThePlans) {
    // The due, 999999999999999998, lies beyond the whole numbers a double holds exactly (about 9 *
    // 10^15), so a calculation passing through floating point would miss the expected value.
    const qint64 wide = plan("3411", "7", 999999999999999999, 999999999999999999, 1);
    plan("3500", "7", 100, 2500, 500);
    const QList<QString> codes = {QStringLiteral("7"), QStringLiteral("07"), QStringLiteral("۷")};
    for (const QString &code : codes) {
        request(code);
        ASSERT_EQ(printed.size(), 1u) << code.toStdString();
        EXPECT_EQ(printedColumn(QStringLiteral("barname")), (QStringList{"3411", "3500"})) << code.toStdString();
        EXPECT_EQ(parameter(QStringLiteral("t")).toString(), QStringLiteral("ملي"));
        // The second plan adds 2500 - 500 = 2000 to the large due.
        EXPECT_EQ(parameter(QStringLiteral("t2")).toLongLong(), 999999999999999998 + 2000) << code.toStdString();
        EXPECT_EQ(due(wide), 999999999999999998);
        // Emptied so that the size check counts the report of the current code alone.
        printed.clear();
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The source exists and "08" is read as 8, but its one plan has a credit of zero. That gets its
// own message, different from the one for an unknown source, and the plan keeps its marker 5.
TEST_F(FundRequestWindowTest, ASourceWithoutPlansSaysSoAndPrintsNothing) {
    const qint64 noCredit = plan("1100", "8", 0, 900, 0);
    answerMessage();
    request(QStringLiteral("08"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("براي اين منبع اعتباري طرحي با اعتبار ثبت نشده است")});
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(due(noCredit), 5);
}

// Source 8 is requested first and has 40 due; source 7 then has 10 - 10 = 0. The second letter
// must show source 7's title, an empty list and the word for zero, with nothing carried over from
// the first.
TEST_F(FundRequestWindowTest, ASourceWithNothingDuePrintsItsOwnTitleAndZero) {
    plan("100", "7", 10, 10, 10);
    plan("200", "8", 10, 50, 0);
    request(QStringLiteral("8"));
    request(QStringLiteral("7"));
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printedColumn(QStringLiteral("barname")), QStringList{});
    EXPECT_EQ(parameter(QStringLiteral("t")).toString(), QStringLiteral("ملي"));
    EXPECT_EQ(parameter(QStringLiteral("t3")).toString(), QStringLiteral("صفر"));
}

} // namespace

// A plan's due or the request's sum past 64 bits stops the run naming it; no plan's due is written.
TEST_F(FundRequestWindowTest, ADueOrSumPastTheRangeIsRefusedAndNothingWritten) {
    // One such amount fits into a signed 64-bit number, whose limit is about 9.22 * 10^18, but two
    // together do not.
    constexpr qint64 five = 5'000'000'000'000'000'000;
    const struct {
        qint64 allocation, received;
        QString named;
    } cases[] = {
        {five, -five, QStringLiteral("مبلغ (تخصيص منهاي دريافتي)")},
        {five, 0, QStringLiteral("جمع مبلغ درخواست وجه")},
    };
    for (const auto &c : cases) {
        QSqlQuery(perYear).exec(QStringLiteral("DELETE FROM sabt_takhsis"));
        const qint64 first = plan("100", "7", 1, c.allocation, c.received);
        const qint64 second = plan("200", "7", 1, five, 0);
        messages.clear();
        answerMessage();
        request(QStringLiteral("7"));
        EXPECT_TRUE(printed.empty());
        ASSERT_EQ(messages.size(), 1);
        // "10,000,000" is the beginning of the true figure, 10,000,000,000,000,000,000, so the
        // message has to state the real amount and not one wrapped around at 64 bits.
        EXPECT_TRUE(messages.first().contains(c.named) && messages.first().contains(QStringLiteral("10,000,000")))
            << messages.first().toStdString();
        // In the second case this plan's own due is valid, yet it stays unwritten because the sum
        // fails later.
        EXPECT_EQ(due(first), 5);
        EXPECT_EQ(due(second), 5);
    }
}
