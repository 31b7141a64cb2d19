// Every absorption template lays out and exports to PDF with its title, captions, totals, page counter and number.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "reports/absorption/absorption_templates.h"
#include "reports/absorption/plan_rows.h"
#include "ui/report_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports;

namespace {

// One row, its values matched to the column names by position, so "t" gets 1405/01/01 and "t2"
// 1405/06/31. The cases below look for both dates and for the "masol1" text in the printed pages,
// so a value changed here must change there too.
report::ReportDataset organisation() {
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date", "t", "t2", "masol1", "zihsab1"});
    masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "05/02/03", "1405/01/01", "1405/06/31", "مسئول", "ذيحساب"});
    return masolin;
}

// Every row carries the same amounts, so a printed total is the amount times `count`.
// planRowsDataset names the columns, which is why none are spelled out here as they are in
// sourceRows.
report::ReportDataset planRows(int count) {
    QVector<PlanRowFigures> rows;
    for (int i = 0; i < count; ++i) {
        PlanRowFigures row;
        // Integer division gives two neighbouring rows the same plan: rows 0 and 1 get 1000, rows
        // 2 and 3 get 1001, and 50 rows make 25 plans.
        row.barname = QString::number(1000 + i / 2);
        row.onvanBarname = QStringLiteral("عنوان طرح شماره ") + row.barname;
        // Alternates 1 and 2, so the two rows of a plan differ in source.
        row.codManb = QString::number(1 + i % 2);
        row.onvanManb = QStringLiteral("منبع ملي");
        // Over 50 rows this adds up to 50,000,000, and over the two rows of one plan to 2,000,000.
        // The next two amounts give 25,000,000 and 20,000,000 in the same way.
        row.jamAtabr = 1000000;
        row.jamTajhsis = 500000;
        row.jamDaryafti = 400000;
        row.paid.t_p = 1000;
        row.paid.h_g = 2000;
        rows.append(row);
    }
    return planRowsDataset(rows);
}

// Uniform rows again: 80 of them bring the 1000 of "atbar" to 80,000 and the 3000 of "f_70200" to
// 240,000. The "darsad" text is fixed at 50, in line with 200 paid out of 400 allocated.
report::ReportDataset sourceRows(int count) {
    // The values added below follow this order of columns, so a column inserted here needs its
    // value at the same place.
    report::ReportDataset rows({"Cod", "Manb", "atbar", "takhsis", "daryafti", "t_p", "p_p", "a_h", "h_g",
                                "jam_pardakht", "darsad", "f_10100", "f_10200", "f_10300", "f_20100", "f_30100",
                                "f_60100", "f_70100", "f_70200"});
    for (int i = 0; i < count; ++i)
        rows.addRow(QVariantList{i + 1, "منبع اعتباري", 1000, 400, 300, 100, 0, 0, 100, 200, "50", 1000, 2000, 0, 0, 0,
                                 0, 0, 3000});
    return rows;
}

struct Case {
    QString name;
    // Chooses the rows the template is fed: planRows(50) when true, sourceRows(80) when false.
    bool planRows;
    QStringList expected; // texts that must be printed
    // Off for the spreadsheet template alone, which is not checked for a page caption or a page
    // count.
    bool pageCounter = true;
};

} // namespace

TEST(AbsorptionTemplates, EveryTemplateRendersItsTitleCaptionsTotalsPagesAndNumber) {
    // Each expected text is compared with the whole text of a printed element, so leading,
    // trailing and doubled spaces count.
    const QList<Case> cases = {
        {"source_representative",
         false,
         {"نماينده جذب منابع اعتباري ", "منابع اعتباري", "تنخواه گردان", "به اعتبار", ": درصد جذب نسبت به تخصيص",
          "شماره گزارش : 1", "50", "1405/01/01", "80,000"}},
        {"plans_in_source_received",
         true,
         {": وضعيت جذب بريز طرح -  در منبع منبع ملي", "شماره طرح", "هزينه قطعي", "مانده از", "شماره گزارش : 2",
          "50,000,000", "مسئول"}},
        {"plans_in_source_credit", true, {"اعتبار", "شماره گزارش : 2", "50,000,000"}},
        {"plans_in_source_allocation", true, {"تخصيص", "شماره گزارش : 2", "25,000,000"}},
        {"plans_in_source_treasury",
         true,
         {"جذب ارسالي به خزانه", "مانده از دريافتي", "شماره گزارش : 2", "20,000,000"}},
        {"plans_in_source_spreadsheet", true, {"جمع پرداختي نقد", "مانده از دريافتي"}, false},
        {"plan_sources_by_chapter",
         false,
         {"ريز منابع اعتباري در طرح", "فصل هفتم", "70200", "شماره گزارش : 10/5", "10/2 : شماره گزارش ", "240,000"}},
        {"plans_in_all_sources_by_source",
         true,
         {"وضعيت  طرحها در کل منابع", "منبع", "جمع پرداختي", "شماره گزارش : 3", "50,000,000", "1405/06/31"}},
        {"plans_in_all_sources_by_plan",
         true,
         {"وضعيت  طرحها در کل منابع", "شماره گزارش : 3", "50,000,000", "2,000,000"}}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        report::ReportData data;
        // The expected totals are worked out from these row counts, which must also fill at least
        // two pages.
        data.setDataset("rows", c.planRows ? planRows(50) : sourceRows(80));
        data.setDataset("masolin", organisation());
        data.setParameter("source_title", "منبع ملي");
        data.setParameter("heading", "وضعيت  طرحها در کل منابع");
        const report::ReportTemplate reportTemplate = ui::loadReportTemplate(absorptionTemplate(c.name));
        const report::ReportDocument document = report::layoutReport(reportTemplate, data);
        // A failure here ends the test, leaving the later templates unchecked.
        ASSERT_GE(document.pages.size(), 2) << c.name.toStdString();
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        for (const QString &text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << c.name.toStdString() << " lacks " << text.toStdString();
        if (c.pageCounter) {
            EXPECT_TRUE(texts.contains(": صفحه")) << c.name.toStdString();
            EXPECT_TRUE(texts.contains(QString::number(document.pages.size()))) << c.name.toStdString();
        }
        for (const QString &button : reportTemplate.preview.buttons) EXPECT_NE(button, QStringLiteral("edit"));
        // Unlike the check above, this one searches within an element's text, since the number
        // follows the caption.
        if (c.name == u"source_representative") {
            // The report number shows once on every page, the last one with the summary included.
            for (const report::ReportPage &page : document.pages)
                EXPECT_EQ(std::count_if(page.elements.cbegin(), page.elements.cend(),
                                        [](const report::PageElement &e) { return e.text.contains(u"شماره گزارش"); }),
                          1);
        }
        QString error;
        const QString pdf = dir.filePath(c.name + ".pdf");
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        // A successful return is not enough: the file must also hold more than a trivial amount of
        // data.
        EXPECT_GT(QFile(pdf).size(), 1000);
        // Page images are written only on request, into the folder the variable names; their
        // outcome is not checked.
        if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
            QStringList written;
            report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + "/" + c.name + ".png", "PNG",
                                 60, &written, &error);
        }
    }
}
