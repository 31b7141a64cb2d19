#include "report_test_support.h"

#include "report/page_painter.h"
#include "report/report_export.h"
#include "report/report_preview.h"
#include "report/xlsxwriter_library.h"
#include "waits.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace vartash::report;
using namespace vartash::report::test;

namespace {

QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

QByteArray unzipEntry(const QString &zip, const QString &entry) {
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
}

// Share of dark pixels inside a rectangle given in mm.
double ink(const QImage &image, const QRectF &mm, double dpi) {
    const double px = dpi / 25.4;
    const QRect r =
        QRectF(mm.x() * px, mm.y() * px, mm.width() * px, mm.height() * px).toRect().intersected(image.rect());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return r.isEmpty() ? 0.0 : double(dark) / (r.width() * r.height());
}

// Mean difference of two pictures of a page, compared in blocks so anti-aliasing does not count.
double difference(const QImage &a, const QImage &b) {
    const QSize size(a.width() / 4, a.height() / 4);
    const QImage x =
        a.convertToFormat(QImage::Format_Grayscale8).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y =
        b.convertToFormat(QImage::Format_Grayscale8).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double total = 0;
    for (int row = 0; row < size.height(); ++row)
        for (int col = 0; col < size.width(); ++col) total += qAbs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row)));
    return total / (size.width() * size.height());
}

// What a page picture holds once its compression is taken off, as plain RGB rows.
QByteArray rawPixels(const QImage &image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray raw;
    for (int y = 0; y < rgb.height(); ++y)
        raw.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return raw;
}

