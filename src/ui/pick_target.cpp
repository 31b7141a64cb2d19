/*
 * Carries out the steps of a pick on a window of ordinary widgets, with a record cursor as its
 * current row. Controls are looked up by objectName at each call, so nothing is cached that could
 * go stale when the window rebuilds its children. The window and the cursor sit in QPointers,
 * which turn null when their objects are destroyed; the methods test them for that reason.
 */
#include "ui/pick_target.h"

#include "db/record_cursor.h"
#include "ui/message_box.h"
#include "ui/pick_list_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vartash::ui {

WidgetPickTarget::WidgetPickTarget(QWidget *window, db::RecordCursor *row) : m_window(window), m_row(row) {}

void WidgetPickTarget::setRow(db::RecordCursor *row) {
    m_row = row;
}

void WidgetPickTarget::setAction(const QString &name, std::function<void()> handler) {
    // Registering a name again replaces its earlier handler.
    m_actions.insert(name, std::move(handler));
}

QString WidgetPickTarget::pickCallerName() const {
    return m_window ? m_window->objectName() : QString();
}

// The shared lookup of the control methods. A missing name is logged and gives nullptr, so a
// misspelt mode table shows up in the log while the rest of the pick goes on.
QWidget *WidgetPickTarget::control(const QString &name) const {
    QWidget *widget = m_window ? m_window->findChild<QWidget *>(name) : nullptr;
    if (!widget) qWarning("pick target %s has no control %s", qPrintable(pickCallerName()), qPrintable(name));
    return widget;
}

// The casts decide which setter applies; a null widget or one of another class passes through them
// all and nothing changes. On a combo box that is not editable, setCurrentText only selects an
// existing item of that text.
void WidgetPickTarget::setControlText(const QString &name, const QString &text) {
    QWidget *widget = control(name);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
}

bool WidgetPickTarget::writeColumn(const QString &column, const QString &text) {
    // A missing, closed or read-only row gets the same fixed message; a failure of setValue
    // itself, below, shows the cursor's own error. Either way false makes applyPickMode stop.
    if (!m_row || !m_row->isOpen() || m_row->isReadOnly()) {
        showWarning(m_window, texts::kPickRowReadOnly);
        return false;
    }
    if (!m_row->setValue(column, text)) {
        showWarning(m_window, m_row->lastError());
        return false;
    }
    return true;
}

bool WidgetPickTarget::isControlShown(const QString &name) const {
    QWidget *widget = control(name);
    // isVisibleTo ignores whether the window itself is on screen, where isVisible would report
    // every control hidden in a window not yet shown. A missing control counts as hidden.
    return widget && widget->isVisibleTo(m_window);
}

void WidgetPickTarget::focusControl(const QString &name) {
    if (QWidget *widget = control(name)) widget->setFocus(Qt::OtherFocusReason);
}

void WidgetPickTarget::runAction(const QString &action) {
    // value() gives an empty function for an unknown name, which tests false and leads on to the
    // widgets. A registered handler therefore wins over a button or QAction of the same name.
    if (const auto handler = m_actions.value(action)) {
        handler();
        return;
    }
    if (!m_window) return;
    if (auto *button = m_window->findChild<QAbstractButton *>(action))
        button->click();
    else if (auto *item = m_window->findChild<QAction *>(action))
        item->trigger();
    else
        qWarning("pick target %s has no action %s", qPrintable(pickCallerName()), qPrintable(action));
}

void WidgetPickTarget::raiseFlag(const QString &flag) {
    if (QWidget *widget = control(flag)) widget->setVisible(true);
}

void WidgetPickTarget::hideControl(const QString &name) {
    if (QWidget *widget = control(name)) widget->setVisible(false);
}

void WidgetPickTarget::dropPendingEdit() {
    if (m_row) m_row->cancel();
}

QWidget *WidgetPickTarget::askingWindow() const {
    // window() climbs to the top-level widget, so a target built on an embedded panel still names
    // the window around it.
    return m_window ? m_window->window() : nullptr;
}

} // namespace vartash::ui
