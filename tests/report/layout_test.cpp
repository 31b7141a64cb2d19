/*
 * Checks the report layout step: a JSON template and a ReportData go in, and the resulting pages
 * are examined for their texts, positions, font sizes and totals. Most tests build a template with
 * templateFromJson or demoTemplate, fill named datasets or parameters, call layoutReport, then
 * read the ReportDocument through texts, bandRows, summaryTotals or textOf. Expected sums are
 * worked out from the input rows, not read back from the document. The tests share only constant
 * templates and small helpers, so they can run in any order. Lengths are in millimetres and font
 * sizes in points.
 */
#include "report_test_support.h"

#include "report/report_table.h"
#include "report/report_value.h"

#include <QBuffer>
#include <QStandardItemModel>

#include <thread>

using namespace vartash::report;
using namespace vartash::report::test;

namespace {

// A small sheet (body of 11 rows) so a few rows cross pages.
const char *kTotalsTemplate = R"({
 "name": "totals",
 "page": {"size": "custom", "width": 100, "height": 80, "margins": [5, 5, 5, 5]},
 "dataset": "rows",
 "bands": {
  "pageHeader": {"height": 6, "items": [
    {"name": "label", "text": "صفحه", "rect": [70, 0, 20, 6]},
    {"name": "page", "text": "[Page#] از [TotalPages#]", "rect": [40, 0, 30, 6]},
    {"name": "carried", "text": "[SUM(amount, 'running')]", "rect": [0, 0, 35, 6]},
    {"name": "opening", "text": "[last]", "rect": [0, 0, 1, 1]}]},
  "master": {"height": 5, "items": [
    {"text": "[grp]", "rect": [70, 0, 20, 5]},
    {"text": "[amount]", "rect": [0, 0, 40, 5]}]},
  "pageFooter": {"height": 6, "items": [
    {"text": "[SUM(amount)]", "rect": [0, 0, 40, 6]},
    {"text": "[SUM(amount, 'running')]", "rect": [45, 0, 40, 6]}]},
  "summary": {"height": 6, "items": [
    {"text": "[SUM(amount)]", "rect": [0, 0, 40, 6]},
    {"text": "[COUNT()]", "rect": [45, 0, 20, 6]}]}
 },
 "groups": [{"name": "g", "key": "grp",
   "header": {"height": 5, "items": [{"text": "[SUM(amount)]", "rect": [0, 0, 40, 5]}]},
   "footer": {"height": 5, "items": [{"text": "[grp]:[SUM(amount)]:[last]", "rect": [0, 0, 90, 5]}]}}]
})";

// Amounts are stored as text, so a layout has to turn them into numbers before it sums or compares
// them. With no rows the dataset still has its three columns, so the template's fields can be
// resolved when nothing is printed.
ReportData rowsData(const QVector<std::tuple<QString, qint64, QString>> &rows) {
    ReportData data;
    ReportDataset set({QStringLiteral("grp"), QStringLiteral("amount"), QStringLiteral("last")});
    for (const auto &[grp, amount, last] : rows) set.addRow(QVariantList{grp, QString::number(amount), last});
    data.setDataset(QStringLiteral("rows"), set);
    return data;
}

// Turns a printed figure back into an integer, so that sums can be compared as numbers whatever
// their text form.
qint64 number(const QString &text) {
    return toNumber(text).toLongLong();
}

// Gives the text a printed amount should have. The C locale leaves out group separators by
// default, and clearing the number options brings them back: 1234567 becomes "1,234,567".
QString grouped(qint64 value) {
    QLocale locale = QLocale::c();
    locale.setNumberOptions({});
    return locale.toString(value);
}

// The totals line of the demo's summary: the cells level with its caption, right to left.
QStringList summaryTotals(const ReportDocument &doc, int page) {
    // These point into doc's own elements, so doc must stay alive and unchanged while they are
    // used; the texts returned are copies.
    QList<const PageElement *> cells;
    double top = -1;
    // Only text cells with a background fill count as candidates, which leaves out the summary's
    // unfilled texts.
    for (const PageElement &e : doc.pages.at(page).elements)
        if (e.band == BandKind::Summary && e.kind == PageElement::Text && e.fill.isValid()) cells << &e;
    if (cells.isEmpty()) return {};
    // The reference height comes from the first filled cell in element order. It must be read
    // before the sort, which may put another cell first.
    top = cells.first()->rect.top();
    // Sorting by right edge, largest first, gives the reading order of a right-to-left table:
    // index 0 is the rightmost cell, the caption.
    std::sort(cells.begin(), cells.end(), [](auto *a, auto *b) { return a->rect.right() > b->rect.right(); });
    QStringList out;
    // Filled cells at another height belong to other lines and are dropped. The tolerance of 0.01
    // mm absorbs rounding in the computed positions.
    for (auto *e : cells)
        if (qAbs(e->rect.top() - top) < 0.01) out << e->text;
    return out;
}

} // namespace

// Compares the demo's whole layout with a stored dump, so any change that alters the dump fails
// here even if no other test looks at it. The page count is asserted first, which gives a short
// message when the page breaks move.
TEST(Layout, demoPagesMatchTheGoldenDump) {
    const ReportDocument doc = demoDocument();
    ASSERT_EQ(doc.pages.size(), 3);
    expectGolden(doc.dump().toUtf8(), QStringLiteral("demo_report.dump"));
}

