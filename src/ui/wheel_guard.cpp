#include "ui/wheel_guard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>

namespace vartash::ui {

namespace {

// The next enabled row from `from` in the wheel's direction (up is the previous row, as Qt steps); -1 at the end.
int steppedIndex(const QComboBox *box, int from, int direction) {
    const QAbstractItemModel *model = box->model();
    for (int row = from + direction; row >= 0 && row < box->count(); row += direction) {
        if (model->flags(model->index(row, box->modelColumn(), box->rootModelIndex())) & Qt::ItemIsEnabled) return row;
    }
    return -1;
}

bool editableNow(const QWidget *box) {
    if (!box->isEnabled() || !box->hasFocus()) return false;
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(box)) return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return !combo->isEditable() || !combo->lineEdit() || !combo->lineEdit()->isReadOnly();
    return true;
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Wheel && type != QEvent::Polish) return false;
        auto *combo = qobject_cast<QComboBox *>(watched);
        auto *spin = combo ? nullptr : qobject_cast<QAbstractSpinBox *>(watched);
        if (!combo && !spin) return false;
        auto *box = static_cast<QWidget *>(watched);
        if (type == QEvent::Polish) {
            // A wheel must not hand the focus over either, or the next notch would change the box.
            if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (!editableNow(box)) {
            // Ignored, the wheel goes on to the parent: the scroll area under the pointer scrolls.
            event->ignore();
            return true;
        }
        if (!combo || combo->view()->isVisible()) return false; // a focused spin box, an open list: as usual
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta != 0) {
            const int row = steppedIndex(combo, combo->currentIndex(), delta > 0 ? -1 : 1);
            if (row >= 0) combo->setCurrentIndex(row);
        }
        event->accept();
        return true;
    }
};

} // namespace

void installWheelGuard(QApplication &app) {
    static QPointer<WheelGuard> installed;
    if (installed) return;
    installed = new WheelGuard(&app);
    app.installEventFilter(installed);
    // Boxes polished before the guard came keep no wheel focus either.
    for (QWidget *widget : QApplication::allWidgets()) {
        if ((qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)) &&
            widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
    }
}

} // namespace vartash::ui
