// Small pieces the analysis windows' input panels share.
#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vartash::reports::analysis {

// A criterion row: ticking the box enables its edits (white, focus on the first) and its pick button; unticking
// empties and disables them.
void bindCriterion(QCheckBox *box, const QList<QLineEdit *> &edits, QPushButton *pick = nullptr);

QLineEdit *namedEdit(QWidget *parent, const QString &name, int maxLength = 50);
// A date box of the kit (read by the one date rule), named.
QLineEdit *namedDateEdit(QWidget *parent, const QString &name);
QPushButton *pickButton(QWidget *parent, const QString &name);

} // namespace vartash::reports::analysis
