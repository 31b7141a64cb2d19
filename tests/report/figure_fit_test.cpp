// Figures too wide for their cells: broken after a thousands separator, set smaller where they cannot break, or,
// wider than any room their cell can give, printed as a marker that the preview names. A figure is never cut.
#include "report_test_support.h"

#include "common/bidi_text.h"
#include "report/report_preview.h"
#include "report/report_value.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <limits>

using namespace vartash::report;
using namespace vartash::report::test;

namespace {

// The figure's cell between two labels, in a master row of 6 mm or, `inFooter`, in a page footer of 7 mm. The figure prints with `format` and in bold where asked.
ReportDocument layOutFigure(const QVariant &figure, double width, const QString &format, bool bold, bool inFooter) {
    const QString cell = QStringLiteral(R"({"text": "[figure]", "rect": [40, 0, %1, %2], "frame": "all",
        "align": "center", "format": "%3", "font": {"bold": %4}})")
                             .arg(width)
                             .arg(inFooter ? 7 : 6)
                             .arg(format, bold ? QStringLiteral("true") : QStringLiteral("false"));
    const QString labels = QStringLiteral(R"({"text": "الف", "rect": [0, 0, 40, %2], "frame": "all"},
        {"text": "ب", "rect": [%1, 0, 30, %2], "frame": "all"})")
                               .arg(40 + width)
                               .arg(inFooter ? 7 : 6);
    const QString bands =
        inFooter ? QStringLiteral(R"("master": {"height": 6, "items": [{"text": "ج", "rect": [0, 0, 40, 6]}]},
                                     "pageFooter": {"height": 7, "items": [%1, %2]})")
                       .arg(labels, cell)
                 : QStringLiteral(R"("master": {"height": 6, "items": [%1, %2]})").arg(labels, cell);
    const QString json = QStringLiteral(R"({"name": "figure", "dataset": "rows",
        "page": {"size": "custom", "width": 200, "height": 100, "margins": 0},
        "font": {"family": "Noto Naskh Arabic", "size": 9}, "bands": {%1}})")
                             .arg(bands);
    ReportDataset rows({QStringLiteral("figure")});
    rows.addRow(QVariantList{figure});
    ReportData data;
    data.setDataset(QStringLiteral("rows"), rows);
    data.setParameter(QStringLiteral("figure"), figure);
    return layoutReport(templateFromJson(json.toUtf8()), data);
}

const PageElement *figureElement(const ReportDocument &document, bool inFooter) {
    for (const PageElement &e : document.pages.first().elements)
        if (e.kind == PageElement::Text && e.value.isValid() && (e.band == BandKind::PageFooter) == inFooter) return &e;
    return nullptr;
}

} // namespace

