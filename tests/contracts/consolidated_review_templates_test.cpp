// The review and tender templates lay out and export to PDF with their titles, column heads and report numbers.
#include "contracts/review/consolidated_review_rules.h"
#include "contracts/review/consolidated_review_texts.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

// Feeds small hand-made datasets to the two review templates and the tender template, lays them
// out and looks for expected strings among the printed texts. organisation() fills the masolin
// dataset that both tests hand over beside their rows. texts() flattens the pages into one list,
// and exportsPdf() then writes the same laid-out document, so the checks and the PDF concern one
// layout.
report::ReportDataset organisation() {
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date", "masol1", "zihsab1"});
    masolin.addRow(QVariantList{u"اداره كل"_s, u"دفتر بودجه"_s, u"05/02/03"_s, u"مسئول"_s, u"ذيحساب"_s});
    return masolin;
}

QStringList texts(const report::ReportDocument &document) {
    QStringList out;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) out << e.text;
    return out;
}

// The ASSERT needs a void function and on failure leaves only this helper, so the calling test
// goes on. The size check catches a file that was created but holds next to nothing. Pictures are
// written only when the environment names a folder, and their outcome is not asserted.
void exportsPdf(const report::ReportDocument &document, const QString &path) {
    QString error;
    ASSERT_TRUE(report::exportPdf(document, path, &error)) << error.toStdString();
    EXPECT_GT(QFile(path).size(), 1000);
    if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
        QStringList written;
        report::exportImages(document,
                             qEnvironmentVariable("VARTASH_REPORT_PNG") + "/" + QFileInfo(path).baseName() + ".png",
                             "PNG", 60, &written, &error);
    }
}

} // namespace

TEST(ReviewTemplates, BothReviewTemplatesPrintTheirColumnsAndThePagedOneItsNumber) {
    QList<QVariantMap> rows;
    // Sixty rows push the paged template past one page, and finding Q-59 shows that the layout
    // reached the last row.
    for (int i = 0; i < 60; ++i)
        rows << QVariantMap{{u"proje"_s, u"P%1"_s.arg(i)},      {u"garardad"_s, u"Q-%1"_s.arg(i)},
                            {u"r_last_pardakhti"_s, u"1500"_s}, {u"r_last_residegi_s_vaziyat"_s, u"2500000"_s},
                            {u"r_atbar"_s, u"8000"_s},          {u"m_1peyman"_s, u"1000"_s}};
    QTemporaryDir dir;
    for (bool sheet : {false, true}) {
        const report::ReportTemplate t = ui::loadReportTemplate(consolidatedReviewTemplate(sheet));
        report::ReportData data;
        data.setDataset(u"rows"_s, consolidatedReviewDataset(rows));
        data.setDataset(u"masolin"_s, organisation());
        const report::ReportDocument document = report::layoutReport(t, data);
        const QStringList printed = texts(document);
        // No input row holds 2,498,500: it is 2,500,000 less the 1,500 of r_last_pardakhti. The
        // inputs are ungrouped text, so the commas are added on the way to the page.
        for (const QString &expected : {u"Q-59"_s, u"2,500,000"_s, u"1,000"_s, u"2,498,500"_s})
            EXPECT_TRUE(printed.contains(expected)) << sheet << " lacks " << expected.toStdString();
        // Joining the texts finds the words inside a longer element too, whereas contains() on the
        // list needs an element equal to the whole string.
        EXPECT_TRUE(printed.join(u'|').contains(u"جمع پرداختي"_s));
        EXPECT_EQ(printed.contains(u"براساس قرارداد"_s), !sheet); // the paged heads group the columns
        EXPECT_EQ(printed.contains(review_texts::kReviewReportNumber), !sheet);
        if (!sheet) {
            EXPECT_GE(document.pages.size(), 2);
        }
        exportsPdf(document, dir.filePath(sheet ? u"review_sheet.pdf"_s : u"review.pdf"_s));
    }
}

TEST(ReviewTemplates, TheTenderTemplatePrintsCardsThenSources) {
    report::ReportDataset rows(
        {"section", "garardad", "proje", "onvan_proje", "t", "t_1", "onvan_manb", "mande_atbar"});
    // Rows of section 1 fill the contract columns and leave the last two empty; the section 2 row
    // does the reverse. One dataset thus carries both parts of the report.
    rows.addRow(QVariantList{1, u"C-1"_s, u"P1"_s, u"مدرسه"_s, review_texts::kFinalPaid, u"1234567"_s, {}, {}});
    rows.addRow(QVariantList{1, u"C-2"_s, u"P1"_s, u"مدرسه"_s, review_texts::kFinalNotPaid, u"0"_s, {}, {}});
    rows.addRow(QVariantList{2, {}, {}, {}, {}, {}, u"منبع 1"_s, u"7000"_s});
    report::ReportData data;
    data.setDataset(u"rows"_s, rows);
    data.setDataset(u"masolin"_s, organisation());
    const report::ReportTemplate t = ui::loadReportTemplate(reviewTemplatePath(u"tender_report"_s));
    const report::ReportDocument document = report::layoutReport(t, data);
    const QStringList printed = texts(document);
    for (const QString &expected :
         {review_texts::kFinalPaid, review_texts::kFinalNotPaid, u"1,234,567"_s, u"منبع 1"_s, u"7,000"_s, u"ذيحساب"_s})
        EXPECT_TRUE(printed.contains(expected)) << " lacks " << expected.toStdString();
    EXPECT_FALSE(printed.filter(u"C-1"_s).isEmpty()); // the card line of number and date
    QTemporaryDir dir;
    exportsPdf(document, dir.filePath(u"tender.pdf"_s));
}
