// Every chapter template lays out and exports to PDF with its title, heads, sums and report number.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "reports/chapters/chapter_templates.h"
#include "reports/chapters/plans_by_chapter_rules.h"
#include "reports/chapters/projects_by_chapter_rules.h"
#include "reports/chapters/treasury_documents_rules.h"
#include "reports/chapters/wide_page.h"
#include "ui/report_window.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports::chapters;

namespace {

// Loads the chapter report templates, fills them with sample rows, lays them out and searches the
// page elements for expected texts, then exports most of the results to PDF. The sample rows pass
// through the same dataset functions as the reports, so a column name that differs between dataset
// and template shows up as a missing text. The order is fixed: load the template, set datasets and
// parameters, fit the page where the template is a wide one, then lay out. The organisation row
// supplies the office names, date and signatories.
report::ReportDataset organisation() {
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date", "masol1", "zihsab1"});
    masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "1405/02/03", "مسئول", "ذيحساب"});
    return masolin;
}

// Only the project number and the title built from it change from row to row, so a column's total
// is its figure times the row count.
report::ReportDataset projectRows(int count) {
    QVector<ProjectChapterRow> rows;
    for (int i = 0; i < count; ++i) {
        ProjectChapterRow row;
        row.barname = QStringLiteral("1001");
        row.proje = QString::number(5000 + i);
        row.onvanProje = QStringLiteral("پروژه شماره ") + row.proje;
        row.onvanManb = QStringLiteral("منبع ملي");
        row.place = QStringLiteral("تبريز");
        row.jamAtabr = 2000000;
        // The three filled chapters, 1000 + 2000 + 3000, agree with the overall expense and the
        // paid total of 6000 set below.
        row.figures.chapters = {1000, 2000, 0, 0, 0, 0, 0, 3000};
        row.figures.overall.h_g = 6000;
        row.jamPardakht = 6000;
        rows.append(row);
    }
    return projectChapterDataset(rows);
}

// With the 40 rows used below the sums come to 40 x 3,000 = 120,000 paid and 40 x 1,000,000 =
// 40,000,000 credit, the figures the test looks for.
report::ReportDataset planRows(int count) {
    QVector<PlanChapterRow> rows;
    for (int i = 0; i < count; ++i) {
        PlanChapterRow row;
        row.barname = QString::number(1000 + i);
        row.onvanBarname = QStringLiteral("عنوان طرح ") + row.barname;
        row.onvanManb = QStringLiteral("منبع ملي");
        row.jamAtabr = 1000000;
        row.jamTajhsis = 500000;
        // The 700 in the last slot is the source of the expected sum of 28,000 over 40 rows.
        row.atbar = {100, 200, 0, 0, 0, 0, 0, 0, 0, 700};
        row.figures.chapters = {1000, 0, 0, 0, 0, 0, 0, 2000};
        row.totalPaid = 3000;
        rows.append(row);
    }
    return planChapterDataset(rows);
}

// Each row carries both a plan and a project number, so the same rows serve both treasury
// templates. Forty rows of 25,000 give the expected 1,000,000.
report::ReportDataset treasuryRows(int count) {
    QVector<TreasuryDocumentsRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({0, QString::number(300 + i), QStringLiteral("طرح"), QString::number(70 + i),
                     QStringLiteral("پروژه"), 25000});
    return treasuryDocumentsDataset(rows);
}

// One template with the builder of its rows and the texts it must show. A text has to equal a
// whole page element, because the list lookup does not match parts.
struct Case {
    QString name;
    std::function<report::ReportDataset(int)> rows;
    QStringList expected;
};

} // namespace

