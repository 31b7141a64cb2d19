// Figures of sixteen to eighteen digits written for a word processor (ODT, RTF) and a spreadsheet (XLSX), read back
// as those programs read them: each figure whole, on one line or on the lines the page breaks it onto, in the face
// and size it is written in, every digit kept, and the cells framed as printed.
#include "report_test_support.h"
#include "word_processor_cells.h"

#include "report/display_format.h"
#include "report/report_export.h"
#include "report/report_table.h"
#include "report/report_value.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace vartash::report;
using namespace vartash::report::test;

namespace {

constexpr qint64 k15 = 123'456'789'012'345;
constexpr qint64 k16 = 1'234'567'890'123'456;
constexpr qint64 k17 = 12'345'678'901'234'567;
constexpr qint64 k18 = 102'345'678'901'234'567;

// The plans of a source by chapter, paid: a table wider than its page, whose chapter columns continue on the next
// page. One plan per figure, the figure as its credit, its allocation and its payment in each of the eight chapters;
// the totals keep to eighteen digits.
ReportDocument chapterPaidDocument() {
    QString error;
    const ReportTemplate t =
        ReportTemplate::load(QStringLiteral(":/reports/chapters/templates/plans_by_chapter_paid.json"), &error);
    EXPECT_TRUE(t.isValid()) << error.toStdString();
    const QStringList fields = {
        QStringLiteral("barname"),     QStringLiteral("onvan_barname"), QStringLiteral("onvan_manb"),
        QStringLiteral("jam_atabr"),   QStringLiteral("jam_tajhsis"),   QStringLiteral("fasl_aval"),
        QStringLiteral("fasl_dovom"),  QStringLiteral("fasl_shishom"),  QStringLiteral("fasl_haftom"),
        QStringLiteral("fasl_aval_t"), QStringLiteral("fasl_haftom_t"), QStringLiteral("fasl_aval_d"),
        QStringLiteral("fasl_dovom_d")};
    ReportDataset rows(fields);
    int plan = 0;
    for (qint64 figure : {k15, k16, k17, k18})
        rows.addRow(QVariantList{QStringLiteral("1401%1").arg(++plan), QStringLiteral("احداث ساختمان اداري استان"),
                                 QStringLiteral("ملي"), figure, figure, figure, figure, figure, figure, figure, figure,
                                 figure, figure});
    ReportData data;
    data.setDataset(QStringLiteral("rows"), rows);
    data.setParameter(QStringLiteral("source_title"), QStringLiteral("منبع ملي"));
    const ReportDocument document = layoutReport(t, data);
    EXPECT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
    EXPECT_TRUE(document.unfitTexts.isEmpty()) << "the page itself prints every figure whole";
    EXPECT_FALSE(document.wholeWidthPages.isEmpty()) << "the table continues on the next page";
    return document;
}

// The figures a document prints (its texts that show one number), each as often as printed.
QStringList printedFigures(const QVector<ReportPage> &pages) {
    QStringList figures;
    for (const ReportPage &page : pages)
        for (const PageElement &e : page.elements)
            if (e.kind == PageElement::Text && e.value.isValid() && !e.text.isEmpty()) figures << e.text;
    return figures;
}

// Every figure the pages print is written once per print, alone on one line of a cell that does not wrap, in the
// face and at a size the page prints it in, and fits between the cell's paddings.
void expectFiguresWholeOnOneLine(const QString &what, const ReportDocument &document,
                                 const QVector<FigureCell> &cells) {
    const QStringList printed = printedFigures(document.pages);
    for (const QString &figure : {QStringLiteral("1,234,567,890,123,456"), QStringLiteral("12,345,678,901,234,567"),
                                  QStringLiteral("102,345,678,901,234,567")})
        EXPECT_TRUE(printed.contains(figure)) << figure.toStdString();
    QMultiHash<QString, double> printedSizes;
    for (const ReportPage &page : document.pages)
        for (const PageElement &e : page.elements)
            if (e.value.isValid()) printedSizes.insert(e.text, e.font.sizePt);
    // Figures in the face of figures, codes (digits in a cell without a figure format) in the face of texts.
    QMultiHash<QString, QString> printedFaces;
    for (const ReportPage &page : document.pages)
        for (const PageElement &e : page.elements)
            if (e.value.isValid()) printedFaces.insert(e.text, e.font.family);
    QStringList written;
    for (const FigureCell &cell : cells) {
        const QString text = cell.lines.join(u'\n');
        if (!printed.contains(text)) continue;
        written << text;
        EXPECT_EQ(cell.lines.size(), 1) << what.toStdString() << " " << text.toStdString();
        EXPECT_TRUE(printedFaces.values(text).contains(cell.face))
            << what.toStdString() << " " << text.toStdString() << " in " << cell.face.toStdString();
        EXPECT_TRUE(printedSizes.values(text).contains(cell.points))
            << what.toStdString() << " " << text.toStdString() << " at " << cell.points << " pt";
        EXPECT_EQ(figureBreaks(cell).toStdString(), "") << what.toStdString();
    }
    QStringList expected = printed;
    expected.sort();
    written.sort();
    EXPECT_EQ(written.join(u'|').toStdString(), expected.join(u'|').toStdString()) << what.toStdString();
}

// A spreadsheet as written: its cells (a number's digits or a text) with their formats.
struct SheetCell {
    QString column;
    bool number = false;
    QString value; // the number as written, or the text
    int style = 0;
};
struct SheetBorder {
    QHash<QString, QString> sides; // left, right, top, bottom -> line style
    QHash<QString, QString> colours;
};
struct SheetFormat {
    int border = 0;
    QString horizontal;
    bool wraps = false;
};
struct Sheet {
    QVector<SheetCell> cells;
    QVector<SheetBorder> borders;
    QVector<SheetFormat> formats;
    QString name;
    const SheetBorder &borderOf(const SheetCell &cell) const { return borders.at(formats.at(cell.style).border); }
};

Sheet readSheet(const QString &xlsx) {
    Sheet sheet;
    QStringList strings;
    QXmlStreamReader shared(packageEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd())
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
            strings << shared.readElementText();
    QXmlStreamReader cells(packageEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!cells.atEnd()) {
        if (cells.readNext() != QXmlStreamReader::StartElement || cells.name() != u"c") continue;
        SheetCell cell;
        cell.column = cells.attributes().value(QStringLiteral("r")).toString().remove(QRegularExpression("\\d"));
        cell.style = cells.attributes().value(QStringLiteral("s")).toInt();
        const bool text = cells.attributes().value(QStringLiteral("t")) == u"s";
        while (!(cells.readNext() == QXmlStreamReader::EndElement && cells.name() == u"c") && !cells.atEnd())
            if (cells.isStartElement() && cells.name() == u"v") cell.value = cells.readElementText();
        cell.number = !text;
        if (text) cell.value = strings.value(cell.value.toInt());
        sheet.cells << cell;
    }
    QXmlStreamReader styles(packageEntry(xlsx, QStringLiteral("xl/styles.xml")));
    bool inFormats = false;
    QString side;
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::EndElement && styles.name() == u"cellXfs") inFormats = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = styles.attributes();
        if (styles.name() == u"cellXfs") {
            inFormats = true;
        } else if (styles.name() == u"border") {
            sheet.borders << SheetBorder();
        } else if (QStringList{"left", "right", "top", "bottom"}.contains(styles.name().toString())) {
            side = styles.name().toString();
            if (a.hasAttribute(QStringLiteral("style")))
                sheet.borders.last().sides.insert(side, a.value(QStringLiteral("style")).toString());
        } else if (styles.name() == u"color" && !sheet.borders.isEmpty() && !side.isEmpty()) {
            sheet.borders.last().colours.insert(side, a.value(QStringLiteral("rgb")).toString());
        } else if (styles.name() == u"diagonal") {
            side.clear();
        } else if (styles.name() == u"xf" && inFormats) {
            sheet.formats << SheetFormat{a.value(QStringLiteral("borderId")).toInt(), QString(), false};
        } else if (styles.name() == u"alignment" && inFormats) {
            sheet.formats.last().horizontal = a.value(QStringLiteral("horizontal")).toString();
            sheet.formats.last().wraps = a.value(QStringLiteral("wrapText")) == u"1";
        }
    }
    QXmlStreamReader workbook(packageEntry(xlsx, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd())
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet")
            sheet.name = workbook.attributes().value(QStringLiteral("name")).toString();
    return sheet;
}