// Only the figures that fit no line at the smallest size change: they break after thousands separators onto the
// fewest lines their cell's width holds, at that size, and their row grows where it is too low for the lines;
// those without separators are set smaller, on one line; a figure that fits as designed stays as it was.
TEST(FigureFit, aFigureTooWideForOneLineBreaksAfterItsSeparators) {
    struct Case {
        const char *what;
        qint64 figure;
        double width;
        const char *format;
        bool bold, inFooter;
        const char *lines; // as printed, one from the next by "|"; empty: more than two lines
        double minPt, maxPt;
        bool grows;
    };
    const qint64 eighteen = 999'999'999'999'999'999;
    const Case cases[] = {
        {"an ordinary figure keeps its line and size", 12'345'678, 24.65, "#,", false, false, "12,345,678", 9.0, 9.0,
         false},
        {"a 16-digit figure breaks into a row of 6 mm without growing it", 1'234'567'890'123'456, 24.65, "#,", false,
         false, "1,234,567,|890,123,456", 6.5, 6.5, false},
        {"a bold total keeps its weight on two lines", 1'111'111'110'112'110, 24.65, "###,###,###", true, false,
         "1,111,111,|110,112,110", 6.5, 6.5, false},
        {"an 18-digit figure in a narrow cell grows its row", eighteen, 12, "#,", false, false, "", 6.5, 6.5, true},
        {"a page footer does not grow: its figure takes two lines within it", eighteen, 25, "#,", false, true,
         "999,999,999,|999,999,999", 6.5, 6.5, false},
        {"a figure without separators is set smaller, on one line", 333'333'333'333'333'333, 24, "0", false, false,
         "333333333333333333", 5.0, 6.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ReportDocument document =
            layOutFigure(c.figure, c.width, QString::fromLatin1(c.format), c.bold, c.inFooter);
        EXPECT_TRUE(document.unfitTexts.isEmpty());
        const PageElement *e = figureElement(document, c.inFooter);
        ASSERT_TRUE(e);
        if (*c.lines) {
            EXPECT_EQ(e->lines.join(u'|'), QString::fromLatin1(c.lines));
        } else {
            EXPECT_GT(e->lines.size(), 2);
        }
        // Each line but the last ends in its separator: joined again they give the figure as formatted.
        EXPECT_EQ(e->lines.join(QString()), e->text);
        EXPECT_EQ(QString(e->text).remove(u','), QString::number(c.figure));
        EXPECT_GE(e->font.sizePt, c.minPt);
        EXPECT_LE(e->font.sizePt, c.maxPt);
        EXPECT_EQ(e->font.bold, c.bold);
        EXPECT_EQ(e->rect.height() > (c.inFooter ? 7.0 : 6.0) + 0.01, c.grows);
        if (c.grows) {
            // The cells beside it reach the row's new bottom.
            for (const PageElement &other : document.pages.first().elements) {
                if (other.kind == PageElement::Text && other.text == QStringLiteral("الف")) {
                    EXPECT_DOUBLE_EQ(other.rect.height(), e->rect.height());
                }
            }
        }
    }
}

// A figure past 18 digits in a page footer cell too narrow for it on any number of lines is not cut into another
// number: a marker stands in its place, the document lists the cell, files keep the figure, and the preview names
// the page and the figure.
TEST(FigureFit, aFigureNoCellRoomHoldsPrintsAMarkerThePreviewNames) {
    const qint64 widest = std::numeric_limits<qint64>::max();
    const ReportDocument document = layOutFigure(widest, 10, QStringLiteral("#,"), false, true);
    const PageElement *e = figureElement(document, true);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->lines.size(), 1);
    EXPECT_FALSE(e->lines.first().isEmpty());
    EXPECT_EQ(e->lines.first(), QString(e->lines.first().size(), u'#'));
    EXPECT_EQ(e->text, QStringLiteral("9,223,372,036,854,775,807"));
    EXPECT_EQ(e->value.toLongLong(), widest);
    ASSERT_EQ(document.unfitTexts.size(), 1);
    EXPECT_EQ(document.unfitTexts.first().kind, UnfitText::Marked);
    EXPECT_EQ(document.unfitTexts.first().text, e->text);
    EXPECT_EQ(document.unfitTexts.first().page, 0);

    ReportPreview preview(document);
    preview.show();
    const auto *notice = preview.findChild<QLabel *>(QStringLiteral("markerNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("صفحه 1، سطر «ب»: ") +
                                        vartash::leftToRight(QStringLiteral("9,223,372,036,854,775,807"))))
        << notice->text().toStdString();

    // Where every figure prints whole, the preview says nothing of markers.
    ReportPreview whole(layOutFigure(widest, 25, QStringLiteral("#,"), false, true));
    whole.show();
    EXPECT_FALSE(whole.findChild<QLabel *>(QStringLiteral("markerNotice")));
}

