// Absorption sent to the treasury: the excluded source, the code sets, the two prints and the treasury ratios.
#include "projects_fixture.h"
#include "reports/projects/treasury_absorption_rules.h"
#include "reports/projects/treasury_absorption_window.h"
#include "ui/report_window_texts.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Each test opens the window with an edition, whose id decides between the treasury form and the
// general print, and runs it through the date box.
class TreasuryAbsorption : public ProjectReports {
protected:
    // The id is captured by value because the window asks for it after this function has returned.
    // The three texts are what the form is expected to show.
    TreasuryEdition edition(const QString &id) {
        return {[id] { return id; }, [] { return TreasuryFormTexts{"خزانه معين استان", "۱۲۳", "اداره كل"}; }};
    }
};

} // namespace

TEST_F(TreasuryAbsorption, ExcludedSourceIsNeverComputedOrPrintedAndCodeSetsHoldWithAndWithoutDates) {
    // Three rows: one to compute, one of the excluded source with the same plan and project, and
    // one that gets no payment lines.
    const qint64 row = addRow(QStringLiteral("7"), QStringLiteral("P1"), QStringLiteral("2"));
    const qint64 excluded = addRow(QStringLiteral("7"), QStringLiteral("P1"), QStringLiteral("90200200"));
    const qint64 empty = addRow(QStringLiteral("7"), QStringLiteral("P2"), QStringLiteral("2"));
    // Both sources get the same lines, so a difference between their rows can come from the
    // exclusion alone. Definite expense is 100 + 20 - 5 = 115. The prepayment of 9 is dated
    // 05/09/01, outside the range of the second case.
    for (const QString &source : {QStringLiteral("2"), QStringLiteral("90200200")}) {
        addProjectLine(QStringLiteral("7"), QStringLiteral("P1"), source, 165, 100, QStringLiteral("05/03/01"));
        addProjectLine(QStringLiteral("7"), QStringLiteral("P1"), source, 170.5, 20, QStringLiteral("05/03/01"));
        addProjectLine(QStringLiteral("7"), QStringLiteral("P1"), source, 176, 5, QStringLiteral("05/03/01"));
        addProjectLine(QStringLiteral("7"), QStringLiteral("P1"), source, 12, 9, QStringLiteral("05/09/01"));
    }
    TreasuryAbsorptionWindow window(context, edition(QStringLiteral("vorn")));
    window.show();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    struct Case {
        bool tick;
        QString from, to;
        qint64 prepayment;
    };
    // One window runs all three cases over the same rows, so each run must replace what the last
    // one stored: prepayment goes 9, 0, 9. Ticking the box with both dates empty counts as no date
    // limit.
    for (const Case &c : {Case{false, {}, {}, 9}, Case{true, "05/01/01", "05/06/31", 0}, Case{true, {}, {}, 9}}) {
        runDates(window, c.tick, c.from, c.to);
        EXPECT_EQ(storedAmount(row, QStringLiteral("h_g")), 115) << c.from.toStdString();
        EXPECT_EQ(storedAmount(row, QStringLiteral("p_p")), c.prepayment) << c.from.toStdString();
        EXPECT_EQ(storedAmount(row, QStringLiteral("jam_pardakht")), 115 + c.prepayment);
        EXPECT_FALSE(printedColumn(QStringLiteral("cod_manb")).contains(QStringLiteral("90200200")));
    }
    // A computed row without lines stores zeros. Compared as text, because a null would read as an
    // empty string and not as "0".
    for (const QString &column : QStringList{"t_p", "p_p", "a_h", "h_g", "jam_pardakht"})
        EXPECT_EQ(stored(empty, column).toString(), QStringLiteral("0")) << column.toStdString();
    EXPECT_TRUE(stored(excluded, QStringLiteral("jam_pardakht")).isNull());
    // The sort key of every row is refreshed, the excluded source's too.
    EXPECT_EQ(stored(excluded, QStringLiteral("sort")).toString(), QStringLiteral("7"));
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("treasury_general"));

    // One date without the other is refused, unlike two empty ones. The message appears and the
    // count stays at the three prints made above.
    answerMessage();
    runDates(window, true, QStringLiteral("05/01/01"), QString());
    EXPECT_EQ(messages, QStringList{ui::texts::kReportDatePrompt});
    EXPECT_EQ(printed.size(), 3u);
}

