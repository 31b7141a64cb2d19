#include "report/report_export.h"

#include "report/page_painter.h"
#include "report/quotient.h"
#include "report/report_table.h"
#include "report/report_value.h"
#include "report/xlsxwriter_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vartash::report {

namespace {

QString cannotWrite(const QString &path, const QString &reason = QString()) {
    QString message = QStringLiteral("نوشتن فایل «%1» ممکن نشد").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty()) message += QStringLiteral(": ") + reason;
    return message;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = cannotWrite(path, file.errorString());
        return false;
    }
    return true;
}

// The page as an 8-bit grey picture when every pixel is a grey (a third of the bytes to compress and store, and
// the same pixels read back); a null picture when the page holds any colour.
QImage greyPicture(const QImage &page) {
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    QImage grey(rgb.size(), QImage::Format_Grayscale8);
    grey.setDotsPerMeterX(rgb.dotsPerMeterX());
    grey.setDotsPerMeterY(rgb.dotsPerMeterY());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(in[x]);
            if (qGreen(in[x]) != r || qBlue(in[x]) != r) return {};
            out[x] = uchar(r);
        }
    }
    return grey;
}

QPageLayout layoutFor(const ReportPage &page) {
    const QPageSize size(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // The sheet is described upright; landscape pages are wider than tall and stay so.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// ---- a minimal zip writer (stored entries), enough for an OpenDocument package ----
quint32 crc32(const QByteArray &data) {
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray &b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray &b, quint32 v) {
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

QByteArray storedZip(const QVector<QPair<QString, QByteArray>> &entries) {
    QByteArray out;
    QByteArray central;
    for (const auto &[name, data] : entries) {
        const QByteArray fileName = name.toUtf8();
        const quint32 crc = crc32(data);
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800);
        put16(out, 0); // stored, UTF-8 names
        put16(out, 0);
        put16(out, 0x21); // time, date (1980-01-01)
        put32(out, crc);
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(fileName.size()));
        put16(out, 0);
        out += fileName;
        out += data;
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(data.size()));
        put32(central, quint32(data.size()));
        put16(central, quint16(fileName.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += fileName;
    }
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

QString xmlEscape(const QString &text) {
    QString s = text.toHtmlEscaped();
    s.replace(u'\'', QStringLiteral("&apos;"));
    return s;
}

QString mm(double v) {
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// The face of the page's text; figures have a face of their own.
QString fontFamily(const ReportDocument &document) {
    for (const ReportPage &page : document.pages)
        for (const PageElement &e : page.elements)
            if (e.kind == PageElement::Text && !e.value.isValid()) return e.font.family;
    return FontShape().family;
}

// The faces a word processor's table names: the page's first, then those of the cells (figures have their own), each
// once, so every text is set in the face it was measured in.
QStringList fontFamilies(const QString &pageFamily, const ReportTable &table) {
    QStringList families{pageFamily};
    for (const TableRow &row : table.rows)
        for (const TableCell &cell : row.cells)
            if (!families.contains(cell.font.family)) families << cell.font.family;
    return families;
}

double fontSize(const ReportDocument &document) {
    for (const ReportPage &page : document.pages)
        for (const PageElement &e : page.elements)
            if (e.kind == PageElement::Text && e.band == BandKind::Master) return e.font.sizePt;
    return FontShape().sizePt;
}

// The sides of a printed frame, as the word processors name a cell's borders (OpenDocument, RTF). In a table written
// right to left they read a cell's left and right borders as its start and end sides, and draw them mirrored: the
// frame's left side is written as the cell's right border, so it is drawn on the left as printed.
// A spreadsheet shown right to left mirrors its cells the same way.
struct PrintedSide {
    int side;
    const char *name;
    const char *rtf;
    decltype(XlsxwriterFunctions::format_set_left) XlsxwriterFunctions::*xlsxStyle;
    decltype(XlsxwriterFunctions::format_set_left_color) XlsxwriterFunctions::*xlsxColour;
};
const std::array<PrintedSide, 4> &printedSides() {
    static const std::array<PrintedSide, 4> sides = {
        {{FrameLeft, "right", "\\clbrdrr", &XlsxwriterFunctions::format_set_right,
          &XlsxwriterFunctions::format_set_right_color},
         {FrameRight, "left", "\\clbrdrl", &XlsxwriterFunctions::format_set_left,
          &XlsxwriterFunctions::format_set_left_color},
         {FrameTop, "top", "\\clbrdrt", &XlsxwriterFunctions::format_set_top,
          &XlsxwriterFunctions::format_set_top_color},
         {FrameBottom, "bottom", "\\clbrdrb", &XlsxwriterFunctions::format_set_bottom,
          &XlsxwriterFunctions::format_set_bottom_color}}};
    return sides;
}

// Room a spreadsheet program keeps between a cell's border and its text, and the word processors' cell padding: the
// page's own (kTextPaddingX), so the columns fitted for ODT and RTF alike hold each text at the size it prints in.
constexpr double kXlsxPaddingMm = 1.0;
constexpr double kCellPaddingMm = kTextPaddingX;
// Word processors measure a little wider than Qt does and draw a cell's side borders inside it (the templates'
// borders take at most 0.6 mm); a millimetre spare keeps an amount from breaking.
constexpr double kWordProcessorReserveMm = 0.5;

// A word processor's table is fitted to the page as the page is: a table wider than its page continues its columns
// on the following pages as printed, so every figure keeps the width and size the page fitted it to (laid out whole
// across one page's width, eighteen-digit figures would need a size no one reads). A figure the page broke after its
// thousands separators is written on the page's own lines, since a word processor left to break it would break it
// wherever its line ends, inside a group of digits. Each column is then made wide enough for its texts, with room
// for a word processor's own measure, so no figure or code breaks.
ReportTable wordProcessorTable(const ReportDocument &document) {
    ReportTable table = tableOf(document.pages);
    for (TableRow &row : table.rows)
        for (TableCell &cell : row.cells)
            if (cell.lines.size() > 1 && isFigureOrCode(cell) && cell.lines.join(QString()) == cell.text)
                cell.text = cell.lines.join(u'\n');
    fitTable(table, kCellPaddingMm + kWordProcessorReserveMm, document.page.printableMm().width());
    return table;
}

// Spreadsheet column widths count characters of the workbook's default font (7 pixels a digit at 96 dpi, with
// 5 pixels of padding), not millimetres.
double spreadsheetColumnWidth(double mmWidth) {
    const double pixels = mmWidth / 25.4 * 96.0;
    return qMax(1.0, (pixels - 5.0) / 7.0);
}

// Whether a figure written as a number keeps every digit in the program that reads it: spreadsheets (and a word
// processor's table cells) keep 15 significant digits, so an amount of more (123,456,789,012,345,678 rials) would
// come back as 123,456,789,012,346,000. Such a figure is written as the text the page prints.
bool numberKeepsEveryDigit(const QVariant &value) {
    if (quotientOf(value)) {
        // Shown, a quotient is rounded to the places of its cell, so its plain text holds every digit it has.
        QString digits = toText(value).remove(u'-').remove(u'.');
        while (digits.startsWith(u'0')) digits.remove(0, 1);
        while (digits.endsWith(u'0')) digits.chop(1);
        return digits.size() <= 15;
    }
    if (value.typeId() == QMetaType::LongLong) {
        const qint64 v = value.toLongLong();
        quint64 significant = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        while (significant != 0 && significant % 10 == 0) significant /= 10;
        return significant < 1'000'000'000'000'000ULL;
    }
    const double d = toDouble(value);
    return std::isfinite(d) && QString::number(d, 'g', 15).toDouble() == d;
}

// The line style of a spreadsheet border nearest the width a frame prints in: one pixel of the sheet's 96 dpi is a
// thin line, two a medium one, three a thick one.
uint8_t spreadsheetBorder(double widthMm) {
    const double pixels = widthMm / 25.4 * 96.0;
    return pixels <= 1.5 ? LXW_BORDER_THIN : pixels <= 2.5 ? LXW_BORDER_MEDIUM : LXW_BORDER_THICK;
}

// The longest file name the file systems take is 255 bytes of UTF-8 with its extension; a spreadsheet is written
// into a twin named "name.part" until it is whole, so a proposed name leaves room for that.
constexpr qsizetype kLongestFileName = 255 - 5;

bool isWordCharacter(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return QChar::isLetterOrNumber(c) || category == QChar::Mark_NonSpacing ||
           category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

// A text as it shows, for a name: line breaks, tabs and the other blanks of control become blanks, the remaining
// control characters (a NUL would end a file's name) and the invisible marks (direction marks, zero-width blanks,
// word joiners) go, but for the joiners inside a word that shape its letters (the half-space of "می‌شود"); no blank
// is left at either end.
QString visibleText(const QString &text) {
    const QList<uint> characters = text.toUcs4();
    QString visible;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters.at(i);
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            const bool pairedWithLineFeed = c == u'\r' && i + 1 < characters.size() && characters.at(i + 1) == u'\n';
            if (QChar::isSpace(c) && !pairedWithLineFeed) visible += u' ';
            continue;
        }
        if (category == QChar::Other_Format) {
            const bool joinsAWord = (c == 0x200C || c == 0x200D) && i > 0 && i + 1 < characters.size() &&
                                    isWordCharacter(characters.at(i - 1)) && isWordCharacter(characters.at(i + 1));
            if (!joinsAWord) continue;
        }
        visible += QString::fromUcs4(&c, 1);
    }
    return visible.trimmed();
}

// A text made a file name: as it shows, with the characters a file name cannot hold made "_".
QString fileNameOf(const QString &text) {
    QString name = visibleText(text);
    for (QChar bad : QStringLiteral("/\\:*?\"<>|")) name.replace(bad, u'_');
    return name;
}

// The longest start of a text whose size (sizeOf of its parts, summed) is at most `limit` and that ends after a
// whole character (a letter with its marks, a pair of surrogates).
template <class SizeOf> QString cutOnWholeCharacters(const QString &text, qsizetype limit, SizeOf sizeOf) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype used = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        used += sizeOf(QStringView(text).sliced(end, next - end));
        if (used > limit) break;
        end = next;
    }
    return text.left(end);
}

// Told when a form is to be written in a format that would lose its page and frames.
QString formExportRefused() {
    return QStringLiteral("این فرم فقط به صورت PDF یا تصویر صادر می‌شود") +
           QStringLiteral(" تا صفحه و کادرهایش بماند");
}

QString cellText(const TableCell &cell) {
    return cell.value.isValid() ? toText(cell.value) : cell.text;
}

// A cell's text on one line of a text file, where tabs part the cells, line breaks the rows and form feeds the
// pages: each of these, and any other control character, becomes a blank (a CR LF pair one blank).
QString oneLineOfText(const QString &text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
        const bool breaks =
            c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        line += breaks ? QChar(u' ') : c;
    }
    return line;
}