// Checks the demo against totals computed directly from its rows, so a wrong sum is caught even if
// the stored dump holds the same wrong value.
TEST(Layout, demoPrintsMastheadPageCounterGroupFootersAndSummary) {
    const ReportDocument doc = demoDocument();
    const ReportData data = demoData();
    const ReportDataset &rows = *data.dataset(QStringLiteral("rows"));
    for (int p = 0; p < 3; ++p) {
        // The header must hold the page's own number somewhere, and its last text is the page
        // count, 3 on each page. That count is known only once the whole report has been broken
        // into pages.
        const QStringList header = texts(doc, p, BandKind::PageHeader);
        EXPECT_TRUE(header.contains(QString::number(p + 1))) << p;
        EXPECT_EQ(header.last().toStdString(), "3");
    }
    EXPECT_TRUE(
        texts(doc, 0, BandKind::ReportTitle).contains(data.parameter(QStringLiteral("nam_dasgah2")).toString()));
    EXPECT_TRUE(texts(doc, 1, BandKind::ReportTitle).isEmpty()); // the masthead only opens the report
    // One picture element with a decoded image on the first page is enough; a picture element
    // whose image is null does not count.
    bool logo = false;
    for (const PageElement &e : doc.pages.first().elements)
        logo = logo || (e.kind == PageElement::Picture && !e.image.isNull());
    EXPECT_TRUE(logo);

    // Group footers carry the sums of their source, the summary the sums of all rows.
    QHash<QString, qint64> perSource;
    // Both sums are built in one pass over the raw rows: perSource feeds the group footer checks
    // and all feeds the summary check.
    qint64 all = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 paid = toNumber(rows.value(r, QStringLiteral("jam_pardakht"))).toLongLong();
        perSource[rows.value(r, QStringLiteral("cod_manb")).toString()] += paid;
        all += paid;
    }
    int footers = 0;
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const QStringList &row : bandRows(doc, p, BandKind::GroupFooter)) {
            ++footers;
            // The source code is the third word of the footer's first cell. If there are fewer
            // words, value(2) gives an empty string, the lookup then normally gives 0, and the
            // comparison fails with a message instead of reading out of range.
            const QString code = row.first().split(u' ', Qt::SkipEmptyParts).value(2);
            EXPECT_EQ(row.at(4).toStdString(), grouped(perSource.value(code)).toStdString()) << code.toStdString();
        }
    }
    // Without this count the loop above would pass when no group footer was printed at all.
    EXPECT_EQ(footers, 3);
    const QStringList totals = summaryTotals(doc, 2);
    // Asserted, not just expected, because the next check reads index 4, the grand total of
    // jam_pardakht counted from the right.
    ASSERT_EQ(totals.size(), 7);
    EXPECT_EQ(totals.at(4), grouped(all));
}

// Runs two groups over several pages and checks that page sums, running sums and group sums agree
// with one another. Rows 1 to 17 are group A and 18 to 30 group B, with amounts of 1000 times the
// row number, so a missing or doubled row changes the totals.
TEST(Layout, totalsHoldAcrossPageBreaks) {
    QVector<std::tuple<QString, qint64, QString>> rows;
    for (int i = 1; i <= 30; ++i)
        rows.append({i <= 17 ? QStringLiteral("A") : QStringLiteral("B"), i * 1000, QStringLiteral("r%1").arg(i)});
    const ReportDocument doc = layoutReport(templateFromJson(kTotalsTemplate), rowsData(rows));
    ASSERT_GE(doc.pages.size(), 3);
    const int pages = int(doc.pages.size());
    EXPECT_EQ(texts(doc, 0, BandKind::PageHeader).at(3).toStdString(),
              "r1"); // a page header reads the row opening its page

    // The sum of the pages already visited. A page header must show it before this page's rows are
    // added, the page footer after. If page 1 held rows 1 to 10, its header would show 0, its
    // footer 55000, and the header of page 2 again 55000.
    qint64 running = 0;
    for (int p = 0; p < pages; ++p) {
        // These texts follow the order of the items in the template: label, page counter, carried
        // sum, opening row.
        const QStringList header = texts(doc, p, BandKind::PageHeader);
        EXPECT_EQ(header.at(1), QStringLiteral("%1 از %2").arg(p + 1).arg(pages));
        EXPECT_EQ(number(header.at(2)), running) << "carried into page " << p + 1;
        qint64 onPage = 0;
        // The amount is the last cell of a master row, so the page sum is taken from what was
        // really printed on the page.
        for (const QStringList &row : bandRows(doc, p, BandKind::Master)) onPage += number(row.last());
        running += onPage;
        // Here the cells are indexed from right to left, unlike the template's item order: index 0
        // is the running sum at x 45, index 1 the page's own sum at x 0.
        const QList<QStringList> footer = bandRows(doc, p, BandKind::PageFooter);
        ASSERT_EQ(footer.size(), 1);
        EXPECT_EQ(number(footer.first().at(1)), onPage) << "page " << p + 1;
        EXPECT_EQ(number(footer.first().at(0)), running) << "page " << p + 1;
    }
    // The sum of 1 to n is n(n+1)/2, so group A gives 153 * 1000 = 153000 and group B (465 - 153)
    // * 1000 = 312000.
    const qint64 sumA = 17 * 18 / 2 * 1000;
    const qint64 sumB = (30 * 31 / 2 - 17 * 18 / 2) * 1000;
    // Collected over all pages before comparing, so the check does not depend on which page a
    // group starts or ends on, and a header or footer printed twice would show up as an extra
    // entry.
    QStringList headers;
    QStringList footers;
    for (int p = 0; p < pages; ++p) {
        headers += texts(doc, p, BandKind::GroupHeader);
        footers += texts(doc, p, BandKind::GroupFooter);
    }
    // A group header already knows its group's total, though the group runs over later pages.
    EXPECT_EQ(headers, QStringList({QString::number(sumA), QString::number(sumB)}));
    // A group footer shows the last row of its group.
    EXPECT_EQ(footers, QStringList({QStringLiteral("A:%1:r17").arg(sumA), QStringLiteral("B:%1:r30").arg(sumB)}));
    // The summary stands on the last page and covers both groups: 465000 in 30 rows.
    EXPECT_EQ(texts(doc, pages - 1, BandKind::Summary),
              QStringList({QString::number(sumA + sumB), QStringLiteral("30")}));
}