// The sources' projects report (report 4) over two projects: a two-row header, totals of eleven digits.
ReportDocument sourceProjectsDocument() {
    QString error;
    const ReportTemplate t =
        ReportTemplate::load(QStringLiteral(":/reports/projects/templates/source_projects.json"), &error);
    EXPECT_TRUE(t.isValid()) << error.toStdString();
    ReportData data;
    const QStringList fields = {
        QStringLiteral("proje"),     QStringLiteral("onvan_proje"), QStringLiteral("county"),
        QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti"),
        QStringLiteral("t_p"),       QStringLiteral("p_p"),         QStringLiteral("a_h"),
        QStringLiteral("h_g"),       QStringLiteral("jam_pardakht")};
    ReportDataset rows(fields);
    rows.addRow(QVariantList{QStringLiteral("14010001"), QStringLiteral("احداث ساختمان اداري"), QStringLiteral("مركزي"),
                             qint64(11'200'000'000), qint64(9'000'000'000), qint64(8'000'000'000), qint64(700'000'000),
                             qint64(100'000'000), qint64(200'000'000), qint64(3'000'000'000), qint64(4'000'000'000)});
    rows.addRow(QVariantList{QStringLiteral("14010002"), QStringLiteral("مرمت مدرسه"), QStringLiteral("مركزي"),
                             qint64(11'200'000'000), qint64(9'000'000'000), qint64(8'000'000'000), qint64(800'000'000),
                             qint64(100'000'000), qint64(200'000'000), qint64(3'000'000'000), qint64(4'100'000'000)});
    data.setDataset(QStringLiteral("rows"), rows);
    const ReportDocument document = layoutReport(t, data);
    EXPECT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
    return document;
}

// A cell of a word processor's table as written: its text (lines joined by "\n"), the sides of the frame drawn
// around it as the page shows them, the frame's width and the text's size.
struct WrittenCell {
    QString text;
    int sides = 0;
    double frameMm = 0.0;
    double points = 0.0;
};

// A word processor draws a right-to-left table's cell borders mirrored: "right" on the cell's left side.
int printedSide(const QString &name) {
    return name == u"right" || name == u"r"  ? FrameLeft
           : name == u"left" || name == u"l" ? FrameRight
           : name == u"top" || name == u"t"  ? FrameTop
                                             : FrameBottom;
}

QVector<WrittenCell> odtCells(const QString &odt) {
    QHash<QString, WrittenCell> cellStyles; // borders
    QHash<QString, double> paragraphSizes;
    QVector<WrittenCell> cells;
    QXmlStreamReader xml(unzipEntry(odt, QStringLiteral("content.xml")));
    QString style;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"style") {
            style = a.value(QStringLiteral("style:name")).toString();
        } else if (xml.name() == u"table-cell-properties") {
            WrittenCell &borders = cellStyles[style];
            for (const char *side : {"left", "right", "top", "bottom"}) {
                const QString border = a.value(QStringLiteral("fo:border-") + QLatin1String(side)).toString();
                if (border.isEmpty()) continue;
                borders.sides |= printedSide(QLatin1String(side));
                borders.frameMm = border.section(QStringLiteral("mm"), 0, 0).toDouble();
            }
        } else if (xml.name() == u"text-properties" && a.hasAttribute(QStringLiteral("fo:font-size"))) {
            paragraphSizes[style] = a.value(QStringLiteral("fo:font-size")).toString().chopped(2).toDouble();
        } else if (xml.name() == u"table-cell") {
            cells << cellStyles.value(a.value(QStringLiteral("table:style-name")).toString());
        } else if (xml.name() == u"p" && !cells.isEmpty()) {
            WrittenCell &cell = cells.last();
            cell.points = paragraphSizes.value(a.value(QStringLiteral("text:style-name")).toString());
            const QString line = xml.readElementText();
            cell.text += (cell.text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

QVector<WrittenCell> rtfCells(const QByteArray &rtf) {
    static const QRegularExpression border(QStringLiteral("\\\\clbrdr([ltrb])\\\\brdrs\\\\brdrw(\\d+)"));
    static const QRegularExpression paragraph(QStringLiteral("\\\\fs(\\d+)[^ ]* (.*)\\}\\\\cell$"));
    static const QRegularExpression escaped(QStringLiteral("\\\\u(-?\\d+)\\?"));
    QVector<WrittenCell> cells;
    QVector<WrittenCell> row;   // the borders of the row's cells, filled in with their texts in turn
    QVector<bool> continues;    // the cell continues a merged cell of the rows above
    QVector<QString> edges;     // where each cell of the row ends
    QHash<QString, int> merged; // the cell a merged cell ending there started as
    int next = 0;
    for (const QString &line : QString::fromLatin1(rtf).split(u'\n')) {
        if (line.startsWith(QStringLiteral("\\trowd"))) {
            row.clear();
            continues.clear();
            edges.clear();
            next = 0;
            const QStringList definitions = line.split(QStringLiteral("\\cellx"));
            for (int k = 0; k + 1 < definitions.size(); ++k) {
                WrittenCell cell;
                for (auto m = border.globalMatch(definitions.at(k)); m.hasNext();) {
                    const auto side = m.next();
                    cell.sides |= printedSide(side.captured(1));
                    cell.frameMm = side.captured(2).toDouble() * 25.4 / 1440;
                }
                row << cell;
                continues << definitions.at(k).contains(QStringLiteral("\\clvmrg"));
                edges << definitions.at(k + 1).section(u'\\', 0, 0);
            }
        } else if (const auto m = paragraph.match(line); m.hasMatch() && next < row.size()) {
            const int k = next++;
            if (continues.at(k)) { // the sides the merged cell has on this row are its own
                if (merged.contains(edges.at(k))) cells[merged.value(edges.at(k))].sides |= row.at(k).sides;
                continue;
            }
            WrittenCell cell = row.at(k);
            cell.points = m.captured(1).toDouble() / 2;
            cell.text = m.captured(2).replace(QStringLiteral("\\line "), QStringLiteral("\n"));
            for (auto u = escaped.globalMatch(m.captured(2)); u.hasNext();) {
                const auto code = u.next();
                cell.text.replace(code.captured(0), QChar(ushort(code.captured(1).toShort())));
            }
            merged.insert(edges.at(k), int(cells.size()));
            cells << cell;
        }
    }
    return cells;
}

// Every text a word processor's table holds keeps the frame the page draws around it (each side, its width) and the
// size it prints in: a written cell matches a text the page prints.
void expectFramesAndSizesAsPrinted(const QString &what, const ReportDocument &document,
                                   const QVector<WrittenCell> &cells) {
    int framed = 0;
    for (const WrittenCell &cell : cells) {
        if (cell.text.isEmpty()) continue;
        QStringList printed;
        bool found = false;
        for (const ReportPage &page : document.tablePages()) {
            for (const PageElement &e : page.elements) {
                if (e.kind != PageElement::Text || e.text != cell.text) continue;
                printed << QStringLiteral("frame %1 of %2 mm, %3 pt")
                               .arg(e.frameSides)
                               .arg(e.frameWidth)
                               .arg(e.font.sizePt);
                found = found || (e.frameSides == cell.sides && e.font.sizePt == cell.points &&
                                  (!e.frameSides || qAbs(e.frameWidth - cell.frameMm) < 0.02));
            }
        }
        framed += cell.sides != 0;
        EXPECT_TRUE(found) << what.toStdString() << " \"" << cell.text.toStdString() << "\" written with frame "
                           << cell.sides << " of " << cell.frameMm << " mm, " << cell.points << " pt; printed with "
                           << printed.join(QStringLiteral(" or ")).toStdString();
    }
    EXPECT_GT(framed, 0) << what.toStdString();
}

} // namespace

TEST(Export, csvMatchesTheGoldenFile) {
    const QByteArray csv = csvText(demoDocument());
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    expectGolden(csv, QStringLiteral("demo_report.csv"));
    // Amounts are plain numbers in the file; cells with ";" or quotes are quoted.
    EXPECT_TRUE(csv.contains(";47000000;35250000;"));
    ReportDocument doc;
    doc.pages.append({QSizeF(100, 100), {}});
    PageElement e;
    e.text = QStringLiteral("a;\"b\"");
    e.lines = {e.text};
    e.rect = QRectF(0, 0, 10, 5);
    doc.pages.first().elements << e;
    EXPECT_EQ(csvText(doc).mid(3).toStdString(), "\"a;\"\"b\"\"\"\r\n");
}

// The sources' projects report has a two-row header (payments over four sub-headers, headers beside them two rows
// tall) and a total row whose caption spans three columns. Read back from its CSV file, "تنخواه گردان" stands over
// the petty-cash figures (not over the projects' titles) and each total under its own header.
TEST(Export, csvOfTheSourceProjectsKeepsSubHeadersAndTotalsOverTheirColumns) {
    const ReportDocument document = sourceProjectsDocument();
    QString error;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("4.csv"));
    ASSERT_TRUE(exportCsv(document, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QVector<QStringList> csv = readCsv(file.readAll());

    const auto rowWith = [&](const QString &text) -> QStringList {
        for (const QStringList &row : csv)
            if (row.contains(text)) return row;
        ADD_FAILURE() << "no row holds " << text.toStdString();
        return {};
    };
    const QStringList header = rowWith(QStringLiteral("اعتبار"));
    const QStringList subHeader = rowWith(QStringLiteral("تنخواه گردان"));
    const QStringList project = rowWith(QStringLiteral("14010001"));
    const QStringList total = rowWith(QStringLiteral("جمع"));
    ASSERT_FALSE(header.isEmpty() || subHeader.isEmpty() || project.isEmpty() || total.isEmpty());
    for (const QStringList *row : {&subHeader, &project, &total}) ASSERT_EQ(row->size(), header.size());

    const qsizetype pettyCash = subHeader.indexOf(QStringLiteral("تنخواه گردان"));
    EXPECT_EQ(project.at(pettyCash), QStringLiteral("700000000"));
    EXPECT_EQ(total.at(pettyCash), QStringLiteral("1500000000"));
    EXPECT_GT(pettyCash, header.indexOf(QStringLiteral("دريافتي")));
    EXPECT_GE(pettyCash, header.indexOf(QStringLiteral("پرداختي"))); // under the header over the payments
    const qsizetype title = header.indexOf(QStringLiteral("عنوان پروژه"));
    EXPECT_EQ(project.at(title), QStringLiteral("احداث ساختمان اداري"));
    EXPECT_TRUE(subHeader.at(title).isEmpty());
    EXPECT_TRUE(total.at(title).isEmpty());
    const qsizetype credit = header.indexOf(QStringLiteral("اعتبار"));
    EXPECT_EQ(total.at(credit), QStringLiteral("22400000000"));
    EXPECT_EQ(total.at(header.indexOf(QStringLiteral("جمع پرداختي"))), QStringLiteral("8100000000"));
    EXPECT_EQ(subHeader.at(header.indexOf(QStringLiteral("محل"))), QStringLiteral("اجرا"));
}

TEST(Export, pdfEmbedsThePersianFontAndShapesTheText) {
    QTemporaryDir dir;
    const ReportDocument doc = demoDocument();
    const QString pdf = dir.filePath(QStringLiteral("demo.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(doc, pdf, &error)) << error.toStdString();

    const QString fonts = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}));
    const QRegularExpression embedded(QStringLiteral("NotoNaskhArabic-Regular\\s+CID TrueType\\s+Identity-H\\s+yes"));
    EXPECT_TRUE(embedded.match(fonts).hasMatch()) << fonts.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}))
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));

    int code = 0;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))},
        &code);
    ASSERT_EQ(code, 0);
    QImage fromPdf(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(fromPdf.isNull());
    const PageElement *title = findText(doc, 0, demoData().parameter(QStringLiteral("nam_dasgah2")).toString());
    ASSERT_TRUE(title);
    EXPECT_GT(ink(fromPdf, title->rect, 100), 0.01);              // the masthead has letters
    EXPECT_LT(ink(fromPdf, QRectF(150, 205, 40, 3), 100), 0.001); // the bottom margin is blank

    // PDF, page picture and preview are painted by the same code: the pictures agree.
    const QImage fromPng = renderPageImage(doc.pages.first(), 100);
    ASSERT_LE(qAbs(fromPng.width() - fromPdf.width()), 1);
    fromPdf = fromPdf.scaled(fromPng.size());
    // Hairlines and anti-aliasing differ a little; a layout moved by one millimetre differs far more.
    QImage moved(fromPng.size(), QImage::Format_RGB32);
    moved.fill(Qt::white);
    QPainter(&moved).drawImage(QPoint(4, 4), fromPng);
    const double same = difference(fromPdf, fromPng);
    EXPECT_LT(same * 2.5, difference(fromPdf, moved)) << same;
    ReportPreview preview(doc);
    preview.setZoom(100.0 / 96.0);
    EXPECT_LT(difference(preview.pageImage(), fromPng), 1.0);
}