// Statement 15/2 hands its amounts to the template as numbers, for spreadsheets; its cells were sized for them in the
// template's own face, in which they printed as formatted texts before. At ordinary amounts of thirteen and fourteen
// digits every figure prints as it did then: at the same size and weight, on one line, so the bold page totals keep
// the template's 8 pt where it held them. In the condensed face of figures, wider in bold, the totals shrank from
// 8 to 7.5 pt, from 7.5 and 7 to 6.5 pt, and one lost its bold.
TEST(FigureFit, paymentStatementFiguresPrintAtTheSizesTheyHadAsTexts) {
    const QString path = QStringLiteral(":/covers/templates/contract_payment_statement.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    QString error;
    const ReportTemplate statement = ReportTemplate::load(path, &error);
    ASSERT_TRUE(statement.isValid()) << error.toStdString();
    // The same statement with its amounts formatted into texts by its expressions, as it was written before.
    QJsonObject root = QJsonDocument::fromJson(json).object();
    QJsonObject bands = root.value(QStringLiteral("bands")).toObject();
    int amountCells = 0;
    for (const QString &name : {QStringLiteral("master"), QStringLiteral("pageFooter")}) {
        QJsonObject band = bands.value(name).toObject();
        QJsonArray items = band.value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            if (item.value(QStringLiteral("format")) != QStringLiteral("#,")) continue;
            const QString expression = item.value(QStringLiteral("text")).toString().chopped(1).mid(1);
            item.insert(QStringLiteral("text"), QStringLiteral("[FORMAT(%1, '#,')]").arg(expression));
            item.remove(QStringLiteral("format"));
            items[i] = item;
            ++amountCells;
        }
        band.insert(QStringLiteral("items"), items);
        bands.insert(name, band);
    }
    root.insert(QStringLiteral("bands"), bands);
    ASSERT_EQ(amountCells, 11);
    const ReportTemplate asTexts = templateFromJson(QJsonDocument(root).toJson());

    // A payment of {net amount, VAT, levy, tax withheld}: VAT and levy of 9 %, tax withheld of 5 %. At fourteen
    // digits the total of the payment is too wide for 8 pt in its cell, as it was before.
    const struct {
        qint64 net;
        int totalsAtSize; // of the five page totals
    } cases[] = {{1'234'567'890'123, 5}, {12'345'678'901'234, 4}};
    for (const auto &[net, totalsAtSize] : cases) {
        SCOPED_TRACE(QString::number(net).size());
        const ReportData data = paymentStatementData({{net, net / 100 * 6, net / 100 * 3, net / 20}});
        const ReportDocument document = layoutReport(statement, data);
        const ReportDocument before = layoutReport(asTexts, data);
        ASSERT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
        EXPECT_TRUE(document.unfitTexts.isEmpty());
        QHash<QString, const PageElement *> printedBefore; // by text and place
        auto key = [](const PageElement &e) {
            return QStringLiteral("%1 %2 %3").arg(e.text).arg(qRound(e.rect.x() * 10)).arg(qRound(e.rect.y() * 10));
        };
        for (const PageElement &e : before.pages.first().elements) printedBefore.insert(key(e), &e);
        int figures = 0;
        int totalsAtTheTemplatesSize = 0;
        for (const PageElement &e : document.pages.first().elements) {
            if (e.kind != PageElement::Text || !e.value.isValid() || e.text.isEmpty()) continue;
            ++figures;
            SCOPED_TRACE(e.text.toStdString());
            const PageElement *was = printedBefore.value(key(e));
            ASSERT_TRUE(was);
            EXPECT_EQ(e.font.sizePt, was->font.sizePt);
            EXPECT_EQ(e.font.bold, was->font.bold);
            EXPECT_EQ(e.lines.size(), 1);
            if (e.band == BandKind::PageFooter && e.font.sizePt == 8.0 && e.font.bold) ++totalsAtTheTemplatesSize;
        }
        EXPECT_EQ(figures, 12); // the row number too
        EXPECT_EQ(totalsAtTheTemplatesSize, totalsAtSize);
    }
}

