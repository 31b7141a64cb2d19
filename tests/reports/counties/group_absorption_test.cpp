// County-group absorption: stamping, one computation per group copied to its counties, estimated and allocated
// bases, the cumulative groups, and the printed lines.
#include "counties_fixture.h"
#include "reports/counties/group_absorption_window.h"

#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

const QString kAhar = QStringLiteral("اهر"), kQuotedCounty = QStringLiteral("شهر'ی"),
              kKaleybar = QStringLiteral("كليبر");
const QString kD = QStringLiteral("مرند"), kLoose = QStringLiteral("بي گروه"), kUntitled = QStringLiteral("بي عنوان");
const QString kUnknown = QStringLiteral("ناشناس");

class GroupAbsorption : public CountiesDatabase {
protected:
    void SetUp() override {
        CountiesDatabase::SetUp();
        addCounty(1, kAhar, 3, QStringLiteral("گروه سه"));
        addCounty(2, kQuotedCounty, 3, QString());
        addCounty(3, kKaleybar, 3, QStringLiteral("گروه سه"));
        addCounty(4, kD, 2, QStringLiteral("گروه دو"));
        addCounty(5, kLoose);
        addCounty(6, kUntitled, 4);
        // Source "1": province allocation 678 of credit 1000, half of it in group 3.
        addCredit(kAhar, QStringLiteral("1"), {{"jam_atabr", 500}, {"jam_tajhsis", 339}});
        addCredit(kUnknown, QStringLiteral("1"), {{"jam_atabr", 499}, {"jam_tajhsis", 339}});
        addCredit(kD, QStringLiteral("1"), {{"jam_atabr", 1}});
        addCredit(kD, QStringLiteral("57"), {{"jam_tajhsis", 1000000}});
        addCredit(kQuotedCounty, QStringLiteral("2"), {{"jam_atabr", 700}}); // no national allocation anywhere
        addCredit(kKaleybar, QStringLiteral("38"), {{"jam_atabr", 900}, {"jam_tajhsis", 200}});
        addCredit(kKaleybar, QStringLiteral("50"), {{"jam_atabr", 40}, {"jam_tajhsis", 40}});
        addCredit(kAhar, QStringLiteral("57"), {{"jam_atabr", 100}, {"jam_tajhsis", 100}});
        addCountyLine(kAhar, QStringLiteral("1"), 5, 100);
        addCountyLine(kQuotedCounty, QStringLiteral("38"), 5, 50);
        addCountyLine(kKaleybar, QStringLiteral("50"), 5, 70);   // total paid only
        addCountyLine(kKaleybar, QStringLiteral("57"), 5, 1000); // per source only; never in the cumulative "other"
        addCountyLine(kD, QStringLiteral("1"), 5, 9);
        addCredit(kAhar, QString(), {{"jam_atabr", 10}}); // no source: still the group's
        addCountyLine(kQuotedCounty, QString(), 5, 5);
        moved =
            addCountyLine(kAhar, QStringLiteral("38"), 5, 60, QStringLiteral("10200"), QStringLiteral("93/01/01"), 2);
    }

    void run(const char *radio) {
        GroupAbsorptionWindow window(context, [] { return QStringLiteral("وزارت كشور"); });
        window.show();
        window.findChild<QRadioButton *>(QString::fromLatin1(radio))->click();
        window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        ASSERT_TRUE(waitIdle(window));
    }
    QStringList percents(const QString &county, int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i) out << countyValue(county, QStringLiteral("d_manb%1").arg(i)).toString();
        return out;
    }
    qint64 moved = 0;
};

using GroupAbsorptionRun = CountiesDatabase;

} // namespace

