#include "report/page_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>
#include <gtest/gtest.h>

using namespace vartash::report;

namespace {

struct LineCase {
    const char *name;
    QString text;
    double boxWidthPx;
    Qt::Alignment align;
    bool rightToLeft;
    bool bold = false;
    bool underline = false;
    // Wider than its box at the device's whole pixel size: drawn at the whole pixel size below the font's exact one.
    bool narrowed = false;
};

QImage blankImage() {
    QImage image(420, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Paints the line into a box of the case's width, either with QPainter::drawText or from `shapes`.
QImage paintLine(const LineCase &c, TextShapes *shapes) {
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    FontShape font;
    font.sizePt = 11.0;
    font.bold = c.bold;
    font.underline = c.underline;
    p.setFont(makeFont(font));
    p.setPen(Qt::black);
    QTextOption option(c.align | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setTextDirection(c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    const QRectF box(30.5, 12.25, c.boxWidthPx, 23.0);
    if (shapes) {
        shapes->draw(p, box, c.text, option, font);
    } else {
        if (c.narrowed) p.setFont(fontBelowOnDevice(p.font(), &image));
        p.drawText(box, c.text, option);
    }
    return image;
}

// Texts drawn from their kept shapes land on exactly the pixels drawText gives them, the first time and when the
// shapes are drawn again. A text wider than its box is drawn at the whole pixel size below the font's exact size (at
// 96 dpi 11 pt is 14.67 px, which the device rounds up to 15): a line the layout measured to fit is no longer cut by
// the rounding; one wider still is cut at the box's edges alike.
TEST(PagePainter, shapedTextsDrawPixelForPixelAsDrawText) {
    const QString persian = QStringLiteral("احداث ساختمان اداري ۱۲ در محدوده شهري");
    const QString mixed = QStringLiteral("طرح 1300012 Mixed");
    const LineCase cases[] = {
        {"persian right", persian, 360, Qt::AlignRight, true},
        {"persian centred bold", persian, 360, Qt::AlignHCenter, true, true},
        {"persian left", persian, 360, Qt::AlignLeft, true},
        {"persian cut by a narrow box", persian, 90, Qt::AlignRight, true, false, false, true},
        {"figure right", QStringLiteral("1,234,567,890"), 200, Qt::AlignRight, false},
        {"figure cut", QStringLiteral("1,234,567,890"), 40, Qt::AlignHCenter, false, true, false, true},
        {"figure wider only at the rounded size", QStringLiteral("1,234,567,890"), 0, Qt::AlignHCenter, false, true,
         false, true},
        {"underlined and narrowed", persian, 0, Qt::AlignRight, true, false, true, true},
        {"mixed left to right", mixed, 300, Qt::AlignLeft, false},
        {"mixed right to left", mixed, 300, Qt::AlignRight, true},
        {"no horizontal alignment", persian, 360, Qt::Alignment(), true},
        {"trailing blank", QStringLiteral("عنوان طرح "), 200, Qt::AlignRight, true},
        {"underlined", persian, 360, Qt::AlignRight, true, false, true},
    };
    for (LineCase c : cases) {
        SCOPED_TRACE(c.name);
        if (c.boxWidthPx == 0) {
            // A box just wide enough for the line at the whole pixel size below the exact size, too narrow at the
            // rounded one.
            FontShape font;
            font.sizePt = 11.0;
            font.bold = c.bold;
            QImage device = blankImage();
            const QFont rounded(makeFont(font), &device);
            c.boxWidthPx = QFontMetricsF(fontBelowOnDevice(rounded, &device), &device).horizontalAdvance(c.text) + 0.5;
            ASSERT_GT(QFontMetricsF(rounded, &device).horizontalAdvance(c.text), c.boxWidthPx);
        }
        const QImage expected = paintLine(c, nullptr);
        ASSERT_NE(expected, blankImage()); // the case draws something
        TextShapes shapes;
        EXPECT_EQ(paintLine(c, &shapes), expected);
        EXPECT_EQ(paintLine(c, &shapes), expected); // again, from the shapes kept
    }
}

} // namespace