// A whole number handed over as a text (an ODBC installation delivers decimals so) to a cell that formats it as a
// figure is fitted as the number it reads as: it prints the same lines at the same size in the same face as the
// number, and is never cut. As a text it was cut at both edges at the smallest size of texts.
TEST(FigureFit, aWholeNumberArrivingAsTextPrintsAsTheNumberDoes) {
    struct Case {
        const char *what;
        QString digits;
        double width;
        const char *format;
    };
    const Case cases[] = {
        {"18 digits with a format without separators", QStringLiteral("234567890123456789"), 22, "##.##"},
        {"18 digits in thousands groups", QStringLiteral("234567890123456789"), 22, "###,###,###"},
        {"a negative figure in a narrow cell", QStringLiteral("-234567890123456789"), 12, "#,"},
        {"a short figure keeps its size", QStringLiteral("12345"), 22, "#,"},
    };
    for (const Case &c : cases) {
        QStringList printed;
        for (const QVariant &figure : {QVariant(c.digits.toLongLong()), QVariant(c.digits)}) {
            const ReportDocument document = layOutFigure(figure, c.width, QString::fromUtf8(c.format), false, false);
            const PageElement *cell = nullptr;
            for (const PageElement &e : document.pages.first().elements)
                if (e.kind == PageElement::Text && e.band == BandKind::Master && e.rect.x() > 39 && e.rect.x() < 41)
                    cell = &e;
            ASSERT_NE(cell, nullptr) << c.what;
            EXPECT_TRUE(document.unfitTexts.isEmpty()) << c.what;
            EXPECT_EQ(cell->lines.join(QString()), cell->text) << c.what;
            printed << QStringLiteral("%1 %2pt %3 %4x%5")
                           .arg(cell->lines.join(u'|'))
                           .arg(cell->font.sizePt)
                           .arg(cell->font.family)
                           .arg(cell->rect.width())
                           .arg(cell->rect.height());
        }
        EXPECT_EQ(printed.first(), printed.last()) << c.what;
    }
}

namespace {

// The left edge of each character of `line[from, from + length)` where a right-to-left line shows it, in the font.
QVector<double> characterLefts(const QString &line, const QFont &font, qsizetype from, qsizetype length) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine shown = layout.createLine();
    shown.setLineWidth(100'000);
    layout.endLayout();
    QVector<double> lefts;
    for (qsizetype i = from; i < from + length; ++i) {
        const QList<QGlyphRun> runs = shown.glyphRuns(int(i), 1);
        lefts << (runs.isEmpty() || runs.first().positions().isEmpty() ? qQNaN()
                                                                       : runs.first().positions().first().x());
    }
    return lefts;
}

} // namespace

// The preview's notice names each marked figure as the page prints it: within its right-to-left line the figure
// reads left to right, its minus on its left. It showed "611845318/29-" for "-611845318/29".
TEST(FigureFit, theMarkerNoticeShowsEachFigureAsThePagePrintsIt) {
    const QStringList figures = {QStringLiteral("-611845318/29"), QStringLiteral("-9,223,372,036,854,775,807"),
                                 QStringLiteral("1,234,567/5"), QStringLiteral("-12")};
    ReportDocument document = layOutFigure(qint64(1), 25, QStringLiteral("#,"), false, false);
    for (const QString &figure : figures)
        document.unfitTexts.append({UnfitText::Marked, 0, QRectF(40, 0, 10, 6), figure});
    ReportPreview preview(document);
    preview.show();
    const auto *notice = preview.findChild<QLabel *>(QStringLiteral("markerNotice"));
    ASSERT_TRUE(notice);
    const QStringList lines = notice->text().split(u'\n');
    for (const QString &figure : figures) {
        SCOPED_TRACE(figure.toStdString());
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(figure); });
        ASSERT_NE(line, lines.end()) << notice->text().toStdString();
        EXPECT_TRUE(line->startsWith(QStringLiteral("صفحه 1: ")));
        const QVector<double> lefts = characterLefts(*line, notice->font(), line->indexOf(figure), figure.size());
        for (qsizetype i = 1; i < lefts.size(); ++i)
            EXPECT_LT(lefts.at(i - 1), lefts.at(i))
                << "character " << i << " of the figure stands left of the one before";
    }
}

