// The refusal of a typed date range whose "from" comes after its "to", shared by every window with two date boxes.
#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace vartash::ui {

// When `from` comes after `to` in century order (an empty end leaves the range open), tells the user, puts the
// focus on `focus` (if any) and returns true: the caller then reads and writes nothing.
bool refuseReversedRange(QWidget *parent, const QString &from, const QString &to, QWidget *focus = nullptr);
// The same over the two boxes of a range; the focus goes back to the "from" box.
bool refuseReversedRange(QWidget *parent, QLineEdit *from, const QLineEdit *to);

// Reads the dates typed in plain boxes (a criterion's "from" and "to") by the date rule, Persian and Arabic-Indic
// digits and four-digit years included: each date that reads is shown in its stored form, so the boxes' texts are
// then the dates to use; the first that is refused shows the check's message, keeps its text and takes the focus,
// and false is returned before anything is read. Empty boxes pass.
bool readTypedDateBoxes(QWidget *parent, const QList<QLineEdit *> &boxes);

} // namespace vartash::ui