// A dataset without rows still gives one page with its header, footer and summary. Sums and counts
// print 0, while a plain field such as [last] prints an empty text because there is no row to
// read.
TEST(Layout, emptyDatasetPrintsTheFrameWithZeroTotals) {
    const ReportDocument doc = layoutReport(templateFromJson(kTotalsTemplate), rowsData({}));
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(texts(doc, 0, BandKind::PageHeader),
              QStringList({QStringLiteral("صفحه"), QStringLiteral("1 از 1"), QStringLiteral("0"), QString()}));
    EXPECT_TRUE(texts(doc, 0, BandKind::Master).isEmpty());
    EXPECT_TRUE(texts(doc, 0, BandKind::GroupFooter).isEmpty());
    EXPECT_EQ(texts(doc, 0, BandKind::Summary), QStringList({QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(texts(doc, 0, BandKind::PageFooter), QStringList({QStringLiteral("0"), QStringLiteral("0")}));

    // The demo's frame, captions and signature block print with zero totals too.
    ReportData data = demoData();
    // Swaps the demo's rows for a dataset with the same columns and no rows. The new dataset is
    // built from the old one's columns before setDataset replaces it.
    data.setDataset(QStringLiteral("rows"), ReportDataset(data.dataset(QStringLiteral("rows"))->columns()));
    const ReportDocument demo = layoutReport(demoTemplate(), data);
    ASSERT_EQ(demo.pages.size(), 1);
    EXPECT_FALSE(texts(demo, 0, BandKind::ColumnHeader).isEmpty());
    const QStringList totals = summaryTotals(demo, 0);
    ASSERT_EQ(totals.size(), 7);
    // Index 0 is the caption, 1 to 5 are the sums and 6 is the percentage, which is checked
    // separately.
    EXPECT_EQ(totals.mid(1, 5), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_TRUE(totals.at(6).isEmpty()); // a percentage of nothing prints nothing
    EXPECT_TRUE(texts(demo, 0, BandKind::Summary).contains(data.parameter(QStringLiteral("zihsab1")).toString()));
}

// Of the amounts 5, -7, 0 and 9 only 5 and 9 pass "amount > 0", so the group and the summary both
// print 14 and the count is 2. The zero row checks that the comparison is strict.
TEST(Layout, rowsFailingTheConditionAreNeitherPrintedNorSummed) {
    QByteArray json(kTotalsTemplate);
    // The replacement looks for the exact spelling used in kTotalsTemplate. If that text changes,
    // nothing is replaced and the test runs without a condition.
    json.replace("\"dataset\": \"rows\",", "\"dataset\": \"rows\", \"condition\": \"amount > 0\",");
    const ReportDocument doc =
        layoutReport(templateFromJson(json), rowsData({{"A", 5, "a"}, {"A", -7, "b"}, {"A", 0, "c"}, {"A", 9, "d"}}));
    EXPECT_EQ(texts(doc, 0, BandKind::GroupFooter), QStringList({QStringLiteral("A:14:d")}));
    EXPECT_EQ(texts(doc, 0, BandKind::Summary), QStringList({QStringLiteral("14"), QStringLiteral("2")}));
}

// The body has room for eleven lines of 5 mm and the group header takes one, so ten rows of A fit
// on page 1 and two go to page 2. B would still fit below them; it starts page 3 only because of
// newPage.
TEST(Layout, groupsCanStartPagesAndRepeatTheirHeaders) {
    QByteArray json(kTotalsTemplate);
    json.replace("\"key\": \"grp\",", "\"key\": \"grp\", \"newPage\": true, \"repeatHeader\": true,");
    QVector<std::tuple<QString, qint64, QString>> rows;
    for (int i = 1; i <= 14; ++i) rows.append({i <= 12 ? QStringLiteral("A") : QStringLiteral("B"), 1, QString()});
    const ReportDocument doc = layoutReport(templateFromJson(json), rowsData(rows));
    ASSERT_EQ(doc.pages.size(), 3);
    // The repeated header shows 12 again, the total of the whole group, not the 10 or 2 rows on
    // its page.
    EXPECT_EQ(texts(doc, 0, BandKind::GroupHeader), QStringList({QStringLiteral("12")}));
    EXPECT_EQ(texts(doc, 1, BandKind::GroupHeader), QStringList({QStringLiteral("12")})); // repeated
    EXPECT_EQ(texts(doc, 2, BandKind::GroupHeader), QStringList({QStringLiteral("2")}));  // new page for B
    // The footer prints only where the group ends. Nothing follows the second colon because these
    // rows have an empty last field.
    EXPECT_EQ(texts(doc, 1, BandKind::GroupFooter), QStringList({QStringLiteral("A:12:")}));
}

// A title too long for its 30 mm cell must make its row taller, stretch the toBottom cell beside
// it and move the next row down. The second row has a short title and must keep the designed 8 mm.
TEST(Layout, wrappedTextsGrowTheirRowAndTheCellsBesideThem) {
    const char *json = R"({
     "name": "grow", "page": {"size": "A5", "margins": 10}, "dataset": "rows",
     "bands": {"master": {"height": 8, "items": [
        {"name": "title", "text": "[title]", "rect": [40, 0, 30, 8], "stretch": true, "frame": "all"},
        {"name": "code", "text": "[code]", "rect": [70, 0, 20, 8], "frame": "all", "toBottom": true},
        {"type": "line", "from": [0, 8], "to": [90, 8]}]}}})";
    ReportData data;
    ReportDataset set({QStringLiteral("code"), QStringLiteral("title")});
    set.addRow(QVariantList{QStringLiteral("1"),
                            QStringLiteral("ساماندهي رودخانه و ديواره سازي حاشيه آن در محدوده شهري و روستايي")});
    set.addRow(QVariantList{QStringLiteral("2"), QStringLiteral("مرمت")});
    data.setDataset(QStringLiteral("rows"), set);
    const ReportDocument doc = layoutReport(templateFromJson(json), data);
    const QVector<PageElement> &e = doc.pages.first().elements;
    // Two rows of three items each, in template order: 0 to 2 are the title, code and line of the
    // first row, 3 to 5 those of the second. The indices below depend on this.
    ASSERT_EQ(e.size(), 6);
    EXPECT_GT(e[0].lines.size(), 2);
    EXPECT_GT(e[0].rect.height(), 8.0);
    EXPECT_DOUBLE_EQ(e[1].rect.height(), e[0].rect.height()); // the code cell reaches the row's bottom
    EXPECT_NEAR(e[3].rect.top(), e[0].rect.bottom(), 0.001);  // the next row starts below the grown one
    EXPECT_EQ(e[3].lines, QStringList({QStringLiteral("مرمت")}));
    EXPECT_DOUBLE_EQ(e[3].rect.height(), 8.0);
    EXPECT_EQ(e[0].lines.join(u' '), set.value(0, 1).toString()); // no word lost in wrapping
}

// A custom size that is already wider than high keeps its sides under "landscape" and is not
// turned to 250 by 420. The named A3 format, 297 by 420 upright, is turned. Both templates are
// laid out without any dataset.
TEST(Layout, pagesCanBeCustomLandscapeAndA3) {
    const char *json =
        R"({"name": "p", "page": {"size": "custom", "width": 420, "height": 250, "orientation": "landscape"},
                           "bands": {"summary": {"height": 5, "items": [{"text": "x", "rect": [0, 0, 10, 5], "rotation": 90}]}}})";
    ReportDocument doc = layoutReport(templateFromJson(json), ReportData());
    EXPECT_EQ(doc.pages.first().sizeMm, QSizeF(420, 250));
    const char *a3 = R"({"name": "p", "page": {"size": "A3", "orientation": "landscape"}, "bands": {}})";
    doc = layoutReport(templateFromJson(a3), ReportData());
    EXPECT_EQ(doc.pages.first().sizeMm, QSizeF(420, 297));
}

