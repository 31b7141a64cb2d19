// Edit boxes bound to the current row of a record cursor: they show its values, write what the user types into
// the row's edit buffer, and walk on Enter from box to box, running a command after the last.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::basedata::definitions {

class FieldEdits : public QObject {
    Q_OBJECT
public:
    explicit FieldEdits(db::RecordCursor *cursor, QObject *parent = nullptr);

    // Binds a box to a column; the boxes form the Enter walk in the order bound.
    void bind(QLineEdit *edit, const QString &field);
    void bind(QComboBox *box, const QString &field);
    // Runs when Enter is pressed in the last box of the walk.
    void setWalkEnd(std::function<void()> end) { m_walkEnd = std::move(end); }
    // Runs for Enter in the given box instead of stepping on; returning false keeps the focus there.
    void setEnterCheck(QWidget *box, std::function<bool()> check);

    void setEditable(QWidget *box, bool editable);
    void setAllEditable(bool editable);
    bool isEditable(QWidget *box) const;

    // Shows the current row's values again.
    void showRow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> box;
        QString field;
        std::function<bool()> check;
    };
    void write(const QString &field, const QString &text);
    void enter(int index);

    db::RecordCursor *m_cursor;
    QList<Binding> m_bindings;
    std::function<void()> m_walkEnd;
    bool m_showing = false;
};

} // namespace vartash::basedata::definitions
