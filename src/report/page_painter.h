#pragma once
// The one painting routine behind the preview, the printer, the PDF and the page pictures.
#include "report/report_document.h"

#include <QFont>
#include <QImage>
#include <QVector>

#include <memory>

class QPainter;
class QTextOption;

namespace vartash::report {

// A device sets a font's size in whole pixels, rounded from its exact size: rounded up, a line comes out wider
// than the layout measured it. A line that would then pass its box is drawn in this font: the same at the whole
// pixel size below its exact size, no wider than measured.
QFont fontBelowOnDevice(const QFont &font, const QPaintDevice *device);

// Texts shaped by one painter, kept so that a text printing again on a later page is drawn from its shapes instead
// of being shaped again. Used on one thread.
class TextShapes {
public:
    TextShapes();
    ~TextShapes();
    TextShapes(const TextShapes &) = delete;
    TextShapes &operator=(const TextShapes &) = delete;

    // Draws a line of text as painter.drawText(box, text, option) does; the painter holds the text's font (made
    // from `font`) and pen.
    void draw(QPainter &painter, const QRectF &box, const QString &text, const QTextOption &option,
              const FontShape &font);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The boxes the lines of a text are drawn in within its cell (device pixels, `px` a millimetre; a turned text's
// cell as it lies before it is turned): as wide as the cell inside its padding and a line high each, the block of
// lines placed by the text's vertical alignment. A line is centred in its box.
QVector<QRectF> textLineBoxes(const PageElement &e, const QRectF &cell, double px);

// Paints a page with its top-left corner at the painter's origin, sized by the device's resolution. The pages of
// one painter may share `shapes`.
void paintPage(QPainter &painter, const ReportPage &page, const QVector<QRectF> &highlightsMm = {},
               TextShapes *shapes = nullptr);

// The page as a picture at the given resolution, on white.
QImage renderPageImage(const ReportPage &page, double dpi, const QVector<QRectF> &highlightsMm = {});

} // namespace vartash::report