TEST(Export, picturesAreWrittenOnePerPage) {
    QTemporaryDir dir;
    QStringList files;
    QString error;
    ASSERT_TRUE(exportImages(demoDocument(), dir.filePath(QStringLiteral("demo.jpg")), "JPEG", 72, &files, &error));
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files.last().endsWith(QStringLiteral("demo-3.jpg")));
    const QImage last(files.last());
    EXPECT_EQ(last.width(), qRound(297 / 25.4 * 72));
}

TEST(Export, pngPagesAreCompressedWithoutLoss) {
    QTemporaryDir dir;
    const ReportDocument doc = demoDocument();
    QString error;
    ASSERT_TRUE(exportReport(doc, ExportFormat::Png, dir.filePath(QStringLiteral("demo.png")), &error))
        << error.toStdString();
    for (int p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString file = dir.filePath(QStringLiteral("demo-%1.png").arg(p + 1));
        const QImage expected = renderPageImage(doc.pages.at(p), 150);
        const qint64 size = QFileInfo(file).size();
        // zlib at its default level over the bare pixels is the yardstick a standard tool reaches.
        const qint64 yardstick = qCompress(rawPixels(expected)).size();
        EXPECT_LT(size, 600 * 1024);
        EXPECT_LE(size, yardstick * 3 / 2) << size << " bytes against " << yardstick;
        // Lossless: the file is exactly the picture the PDF and the preview are compared with.
        EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), expected);
    }
}

