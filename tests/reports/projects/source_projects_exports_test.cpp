// The projects of one source written to a spreadsheet, an OpenDocument text and RTF, and read back as the word
// processor and the spreadsheet program see them: amounts whole on one line in cells wide enough for them, header
// cells over their columns, the table within the page, texts kept as texts.
#include "report/report_export.h"
#include "report/report_layout.h"
#include "reports/projects/project_rows.h"
#include "reports/projects/project_templates.h"
#include "ui/report_window.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::reports;

namespace {

constexpr qint64 kWide = 1'350'000'000'000; // a province's yearly credit: thirteen digits
const QString kMobile = QStringLiteral("09121234567");
const QString kCode = QStringLiteral("123456789012");

report::ReportDocument sourceProjectsPage() {
    QVector<ProjectRowFigures> rows;
    for (int i = 0; i < 12; ++i) {
        ProjectRowFigures row;
        row.proje = i == 0 ? kMobile : i == 1 ? kCode : QString::number(50000 + i);
        row.onvanProje = QStringLiteral("احداث و تجهيز ساختمان مركز بهداشت شهري و روستايي شماره ") + row.proje;
        row.county = QStringLiteral("قائمشهر");
        row.jamAtabr = kWide + i;
        row.jamTajhsis = kWide - 1;
        row.jamDaryafti = kWide - 2;
        row.paid.t_p = 335'000'000'000;
        row.paid.p_p = 999'999'999'999;
        row.paid.a_h = 12'000'000'000;
        row.paid.h_g = 3'350'000'000;
        row.jamPardakht = kWide;
        rows.append(row);
    }
    report::ReportData data;
    data.setDataset("rows", projectRowsDataset(rows));
    report::ReportDataset masolin({"nam_dasgah1", "nam_dasgah2", "date", "t"});
    masolin.addRow(QVariantList{"اداره كل", "دفتر بودجه", "05/02/03", "1405/01/01"});
    data.setDataset("masolin", masolin);
    data.setParameter("source_title", QStringLiteral("منبع ملي"));
    return report::layoutReport(ui::loadReportTemplate(projectTemplate("source_projects")), data);
}

QString amountText(qint64 value) {
    QString digits = QString::number(value);
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
}

bool isAmount(const QString &text) {
    static const QRegularExpression amount(QStringLiteral("^\\d{1,3}(,\\d{3})+$"));
    return amount.match(text).hasMatch();
}

// Width of a text as a program lays it out, in mm, measured without a screen.
double widthMm(const QString &text, double pointSize, bool bold = false) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(720 / 0.0254));
    device.setDotsPerMeterY(qRound(720 / 0.0254));
    QFont font(QStringLiteral("Noto Naskh Arabic"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return QFontMetricsF(font, &device).horizontalAdvance(text) * 25.4 / 720;
}

QByteArray unzip(const QString &zip, const QString &entry) {
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Writes the page in the format its file name gives and returns the named entries of the written package. With
// VARTASH_EXPORT_DIR set the files stay in that folder, to be opened in the programs users open them with.
QHash<QString, QByteArray> written(const report::ReportDocument &document, const QString &file,
                                   const QStringList &entries) {
    QTemporaryDir temporary;
    const QString path = QDir(qEnvironmentVariable("VARTASH_EXPORT_DIR", temporary.path())).filePath(file);
    report::ExportFormat format;
    EXPECT_TRUE(report::exportFormatFromPath(path, &format));
    QString error;
    EXPECT_TRUE(report::exportReport(document, format, path, &error)) << error.toStdString();
    QHash<QString, QByteArray> read;
    for (const QString &entry : entries) read.insert(entry, unzip(path, entry));
    return read;
}

double mmOf(const QString &length) {
    QString value = length;
    if (value.endsWith(QStringLiteral("mm"))) return value.chopped(2).toDouble();
    if (value.endsWith(QStringLiteral("cm"))) return value.chopped(2).toDouble() * 10;
    if (value.endsWith(QStringLiteral("in"))) return value.chopped(2).toDouble() * 25.4;
    return value.toDouble();
}

} // namespace

TEST(SourceProjectsExports, spreadsheetColumnsHoldTheAmountsAndTextsStayTexts) {
    const QStringList entries = {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml")};
    const report::ReportDocument document = sourceProjectsPage();
    const QHash<QString, QByteArray> xlsx = written(document, QStringLiteral("4.xlsx"), entries);
    // The size each amount is printed in (the page may print a wide amount smaller); the sheet keeps it.
    QHash<QString, double> printedSize;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) printedSize.insert(e.text, e.font.sizePt);
    const QString sheet = QString::fromUtf8(xlsx.value(entries.at(0)));
    const QString strings = QString::fromUtf8(xlsx.value(entries.at(1)));

    // Column widths count digits of the default font: 7 pixels each at 96 dpi, with 5 pixels of padding.
    QHash<int, double> columnPixels;
    const QRegularExpression col(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([\\d.]+)\""));
    for (auto match = col.globalMatch(sheet); match.hasNext();) {
        const auto m = match.next();
        for (int c = m.captured(1).toInt(); c <= m.captured(2).toInt(); ++c)
            columnPixels.insert(c, m.captured(3).toDouble() * 7 + 5);
    }
    auto columnNumber = [](QStringView letters) {
        int column = 0;
        for (QChar letter : letters) column = column * 26 + (letter.unicode() - 'A' + 1);
        return column;
    };
    // A merged cell has the room of all its columns.
    QHash<QString, int> lastColumn; // first cell of a merge -> its last column
    const QRegularExpression merge(QStringLiteral("<mergeCell ref=\"([A-Z]+\\d+):([A-Z]+)\\d+\"/>"));
    for (auto match = merge.globalMatch(sheet); match.hasNext();) {
        const auto m = match.next();
        lastColumn.insert(m.captured(1), columnNumber(m.captured(2)));
    }
    // Every amount cell is a number whose shown text (with separators, the widest it shows) fits its column.
    const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"[^>]*?(t=\"s\")?[^>]*><v>([^<]*)</v></c>"));
    int amounts = 0;
    for (auto match = cell.globalMatch(sheet); match.hasNext();) {
        const auto m = match.next();
        if (!m.captured(3).isEmpty()) continue; // a shared text
        const qint64 value = m.captured(4).toLongLong();
        if (value < 1'000'000) continue;
        const int column = columnNumber(m.captured(1));
        double room = 0;
        for (int c = column; c <= lastColumn.value(m.captured(1) + m.captured(2), column); ++c)
            room += columnPixels.value(c);
        const double pixels = widthMm(amountText(value), printedSize.value(amountText(value), 9)) / 25.4 * 96;
        EXPECT_LE(pixels, room) << amountText(value).toStdString() << " in " << column;
        ++amounts;
    }
    EXPECT_GE(amounts, 12 * 7);
    // The mobile number and the twelve-digit code are texts, exactly as stored.
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>") + kMobile + QStringLiteral("</t>")));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>") + kCode + QStringLiteral("</t>")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>9121234567</v>")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>") + kCode + QStringLiteral("</v>")));
}