QString writtenXlsx(const ReportDocument &document, const QTemporaryDir &dir, const QString &name) {
    const QString path = dir.filePath(name);
    QString error;
    EXPECT_TRUE(exportXlsx(document, path, &error)) << error.toStdString();
    return path;
}

} // namespace

// The plans by chapter, paid, with figures of fifteen to eighteen digits: written for a word processor, each figure
// keeps the cell width and size the page fitted it to (the chapter columns continue on the next page as printed), in
// the face it is printed in, in a cell that does not wrap. Laid out whole across one page's width, the figures were
// shrunk to 5 pt and still broke over two lines from fifteen digits on.
TEST(FigureExports, wordProcessorsWriteEveryFigureWholeOnOneLine) {
    const ReportDocument document = chapterPaidDocument();
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("chapters.odt"));
    QString error;
    ASSERT_TRUE(exportOdt(document, odt, &error)) << error.toStdString();
    const QVector<FigureCell> odtCells = odtFigureCells(packageEntry(odt, QStringLiteral("content.xml")));
    expectFiguresWholeOnOneLine(QStringLiteral("ODT"), document, odtCells);
    // A cell holds as a number only a figure the word processor keeps whole (fifteen digits); the others are texts.
    for (const FigureCell &cell : odtCells) {
        const QString digits = cell.lines.join(QString()).remove(u',');
        if (digits.size() < 15 || digits.toLongLong() == 0) continue;
        EXPECT_EQ(cell.value.toStdString(), digits.size() == 15 ? digits.toStdString() : "") << digits.toStdString();
    }
    expectFiguresWholeOnOneLine(QStringLiteral("RTF"), document, rtfFigureCells(rtfText(document)));
    // Persian texts keep the page's face.
    const QVector<FigureCell> cells = rtfFigureCells(rtfText(document));
    const auto title = std::find_if(cells.begin(), cells.end(), [](const FigureCell &c) {
        return c.lines.join(u' ') == QStringLiteral("عنوان طرح");
    });
    ASSERT_NE(title, cells.end());
    EXPECT_EQ(title->face.toStdString(), "Noto Naskh Arabic");
    EXPECT_FALSE(title->noWrap);
}