// The texts of each row, one for every column of the grid, for the exports whose cells are only separated (CSV,
// text): a text over several columns, or one reaching down from the row above, leaves the columns it covers empty,
// so every text and figure stands over its own column as in the preview.
template <class TextOf> QVector<QStringList> gridTexts(const ReportTable &table, TextOf textOf) {
    QVector<QStringList> rows;
    for (const QVector<TableSlot> &rowSlots : tableSlots(table)) {
        QStringList row;
        for (const TableSlot &slot : rowSlots) {
            row << (slot.cell && !slot.covered ? textOf(*slot.cell) : QString());
            for (int k = 1; k < slot.span; ++k) row << QString();
        }
        rows << row;
    }
    return rows;
}

} // namespace

bool exportFormatFromPath(const QString &path, ExportFormat *format) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QHash<QString, ExportFormat> byName = {
        {QStringLiteral("pdf"), ExportFormat::Pdf},   {QStringLiteral("png"), ExportFormat::Png},
        {QStringLiteral("jpg"), ExportFormat::Jpeg},  {QStringLiteral("jpeg"), ExportFormat::Jpeg},
        {QStringLiteral("xlsx"), ExportFormat::Xlsx}, {QStringLiteral("csv"), ExportFormat::Csv},
        {QStringLiteral("txt"), ExportFormat::Text},  {QStringLiteral("odt"), ExportFormat::Odt},
        {QStringLiteral("rtf"), ExportFormat::Rtf}};
    if (!byName.contains(suffix)) return false;
    *format = byName.value(suffix);
    return true;
}