TEST(SourceProjectsExports, wordProcessorTableKeepsAmountsWholeWithinThePage) {
    const report::ReportDocument document = sourceProjectsPage();
    const QString content = QStringLiteral("content.xml");
    QXmlStreamReader xml(written(document, QStringLiteral("4.odt"), {content}).value(content));
    QHash<QString, double> columnWidth;   // column style -> mm
    QHash<QString, double> paragraphSize; // paragraph style -> points
    QString style;
    QVector<double> columns;
    int column = 0;
    int span = 1;
    int amounts = 0;
    double padding = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"style") style = a.value(QStringLiteral("style:name")).toString();
        if (xml.name() == u"table-column-properties")
            columnWidth.insert(style, mmOf(a.value(QStringLiteral("style:column-width")).toString()));
        if (xml.name() == u"text-properties" && a.hasAttribute(QStringLiteral("fo:font-size")))
            paragraphSize.insert(style, a.value(QStringLiteral("fo:font-size")).toString().chopped(2).toDouble());
        if (xml.name() == u"table-cell-properties") padding = mmOf(a.value(QStringLiteral("fo:padding")).toString());
        if (xml.name() == u"table") columns.clear();
        if (xml.name() == u"table-column")
            columns << columnWidth.value(a.value(QStringLiteral("table:style-name")).toString());
        if (xml.name() == u"table-row") column = 0;
        if (xml.name() == u"covered-table-cell") ++column;
        if (xml.name() == u"table-cell") {
            span = qMax(1, a.value(QStringLiteral("table:number-columns-spanned")).toInt());
            double room = -2 * padding;
            for (int c = column; c < column + span; ++c) room += columns.value(c);
            ++column; // the columns it spans over follow as covered cells
            QStringList lines;
            QVector<double> sizes;
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"table-cell") && !xml.atEnd()) {
                if (!xml.isStartElement() || xml.name() != u"p") continue;
                sizes << paragraphSize.value(xml.attributes().value(QStringLiteral("text:style-name")).toString());
                lines << xml.readElementText();
            }
            // An amount stands whole on one line, or on the lines the page broke it onto after its separators.
            const QString text = lines.join(QString());
            if (!isAmount(text)) continue;
            for (int l = 0; l < lines.size(); ++l) {
                EXPECT_TRUE(l + 1 == lines.size() || lines.at(l).endsWith(u',')) << lines.join(u'|').toStdString();
                EXPECT_LE(widthMm(lines.at(l), sizes.at(l)), room) << lines.join(u'|').toStdString();
            }
            ++amounts;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(amounts, 12 * 7);
    double total = 0;
    for (double w : columns) total += w;
    EXPECT_LE(total, document.page.printableMm().width() + 0.1);
}