// Digits in a cell without a figure format are a code (a source's, a heading's, a postal code's box), whether they
// arrive as a text or as a number (the database keeps some codes as numbers): they print as texts do, in the cell's
// face, and not as a marker where a size down to the smallest of codes holds them, where a figure of the same digits
// takes the figure's face and stood as "####" in a cell too narrow for it. A code handed over as a number stays a
// number in spreadsheets.
TEST(FigureFit, digitsWithoutAFigureFormatPrintAsACode) {
    struct Case {
        const char *what;
        QVariant code;
        double width;
    };
    const Case cases[] = {
        {"a credit source's code in a column of 10 mm", QStringLiteral("30146306"), 10},
        {"a heading's code of 13 digits kept as a decimal, in a column of 12 mm", 1234567890123.0, 12},
        {"a county group of 13 digits kept as a whole number, in a column of 14 mm", qint64(1234567890123), 14},
        {"three digits in a postal code's one-digit box", QStringLiteral("123"), 6},
        {"18 digits in a column of 22 mm", QStringLiteral("234567890123456789"), 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString digits = toText(c.code);
        const ReportDocument document = layOutFigure(c.code, c.width, QString(), false, false);
        const PageElement *cell = findText(document, 0, digits);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->lines.join(QString()), digits);
        EXPECT_EQ(cell->font.family, QStringLiteral("Noto Naskh Arabic"));
        EXPECT_EQ(cell->value.isValid(), c.code.typeId() != QMetaType::QString);
        for (const UnfitText &u : document.unfitTexts) EXPECT_NE(u.kind, UnfitText::Marked);
    }
}

// A code too wide for its cell even at the smallest size of codes is not cut into another code: a marker stands in
// its place and the preview names the page and the code, as for a figure; one a size down to that smallest holds
// prints whole. The credit source representative's code column of 10 mm printed "0876543210987" as "6543210", with
// no mark and nothing in the notice.
TEST(FigureFit, aCodeTooWideAtTheSmallestSizePrintsAMarkerThePreviewNames) {
    struct Case {
        const char *what;
        QVariant code;
        double width;
        bool marked;
    };
    const Case cases[] = {
        {"thirteen digits in the source representative's column of 10 mm", QStringLiteral("0876543210987"), 10, true},
        {"twelve digits there", QStringLiteral("087654321098"), 10, true},
        {"a heading's code of 14 digits kept as a decimal, in a column of 12 mm", 12345678901234.0, 12, true},
        {"a row number of 12 digits in a column of 10.4 mm", qint64(123456789012), 10.4, true},
        {"eight digits in a column of 10 mm print whole, smaller", QStringLiteral("30146306"), 10, false},
        {"thirteen digits in a column of 12 mm print whole, smaller", QStringLiteral("0876543210987"), 12, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString digits = toText(c.code);
        const ReportDocument document = layOutFigure(c.code, c.width, QString(), false, false);
        const PageElement *cell = findText(document, 0, digits);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->lines.size(), 1);
        QStringList listed;
        for (const UnfitText &u : document.unfitTexts) listed << QStringLiteral("%1 %2").arg(int(u.kind)).arg(u.text);
        ReportPreview preview(document);
        preview.show();
        const auto *notice = preview.findChild<QLabel *>(QStringLiteral("markerNotice"));
        if (c.marked) {
            EXPECT_FALSE(cell->lines.first().isEmpty());
            EXPECT_EQ(cell->lines.first(), QString(cell->lines.first().size(), u'#'));
            EXPECT_EQ(listed, QStringList{QStringLiteral("%1 %2").arg(int(UnfitText::Marked)).arg(digits)});
            ASSERT_TRUE(notice);
            EXPECT_TRUE(notice->text().contains(QStringLiteral("صفحه 1، سطر «ب»: ") + vartash::leftToRight(digits)))
                << notice->text().toStdString();
        } else {
            EXPECT_EQ(cell->lines.first(), digits);
            EXPECT_GE(cell->font.sizePt, 3.5);
            EXPECT_LT(cell->font.sizePt, 6.5);
            EXPECT_TRUE(listed.isEmpty()) << listed.join(u'\n').toStdString();
            EXPECT_FALSE(notice);
        }
        // Files keep the code whole either way.
        EXPECT_EQ(cell->text, digits);
    }
}

