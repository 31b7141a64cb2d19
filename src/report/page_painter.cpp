#include "report/page_painter.h"

#include <QPainter>
#include <QPaintDevice>
#include <QTextOption>

#include <cmath>

namespace vartash::report {

namespace {

void paintFrame(QPainter &p, const QRectF &r, int sides, double widthPx, const QColor &color) {
    if (!sides) return;
    QPen pen(color, qMax(1.0, widthPx));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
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

void paintText(QPainter &p, const PageElement &e, const QRectF &r, double px) {
    p.setFont(makeFont(e.font));
    p.setPen(e.color);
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
    for (const PageElement &e : page.elements) {
        const QRectF r = toDevice(e.rect);
        switch (e.kind) {
        case PageElement::Line: {
            QPen pen(e.frameColor, qMax(1.0, e.frameWidth * px));
            p.setPen(pen);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PageElement::Frame:
            if (e.fill.isValid()) p.fillRect(r, e.fill);
            paintFrame(p, r, e.frameSides, e.frameWidth * px, e.frameColor);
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
            paintFrame(p, r, e.frameSides, e.frameWidth * px, e.frameColor);
            break;
        case PageElement::Text:
            if (e.fill.isValid()) p.fillRect(r, e.fill);
            if (!e.text.isEmpty()) paintText(p, e, r, px);
            paintFrame(p, r, e.frameSides, e.frameWidth * px, e.frameColor);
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