bool keepsThePage(ExportFormat format) {
    return format == ExportFormat::Pdf || format == ExportFormat::Png || format == ExportFormat::Jpeg;
}

bool exportOffered(const ReportDocument &document, ExportFormat format) {
    return !document.preview.form || keepsThePage(format);
}

bool exportReport(const ReportDocument &document, ExportFormat format, const QString &path, QString *error) {
    if (!exportOffered(document, format)) {
        if (error) *error = formExportRefused();
        return false;
    }
    switch (format) {
    case ExportFormat::Pdf:
        return exportPdf(document, path, error);
    case ExportFormat::Png:
        return exportImages(document, path, "PNG", 150, nullptr, error);
    case ExportFormat::Jpeg:
        return exportImages(document, path, "JPEG", 150, nullptr, error);
    case ExportFormat::Xlsx:
        return exportXlsx(document, path, error);
    case ExportFormat::Csv:
        return exportCsv(document, path, error);
    case ExportFormat::Text:
        return exportText(document, path, error);
    case ExportFormat::Odt:
        return exportOdt(document, path, error);
    case ExportFormat::Rtf:
        return exportRtf(document, path, error);
    }
    return false;
}

void keepPageBuffersInHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the largest the C library allows
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

QString exportBaseName(const ReportDocument &document) {
    for (const QString &text : {document.title, document.name})
        if (const QString name = fileNameOf(text); !name.isEmpty()) return name;
    return QStringLiteral("report");
}

const char *exportSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return "pdf";
    case ExportFormat::Png:
        return "png";
    case ExportFormat::Jpeg:
        return "jpg";
    case ExportFormat::Xlsx:
        return "xlsx";
    case ExportFormat::Csv:
        return "csv";
    case ExportFormat::Text:
        return "txt";
    case ExportFormat::Odt:
        return "odt";
    case ExportFormat::Rtf:
        return "rtf";
    }
    return "";
}

QString exportFileName(const ReportDocument &document, ExportFormat format) {
    const QString suffix = u'.' + QLatin1String(exportSuffix(format));
    // Pictures of several pages are written as "name-1.png", "name-2.png" ...: the longest number has its room.
    const qsizetype pages = document.pages.size();
    const qsizetype numbering = (format == ExportFormat::Png || format == ExportFormat::Jpeg) && pages > 1
                                    ? 1 + QString::number(pages).size()
                                    : 0;
    // Cut, the name may end in a blank or a joiner that has lost its letter; they go as well.
    const QString base =
        fileNameOf(cutOnWholeCharacters(exportBaseName(document), kLongestFileName - suffix.size() - numbering,
                                        [](QStringView part) { return part.toUtf8().size(); }));
    return (base.isEmpty() ? QStringLiteral("report") : base) + suffix;
}

bool paintDocument(const ReportDocument &document, QPagedPaintDevice &device, int fromPage, int toPage) {
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? qMin(toPage, int(document.pages.size())) - 1 : int(document.pages.size()) - 1;
    if (document.pages.isEmpty() || first > last) return false;
    device.setPageLayout(layoutFor(document.pages.at(first)));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    TextShapes shapes;
    for (int p = first; p <= last; ++p) {
        if (p > first) {
            device.setPageLayout(layoutFor(document.pages.at(p)));
            device.newPage();
        }
        paintPage(painter, document.pages.at(p), {}, &shapes);
    }
    return painter.end();
}

bool exportPdf(const ReportDocument &document, const QString &path, QString *error) {
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("ورتاش"));
        if (paintDocument(document, writer)) return true;
    }
    if (error) *error = cannotWrite(path);
    return false;
}

