// The yearly analysis: each code in its sets, the stored row, the openers' hand-over, the print and the colours.
#include "analysis_fixture.h"
#include "reports/analysis/analysis_reports.h"
#include "reports/analysis/yearly_analysis_window.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

// Checks how the yearly analysis turns expense lines into the single row of `analiz_sanavati`, and
// how that row reaches the window's edits and the print. The tests insert lines, open the window
// by project or by contract, directly or through the registry, and read the stored columns back.
// Since every run overwrites the same row, a check has to follow the run it is about, before the
// next one starts.
class YearlyAnalysis : public AnalysisDatabase {
public:
    // Opens the window as the cover sheet does and runs the analysis once.
    std::unique_ptr<YearlyAnalysisWindow> open(const QVariantMap &values) {
        auto window = std::make_unique<YearlyAnalysisWindow>(analysis);
        // The options go in before analyse(), which takes the project or contract to filter by
        // from them.
        window->applyOpenOptions({true, false, values});
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns the window.
        EXPECT_TRUE(window->analyse());
        return window;
    }
    // The column name is put into the SQL text because a name cannot be bound as a value. No WHERE
    // is needed, as the table holds one row.
    qint64 column(const QString &name) { return amount(QStringLiteral("SELECT %1 FROM analiz_sanavati").arg(name)); }
    QVariantMap byProject(const QString &project) {
        return {{"caller", "TForm85"},    {"mode", "project"}, {"proje", project},
                {"onvan_proje", "عنوان"}, {"tarh", "T1"},      {"onvan_tarh", "طرح"}};
    }
};

// The code is a variant so that whole codes such as 116 and fractional ones such as 116.2 fit in
// one table.
struct CodeCase {
    QVariant code;
    QList<QPair<QString, qint64>> expected; // every other amount column stays 0
};

} // namespace

