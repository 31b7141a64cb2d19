// One county held in two letter forms: the county table holds it as a Persian keyboard types it, its project credit
// rows and expense lines as the office's files copied it (Arabic yeh, with and without a blank before the digit).
// Every county report counts the county once, with every one of its rows, and prints it under the county table's
// title; a county held in one form beside it keeps its own figures.
#include "counties/counties_fixture.h"
#include "reports/chapters/treasury_documents_rules.h"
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

// The chapter table, and a project's credit row (source 1, plan 10, every base and chapter 10200 at `credit`) with
// one line of chapter 10200 paying `paid`, both holding the county as `county`.
class CountyProjects : public CountiesDatabase {
protected:
    void SetUp() override {
        CountiesDatabase::SetUp();
        QSqlQuery query(db);
        for (const QString &table : {u"Fosol"_s, u"list_proje"_s})
            ASSERT_TRUE(query.exec(db::createTableSql(*db::findTable(table), db::Dialect::Sqlite)));
        insert(u"Fosol"_s, {{"Cod", u"10200"_s}, {"Fasl", u"پیمانی"_s}});
    }

    void addProject(const QString &project, const QString &county, qint64 credit, qint64 paid) {
        addCredit(county, u"1"_s,
                  {{"proje", project},
                   {"barname", u"10"_s},
                   {"jam_atabr", credit},
                   {"jam_tajhsis", credit},
                   {"jam_daryafti", credit},
                   {"atbar2", credit},
                   {"takhsis2", credit},
                   {"daryafti2", credit}});
        insert(u"zir_form_sabt_hazina"_s, {{"proje", project},
                                           {"barname", u"10"_s},
                                           {"manb", u"1"_s},
                                           {"giranda", county},
                                           {"cod", 5},
                                           {"mablag", paid},
                                           {"riz_fasl", u"10200"_s},
                                           {"tarikh", u"93/04/10"_s}});
    }

    qint64 count(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &value : values) query.addBindValue(value);
        EXPECT_TRUE(query.exec() && query.next()) << sql.toStdString();
        return query.value(0).toLongLong();
    }
};

