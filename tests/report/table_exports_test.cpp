// The CSV and text exports read back as a spreadsheet and a text editor read them, whatever the cells hold, and the
// names proposed for written files.
#include "report_test_support.h"

#include "report/report_export.h"
#include "report/report_preview.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vartash::report;
using namespace vartash::report::test;

namespace {

// One page whose rows hold the given texts, each row's texts side by side from the right.
ReportDocument rowsOf(const QList<QStringList> &rows) {
    ReportDocument document;
    document.name = QStringLiteral("texts");
    document.pages.append({QSizeF(210, 297), {}});
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            PageElement e;
            e.text = rows.at(r).at(c);
            e.lines = {e.text};
            e.rect = QRectF(150 - 40 * c, 10 + 10 * r, 40, 8);
            e.bandInstance = r;
            document.pages.first().elements << e;
        }
    }
    return document;
}

// A text file as an editor shows it: pages at form feeds, lines at any line break, cells at tabs.
QVector<QStringList> textRows(const QString &text) {
    QVector<QStringList> rows;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\f', u'\n');
    for (const QString &line : normalised.split(u'\n', Qt::SkipEmptyParts)) rows << line.split(u'\t');
    return rows;
}

// The name the preview proposes for a written report.
QString proposedName(const ReportDocument &document, ExportFormat format) {
    return ReportPreview(document).proposedFileName(format);
}

const QList<QStringList> kAwkwardCells = {
    {QStringLiteral("سطر\rدوم"), QStringLiteral("a"), QStringLiteral("b")},
    {QStringLiteral("جذب\tاعتبار"), QStringLiteral("c"), QStringLiteral("d")},
    {QStringLiteral("x\r\ny"), QStringLiteral("e\nf"), QStringLiteral("g\fh")},
    {QStringLiteral("\u2028i"), QStringLiteral("j;\"k\""), QStringLiteral("l\vm")},
};

} // namespace

// Read back as a spreadsheet reads it, every row of the CSV file keeps its cells whole: a carriage return alone, a
// line break of either kind, ";" and quotes stay inside their cell. A lone carriage return was written unquoted and
// broke its row in two.
TEST(TableExports, csvKeepsEveryCellOfItsRowWhateverItHolds) {
    const QVector<QStringList> rows = readCsv(csvText(rowsOf(kAwkwardCells)));
    ASSERT_EQ(rows.size(), kAwkwardCells.size());
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows.at(r).join(u'|').toStdString(), kAwkwardCells.at(r).join(u'|').toStdString()) << r;
}

// In the text file tabs part the cells, line breaks the rows and form feeds the pages: a cell's own tab, line break
// (of any kind), form feed or other control character becomes a blank, so every row keeps its cells in their
// columns. A tab in a cell shifted the rest of its row one column on.
TEST(TableExports, textKeepsEveryCellInItsColumnWhateverItHolds) {
    const QString text = plainText(rowsOf(kAwkwardCells));
    EXPECT_FALSE(text.contains(u'\f')) << "one page";
    const QVector<QStringList> rows = textRows(text);
    ASSERT_EQ(rows.size(), kAwkwardCells.size()) << text.toStdString();
    const QList<QStringList> expected = {
        {QStringLiteral("سطر دوم"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("جذب اعتبار"), QStringLiteral("c"), QStringLiteral("d")},
        {QStringLiteral("x y"), QStringLiteral("e f"), QStringLiteral("g h")},
        {QStringLiteral(" i"), QStringLiteral("j;\"k\""), QStringLiteral("l m")},
    };
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows.at(r).join(u'|').toStdString(), expected.at(r).join(u'|').toStdString()) << r;
}

