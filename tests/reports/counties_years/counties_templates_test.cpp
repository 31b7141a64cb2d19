// Every county, chapter-representative and payment-detail template lays out with its title, heads, sums, page
// counter and report number.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "reports/counties_years/chapter_representative_rules.h"
#include "reports/counties_years/counties_years_templates.h"
#include "reports/counties_years/county_absorption_rules.h"
#include "reports/county_texts.h"
#include "ui/report_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports;

namespace {

// The organisation record as the window hands it over, the run's values already put over the stored ones.
report::ReportDataset organisation(const QString &t = QStringLiteral("1393/01/01")) {
    // Values go to columns by position, so the two lists must keep the same order and length. The
    // column t is the one that varies: a start date for the county reports, the subtitle for the
    // chapter report and the net paid for the payment detail.
    report::ReportDataset masolin(
        {"nam_dasgah1", "nam_dasgah2", "date", "t", "t2", "sal", "masol1", "zihsab1", "atbar", "shahrstan"});
    masolin.addRow(
        QVariantList{"اداره كل", "دفتر بودجه", "93/02/03", t, "1393/06/31", "1388", "مسئول", "ذيحساب", "", ""});
    return masolin;
}

// Every row has the same amounts, so a printed total is the row count times one amount. The groups
// change at different paces: 40 rows to a source, five to a plan, one to a project, and each third
// row, starting with the first, is in شهر ب. Fifty rows are thus enough to reach source 2.
QVector<CountyCreditRow> countyRows(int count) {
    QVector<CountyCreditRow> rows;
    for (int i = 0; i < count; ++i) {
        CountyCreditRow r;
        r.cod_manb = QString::number(1 + i / 40);
        r.onvan_manb = QStringLiteral("منبع ملي");
        r.shahrstan = i % 3 ? QStringLiteral("شهر الف") : QStringLiteral("شهر ب");
        r.barname = QString::number(100 + i / 5);
        r.onvan_barname = QStringLiteral("طرح ") + r.barname;
        r.proje = QString::number(5000 + i);
        r.onvan_proje = QStringLiteral("ساختمان شماره ") + r.proje;
        r.place = r.shahrstan;
        r.jam_atabr = 1000000;
        r.jam_tajhsis = 600000;
        r.jam_daryafti = 500000;
        // The array counts from zero, so index 1 is the credit of chapter 10200, the one held in
        // atbar2.
        r.atbar[1] = 70000;
        r.paid.t_p = 1000;
        r.paid.h_g = 4000;
        // Nothing adds up the parts here, so the total is set by hand and must stay equal to t_p
        // plus h_g, 1000 + 4000.
        r.jamPardakht = 5000;
        rows.append(r);
    }
    return rows;
}

// Collects the text of each element on each page. The tests look for whole entries in this list,
// so an expected string must equal the complete text of one element, spaces and punctuation
// included.
QStringList texts(const report::ReportDocument &document) {
    QStringList out;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) out << e.text;
    return out;
}

// The PDF goes into a temporary folder that is deleted when the function returns, so an ordinary
// run leaves nothing behind. Page images are written as well when VARTASH_REPORT_PNG names a
// folder.
void exportAndLook(const report::ReportDocument &document, const QString &name) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(report::exportPdf(document, dir.filePath(name + ".pdf"), &error)) << error.toStdString();
    if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
        QStringList written;
        report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + "/" + name + ".png", "PNG", 60,
                             &written, &error);
    }
}

} // namespace