bool exportImages(const ReportDocument &document, const QString &path, const char *format, double dpi,
                  QStringList *written, QString *error) {
    const QFileInfo info(path);
    // Qt reads a PNG "quality" as the inverse of zlib's level (90 stores almost raw pixels), so PNG keeps the
    // library's default compression; JPEG gets a quality whose artefacts stay clear of small Persian letters.
    const int quality = qstricmp(format, "PNG") == 0 ? -1 : 90;
    const int pages = int(document.pages.size());
    QStringList files;
    for (int p = 0; p < pages; ++p)
        files << (pages > 1
                      ? info.dir().filePath(info.completeBaseName() + QStringLiteral("-%1.").arg(p + 1) + info.suffix())
                      : path);

    // Painting and compressing a page takes far longer than anything the pages share, so every core takes the
    // next page in turn, each on its own picture. After a failure no further page is started.
    std::vector<char> saved(pages, 0);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, qMin(QThread::idealThreadCount(), pages)));
    const auto work = [&] {
        for (int p = next++; p < pages && !failed; p = next++) {
            const QImage colour = renderPageImage(document.pages.at(p), dpi);
            const QImage grey = greyPicture(colour);
            saved[p] = (grey.isNull() ? colour : grey).save(files.at(p), format, quality);
            if (!saved[p]) failed = true;
        }
    };
    for (int t = 0; t < pool.maxThreadCount(); ++t) pool.start(work);
    pool.waitForDone();

    for (int p = 0; p < pages; ++p) {
        if (!saved[p]) {
            if (error) *error = cannotWrite(files.at(p));
            return false;
        }
        if (written) *written << files.at(p);
    }
    return true;
}

QByteArray csvText(const ReportDocument &document) {
    const ReportTable table = tableOf(document);
    QString out;
    for (const QStringList &row : gridTexts(table, cellText)) {
        QStringList cells;
        for (QString text : row) {
            // A line break of any kind (a carriage return alone too, which spreadsheets take for the end of a row)
            // is kept inside quotes.
            if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
                text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
            cells << text;
        }
        out += cells.join(u';') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

bool exportCsv(const ReportDocument &document, const QString &path, QString *error) {
    return writeFile(path, csvText(document), error);
}

QString plainText(const ReportDocument &document) {
    const ReportTable table = tableOf(document);
    const QVector<QStringList> grid = gridTexts(table, [](const TableCell &cell) { return oneLineOfText(cell.text); });
    QString out;
    int page = 0;
    for (int r = 0; r < table.rows.size(); ++r) {
        if (table.rows.at(r).page != page) {
            out += u'\f';
            page = table.rows.at(r).page;
        }
        // Tabs keep the columns apart, empty cells included, so a line's cells stay in their columns.
        out += grid.at(r).join(u'\t') + u'\n';
    }
    return out;
}

bool exportText(const ReportDocument &document, const QString &path, QString *error) {
    return writeFile(path, plainText(document).toUtf8(), error);
}

bool exportXlsx(const ReportDocument &document, const QString &path, QString *error) {
    QString unavailable;
    const XlsxwriterFunctions *xlsx = xlsxwriterLibrary().functions(&unavailable);
    if (!xlsx) {
        if (error) *error = cannotWrite(path, unavailable);
        return false;
    }
    ReportTable table = tableOf(document);
    // A spreadsheet has no page to keep to: columns grow until every amount shows whole (never "###").
    fitTable(table, kXlsxPaddingMm, 0);
    const QVector<QVector<TableSlot>> grid = tableSlots(table);
    // libxlsxwriter writes to a path of its own; keep the user's file intact until it succeeded.
    const QString temporary = path + QStringLiteral(".part");
    lxw_workbook *workbook = xlsx->workbook_new(QFile::encodeName(temporary).constData());
    if (!workbook) {
        if (error) *error = cannotWrite(path);
        return false;
    }
    // The sheet is named for the title, within the rules of sheet names (at most 31 characters, none of "[]:*?/\\",
    // no apostrophe at either end); a name the library still refuses leaves the sheet its default name.
    QString sheetName = visibleText(document.title);
    for (QChar bad : QStringLiteral("[]:*?/\\")) sheetName.replace(bad, u' ');
    sheetName = cutOnWholeCharacters(sheetName, 31, [](QStringView part) { return part.toUcs4().size(); });
    const auto atAnEnd = [](QChar c) { return c == u'\'' || c.isSpace(); };
    while (!sheetName.isEmpty() && atAnEnd(sheetName.front())) sheetName.remove(0, 1);
    while (!sheetName.isEmpty() && atAnEnd(sheetName.back())) sheetName.chop(1);
    lxw_worksheet *sheet =
        sheetName.isEmpty() ? nullptr : xlsx->workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
    if (!sheet) sheet = xlsx->workbook_add_worksheet(workbook, nullptr);
    xlsx->worksheet_right_to_left(sheet);
    // Printed from the spreadsheet, the sheet keeps the report's paper and fits its width.
    const QString paper = document.page.sizeName.toUpper();
    xlsx->worksheet_set_paper(sheet, paper == u"A3" ? 8 : paper == u"A5" ? 11 : paper == u"A4" ? 9 : 0);
    if (document.page.landscape) xlsx->worksheet_set_landscape(sheet);
    xlsx->worksheet_fit_to_pages(sheet, 1, 0);
    QHash<QString, lxw_format *> formats;
    // A figure the spreadsheet holds exactly is a number; one of more digits is written as the text the page prints,
    // aligned as the figure, so every digit stays.
    auto isNumber = [](const TableCell &cell) { return cell.value.isValid() && numberKeepsEveryDigit(cell.value); };
    auto formatFor = [&](const TableCell &cell) {
        const bool figure = cell.value.isValid();
        const QString numberFormat = !isNumber(cell)                ? QString()
                                     : !cell.numberFormat.isEmpty() ? cell.numberFormat
                                     // A whole number without a pattern shows all its digits, never "1E+11".
                                     : cell.value.typeId() == QMetaType::LongLong ? QStringLiteral("0")
                                                                                  : QString();
        QString key = numberFormat + u'|' + cell.font.family + u'|' + QString::number(cell.font.sizePt) +
                      (cell.bold ? u'b' : u'-') + QString::number(int(cell.align)) + (figure ? u'n' : u't') +
                      (cell.rightToLeft ? u'r' : u'l');
        if (cell.frameSides)
            key += QStringLiteral("|%1 %2 %3").arg(cell.frameSides).arg(cell.frameWidthMm).arg(cell.frameColor.rgb());
        auto it = formats.constFind(key);
        if (it != formats.constEnd()) return *it;
        lxw_format *f = xlsx->workbook_add_format(workbook);
        xlsx->format_set_font_name(f, cell.font.family.toUtf8().constData());
        xlsx->format_set_font_size(f, cell.font.sizePt);
        // A text the page draws left to right (": شماره گزارش") keeps that order, so it reads as printed.
        xlsx->format_set_reading_order(f, cell.rightToLeft ? 2 : 1);
        if (!figure) xlsx->format_set_text_wrap(f);
        // The frame the page draws around a text is its cell's border, as in the word processors' tables.
        const lxw_color_t colour = cell.frameColor.rgb() & LXW_COLOR_MASK;
        for (const PrintedSide &side : printedSides()) {
            if (!(cell.frameSides & side.side)) continue;
            (xlsx->*side.xlsxStyle)(f, spreadsheetBorder(cell.frameWidthMm));
            (xlsx->*side.xlsxColour)(f, colour == 0 ? lxw_color_t(LXW_COLOR_BLACK) : colour);
        }
        xlsx->format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (cell.bold) xlsx->format_set_bold(f);
        xlsx->format_set_align(f, cell.align & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                  : cell.align & Qt::AlignLeft  ? LXW_ALIGN_LEFT
                                                                : LXW_ALIGN_RIGHT);
        if (!numberFormat.isEmpty()) xlsx->format_set_num_format(f, numberFormat.toUtf8().constData());
        formats.insert(key, f);
        return f;
    };
    for (int c = 0; c < table.columnWidthsMm.size(); ++c)
        xlsx->worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                   spreadsheetColumnWidth(table.columnWidthsMm.at(c)), nullptr);
    QVector<lxw_row_t> breaks;
    int page = 0;
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows.at(r);
        if (row.page != page) {
            breaks << lxw_row_t(r);
            page = row.page;
        }
        xlsx->worksheet_set_row(sheet, lxw_row_t(r), qMax(12.0, row.heightMm * 72.0 / 25.4), nullptr);
        for (const TableSlot &slot : grid.at(r)) {
            if (!slot.cell || slot.covered) continue;
            const TableCell &cell = *slot.cell;
            lxw_format *f = formatFor(cell);
            const lxw_col_t col = lxw_col_t(cell.column);
            if (cell.span > 1 || cell.rowSpan > 1)
                xlsx->worksheet_merge_range(sheet, lxw_row_t(r), col, lxw_row_t(r + cell.rowSpan - 1),
                                            lxw_col_t(cell.column + cell.span - 1), "", f);
            if (isNumber(cell))
                xlsx->worksheet_write_number(sheet, lxw_row_t(r), col, toDouble(cell.value), f);
            else if (!cell.text.isEmpty())
                xlsx->worksheet_write_string(sheet, lxw_row_t(r), col, cell.text.toUtf8().constData(), f);
        }
    }
    if (!breaks.isEmpty()) {
        breaks << 0;
        xlsx->worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
    const lxw_error result = xlsx->workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary);
        if (error) *error = cannotWrite(path, QString::fromUtf8(xlsx->lxw_strerror(result)));
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (error) *error = cannotWrite(path);
        return false;
    }
    return true;
}

