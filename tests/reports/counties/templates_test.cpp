// Every county template lays out and exports to PDF with its title, headings, sums and report number.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "reports/counties/county_templates.h"
#include "ui/report_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports;

namespace {

// The single row of office details every template is given. Its date is looked for in each
// laid-out report further down.
report::ReportDataset organisation() {
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date"});
    masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "05/02/03"});
    return masolin;
}

// Builds `count` rows by calling `cell` with row and column, both from 0, so a test can work out
// any value or sum from its position.
report::ReportDataset rows(const QStringList &columns, int count, const std::function<QVariant(int, int)> &cell) {
    report::ReportDataset dataset(columns);
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) values << cell(r, c);
        dataset.addRow(values);
    }
    return dataset;
}

} // namespace

TEST(CountyTemplates, EveryTemplateRendersItsTitleHeadingsSumsAndNumber) {
    const QStringList chapterColumns = {"Cod",        "Shahr",      "jam",        "fasl_10200", "fasl_10300",
                                        "fasl_20100", "fasl_30100", "fasl_60100", "fasl_70100", "fasl_70200"};
    // The positions matter: the `overall` lambda below picks its values by column number, with
    // share at 3 and the percentages from 5 on.
    const QStringList overallColumns = {"goroh",          "onvan_goroh", "credit",       "share",    "paid",
                                        "pct_provincial", "pct_other",   "pct_national", "pct_total"};
    QStringList groupColumns = {"goroh", "onvan_goroh", "fasl_10100", "fasl_10300"};
    // Nine source columns from position 4 on. The cumulative template is given the first seven
    // columns, which end at d_manb3.
    for (int i = 1; i <= 9; ++i) groupColumns << QStringLiteral("d_manb%1").arg(i);
    const QStringList monthlyColumns = {"cod",        "Shahr",      "fasl_10100", "fasl_10200",
                                        "fasl_10300", "fasl_20100", "fasl_30100"};
    // Column 2 over 40 rows sums to 40 * 2000 + (0 + 1 + ... + 39) = 80,780, the sum two of the
    // templates must print. In the first row column 4 is 4000 and column 6 is 6000, found as %4000
    // and %6000.
    const auto amounts = [](int r, int c) -> QVariant { return c == 1 ? QVariant("شهرستان") : QVariant(r + 1000 * c); };
    // The share is a bare 12.5 that the template prints as %12.5, while the percentages arrive
    // ready as "% 40" and are printed as they are. Credit sums to 40 * 1000 + 780 = 40,780.
    const auto overall = [](int r, int c) -> QVariant {
        return c == 1 ? QVariant("گروه") : c == 3 ? QVariant("12.5") : c >= 5 ? QVariant("% 40") : QVariant(r + 1000);
    };

    struct Case {
        QString name;
        report::ReportDataset rows;
        QStringList expected;
    };
    // Forty rows are there to push each report past its first page, which the page count below
    // requires. The expected texts must equal a whole printed element, so trailing spaces such as
    // the one after "تعميرات" are part of them.
    const QList<Case> cases = {
        {"county_balance_by_chapter",
         rows(chapterColumns, 40, amounts),
         {"نماينده شهرستان ها به فصل براساس مانده اعتبار در كل منابع", "مانده از اعتبار", "در كل", "فصل 70200",
          "ساير دارئها", "تعميرات ", "جمع", "80,780", "شماره گزارش : 7/2", ": صفحه", ": از"}},
        {"county_overall",
         rows(overallColumns, 40, overall),
         {"نماينده شهرستان ها ", " درصد سهم اعتبار", "%12.5", "% 40", "40,780", "% 33", "شماره گزارش : 7/2"}},
        {"county_overall_national",
         rows(overallColumns, 40, overall),
         {"نماينده شهرستان ها ", "ملي ابلاغي", "% 40", "% 33", "شماره گزارش : 7/2"}},
        {"group_absorption_by_source",
         rows(groupColumns, 40, amounts),
         {"گزارش درصد جذب شهرستان نسبت به تخصيص", "جذب براساس درصد", "ماده 180", "وزارت نيرو", "%4000",
          "شماره گزارش : 7/2"}},
        {"group_absorption_cumulative",
         rows(groupColumns.mid(0, 7), 40, amounts),
         {"درصد كلي جذب نسبت به تخصيص در شهرستان ها", "ملي ابلاغي", "%6000", "شماره گزارش : 7/2"}},
        {"monthly_absorption",
         rows(monthlyColumns, 40, amounts),
         {"گزارش براساس اعتبار و پرداختی یمانی امانی", "پیمانی+ امانی", "جذب2 ماه", "درصد مانده", "جمع", "80,780",
          "شماره گزارش : 15/14"}}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        report::ReportData data;
        // Every template gets the same parameters, whether it prints them or not. The base word
        // and the source phrase, for one, complete the title of the balance by chapter.
        data.setDataset("rows", c.rows);
        data.setDataset("masolin", organisation());
        data.setParameter("base_word", "اعتبار");
        data.setParameter("source_phrase", "در كل منابع");
        data.setParameter("ministry", "وزارت نيرو");
        // Equals the sum of the generated credit column, 40,780, so the total agrees with the rows
        // above it.
        data.setParameter("total_credit", 40780);
        data.setParameter("total_pct_provincial", "% 33");
        data.setParameter("total_pct_total", "% 33");
        const report::ReportTemplate reportTemplate = ui::loadReportTemplate(countyTemplate(c.name));
        const report::ReportDocument document = report::layoutReport(reportTemplate, data);
        // Stops the test if the rows did not run on to a second page.
        ASSERT_GE(document.pages.size(), 2) << c.name.toStdString();
        QStringList texts;
        // Texts from all pages go into one list, since a sum may stand on the last page and a
        // title on the first.
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        for (const QString &text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << c.name.toStdString() << " lacks " << text.toStdString();
        EXPECT_TRUE(texts.contains("05/02/03")) << c.name.toStdString();
        // No county report may offer the edit button in its preview.
        for (const QString &button : reportTemplate.preview.buttons) EXPECT_NE(button, QStringLiteral("edit"));
        QString error;
        // Written to the temporary folder, which is deleted with `dir` at the end of the test.
        const QString pdf = dir.filePath(c.name + ".pdf");
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        // A PDF of a few bytes would mean that the export reported success without writing the
        // pages.
        EXPECT_GT(QFile(pdf).size(), 1000);
        // An aid for looking at the layouts: with the variable set to a folder, the pages are also
        // saved there as PNG images. The result is not checked, so this step cannot fail the test.
        if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
            QStringList written;
            report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + "/" + c.name + ".png", "PNG",
                                 60, &written, &error);
        }
    }
}
