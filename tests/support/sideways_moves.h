// The moves a user scrolls a grid sideways with, each followed by a look at what the screen holds of the grid against
// what a fresh paint of it shows. What the screen holds is read from the window's backing store (on the offscreen
// platform too): a scroll moves the pixels there and paints only the strip it uncovers, while QWidget::grab paints
// every cell afresh and so never shows what a scroll left behind.
#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace vartash::ui::testing {

inline void settlePaints() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// The part of the screen under `widget`, as its window last showed it.
inline QImage heldOnScreen(QWidget *widget) {
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QPixmap held =
        window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height());
    return held.toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of `widget` (of `within` it, when given) where the screen holds another picture than a fresh paint of it
// shows: what differs lies inside it.
inline std::optional<QRect> differsFromFreshPaint(QWidget *widget, const QRect &within = {}) {
    // A frame blended over a part painted twice may come out a shade apart; a stale drawing differs by far more.
    constexpr int kShade = 12;
    settlePaints();
    const QImage held = heldOnScreen(widget);
    const QImage fresh = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (held.size() != fresh.size()) return widget->rect();
    const QRect looked = within.isNull() ? held.rect() : within & held.rect();
    QRect differs;
    for (int y = looked.top(); y <= looked.bottom(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(held.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        for (int x = looked.left(); x <= looked.right(); ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > kShade || std::abs(qGreen(a[x]) - qGreen(b[x])) > kShade ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > kShade)
                differs |= QRect(x, y, 1, 1);
    }
    if (differs.isEmpty()) return std::nullopt;
    return differs;
}

// The part of a table's viewport its rows cover: below the last row the view draws its grid's lines as far as the
// part it repaints reaches, which no cell decides.
inline QRect rowsPart(const QAbstractItemView *view) {
    const auto *table = qobject_cast<const QTableView *>(view);
    if (!table) return view->viewport()->rect();
    const QHeaderView *rows = table->verticalHeader();
    return QRect(0, 0, view->viewport()->width(), std::max(0, rows->length() - rows->offset() - 1));
}

// Where one of the scroll bar's parts lies, as the style places it for the bar as it stands.
inline QRect scrollBarPart(const QScrollBar *bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

inline void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// Makes each sideways move a user makes on `view` and calls `look` after it with what was done: the scroll bar's
// arrows clicked to the far end and back, its handle dragged across and back, the wheel turned sideways both ways,
// Left and Right from a clicked cell of the first row to each end, and Tab through that row. A grid that does not
// scroll sideways is left as it is.
inline void makeSidewaysMoves(QAbstractItemView *view, int leastStep,
                              const std::function<void(const QString &)> &look) {
    QScrollBar *bar = view->horizontalScrollBar();
    if (!bar->isVisible() || bar->maximum() <= bar->minimum()) return;
    const int steps = std::min(24, (bar->maximum() - bar->minimum()) / std::max(1, bar->singleStep()) + 1);
    bar->setValue(bar->minimum());
    settlePaints();

    // The arrows: the one that leaves the first columns, then the other.
    for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
        for (int i = 0; i < steps; ++i) {
            const QRect at = scrollBarPart(bar, arrow);
            if (at.isEmpty()) break;
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at.center());
            look(QStringLiteral("arrow %1, click %2").arg(arrow == QStyle::SC_ScrollBarAddLine ? "on" : "back").arg(i));
        }
    }

    // The handle, dragged by steps to the bar's far end and back.
    bar->setValue(bar->minimum());
    settlePaints();
    const QRect handle = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    if (!handle.isEmpty()) {
        const QPoint start = handle.center();
        sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton);
        const int room = std::max(groove.width() - handle.width(), 1);
        const int stride = std::max(leastStep, room / 8);
        // Away from the handle's side of the groove first.
        const int away = start.x() - groove.left() < groove.right() - start.x() ? 1 : -1;
        int dragged = 0;
        for (int sense : {away, -away}) {
            for (int moved = 0; moved < room + stride; moved += stride) {
                dragged += sense * stride;
                sendMouse(bar, QEvent::MouseMove, start + QPoint(dragged, 0), Qt::LeftButton);
                look(QStringLiteral("handle dragged by %1").arg(dragged));
            }
        }
        sendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(dragged, 0), Qt::NoButton);
    }

    // The wheel, turned sideways one notch at a time.
    bar->setValue(bar->minimum());
    settlePaints();
    QWidget *viewport = view->viewport();
    for (const int notch : {-120, 120}) {
        for (int i = 0; i < steps; ++i) {
            const QPointF at = QRectF(viewport->rect()).center();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(notch, 0), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(viewport, &wheel);
            look(QStringLiteral("wheel %1, notch %2").arg(notch).arg(i));
        }
    }

    // The keyboard from a cell of the first row the user clicks: the far end, back, then Tab along the row.
    bar->setValue(bar->minimum());
    settlePaints();
    QAbstractItemModel *model = view->model();
    if (!model || model->rowCount() == 0) return;
    QModelIndex first;
    for (int column = 0; column < model->columnCount() && !first.isValid(); ++column) {
        const QModelIndex index = model->index(0, column);
        if (viewport->rect().contains(view->visualRect(index).center())) first = index;
    }
    if (!first.isValid()) return;
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, view->visualRect(first).center());
    settlePaints();
    const int columns = model->columnCount();
    for (const Qt::Key key :
         {view->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right, view->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left}) {
        for (int i = 0; i < columns; ++i) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && view->isAncestorOf(focused) ? focused : view, key);
            look(QStringLiteral("%1, press %2").arg(key == Qt::Key_Left ? "Left" : "Right").arg(i));
        }
    }
    for (int i = 0; i < columns; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || (focused != view && !view->isAncestorOf(focused))) break;
        QTest::keyClick(focused, Qt::Key_Tab);
        look(QStringLiteral("Tab, press %1").arg(i));
    }
}

} // namespace vartash::ui::testing
