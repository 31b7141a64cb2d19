// The report output chooser driven by its buttons and keys, and every template of these lists laid out and exported.
#include "report/report_layout.h"
#include "report_test_support.h"
#include "reports/remittances/output_chooser_window.h"
#include "reports/remittances/remittance_templates.h"
#include "ui/report_window.h"
#include "waits.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports::remittances;

// Walks the chooser once from opening to cancel. Focus, height and gauge carry over from one block
// to the next, so the order of the steps matters. The gauge is driven by calling tick() directly,
// which spares the test waiting on the real timer until the one place that checks the timer stops.
TEST(OutputChooser, PrinterPanelGaugeArrowsAndCancel) {
    OutputChooserWindow window;
    window.show();
    const auto button = [&window](const char *name) { return window.findChild<QPushButton *>(name); };
    auto *gauge = window.findChild<QProgressBar *>("Gauge1");
    EXPECT_EQ(window.height(), OutputChooserWindow::kSmallHeight);
    EXPECT_EQ(window.focusWidget(), button("BitBtn1"));
    // Left moves up the numbers from BitBtn1 to BitBtn4. The last name is given twice because a
    // further Left on BitBtn4 must leave the focus there and not wrap round to BitBtn1.
    for (const char *to : {"BitBtn2", "BitBtn3", "BitBtn4", "BitBtn4"}) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Left);
        EXPECT_EQ(window.focusWidget(), button(to));
    }
    // Right goes back down the same way and stops at BitBtn1, again without wrapping.
    for (const char *to : {"BitBtn3", "BitBtn2", "BitBtn1", "BitBtn1"}) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Right);
        EXPECT_EQ(window.focusWidget(), button(to));
    }
    // The walk ended on BitBtn1, so the focused button is red, and BitBtn2, which the focus has
    // left, must have gone back to black.
    EXPECT_EQ(button("BitBtn1")->styleSheet(), "color: red;");
    EXPECT_EQ(button("BitBtn2")->styleSheet(), "color: black;");

    button("BitBtn2")->click();
    EXPECT_EQ(window.height(), OutputChooserWindow::kLargeHeight);
    EXPECT_TRUE(button("BitBtn5")->isVisible());
    // Each tick adds 4, so 24 ticks give 96 and the 25th gives 100. One more tick must hold at
    // 100. No events are processed between these calls, so Timer1 cannot slip in a tick of its own
    // and upset the count.
    for (int tick = 0; tick < 24; ++tick) window.tick();
    EXPECT_EQ(gauge->value(), 96);
    window.tick();
    EXPECT_EQ(gauge->value(), 100);
    window.tick();
    EXPECT_EQ(gauge->value(), 100);
    button("BitBtn5")->click(); // the timer runs again and stops at its first tick
    // Timer1 fires only while events are processed, so its stop has to be waited for and cannot be
    // read straight after the click.
    auto *timer = window.findChild<QTimer *>("Timer1");
    EXPECT_TRUE(vartash::testing::waitUntil([timer] { return !timer->isActive(); }));
    EXPECT_EQ(gauge->value(), 100);

    button("BitBtn6")->click(); // cancel closes the whole window
    EXPECT_FALSE(window.isVisible());
    // Cancel also empties the gauge, and the next show starts from the small height, so nothing of
    // the printer panel is carried into a second use of the same window.
    EXPECT_EQ(gauge->value(), 0);
    window.show();
    EXPECT_EQ(window.height(), OutputChooserWindow::kSmallHeight);
}

namespace {

// Builds a dataset of the given number of rows by asking cell for each value with its row and
// column index, both from 0. Values are appended in the order of columns, which is how addRow
// matches them to their names. With no rows the dataset has its columns only.
report::ReportDataset dataset(const QStringList &columns, int rows, const std::function<QVariant(int, int)> &cell) {
    report::ReportDataset d(columns);
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) values << cell(r, c);
        d.addRow(values);
    }
    return d;
}

} // namespace

