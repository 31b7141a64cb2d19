// One county held in two letter forms: the county table holds it as a Persian keyboard types it, its project credit
// rows and expense lines as the office's files copied it (Arabic yeh, with and without a blank before the digit).
// Every county report counts the county once, with every one of its rows, and prints it under the county table's
// title; a county held in one form beside it keeps its own figures.
#include "counties/counties_fixture.h"
#include "reports/counties/balance_by_chapter_rules.h"
#include "reports/counties/group_absorption_rules.h"
#include "reports/counties/monthly_absorption_rules.h"
#include "reports/counties_years/chapter_representative_rules.h"
#include "reports/counties_years/county_absorption_rules.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kCounty = u"ناحیه۲ ارومیه"_s;       // as the county table holds it
const QString kProject1001 = u"ناحيه ۲ اروميه"_s; // as the rows of project 1001 hold it
const QString kProject1003 = u"ناحيه۲ اروميه"_s;  // as the rows of project 1003 hold it
const QString kOther = u"خوی"_s;
const QString kOtherStored = u"خوي"_s;

class CountyLetterForms : public CountiesDatabase {
protected:
    void SetUp() override {
        CountiesDatabase::SetUp();
        QSqlQuery query(db);
        for (const QString &table : {u"Fosol"_s, u"list_proje"_s})
            ASSERT_TRUE(query.exec(db::createTableSql(*db::findTable(table), db::Dialect::Sqlite)));
        insert(u"Fosol"_s, {{"Cod", u"10200"_s}, {"Fasl", u"پیمانی"_s}});
        addCounty(1, kCounty, 1, u"گروه شمال"_s);
        addCounty(2, kOther, 2, u"گروه غرب"_s);
        const auto credit = [this](const QString &project, const QString &county, qint64 amount) {
            addCredit(county, u"1"_s,
                      {{"proje", project},
                       {"barname", u"10"_s},
                       {"jam_atabr", amount},
                       {"jam_tajhsis", amount},
                       {"jam_daryafti", amount},
                       {"atbar2", amount},
                       {"takhsis2", amount},
                       {"daryafti2", amount}});
        };
        credit(u"1001"_s, kProject1001, 13000);
        credit(u"1003"_s, kProject1003, 1000);
        credit(u"2001"_s, kOtherStored, 700);
        const auto line = [this](const QString &project, const QString &county, qint64 amount) {
            insert(u"zir_form_sabt_hazina"_s, {{"proje", project},
                                               {"barname", u"10"_s},
                                               {"manb", u"1"_s},
                                               {"giranda", county},
                                               {"cod", 5},
                                               {"mablag", amount},
                                               {"riz_fasl", u"10200"_s},
                                               {"tarikh", u"93/04/10"_s}});
        };
        line(u"1001"_s, kProject1001, 300);
        line(u"1003"_s, kProject1003, 500);
        line(u"2001"_s, kOtherStored, 70);
    }

    qint64 count(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &value : values) query.addBindValue(value);
        EXPECT_TRUE(query.exec() && query.next()) << sql.toStdString();
        return query.value(0).toLongLong();
    }
};

