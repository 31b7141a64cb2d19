#pragma once
// Laid-out pages: what every output (preview, printer, PDF, pictures, spreadsheet, text files)
// draws or writes. Positions are millimetres from the top-left corner of the sheet.
#include "report/report_template.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vartash::report {

// Inner gaps between a text's frame and its letters, in mm.
inline constexpr double kTextPaddingX = 0.6;
inline constexpr double kTextPaddingY = 0.3;

QFont makeFont(const FontShape &fontStyle);

struct PageElement {
    enum Kind { Text, Line, Frame, Picture };
    Kind kind = Text;
    BandKind band = BandKind::Master;
    QRectF rect;             // Line: from topLeft to bottomRight
    QString text;            // Text: the whole text
    QStringList lines;       // Text: the lines as printed (wrapped or split at line breaks)
    double lineHeight = 0.0; // mm
    FontShape font;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    int frameSides = 0;
    double rotation = 0.0;
    double frameWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QColor frameColor = Qt::black;
    int bandInstance = 0; // printed bands numbered through the report; one row in tabular exports
    // Of a table wider than its page, while it is laid out: the continued page the element prints on, or
    // kByColumn (its place decides), or kOnEveryPage.
    enum : int { kByColumn = -1, kOnEveryPage = -2 };
    int columnGroup = kOnEveryPage;
    bool rightToLeft = true;
    bool keepAspect = true;
    QImage image;
    QVariant value;       // the number behind a text that shows one number, for spreadsheets
    QString numberFormat; // spreadsheet number format of that value
    // The fields are ordered so that a page's hundreds of elements waste no room between them.
};

struct ReportPage {
    QSizeF sizeMm;
    QVector<PageElement> elements;
};

// A text the layout could not fit into its cell even at the smallest readable size: `Cut` when some of it
// falls outside the cell, `Split` when a line break falls inside a word, an amount or a code, `Marked` when a
// figure too wide for its cell on any number of lines prints as a marker in its place (a figure is never cut, as
// what is left of it would read as another number).
struct UnfitText {
    enum Kind { Cut, Split, Marked };
    Kind kind = Cut;
    int page = 0; // 0-based
    QRectF rect;  // mm on the sheet
    QString text;
};

struct ReportDocument {
    QString name;
    QString title;
    PageShape page;
    PreviewShape preview;
    QVector<ReportPage> pages;
    QVector<UnfitText> unfitTexts;
    // Why values could not be worked out (a whole number past the 64-bit range), each once; such a report is not
    // to be shown or written, as its figures are incomplete.
    QStringList errors;
    // A table wider than its page, whose columns continue on following pages, laid out whole: one page per
    // page of rows, columns beyond the sheet's left edge at negative x. Empty when every table fits its page.
    QVector<ReportPage> wholeWidthPages;
    // The pages that hold each table whole, for the exports that write one table.
    const QVector<ReportPage> &tablePages() const { return wholeWidthPages.isEmpty() ? pages : wholeWidthPages; }

    // Text dump of the pages for golden tests: one line per element with position and text.
    QString dump() const;
};

} // namespace vartash::report