// A page of greys only is stored with one byte a pixel, a page with any colour keeps its colours; either way the
// file reads back as exactly the rendered page, whichever core painted it.
TEST(Export, pngPagesAreGreyUnlessTheyHoldColour) {
    QTemporaryDir dir;
    ReportDocument doc = demoDocument();
    PageElement stamp;
    stamp.rect = QRectF(20, 20, 30, 10);
    stamp.fill = QColor(200, 30, 30);
    const int coloured = int(doc.pages.size()) - 1;
    doc.pages[coloured].elements << stamp;
    QStringList files;
    QString error;
    ASSERT_TRUE(exportImages(doc, dir.filePath(QStringLiteral("page.png")), "PNG", 96, &files, &error))
        << error.toStdString();
    ASSERT_EQ(files.size(), doc.pages.size());
    int greyPages = 0;
    for (int p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QImage rendered = renderPageImage(doc.pages.at(p), 96);
        bool grey = true;
        for (int y = 0; y < rendered.height() && grey; ++y)
            for (int x = 0; x < rendered.width() && grey; ++x) grey = QColor(rendered.pixel(x, y)).hsvSaturation() == 0;
        greyPages += grey;
        const QImage read(files.at(p));
        EXPECT_EQ(read.format(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), rendered);
    }
    EXPECT_GT(greyPages, 0);
    EXPECT_LT(greyPages, doc.pages.size() - 1); // the demo's first page has colour, and so has the stamped one
    EXPECT_EQ(QImage(files.at(coloured)).pixel(qRound(30 / 25.4 * 96), qRound(25 / 25.4 * 96)), qRgb(200, 30, 30));
}

