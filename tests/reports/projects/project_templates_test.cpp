// Every project template lays out and exports to PDF with its title, captions, totals, page counter and number.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "reports/projects/pms_projects_rules.h"
#include "reports/projects/project_rows.h"
#include "reports/projects/project_templates.h"
#include "ui/report_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports;

namespace {

// The organisation record with the run's `t` put over it, as the report windows hand it on.
report::ReportDataset organisation(const QString &t) {
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date", "t", "t2", "masol1", "zihsab2"});
    masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "05/02/03", t, "1405/06/31", "مسئول", "ذيحساب"});
    return masolin;
}

report::ReportDataset projectRows(int count) {
    QVector<ProjectRowFigures> rows;
    for (int i = 0; i < count; ++i) {
        ProjectRowFigures row;
        row.barname = QString::number(1000 + i / 6);
        row.onvanBarname = QStringLiteral("عنوان طرح ") + row.barname;
        row.proje = QString::number(50000 + i / 2);
        row.onvanProje = QStringLiteral("پروژه شماره ") + row.proje;
        row.codManb = QString::number(1 + i / 4);
        row.onvanManb = QStringLiteral("منبع ملي");
        row.county = QStringLiteral("ساري");
        row.jamAtabr = 1000000;
        row.jamTajhsis = 500000;
        row.jamDaryafti = 400000;
        row.chapterCredit = 300000;
        row.chapterAllocation = 200000;
        row.chapterReceived = 100000;
        row.paid.t_p = 1000;
        row.paid.h_g = 2000;
        row.jamPardakht = 3000;
        rows.append(row);
    }
    return projectRowsDataset(rows, 3);
}

report::ReportDataset pmsRows(int count) {
    QVector<PmsProjectFigures> rows;
    for (int i = 0; i < count; ++i) {
        PmsProjectFigures row;
        row.codProje = QString::number(50000 + i);
        row.onvanProje = QStringLiteral("پروژه");
        row.pms = QStringLiteral("PMS-") + row.codProje;
        row.priorYears = 7000;
        row.jamPardakht = 3000;
        rows.append(row);
    }
    return PmsProjectsRules::dataset(rows);
}

struct Case {
    QString name;
    QStringList expected; // texts that must be printed
    bool pageCounter = true;
};

} // namespace

TEST(ProjectTemplates, EveryTemplateRendersItsTitleCaptionsTotalsPagesAndNumber) {
    const QList<Case> cases = {
        {"treasury_general",
         {"وضعيت جذب طرح ها بريز منبع - ارسالي به خزانه", "شماره طرح", "مانده از", "كد منبع 1", "شماره گزارش : 11",
          "240,000,000", "1405/06/31", "مسئول"}},
        {"treasury_form",
         {"فرم جذب اعتبارات عمراني تا تاريخ", "اعتبارات ابلاغي نمايندگي خزانه", "جمع پرداختي ذيحساب", "1000",
          "240,000,000", "خزانه", "12/5", "ذيحساب :", "شماره گزارش : 11"}},
        {"source_projects",
         {"وضعيت  پروژه  در منبع اعتباري منبع ملي", "محل", "اجرا", "ساري", "شماره گزارش : 4", "240,000,000"}},
        {"all_projects",
         {"وضعيت پروژه ها بريز طرح در كل منابع", "كد منبع 1", "عنوان طرح 1000", "شماره گزارش : 5", "5/1",
          "240,000,000"}},
        {"plan_projects_received", {"عنوان", "شهرستان", "منبع", "دريافتي", "شماره گزارش : 6", "96,000,000"}},
        {"plan_projects_credit", {"اعتبار", "شماره گزارش : 6", "240,000,000"}},
        {"plan_projects_allocation", {"تخصيص", "شماره گزارش : 6", "120,000,000"}},
        {"plan_projects_grouped_allocation", {"شماره گزارش : 6", "994,000", "119,280,000"}},
        {"plan_projects_grouped_credit", {"شماره گزارش : 6", "1,994,000"}},
        {"plan_projects_grouped_received", {"شماره گزارش : 6", "794,000"}},
        {"pms_projects", {"PMS كد", "پرداخت سنواتي", "پرداخت جاري", "جمع كل", "2,400,000"}, false},
        {"pms_projects_plan", {"وضعيت جذب پروژه هاي يك طرح در كليه منابع", "عنوان طرح", "2,400,000"}, false},
        {"projects_in_chapter",
         {"وضعيت پروژه ها در فصل 10300", "مانده از اعتبار", "شماره گزارش : 10/4", "10/3", "72,000,000", "71,280,000"}}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        report::ReportData data;
        data.setDataset("rows", c.name.startsWith("pms") ? pmsRows(240) : projectRows(240));
        data.setDataset("masolin", organisation(c.name == "projects_in_chapter" ? "10300" : "1405/01/01"));
        for (const auto &[name, value] : QList<QPair<QString, QString>>{{"source_title", "منبع ملي"},
                                                                        {"heading", "عنوان"},
                                                                        {"plan", "1000"},
                                                                        {"plan_title", "عنوان طرح"},
                                                                        {"source_line", "منبع"},
                                                                        {"treasury_office", "خزانه"},
                                                                        {"ratio_credit", "12/5"}})
            data.setParameter(name, value);
        const report::ReportTemplate reportTemplate =
            c.name == "projects_in_chapter" ? chapterTemplate(3) : ui::loadReportTemplate(projectTemplate(c.name));
        const report::ReportDocument document = report::layoutReport(reportTemplate, data);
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
        EXPECT_FALSE(reportTemplate.preview.offers(QStringLiteral("edit")));
        QString error;
        const QString pdf = dir.filePath(c.name + ".pdf");
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        EXPECT_GT(QFile(pdf).size(), 1000);
        if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
            QStringList written;
            report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + "/" + c.name + ".png", "PNG",
                                 60, &written, &error);
        }
    }
}