class CountyLetterForms : public CountyProjects {
protected:
    void SetUp() override {
        CountyProjects::SetUp();
        addCounty(1, kCounty, 1, u"گروه شمال"_s);
        addCounty(2, kOther, 2, u"گروه غرب"_s);
        addProject(u"1001"_s, kProject1001, 13000, 300);
        addProject(u"1003"_s, kProject1003, 1000, 500);
        addProject(u"2001"_s, kOtherStored, 700, 70);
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

// The county table holds «خوي» (code 1, group 1) and «خوی» (code 2, group 2), one name typed twice; «ماکو» (code 3,
// group 3) beside it. Project 1001's rows hold «خوي», project 1010's «خوی» exactly as the second row: every report
// joins both to the first row, each once, and says so; no write gives the second row the first one's figures.
class CountyNameHeldTwice : public CountyProjects {
protected:
    void SetUp() override {
        CountyProjects::SetUp();
        first = addCounty(1, u"خوي"_s, 1, u"گروه شمال"_s);
        second = addCounty(2, u"خوی"_s, 2, u"گروه غرب"_s);
        other = addCounty(3, u"ماکو"_s, 3, u"گروه شرق"_s);
        addProject(u"1001"_s, u"خوي"_s, 13000, 300);
        addProject(u"1010"_s, u"خوی"_s, 1000, 500);
        addProject(u"3001"_s, u"ماکو"_s, 700, 70);
    }

    QVariant stored(const QString &table, const QString &column, qint64 id) {
        QSqlQuery query(db);
        query.prepare(u"SELECT %1 FROM %2 WHERE ID = ?"_s.arg(column, table));
        query.addBindValue(id);
        EXPECT_TRUE(query.exec() && query.next()) << column.toStdString();
        return query.value(0);
    }
    // The notice names both rows of the name, the standing one first, and not the county held once.
    static void namesTheRowsTakenAsOne(const QString &notice) {
        EXPECT_TRUE(notice.contains(u"«خوي» (كد 1) و «خوی» (كد 2)"_s)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(u"زير «خوي» (كد 1)"_s)) << notice.toStdString();
        EXPECT_FALSE(notice.contains(u"ماکو"_s)) << notice.toStdString();
    }

    qint64 first = 0, second = 0, other = 0;
};

TEST_F(CountyNameHeldTwice, everyReportJoinsTheNameToItsFirstRowOnceAndSaysSo) {
    // Hand-computed: «خوي» 14,000 of credit and 800 paid (projects 1001 and 1010), «ماکو» 700 and 70.
    QString error, notice;
    const auto chapters =
        BalanceByChapterRules::runChapters(db, BalanceBase::Credit, std::nullopt, {}, &error, &notice);
    ASSERT_TRUE(chapters) << error.toStdString();
    namesTheRowsTakenAsOne(notice);
    const report::ReportDataset rows = BalanceByChapterRules::chapterRows(*chapters);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, u"Shahr"_s).toString(), u"خوي"_s);
    EXPECT_EQ(rows.value(0, u"jam"_s).toLongLong(), 13200);
    EXPECT_EQ(rows.value(1, u"jam"_s).toLongLong(), 630);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"jam"_s, first)), 13200);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"jam"_s, second)), 0);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10200"_s, second)), 0);

    notice.clear();
    const auto overall = BalanceByChapterRules::runOverall(db, {}, &error, &notice);
    ASSERT_TRUE(overall) << error.toStdString();
    namesTheRowsTakenAsOne(notice);
    const OverallPrint print = BalanceByChapterRules::overallPrint(*overall);
    EXPECT_EQ(print.parameters.value(u"total_credit"_s).toLongLong(), 14700);
    EXPECT_EQ(print.parameters.value(u"total_paid"_s).toLongLong(), 870);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10100"_s, first)), 14000);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_20100"_s, first)), 800);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10100"_s, second)), 0);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_20100"_s, second)), 0);

    notice.clear();
    const auto monthly =
        MonthlyAbsorptionRules::run(db, MonthlyAbsorptionRules::defaultRanges(u"93/05/20"_s), {}, &error, &notice);
    ASSERT_TRUE(monthly) << error.toStdString();
    namesTheRowsTakenAsOne(notice);
    const report::ReportDataset months = MonthlyAbsorptionRules::printRows(*monthly);
    ASSERT_EQ(months.rowCount(), 2);
    EXPECT_EQ(months.value(0, u"fasl_10100"_s).toLongLong(), 14000);
    EXPECT_EQ(months.value(0, u"fasl_10200"_s).toLongLong(), 800);
    EXPECT_EQ(months.value(1, u"fasl_10100"_s).toLongLong(), 700);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10100"_s, first)), 14000);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10200"_s, first)), 800);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10100"_s, second)), 0);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10200"_s, second)), 0);

    // The absorption by county: one line for the name, under the first row's title.
    CountyChoices choices;
    choices.mode = CountyMode::Representatives;
    const auto run = CountyAbsorptionRules::run(db, choices, {}, &error);
    ASSERT_TRUE(run) << error.toStdString();
    namesTheRowsTakenAsOne(run->notice);
    ASSERT_EQ(run->printed.rowCount(), 2);
    EXPECT_EQ(run->printed.value(0, u"shahrstan"_s).toString(), u"خوي"_s);
    EXPECT_EQ(run->printed.value(0, u"atbar"_s).toLongLong(), 14000);

    // The representatives by chapter of the name, typed as the second row holds it: each row of the name once.
    ChapterCriteria criteria;
    criteria.county = u"خوی"_s;
    const auto fosol = ChapterRepresentativeRules::run(db, criteria, &error);
    ASSERT_TRUE(fosol) << error.toStdString();
    EXPECT_EQ(count(u"SELECT atbar FROM Fosol"_s), 14000);
    EXPECT_EQ(count(u"SELECT jam_pardakht FROM Fosol"_s), 800);
}