TEST_F(GroupAbsorption, PerSourceComputesEachGroupOnceForAllItsCounties) {
    run("RadioButton1");
    // Stamping: the group's lines and credit rows took 3, the line that carried 2 kept it, unknown counties none.
    EXPECT_EQ(amount("SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE goroh = 3"), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT goroh FROM zir_form_sabt_hazina WHERE ID = %1").arg(moved)).toInt(), 2);
    EXPECT_EQ(amount("SELECT COUNT(*) FROM atbar_ablagi WHERE goroh IS NULL"), 1);
    EXPECT_EQ(amount("SELECT COUNT(*) FROM atbar_ablagi WHERE goroh = 3"), 6);

    for (const QString &county : {kAhar, kQuotedCounty, kKaleybar}) {
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("fasl_10100"))), 2250) << county.toStdString();
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("fasl_10200"))), 0);
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("fasl_10300"))), 1225);
        // "1": 67 % of 500 is 335, 100 paid gives 29; "2" has no province allocation; "38" its own allocation 200.
        EXPECT_EQ(percents(county, 9), (QStringList{"29", "", "25", "", "", "", "", "1000", ""}));
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("a_manb1"))), 678);
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("a_manb3"))), 200);
    }
    // Credit 1 at 67 % is a base of 0; the line carrying 2 counts for group 2 ("38" has no allocation there).
    EXPECT_EQ(percents(kD, 2), (QStringList{"", ""}));
    EXPECT_EQ(amountFromVariant(countyValue(kD, QStringLiteral("fasl_10300"))), 69);
    // A county without a group counts for none and the run ends normally.
    EXPECT_EQ(amountFromVariant(countyValue(kLoose, QStringLiteral("fasl_10100"))), 0);
    EXPECT_EQ(amountFromVariant(countyValue(kLoose, QStringLiteral("a_manb1"))), 678);

    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(QStringLiteral("goroh")), (QStringList{"2", "3"}));
    EXPECT_EQ(printedColumn(QStringLiteral("onvan_goroh")), (QStringList{"گروه دو", "گروه سه"}));
    const QStringList texts = printedTexts();
    for (const QString &text : {QStringLiteral("%29"), QStringLiteral("%1000"), QStringLiteral("%"),
                                QStringLiteral("گزارش درصد جذب شهرستان نسبت به تخصيص"), QStringLiteral("وزارت كشور"),
                                QStringLiteral("2,250"), QStringLiteral("شماره گزارش : 7/2")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
}

TEST_F(GroupAbsorption, CumulativeCountsTheAllocationButNotThePaymentsOf57) {
    run("RadioButton2");
    for (const QString &county : {kAhar, kKaleybar}) {
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("fasl_10200"))), 679);
        // Provincial 29; national empty; other: (50 of "38") × 100 div (200 + 100) = 16, "57"'s 1000 not counted.
        EXPECT_EQ(percents(county, 3), (QStringList{"29", "", "16"}));
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("p_manb1"))), 100);
        EXPECT_EQ(amountFromVariant(countyValue(county, QStringLiteral("a_manb3"))), 300);
    }
    // Group 2 paid 60 of "38" against an allocation of 1000000: 0, printed as "%" alone.
    EXPECT_EQ(printedColumn(QStringLiteral("d_manb3")), (QStringList{"0", "16"}));
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("درصد كلي جذب نسبت به تخصيص در شهرستان ها")));
    EXPECT_TRUE(texts.contains(QStringLiteral("%16")));
    EXPECT_FALSE(texts.contains(QStringLiteral("%0")));
}

TEST_F(GroupAbsorption, CreditOfOneSourcePastThe64BitRangeAcrossGroupsStopsTheRunNamingTheSource) {
    // Each group's credit in "47" fits; the province's, their sum, does not.
    const qint64 half = 5'000'000'000'000'000'000;
    addCredit(kAhar, QStringLiteral("47"), {{"jam_atabr", half}});
    addCredit(kD, QStringLiteral("47"), {{"jam_atabr", half}});
    QString error;
    EXPECT_FALSE(GroupAbsorptionRules::run(db, GroupReport::PerSource, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("اعتبار «دو درصد» (\u206610,000,000,000,000,000,000\u2069) در «استان»")))
        << error.toStdString();
    EXPECT_TRUE(countyValue(kAhar, QStringLiteral("fasl_10100")).isNull()); // nothing written
}