TEST_F(TreasuryAbsorption, TheTreasuryFormShowsTheLastPlanOfASourceAndTheSumsOfBoth) {
    addRow(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("3"), 1000, 800, 600);
    addRow(QStringLiteral("200"), QStringLiteral("P2"), QStringLiteral("3"), 3000, 1200, 400);
    addRow(QStringLiteral("200"), QStringLiteral("P3"), QStringLiteral("4"), 0, 0, 0);
    addProjectLine(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("3"), 18, 250);
    addProjectLine(QStringLiteral("200"), QStringLiteral("P2"), QStringLiteral("3"), 18, 250);
    // Three windows run over the same rows; the checks below are of the first print, made with the
    // exact id "zorib".
    for (const QString &id : {QStringLiteral("zorib"), QStringLiteral("zorib\n"), QStringLiteral("Zorib")}) {
        TreasuryAbsorptionWindow window(context, edition(id));
        window.show();
        runDates(window, false);
    }
    ASSERT_EQ(printed.size(), 3u);
    // A copy and not a reference, because `printed` is replaced below.
    const ui::ReportPrint form = printed[0];
    EXPECT_EQ(form.reportTemplate.name, QStringLiteral("treasury_form"));
    EXPECT_FALSE(form.reportTemplate.preview.offers(QStringLiteral("export")));
    // The line and parameter helpers read the last print, so the form is made the last one.
    printed = {form};
    const QStringList lines = printedLines(report::BandKind::GroupFooter);
    // Source 3 has plans 100 and 200; its line names the last, 200, but sums both: credit 1000 +
    // 3000, allocation 800 + 1200, received 600 + 400, paid 250 + 250. The sums of source 4 are
    // zero and print nothing, so its line ends after the plan's title.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("3|منبع 3|200|عنوان 200|4,000|2,000|1,000|500"),
                                  QStringLiteral("4|منبع 4|200|عنوان 200")}));
    // 500 of 4000, of 2000 and of 1000; the office's texts come from the edition's settings.
    EXPECT_EQ(parameter(QStringLiteral("ratio_credit")), QStringLiteral("12/5"));
    // Ratios are percentages with a slash as the decimal mark, and a whole result has no decimals:
    // 500 of 2000 is "25", while 500 of 4000 is "12/5".
    EXPECT_EQ(parameter(QStringLiteral("ratio_allocation")), QStringLiteral("25"));
    EXPECT_EQ(parameter(QStringLiteral("ratio_received")), QStringLiteral("50"));
    const QStringList texts = printedTexts();
    for (const QString &text : QStringList{"خزانه معين استان", "۱۲۳", "اداره كل", "فرم جذب اعتبارات عمراني تا تاريخ",
                                           "12/5", "شماره گزارش : 11"})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();

    // Any other id prints the general template.
    EXPECT_EQ(printed.size(), 1u);
}