TEST(Export, jpegPagesKeepSmallLettersClean) {
    QTemporaryDir dir;
    const ReportDocument doc = demoDocument();
    const QString file = dir.filePath(QStringLiteral("demo-1.jpg"));
    QString error;
    ASSERT_TRUE(exportReport(doc, ExportFormat::Jpeg, dir.filePath(QStringLiteral("demo.jpg")), &error))
        << error.toStdString();
    const QImage written = QImage(file).convertToFormat(QImage::Format_Grayscale8);
    const QImage expected = renderPageImage(doc.pages.first(), 150).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(written.size(), expected.size());
    // Pixel by pixel, since the ringing of a coarse quality sits right around the letters and their dots.
    double total = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            total += qAbs(int(written.constScanLine(y)[x]) - int(expected.constScanLine(y)[x]));
    EXPECT_LT(total / (expected.width() * expected.height()), 0.6);
}

TEST(Export, spreadsheetIsRightToLeftWithNumbersAsNumbers) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("demo.xlsx"));
    QString error;
    ASSERT_TRUE(exportXlsx(demoDocument(), xlsx, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(xlsx + QStringLiteral(".part")));
    const QByteArray sheet = unzipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("rightToLeft=\"1\""));
    EXPECT_TRUE(sheet.contains("<v>47000000</v>")); // an amount cell holds a number
    EXPECT_TRUE(sheet.contains("<mergeCell"));      // the group footer caption spans two columns
    const QByteArray styles = unzipEntry(xlsx, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("formatCode=\"#.##;-#.##;&quot;&quot;\""));
    const QString strings = QString::fromUtf8(unzipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains(demoData().parameter(QStringLiteral("nam_dasgah1")).toString()));
    EXPECT_FALSE(strings.contains(QStringLiteral("47,000,000")));
}

