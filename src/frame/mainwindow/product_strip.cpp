/*
 * Builds a row of product cells from two parallel lists and dims all but the one under the mouse.
 * The constructor gives each cell its own opacity effect and sends the events of the cells and of
 * the strip to eventFilter. That picks a cell and calls highlight, which sets the values
 * opacities() reads back.
 */
#include "frame/mainwindow/product_strip.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace vartash::frame {

namespace {
constexpr qreal kFaded = 0.35;
}

ProductStrip::ProductStrip(const QStringList &texts, const QStringList &pictures, QWidget *parent) : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The longer list sets the number of cells, up to kLargest: 3 texts and 5 pictures give 5
    // cells, the last two with empty text.
    const int count = qMin<int>(kLargest, qMax(texts.size(), pictures.size()));
    for (int i = 0; i < count; ++i) {
        auto *product = new QWidget(this);
        product->setObjectName(QStringLiteral("product%1").arg(i + 1));
        auto *column = new QVBoxLayout(product);
        column->setContentsMargins(2, 2, 2, 2);
        QPixmap pixmap(pictures.value(i));
        if (!pixmap.isNull()) {
            auto *picture = new QLabel(product);
            picture->setPixmap(pixmap.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture->setAlignment(Qt::AlignCenter);
            column->addWidget(picture);
        }
        auto *text = new QLabel(texts.value(i), product);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        // highlight and opacities cast this effect without a check, so each cell must have one
        // before highlight runs.
        product->setGraphicsEffect(new QGraphicsOpacityEffect(product));
        product->setMouseTracking(true);
        product->installEventFilter(this);
        layout->addWidget(product);
        m_products << product;
    }
    setMouseTracking(true);
    installEventFilter(this);
    highlight(-1);
}

QList<qreal> ProductStrip::opacities() const {
    QList<qreal> values;
    for (QWidget *product : m_products)
        values << static_cast<QGraphicsOpacityEffect *>(product->graphicsEffect())->opacity();
    return values;
}

bool ProductStrip::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        // The strip's own events give -1 here and change nothing, so the last cell stays lit while
        // the mouse crosses a gap.
        const int product = int(m_products.indexOf(static_cast<QWidget *>(watched)));
        if (product >= 0) highlight(product);
    } else if (event->type() == QEvent::Leave && watched == this) {
        highlight(-1);
    }
    return QWidget::eventFilter(watched, event);
}

void ProductStrip::highlight(int product) {
    for (int i = 0; i < m_products.size(); ++i) {
        auto *effect = static_cast<QGraphicsOpacityEffect *>(m_products.at(i)->graphicsEffect());
        // With three cells, highlight(1) gives 0.35, 1.0, 0.35; a negative number makes them all
        // opaque.
        effect->setOpacity(product < 0 || i == product ? 1.0 : kFaded);
    }
}

} // namespace vartash::frame

#include "moc_product_strip.cpp"