TEST(ChapterTemplates, EveryTemplateRendersItsTitleHeadsSumsAndNumber) {
    const QList<Case> cases = {
        {"projects_by_chapter",
         projectRows,
         {": ليست پروژه ها بريز فصل در منبع اعتباري منبع ملي", "محل اجرا", "هزينه در فصل", "70200", "تبريز", "3,000",
          "6,000", "دفتر بودجه"}},
        {"projects_by_chapter_wide",
         projectRows,
         {"اعتبار طرح", "اعتبار فصل 40100", "هزينه فصل 70200", "جمع پرداختي", "2,000,000"}},
        {"plans_by_chapter_paid",
         planRows,
         {": ليست طرح ها بريز فصل در منبع اعتباري منبع ملي", "هزينه در فصل", "جمع پرداختي", "جمع", "3,000", "120,000",
          "شماره گزارش : 10/2", ": تاریخ", "1405/02/03"}},
        {"plans_by_chapter_credit",
         planRows,
         {"اعتبار در فصل", "جمع اعتبار", "28,000", "40,000,000", "شماره گزارش : 10/2"}},
        {"treasury_documents_by_plan",
         treasuryRows,
         {"منبع : ملي - نوع اسناد : نقدي", "شماره طرح", "جمع پرداختي", "1,000,000", "مسئول", "ذيحساب",
          "شماره گزارش : 2/2"}},
        {"treasury_documents_by_project",
         treasuryRows,
         {"شماره پروژه", "عنوان پروژه", "1,000,000", "شماره گزارش : 2/2"}},
    };
    // Removes itself and the exported files when the test ends.
    QTemporaryDir dir;
    for (const Case &c : cases) {
        QString error;
        report::ReportTemplate t = report::ReportTemplate::load(chapterTemplate(c.name), &error);
        ASSERT_TRUE(t.isValid()) << c.name.toStdString() << ": " << error.toStdString();
        report::ReportData data;
        const int count = 40;
        // The dataset is stored under the name the template itself asks for, so the cases need not
        // repeat it.
        data.setDataset(t.masterDataset, c.rows(count));
        data.setDataset("masolin", organisation());
        // Both parameters are set for every template, though the treasury cases are the ones that
        // look for the subtitle.
        data.setParameter("source_title", QStringLiteral("منبع ملي"));
        data.setParameter("subtitle", QStringLiteral("منبع : ملي - نوع اسناد : نقدي"));
        // Has to run before the layout, as it adapts the page to the row count; the check below
        // expects all 40 rows of a wide report on one page.
        if (c.name.endsWith("wide")) fitPageToRows(t, count);
        const report::ReportDocument document = report::layoutReport(t, data);
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        for (const QString &text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << c.name.toStdString() << " lacks " << text.toStdString();
        // The report number shows once on every page, the last one with the summary included.
        if (!c.name.startsWith(u"projects_by_chapter"))
            for (const report::ReportPage &page : document.pages) {
                qsizetype numbers = 0;
                // Adds 1 for each element that contains the words, whatever number follows them,
                // so a repeated or missing report number both fail.
                for (const report::PageElement &e : page.elements) numbers += e.text.contains(u"شماره گزارش");
                EXPECT_EQ(numbers, 1) << c.name.toStdString();
            }
        if (c.name.endsWith("wide"))
            EXPECT_EQ(document.pages.size(), 1);
        else
            EXPECT_GT(document.pages.size(), 1) << c.name.toStdString();
        const QString pdf = dir.filePath(c.name + ".pdf");
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        // A lower bound on the size, so that an almost empty file does not count as an export.
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

// This template gets no row dataset: its titles and amounts arrive as numbered parameters such as
// `credit1`, and only the organisation row comes as a dataset.
TEST(ChapterTemplates, TwoProgrammeBalanceRendersItsTable) {
    QString error;
    const report::ReportTemplate t = report::ReportTemplate::load(chapterTemplate("two_programmes"), &error);
    ASSERT_TRUE(t.isValid()) << error.toStdString();
    report::ReportData data;
    data.setDataset("masolin", organisation());
    data.setParameter("title1", QStringLiteral("فصل اول پیمانی تخریب و بازسازی"));
    data.setParameter("credit1", 1300000);
    data.setParameter("paid1", 300000);
    const report::ReportDocument document = report::layoutReport(t, data);
    ASSERT_EQ(document.pages.size(), 1);
    QStringList texts;
    for (const report::PageElement &e : document.pages[0].elements) texts << e.text;
    for (const char *text : {"مانده اعتبار و تخصیص تخریب و بازسازی و بهسازی لرزه ای", "عنوان فصل", "پرداختی",
                             "مانده از اعتبار", "1,300,000", "300,000", "شماره گزارش : 15/13", "1405/02/03"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    QTemporaryDir dir;
    ASSERT_TRUE(report::exportPdf(document, dir.filePath("two.pdf"), &error)) << error.toStdString();
}

// The wide report's plan credit is an amount as its neighbours are: 18 digits print in thousands groups, whole, at a
// readable size, and the same whether the credit arrives as a number or as the text an ODBC installation hands over.
TEST(ChapterTemplates, WidePlanCreditPrintsAsItsNeighboursWhicheverWayItArrives) {
    QString error;
    report::ReportTemplate t = report::ReportTemplate::load(chapterTemplate("projects_by_chapter_wide"), &error);
    ASSERT_TRUE(t.isValid()) << error.toStdString();
    const qint64 credit = 234'567'890'123'456'789;
    // One default-constructed row; only the fields this test needs are filled in below.
    QVector<ProjectChapterRow> rows(1);
    rows[0].barname = QStringLiteral("1001");
    rows[0].proje = QStringLiteral("5000");
    rows[0].planAtabr = credit;
    const report::ReportDataset numbers = projectChapterDataset(rows);
    // A copy with the same columns and values in which only the plan credit is text, so any
    // difference in print comes from that type.
    report::ReportDataset texts(numbers.columns());
    QVariantList row = numbers.row(0);
    row[numbers.columnIndex(QStringLiteral("plan_atabr"))] = QString::number(credit);
    texts.addRow(row);
    // Done once before the loop, because both passes lay out the same template.
    fitPageToRows(t, 1);
    QStringList printed;
    for (const report::ReportDataset &dataset : {numbers, texts}) {
        report::ReportData data;
        data.setDataset(t.masterDataset, dataset);
        data.setDataset("masolin", organisation());
        const report::ReportDocument document = report::layoutReport(t, data);
        ASSERT_FALSE(document.pages.isEmpty());
        // Points into `document`, so it is valid only within this pass of the loop.
        const report::PageElement *cell = nullptr;
        for (const report::PageElement &e : document.pages.first().elements)
            if (e.band == report::BandKind::Master && e.text.startsWith(u"234,")) cell = &e;
        // The search wants the prefix "234,", so a figure printed without separators is not found
        // at all, and the dump shows what was laid out instead.
        ASSERT_NE(cell, nullptr) << document.dump().toStdString();
        EXPECT_EQ(cell->text, QStringLiteral("234,567,890,123,456,789"));
        EXPECT_EQ(cell->lines.join(QString()), cell->text); // whole, on one line or broken after a separator
        EXPECT_GE(cell->font.sizePt, 6.5);
        // Records line breaks, font size and family as one string, so that the last check compares
        // the look of both prints and not just their text.
        printed
            << QStringLiteral("%1 %2pt %3").arg(cell->lines.join(u'|')).arg(cell->font.sizePt).arg(cell->font.family);
    }
    EXPECT_EQ(printed.first(), printed.last());
}