bool exportOdt(const ReportDocument &document, const QString &path, QString *error) {
    const ReportTable table = wordProcessorTable(document);
    const QString family = fontFamily(document);
    const double size = fontSize(document);
    const QString ns =
        QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                       "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                       "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\"");
    QString fontDecl = QStringLiteral("<office:font-face-decls>");
    for (const QString &face : fontFamilies(family, table))
        fontDecl += QStringLiteral("<style:font-face style:name=\"%1\" svg:font-family=\"&apos;%1&apos;\"/>")
                        .arg(xmlEscape(face));
    fontDecl += QStringLiteral("</office:font-face-decls>");
    auto fontNamesOf = [](const QString &face) {
        return QStringLiteral("style:font-name=\"%1\" style:font-name-complex=\"%1\"").arg(xmlEscape(face));
    };
    const QString fontNames = fontNamesOf(family);
    const QString textProps =
        fontNames + QStringLiteral(" fo:font-size=\"%1pt\" style:font-size-complex=\"%1pt\"").arg(size);

    double total = 0;
    for (double w : table.columnWidthsMm) total += w;

    // The table stands at the right of the page, set between the margins with the room left of it as its left margin:
    // LibreOffice keeps a table's columns as wide as written only so. A table aligned right had its narrow columns
    // widened at the cost of the wide ones, and a figure fitted to its column broke inside its digits.
    const QString tableProperties =
        QStringLiteral("style:width=\"%1\" table:align=\"margins\" fo:margin-left=\"%2\" fo:margin-right=\"0.00mm\" "
                       "style:writing-mode=\"rl-tb\"")
            .arg(mm(total), mm(qMax(0.0, document.page.printableMm().width() - total)));
    QString styles;
    styles += QStringLiteral("<style:style style:name=\"T\" style:family=\"table\"><style:table-properties %1/>"
                             "</style:style>")
                  .arg(tableProperties);
    styles += QStringLiteral("<style:style style:name=\"TB\" style:family=\"table\"><style:table-properties %1 "
                             "fo:break-before=\"page\"/></style:style>")
                  .arg(tableProperties);
    // One cell style per set of borders the cells use: the frame the page draws around a text is its cell's border.
    // A cell of a figure or a code does not wrap: each of its lines is one run, as on the page.
    QHash<QString, QString> cellStyles;
    auto cellStyle = [&](const TableCell *cell) {
        QString properties;
        if (cell) {
            for (const PrintedSide &side : printedSides())
                if (cell->frameSides & side.side)
                    properties += QStringLiteral(" fo:border-%1=\"%2 solid %3\"")
                                      .arg(QLatin1String(side.name), mm(cell->frameWidthMm), cell->frameColor.name());
            if (isFigureOrCode(*cell)) properties += QStringLiteral(" fo:wrap-option=\"no-wrap\"");
        }
        auto it = cellStyles.constFind(properties);
        if (it != cellStyles.constEnd()) return *it;
        const QString name = QStringLiteral("CE%1").arg(cellStyles.size());
        styles +=
            QStringLiteral("<style:style style:name=\"%1\" style:family=\"table-cell\"><style:table-cell-properties "
                           "fo:padding=\"%2\" style:vertical-align=\"middle\"%3/></style:style>")
                .arg(name, mm(kCellPaddingMm), properties);
        cellStyles.insert(properties, name);
        return name;
    };
    for (int c = 0; c < table.columnWidthsMm.size(); ++c)
        styles += QStringLiteral(
                      "<style:style style:name=\"C%1\" style:family=\"table-column\"><style:table-column-properties "
                      "style:column-width=\"%2\"/></style:style>")
                      .arg(c)
                      .arg(mm(table.columnWidthsMm.at(c)));
    // One paragraph style per alignment, weight, size, face and direction that the cells use.
    QHash<QString, QString> paragraphStyles;
    auto paragraphStyle = [&](const TableCell &cell) {
        const QString align = cell.align & Qt::AlignHCenter ? QStringLiteral("center")
                              : cell.align & Qt::AlignLeft  ? QStringLiteral("left")
                                                            : QStringLiteral("right");
        const QString key = align + (cell.bold ? u'b' : u'-') + (cell.rightToLeft ? u'r' : u'l') +
                            QString::number(cell.font.sizePt) + u'|' + cell.font.family;
        auto it = paragraphStyles.constFind(key);
        if (it != paragraphStyles.constEnd()) return *it;
        const QString name = QStringLiteral("P%1").arg(paragraphStyles.size());
        styles +=
            QStringLiteral("<style:style style:name=\"%1\" style:family=\"paragraph\"><style:paragraph-properties "
                           "fo:text-align=\"%2\" style:writing-mode=\"%3\" fo:margin-top=\"0mm\" "
                           "fo:margin-bottom=\"0mm\"/><style:text-properties %4 fo:font-size=\"%5pt\" "
                           "style:font-size-complex=\"%5pt\"%6/></style:style>")
                .arg(name, align, cell.rightToLeft ? QStringLiteral("rl-tb") : QStringLiteral("lr-tb"),
                     fontNamesOf(cell.font.family), QString::number(cell.font.sizePt),
                     cell.bold ? QStringLiteral(" fo:font-weight=\"bold\" style:font-weight-complex=\"bold\"")
                               : QString());
        paragraphStyles.insert(key, name);
        return name;
    };
    const QVector<QVector<TableSlot>> grid = tableSlots(table);
    QString body;
    int page = -1;
    auto closeTable = [&] {
        if (page >= 0) body += QStringLiteral("</table:table>");
    };
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows.at(r);
        if (row.page != page) {
            closeTable();
            page = row.page;
            body += QStringLiteral("<table:table table:name=\"page%1\" table:style-name=\"%2\">")
                        .arg(page + 1)
                        .arg(page == 0 ? QStringLiteral("T") : QStringLiteral("TB"));
            for (int c = 0; c < table.columnWidthsMm.size(); ++c)
                body += QStringLiteral("<table:table-column table:style-name=\"C%1\"/>").arg(c);
        }
        body += QStringLiteral("<table:table-row>");
        for (const TableSlot &slot : grid.at(r)) {
            if (slot.covered) {
                for (int k = 0; k < slot.span; ++k) body += QStringLiteral("<table:covered-table-cell/>");
                continue;
            }
            if (!slot.cell) {
                body += QStringLiteral("<table:table-cell table:style-name=\"%1\"/>").arg(cellStyle(nullptr));
                continue;
            }
            const TableCell &cell = *slot.cell;
            const QString style = paragraphStyle(cell);
            QString attributes = QStringLiteral(" table:style-name=\"%1\"").arg(cellStyle(&cell));
            if (cell.span > 1) attributes += QStringLiteral(" table:number-columns-spanned=\"%1\"").arg(cell.span);
            if (cell.rowSpan > 1) attributes += QStringLiteral(" table:number-rows-spanned=\"%1\"").arg(cell.rowSpan);
            if (cell.value.isValid() && numberKeepsEveryDigit(cell.value))
                attributes +=
                    QStringLiteral(" office:value-type=\"float\" office:value=\"%1\"").arg(toText(cell.value));
            else
                attributes += QStringLiteral(" office:value-type=\"string\"");
            body += QStringLiteral("<table:table-cell%1>").arg(attributes);
            for (const QString &line : cell.text.split(u'\n'))
                body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>").arg(style, xmlEscape(line));
            body += QStringLiteral("</table:table-cell>");
            for (int k = 1; k < cell.span; ++k) body += QStringLiteral("<table:covered-table-cell/>");
        }
        body += QStringLiteral("</table:table-row>");
    }
    closeTable();
    if (table.rows.isEmpty()) body += QStringLiteral("<text:p/>");

    const QString content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
                       "%1>%2<office:automatic-styles>%3</office:automatic-styles><office:body><office:text>%4</"
                       "office:text></office:body></office:document-content>")
            .arg(ns, fontDecl, styles, body);
    const QMarginsF m = document.page.marginsMm;
    const QString stylesXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles %1>%2"
                       "<office:styles><style:default-style style:family=\"paragraph\"><style:paragraph-properties "
                       "style:writing-mode=\"rl-tb\"/><style:text-properties %3/></style:default-style></office:styles>"
                       "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                       "fo:page-width=\"%4\" fo:page-height=\"%5\" style:print-orientation=\"%6\" "
                       "fo:margin-left=\"%7\" fo:margin-top=\"%8\" fo:margin-right=\"%9\" fo:margin-bottom=\"%10\" "
                       "style:writing-mode=\"rl-tb\"/></style:page-layout></office:automatic-styles>"
                       "<office:master-styles><style:master-page style:name=\"Standard\" "
                       "style:page-layout-name=\"pm1\"/></office:master-styles></office:document-styles>")
            .arg(ns, fontDecl, textProps, mm(document.page.sizeMm.width()), mm(document.page.sizeMm.height()),
                 document.page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), mm(m.left()),
                 mm(m.top()), mm(m.right()))
            .arg(mm(m.bottom()));
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const QByteArray zip =
        storedZip({{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.text")},
                   {QStringLiteral("content.xml"), content.toUtf8()},
                   {QStringLiteral("styles.xml"), stylesXml.toUtf8()},
                   {QStringLiteral("META-INF/manifest.xml"), manifest}});
    return writeFile(path, zip, error);
}

