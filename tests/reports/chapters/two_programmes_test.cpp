// The two-programme balance: its start, its figures from the credit rows and the payment codings, and the close.
#include "chapters_fixture.h"
#include "reports/chapters/two_programmes_window.h"

#include <QTimer>

using namespace vartash;
using namespace vartash::reports::chapters;
using namespace vartash::reports::chapters::testing;

namespace {

class TwoProgrammes : public ChaptersDatabase {
protected:
    // Project and plan are "any" and the source is "9", which none of the credit rows here use: a
    // payment reaches its programme through the coding alone.
    void payment(const QString &coding, const QVariant &cod, qint64 amount, const QString &source = "9") {
        addChapterLine({"any", source, "", cod, amount, "any", QString(), QString(), coding});
    }
    // Reads the last print, so a test must first assert that something was printed; back() on an
    // empty list is undefined.
    QVariant printedParameter(const char *name) const {
        return printed.back().data.parameter(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(TwoProgrammes, StartsAfterASecondPrintsStoredTotalsPlusPaidAndCloses) {
    addProjectRow("30146306100", "2", "P1", 1000000);
    // A second row of the same project and source that holds only an allocation; the programme's
    // credit and allocation are summed over both rows.
    insert("atbar_ablagi", {{"proje", "30146306100"}, {"cod_manb", "2"}, {"barname", "P1"}, {"jam_tajhsis", 400000}});
    addProjectRow("30146306100", "3", "P1", 5555); // another source
    // One project and source under two plans: both rows count, 70 + 30 = 100.
    addProjectRow("301976", "2", "P9", 70);
    addProjectRow("301976", "2", "P8", 30);
    payment("22", 20, 200000);
    // Another source than the line above, yet it counts: 200,000 + 100,000 = 300,000 paid.
    payment("22", 18, 100000, "5");
    payment("22", 166, 9); // not counted here
    payment("26", 170.5, 40);
    payment("26", 176, 15); // subtracted as prepayment
    payment("26", 50.2, 5);
    payment("27", 20, 77777); // no programme's coding

    TwoProgrammesWindow window(context, {});
    window.show();
    auto *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(printed.empty());
    // Called directly instead of waiting out the second. A run prints, closes the window and stops
    // the timer, so the timer cannot start a second print.
    window.run();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(timer->isActive());

    // Stored credit plus paid: 1,000,000 + 300,000. The 5,555 of source 3 is left out.
    EXPECT_EQ(printedParameter("credit1").toLongLong(), 1300000);
    // Stored allocation plus paid: 400,000 + 300,000.
    EXPECT_EQ(printedParameter("allocation1").toLongLong(), 700000);
    EXPECT_EQ(printedParameter("paid1").toLongLong(), 300000);
    // The remainder is the stored total itself, with the paid sum neither added nor taken off.
    EXPECT_EQ(printedParameter("credit_remainder1").toLongLong(), 1000000);
    EXPECT_EQ(printedParameter("allocation_remainder1").toLongLong(), 400000);
    // 40 - 15 + 5 = 30, which makes the credit 100 + 30 = 130 and leaves a remainder of 100.
    EXPECT_EQ(printedParameter("paid2").toLongLong(), 30);
    EXPECT_EQ(printedParameter("credit2").toLongLong(), 130);
    EXPECT_EQ(printedParameter("credit_remainder2").toLongLong(), 100);
    const QStringList texts = printedTexts(report::BandKind::ReportTitle);
    for (const char *text : {"1,300,000", "300,000", "1,000,000", "فصل اول پیمانی تخریب و بازسازی",
                             "شماره گزارش : 15/13", "مانده از تخصیص"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // The balance only reads: no paid figure is stored in the credit rows.
    EXPECT_EQ(amount("SELECT COUNT(*) FROM atbar_ablagi WHERE jam_pardakht IS NOT NULL"), 0);
}

TEST_F(TwoProgrammes, ProgrammesComeFromTheSettings) {
    addProjectRow("777", "4", "P1", 10);
    payment("99", 20, 5);
    // Answers three keys and returns the caller's fallback for the rest, so the second programme
    // keeps its built-in project.
    const SettingReader settings = [](const QString &key, const QVariant &fallback) -> QVariant {
        const QMap<QString, QString> office = {{"TwoProgrammes/programme1_project", "777"},
                                               {"TwoProgrammes/programme1_source", "4"},
                                               {"TwoProgrammes/programme1_coding", "99"}};
        return office.contains(key) ? QVariant(office.value(key)) : fallback;
    };
    const QList<Programme> programmes = twoProgrammes(settings);
    ASSERT_EQ(programmes.size(), 2);
    EXPECT_EQ(programmes[1].project, QStringLiteral("301976"));
    QString error;
    const auto balances = TwoProgrammesRules::compute(db, programmes, &error);
    ASSERT_TRUE(balances) << error.toStdString();
    // Credit 10 plus 5 paid, found through the project, source and coding given in the settings.
    EXPECT_EQ(balances->at(0).credit, 15);
    // A programme with no rows comes out as zero, not as an error.
    EXPECT_EQ(balances->at(1).credit, 0);
}

// Credit and allocation are printed with the paid sum added back: a sum past 64 bits (it used to wrap to the other
// sign) is refused, naming the figure and the programme; the remainders are the stored totals, exact whatever paid.
TEST_F(TwoProgrammes, PrintedFiguresPast64BitsAreRefused) {
    // Fits in 64 bits, whose limit is about 9.22e18, while twice as much does not.
    const qint64 nine = 9'000'000'000'000'000'000;
    const QList<Programme> programmes = {{QStringLiteral("برنامه آزمایشی"), "777", "4", "99"}};
    // Only one figure passes the limit in each case. In the first, credit is 9e18 + 9e18 while
    // allocation is 0 + 9e18 and fits; the second does the same for allocation, below zero.
    const struct {
        qint64 credit, allocation, paid;
        const char *figure;
        const char *sum;
    } cases[] = {{nine, 0, nine, "اعتبار", "18,000,000,000,000,000,000"},
                 {0, -nine, -nine, "تخصیص", "-18,000,000,000,000,000,000"}};
    for (const auto &c : cases) {
        QSqlQuery clear(db);
        ASSERT_TRUE(clear.exec("DELETE FROM atbar_ablagi"));
        ASSERT_TRUE(clear.exec("DELETE FROM zir_form_sabt_hazina"));
        insert("atbar_ablagi",
               {{"proje", "777"}, {"cod_manb", "4"}, {"jam_atabr", c.credit}, {"jam_tajhsis", c.allocation}});
        payment("99", 20, c.paid);
        QString error;
        EXPECT_FALSE(TwoProgrammesRules::compute(db, programmes, &error)) << c.figure;
        for (const QString &part :
             {QString::fromUtf8(c.figure), QStringLiteral("عنوان فصل «برنامه آزمایشی»"), QString::fromLatin1(c.sum)})
            EXPECT_TRUE(error.contains(part)) << error.toStdString();
    }
    // Only the payments are cleared. The last case's credit row stays, with credit 0 and
    // allocation -9e18, and now meets a payment of +9e18.
    QSqlQuery clear(db);
    ASSERT_TRUE(clear.exec("DELETE FROM zir_form_sabt_hazina"));
    payment("99", 20, nine);
    QString error;
    const auto balances = TwoProgrammesRules::compute(db, programmes, &error);
    ASSERT_TRUE(balances) << error.toStdString();
    EXPECT_EQ(balances->at(0).credit, nine);
    // -9e18 + 9e18 = 0 fits, so the run succeeds although its remainder stands near the lower
    // limit.
    EXPECT_EQ(balances->at(0).allocation, 0);
    EXPECT_EQ(balances->at(0).creditRemainder(), 0);
    EXPECT_EQ(balances->at(0).allocationRemainder(), -nine);
}

TEST_F(TwoProgrammes, DatabaseErrorKeepsTheWindowOpen) {
    QSqlQuery query(db);
    // Without the credit table the reading fails: one message is shown, nothing is printed, and
    // the window stays open where a good run would close it.
    ASSERT_TRUE(query.exec("DROP TABLE atbar_ablagi"));
    TwoProgrammesWindow window(context, {});
    window.show();
    answerMessage();
    window.run();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(window.isVisible());
}
