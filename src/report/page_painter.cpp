#include "report/page_painter.h"

#include <QPainter>
#include <QPaintDevice>
#include <QTextOption>

#include <cmath>

namespace vartash::report {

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

void paintText(QPainter &p, PainterState &state, const PageElement &e, const QRectF &r, double px) {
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
    const QRectF inner = box.adjusted(kTextPaddingX * px, kTextPaddingY * px, -kTextPaddingX * px, -kTextPaddingY * px);
    const double lineHeight = e.lineHeight * px;
    const double total = lineHeight * e.lines.size();
    double top = inner.top();
    if (e.align & Qt::AlignBottom)
        top = inner.bottom() - total;
    else if (e.align & Qt::AlignVCenter)
        top = inner.center().y() - total / 2;
    Qt::Alignment horizontal = e.align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    if (e.align & Qt::AlignJustify) horizontal = e.rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    QTextOption option(horizontal | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setTextDirection(e.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    for (int i = 0; i < e.lines.size(); ++i)
        p.drawText(QRectF(inner.left(), top + i * lineHeight, inner.width(), lineHeight), e.lines.at(i), option);
    if (e.rotation != 0.0) p.restore();
}

} // namespace

void paintPage(QPainter &p, const ReportPage &page, const QVector<QRectF> &highlightsMm) {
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
            if (!e.text.isEmpty()) paintText(p, state, e, r, px);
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
