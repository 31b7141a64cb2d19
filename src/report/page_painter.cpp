#include "report/page_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <memory>
#include <optional>

namespace vartash::report {

// A text is shaped (its letters joined and turned into glyphs of the font) once per font, direction and resolution,
// and drawn from its shapes wherever it prints again: a report repeats its headers on every page and its columns
// repeat the same figures. The shapes are laid out and placed in their line's box exactly as QPainter::drawText
// places a text of one line that does not wrap, so both draw alike; any other text is drawn by drawText itself.
struct TextShapes::Data {
    void draw(QPainter &p, const QRectF &box, const QString &text, const QTextOption &option, const FontShape &font) {
        if (!fitsShapes(text, font)) {
            if (QFontMetricsF(p.font(), p.device()).horizontalAdvance(text) <= box.width() + kSlackPx) {
                p.drawText(box, text, option);
                return;
            }
            p.save();
            p.setFont(fontBelowOnDevice(p.font(), p.device()));
            p.drawText(box, text, option);
            p.restore();
            return;
        }
        const Shape *fitting = &shapeOf(p, text, option, font, false);
        if (fitting->width > box.width() + kSlackPx) fitting = &shapeOf(p, text, option, font, true);
        const Shape &shape = *fitting;
        const Qt::Alignment align = option.alignment();
        double yOffset = 0.0;
        if (align & Qt::AlignBottom)
            yOffset = box.height() - shape.height;
        else if (align & Qt::AlignVCenter)
            yOffset = (box.height() - shape.height) / 2;
        double xOffset = 0.0;
        if (align & Qt::AlignRight)
            xOffset = box.width() - shape.width;
        else if (align & Qt::AlignHCenter)
            xOffset = (box.width() - shape.width) / 2;
        // Letters reaching out of the box are cut at its edges.
        const bool clip = !box.contains(QRectF(box.x() + xOffset, box.y() + yOffset, shape.width, shape.height));
        if (clip) {
            p.save();
            p.setClipRect(box, Qt::IntersectClip);
        }
        for (int i = 0; i < shape.layout->lineCount(); ++i) {
            const QTextLine line = shape.layout->lineAt(i);
            const double advance = line.horizontalAdvance();
            double x = 0.0;
            if (align & Qt::AlignRight)
                x = box.width() - advance;
            else if (align & Qt::AlignHCenter)
                x = (box.width() - advance) / 2;
            line.draw(&p, QPointF(box.x() + x, box.y() + yOffset));
        }
        if (clip) p.restore();
    }

    struct Key {
        QString text;
        FontShape font;
        bool rightToLeft = true;
        int dpi = 0;
        bool below = false; // at the whole pixel size below the font's exact size
        bool operator==(const Key &o) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed = 0) {
        return qHashMulti(seed, k.text, k.font.family, k.font.sizePt, k.font.bold, k.font.italic, k.rightToLeft, k.dpi,
                          k.below);
    }
    // What a line may pass its box by without being drawn smaller: rounding, px.
    static constexpr double kSlackPx = 0.01;
    struct Shape {
        std::shared_ptr<QTextLayout> layout;
        double width = 0.0;  // the widest line's natural width, px
        double height = 0.0; // of all lines, px
    };
    // Enough for the texts every page repeats and the figures a column repeats; texts seen once only pass through.
    static constexpr qsizetype kMostShapes = 4096;