// The figure and the code a word processor broke inside their digits, read back from ODT and RTF: the bold sum of the
// chapters over rows of eighteen digits, nineteen digits that the page breaks after a separator, stands on the page's
// two lines, and a twelve-digit project code of the county's projects on one line, each in a cell that does not wrap
// and wide enough for each of its lines. The ODT showed "1,778,765,423,289,884,52" over "8", and both files
// "999999999" over "999".
TEST(FigureExports, wordProcessorsBreakAFigureOnlyWhereThePageBreaksIt) {
    const qint64 a = 123'456'789'012'345'678;
    const qint64 b = 98'888'888'898'889'888;
    const qint64 k18 = 102'345'678'901'234'567;
    const QString chapters = QStringLiteral(":/reports/chapters/templates/plans_by_chapter_paid.json");
    const QString projects = QStringLiteral(":/reports/counties_years/templates/county_projects_single_county.json");
    const QString title = QStringLiteral("احداث ساختمان اداري و آموزشي شهرستان");
    const struct {
        QString path;
        QStringList fields;
        QList<QVariantList> rows;
        QStringList lines; // of the figure, as the page prints it
    } cases[] = {
        {chapters,
         {QStringLiteral("barname"), QStringLiteral("onvan_barname"), QStringLiteral("onvan_manb"),
          QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"), QStringLiteral("fasl_aval"),
          QStringLiteral("fasl_dovom"), QStringLiteral("fasl_shishom"), QStringLiteral("fasl_haftom"),
          QStringLiteral("fasl_aval_t"), QStringLiteral("fasl_haftom_t"), QStringLiteral("fasl_aval_d"),
          QStringLiteral("fasl_dovom_d")},
         {{QStringLiteral("14011"), title, QStringLiteral("ملي"), a, a, a, a, a, a, a, a, a, a},
          {QStringLiteral("14012"), title, QStringLiteral("ملي"), b, b, b, b, b, b, b, b, b, b}},
         {QStringLiteral("1,778,765,423,"), QStringLiteral("289,884,528")}},
        {projects,
         {QStringLiteral("proje"), QStringLiteral("onvan_proje"), QStringLiteral("place"), QStringLiteral("atbar"),
          QStringLiteral("takhsis"), QStringLiteral("daryafti"), QStringLiteral("t_p"), QStringLiteral("p_p"),
          QStringLiteral("a_h"), QStringLiteral("h_g"), QStringLiteral("jam_pardakht"), QStringLiteral("mande")},
         {{QStringLiteral("999999999999"), QStringLiteral("احداث مدرسه"), QStringLiteral("تبريز"), k18, k18, k18, k18,
           k18, k18, k18, k18, k18},
          {QStringLiteral("999999999999"), title, QStringLiteral("تبريز"), k18, k18, k18, k18, k18, k18, k18, k18,
           k18}},
         {QStringLiteral("999999999999")}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const ReportTemplate t = ReportTemplate::load(c.path, &error);
        ASSERT_TRUE(t.isValid()) << error.toStdString();
        const ReportDocument document = layoutReport(t, rowsData(c.fields, c.rows));
        ASSERT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
        const QString figure = c.lines.join(QString());
        int printed = 0;
        for (const ReportPage &page : document.pages) {
            for (const PageElement &e : page.elements) {
                if (e.text != figure) continue;
                EXPECT_EQ(e.lines.join(u'|').toStdString(), c.lines.join(u'|').toStdString());
                ++printed;
            }
        }
        ASSERT_GT(printed, 0);
        const QString odt = dir.filePath(QStringLiteral("written.odt"));
        ASSERT_TRUE(exportOdt(document, odt, &error)) << error.toStdString();
        for (const auto &[format, cells] :
             {std::pair{"ODT", odtFigureCells(packageEntry(odt, QStringLiteral("content.xml")))},
              std::pair{"RTF", rtfFigureCells(rtfText(document))}}) {
            SCOPED_TRACE(format);
            int written = 0;
            for (const FigureCell &cell : cells) {
                if (cell.lines.join(QString()) != figure) continue;
                ++written;
                EXPECT_EQ(cell.lines.join(u'|').toStdString(), c.lines.join(u'|').toStdString());
                EXPECT_EQ(figureBreaks(cell).toStdString(), "");
            }
            EXPECT_EQ(written, printed);
        }
    }
}

// A spreadsheet keeps fifteen significant digits: a figure of more is written as the text the page prints, aligned as
// the figures are and on one line, so every digit stays; a figure it holds exactly (fifteen digits, or more ending in
// zeros) stays a number. Written as numbers, 123,456,789,012,345,678 came back as 123,456,789,012,346,000.
TEST(FigureExports, spreadsheetKeepsEveryDigitOfEveryFigure) {
    ReportDocument document = chapterPaidDocument();
    QTemporaryDir dir;
    const Sheet sheet = readSheet(writtenXlsx(document, dir, QStringLiteral("chapters.xlsx")));
    QStringList numbers, texts;
    QHash<QString, QString> numberAlignment; // column -> alignment of the fifteen-digit figure written as a number
    for (const SheetCell &cell : sheet.cells) {
        (cell.number ? numbers : texts) << cell.value;
        if (cell.number && cell.value == QString::number(k15))
            numberAlignment.insert(cell.column, sheet.formats.at(cell.style).horizontal);
    }
    int asText = 0;
    for (const ReportPage &page : document.tablePages()) {
        for (const PageElement &e : page.elements) {
            if (!e.value.isValid() || e.text.isEmpty()) continue;
            quint64 significant = quint64(qAbs(e.value.toLongLong()));
            while (significant % 10 == 0) significant /= 10;
            if (significant < 1'000'000'000'000'000ULL) {
                EXPECT_TRUE(numbers.contains(toText(e.value))) << e.text.toStdString();
                continue;
            }
            ++asText;
            EXPECT_TRUE(texts.contains(e.text)) << e.text.toStdString();
            EXPECT_FALSE(numbers.contains(toText(e.value))) << e.text.toStdString();
            EXPECT_FALSE(numbers.contains(QString::number(toDouble(e.value), 'g', 16))) << e.text.toStdString();
        }
    }
    EXPECT_GE(asText, 9); // the 16-, 17- and 18-digit figures, their totals and the sums
    EXPECT_TRUE(numbers.contains(QString::number(k15)));
    EXPECT_EQ(numberAlignment.size(), 10); // credit, allocation, eight chapters; the total is k15 × 8
    for (const SheetCell &cell : sheet.cells) {
        if (cell.number || !printedFigures(document.tablePages()).contains(cell.value)) continue;
        const SheetFormat &format = sheet.formats.at(cell.style);
        EXPECT_FALSE(format.wraps) << cell.value.toStdString();
        if (!numberAlignment.contains(cell.column)) continue;
        EXPECT_EQ(format.horizontal.toStdString(), numberAlignment.value(cell.column).toStdString())
            << cell.value.toStdString();
        EXPECT_EQ(format.horizontal.toStdString(), "center"); // as the template aligns its figures
    }

    // A whole number of many digits that ends in zeros is held exactly.
    document = layoutReport(
        templateFromJson(R"({"name": "zeros", "dataset": "rows",
      "bands": {"master": {"height": 8, "items": [{"text": "[a]", "rect": [0, 0, 80, 8], "format": "#,"}]}}})"),
        rowsData({QStringLiteral("a")}, {{qint64(1'234'000'000'000'000'000)}, {qint64(-9'223'372'036'854'775'807)}}));
    const Sheet zeros = readSheet(writtenXlsx(document, dir, QStringLiteral("zeros.xlsx")));
    ASSERT_EQ(zeros.cells.size(), 2);
    EXPECT_TRUE(zeros.cells.at(0).number);
    EXPECT_DOUBLE_EQ(zeros.cells.at(0).value.toDouble(), 1.234e18);
    EXPECT_FALSE(zeros.cells.at(1).number);
    EXPECT_EQ(zeros.cells.at(1).value.toStdString(), "-9,223,372,036,854,775,807");
}