TEST_F(YearlyAnalysis, EachCodeFillsItsSetsAndTotals) {
    // Every line carries 1000, so sign and size show the rule. Code 70 counts on both the `_s` and
    // the `_j` side and totals 2000, 48.1 and 91 are subtracted, and 116 moves nothing although
    // 116.2 does.
    const QList<CodeCase> cases = {
        {70,
         {{"sorat_s", 1000},
          {"sorat_j", 1000},
          {"sorat_jam", 2000},
          {"sum_sanavati", 1000},
          {"sum_jary", 1000},
          {"sum_sum", 2000}}},
        {116, {}},
        {116.2, {{"tadil_s", 1000}, {"tadil_jam", 1000}, {"sum_sanavati", 1000}, {"sum_sum", 1000}}},
        {115, {{"sorat_s", 1000}, {"sorat_jam", 1000}, {"sum_sanavati", 1000}, {"sum_sum", 1000}}},
        {115.3, {{"sorat_s", 1000}, {"sorat_jam", 1000}, {"sum_sanavati", 1000}, {"sum_sum", 1000}}},
        {48.1, {{"pish_s", -1000}, {"pish_sum", -1000}, {"sum_sanavati", -1000}, {"sum_sum", -1000}}},
        {91, {{"pish_j", -1000}, {"pish_sum", -1000}, {"sum_jary", -1000}, {"sum_sum", -1000}}},
        {160, {{"arzesh_afzode_j", 1000}, {"arzesh_afzode_sum", 1000}, {"sum_jary", 1000}, {"sum_sum", 1000}}},
        {160.1, {{"arzesh_afzode_s", 1000}, {"arzesh_afzode_sum", 1000}, {"sum_sanavati", 1000}, {"sum_sum", 1000}}},
        {19, {{"sayer_j", -1000}, {"sayer_sum", -1000}, {"sum_jary", -1000}, {"sum_sum", -1000}}},
        {5.5, {{"tafavot_m_j_", 1000}, {"tafavot_sum", 1000}, {"sum_jary", 1000}, {"sum_sum", 1000}}},
        {180.1, {{"sod_s", 1000}, {"sod_jam", 1000}, {"sum_sanavati", 1000}, {"sum_sum", 1000}}},
    };
    for (const CodeCase &c : cases) {
        // Without this the lines of earlier cases would add up in the figures of the current one.
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        line({{"proje", "P1"}, {"cod", c.code}, {"mablag", 1000}});
        // The returned window is dropped at once; only the row it stored is examined.
        open(byProject("P1"));
        QHash<QString, qint64> expected;
        for (const auto &[name, value] : c.expected) expected.insert(name, value);
        for (const QString &name : YearlyAnalysisRules::amountColumns()) {
            if (name == QStringLiteral("sayer_s")) continue;
            // A column that the case does not list comes back from the hash as 0, so the check
            // also catches amounts that land in a wrong column.
            EXPECT_EQ(column(name), expected.value(name))
                << c.code.toString().toStdString() << " " << name.toStdString();
        }
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM analiz_sanavati").toInt(), 1) << "every run overwrites the one row";
}

TEST_F(YearlyAnalysis, StockAccountMovesNoTotalAndTheKeyIsExactText) {
    line({{"proje", "012"}, {"cod", 158}, {"mablag", 1000}});
    // Code 158 adds to the stock and 159 takes from it: 1000 - 400 = 600.
    line({{"proje", "012"}, {"cod", 159}, {"mablag", 400}});
    // This line and the next would slip in if the key were compared as a number or with its
    // trailing space trimmed, and would leave 7 or 9 in another column.
    line({{"proje", "12"}, {"cod", 1}, {"mablag", 7}});
    line({{"proje", "012 "}, {"cod", 1}, {"mablag", 9}});
    auto window = open(byProject("012"));
    EXPECT_EQ(column("mojodi_jensi"), 600);
    for (const QString &name : YearlyAnalysisRules::amountColumns())
        if (name != QStringLiteral("mojodi_jensi")) {
            EXPECT_EQ(column(name), 0) << name.toStdString() << ": the stock moves no total; \"12\" and \"012 \" are "
                                       << "other projects";
        }
    EXPECT_EQ(value("SELECT proje FROM analiz_sanavati").toString(), QStringLiteral("012"));
    EXPECT_EQ(value("SELECT tarh FROM analiz_sanavati").toString(), QStringLiteral("T1"));
    EXPECT_EQ(window->edit("mojodi_jensi")->text(), QStringLiteral("600"));
    EXPECT_EQ(window->edit("mojodi_jensi_2")->text(), QStringLiteral("600"));
}

TEST_F(YearlyAnalysis, CoverSheetByContractFiltersByContractAndPrintsItsCompany) {
    // Both contracts belong to P1 and C0 comes first, so a print that simply took the project's
    // first contract would show the wrong company in contract mode.
    insert("gharardadha",
           {{"garardad", "C0"}, {"proje", "P1"}, {"onvan_sharkat", "شركت اول"}, {"onvan_nazer", "ناظر اول"}});
    insert("gharardadha",
           {{"garardad", "C1"}, {"proje", "P1"}, {"onvan_sharkat", "شركت دوم"}, {"onvan_nazer", "ناظر دوم"}});
    line({{"proje", "P1"}, {"gharardad", "C1"}, {"cod", 1}, {"mablag", 500}});
    line({{"proje", "P1"}, {"gharardad", "C0"}, {"cod", 1}, {"mablag", 70}});
    ui::WindowRegistry registry;
    registerAnalysisReports(registry, analysis);
    registry.open(kYearlyAnalysisWindow, {false,
                                          false,
                                          {{"caller", "TForm85"},
                                           {"mode", "contract"},
                                           {"garardad", "C1"},
                                           {"proje", "P1"},
                                           {"onvan_proje", "پروژه"},
                                           {"tarh", "T"},
                                           {"onvan_tarh", "طرح"}}});
    auto *window = registry.windowAs<YearlyAnalysisWindow>(kYearlyAnalysisWindow);
    ASSERT_TRUE(window);
    // Only the line of C1 counts; the 70 of C0 would make it 570.
    EXPECT_EQ(column("sorat_j"), 500);
    click(*window, "BitBtn12");
    ASSERT_EQ(printed.size(), 1u);
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("آناليز براساس قرارداد")));
    EXPECT_TRUE(texts.contains(QStringLiteral("شركت دوم"))) << "the analysed contract's company";
    EXPECT_TRUE(texts.contains(QStringLiteral("ناظر دوم")));
    EXPECT_TRUE(texts.contains(QStringLiteral("500")));
    window->hide();

    // The expense browser by project: plan from the line's `barname`, the project heading, three copies.
    registry.open(kYearlyAnalysisWindow,
                  {false, false, {{"by", "project"}, {"proje", "P1"}, {"barname", "B9"}, {"onvan_barname", "طرح ب"}}});
    // By project both contracts count, 500 + 70.
    EXPECT_EQ(column("sorat_j"), 570);
    EXPECT_EQ(value("SELECT tarh FROM analiz_sanavati").toString(), QStringLiteral("B9"));
    // Uses the pointer from the first opening, so the test relies on the registry reusing that
    // window for the second one.
    click(*window, "BitBtn12");
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("آناليز براساس پروژه")));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("شركت اول"))) << "by project: the project's first contract";
    EXPECT_EQ(printed.back().reportTemplate.preview.copies, 3);
    window->hide();
}

TEST_F(YearlyAnalysis, NegativesAreMaroonOnlyWhileNegative) {
    // The ID is kept so that the same line can change its code between the two runs.
    const qint64 id = line({{"proje", "P1"}, {"cod", 91}, {"mablag", 100}});
    auto window = open(byProject("P1"));
    EXPECT_TRUE(window->edit("pish_j")->styleSheet().contains("maroon"));
    EXPECT_TRUE(window->edit("sum_sum")->styleSheet().contains("maroon"));
    EXPECT_EQ(window->edit("pish_j")->text(), QStringLiteral("-100"));
    // Code 91 put -100 into `pish_j` and the total. Under code 1 the amount counts as positive
    // elsewhere, so the second run in the same window has to take the colour off again and not
    // just refrain from setting it.
    QSqlQuery(db).exec(QStringLiteral("UPDATE zir_form_sabt_hazina SET cod = 1 WHERE ID = %1").arg(id));
    ASSERT_TRUE(window->analyse());
    EXPECT_FALSE(window->edit("pish_j")->styleSheet().contains("maroon"));
    EXPECT_FALSE(window->edit("sum_sum")->styleSheet().contains("maroon"));
}