    // One line without tabs, returns or lines breaks, not ending in a blank (drawText places a right-to-left line
    // by its trailing blanks), in a font drawn without lines through or under its letters.
    static bool fitsShapes(const QString &text, const FontShape &font) {
        if (text.isEmpty() || font.underline || text.back().isSpace()) return false;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator) return false;
        }
        return true;
    }

    const Shape &shapeOf(QPainter &p, const QString &text, const QTextOption &option, const FontShape &fontShape,
                         bool below) {
        Key key{text, fontShape, option.textDirection() == Qt::RightToLeft, p.device()->logicalDpiY(), below};
        auto it = m_shapes.constFind(key);
        if (it != m_shapes.constEnd()) return *it;
        if (m_shapes.size() >= kMostShapes) m_shapes.clear();
        // The painter's font, resolved for its device, as drawText shapes with it; the line is aligned in its box
        // below, not by the layout.
        const QFont font = below ? fontBelowOnDevice(p.font(), p.device()) : p.font();
        Shape shape;
        shape.layout = std::make_shared<QTextLayout>(text, font);
        QTextOption layoutOption = option;
        layoutOption.setAlignment(Qt::AlignLeft);
        shape.layout->setTextOption(layoutOption);
        shape.layout->setCacheEnabled(true);
        const double leading = QFontMetricsF(font).leading();
        double height = -leading;
        shape.layout->beginLayout();
        for (QTextLine line = shape.layout->createLine(); line.isValid(); line = shape.layout->createLine()) {
            line.setLineWidth(0x01000000);
            height = std::ceil(height + leading); // lines stand on whole pixels
            line.setPosition(QPointF(0.0, height));
            height += line.ascent() + line.descent();
            shape.width = qMax(shape.width, line.naturalTextWidth());
        }
        shape.layout->endLayout();
        shape.height = height;
        return *m_shapes.insert(key, std::move(shape));
    }

    QHash<Key, Shape> m_shapes;
};

QFont fontBelowOnDevice(const QFont &font, const QPaintDevice *device) {
    if (font.pointSizeF() <= 0) return font;
    const double exact = font.pointSizeF() * device->logicalDpiY() / 72.0;
    QFont below = font;
    below.setPixelSize(qMax(1, int(std::floor(exact + 1e-6))));
    return below;
}

TextShapes::TextShapes() : d(std::make_unique<Data>()) {}

TextShapes::~TextShapes() = default;

void TextShapes::draw(QPainter &painter, const QRectF &box, const QString &text, const QTextOption &option,
                      const FontShape &font) {
    d->draw(painter, box, text, option, font);
}

namespace {

// The font and pens of the elements painted last: a page's hundreds of texts and frames mostly share a few, so
// each is built and handed to the painter only when it changes.
class PainterState {
public:
    explicit PainterState(QPainter &p) : m_p(p) {}

    void setFont(const FontShape &shape) {
        if (m_hasFont && shape == m_font) return;
        m_p.setFont(makeFont(shape));
        m_font = shape;
        m_hasFont = true;
    }

    void setTextPen(const QColor &color) {
        // Letters take only the pen's colour: the pen of the frames drawn last serves when it has the same.
        if (m_hasLinePen && color == m_lineColor && m_p.pen() == m_linePen) return;
        if (!m_hasTextPen || color != m_textColor) {
            m_textPen = QPen(color);
            m_textColor = color;
            m_hasTextPen = true;
        }
        m_p.setPen(m_textPen);
    }

