// The total of one column over every row of a cursor (the pending edit counted as it stands), shown in a box or a
// label and recomputed whenever the rows or a value of that column change.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

class ColumnTotal : public QObject {
    Q_OBJECT
public:
    // `display` (a QLineEdit or QLabel, may be null) shows the total with `format` ("#," or "###,###,###").
    ColumnTotal(db::RecordCursor *cursor, const QString &column, QWidget *display = nullptr,
                const QString &format = QStringLiteral("#,"), QObject *parent = nullptr);

    qint64 value() const { return m_value; }
    void recompute();

signals:
    void changed(qint64 value);

private:
    QPointer<db::RecordCursor> m_cursor;
    QString m_column;
    QPointer<QWidget> m_display;
    QString m_format;
    qint64 m_value = 0;
};

} // namespace vartash::ui
