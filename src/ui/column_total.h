// The total of one column over every row of a cursor (the pending edit counted as it stands), shown in a box or a
// label and recomputed whenever the rows or a value of that column change.
#pragma once

#include "common/money_arithmetic.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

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

    // The total, added in 128 bits; nullopt when it passes 64 bits (the display then shows its exact digits).
    std::optional<qint64> value() const { return m_value.value(); }
    void recompute();

signals:
    void changed();

private:
    QPointer<db::RecordCursor> m_cursor;
    QString m_column;
    QPointer<QWidget> m_display;
    QString m_format;
    AmountSum m_value;
};

} // namespace vartash::ui