QByteArray rtfText(const ReportDocument &document) {
    // The table keeps to the printable width of the page; each cell keeps its padding (the row's gap) on both sides,
    // as in the OpenDocument table, so both hold the same texts at the same sizes.
    const ReportTable table = wordProcessorTable(document);
    const QVector<QVector<TableSlot>> grid = tableSlots(table);
    auto escape = [](const QString &text) {
        QByteArray out;
        for (QChar c : text) {
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\n') {
                out += "\\line ";
            } else if (u < 128) {
                out += char(u);
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
        return out;
    };
    auto twips = [](double mmValue) { return QByteArray::number(qRound(mmValue * 1440.0 / 25.4)); };
    const QMarginsF m = document.page.marginsMm;
    // Right-to-left runs are set in the associated font (adeff, and af inside the run): without it a word processor
    // sets Persian in its own default face, wider than the page's, and breaks words inside cells measured for this.
    // The page's face is font 0; figures name their own face, the one they were measured in.
    const QStringList families = fontFamilies(fontFamily(document), table);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\adeff0\\uc1{\\fonttbl";
    for (int f = 0; f < families.size(); ++f)
        out += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset178 " + escape(families.at(f)) + ";}";
    out += "}\n";
    // The colours of the cells' borders, numbered from 1 in the colour table.
    QVector<QRgb> colours;
    for (const TableRow &row : std::as_const(table.rows))
        for (const TableCell &cell : row.cells)
            if (cell.frameSides && !colours.contains(cell.frameColor.rgb())) colours << cell.frameColor.rgb();
    if (!colours.isEmpty()) {
        out += "{\\colortbl;";
        for (QRgb c : std::as_const(colours))
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ';';
        out += "}\n";
    }
    // The frame the page draws around a text, as the borders of its cell; a taller cell, merged over several rows,
    // has its top border on its first row and its bottom border on its last.
    QHash<const TableCell *, int> firstRow;
    auto borders = [&](const TableCell &cell, int r) {
        int sides = cell.frameSides;
        const int first = firstRow.value(&cell, r);
        if (r > first) sides &= ~FrameTop;
        if (r < first + cell.rowSpan - 1) sides &= ~FrameBottom;
        QByteArray out;
        for (const PrintedSide &side : printedSides())
            if (sides & side.side)
                out += QByteArray(side.rtf) + "\\brdrs\\brdrw" + twips(cell.frameWidthMm) + "\\brdrcf" +
                       QByteArray::number(colours.indexOf(cell.frameColor.rgb()) + 1);
        return out;
    };
    out += "\\paperw" + twips(document.page.sizeMm.width()) + "\\paperh" + twips(document.page.sizeMm.height());
    out += "\\margl" + twips(m.left()) + "\\margr" + twips(m.right()) + "\\margt" + twips(m.top()) + "\\margb" +
           twips(m.bottom());
    if (document.page.landscape) out += "\\landscape";
    out += "\\rtldoc\n";
    QVector<double> edges; // cumulative right-to-left cell boundaries
    double sum = 0;
    for (double w : table.columnWidthsMm) edges << (sum += w);
    int page = 0;
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows.at(r);
        if (row.page != page) {
            out += "\\page\n";
            page = row.page;
        }
        out += "\\trowd\\rtlrow\\trgaph" + twips(kCellPaddingMm) + "\\trrh" + twips(row.heightMm);
        // Every column gets a cell, empty ones too, so each text sits over its own column; a taller text of the
        // row above continues down as a merged cell.
        for (const TableSlot &slot : grid.at(r)) {
            if (slot.covered)
                out += "\\clvmrg";
            else if (slot.cell && slot.cell->rowSpan > 1)
                out += "\\clvmgf";
            if (slot.cell) {
                if (!slot.covered) firstRow.insert(slot.cell, r);
                out += borders(*slot.cell, r);
                // A cell of a figure or a code does not wrap: each of its lines is one run, as on the page.
                if (isFigureOrCode(*slot.cell)) out += "\\clNoWrap";
            }
            out += "\\clvertalc\\cellx" + twips(edges.value(slot.column + slot.span - 1, sum));
        }
        out += '\n';
        for (const TableSlot &slot : grid.at(r)) {
            const TableCell *cell = slot.covered ? nullptr : slot.cell;
            out += "\\pard\\intbl";
            out += !cell || cell->rightToLeft ? "\\rtlpar" : "\\ltrpar";
            if (cell) out += cell->align & Qt::AlignHCenter ? "\\qc" : cell->align & Qt::AlignLeft ? "\\ql" : "\\qr";
            const double points = cell ? cell->font.sizePt : fontSize(document);
            const QByteArray halfPoints = QByteArray::number(qRound(points * 2));
            const bool bold = cell && cell->bold;
            const QByteArray face = QByteArray::number(cell ? qMax(0, int(families.indexOf(cell->font.family))) : 0);
            out += "\\f" + face + "\\fs" + halfPoints + "\\afs" + halfPoints;
            // Persian letters are complex script whatever the run's direction: their face, size and weight are the
            // associated properties (af, afs, ab), which a word processor reads after \rtlch, and the others (f, fs,
            // b) after \ltrch; the run then takes its own direction. Given before the run's direction, LibreOffice
            // reads afs as the other script's size and sets Persian at its default 12 pt, a third wider than the
            // cells are measured for, so words break inside.
            out += "{\\rtlch\\fcs1\\af" + face + "\\afs" + halfPoints + (bold ? "\\ab" : "") + "\\ltrch\\fcs0\\f" +
                   face + "\\fs" + halfPoints + (bold ? "\\b" : "") + (!cell || cell->rightToLeft ? "\\rtlch" : "");
            out += ' ' + (cell ? escape(cell->text) : QByteArray()) + "}\\cell\n";
        }
        out += "\\row\n";
    }
    out += "\\pard\\par}\n";
    return out;
}