    // Lines and frames: at least a pixel wide, with square ends.
    void setLinePen(const QColor &color, double widthPx) {
        const double width = qMax(1.0, widthPx);
        if (!m_hasLinePen || color != m_lineColor || width != m_lineWidth) {
            m_linePen = QPen(color, width);
            m_linePen.setCapStyle(Qt::SquareCap);
            m_lineColor = color;
            m_lineWidth = width;
            m_hasLinePen = true;
        }
        m_p.setPen(m_linePen);
    }

private:
    QPainter &m_p;
    FontShape m_font;
    bool m_hasFont = false;
    QPen m_textPen;
    QColor m_textColor;
    bool m_hasTextPen = false;
    QPen m_linePen;
    QColor m_lineColor;
    double m_lineWidth = 0.0;
    bool m_hasLinePen = false;
};

void paintFrame(QPainter &p, PainterState &state, const QRectF &r, int sides, double widthPx, const QColor &color) {
    if (!sides) return;
    state.setLinePen(color, widthPx);
    if (sides == FrameAll) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    if (sides & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
    if (sides & FrameTop) p.drawLine(r.topLeft(), r.topRight());
    if (sides & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintText(QPainter &p, PainterState &state, TextShapes &shapes, const PageElement &e, const QRectF &r, double px) {
    state.setFont(e.font);
    state.setTextPen(e.color);
    QRectF box = r;
    if (e.rotation != 0.0) {
        p.save();
        p.translate(r.center());
        p.rotate(-e.rotation);
        const bool swap = qAbs(std::fmod(e.rotation, 180.0)) > 45.0;
        const QSizeF size = swap ? QSizeF(r.height(), r.width()) : r.size();
        box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    }
    Qt::Alignment horizontal = e.align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    if (e.align & Qt::AlignJustify) horizontal = e.rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    QTextOption option(horizontal | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setTextDirection(e.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    const QVector<QRectF> boxes = textLineBoxes(e, box, px);
    for (int i = 0; i < e.lines.size(); ++i) shapes.draw(p, boxes.at(i), e.lines.at(i), option, e.font);
    if (e.rotation != 0.0) p.restore();
}

} // namespace

QVector<QRectF> textLineBoxes(const PageElement &e, const QRectF &cell, double px) {
    const QRectF inner =
        cell.adjusted(kTextPaddingX * px, kTextPaddingY * px, -kTextPaddingX * px, -kTextPaddingY * px);
    const double lineHeight = e.lineHeight * px;
    const double total = lineHeight * e.lines.size();
    double top = inner.top();
    if (e.align & Qt::AlignBottom)
        top = inner.bottom() - total;
    else if (e.align & Qt::AlignVCenter)
        top = inner.center().y() - total / 2;
    QVector<QRectF> boxes;
    boxes.reserve(e.lines.size());
    for (int i = 0; i < e.lines.size(); ++i)
        boxes << QRectF(inner.left(), top + i * lineHeight, inner.width(), lineHeight);
    return boxes;
}

void paintPage(QPainter &p, const ReportPage &page, const QVector<QRectF> &highlightsMm, TextShapes *shapes) {
    std::optional<TextShapes> ownShapes;
    if (!shapes) shapes = &ownShapes.emplace();
    const double px = p.device()->logicalDpiX() / 25.4;
    auto toDevice = [px](const QRectF &mm) {
        return QRectF(mm.x() * px, mm.y() * px, mm.width() * px, mm.height() * px);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PainterState state(p);
    for (const PageElement &e : page.elements) {
        const QRectF r = toDevice(e.rect);
        switch (e.kind) {
        case PageElement::Line:
            state.setLinePen(e.frameColor, e.frameWidth * px);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageElement::Frame:
            if (e.fill.isValid()) p.fillRect(r, e.fill);
            paintFrame(p, state, r, e.frameSides, e.frameWidth * px, e.frameColor);
            break;
        case PageElement::Picture:
            if (e.fill.isValid()) p.fillRect(r, e.fill);
            if (!e.image.isNull()) {
                QSizeF size = r.size();
                if (e.keepAspect) size = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2, size.width(),
                                    size.height());
                p.drawImage(target, e.image);
            }
            paintFrame(p, state, r, e.frameSides, e.frameWidth * px, e.frameColor);
            break;
        case PageElement::Text:
            if (e.fill.isValid()) p.fillRect(r, e.fill);
            if (!e.text.isEmpty()) paintText(p, state, *shapes, e, r, px);
            paintFrame(p, state, r, e.frameSides, e.frameWidth * px, e.frameColor);
            break;
        }
    }
    // Found texts are marked over everything, so a filled cell does not hide the mark.
    for (const QRectF &h : highlightsMm) p.fillRect(toDevice(h), QColor(255, 200, 0, 90));
    p.restore();
}

QImage renderPageImage(const ReportPage &page, double dpi, const QVector<QRectF> &highlightsMm) {
    const double px = dpi / 25.4;
    QImage image(qMax(1, qRound(page.sizeMm.width() * px)), qMax(1, qRound(page.sizeMm.height() * px)),
                 QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, highlightsMm);
    painter.end();
    return image;
}

} // namespace vartash::report