// The sheet's cells carry the frames the page draws: each side where the page draws it (a sheet shown right to left
// mirrors its cells, as the word processors' tables do), in the line style nearest its width and in its colour.
TEST(FigureExports, spreadsheetCellsCarryThePrintedFrames) {
    const ReportDocument document = framedTextsDocument();
    QTemporaryDir dir;
    const Sheet sheet = readSheet(writtenXlsx(document, dir, QStringLiteral("frames.xlsx")));
    QHash<QString, SheetBorder> byText;
    for (const SheetCell &cell : sheet.cells) byText.insert(cell.value, sheet.borderOf(cell));
    // The sides of a cell's border as "side style" in the sheet's terms, sorted.
    const auto sides = [&](const QString &text) {
        QStringList out;
        const SheetBorder border = byText.value(text);
        for (auto it = border.sides.begin(); it != border.sides.end(); ++it) out << it.key() + u' ' + it.value();
        out.sort();
        return out.join(QStringLiteral(", ")).toStdString();
    };
    EXPECT_EQ(sides(QStringLiteral("راست و پايين")), "bottom thick, left thick");
    EXPECT_EQ(sides(QStringLiteral("چپ و بالا")), "right medium, top medium");
    EXPECT_EQ(sides(QStringLiteral("1234567")), "bottom thin, left thin, right thin, top thin");
    EXPECT_EQ(sides(QStringLiteral("بی کادر")), "");
    const SheetBorder figure = byText.value(QStringLiteral("1234567"));
    EXPECT_EQ(figure.colours.size(), 4);
    for (const QString &colour : figure.colours) EXPECT_EQ(colour.toStdString(), "FFFF0000");
    EXPECT_EQ(byText.value(QStringLiteral("راست و پايين")).colours.value(QStringLiteral("left")).toStdString(),
              "FF000000");

    // The chapter report's framed figures, those written as numbers and those written as texts alike.
    const ReportDocument chapters = chapterPaidDocument();
    const Sheet chapterSheet = readSheet(writtenXlsx(chapters, dir, QStringLiteral("chapters.xlsx")));
    QSet<QString> framedFigures; // as written: the digits of a number, the printed text of a longer figure
    for (const ReportPage &page : chapters.tablePages())
        for (const PageElement &e : page.elements)
            if (e.value.isValid() && e.frameSides == FrameAll && !e.text.isEmpty())
                framedFigures << toText(e.value) << e.text;
    int framed = 0;
    for (const SheetCell &cell : chapterSheet.cells) {
        if (!framedFigures.contains(cell.value)) continue;
        EXPECT_EQ(chapterSheet.borderOf(cell).sides.size(), 4) << cell.value.toStdString();
        ++framed;
    }
    EXPECT_GE(framed, 20);
}