// The group numbers go in with the figures: a refused run leaves the credit rows, the expense lines and the county
// rows as they were (it used to stamp the rows first and then say nothing was saved), naming each figure by its
// column's heading in the print; a taken run stamps the unstamped rows of every grouped county, and counts them.
TEST_F(GroupAbsorptionRun, ARefusedRunStampsNothingATakenOneStampsWithItsFigures) {
    const QString a = QStringLiteral("اسكو"), b = QStringLiteral("آذرشهر"), c = QStringLiteral("بناب");
    const struct {
        const char *name;
        GroupReport report;
        std::function<void(CountiesDatabase &)> data;
        QString said; // a figure the refusal names; empty where the run is taken
    } cases[] = {
        {"two counties' credit past the column", GroupReport::PerSource,
         [&](CountiesDatabase &t) {
             for (const QString &county : {a, b})
                 t.addCredit(county, QStringLiteral("1"), {{"jam_atabr", kHalfPastColumn}});
         },
         QStringLiteral("اعتبار (\u20661,800,000,000,000,000,100\u2069) در رديف «3» شهرستان «گروه سه»")},
        {"paid of the other sources past 64 bits", GroupReport::Cumulative,
         [&](CountiesDatabase &t) {
             for (const QString &county : {a, b}) t.addCountyLine(county, QStringLiteral("38"), 18, kHalfPast64Bits);
         },
         QStringLiteral("پرداختی «ساير» (\u206610,000,000,000,000,000,000\u2069) در رديف «3»")},
        {"the province's national allocation past the column", GroupReport::Cumulative,
         [&](CountiesDatabase &t) {
             t.addCredit(b, QStringLiteral("2"), {{"jam_tajhsis", kHalfPastColumn}});
             t.addCredit(c, QStringLiteral("52"), {{"jam_tajhsis", kHalfPastColumn}});
         },
         QStringLiteral("تخصيص «ملي ابلاغي» (\u20661,800,000,000,000,000,000\u2069)")},
        {"the ministry's column past the column", GroupReport::PerSource,
         [&](CountiesDatabase &t) {
             for (const QString &county : {a, b})
                 t.addCredit(county, QStringLiteral("46"), {{"jam_tajhsis", kHalfPastColumn}});
         },
         QStringLiteral("تخصيص «وزارت كشور» (\u20661,800,000,000,000,000,000\u2069) در رديف «3»")},
        {"taken", GroupReport::PerSource, [](CountiesDatabase &) {}, QString()},
    };
    CountiesDatabase &t = *this;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        emptyTables({"shahr", "atbar_ablagi", "zir_form_sabt_hazina"});
        t.addCounty(1, a, 3, QStringLiteral("گروه سه"));
        t.addCounty(2, b, 3);
        t.addCounty(3, c, 5, QStringLiteral("گروه پنج"));
        t.addCredit(a, QStringLiteral("1"), {{"jam_atabr", 100}, {"jam_tajhsis", 50}});
        t.addCredit(c, QStringLiteral("1"), {{"jam_atabr", 100}, {"jam_tajhsis", 50}});
        t.addCredit(kUnknown, QStringLiteral("1"), {{"jam_atabr", 100}});
        t.addCountyLine(b, QStringLiteral("1"), 5, 10);
        t.addCountyLine(a, QStringLiteral("1"), 5, 7, QStringLiteral("10200"), QStringLiteral("93/03/01"), 2);
        k.data(t);
        const QList<QList<QVariantList>> before = {t.tableRows(QStringLiteral("atbar_ablagi")),
                                                   t.tableRows(QStringLiteral("zir_form_sabt_hazina")),
                                                   t.tableRows(QStringLiteral("shahr"))};
        QString error;
        const auto run = GroupAbsorptionRules::run(t.db, k.report, {}, &error, QStringLiteral("وزارت كشور"));
        if (!k.said.isEmpty()) {
            EXPECT_FALSE(run);
            EXPECT_TRUE(error.contains(k.said)) << error.toStdString();
            EXPECT_TRUE(error.endsWith(QStringLiteral("چيزي ثبت نشد"))) << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("منبع"))) << error.toStdString();
            EXPECT_EQ(t.tableRows(QStringLiteral("atbar_ablagi")), before[0]);
            EXPECT_EQ(t.tableRows(QStringLiteral("zir_form_sabt_hazina")), before[1]);
            EXPECT_EQ(t.tableRows(QStringLiteral("shahr")), before[2]);
        } else {
            ASSERT_TRUE(run) << error.toStdString();
            // Read back: the group of each credit row and line by county; the line carrying 2 keeps it.
            const auto groups = [&](const QString &table, const QString &county) {
                QStringList out;
                QSqlQuery q(t.db);
                q.prepare(QStringLiteral("SELECT goroh FROM %1 WHERE %2 = ? ORDER BY ID")
                              .arg(table, table == QLatin1String("atbar_ablagi") ? QStringLiteral("shahrstan")
                                                                                 : QStringLiteral("giranda")));
                q.addBindValue(county);
                EXPECT_TRUE(q.exec());
                while (q.next()) out << q.value(0).toString();
                return out;
            };
            EXPECT_EQ(groups(QStringLiteral("atbar_ablagi"), a), QStringList{"3"});
            EXPECT_EQ(groups(QStringLiteral("atbar_ablagi"), c), QStringList{"5"});
            EXPECT_EQ(groups(QStringLiteral("atbar_ablagi"), kUnknown), QStringList{""});
            EXPECT_EQ(groups(QStringLiteral("zir_form_sabt_hazina"), b), QStringList{"3"});
            EXPECT_EQ(groups(QStringLiteral("zir_form_sabt_hazina"), a), QStringList{"2"});
            // The rows stamped by this run count in its figures: group 3's credit and paid, both counties alike.
            for (const QString &county : {a, b}) {
                EXPECT_EQ(amountFromVariant(t.countyValue(county, QStringLiteral("fasl_10100"))), 100);
                EXPECT_EQ(amountFromVariant(t.countyValue(county, QStringLiteral("fasl_10300"))), 10);
            }
            EXPECT_EQ(amountFromVariant(t.countyValue(c, QStringLiteral("fasl_10300"))), 0);
        }
    }
}

TEST(GroupAbsorptionRules, EstimatedBaseTruncatesTwiceAndIsZeroWithoutProvinceFigures) {
    const struct {
        qint64 groupCredit, allocation, credit, base;
    } cases[] = {{500, 678, 1000, 335},   {1, 678, 1000, 0},
                 {500, 0, 1000, 0},       {500, 678, 0, 0},
                 {-500, 678, 1000, -335}, {4'000'000'000'000'000, 999, 1000, 3'960'000'000'000'000}};
    for (const auto &c : cases)
        EXPECT_EQ(GroupAbsorptionRules::estimatedBase(c.groupCredit, c.allocation, c.credit), c.base) << c.groupCredit;
}