namespace {

// A table of eight rows on two pages of six: the row number, a title, a heading code and an amount under the shared
// heading «پرداخت», a description; a page footer «جمع صفحه» whose code cell holds `footerCode`. The headings stand
// in the column header, printed on every page, under a framed figure of the report's own above the table (its title
// «اعتبار» over its value) on the first page; or `headedOnce` in the report title, printed on the first page only.
// Row n carries `codes[n - 1]` as its heading code and `numbers[n - 1]`, where given, as its row number.
ReportDocument layOutTable(bool headedOnce, const QHash<int, QString> &codes, const QHash<int, QString> &numbers,
                           const QString &footerCode) {
    const QString headings = QStringLiteral(R"({"text": "شماره", "rect": [150, 0, 50, 12], "frame": "all"},
        {"text": "عنوان", "rect": [100, 0, 50, 12], "frame": "all"},
        {"text": "پرداخت", "rect": [60, 0, 40, 6], "frame": "all"},
        {"text": "كد\nسرفصل", "rect": [80, 6, 20, 6], "frame": "all"},
        {"text": "مبلغ", "rect": [60, 6, 20, 6], "frame": "all"},
        {"text": "شرح", "rect": [0, 0, 60, 12], "frame": "all"})");
    const QString json =
        QStringLiteral(R"({"name": "table", "dataset": "rows",
        "page": {"size": "custom", "width": 200, "height": %1, "margins": 0},
        "font": {"family": "Noto Naskh Arabic", "size": 9}, "bands": {
        %5"%2": {"height": 12, "items": [%3]},
        "master": {"height": 6, "items": [
            {"text": "[radif]", "rect": [150, 0, 50, 6], "frame": "all"},
            {"text": "[onvan]", "rect": [100, 0, 50, 6], "frame": "all"},
            {"text": "[cod]", "rect": [80, 0, 20, 6], "frame": "all"},
            {"text": "[mablag]", "rect": [60, 0, 20, 6], "frame": "all", "format": "#,"},
            {"text": "[sharh]", "rect": [0, 0, 60, 6], "frame": "all"}]},
        "pageFooter": {"height": 7, "items": [
            {"text": "جمع صفحه", "rect": [100, 0, 50, 7], "frame": "all"},
            {"text": "%4", "rect": [60, 0, 20, 7], "frame": "all"},
            {"text": "-", "rect": [0, 0, 60, 7], "frame": "all"}]}}})")
            .arg(headedOnce ? 12 + 36 + 7 : 16 + 12 + 36 + 7 + 2)
            .arg(headedOnce ? QStringLiteral("reportTitle") : QStringLiteral("columnHeader"), headings, footerCode,
                 headedOnce ? QString() : QStringLiteral(R"("reportTitle": {"height": 16, "items": [
                     {"text": "اعتبار", "rect": [60, 2, 40, 6], "frame": "all"},
                     {"text": "1,000", "rect": [60, 8, 40, 6], "frame": "all"}]},)"));
    QList<QVariantList> rows;
    for (int n = 1; n <= 8; ++n)
        rows << QVariantList{numbers.value(n, QString::number(n)), QStringLiteral("عنوان %1").arg(n),
                             codes.value(n, QStringLiteral("170")), qint64(1000) * n, QStringLiteral("شرح")};
    return layoutReport(templateFromJson(json.toUtf8()),
                        rowsData({QStringLiteral("radif"), QStringLiteral("onvan"), QStringLiteral("cod"),
                                  QStringLiteral("mablag"), QStringLiteral("sharh")},
                                 rows));
}