// A title that begins or ends with an apostrophe is no sheet name a spreadsheet takes: the sheet is named without it.
// The export stopped the program.
TEST(FigureExports, spreadsheetNamesTheSheetWithinTheRulesOfSheetNames) {
    QTemporaryDir dir;
    for (const auto &[title, expected] :
         {std::pair{QStringLiteral("'گزارش ماهانه'"), QStringLiteral("گزارش ماهانه")},
          std::pair{QStringLiteral("جذب [1404]: منابع\u200F\n"), QStringLiteral("جذب  1404   منابع")},
          std::pair{QString(40, QChar(0x0628)), QString(31, QChar(0x0628))},
          std::pair{QStringLiteral("'''"), QStringLiteral("Sheet1")}}) {
        ReportDocument document = demoDocument();
        document.title = title;
        EXPECT_EQ(readSheet(writtenXlsx(document, dir, QStringLiteral("named.xlsx"))).name.toStdString(),
                  expected.toStdString());
    }
}

// Statement 15/2 hands its amounts to the template as numbers with their display format: the page prints them as
// before ("#," groups thousands, a zero prints nothing), and the spreadsheet holds numbers, not texts.
TEST(FigureExports, contractPaymentStatementAmountsAreNumbers) {
    QString error;
    const ReportTemplate t =
        ReportTemplate::load(QStringLiteral(":/covers/templates/contract_payment_statement.json"), &error);
    ASSERT_TRUE(t.isValid()) << error.toStdString();
    const QList<QList<qint64>> amounts = {{1'234'567'890, 7, 5, 250'000}, {-25'000, 10, 0, 0}};
    const ReportDocument document = layoutReport(t, paymentStatementData(amounts));
    ASSERT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();

    // Each amount prints as the template's format shows it, once per place the template names it.
    QStringList printed;
    for (const PageElement &e : document.pages.at(0).elements) printed << e.text;
    for (const QList<qint64> &a : amounts) {
        const QString net = formatNumber(a[0], QStringLiteral("#,"));
        EXPECT_EQ(printed.count(net), 2) << net.toStdString();
        for (qint64 v : {a[1], a[2], a[3], a[0] + a[1] + a[2]}) {
            if (v != 0) {
                EXPECT_TRUE(printed.contains(formatNumber(v, QStringLiteral("#,")))) << v;
            }
        }
    }
    EXPECT_TRUE(printed.contains(QStringLiteral("1,234,542,890"))); // the page's total of the net amounts
    EXPECT_FALSE(printed.contains(QStringLiteral("0")));

    QTemporaryDir dir;
    const Sheet sheet = readSheet(writtenXlsx(document, dir, QStringLiteral("15-2.xlsx")));
    QStringList numbers, texts;
    for (const SheetCell &cell : sheet.cells) (cell.number ? numbers : texts) << cell.value;
    for (const QString &number :
         {QStringLiteral("1234567890"), QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("250000"),
          QStringLiteral("1234567902"), QStringLiteral("-25000"), QStringLiteral("10"), QStringLiteral("-24990"),
          QStringLiteral("1234542890"), QStringLiteral("22")})
        EXPECT_TRUE(numbers.contains(number)) << number.toStdString();
    for (const QString &text : std::as_const(texts)) EXPECT_FALSE(text.contains(u',')) << text.toStdString();
    const QString styles =
        QString::fromUtf8(packageEntry(dir.filePath(QStringLiteral("15-2.xlsx")), QStringLiteral("xl/styles.xml")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,###\"")));
}
