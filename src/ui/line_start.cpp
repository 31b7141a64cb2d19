#include "ui/line_start.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace vartash::ui {

namespace {

class LineStartGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Checked as the box is painted, which follows every change of its text, whoever made it.
        if (event->type() != QEvent::Paint) return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || edit->cursorPosition() == 0 || edit->hasSelectedText()) return false;
        if (isTypedInto(edit)) return false; // the user's own cursor, read-only or not
        edit->setCursorPosition(0);
        return false;
    }
};

} // namespace

bool isTypedInto(const QLineEdit *edit) {
    const QWidget *focus = edit->window()->focusWidget();
    if (!focus) return false;
    return focus == edit || edit->focusProxy() == focus || focus->focusProxy() == edit;
}

void installLineStartGuard(QApplication &app) {
    static QPointer<LineStartGuard> installed;
    if (installed) return;
    installed = new LineStartGuard(&app);
    app.installEventFilter(installed);
}

} // namespace vartash::ui
