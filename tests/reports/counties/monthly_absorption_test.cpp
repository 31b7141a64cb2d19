// Monthly county absorption: the month step, the boxes filled on show, the empty-box refusal, and the figures.
#include "counties_fixture.h"
#include "reports/counties/monthly_absorption_window.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Pairs of boxes, start then end: Edit7 and Edit8 hold the latest month, Edit1 and Edit2 the one
// before, Edit3 and Edit4 the earliest. The expected lists below depend on this order, not on the
// numbers in the names.
const QStringList kBoxes = {"Edit7", "Edit8", "Edit1", "Edit2", "Edit3", "Edit4"};

class MonthlyAbsorption : public CountiesDatabase {
protected:
    // Stores the day before building the window, because showing the window is what fills the
    // boxes from it. The UPDATE has no WHERE, so it holds whichever row is read, and a new window
    // per call keeps no text from an earlier day.
    QStringList boxesShownOn(const QString &dateOfDay) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE masolin SET date = ?"));
        query.addBindValue(dateOfDay);
        EXPECT_TRUE(query.exec());
        MonthlyAbsorptionWindow window(context);
        window.show();
        QStringList texts;
        for (const QString &name : kBoxes) texts << window.findChild<QLineEdit *>(name)->text();
        return texts;
    }
};

} // namespace

// Solar Hijri months: 1 to 6 have 31 days, 7 to 11 have 30, and month 12 has 29, or 30 in a leap
// year. So 93/01 steps back to 92/12/29, while 04/01 gives 03/12/30. Year 00 wraps to 99, not to a
// negative year.
TEST(MonthStep, StepsBackOneCalendarMonthKeepingTwoDigitYearsAndTheLeapRule) {
    const QList<QPair<QString, QStringList>> cases = {
        {"93/05/20", {"93/04/01", "93/04/31"}}, {"93/02/10", {"93/01/01", "93/01/31"}},
        {"93/01/15", {"92/12/01", "92/12/29"}}, {"04/01/10", {"03/12/01", "03/12/30"}},
        {"00/01/15", {"99/12/01", "99/12/30"}}, {"93/08/03", {"93/07/01", "93/07/30"}},
        {"05/01/01", {"04/12/01", "04/12/29"}}};
    for (const auto &c : cases) {
        const auto month = MonthlyAbsorptionRules::previousMonth(c.first);
        // Asserted, not expected, because the next line dereferences the result.
        ASSERT_TRUE(month) << c.first.toStdString();
        EXPECT_EQ((QStringList{month->from, month->to}), c.second) << c.first.toStdString();
    }
    // No month comes back for an empty text, month 13, a letter in the year, dashes for slashes or
    // a four-digit year.
    for (const QString &noDate : {QString(), QStringLiteral("93/13/01"), QStringLiteral("x3/05/01"),
                                  QStringLiteral("93-05-01"), QStringLiteral("1393/05/01")})
        EXPECT_FALSE(MonthlyAbsorptionRules::previousMonth(noDate)) << noDate.toStdString();
}

TEST_F(MonthlyAbsorption, ShowingFillsTheThreeMonthsBeforeTheDateOfTheDay) {
    EXPECT_EQ(boxesShownOn("93/05/20"),
              (QStringList{"93/04/01", "93/04/31", "93/03/01", "93/03/31", "93/02/01", "93/02/31"}));
    // The second step crosses the year: 93/01 is followed by 92/12 with its 29 days, then 92/11
    // with 30.
    EXPECT_EQ(boxesShownOn("93/02/10"),
              (QStringList{"93/01/01", "93/01/31", "92/12/01", "92/12/29", "92/11/01", "92/11/30"}));
    EXPECT_EQ(boxesShownOn("04/02/10"),
              (QStringList{"04/01/01", "04/01/31", "03/12/01", "03/12/30", "03/11/01", "03/11/30"}));
    EXPECT_EQ(boxesShownOn("00/01/15").mid(0, 2), (QStringList{"99/12/01", "99/12/30"}));
    // A one-digit month is no valid date, so all six boxes stay blank instead of holding a guessed
    // range.
    EXPECT_EQ(boxesShownOn("93/5/20"), QStringList(6, QString()));
}