// What a print adds up past 64 bits, a footer's or the totals line's, refuses the run before it writes a row, naming
// the sums as that print heads them: the form's totals line of credit alone; the general print's footers of a plan
// and of its source, whose rows the other source's offset in the totals line.
TEST_F(TreasuryAbsorption, SumsAPrintCannotShowRefuseTheRunBeforeItWrites) {
    // One such credit fits a signed 64-bit integer, whose limit is about 9.22e18, but two of them,
    // 1e19, do not.
    const qint64 half = Q_INT64_C(5000000000000000000);
    // `named` lists the pieces the refusal must contain, and `totals` says whether it names the
    // totals line. On the form each source sums to 5e18 and just the total of 1e19 is too large.
    // On the general print the sources sum to 1e19 and -1e19, so the footers are too large while
    // the total is 0.
    const struct {
        const char *name;
        QString edition;
        QList<std::array<qint64, 2>> rows; // source and credit of each row of plan 100
        QStringList named;
        bool totals;
    } cases[] = {
        {"the form's totals line",
         QStringLiteral("zorib"),
         {{3, half}, {4, half}},
         {QStringLiteral("اعتبار (\u206610,000,000,000,000,000,000\u2069)")},
         true},
        {"the general print's footers",
         QStringLiteral("vorn"),
         {{3, half}, {3, half}, {4, -half}, {4, -half}},
         {QStringLiteral("در كد منبع «3» «منبع 3» طرح «100»"), QStringLiteral("كد منبع «4» «منبع 4»"),
          QStringLiteral("-10,000,000,000,000,000,000")},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous case would change the sums.
        emptyTables({"atbar_ablagi"});
        QList<qint64> ids;
        // `ids.size()` is read before the new id is appended, so the projects are P0, P1 and so
        // on. Allocation and received keep their small defaults, which leaves credit as the one
        // sum that is too large.
        for (const auto &[source, credit] : c.rows)
            ids << addRow(QStringLiteral("100"), QStringLiteral("P%1").arg(ids.size()), QString::number(source),
                          credit);
        TreasuryAbsorptionWindow window(context, edition(c.edition));
        window.show();
        // Both lists belong to the fixture and still hold what the previous case left.
        printed.clear();
        messages.clear();
        answerMessage();
        runDates(window, false);
        EXPECT_TRUE(printed.empty());
        ASSERT_EQ(messages.size(), 1);
        // The form's figure is expected between the Unicode isolates U+2066 and U+2069, which keep
        // a number reading left to right inside Persian text.
        for (const QString &part : c.named) EXPECT_TRUE(messages[0].contains(part)) << messages[0].toStdString();
        EXPECT_EQ(messages[0].contains(QStringLiteral("«جمع»")), c.totals) << messages[0].toStdString();
        // A normal run writes both the payments and the sort key, so two nulls show that the
        // refusal came before either write.
        for (const qint64 id : ids) {
            EXPECT_TRUE(stored(id, QStringLiteral("jam_pardakht")).isNull());
            EXPECT_TRUE(stored(id, QStringLiteral("sort")).isNull());
        }
    }
}

// The form's ratios are of the rows' sums, worked out exactly: paid × 10000 of sums that fit 64 bits passes them (it
// used to wrap to the other sign), and the ratio is still true.
TEST_F(TreasuryAbsorption, TheFormRatiosOfSumsWhoseProductsPass64BitsAreExact) {
    // Two rows of 4e18 sum to 8e18, which still fits 64 bits. Paid is 1e18 - 1e17 = 9e17, and 9e17
    // of 8e18 is 11.25 percent. The three bases are equal, so the three ratios are too.
    const qint64 four = Q_INT64_C(4000000000000000000);
    addRow(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("3"), four, four, four);
    addRow(QStringLiteral("200"), QStringLiteral("P2"), QStringLiteral("4"), four, four, four);
    addProjectLine(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("3"), 18,
                   four / 4 - 100'000'000'000'000'000);
    TreasuryAbsorptionWindow window(context, edition(QStringLiteral("zorib")));
    window.show();
    // Prepared in case the run is refused: the message is then answered, and the assertion below
    // shows its text.
    answerMessage();
    runDates(window, false);
    ASSERT_EQ(printed.size(), 1u) << messages.join(u'\n').toStdString();
    for (const char *ratio : {"ratio_credit", "ratio_allocation", "ratio_received"})
        EXPECT_EQ(parameter(QString::fromLatin1(ratio)), QStringLiteral("11/25")) << ratio;
    // `WideAmount` makes the products wide as well: 2.7e19 and 1.8e19 would both overflow a 64-bit
    // integer.
    const WideAmount wide = Q_INT64_C(9000000000000000000);
    EXPECT_EQ(TreasuryAbsorptionRules::ratio(3 * wide, 2 * wide), QStringLiteral("150"));
}

// Plan 100 has rows under sources 3 and 4 and gets a separate line under each. For source 3 the
// credit is 1000 + 10 = 1,010 and the last figure is allocation less paid, 810 - 70 = 740. Source
// 4 has no payments, so those cells are blank and its line ends with 40 - 0 = 40.
TEST_F(TreasuryAbsorption, TheGeneralPrintHasAPlanLineUnderEachSourceOfThePlan) {
    addRow(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("3"), 1000, 800, 600);
    addRow(QStringLiteral("100"), QStringLiteral("P2"), QStringLiteral("3"), 10, 10, 10);
    addRow(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("4"), 50, 40, 30);
    addProjectLine(QStringLiteral("100"), QStringLiteral("P1"), QStringLiteral("3"), 14, 70);
    // The capital letter makes this a different id from "zorib", so the general template is used.
    TreasuryAbsorptionWindow window(context, edition(QStringLiteral("Zorib")));
    window.show();
    runDates(window, false);
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("treasury_general"));
    const QStringList lines = printedLines(report::BandKind::GroupFooter);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("100|عنوان 100|1,010|810|610|70|70|740"),
                                  QStringLiteral("كد منبع 3|منبع 3|1,010|810|610|70|70|740"),
                                  QStringLiteral("100|عنوان 100|50|40|30|40"),
                                  QStringLiteral("كد منبع 4|منبع 4|50|40|30|40")}));
}

// Results are rounded to two decimals and trailing zeros are dropped. A zero base gives an empty
// text, and so does a result that rounds to zero: 1 of 20000 is 0.005 percent and rounds up to
// "0/01", while 1 of 200001 is about 0.0005 percent and gives nothing. The sign is kept, as in
// "-12/5".
TEST(TreasuryRatio, ExactTwoDecimalsAndEmptyWithoutBase) {
    const QList<std::tuple<qint64, qint64, QString>> cases = {
        {500, 4000, "12/5"}, {1, 3, "33/33"}, {2, 3, "66/67"},
        {0, 10, ""},         {5, 0, ""},      {-1, 8, "-12/5"},
        {1, 20000, "0/01"},  {1, 200001, ""}, {Q_INT64_C(9000000000000000000), Q_INT64_C(9000000000000000000), "100"}};
    for (const auto &[paid, base, text] : cases)
        EXPECT_EQ(TreasuryAbsorptionRules::ratio(paid, base), text) << paid << "/" << base;
}
