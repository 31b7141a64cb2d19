// What a pick list may do in the window that asked it. A window that asks for a list in a mode implements this (or
// uses WidgetPickTarget, which finds its controls by objectName); the mode then says which of these calls run.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

class PickTarget {
public:
    virtual ~PickTarget() = default;

    // The asking window's name (its objectName); a mode only ever writes into the caller it names.
    virtual QString pickCallerName() const = 0;
    // Sets the text of a control (edit, combo box, label), as typing it would.
    virtual void setControlText(const QString &control, const QString &text) = 0;
    // Writes a column of the window's current row into the row's pending edit; the window's own save path stores
    // it later. False when the row refuses (read-only): the target has told the user and the pick stops there.
    virtual bool writeColumn(const QString &column, const QString &text) = 0;
    // Whether a control is shown in its window (its own visibility, whether or not the window is on screen).
    virtual bool isControlShown(const QString &control) const = 0;
    virtual void focusControl(const QString &control) = 0;
    // Runs one of the window's named steps (a find, a new-row completion, a look-up ...).
    virtual void runAction(const QString &action) = 0;
    // Shows a flag control, by which the window learns that a pick has filled its row.
    virtual void raiseFlag(const QString &flag) = 0;
    virtual void hideControl(const QString &control) = 0;
    // Drops the pending edit of the current row, as the window's cancel does.
    virtual void dropPendingEdit() = 0;
    // The window that asks (its key or button), which the list stands above and hands the keys back to: the window
    // system may not have told yet that the user went into it. None: the window the user is in.
    virtual QWidget *askingWindow() const { return nullptr; }
};

// The pick target of a window built from widgets: controls are its children found by objectName, the row is a
// record cursor, and an action is a handler registered under its name or else the button or menu item of that
// objectName, clicked.
class WidgetPickTarget : public PickTarget {
public:
    explicit WidgetPickTarget(QWidget *window, db::RecordCursor *row = nullptr);

    void setRow(db::RecordCursor *row);
    void setAction(const QString &name, std::function<void()> handler);

    QString pickCallerName() const override;
    void setControlText(const QString &control, const QString &text) override;
    bool writeColumn(const QString &column, const QString &text) override;
    bool isControlShown(const QString &control) const override;
    void focusControl(const QString &control) override;
    void runAction(const QString &action) override;
    void raiseFlag(const QString &flag) override;
    void hideControl(const QString &control) override;
    void dropPendingEdit() override;
    QWidget *askingWindow() const override;

private:
    QWidget *control(const QString &name) const;
    QPointer<QWidget> m_window;
    QPointer<db::RecordCursor> m_row;
    QHash<QString, std::function<void()>> m_actions;
};

} // namespace vartash::ui