// Follows the path the window takes: the choices select a template family, the rows and the
// organisation record become datasets, the choices also supply the parameters, and the laid-out
// pages are then searched for the expected texts.
TEST(CountiesTemplates, EveryCountyFamilyRendersItsTitleSumsAndNumber) {
    namespace t = county_texts;
    struct Case {
        CountyChoices choices;
        QStringList expected;
        bool pageCounter;
    };
    CountyChoices byCounties;
    CountyChoices single;
    single.countyTicked = true;
    single.county = QStringLiteral("شهر الف");
    single.basis = RemainderBasis::Credit;
    single.chapterTicked = true;
    single.chapter = QStringLiteral("10200");
    CountyChoices representatives;
    representatives.mode = CountyMode::Representatives;
    CountyChoices bySource = representatives;
    bySource.representativesBySource = true;
    CountyChoices ungrouped;
    ungrouped.mode = CountyMode::Ungrouped;
    ungrouped.basis = RemainderBasis::Allocation;
    // The spreadsheet variants are flat tables. They are expected to print no page counter, which
    // is why their cases below carry false.
    CountyChoices flatUngrouped = ungrouped;
    flatUngrouped.spreadsheet = true;
    CountyChoices flatProjects;
    flatProjects.basis = RemainderBasis::Credit;
    flatProjects.spreadsheet = true;
    // With 50 rows the sums are 50 x 1,000,000 = 50,000,000 credit, 30,000,000 allocated and
    // 25,000,000 received. Payments come to 250,000, so the remainder of the allocation is
    // 29,750,000. The chapter case prints 50 x 70,000 = 3,500,000.
    const QList<Case> cases = {
        {byCounties,
         {t::kTitleByCountiesInChapter + t::kAllChapters, ": شهرستان شهر ب", "كد منبع 1  منبع ملي", "شماره گزارش : 7/1",
          "1393/06/31", "محل", "25,000,000"},
         true},
        {single, {t::kTitleInCounty + "شهر الف" + t::kTitleInChapter + "10200", "اعتبار", "3,500,000"}, true},
        {representatives, {t::kTitleRepresentativesAll, ": در سال", "1388", "شهرستان"}, true},
        {bySource, {t::kTitleRepresentativesBySource, "منبع", "كد منبع 2  منبع ملي"}, true},
        {ungrouped, {t::kTitleByCounties, "تخصيص", "منبع", "30,000,000", "29,750,000"}, true},
        {flatUngrouped, {" مانده از اعتبار", " مانده از تخصيص", " مانده از دريافتي", "جمع"}, false},
        {flatProjects, {"مانده از اعتبار", "محل اجرا", "جمع", "50,000,000"}, false},
    };
    // The same 50 rows go to every case. The choices steer the template and its texts but do not
    // filter here, so the single-county case still sums the rows of both counties.
    const QVector<CountyCreditRow> rows = countyRows(50);
    for (const Case &c : cases) {
        const auto choice = CountyAbsorptionRules::chooseTemplate(c.choices);
        // Some choices have no template, so the optional must be checked before it is
        // dereferenced.
        ASSERT_TRUE(choice.has_value());
        const QString name = countyTemplateName(choice->family);
        report::ReportData data;
        data.setDataset("rows", *CountyAbsorptionRules::printRows(rows, *choice, nullptr));
        data.setDataset("masolin", organisation());
        const QVariantMap parameters = CountyAbsorptionRules::parameters(c.choices, *choice);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) data.setParameter(it.key(), it.value());
        const report::ReportDocument document =
            report::layoutReport(ui::loadReportTemplate(countiesYearsTemplate(name)), data);
        ASSERT_GE(document.pages.size(), 1) << name.toStdString();
        const QStringList printed = texts(document);
        for (const QString &text : c.expected)
            EXPECT_TRUE(printed.contains(text)) << name.toStdString() << " lacks " << text.toStdString();
        // The check runs both ways, so a counter that appears in a spreadsheet variant fails as
        // surely as one that is lost from a paged report.
        if (c.pageCounter)
            EXPECT_TRUE(printed.contains(": صفحه")) << name.toStdString();
        else
            EXPECT_FALSE(printed.contains(": صفحه")) << name.toStdString();
        exportAndLook(document, name);
    }
}

TEST(CountiesTemplates, ChapterRepresentativeAndPaymentDetailRender) {
    // Only the received amount and t_p are filled in. Each chapter leaves 1000 - 10 = 990, and the
    // three together give the 2,970 expected below.
    QVector<ChapterFigures> chapters(3);
    for (int i = 0; i < 3; ++i) {
        chapters[i].cod = QString::number(10200 + i * 100);
        chapters[i].fasl = QStringLiteral("فصل");
        chapters[i].daryafti = 1000;
        chapters[i].paid.t_p = 10;
    }
    report::ReportData data;
    data.setDataset("rows", *ChapterRepresentativeRules::printRows(chapters, nullptr));
    // The subtitle travels in the column t of the organisation record, and the template joins it
    // to the title in one element, which is why the two are expected as one string.
    data.setDataset("masolin", organisation(county_texts::kSubSource + "ملي"));
    report::ReportDocument document =
        report::layoutReport(ui::loadReportTemplate(countiesYearsTemplate("chapter_representative")), data);
    QStringList printed = texts(document);
    for (const QString &text : {county_texts::kChapterRepTitle + county_texts::kSubSource + "ملي",
                                QStringLiteral("شماره گزارش : 10/3"), QStringLiteral("2,970")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    exportAndLook(document, "chapter_representative");

    report::ReportDataset lines({"proje", "onvan_proje", "tarikh", "havala", "sharh", "riz_fasl", "onvan_manb", "cod",
                                 "sarfasl", "mablag", "sharh_pardakht"});
    // The amount is stored as a plain number and must come out grouped as 1,234,567. The project
    // code and its title share one element with three spaces between them.
    lines.addRow(
        QVariantList{"5001", "ساختمان", "93/01/02", "12", "7", "10200", "ملي", 18, "تنخواه", 1234567, "شركت الف"});
    report::ReportData detail;
    detail.setDataset("rows", lines);
    // Here t carries the net paid. With a single line of an adding code it equals that line's
    // amount.
    detail.setDataset("masolin", organisation("1234567"));
    document = report::layoutReport(ui::loadReportTemplate(countiesYearsTemplate("payment_detail")), detail);
    printed = texts(document);
    for (const QString &text : {QStringLiteral(": وضعيت پروژه"), QStringLiteral("1,234,567"),
                                QStringLiteral("5001   ساختمان"), QStringLiteral("جمع")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    exportAndLook(document, "payment_detail");
}
