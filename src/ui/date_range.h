// The refusal of a typed date range whose "from" comes after its "to", shared by every window with two date boxes.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vartash::ui {

// When `from` comes after `to` in century order (an empty end leaves the range open), tells the user, puts the
// focus on `focus` (if any) and returns true: the caller then reads and writes nothing.
bool refuseReversedRange(QWidget *parent, const QString &from, const QString &to, QWidget *focus = nullptr);
// The same over the two boxes of a range; the focus goes back to the "from" box.
bool refuseReversedRange(QWidget *parent, QLineEdit *from, const QLineEdit *to);

} // namespace vartash::ui