// Takes each template through the whole path: sample data and parameters, loading by name, layout,
// a search of the shown texts, then the PDF. All cases share one data recipe and differ only in
// their columns and in the texts looked for.
TEST(RemittanceTemplates, EveryTemplateRendersItsTitleHeadingsSumsAndNumber) {
    struct Case {
        QString name;
        QStringList columns;
        // The column filled with 1000 in each of the 40 rows, so that its sum shows as "40,000".
        QString amountColumn;
        // Texts that must appear somewhere in the document. Some are fixed titles and headings,
        // others come from the data below, such as "7" from t3, "95/01/01" from t and "05/02/03"
        // from the masolin row.
        QStringList expected;
    };
    const QList<Case> cases = {
        {"raw_remittances",
         {"sh_havale", "gharardad", "t_havale", "manb", "sherkat", "mizan_motalebat", "t_erja", "erja", "proje",
          "onvan_proje", "noe_havale"},
         "mizan_motalebat",
         {"ليست حواله هاي خام", "ميزان مطالبات", "ارجاء به واحد", "جمع :", "40,000", "05/02/03"}},
        {"work_balance",
         {"radif", "proje", "onvan_manb", "riz_fasl", "date_sabt", "time_sabt", "user_sabt", "tarikh", "havala",
          "mablag", "cod", "sarfasl", "sharh_pardakht"},
         "mablag",
         {"بيلان كار در روزهاي مشخص", "شرح پرداخت", ": تعداد حواله تامين اعتبار شده", "7", "40,000", "8",
          ": شماره گزارش", "95/01/01"}},
        {"vat_list",
         {"proje", "onvan_proje", "sherkat", "gharardad", "tarikh", "sarfasl", "mablag"},
         "mablag",
         {"ارزش افزوده پرداختي به تفكيك قرارداد در شهرستان :", "اهر", "مبلغ ارزش افزوده", "40,000",
          "شماره گزارش : 15/1"}},
        {"company_payments",
         {"tarikh", "havala", "sherkat", "gharardad", "proje", "onvan_proje", "mablagh_sanad", "mablagh_proje"},
         "mablagh_sanad",
         {"پرداختهای شرکت ها در بازه زمانی خاص", "مبلغ سند پرداختی", "شماره قرداد", "جمع :", "40,000",
          "شماره گزارش : 15/15"}}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        report::ReportData data;
        // Amount cells hold the number 1000 and the rest hold a short word. The name mablagh_proje
        // is tested separately because company_payments has two amount columns while a case names
        // just one.
        data.setDataset("rows", dataset(c.columns, 40, [&](int, int col) -> QVariant {
                            return c.columns[col] == c.amountColumn || c.columns[col] == "mablagh_proje"
                                       ? QVariant(1000)
                                       : QVariant(QStringLiteral("متن"));
                        }));
        report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date"});
        masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "05/02/03"});
        data.setDataset("masolin", masolin);
        // One set of parameters serves all four templates, so a case may look for any value here
        // that its own template shows.
        for (const auto &[k, v] : QList<QPair<QString, QString>>{{"t", "95/01/01"},
                                                                 {"t2", "95/12/29"},
                                                                 {"t3", "7"},
                                                                 {"county", "اهر"},
                                                                 {"from", "93/01/01"},
                                                                 {"to", "93/02/01"}})
            data.setParameter(k, v);
        const report::ReportTemplate t = ui::loadReportTemplate(remittanceTemplate(c.name));
        const report::ReportDocument document = report::layoutReport(t, data);
        // Forty rows must run past the first page, so the layout's page break is exercised too.
        // This is an ASSERT, so a short document ends the test and the later cases are not run.
        ASSERT_GE(document.pages.size(), 2) << c.name.toStdString();
        const QStringList texts = vartash::testing::shownTexts(document);
        // The list's contains compares whole entries, so "40,000" must be a text of its own and is
        // not found inside a longer one.
        for (const QString &text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << c.name.toStdString() << ": " << text.toStdString();
        vartash::testing::expectPdfWritten(document, dir.path(), c.name);
    }
}

// The work balance keeps one line to a row with the sample year's own values: its source titles and its dates,
// times and codes beside row numbers of up to four digits, so that sixty rows print on three pages of twenty-one.
// With 5.6 mm taken from its source column, "اعتبارات استاني" and "درآمد اختصاصي" took two lines.
TEST(RemittanceTemplates, WorkBalanceRowsOfTheSampleYearTakeOneLineEach) {
    // The titles are dealt out in turn by row number modulo 3, so each of them, the two long ones
    // included, fills 20 of the 60 rows.
    const QStringList sources = {"اعتبارات استاني", "اعتبارات ملي", "درآمد اختصاصي"};
    const QStringList columns = {"radif",     "proje",     "onvan_manb",    "riz_fasl", "date_sabt",
                                 "time_sabt", "user_sabt", "tarikh",        "havala",   "mablag",
                                 "cod",       "sarfasl",   "sharh_pardakht"};
    report::ReportData data;
    data.setDataset("rows", dataset(columns, 60, [&](int r, int c) -> QVariant {
                        // The values stand in the same order as columns, since a cell is picked by
                        // its column index. Adding or moving a column means changing both lists.
                        // Row 0 gives 1, "1001" and "5100", and row 59 gives 60, "1003" and
                        // "5159".
                        const QList<QVariant> row = {r + 1,
                                                     QString::number(1001 + r % 3),
                                                     sources.at(r % 3),
                                                     "10200",
                                                     "1405/02/14",
                                                     "10:45:30",
                                                     "رضايي",
                                                     "05/02/14",
                                                     QString::number(5100 + r),
                                                     qint64(1'250'000'000),
                                                     12,
                                                     "پيش پرداخت",
                                                     "پرداخت بابت پيش پرداخت"};
                        return row.at(c);
                    }));
    const report::ReportDocument document =
        report::layoutReport(ui::loadReportTemplate(remittanceTemplate("work_balance")), data);
    int cells = 0;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements)
            if (e.band == report::BandKind::Master && e.kind == report::PageElement::Text) {
                // A text that wraps makes its cell taller. A one-line cell stays within 6 mm, and
                // the extra 0.01 leaves room for rounding in the height.
                ++cells;
                EXPECT_LT(e.rect.height(), 6.01) << e.text.toStdString() << " takes " << e.rect.height() << " mm";
            }
    // 60 rows of 13 columns make 780 cells. Without this count the height check would also pass if
    // the loop met no cells at all.
    EXPECT_EQ(cells, 60 * columns.size());
    // Rows split as 21, 21 and 18.
    EXPECT_EQ(document.pages.size(), 3);
}