// Each template here must fail to load, and its message must contain the given word, so that
// whoever wrote the template can find the mistake.
TEST(Layout, badTemplatesAreRefusedWithTheReason) {
    struct Case {
        const char *json;
        const char *reason;
    };
    // The reason may be the offending key, such as "rect", or the name of the item: the broken
    // expression "[a +]" is reported under its item name "total". The last case gives the repeated
    // strip as [100, 70], the reverse of the order kWideTemplate uses.
    const Case cases[] = {
        {"{", "JSON"},
        {R"({"bands": {"middle": {"height": 5}}})", "unknown band"},
        {R"({"bands": {"summary": {"items": []}}})", "height"},
        {R"({"bands": {"summary": {"height": 5, "items": [{"name": "total", "text": "[a +]", "rect": [0,0,1,1]}]}}})",
         "total"},
        {R"({"bands": {"summary": {"height": 5, "items": [{"text": "x"}]}}})", "rect"},
        {R"({"bands": {"summary": {"height": 5, "items": [{"text": "[SUM(a, 'group')]", "rect": [0,0,1,1]}]}}})",
         "group"},
        {R"({"page": {"size": "B9"}, "bands": {}})", "page size"},
        {R"({"bands": {"master": {"height": 5}}})", "dataset"},
        {R"({"bands": {"summary": {"height": 5, "items": [{"type": "picture", "rect": [0,0,1,1]}]}}})", "picture"},
        {R"({"continuedColumns": {"repeat": [100, 70]}, "bands": {}})", "continuedColumns.repeat"},
    };
    for (const Case &c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        QString error;
        const ReportTemplate t = ReportTemplate::fromJson(c.json, &error);
        EXPECT_FALSE(t.isValid()) << c.json;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.json << " -> " << error.toStdString();
    }
    // A template file that does not exist is refused in the same way, with the file's name in the
    // message.
    QString error;
    EXPECT_FALSE(ReportTemplate::load(QStringLiteral(":/report/templates/none.json"), &error).isValid());
    EXPECT_TRUE(error.contains(QLatin1String("none.json")));
}