// The proposed name of a written report is its title as it shows: invisible marks (direction marks, zero-width
// blanks) and control characters go, a line break or tab between words is a blank, and no blank stands before the
// extension; a joiner inside a word that shapes its letters stays. A title with nothing visible gives the template's
// name. Before, a blank before a mark stayed before the extension, a title of marks gave an invisible name, a NUL
// ended the name and a line break stayed in it.
TEST(TableExports, proposedNamesAreTheVisibleTitle) {
    struct Case {
        QString title;
        ExportFormat format;
        QString expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("گزارش ماهانه \u200F"), ExportFormat::Pdf, QStringLiteral("گزارش ماهانه.pdf")},
        {QStringLiteral("\u202Bگزارش ماهانه \u200B\u202C"), ExportFormat::Csv, QStringLiteral("گزارش ماهانه.csv")},
        {QStringLiteral("\u200E\u200F\u200B\u2066\u2069\uFEFF"), ExportFormat::Odt, QStringLiteral("texts.odt")},
        {QStringLiteral("جذب") + QChar(0) + QStringLiteral(" اعتبار"), ExportFormat::Xlsx,
         QStringLiteral("جذب اعتبار.xlsx")},
        {QStringLiteral("سطر اول\nسطر دوم"), ExportFormat::Text, QStringLiteral("سطر اول سطر دوم.txt")},
        {QStringLiteral("a\tb\r\nc\u2028d"), ExportFormat::Rtf, QStringLiteral("a b c d.rtf")},
        {QStringLiteral("پیش\u200Cپرداخت\u200C"), ExportFormat::Png, QStringLiteral("پیش\u200Cپرداخت.png")},
        {QStringLiteral("جذب/اعتبار: 1404"), ExportFormat::Jpeg, QStringLiteral("جذب_اعتبار_ 1404.jpg")},
    };
    ReportDocument document = rowsOf({{QStringLiteral("1")}});
    for (const Case &c : cases) {
        document.title = c.title;
        EXPECT_EQ(proposedName(document, c.format).toStdString(), c.expected.toStdString()) << c.title.toStdString();
    }
    // Nothing visible in the template's name either.
    document.title = QStringLiteral("\u200F");
    document.name = QStringLiteral(" \u200E");
    EXPECT_EQ(proposedName(document, ExportFormat::Pdf).toStdString(), "report.pdf");
}

// A long title is cut to what a file system takes (255 bytes of UTF-8 for the name with its extension, and room for
// the page numbers of pictures and the spreadsheet's twin), after a whole character: a letter keeps its marks, a
// character outside the first plane both its halves. The file is written under that name. A title of 200 Persian
// letters failed with "File name too long".
TEST(TableExports, longTitlesAreCutToANameTheFileSystemTakes) {
    const QString letters = QString(200, QChar(0x0628));
    QString marked; // a letter with its kasra, 4 bytes
    for (int i = 0; i < 100; ++i) marked += QStringLiteral("بِ");
    const QString faces = QChar(0x263A) + QStringLiteral("\U0001F600").repeated(70); // 3 bytes, then 4 each
    QTemporaryDir dir;
    for (const QString &title : {letters, marked, faces, QStringLiteral("گزارش ") + letters}) {
        ReportDocument document = rowsOf({{QStringLiteral("1")}});
        document.title = title;
        for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::Text}) {
            const QString name = proposedName(document, format);
            const QString base = QFileInfo(name).completeBaseName();
            EXPECT_LE(name.toUtf8().size(), 255);
            EXPECT_GE(name.toUtf8().size(), 240) << "the name is cut, not emptied";
            EXPECT_TRUE(title.startsWith(base)) << name.toStdString();
            EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no half of a character";
            EXPECT_FALSE(base.endsWith(QChar(0x0628)) && title.contains(QStringLiteral("بِ")))
                << "a letter keeps its mark";
            EXPECT_FALSE(base.endsWith(u' '));
            QString error;
            EXPECT_TRUE(exportReport(document, format, dir.filePath(name), &error)) << error.toStdString();
            EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
        }
    }
    // Pictures of several pages are numbered after the name: the longest number has its room.
    ReportDocument pages;
    pages.title = letters;
    for (int p = 0; p < 10; ++p) pages.pages.append({QSizeF(20, 20), {}});
    const QString name = proposedName(pages, ExportFormat::Png);
    QString error;
    EXPECT_TRUE(exportReport(pages, ExportFormat::Png, dir.filePath(name), &error)) << error.toStdString();
    const QString last = QFileInfo(name).completeBaseName() + QStringLiteral("-10.png");
    EXPECT_LE(last.toUtf8().size(), 255);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(last))) << last.toStdString();
}
