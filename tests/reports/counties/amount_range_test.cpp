// The county reports add their figures exactly: a sum or remainder past 64 bits (it used to wrap to an 18-digit
// figure of the other sign, which the columns take) stops the run, naming the figure and the county or group, and no
// county row changes.
#include "counties_fixture.h"
#include "reports/counties/balance_by_chapter_rules.h"
#include "reports/counties/group_absorption_rules.h"
#include "reports/counties/monthly_absorption_rules.h"
#include "sums_in_any_order.h"

#include <functional>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// One such amount fits in 64 bits, two do not: 18e18 is past the limit of about 9.22e18 and would
// wrap to -446,744,073,709,551,616.
constexpr qint64 kNine = 9'000'000'000'000'000'000;

class CountyAmountRange : public CountiesDatabase {
protected:
    // Every report column of every county row.
    QString countyRows() {
        QSqlQuery query(db);
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The
        // order by ID keeps two snapshots comparable as plain text.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM shahr ORDER BY ID")));
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c) values << query.value(c).toString();
            rows << values.join(u'|');
        }
        return rows.join(u'\n');
    }
    // Looks for each part on its own, so neither their order nor the wording between them is
    // checked.
    static void expectNamed(const QString &error, const QStringList &parts) {
        for (const QString &part : parts) EXPECT_TRUE(error.contains(part)) << error.toStdString();
    }
};

} // namespace