TEST(Layout, datasetsComeFromModelsAndPicturesFromBytes) {
    // A query model hands its rows over the same way; the organisation logo arrives as stored bytes.
    QStandardItemModel model(2, 2);
    // The header labels become the column names. The template below asks for dataset "manb" and
    // fields "cod" and "MANB", so the test also shows that names match regardless of case.
    model.setHorizontalHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Manb")});
    model.setData(model.index(0, 0), QStringLiteral("12"));
    model.setData(model.index(0, 1), QStringLiteral("استاني"));
    model.setData(model.index(1, 0), QStringLiteral("31"));
    model.setData(model.index(1, 1), QStringLiteral("ملي"));
    ReportData data;
    data.setDataset(QStringLiteral("Manb"), ReportDataset::fromModel(model));
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes into bytes, so the image must be saved before bytes goes into the row
    // below, which takes the value as it is at that moment.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    ReportDataset masolin({QStringLiteral("nam_dasgah1"), QStringLiteral("image")});
    masolin.addRow(QVariantList{QStringLiteral("اداره كل"), bytes});
    // The row is turned into parameters and the dataset itself is never registered by name, yet
    // the template reaches its fields as masolin.image and masolin.nam_dasgah1.
    data.setParametersFromRow(masolin);

    const ReportTemplate t = templateFromJson(R"({"name": "list", "dataset": "manb",
      "bands": {"reportTitle": {"height": 20, "items": [
                  {"type": "picture", "value": "masolin.image", "rect": [0, 0, 20, 20]},
                  {"text": "[masolin.nam_dasgah1]", "rect": [30, 0, 100, 10]}]},
                "master": {"height": 6, "items": [{"text": "[cod] [manb.MANB]", "rect": [0, 0, 100, 6]}]}}})");
    const ReportDocument doc = layoutReport(t, data);
    EXPECT_EQ(texts(doc, 0, BandKind::Master), QStringList({QStringLiteral("12 استاني"), QStringLiteral("31 ملي")}));
    EXPECT_EQ(texts(doc, 0, BandKind::ReportTitle), QStringList({QStringLiteral("اداره كل")}));
    // The picture is the first item of the title band and so the first element. PNG loses nothing,
    // so a pixel from the middle must be exactly red.
    EXPECT_EQ(doc.pages.first().elements.first().image.pixelColor(4, 4), QColor(Qt::red));
}

TEST(Layout, printDateIsPersian) {
    ReportData data;
    // The print time is set by hand, which makes the result independent of the clock. 14 December
    // 2026 is 23 Azar 1405, the ninth month of the Persian calendar, hence 1405/09/23. [Line#]
    // gives 0 because no row is printed.
    data.printTime = QDateTime(QDate(2026, 12, 14), QTime(10, 15, 30));
    const ReportDocument doc = layoutReport(templateFromJson(R"({"name": "d", "bands": {"summary": {"height": 6,
        "items": [{"text": "[PrintDate#] [PrintTime#] [Line#]", "rect": [0, 0, 80, 6]}]}}})"),
                                            data);
    EXPECT_EQ(texts(doc, 0, BandKind::Summary), QStringList({QStringLiteral("1405/09/23 10:15:30 0")}));
}

namespace {

// One master row of three cells side by side (left, middle, right), and a fourth cell under the left one.
ReportDocument fitRow(const QString &middle, double middleWidth, bool neighbours, bool below,
                      const LayoutOptions &options = {}) {
    // The text under test comes from the dataset through [middle], so it is never parsed as part
    // of the template. Its cell starts at x 40 and has the given width.
    QString items = QStringLiteral(R"({"text": "[middle]", "rect": [40, 0, %1, 6], "frame": "all", "align": "center"})")
                        .arg(middleWidth);
    // The neighbours touch the middle cell on both sides: one covers 0 to 40, the other starts at
    // 40 + middleWidth. Without them there is free room on either side for the cell to widen into.
    if (neighbours)
        items += QStringLiteral(R"(, {"text": "الف", "rect": [0, 0, 40, 6], "frame": "all"},
                                   {"text": "ب", "rect": [%1, 0, 30, 6], "frame": "all"})")
                     .arg(40 + middleWidth);
    if (below) items += QStringLiteral(R"(, {"text": "زیر", "rect": [40, 6, 20, 4]})");
    // The band is 10 mm high when the cell at y 6 with height 4 is present, otherwise 6. The items
    // are put in last, so the height is placed before their text becomes part of the string.
    const QString json = QStringLiteral(R"({"name": "fit", "dataset": "rows",
        "page": {"size": "custom", "width": 200, "height": 100, "margins": 0},
        "font": {"family": "Noto Naskh Arabic", "size": 9},
        "bands": {"master": {"height": %1, "items": [%2]}}})")
                             .arg(below ? 10 : 6)
                             .arg(items);
    ReportDataset rows({QStringLiteral("middle")});
    rows.addRow(QVariantList{middle});
    ReportData data;
    data.setDataset(QStringLiteral("rows"), rows);
    return layoutReport(templateFromJson(json.toUtf8()), data, options);
}

// Finds the first text element on the first page whose full text matches, however it was wrapped.
// The result refers into doc, so doc must be a named object that outlives it. If nothing matches,
// the failure is recorded and an empty element returned, so the caller's checks can go on.
const PageElement &textOf(const ReportDocument &doc, const QString &text) {
    for (const PageElement &e : doc.pages.first().elements)
        if (e.kind == PageElement::Text && e.text == text) return e;
    static const PageElement none;
    ADD_FAILURE() << "no element " << text.toStdString();
    return none;
}

} // namespace