bool exportRtf(const ReportDocument &document, const QString &path, QString *error) {
    return writeFile(path, rtfText(document), error);
}

namespace {

// The folders of mailed PDFs, deleted when the program ends (or when the run's objects go, in a tool).
class MailedReports {
public:
    ~MailedReports() { removeAll(); }
    void add(const QString &folder) {
        if (m_folders.isEmpty() && QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { removeMailedReports(); });
        m_folders << folder;
    }
    void removeAll() {
        for (const QString &folder : std::as_const(m_folders)) QDir(folder).removeRecursively();
        m_folders.clear();
    }

private:
    QStringList m_folders;
};

MailedReports &mailedReports() {
    static MailedReports reports;
    return reports;
}

} // namespace

void removeMailedReports() {
    mailedReports().removeAll();
}

bool emailReport(const ReportDocument &document, QString *error, std::function<void(const QString &)> unanswered) {
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("vartash-mail-XXXXXX")));
    if (!dir.isValid()) {
        if (error) *error = QStringLiteral("پوشه موقت برای پیوست ساخته نشد");
        return false;
    }
    // The mail client reads the file after we return, so the folder stays until the program ends.
    dir.setAutoRemove(false);
    mailedReports().add(dir.path());
    const QString pdf = dir.filePath(exportFileName(document, ExportFormat::Pdf));
    if (!exportPdf(document, pdf, error)) {
        QDir(dir.path()).removeRecursively();
        return false;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        QDir(dir.path()).removeRecursively();
        if (error) *error = kNoMailProgramAnswered;
        return false;
    }
    // Its end is heard, so that a desktop with no mail program is told; the process is never ended by the program (it
    // may run the mail program itself, which stays open after the program ends), and it goes once it ends.
    auto *mailer = new QProcess;
    mailer->setProgram(program);
    mailer->setArguments({QStringLiteral("--subject"), document.title, QStringLiteral("--attach"), pdf});
    mailer->setStandardInputFile(QProcess::nullDevice());
    mailer->setStandardOutputFile(QProcess::nullDevice());
    mailer->setStandardErrorFile(QProcess::nullDevice());
    const QString folder = dir.path();
    const auto ended = [mailer, folder, unanswered](bool answered) {
        if (!answered) {
            QDir(folder).removeRecursively();
            if (unanswered) unanswered(kNoMailProgramAnswered);
        }
        mailer->deleteLater();
    };
    QObject::connect(mailer, &QProcess::finished, mailer, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(mailer, &QProcess::errorOccurred, mailer, [ended](QProcess::ProcessError failure) {
        if (failure == QProcess::FailedToStart) ended(false);
    });
    mailer->start();
    return true;
}

} // namespace vartash::report
