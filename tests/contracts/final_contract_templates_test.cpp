// Every list template lays out over many contracts and exports to PDF with its title, column heads, year label and
// report number.
#include "contracts/final_contract/final_contract_texts.h"
#include "contracts/final_contract/final_contract_window.h"
#include "report_test_support.h"
#include "ui/report_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

// One shared set of rows feeds every template, so each case names only what its own template must
// show. The values carry enough variety for all four: t1 of 1234567 must come out grouped as
// 1,234,567, and t2 serves as a date in one list and as an amount in another.
TEST(FinalContractTemplates, EveryTemplateRendersItsTitleHeadsYearAndNumber) {
    struct Case {
        QString name;
        QStringList expected;
    };
    const QStringList heads = {texts::kColumnNumber, texts::kColumnProject, texts::kColumnCompany};
    const QList<Case> cases = {
        {u"final_contract_provisional"_s,
         heads + QStringList{texts::kTitleProvisional, texts::kColumnProjectTitle, u"شماره گزارش : 10/6"_s}},
        {u"final_contract_final"_s, heads + QStringList{texts::kTitleFinal, texts::kColumnProjectTitle,
                                                        texts::kColumnDate, u"88/12/01"_s, u"شماره گزارش : 10/7"_s}},
        {u"final_contract_payments"_s, heads + QStringList{texts::kTitlePayments, texts::kColumnPaid, u"1,234,567"_s,
                                                           u"سال 88"_s, u"شماره گزارش : 10/8"_s}},
        {u"yearly_prepayment_list"_s,
         heads + QStringList{texts::kTitlePrepayment, texts::kColumnPrepayment, texts::kColumnSettled,
                             texts::kColumnSettledYear, u"1,234,567"_s, u"7,654,321"_s, u"سال 88"_s,
                             u"شماره گزارش : 10/9"_s}},
    };
    // The date column of this dataset is the only source of the printed date that the last text
    // check expects after its label.
    report::ReportDataset masolin({u"nam_dasgah1"_s, u"nam_dasgah2"_s, u"date"_s});
    masolin.addRow(QVariantList{u"اداره كل"_s, u"دفتر بودجه"_s, u"1405/03/11"_s});
    report::ReportDataset rows({u"garardad"_s, u"proje"_s, u"onvan_sharkat"_s, u"onvan_proje"_s, u"t1"_s, u"t2"_s});
    // Eighty rows are enough to push every template onto a second page, which the page count check
    // relies on. Only row 0 holds the date 88/12/01 in t2; the other 79 hold 7654321, so both the
    // date column and the settled amount find their text in the same data.
    for (int i = 0; i < 80; ++i)
        rows.addRow(QVariantList{u"ق-%1"_s.arg(i), u"P%1"_s.arg(i), u"شركت %1"_s.arg(i), u"پروژه %1"_s.arg(i),
                                 u"1234567"_s, i == 0 ? u"88/12/01"_s : u"7654321"_s});
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const report::ReportTemplate reportTemplate = ui::loadReportTemplate(contractListTemplate(c.name));
        report::ReportData data;
        data.setDataset(u"rows"_s, rows);
        data.setDataset(u"masolin"_s, masolin);
        // The year goes to every template, but only the payments and prepayment cases expect its
        // label among the texts.
        data.setParameter(u"year"_s, yearLabel(u"88"_s));
        const report::ReportDocument document = report::layoutReport(reportTemplate, data);
        EXPECT_GE(document.pages.size(), 2) << c.name.toStdString();
        const QStringList shown = vartash::testing::shownTexts(document);
        for (const QString &text : c.expected)
            EXPECT_TRUE(shown.contains(text)) << c.name.toStdString() << " lacks " << text.toStdString();
        // The page number is printed before its label, so page one reads "1 " followed by the
        // label.
        EXPECT_TRUE(shown.contains(u"1 "_s + texts::kPageLabel)) << c.name.toStdString();
        EXPECT_TRUE(shown.contains(texts::kDateLabel + u" 1405/03/11"_s)) << c.name.toStdString();
        vartash::testing::expectPdfWritten(document, dir.path(), c.name);
    }
}