// A text that does not fit its cell is shrunk to the readable minimum, then widened into free room, then wrapped
// (a title at its blanks, an amount after its thousands separators), growing its row and pushing down what lies
// below it; a title that still does not fit is reported, never split inside a word.
TEST(Layout, textsAreFittedToTheirCellsOrReported) {
    const QString amount = QStringLiteral("999,999,999,999,999");
    const QString title = QStringLiteral("احداث ساختمان بیمارستان شهرستان مرکز بهداشت روستای آموزشی تکمیل");
    struct Case {
        const char *what;
        QString text;
        double width;
        bool neighbours, below;
        bool smaller, widened, wrapped, unfit;
    };
    // The flags describe the final result, not the steps tried. The amount in a 12 mm cell with
    // free room ends up widened at its designed 9 points, so smaller is false, while the same
    // amount between neighbours ends up both shrunk and wrapped.
    const Case cases[] = {
        {"fits as designed", amount, 40, true, false, false, false, false, false},
        {"shrinks", amount, 27, true, false, true, false, false, false},
        {"widens into free room", amount, 12, false, false, false, true, false, false},
        {"amount boxed in breaks after separators and grows its row", amount, 12, true, false, true, false, true,
         false},
        {"title boxed in is reported", QStringLiteral("بیمارستان"), 5, true, false, true, false, false, true},
        {"title wraps and grows its row", title, 30, true, false, false, false, true, false},
        {"title wraps and pushes the cell below down", title, 20, true, true, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ReportDocument doc = fitRow(c.text, c.width, c.neighbours, c.below);
        const PageElement &e = textOf(doc, c.text);
        EXPECT_EQ(e.font.sizePt < 9.0, c.smaller);
        // 6.5 points is the smallest size fitting may use, and it holds even for the text that is
        // reported as unfit.
        EXPECT_GE(e.font.sizePt, 6.5);
        EXPECT_EQ(e.rect.width() > c.width + 0.01, c.widened);
        EXPECT_EQ(e.lines.size() > 1, c.wrapped);
        // Lines break only at blanks, an amount only after a separator: joined again they give the text.
        EXPECT_EQ(e.lines.join(c.text == amount ? QString() : QStringLiteral(" ")), c.text);
        // Asserted because the lines below read the first entry, which would not exist in an empty
        // list.
        ASSERT_EQ(doc.unfitTexts.size(), c.unfit ? 1 : 0);
        if (c.unfit) {
            EXPECT_EQ(doc.unfitTexts.first().kind, UnfitText::Cut);
            EXPECT_EQ(doc.unfitTexts.first().text, c.text);
        }
        // The wrapped cases all have neighbours, which the lookup of the left cell below needs; a
        // wrapped case without them would fail there.
        if (c.wrapped) {
            // The row grew to hold the lines, and the cells beside the text reach its new bottom.
            EXPECT_GT(e.rect.height(), 6.0);
            EXPECT_DOUBLE_EQ(textOf(doc, QStringLiteral("الف")).rect.height(), e.rect.height());
        }
        if (c.wrapped && c.below) {
            // The cell under the title moves down by as much as the title grew, keeping its own height.
            const QRectF under = textOf(doc, QStringLiteral("زیر")).rect;
            EXPECT_NEAR(under.top(), e.rect.bottom(), 0.01);
            EXPECT_NEAR(under.height(), 4.0, 0.01);
        }
    }
}

// With fitting off (the floor its cost is measured against) every text keeps its template's size and cell, and
// none is reported.
TEST(Layout, withoutFittingTextsKeepTheirDesign) {
    const QString amount = QStringLiteral("999,999,999,999,999");
    const QString title = QStringLiteral("احداث ساختمان بیمارستان شهرستان مرکز بهداشت روستای آموزشی تکمیل");
    // The same texts and widths that shrink, widen and wrap in the test above, so the only
    // difference is the option passed to fitRow.
    for (const auto &[text, width, neighbours] :
         {std::tuple{amount, 27.0, true}, std::tuple{amount, 12.0, false}, std::tuple{title, 30.0, true}}) {
        SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width));
        const ReportDocument doc = fitRow(text, width, neighbours, false, LayoutOptions{false});
        const PageElement &e = textOf(doc, text);
        EXPECT_EQ(e.font.sizePt, 9.0);
        EXPECT_NEAR(e.rect.width(), width, 0.001);
        // One line holding the whole text, even where it is wider than its cell.
        EXPECT_EQ(e.lines, QStringList{text});
        EXPECT_TRUE(doc.unfitTexts.isEmpty());
    }
}

// Each layout measures with its own fonts, so layouts on worker threads, side by side, print what the GUI
// thread prints.
TEST(Layout, layoutsOnWorkerThreadsMatchTheGuiThread) {
    const ReportTemplate reportTemplate = demoTemplate();
    const ReportData data = demoData();
    // The reference is laid out on this thread before any worker starts.
    const QString expected = layoutReport(reportTemplate, data).dump();
    QString dumps[3];
    std::vector<std::thread> workers;
    // Each worker writes to its own string, since capturing the loop's reference binds to that
    // array element. The template and the data are shared by all the threads and only read. Five
    // rounds make it likelier that the layouts overlap in time.
    for (QString &dump : dumps)
        workers.emplace_back([&] {
            for (int i = 0; i < 5; ++i) dump = layoutReport(reportTemplate, data).dump();
        });
    // The joins must come before the comparison: they ensure the workers have finished writing, so
    // the strings can be read without a lock.
    for (std::thread &worker : workers) worker.join();
    for (const QString &dump : dumps) EXPECT_EQ(dump, expected);
}