TEST_F(MonthlyAbsorption, AnEmptyBoxIsRefusedAndNothingIsWritten) {
    addCounty(1, QStringLiteral("اهر"));
    // 99 is a marker: a run that went ahead would replace it with the credit of 10 added next.
    QSqlQuery(db).exec(QStringLiteral("UPDATE shahr SET fasl_10100 = 99"));
    addCredit(QStringLiteral("اهر"), QStringLiteral("1"), {{"atbar2", 10}});
    MonthlyAbsorptionWindow window(context);
    window.show();
    auto *range2 = window.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    range2->clear();
    // Set up before the click, since click() runs the button's handler before it returns and the
    // message may come up inside it.
    answerMessage();
    window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    ASSERT_TRUE(waitIdle(window));
    EXPECT_EQ(messages, QStringList{QStringLiteral("لطفا تاریخ را وارد کنید")});
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(amount("SELECT fasl_10100 FROM shahr"), 99);
    // The focus goes to the box that has to be filled, here the end of the second range.
    EXPECT_EQ(window.focusWidget(), range2);
}

TEST_F(MonthlyAbsorption, CreditAndPaidOfTheTwoBuildingChaptersOverTheYearAndEachMonth) {
    // The apostrophe in the second name would break any SQL that pasted the name in unescaped.
    const QString a = QStringLiteral("اهر"), b = QStringLiteral("شهر'ی"), none = QStringLiteral("بي اعتبار");
    addCounty(30, a);
    addCounty(10, b);
    addCounty(20, none);
    // Credit is atbar2 plus atbar3 over the county's rows: 1000 + 500 + 100 = 1600. The 7777 in
    // atbar1 stays out, and the text in the next row's atbar2 counts as 0.
    addCredit(a, QStringLiteral("1"), {{"atbar2", 1000}, {"atbar3", 500}, {"atbar1", 7777}});
    addCredit(a, QStringLiteral("2"), {{"atbar2", "نامعلوم"}, {"atbar3", 100}});
    addCredit(b, QStringLiteral("1"), {{"atbar3", 40}});
    const QString d = QStringLiteral("93/04/31"); // the last day of range 1
    addCountyLine(a, "1", 166, 100, QStringLiteral("10200"), d);
    addCountyLine(a, "1", 50.2, 20, QStringLiteral("10300"), d);
    addCountyLine(a, "1", 110.5, 3, QStringLiteral("10200"), QStringLiteral("93/03/01"));
    addCountyLine(a, "1", 176, 7, QStringLiteral("10200"), QStringLiteral("93/02/31"));
    // After range 1, so it changes the year's paid sum but no month's.
    addCountyLine(a, "1", 50, 2, QStringLiteral("10300"), QStringLiteral("93/05/01"));
    addCountyLine(a, "1", 5, 5000, QStringLiteral("10100"), d);                      // counts nowhere
    addCountyLine(a, "1", 5, 9000, QString(), d);                                    // counts nowhere
    addCountyLine(a + QStringLiteral("ی"), "1", 5, 800, QStringLiteral("10200"), d); // another county
    // Paid without any credit: the figures are written to the county's row, but the print leaves
    // the county out.
    addCountyLine(none, "1", 5, 60, QStringLiteral("10200"), d);

    MonthlyAbsorptionWindow window(context);
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    ASSERT_TRUE(waitIdle(window));

    const auto figures = [this](const QString &county) {
        QList<qint64> out;
        for (const char *c : {"fasl_10100", "fasl_10200", "fasl_10300", "fasl_20100", "fasl_30100"})
            out << amountFromVariant(countyValue(county, QString::fromLatin1(c)));
        return out;
    };
    // Credit, paid over the year, then paid in ranges 1, 2 and 3. Kinds 166, 50.2 and 110.5 add
    // while 176 and 50 subtract: 100 + 20 + 3 - 7 - 2 = 114, with 100 + 20 = 120 in range 1.
    EXPECT_EQ(figures(a), (QList<qint64>{1600, 114, 120, 3, -7}));
    EXPECT_EQ(figures(b), (QList<qint64>{40, 0, 0, 0, 0}));
    EXPECT_EQ(figures(none), (QList<qint64>{0, 60, 60, 0, 0})); // written, not listed
    ASSERT_EQ(printed.size(), 1u);
    // By code, though 30 was added before 10.
    EXPECT_EQ(printedColumn(QStringLiteral("cod")), (QStringList{"10", "30"}));
    const QStringList texts = printedTexts();
    // A slash is the decimal mark here. 1600 - 114 = 1,486 remains, 92.875% of the credit, shown
    // as 92/88; the county with nothing paid keeps 100. 93/05 is no date but the totals line:
    // (1640 - 114) / 1640 = 93.05%, which leaves out the 60 paid by the unlisted county.
    for (const QString &text :
         {QStringLiteral("100"), QStringLiteral("92/88"), QStringLiteral("93/05"), QStringLiteral("1,486"),
          QStringLiteral("گزارش براساس اعتبار و پرداختی یمانی امانی"), QStringLiteral("شماره گزارش : 15/14")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();
}
