// Every analysis template lays out and exports to PDF with its title, heads, sums and report number.
#include "report/report_layout.h"
#include "report_test_support.h"
#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/yearly_analysis_rules.h"
#include "ui/report_window.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports::analysis;

namespace {

// Lays out the analysis templates with made-up rows and looks for the expected texts on the pages,
// without any database or window. Each Case pairs a template name with its rows and expected
// texts; the first test loads the template, adds the organisation row and a common set of
// parameters, lays it out, checks the texts and exports it to PDF. The amounts are all equal, so a
// column's sum can be told from the row count alone. The second test compares the titles held in
// five templates with the text constants.
report::ReportDataset organisation() {
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date", "masol1", "zihsab2"});
    masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "05/02/03", "مسئول", "ذيحساب"});
    return masolin;
}

// Rows with every column a template may read, amounts of 1,000,000 each.
report::ReportDataset rows(const QStringList &textColumns, const QStringList &amountColumns, int count) {
    report::ReportDataset data(textColumns + amountColumns);
    for (int i = 0; i < count; ++i) {
        QVariantList values;
        for (const QString &c : textColumns) values << c + QString::number(i / 3);
        for (int k = 0; k < amountColumns.size(); ++k) values << qint64(1000000);
        data.addRow(values);
    }
    return data;
}

// One template with its data. Each entry of expected must equal a whole text of the laid-out
// document. A case made of a single row has to set manyPages to false, since the default asks for
// at least two pages.
struct Case {
    QString name;
    report::ReportDataset rows;
    QStringList expected;
    bool manyPages = true;
};

} // namespace

TEST(AnalysisTemplates, EveryTemplateRendersItsTitleHeadsSumsAndNumber) {
    const QStringList checkTexts = {"barname", "proje", "cod_proje", "onvan_proje", "shahrstan", "onvan_manb"};
    // One list of amount columns serves the three check templates, although each may show only
    // some of them. The datasets stay the same, so the cases differ in template name and expected
    // texts alone.
    const QStringList checkAmounts = {"jam_atabr", "jam_tajhsis", "jam_daryafti", "jam_pardakht",
                                      "atbar",     "takhsis",     "daryafti"};
    // The expected figures follow from the row count: one row shows 1,000,000 and 120 rows sum to
    // 120,000,000. Changing the count or the amount in rows means changing these texts as well.
    // The yearly cases take their columns from YearlyAnalysisRules, so a column added there
    // reaches the templates here too.
    const QList<Case> cases = {
        {"yearly_by_project",
         rows({"proje", "onvan_proje", "tarh", "onvan_tarh"}, YearlyAnalysisRules::amountColumns(), 1),
         {"آناليز براساس پروژه", "صورت وضعيت", "پرداخت سنواتي", "جمع پرداختي", "1,000,000", "شركت"},
         false},
        {"yearly_by_contract",
         rows({"proje"}, YearlyAnalysisRules::amountColumns(), 1),
         {"آناليز براساس قرارداد", "هدف مندی یارانه ها", "نام ناظر"},
         false},
        {"multi_source_projects",
         rows(checkTexts, checkAmounts, 120),
         {"عنوان", "شماره طرح", "اعتبار", "جمع", "120,000,000", "7", ": شماره گزارش"}},
        {"negative_credit_projects", rows(checkTexts, checkAmounts, 120), {"عنوان", "تخصيص", "120,000,000", "7"}},
        {"negative_allocation_projects", rows(checkTexts, checkAmounts, 120), {"عنوان", "مانده از", "7"}},
        {"negative_chapters",
         rows({"tarh", "cod_proje", "onvan_proje", "p_p"}, {"jam_pardakht"}, 120),
         {"ليست پروژه هاي مانده منفي در فصل", "رديف", "مانده منفي", "10/1", "120"}},
        {"contract_remainders",
         rows({"proje", "onvan_proje", "gharardad", "sherkat", "barname"}, {"jam_kol", "jam_gh", "mande"}, 120),
         {"عنوان", "مبلغ كل پيمان", "كاركرد", "جمع :", "شماره گزارش : 15/5"}},
        {"contract_claims",
         rows({"proje", "onvan_proje", "gharardad", "sherkat", "barname"}, {"mizan_motalebat"}, 120),
         {"عنوان", "میزان مطالبات", "جمع :", "120,000,000", "شماره گزارش : 15/5"}},
        {"expense_codes",
         rows({"cod_hazine", "onvan_hazine"}, {"mablagh", "jam", "mande"}, 120),
         {"نماينده كد هاي هزينه عنوان", "كد هزينه", "مانده", "120,000,000", "6", "شماره گزارش : 12"}},
        {"expense_code_detail",
         rows({"barname", "proje", "riz_fasl", "tarikh", "havala", "cod", "sarfasl", "sharh_pardakht", "cod_hazine",
               "onvan_hazine"},
              {"mablag"}, 120),
         {"طرح", "حواله", "سرفصل", "جمع", "555", "شماره گزارش : 12"}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const report::ReportTemplate reportTemplate = ui::loadReportTemplate(analysisTemplate(c.name));
        report::ReportData data;
        // The rows must be registered under the name the template gives its master dataset, or the
        // layout would not find them. A template that names none gets them as "rows".
        data.setDataset(reportTemplate.masterDataset.isEmpty() ? QStringLiteral("rows") : reportTemplate.masterDataset,
                        c.rows);
        data.setDataset("masolin", organisation());
        // Every template receives all of these parameters, whichever of them it uses. The heading
        // is passed under three names, t3, title and t, with the same text, so one expected value
        // covers them.
        for (const auto &[name, v] : QList<QPair<QString, QString>>{
                 {"t3", "عنوان"}, {"title", "عنوان"}, {"t", "عنوان"}, {"onvan_sharkat", "شركت"}, {"pardakhti", "555"}})
            data.setParameter(name, v);
        const report::ReportDocument document = report::layoutReport(reportTemplate, data);
        EXPECT_NE(document.title, c.name) << "the preview and the exported file are named by the title";
        if (c.manyPages) {
            // A failed ASSERT leaves the whole test, so the remaining templates are not tried,
            // while the EXPECT checks let the loop go on.
            ASSERT_GE(document.pages.size(), 2) << c.name.toStdString();
        }
        const QStringList texts = vartash::testing::shownTexts(document);
        // The list is searched for an equal entry, not for a part of one. A cell holding "proje7"
        // therefore does not satisfy the expected "7".
        for (const QString &text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << c.name.toStdString() << " lacks " << text.toStdString();
        // The case name serves as the file name, so it must be unique among the cases. The folder
        // is temporary and is removed when dir goes out of scope at the end of the test.
        vartash::testing::expectPdfWritten(document, dir.path(), c.name);
    }
}

// Reads the title stored in the template itself, before any parameter or data is applied, so a
// wording changed in the constants must be changed in the template too.
TEST(AnalysisTemplates, TitlesAreTheTextsTheirWindowsShowForThem) {
    const QList<QPair<QString, QString>> titles = {
        {"multi_source_projects", texts::kModeMultiSource},
        {"negative_credit_projects", texts::kModeNegativeCredit},
        {"negative_allocation_projects", texts::kModeNegativeAllocation},
        {"contract_remainders", texts::kRemaindersCaption},
        {"contract_claims", texts::kOptionClaims},
    };
    for (const auto &[name, title] : titles)
        EXPECT_EQ(ui::loadReportTemplate(analysisTemplate(name)).title, title) << name.toStdString();
}