// A form of one band keeps to its page while it can: its titles shrink before they grow so far, each alone or
// together, that they push the signature off the page. Past that, what they push off continues on the next page;
// a title taller than the page itself is reported as cut.
TEST(Layout, textsPushedOffThePageAreReported) {
    const QString title = QStringLiteral("احداث ساختمان بیمارستان شهرستان مرکز بهداشت روستای آموزشی تکمیل");
    // Builds a single summary band with the titles stacked 10 mm apart and a signature below them.
    // The signature ends at 48 on a page 60 high, so it can be pushed down by 12 mm before it
    // leaves the page.
    auto form = [&](const QString &text, double titleWidth, int titles) {
        QString items;
        // Each title ends with a comma because the signature item always follows it in the list.
        for (int i = 0; i < titles; ++i)
            items += QStringLiteral(R"({"text": "[title]", "rect": [0, %1, %2, 8], "stretch": true},)")
                         .arg(i * 10)
                         .arg(titleWidth);
        const QString json = QStringLiteral(R"({"name": "form",
            "page": {"size": "custom", "width": 100, "height": 60, "margins": 0},
            "font": {"family": "Noto Naskh Arabic", "size": 12},
            "bands": {"summary": {"height": 50, "items": [%1
                {"text": "امضاء", "rect": [0, 42, 40, 6]}]}}})")
                                 .arg(items);
        ReportData data;
        data.setParameter(QStringLiteral("title"), text);
        return layoutReport(templateFromJson(json.toUtf8()), data);
    };
    struct Case {
        const char *what;
        QString text;
        double width;
        int titles;
    };
    // One title that is too long by itself, and three whose growth is too much only when added up.
    // In both cases the font must drop below the designed 12 points and the signature must stay on
    // the page.
    const Case fitting[] = {
        {"one long title", title.repeated(2), 100, 1},
        {"three titles that each fit alone", title, 100, 3},
    };
    for (const Case &c : fitting) {
        SCOPED_TRACE(c.what);
        const ReportDocument doc = form(c.text, c.width, c.titles);
        EXPECT_TRUE(doc.unfitTexts.isEmpty());
        EXPECT_LT(textOf(doc, c.text).font.sizePt, 12.0) << "the title shrank rather than push the signature off";
        EXPECT_LE(textOf(doc, QStringLiteral("امضاء")).rect.bottom(), 60.0);
    }

    // Four doubled titles in 40 mm columns are too tall together even at the smallest size, so the
    // band runs on to a second page. Continuing there is not a failure, so nothing is reported as
    // unfit.
    const ReportDocument pushed = form(title.repeated(2), 40, 4);
    ASSERT_EQ(pushed.pages.size(), 2);
    EXPECT_TRUE(pushed.unfitTexts.isEmpty());
    const QStringList first = texts(pushed, 0, BandKind::Summary);
    const QStringList second = texts(pushed, 1, BandKind::Summary);
    // Four titles and the signature make five texts: none may be lost or printed twice at the page
    // break.
    EXPECT_EQ(first.size() + second.size(), 5);
    EXPECT_FALSE(first.contains(QStringLiteral("امضاء")));
    EXPECT_EQ(second.last(), QStringLiteral("امضاء"));
    // Shrinking went down to the 6.5 point limit before anything was moved to the next page.
    EXPECT_EQ(textOf(pushed, title.repeated(2)).font.sizePt, 6.5);

    // In a column 12 mm wide a single title is taller than the page. The signature below it is
    // then the last text reported, with a rectangle that ends beyond the page's 60 mm.
    const ReportDocument narrow = form(title.repeated(2), 12, 1);
    ASSERT_FALSE(narrow.unfitTexts.isEmpty());
    EXPECT_EQ(narrow.unfitTexts.last().text, QStringLiteral("امضاء"));
    EXPECT_GT(narrow.unfitTexts.last().rect.bottom(), 60.0);
}

namespace {

// A table of six columns on a sheet 100 mm wide: code and title repeat, amounts a and b fit beside them on the
// page, c and d (at negative x) continue on the page after; a header spans b and c. Five rows fill a page.
const char *kWideTemplate = R"({
 "name": "wide",
 "page": {"size": "custom", "width": 100, "height": 43, "margins": 0},
 "font": {"family": "Noto Naskh Arabic", "size": 8},
 "dataset": "rows",
 "continuedColumns": {"repeat": [70, 100]},
 "bands": {
  "pageHeader": {"height": 6, "items": [{"text": "[Page#] / [TotalPages#]", "rect": [0, 0, 100, 6]}]},
  "columnHeader": {"height": 6, "items": [
    {"text": "کد", "rect": [85, 0, 15, 6]}, {"text": "عنوان", "rect": [70, 0, 15, 6]},
    {"text": "الف", "rect": [40, 0, 30, 6]}, {"text": "ب و ج", "rect": [-20, 0, 60, 6], "align": "center"},
    {"text": "د", "rect": [-50, 0, 30, 6]}]},
  "master": {"height": 6, "items": [
    {"text": "[code]", "rect": [85, 0, 15, 6]}, {"text": "[title]", "rect": [70, 0, 15, 6]},
    {"text": "[a]", "rect": [40, 0, 30, 6], "format": "#,"}, {"text": "[b]", "rect": [10, 0, 30, 6], "format": "#,"},
    {"text": "[c]", "rect": [-20, 0, 30, 6], "format": "#,"}, {"text": "[d]", "rect": [-50, 0, 30, 6], "format": "#,"},
    {"type": "line", "from": [-50, 6], "to": [100, 6]}]},
  "summary": {"height": 6, "items": [
    {"text": "جمع", "rect": [70, 0, 30, 6]}, {"text": "[SUM(d)]", "rect": [-50, 0, 30, 6], "format": "#,"}]}
 }
})";

} // namespace

