// Expense codes: the kinds, the counted codes, the dates as text, typed codes as text and the detail's total.
#include "analysis_fixture.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/expense_codes_window.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

// Checks the expense codes report through its window. The codes stand in one table and the
// payments in the expense lines; a run adds up the payments of each code, stores the total in the
// code's jam column and prints the codes. RadioButton1 prints this representative list, and
// RadioButton2 prints the lines of one typed code or, when no code is typed, the representative
// list. The checkboxes switch on the project and date criteria, whose values come from the edits,
// and a refused run must leave both the table and the prints as they were.
class ExpenseCodes : public AnalysisDatabase {
public:
    qint64 code(const QString &code, qint64 amount) {
        return insert("cod_hazine",
                      {{"cod_hazine", code}, {"onvan_hazine", QStringLiteral("هزينه ") + code}, {"mablagh", amount}});
    }
    // The default date lies inside the range 93/01/01 to 93/06/31 used below, so a payment falls
    // outside only when a test says so.
    void paid(const QString &expenseCode, double heading, qint64 amount, const QString &date = "93/03/01",
              const QString &project = "P1") {
        line({{"cod_hazine", expenseCode},
              {"onvan_hazine", QStringLiteral("هزينه ") + expenseCode},
              {"cod", heading},
              {"mablag", amount},
              {"tarikh", date},
              {"proje", project}});
    }
    void run(ExpenseCodesWindow &window) {
        click(window, "BitBtn3");
        ASSERT_TRUE(waitIdle(window));
    }
    // Returns a plain number, which cannot tell a null from an amount, so a test for a cleared
    // total reads storedIn itself.
    qint64 jam(qint64 id) { return amountFromVariant(storedIn("cod_hazine", id, "jam")); }
};

} // namespace

TEST_F(ExpenseCodes, WithoutAKindNothingRuns) {
    code("1", 100);
    ExpenseCodesWindow window(context);
    window.show();
    // Neither radio button is chosen, so the run asks for a kind and must stop before printing.
    answerMessage();
    run(window);
    EXPECT_EQ(messages, QStringList{texts::kChooseKind});
    EXPECT_TRUE(printed.empty());
}

TEST_F(ExpenseCodes, RepresentativeCountsTheLegacyTotalPerCodeWithinTheDates) {
    const qint64 a = code("A", 0);
    const qint64 b = code("B", 500);
    const qint64 idle = code("C", 0);
    // The total of A is 7 + 3 = 10: headings 6, 10 and 14 are left out, and the 90 is dated one
    // day past the range. The 3 on 93/06/31 and B's 20 on 93/01/01 show that both end dates are
    // included.
    for (double settled : {6.0, 10.0, 14.0}) paid("A", settled, 1000);
    paid("A", 170, 7);
    paid("A", 1, 3, "93/06/31");
    paid("A", 1, 90, "93/07/01");
    paid("B", 2, 20, "93/01/01");
    ExpenseCodesWindow window(context);
    window.show();
    click(window, "RadioButton1");
    tick(window, "CheckBox5");
    setText(window, "Edit2", "93/01/01");
    setText(window, "Edit3", "93/06/31");
    run(window);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(jam(a), 10) << "6, 10 and 14 add nothing, 170 adds, 93/07/01 is outside";
    EXPECT_EQ(jam(b), 20);
    EXPECT_EQ(jam(idle), 0);
    EXPECT_EQ(printedColumn("cod_hazine"), QStringList({"A", "B"})) << "C has neither amount nor payments";
    // The dates are typed with a two-digit year and printed with four.
    EXPECT_EQ(parameter("t2"), QStringLiteral("1393/01/01"));
    EXPECT_EQ(parameter("t3"), QStringLiteral("1393/06/31"));
    // The dates reach the print as parameters only, and the organisation row keeps the text it had
    // before the run.
    EXPECT_EQ(value("SELECT t2 FROM masolin").toString(), QStringLiteral("stale"));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("شماره گزارش : 12")));

    // Criteria that match no line clear every total.
    tick(window, "CheckBox3");
    // No line belongs to P9, so the totals are cleared. B is still printed because its own amount
    // is 500, while A has an amount of 0 and now no total either.
    setText(window, "Edit9", "P9");
    run(window);
    EXPECT_TRUE(storedIn("cod_hazine", a, "jam").isNull());
    EXPECT_EQ(printedColumn("cod_hazine"), QStringList{"B"});
}

TEST_F(ExpenseCodes, TypedCodesAndDatesAreCheckedAsText) {
    // "012" and "12" are the same number but different codes. Comparing them as numbers would give
    // 5 + 50 = 55 and print both, whereas as text only the 5 counts.
    const qint64 padded = code("012", 0);
    code("12", 0);
    paid("012", 1, 5, "93/03/01", "012");
    paid("12", 1, 50, "93/03/01", "12");
    ExpenseCodesWindow window(context);
    window.show();
    click(window, "RadioButton1");
    tick(window, "CheckBox3");
    setText(window, "Edit9", "012");
    setText(window, "Edit10", "پروژه");
    run(window);
    EXPECT_EQ(jam(padded), 5);
    EXPECT_EQ(printedColumn("cod_hazine"), QStringList{"012"});
    EXPECT_EQ(parameter("t"), texts::kProjectPiece + "012");

    // The 777 is a figure no run would compute here, so finding it afterwards proves that the
    // refused run stopped before its first write.
    QSqlQuery(db).exec(QStringLiteral("UPDATE cod_hazine SET jam = 777 WHERE ID = %1").arg(padded));
    tick(window, "CheckBox5");
    setText(window, "Edit2", "93/01/01");
    answerMessage();
    run(window);
    EXPECT_EQ(messages, QStringList{texts::kDatePrompt});
    EXPECT_EQ(printed.size(), 1u) << "one date only is refused";
    EXPECT_EQ(jam(padded), 777) << "a refused run writes nothing";
}

TEST_F(ExpenseCodes, DetailTotalsOneCodeAndWithoutACodePrintsThisRunsRepresentative) {
    // Only 178 counts in the detail's total, giving 40, though all three lines are listed. The
    // representative leaves out just heading 15 and counts 2.001 as "2", so its total is 1000 + 40
    // = 1040.
    const qint64 a = code("A", 100);
    paid("A", 2.001, 1000); // written "2" but not the number 2
    paid("A", 178, 40);
    paid("A", 15, 1000);
    paid("B", 1, 7);
    ExpenseCodesWindow window(context);
    window.show();
    click(window, "RadioButton2");
    setText(window, "edit8", "A");
    run(window);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(parameter("pardakhti"), QStringLiteral("40"));
    EXPECT_EQ(printedColumn("mablag").size(), 3) << "every line of the code is listed";
    EXPECT_TRUE(printedTexts().contains(QStringLiteral(": ريز كد هزينه A  هزينه A")));

    // RadioButton2 is still chosen, so it is the empty code that leads to the representative list.
    // B has a payment but no row among the codes, so only A is printed.
    setText(window, "edit8", "");
    run(window);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printedColumn("cod_hazine"), QStringList{"A"});
    EXPECT_EQ(jam(a), 1040) << "the representative compares the written code";
}