TEST_F(CountyAmountRange, RunsPast64BitsAreRefusedAndNothingWritten) {
    // One refusal: data fills the emptied tables through the fixture, run starts one report and
    // tells whether it gave a result, and named holds the texts the error must contain.
    struct Case {
        const char *name;
        std::function<void(CountyAmountRange &)> data;
        std::function<bool(const QSqlDatabase &, QString *)> run;
        QStringList named;
    };
    const QString x = QStringLiteral("شهر ایکس");
    const QList<Case> cases = {
        {"balance: credit less paid",
         [&](CountyAmountRange &t) {
             // -9e18 less 9e18 paid gives -18e18, so the lower limit is tested and not only the
             // upper one.
             t.addCredit(x, "1", {{"jam_atabr", -kNine}});
             t.addCountyLine(x, "1", 5, kNine);
         },
         [](const QSqlDatabase &db, QString *error) {
             return BalanceByChapterRules::runChapters(db, BalanceBase::Credit, std::nullopt, {}, error).has_value();
         },
         {QStringLiteral("مانده در كل"), QStringLiteral("رديف «1» شهرستان «%1»").arg(x),
          "-18,000,000,000,000,000,000"}},
        {"balance: a chapter's credit less paid",
         [&](CountyAmountRange &t) {
             // Here the credit sits in atbar2 and the payment in chapter 10200, so it is that
             // chapter's remainder that fails and is named, not the total's.
             t.addCredit(x, "1", {{"atbar2", -kNine}});
             t.addCountyLine(x, "1", 5, kNine, QStringLiteral("10200"));
         },
         [](const QSqlDatabase &db, QString *error) {
             return BalanceByChapterRules::runChapters(db, BalanceBase::Credit, std::nullopt, {}, error).has_value();
         },
         {QStringLiteral("مانده فصل 10200"), QStringLiteral("رديف «1» شهرستان «%1»").arg(x),
          "-18,000,000,000,000,000,000"}},
        {"overall: provincial credit over sources",
         [&](CountyAmountRange &t) {
             // Sources 1 and 47 both count as provincial: each credit fits alone, and their sum is
             // refused.
             t.addCredit(x, "1", {{"jam_atabr", kNine}});
             t.addCredit(x, "47", {{"jam_atabr", kNine}});
         },
         [](const QSqlDatabase &db, QString *error) {
             return BalanceByChapterRules::runOverall(db, {}, error).has_value();
         },
         {QStringLiteral("اعتبار"), QStringLiteral("رديف «1» شهرستان «%1»").arg(x), "18,000,000,000,000,000,000"}},
        {"overall: provincial paid over sources",
         [&](CountyAmountRange &t) {
             // The same for payments, through sources 1 and 54.
             t.addCountyLine(x, "1", 5, kNine);
             t.addCountyLine(x, "54", 5, kNine);
         },
         [](const QSqlDatabase &db, QString *error) {
             return BalanceByChapterRules::runOverall(db, {}, error).has_value();
         },
         {QStringLiteral("پرداختی استانی"), QStringLiteral("رديف «1» شهرستان «%1»").arg(x),
          "18,000,000,000,000,000,000"}},
        {"monthly: credit of both chapters",
         [&](CountyAmountRange &t) {
             // A single row is enough here: the report adds the credits of two chapters, atbar2
             // and atbar3.
             t.addCredit(x, "1", {{"atbar2", kNine}, {"atbar3", kNine}});
         },
         [](const QSqlDatabase &db, QString *error) {
             return MonthlyAbsorptionRules::run(db, MonthlyAbsorptionRules::defaultRanges(QStringLiteral("93/05/20")),
                                                {}, error)
                 .has_value();
         },
         {QStringLiteral("اعتبار پیمانی+ امانی"), QStringLiteral("نام شهرستان «%1»").arg(x),
          "18,000,000,000,000,000,000"}},
        {"group: paid over sources",
         [&](CountyAmountRange &t) {
             // Both lines carry group 1, so the sum that fails is the group's and the error names
             // the group instead of the county.
             t.addCountyLine(x, "1", 5, kNine, QStringLiteral("10200"), QStringLiteral("93/03/01"), 1);
             t.addCountyLine(x, "2", 5, kNine, QStringLiteral("10200"), QStringLiteral("93/03/01"), 1);
         },
         [](const QSqlDatabase &db, QString *error) {
             return GroupAbsorptionRules::run(db, GroupReport::Cumulative, {}, error).has_value();
         },
         {QStringLiteral("پرداختی"), QStringLiteral("رديف «1» شهرستان «گروه یک»"), "18,000,000,000,000,000,000"}},
        {"group: the province's allocation over a column's sources",
         [&](CountyAmountRange &t) {
             // The two allocations carry different groups, so neither group passes the limit by
             // itself. Only the province's figure adds them up, hence the province in the error.
             t.addCredit(x, "1", {{"jam_tajhsis", kNine}}, 1);
             t.addCredit(x, "47", {{"jam_tajhsis", kNine}}, 2);
         },
         [](const QSqlDatabase &db, QString *error) {
             return GroupAbsorptionRules::run(db, GroupReport::Cumulative, {}, error).has_value();
         },
         {QStringLiteral("تخصيص «استانی»"), QStringLiteral("«استان»"), "18,000,000,000,000,000,000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSqlQuery clear(db);
        // Each case must stand alone: amounts left from the one before would push other sums past
        // the limit and change which figure is named.
        for (const char *table : {"shahr", "atbar_ablagi", "zir_form_sabt_hazina"})
            ASSERT_TRUE(clear.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        addCounty(1, x, 1, QStringLiteral("گروه یک"));
        c.data(*this);
        // Taken after the data is in place, so that any difference found later comes from the run.
        const QString before = countyRows();
        QString error;
        EXPECT_FALSE(c.run(db, &error));
        expectNamed(error, c.named);
        EXPECT_EQ(countyRows(), before);
    }
}

// The overall print adds its group and summary figures exactly; a percentage is printed with every digit, however
// small the credit.
TEST_F(CountyAmountRange, OverallPrintRefusesSumsPast64Bits) {
    // Builds a county's figures in memory: overallPrint works on a list of results and needs no
    // table.
    const auto county = [](qint64 group, qint64 credit, qint64 provincial) {
        CountyOverall c;
        c.county.group = group;
        c.provincialCredit = credit;
        c.paidProvincial = provincial;
        return c;
    };
    // The first case fails on 100 times the credit: 1e17 x 100 = 1e19. In the second, two counties
    // of group 1 add up to 18e18 inside their group. In the third, groups 1 and 2 hold 9e18 each
    // and fit, and only the summary over both fails.
    const struct {
        const char *name;
        QVector<CountyOverall> counties;
        QStringList named;
    } cases[] = {
        {"the share divisor", {county(1, 100'000'000'000'000'000, 0)}, {"10,000,000,000,000,000,000"}},
        {"a group's paid",
         {county(1, 1, kNine), county(1, 1, kNine)},
         {QStringLiteral("پرداختی استانی"), QStringLiteral("رديف «1»"), "18,000,000,000,000,000,000"}},
        {"the summary's paid",
         {county(1, 1, kNine), county(2, 1, kNine)},
         {QStringLiteral("پرداختی استانی"), QStringLiteral("«جمع»"), "18,000,000,000,000,000,000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OverallPrint print = BalanceByChapterRules::overallPrint(c.counties);
        expectNamed(print.error, c.named);
        // A refused print carries no rows and no parameters, so the groups that did fit do not
        // appear as a partial report.
        EXPECT_EQ(print.rows.rowCount(), 0);
        EXPECT_TRUE(print.parameters.isEmpty());
    }
    const OverallPrint print = BalanceByChapterRules::overallPrint({county(1, 1, kNine)});
    EXPECT_TRUE(print.error.isEmpty()) << print.error.toStdString();
    // 9e18 paid against a credit of 1 is 9e18 x 100 = 9e20 percent. The percentage itself is past
    // 64 bits, though both of its inputs fit.
    EXPECT_EQ(print.rows.value(0, "pct_provincial").toString(), QStringLiteral("% 900000000000000000000"));
    // -9e18 x 100 / 3 = -3e20: the same holds below zero.
    EXPECT_EQ(BalanceByChapterRules::absorptionText(-kNine, 3), QStringLiteral("% -300000000000000000000"));
}

// A group's credit and paid over the credit rows and lines of its sources come to the same figure in every order of
// the sources: written when it fits the county row's column, refused naming what does not fit otherwise (the figure
// and the group past 64 bits, the column within them), never decided by the source at which a sum passes 64 bits.
TEST_F(CountyAmountRange, AGroupsSumsAreTheSameInEveryOrderOfItsSources) {
    const QString x = QStringLiteral("شهر ایکس");
    // Takes each listed sum through each order of its terms. With terms such as 9e18, 9e18 and
    // -9e18, a running 64-bit total would overflow in one order and not in another, though the sum
    // is always 9e18.
    for (const vartash::testing::SumInAnyOrder &c : vartash::testing::sumsInAnyOrder())
        for (const QList<qint64> &order : vartash::testing::everyOrder(c.terms)) {
            // The terms go into the trace, so a failure tells which order broke.
            QStringList terms;
            for (qint64 term : order) terms << QString::number(term);
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.what), terms.join(u' ')).toStdString());
            QSqlQuery clear(db);
            for (const char *table : {"shahr", "atbar_ablagi", "zir_form_sabt_hazina"})
                ASSERT_TRUE(clear.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
            addCounty(1, x, 1, QStringLiteral("گروه یک"));
            for (qsizetype i = 0; i < order.size(); ++i) {
                // Each term gets a source of its own, so that adding over the sources is what
                // brings the terms together.
                const QString source = QString::number(101 + i); // in no column of the report
                // The same term is entered as credit and as payment, which makes the group's two
                // figures equal and lets one expected sum check both.
                addCredit(x, source, {{"jam_atabr", order[i]}}, 1);
                addCountyLine(x, source, 5, order[i], QStringLiteral("10200"), QStringLiteral("93/03/01"), 1);
            }
            const QString before = countyRows();
            QString error;
            const auto run = GroupAbsorptionRules::run(db, GroupReport::Cumulative, {}, &error);
            // The exact sum alone decides which outcome is expected, never the order, so all
            // orders of one set of terms must end alike.
            if (fitsAmountColumn(c.sum)) {
                ASSERT_TRUE(run) << error.toStdString();
                EXPECT_EQ(countyValue(x, QStringLiteral("fasl_10100")).toLongLong(), qint64(c.sum));
                EXPECT_EQ(countyValue(x, QStringLiteral("fasl_10300")).toLongLong(), qint64(c.sum));
                continue;
            }
            EXPECT_FALSE(run);
            // Formatted from the wide sum, since a refused total may not fit in a qint64.
            expectNamed(error, {QStringLiteral("اعتبار"), QStringLiteral("رديف «1»"), formatWideAmount(c.sum, u"#,")});
            // Compared with the snapshot taken before the run: a refusal leaves the county rows as
            // they were.
            EXPECT_EQ(countyRows(), before);
        }
}

// Keys whose sums do not fit are listed in the order the report prints them, the same at every run: groups by
// their numbers, whatever order the sums come in.
TEST_F(CountyAmountRange, KeysPast64BitsAreListedInPrintOrder) {
    const QString x = QStringLiteral("شهر ایکس");
    addCounty(1, x, 1, QStringLiteral("گروه یک"));
    // Two lines of 9e18 take each group to 18e18. The groups are entered out of order, and include
    // 2 and 3 beside 11, 12, 20 and 30 so that sorting by number differs from sorting as text,
    // which would put 11 before 2.
    for (const qint64 group : {9, 11, 2, 20, 3, 1, 12, 30})
        for (int line = 0; line < 2; ++line)
            addCountyLine(x, QStringLiteral("1"), 5, kNine, QStringLiteral("10200"), QStringLiteral("93/03/01"), group);
    // Group 40 fails through credit rows and not payments, which gives the message its last and
    // differently worded entry.
    for (int row = 0; row < 2; ++row) addCredit(x, QStringLiteral("1"), {{"jam_atabr", kNine}}, 40);
    const QString before = countyRows();
    QString error;
    EXPECT_FALSE(GroupAbsorptionRules::run(db, GroupReport::Cumulative, {}, &error));
    // Only group 1 has a county: the other groups' lines make no line of the print, and are told as lines stamped
    // with a group no county has.
    QStringList keys = {QStringLiteral("پرداختی «استانی» در رديف «1» شهرستان «گروه یک»")};
    // Numeric order, not the order of entry above.
    for (const qint64 group : {2, 3, 9, 11, 12, 20, 30})
        keys << QStringLiteral("پرداختی «استانی» در هزينه هاي ثبت شده با گروه «%1» كه هيچ شهرستاني ندارد").arg(group);
    keys << QStringLiteral(
        "اعتبار يا تخصيص «استانی» در رديف هاي اعتبار ثبت شده با گروه «40» كه هيچ شهرستاني ندارد و در "
        "ارقام استان شمرده مي شوند");
    // Joined into one text with its closing full stop, so a single check covers the wording, the
    // order and that nothing stands between the entries or after the last one.
    EXPECT_TRUE(error.contains(keys.join(QStringLiteral("؛ ")) + u'.')) << error.toStdString();
    // Group 2 has no county and so no line in the print; naming it as a numbered row would send
    // the reader to a row that does not exist.
    EXPECT_FALSE(error.contains(QStringLiteral("رديف «2»"))) << error.toStdString();
    EXPECT_EQ(countyRows(), before);
}