TEST_F(CountyLetterForms, everyCountyReportCountsTheCountyOnceWithAllItsRows) {
    QString error;
    // The balance by chapter: the credit less what was paid, whole and in chapter 10200.
    const auto chapters = BalanceByChapterRules::runChapters(db, BalanceBase::Credit, std::nullopt, {}, &error);
    ASSERT_TRUE(chapters) << error.toStdString();
    ASSERT_EQ(chapters->size(), 2);
    EXPECT_EQ(chapters->at(0).jam, 14000 - 800);
    EXPECT_EQ(chapters->at(0).chapters.value(0), 14000 - 800);
    EXPECT_EQ(chapters->at(1).jam, 700 - 70);
    EXPECT_EQ(amountFromVariant(countyValue(kCounty, u"jam"_s)), 14000 - 800);

    // Its overall mode: the provincial credit and what it paid, and the group lines and totals of the print.
    const auto overall = BalanceByChapterRules::runOverall(db, {}, &error);
    ASSERT_TRUE(overall) << error.toStdString();
    EXPECT_EQ(overall->at(0).provincialCredit, 14000);
    EXPECT_EQ(overall->at(0).paidProvincial, 800);
    const OverallPrint print = BalanceByChapterRules::overallPrint(*overall);
    ASSERT_EQ(print.rows.rowCount(), 2);
    EXPECT_EQ(print.rows.value(0, u"credit"_s).toLongLong(), 14000);
    EXPECT_EQ(print.rows.value(0, u"paid"_s).toLongLong(), 800);
    EXPECT_EQ(print.parameters.value(u"total_credit"_s).toLongLong(), 14700);
    EXPECT_EQ(print.parameters.value(u"total_paid"_s).toLongLong(), 870);

    // The monthly report of the contractual and trust chapters: the year and the month before 93/05/20.
    const auto monthly =
        MonthlyAbsorptionRules::run(db, MonthlyAbsorptionRules::defaultRanges(u"93/05/20"_s), {}, &error);
    ASSERT_TRUE(monthly) << error.toStdString();
    ASSERT_EQ(monthly->size(), 2);
    EXPECT_EQ(monthly->at(0).credit, 14000);
    EXPECT_EQ(monthly->at(0).paid, 800);
    EXPECT_EQ(monthly->at(0).inRange[0], 800);
    EXPECT_EQ(monthly->at(1).paid, 70);

    // The groups by source: every row of the county counts for its group, and is stamped with it.
    const auto groups = GroupAbsorptionRules::run(db, GroupReport::PerSource, {}, &error);
    ASSERT_TRUE(groups) << error.toStdString();
    EXPECT_EQ(groups->at(0).figures.credit, 14000);
    EXPECT_EQ(groups->at(0).figures.paid, 800);
    EXPECT_EQ(groups->at(1).figures.paid, 70);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM atbar_ablagi WHERE goroh = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE goroh = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE goroh = 2"_s), 1);

    // The representative by chapter of the county, typed as the county table holds it.
    ChapterCriteria criteria;
    criteria.county = kCounty;
    const auto fosol = ChapterRepresentativeRules::run(db, criteria, &error);
    ASSERT_TRUE(fosol) << error.toStdString();
    ASSERT_EQ(fosol->size(), 1);
    EXPECT_EQ(fosol->at(0).atbar, 14000);
    EXPECT_EQ(fosol->at(0).paid.jam_pardakht(), 800);
    EXPECT_EQ(count(u"SELECT atbar FROM Fosol"_s), 14000);
}

// The absorption by county prints one line per county in its representatives' mode, and one county group in its
// project mode, under the county table's title; the stored rows keep their own spelling.
TEST_F(CountyLetterForms, theAbsorptionByCountyPrintsTheCountyOnceUnderItsTitle) {
    const auto printedCounties = [this](CountyMode mode) {
        CountyChoices choices;
        choices.mode = mode;
        QString error;
        const auto run = CountyAbsorptionRules::run(db, choices, {}, &error);
        EXPECT_TRUE(run) << error.toStdString();
        QList<QPair<QString, qint64>> lines; // county, credit
        if (!run) return lines;
        for (int r = 0; r < run->printed.rowCount(); ++r)
            lines.append(
                {run->printed.value(r, u"shahrstan"_s).toString(), run->printed.value(r, u"atbar"_s).toLongLong()});
        return lines;
    };
    const QList<QPair<QString, qint64>> representatives = {{kOther, 700}, {kCounty, 14000}};
    EXPECT_EQ(printedCounties(CountyMode::Representatives), representatives);
    const QList<QPair<QString, qint64>> projects = {{kOther, 700}, {kCounty, 13000}, {kCounty, 1000}};
    EXPECT_EQ(printedCounties(CountyMode::ByProject), projects);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM atbar_ablagi WHERE shahrstan = ?"_s, {kProject1001}), 1);
}

} // namespace