// A quotient goes to files as the page prints it: a spreadsheet gets the number of the digits shown where it keeps
// them all, the printed text where it would not; a CSV file the plain digits shown, never a double's neighbour.
TEST(Export, quotientsAreWrittenAsPrinted) {
    const ReportDocument document = layoutReport(
        templateFromJson(R"({"name": "quotients", "dataset": "rows",
      "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
      "bands": {"master": {"height": 6, "items": [
        {"text": "[n / d]", "rect": [150, 0, 100, 6], "format": "#,.##"},
        {"text": "[n / d]", "rect": [20, 0, 100, 6]}]}}})"),
        rowsData({QStringLiteral("n"), QStringLiteral("d")}, {{qint64(999'999'999'999'999'998), qint64(3)},
                                                              {qint64(1), qint64(8)},
                                                              {qint64(999'999'999'999'999'999), qint64(1)}}));
    ASSERT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
    QStringList rows;
    for (const QStringList &row : readCsv(csvText(document))) rows << row.join(u' ');
    EXPECT_EQ(rows.join(u'|').toStdString(), "333333333333333332.67 333333333333333333|0.13 0.125|"
                                             "999999999999999999 999999999999999999");

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("quotients.xlsx"));
    QString error;
    ASSERT_TRUE(exportXlsx(document, xlsx, &error)) << error.toStdString();
    const QByteArray sheet = unzipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<v>0.13</v>") && sheet.contains("<v>0.125</v>")) << sheet.toStdString();
    const QString strings = QString::fromUtf8(unzipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    for (const QString &printed : {QStringLiteral("333,333,333,333,333,332/67"), QStringLiteral("333333333333333333"),
                                   QStringLiteral("999,999,999,999,999,999")})
        EXPECT_TRUE(strings.contains(printed)) << printed.toStdString();
}

TEST(Export, odtIsAValidPackageWrittenRightToLeft) {
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("demo.odt"));
    QString error;
    ASSERT_TRUE(exportOdt(demoDocument(), odt, &error)) << error.toStdString();
    int code = -1;
    run(QStringLiteral("unzip"), {QStringLiteral("-tq"), odt}, &code);
    EXPECT_EQ(code, 0) << "zip checksums";
    QFile file(odt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(68).mid(30, 38), QByteArray("mimetypeapplication/vnd.oasis.opendocu"));
    for (const char *entry : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
        QXmlStreamReader xml(unzipEntry(odt, QLatin1String(entry)));
        while (!xml.atEnd()) xml.readNext();
        EXPECT_FALSE(xml.hasError()) << entry << ": " << xml.errorString().toStdString();
    }
    const QString content = QString::fromUtf8(unzipEntry(odt, QStringLiteral("content.xml")));
    EXPECT_TRUE(content.contains(QStringLiteral("style:writing-mode=\"rl-tb\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("office:value-type=\"float\" office:value=\"47000000\"")));
    EXPECT_EQ(content.count(QStringLiteral("<table:table ")), 3);
}

// The OpenDocument and RTF tables keep the cell borders the page draws (each side where the page draws it, in its
// width) and each text at its printed size: the totals of the sources' projects, fitted by the layout to sizes of
// their own, keep them rather than mixing in sizes of the table's own fitting; one-sided frames stay on their side.
TEST(Export, wordProcessorTablesKeepThePrintedFramesAndSizes) {
    const ReportDocument oneSided = framedTextsDocument();
    QTemporaryDir dir;
    QString error;
    for (const auto &[name, document] : {std::pair{QStringLiteral("source_projects"), sourceProjectsDocument()},
                                         std::pair{QStringLiteral("frames"), oneSided}}) {
        const QString odt = dir.filePath(name + QStringLiteral(".odt"));
        ASSERT_TRUE(exportOdt(document, odt, &error)) << error.toStdString();
        expectFramesAndSizesAsPrinted(name + QStringLiteral(".odt"), document, odtCells(odt));
        expectFramesAndSizesAsPrinted(name + QStringLiteral(".rtf"), document, rtfCells(rtfText(document)));
    }
    const QByteArray rtf = rtfText(oneSided);
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"))
        << rtf.left(400).toStdString();
}

TEST(Export, rtfAndTextCarryThePersianText) {
    const ReportDocument doc = demoDocument();
    const QByteArray rtf = rtfText(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\rtlrow"));
    EXPECT_TRUE(rtf.contains("\\rtlpar"));
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    EXPECT_EQ(rtf.count("\\page"), 2);
    // "استانداري" as RTF Unicode escapes.
    QByteArray expected;
    for (QChar c : QStringLiteral("استانداري")) expected += "\\u" + QByteArray::number(c.unicode()) + '?';
    EXPECT_TRUE(rtf.contains(expected));

    const QString text = plainText(doc);
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("47,000,000")));
    EXPECT_TRUE(text.contains(demoData().parameter(QStringLiteral("nam_dasgah2")).toString()));
}

// A word processor sets Persian letters (complex script) in the associated face, size and weight, which it reads
// while the run is right to left (\rtlch); given anywhere else LibreOffice took them for the Latin ones and set the
// Persian at 12 pt, a third wider than the cells were measured for, and broke "صفحه", "ساعت" and "از" inside. Every
// run, whatever its direction, names them so, at the cell's own size and weight.
TEST(Export, rtfRunsGiveTheirPersianLettersTheCellsSize) {
    const QByteArray rtf = rtfText(demoDocument());
    const QRegularExpression cell(QStringLiteral(R"(\\pard\\intbl\\(rtl|ltr)par[^{]*\{([^ ]*) ([^}]*)\}\\cell)"));
    const QRegularExpression word(QStringLiteral(R"(\\([a-z]+)(\d*))"));
    int persian = 0;
    int leftToRight = 0;
    for (const QRegularExpressionMatch &m : cell.globalMatch(QString::fromLatin1(rtf))) {
        if (!m.captured(3).contains(QStringLiteral("\\u16"))) continue; // no Persian letter
        ++persian;
        leftToRight += m.captured(1) == u"ltr";
        QString direction = QStringLiteral("ltrch");
        QString complexSize, latinSize;
        bool complexBold = false, latinBold = false;
        for (const QRegularExpressionMatch &w : word.globalMatch(m.captured(2))) {
            const QString name = w.captured(1);
            if (name == u"rtlch" || name == u"ltrch") direction = name;
            if (name == u"afs" && direction == u"rtlch") complexSize = w.captured(2);
            if (name == u"ab" && direction == u"rtlch") complexBold = true;
            if (name == u"fs" && direction == u"ltrch") latinSize = w.captured(2);
            if (name == u"b" && direction == u"ltrch") latinBold = true;
        }
        EXPECT_FALSE(complexSize.isEmpty()) << m.captured(0).toStdString();
        EXPECT_EQ(complexSize, latinSize) << m.captured(0).toStdString();
        EXPECT_EQ(complexBold, latinBold) << m.captured(0).toStdString();
        EXPECT_EQ(direction, m.captured(1) + QStringLiteral("ch")) << m.captured(0).toStdString();
    }
    EXPECT_GT(persian, 50);
    EXPECT_GT(leftToRight, 0); // ": صفحه" is drawn left to right
}

// A page designed as a whole (the contractual cover, a letter) is written only as pages: in a word processor or a
// spreadsheet it fell apart into pages of loose cells without their frames.
TEST(Export, formsAreWrittenOnlyAsPages) {
    QString error;
    const ReportTemplate cover =
        ReportTemplate::load(QStringLiteral(":/covers/templates/contractual_cover_office.json"), &error);
    ASSERT_TRUE(cover.isValid()) << error.toStdString();
    const ReportDocument form = layoutReport(cover, ReportData());
    EXPECT_TRUE(form.preview.form);
    EXPECT_FALSE(demoDocument().preview.form); // a list, though its overlay is as tall as the page

    QTemporaryDir dir;
    for (const char *name : {"cover.odt", "cover.rtf", "cover.xlsx", "cover.csv", "cover.txt"}) {
        const QString path = dir.filePath(QLatin1String(name));
        ExportFormat format;
        ASSERT_TRUE(exportFormatFromPath(path, &format));
        EXPECT_FALSE(exportOffered(form, format)) << name;
        error.clear();
        EXPECT_FALSE(exportReport(form, format, path, &error)) << name;
        EXPECT_TRUE(error.contains(QStringLiteral("PDF"))) << name << error.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
    for (const char *name : {"cover.pdf", "cover.png"}) {
        const QString path = dir.filePath(QLatin1String(name));
        ExportFormat format;
        ASSERT_TRUE(exportFormatFromPath(path, &format));
        EXPECT_TRUE(exportReport(form, format, path, &error)) << name << error.toStdString();
    }
}

TEST(Export, printingHonoursPageRangeAndCopies) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    ASSERT_TRUE(printDocument(demoDocument(), printer));
    const int copies = printer.supportsMultipleCopies() ? 1 : 2;
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {printer.outputFileName()}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(2 * copies))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString(); // A4 landscape sheets
}

TEST(Export, writeFailuresAreReportedInPersian) {
    const ReportDocument doc = demoDocument();
    for (const char *name : {"x.csv", "x.pdf", "x.xlsx", "x.odt"}) {
        QString error;
        const QString path = QStringLiteral("/nonexistent-folder/") + QLatin1String(name);
        ExportFormat format;
        ASSERT_TRUE(exportFormatFromPath(path, &format));
        EXPECT_FALSE(exportReport(doc, format, path, &error)) << name;
        EXPECT_TRUE(error.contains(QStringLiteral("نوشتن فایل"))) << name << error.toStdString();
    }
    ExportFormat format;
    EXPECT_FALSE(exportFormatFromPath(QStringLiteral("x.doc"), &format));
}

TEST(Export, spreadsheetWithoutItsLibraryIsRefusedInPersianAndKeepsTheFile) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("kept.xlsx"));
    {
        QFile earlier(xlsx);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    {
        vartash::LazyLibrary<XlsxwriterFunctions>::Substitute missing(xlsxwriterLibrary(),
                                                                      QStringLiteral("libxlsxwriter-missing.so.4"));
        QString error;
        ExportFormat format;
        ASSERT_TRUE(exportFormatFromPath(xlsx, &format));
        EXPECT_FALSE(exportReport(demoDocument(), format, xlsx, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("نوشتن فایل"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("کتابخانه «libxlsxwriter-missing.so.4» بارگذاری نشد")))
            << error.toStdString();
        QFile kept(xlsx);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
        EXPECT_FALSE(QFile::exists(xlsx + QStringLiteral(".part")));
    }
    // The library the build found serves the same export again.
    QString error;
    EXPECT_TRUE(exportXlsx(demoDocument(), xlsx, &error)) << error.toStdString();
}

TEST(Export, commandLineRendersTemplateAndData) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("cli.csv"));
    int code = -1;
    run(QStringLiteral(VARTASH_REPORT_RENDER),
        {QStringLiteral("--template"), QStringLiteral(VARTASH_TEST_DATA "/demo_report.json"), QStringLiteral("--data"),
         dataPath(QStringLiteral("demo_data.json")), QStringLiteral("--output"), csv},
        &code);
    ASSERT_EQ(code, 0);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), csvText(demoDocument()));
    run(QStringLiteral(VARTASH_REPORT_RENDER),
        {QStringLiteral("--template"), QStringLiteral("/nonexistent.json"), QStringLiteral("--output"), csv}, &code);
    EXPECT_EQ(code, 1);
}

TEST(Export, emailHandsThePdfToTheDesktopMailClient) {
    // A stand-in mail client records the arguments it was started with.
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("args.txt"));
    QFile script(bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written aside and then named: the record is there whole or not at all.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(log)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    QString error;
    const bool sent = emailReport(demoDocument(), &error);
    qputenv("PATH", path);
    ASSERT_TRUE(sent) << error.toStdString();
    QFile args(log);
    ASSERT_TRUE(vartash::testing::waitUntil([&] { return args.exists(); })) << "the mail client was not started";
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("--subject"));
    EXPECT_EQ(lines.at(1), demoDocument().title);
    EXPECT_EQ(lines.at(2), QStringLiteral("--attach"));
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {lines.at(3)}).contains("Pages:"));
    // The PDF stays for the mail client, is readable by its owner only, and goes when the program ends.
    const QString folder = QFileInfo(lines.at(3)).absolutePath();
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    removeMailedReports();
    EXPECT_FALSE(QFileInfo::exists(folder));
}