// The treasury documents of a source take the rows of its title as a name: a title the sources table holds in two
// rows is one source's, and the run names both rows.
TEST_F(CountyNameHeldTwice, theTreasuryDocumentsOfASourceTitleHeldTwiceSayWhichSourcesTheyTookAsOne) {
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(u"DELETE FROM Manb"_s));
    insert(u"Manb"_s, {{"Cod", 1}, {"Manb", u"استاني"_s}});
    insert(u"Manb"_s, {{"Cod", 60}, {"Manb", u"استانی"_s}});
    insert(u"Manb"_s, {{"Cod", 2}, {"Manb", u"ملي"_s}});
    ASSERT_TRUE(
        query.exec(u"UPDATE atbar_ablagi SET onvan_manb = CASE proje WHEN '1010' THEN 'استانی' ELSE 'استاني' END"_s));
    ASSERT_TRUE(query.exec(u"UPDATE zir_form_sabt_hazina SET onvan_manb = CASE proje WHEN '1010' THEN 'استانی' ELSE "
                           "'استاني' END, noe_pardakht = 'اسناد خزانه'"_s));
    chapters::TreasuryDocumentsRequest request{u"استانی"_s, u"اسناد خزانه"_s, u"10"_s};
    QString error, notice;
    const auto rows = chapters::TreasuryDocumentsRules::run(db, request, {}, &error, &notice);
    ASSERT_TRUE(rows) << error.toStdString();
    EXPECT_TRUE(notice.contains(u"«استاني» (كد 1) و «استانی» (كد 60)"_s)) << notice.toStdString();
    EXPECT_FALSE(notice.contains(u"ملي"_s)) << notice.toStdString();
    qint64 paid = 0;
    for (const chapters::TreasuryDocumentsRow &row : *rows) paid += row.total;
    EXPECT_EQ(paid, 870); // every project's lines, each once

    request.sourceTitle = u"ملي"_s;
    notice = u"x"_s;
    ASSERT_TRUE(chapters::TreasuryDocumentsRules::run(db, request, {}, &error, &notice)) << error.toStdString();
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
}

// The group of a name held in two rows with two groups is no group a run may pick: the stamp and the group report
// name both rows and write nothing; once the rows agree, every row of the name takes that one group.
TEST_F(CountyNameHeldTwice, aNameOfTwoGroupsIsToldAndNothingIsStamped) {
    QString error;
    EXPECT_FALSE(GroupAbsorptionRules::stampGroups(db, &error));
    EXPECT_TRUE(error.contains(u"«خوي» (كد 1) گروه 1، «خوی» (كد 2) گروه 2"_s)) << error.toStdString();
    error.clear();
    EXPECT_FALSE(GroupAbsorptionRules::run(db, GroupReport::PerSource, {}, &error));
    EXPECT_TRUE(error.contains(u"«خوي» (كد 1) گروه 1، «خوی» (كد 2) گروه 2"_s)) << error.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM atbar_ablagi WHERE goroh IS NOT NULL"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE goroh IS NOT NULL"_s), 0);
    EXPECT_TRUE(stored(u"shahr"_s, u"fasl_10100"_s, first).isNull());

    QSqlQuery(db).exec(u"UPDATE shahr SET goroh = 1 WHERE ID = %1"_s.arg(second));
    QString notice;
    const auto groups = GroupAbsorptionRules::run(db, GroupReport::PerSource, {}, &error, {}, &notice);
    ASSERT_TRUE(groups) << error.toStdString();
    namesTheRowsTakenAsOne(notice);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10100"_s, first)), 14000);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10300"_s, first)), 800);
    EXPECT_EQ(amountFromVariant(stored(u"shahr"_s, u"fasl_10100"_s, other)), 700);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM atbar_ablagi WHERE goroh = 1 AND proje IN ('1001', '1010')"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE goroh = 1 AND proje IN ('1001', '1010')"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE goroh = 3"_s), 1);
}

} // namespace