// A table wider than its page prints its first columns on the page, then the columns beyond its edge on the page
// after, beside the repeated code and title; each page of rows is followed by its continuation. Every figure
// lies whole on its sheet, and the exports that write one table keep all its columns in one row.
TEST(Layout, aWideTableContinuesItsColumnsOnTheFollowingPage) {
    // The two headers take 12 of the 43 mm, which leaves room for five rows of 6 mm. Seven rows
    // therefore need two pages, and each of these has its continuation: four pages in all, in the
    // order rows 1 to 5, their continuation, rows 6 and 7, their continuation.
    ReportDataset rows({QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("a"), QStringLiteral("b"),
                        QStringLiteral("c"), QStringLiteral("d")});
    // The leading digit of an amount tells its column and the last digit its row, so a figure
    // found on a page identifies exactly one cell.
    for (int i = 1; i <= 7; ++i)
        rows.addRow(QVariantList{QStringLiteral("K%1").arg(i), QStringLiteral("طرح"), qint64(100'000'000'000'000 + i),
                                 qint64(200'000'000'000'000 + i), qint64(300'000'000'000'000 + i),
                                 qint64(400'000'000'000'000 + i)});
    ReportData data;
    data.setDataset(QStringLiteral("rows"), rows);
    const ReportDocument doc = layoutReport(templateFromJson(kWideTemplate), data);

    ASSERT_EQ(doc.pages.size(), 4);
    EXPECT_TRUE(doc.unfitTexts.isEmpty());
    // Gives the rectangle of a text on one page, or nothing if the page does not print it, so that
    // absence can be checked as well as position.
    auto at = [&](int page, const QString &text) -> std::optional<QRectF> {
        for (const PageElement &e : doc.pages.at(page).elements)
            if (e.kind == PageElement::Text && e.text == text) return e.rect;
        return std::nullopt;
    };
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page + 1);
        // Counted from 0, odd pages hold the continued columns c and d, even pages the columns a
        // and b.
        const bool continued = page % 2 == 1;
        EXPECT_EQ(texts(doc, page, BandKind::PageHeader), QStringList{QStringLiteral("%1 / 4").arg(page + 1)});
        const int first = page < 2 ? 1 : 6;
        const int last = page < 2 ? 5 : 7;
        // Rows start at y 12, below the page header and the column header, and count from the top
        // again on the second pair of pages: K7 stands at 12 + 6 * (7 - 6) = 18.
        for (int i = first; i <= last; ++i) {
            // The row's code and title stand where the first page has them; its amounts in the page's columns.
            EXPECT_EQ(at(page, QStringLiteral("K%1").arg(i)), QRectF(85, 12 + 6 * (i - first), 15, 6));
            EXPECT_EQ(at(page, grouped(100'000'000'000'000 + i)).has_value(), !continued);
            EXPECT_EQ(at(page, grouped(200'000'000'000'000 + i)).has_value(), !continued);
            const std::optional<QRectF> c = at(page, grouped(300'000'000'000'000 + i));
            const std::optional<QRectF> d = at(page, grouped(400'000'000'000'000 + i));
            // Asserted so that the optionals are known to hold a value before they are read below.
            ASSERT_EQ(c.has_value(), continued);
            ASSERT_EQ(d.has_value(), continued);
            // The continued columns move right by 60 mm, which brings c's right edge from 10 to
            // 70, against the repeated columns. So c moves from -20 to 40 and d from -50 to 10.
            if (continued) {
                EXPECT_EQ(c->left(), 40.0);
                EXPECT_EQ(d->left(), 10.0);
            }
        }
        // The header over b and c stands over each page's part of them.
        const std::optional<QRectF> spanning = at(page, QStringLiteral("ب و ج"));
        ASSERT_TRUE(spanning.has_value());
        // The header runs from -20 to 40 in the template. The first page keeps the part from 10 to
        // 40 over b, and the continuation shows -20 to 10 over c, moved by 60 to 40 to 70.
        EXPECT_EQ(*spanning, continued ? QRectF(40, 6, 30, 6) : QRectF(10, 6, 30, 6));
        for (const PageElement &e : doc.pages.at(page).elements) {
            // Normalized so that left is never greater than right. The check covers the lines as
            // well as the texts, so the rule drawn from -50 to 100 must also be cut to the sheet.
            const QRectF r = e.rect.normalized();
            EXPECT_TRUE(r.left() >= 0 && r.right() <= 100) << e.text.toStdString() << " leaves the sheet";
        }
    }
    // Seven amounts of 400,000,000,000,000 plus 1 to 7 add up to 2,800,000,000,000,028. The total
    // belongs to column d, so it prints on the continuation and not on the page before it.
    EXPECT_TRUE(at(3, grouped(2'800'000'000'000'028)).has_value()) << "the total of d under its column";
    EXPECT_FALSE(at(2, grouped(2'800'000'000'000'028)).has_value());

    const ReportTable table = tableOf(doc);
    QStringList lastRow;
    // The list is refilled for every master row, so after the loop it holds the last one, K7. Its
    // six cells show that the halves from both pages are joined again, with the repeated code and
    // title appearing once.
    for (const TableRow &row : table.rows) {
        if (row.band != BandKind::Master) continue;
        lastRow.clear();
        for (const TableCell &cell : row.cells) lastRow << cell.text;
    }
    EXPECT_EQ(lastRow,
              QStringList({QStringLiteral("K7"), QStringLiteral("طرح"), grouped(100'000'000'000'007),
                           grouped(200'000'000'000'007), grouped(300'000'000'000'007), grouped(400'000'000'000'007)}));
}