TEST(SourceProjectsExports, rtfWritesACellForEveryColumnSoHeadersStandOverTheirColumns) {
    const report::ReportDocument document = sourceProjectsPage();
    written(document, QStringLiteral("4.rtf"), {});
    const QString rtf = QString::fromLatin1(report::rtfText(document));
    struct Row {
        QVector<int> edges;         // twips
        QStringList texts;          // each cell's text, the lines of a broken figure joined
        QVector<QStringList> lines; // each cell's lines
        QVector<double> points;
    };
    QVector<Row> rows;
    const QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
    const QRegularExpression escaped(QStringLiteral("\\\\u(-?\\d+)\\?"));
    // A run names its associated font and size: the face it was measured in (the page's, the figures' own), so
    // Persian words and figures keep the widths they were measured in.
    const QRegularExpression cellText(
        QStringLiteral("\\\\fs(\\d+)\\\\afs\\d+\\{\\\\rtlch\\\\fcs1\\\\af\\d+\\\\afs\\d+(?:"
                       "\\\\ab)?\\\\ltrch\\\\fcs0\\\\f\\d+\\\\fs\\d+(?:\\\\b)?"
                       "(?:\\\\rtlch)? (.*)\\}\\\\cell$"));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\adeff0")) &&
                rtf.contains(QStringLiteral("{\\f0\\fnil\\fcharset178 Noto Naskh Arabic;}")));
    for (const QString &line : rtf.split(u'\n')) {
        if (line.startsWith(QStringLiteral("\\trowd"))) {
            rows.append(Row());
            for (auto m = cellx.globalMatch(line); m.hasNext();) rows.last().edges << m.next().captured(1).toInt();
        } else if (const auto m = cellText.match(line); m.hasMatch() && !rows.isEmpty()) {
            QString text = m.captured(2);
            for (auto u = escaped.globalMatch(m.captured(2)); u.hasNext();) {
                const auto code = u.next();
                text.replace(code.captured(0), QChar(ushort(code.captured(1).toShort())));
            }
            // A figure the page broke after its separators is written on the page's lines.
            const QStringList lines = text.split(QStringLiteral("\\line "));
            rows.last().texts << lines.join(QString());
            rows.last().lines << lines;
            rows.last().points << m.captured(1).toDouble() / 2;
        }
    }
    ASSERT_GT(rows.size(), 12);
    auto where = [&](const QString &text) -> QPair<int, int> { // the row and cell of a text
        for (int r = 0; r < rows.size(); ++r)
            if (const int k = int(rows[r].texts.indexOf(text)); k >= 0) return {r, k};
        return {-1, -1};
    };
    auto bounds = [&](QPair<int, int> at) {
        const Row &row = rows.at(at.first);
        return qMakePair(at.second > 0 ? row.edges.at(at.second - 1) : 0, row.edges.at(at.second));
    };
    const double twipsPerMm = 1440 / 25.4;
    const int printable = qRound(document.page.printableMm().width() * twipsPerMm);
    int amounts = 0;
    for (const Row &row : rows) {
        ASSERT_EQ(row.edges.size(), row.texts.size()); // a cell for every column
        EXPECT_LE(row.edges.last(), printable + 1);    // within the page
        for (int k = 0; k < row.texts.size(); ++k) {
            const double room = (row.edges.at(k) - (k > 0 ? row.edges.at(k - 1) : 0)) / twipsPerMm - 2.0;
            // A word processor breaks a word inside only when it is wider than its cell.
            for (const QString &line : row.lines.at(k))
                for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
                    EXPECT_LE(widthMm(word, row.points.at(k)), room) << word.toStdString();
            if (!isAmount(row.texts.at(k))) continue;
            const QStringList &lines = row.lines.at(k);
            for (int l = 0; l < lines.size(); ++l) {
                EXPECT_TRUE(l + 1 == lines.size() || lines.at(l).endsWith(u',')) << lines.join(u'|').toStdString();
                EXPECT_LE(widthMm(lines.at(l), row.points.at(k)), room) << lines.join(u'|').toStdString();
            }
            ++amounts;
        }
    }
    EXPECT_GE(amounts, 12 * 7);
    // Each header stands over the column of its figures: the sub-headers of the payments over their amounts, the
    // place over the county.
    const QList<QPair<QString, QString>> headers = {{QStringLiteral("تنخواه گردان"), amountText(335'000'000'000)},
                                                    {QStringLiteral("پيش پرداخت"), amountText(999'999'999'999)},
                                                    {QStringLiteral("علي الحساب"), amountText(12'000'000'000)},
                                                    {QStringLiteral("اجرا"), QStringLiteral("قائمشهر")},
                                                    {QStringLiteral("اعتبار"), amountText(kWide)}};
    for (const auto &[header, figure] : headers) {
        const auto head = where(header);
        const auto value = where(figure);
        ASSERT_GE(head.first, 0) << header.toStdString();
        ASSERT_GE(value.first, 0) << figure.toStdString();
        EXPECT_EQ(bounds(head), bounds(value)) << header.toStdString();
    }
}