QString digits(int count, int first) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u'0' + (first + i) % 10);
    return text;
}

} // namespace

// The notice names each marked cell as a reader finds it on the sheet: the page, the column's heading as printed
// (a shared heading before the column's own), and the row: in a table its place among the page's rows with its first
// text (the one after it where that first text is itself a marker), on a footer line or a form the text that opens
// the line. It named only the page and the code.
TEST(FigureFit, theMarkerNoticeNamesThePageTheColumnsHeadingAndTheRow) {
    const QString codeOfRow2 = digits(40, 2), codeOfRow5 = digits(40, 5), codeOfRow8 = digits(40, 8);
    const QString numberOfRow5 = digits(90, 1), footer = digits(60, 3);
    const QHash<int, QString> codes{{2, codeOfRow2}, {5, codeOfRow5}, {8, codeOfRow8}};
    const QHash<int, QString> numbers{{5, numberOfRow5}};
    const auto ltr = [](const QString &text) { return vartash::leftToRight(text); };
    const QString code = QStringLiteral("ستون «پرداخت / كد سرفصل»");
    struct Case {
        const char *what;
        bool headedOnce;
        QString line;
    };
    const Case cases[] = {
        {"a code in a row, named by its number", false,
         QStringLiteral("صفحه 1، %1، سطر 2 («%2»): %3").arg(code, ltr(QStringLiteral("2")), ltr(codeOfRow2))},
        {"a row number itself marked: the row is named by its title", false,
         QStringLiteral("صفحه 1، ستون «شماره»، سطر 5 («عنوان 5»): %1").arg(ltr(numberOfRow5))},
        {"the code of that row", false, QStringLiteral("صفحه 1، %1، سطر 5 («عنوان 5»): %2").arg(code, ltr(codeOfRow5))},
        {"the rows of the second page are counted from its top", false,
         QStringLiteral("صفحه 2، %1، سطر 2 («%2»): %3").arg(code, ltr(QStringLiteral("8")), ltr(codeOfRow8))},
        {"a page footer, on the first page", false,
         QStringLiteral("صفحه 1، ستون «پرداخت / مبلغ»، سطر «جمع صفحه»: %1").arg(ltr(footer))},
        {"and on the second", false,
         QStringLiteral("صفحه 2، ستون «پرداخت / مبلغ»، سطر «جمع صفحه»: %1").arg(ltr(footer))},
        {"headings printed on the first page only head the second page's columns too", true,
         QStringLiteral("صفحه 2، %1، سطر 2 («%2»): %3").arg(code, ltr(QStringLiteral("8")), ltr(codeOfRow8))},
    };
    for (const bool headedOnce : {false, true}) {
        const ReportDocument document = layOutTable(headedOnce, codes, numbers, footer);
        ASSERT_EQ(document.pages.size(), 2);
        ReportPreview preview(document);
        preview.show();
        const auto *notice = preview.findChild<QLabel *>(QStringLiteral("markerNotice"));
        ASSERT_TRUE(notice);
        const QStringList lines = notice->text().split(u'\n');
        for (const Case &c : cases) {
            if (c.headedOnce != headedOnce) continue;
            EXPECT_TRUE(lines.contains(c.line)) << c.what << "\n" << notice->text().toStdString();
        }
    }

    // A box of a form, outside any table: named by the label that opens its line.
    const QString boxCode = digits(30, 4);
    ReportPreview form(layOutFigure(boxCode, 10, QString(), false, false));
    form.show();
    const auto *notice = form.findChild<QLabel *>(QStringLiteral("markerNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->text().split(u'\n').contains(QStringLiteral("صفحه 1، سطر «ب»: %1").arg(ltr(boxCode))))
        << notice->text().toStdString();
}
