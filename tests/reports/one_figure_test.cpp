// One value shows one figure: 1 paid of 800 as a percentage and 5 / 2 as a whole number print alike in the report
// engine's formats, ROUND(), a decimal read from data, the files written from a report and the reports' own
// percentages, a half going away from zero in each.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "report/report_template.h"
#include "report/report_value.h"
#include "reports/absorption/absorption_templates.h"
#include "reports/absorption/source_representative_rules.h"
#include "reports/counties/balance_by_chapter_rules.h"
#include "reports/counties/county_templates.h"
#include "reports/projects/treasury_absorption_rules.h"
#include "ui/report_window.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports;

namespace {

// The engine's cells, each at its own place: an exact quotient, its ROUND(), a decimal read from data, FORMAT().
const char *const kOneFigureCells[][3] = {
    // what, expression, format
    {"a percentage with \"##.##\"", "paid * 100 / credit", "##.##"},
    {"ROUND() to two places", "ROUND(paid * 100 / credit, 2)", ""},
    {"a percentage read from data with \"##.##\"", "fraction", "##.##"},
    {"FORMAT() with \"##.##\"", "FORMAT(paid * 100 / credit, '##.##')", ""},
    {"a quotient with \"#,\"", "five / two", "#,"},
    {"ROUND() to a whole number", "ROUND(five / two)", "#,"},
    {"a decimal read from data with \"#,\"", "half", "#,"},
};

report::ReportDocument oneFigureEngineDocument() {
    QString items;
    for (int i = 0; i < int(std::size(kOneFigureCells)); ++i)
        items += QStringLiteral(R"(%1{"text": "[%2]", "format": "%3", "rect": [%4, 0, 30, 6]})")
                     .arg(i ? QStringLiteral(", ") : QString(), QString::fromUtf8(kOneFigureCells[i][1]),
                          QString::fromUtf8(kOneFigureCells[i][2]))
                     .arg(i * 30);
    const QString json = QStringLiteral(R"({"name": "one figure", "dataset": "rows",
        "page": {"size": "custom", "width": 220, "height": 40, "margins": 0}, "bands": {"master": {"height": 6,
        "items": [%1]}}})")
                             .arg(items);
    QString error;
    const report::ReportTemplate t = report::ReportTemplate::fromJson(json.toUtf8(), &error);
    EXPECT_TRUE(t.isValid()) << error.toStdString();
    report::ReportDataset rows({"paid", "credit", "fraction", "five", "two", "half"});
    rows.addRow(QVariantList{qint64(1), QStringLiteral("800"), QStringLiteral("0.125"), qint64(5), qint64(2),
                             QStringLiteral("2.5")});
    report::ReportData data;
    data.setDataset("rows", rows);
    return report::layoutReport(t, data);
}

// Every text of a laid-out report template, for one row of data.
QStringList oneFigureTexts(const QString &resource, const QString &dataset, const QVariantMap &row) {
    const report::ReportTemplate t = ui::loadReportTemplate(resource);
    EXPECT_TRUE(t.isValid()) << resource.toStdString();
    report::ReportDataset rows(row.keys());
    rows.addRow(row);
    report::ReportData data;
    data.setDataset(dataset, rows);
    QStringList texts;
    for (const report::ReportPage &page : report::layoutReport(t, data).pages)
        for (const report::PageElement &e : page.elements) texts << e.text;
    return texts;
}

} // namespace

TEST(OneFigure, aRatioPrintsOneFigureEverywhere) {
    // Where each figure is shown, and what it shows there; the reports print "/" for the decimal point.
    QMap<QString, QString> percentages, wholes;
    const report::ReportDocument document = oneFigureEngineDocument();
    ASSERT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
    const QStringList csv = QString::fromUtf8(report::csvText(document)).remove(QChar(0xFEFF)).trimmed().split(u';');
    for (int i = 0; i < int(std::size(kOneFigureCells)); ++i) {
        const QString what = QString::fromUtf8(kOneFigureCells[i][0]);
        QMap<QString, QString> &places = i < 4 ? percentages : wholes;
        const report::PageElement *cell = nullptr;
        for (const report::PageElement &e : document.pages.first().elements)
            if (e.kind == report::PageElement::Text && qAbs(e.rect.x() - i * 30) < 0.5) cell = &e;
        ASSERT_NE(cell, nullptr) << what.toStdString();
        places[what + QStringLiteral(", printed")] = cell->text;
        // A spreadsheet takes a number as its value, a text (FORMAT's) as it stands.
        places[what + QStringLiteral(", in a spreadsheet")] =
            cell->value.isValid() ? report::toText(cell->value) : cell->text;
    }
    // The file's cells run right to left as the page does.
    ASSERT_EQ(csv.size(), int(std::size(kOneFigureCells)));
    for (int i = 0; i < int(std::size(kOneFigureCells)); ++i)
        (i < 4 ? percentages : wholes)[QString::fromUtf8(kOneFigureCells[i][0]) + QStringLiteral(", in CSV")] =
            csv.at(csv.size() - 1 - i);

    percentages[QStringLiteral("the credit-source representative's stored percentage")] =
        SourceRepresentativeRules::percentPaid(1, 800);
    percentages[QStringLiteral("the treasury form's ratio")] = TreasuryAbsorptionRules::ratio(1, 800);
    const QStringList representative =
        oneFigureTexts(absorptionTemplate(QStringLiteral("source_representative")), QStringLiteral("rows"),
                       {{"Cod", 1},
                        {"Manb", "منبع"},
                        {"atbar", "800"},
                        {"takhsis", "1"},
                        {"daryafti", "1"},
                        {"jam_pardakht", "1"},
                        {"darsad", SourceRepresentativeRules::percentPaid(1, 800)}});
    percentages[QStringLiteral("the credit-source representative's printed percentages")] =
        representative.count(QStringLiteral("0/13")) >= 2 && !representative.contains(QStringLiteral("0/12"))
            ? QStringLiteral("0/13")
            : representative.filter(QStringLiteral("0/1")).join(u' ');
    const QStringList monthly =
        oneFigureTexts(countyTemplate(QStringLiteral("monthly_absorption")), QStringLiteral("rows"),
                       {{"cod", 1}, {"Shahr", "شهر"}, {"fasl_10100", "800"}, {"fasl_10200", "799"}});
    // The county's line and the total below it.
    percentages[QStringLiteral("the monthly county absorption's remainder")] =
        monthly.count(QStringLiteral("0/13")) == 2 && !monthly.contains(QStringLiteral("0/12"))
            ? QStringLiteral("0/13")
            : monthly.filter(QStringLiteral("0/1")).join(u' ');
    wholes[QStringLiteral("the county representative's whole percentage")] =
        BalanceByChapterRules::absorptionText(1, 40).remove(QStringLiteral("% "));

    for (auto it = percentages.cbegin(); it != percentages.cend(); ++it)
        EXPECT_EQ(QString(it.value()).replace(u'/', u'.').toStdString(), "0.13") << it.key().toStdString();
    for (auto it = wholes.cbegin(); it != wholes.cend(); ++it)
        EXPECT_EQ(it.value().toStdString(), "3") << it.key().toStdString();
}
