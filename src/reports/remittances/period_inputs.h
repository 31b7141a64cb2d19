// The small input grids of the period lists: labelled boxes, one a row, Enter moving from each box to the next.
#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace vartash::reports::remittances {

struct LabelledBox {
    QString objectName;
    QString label;
};

enum class BoxKind { Text, Date };

// Builds the boxes into a new widget; `boxes` receives them in order. Enter in a box moves to the next. Date boxes
// are the kit's date boxes, read by the one date rule.
QWidget *buildLabelledBoxes(const QList<LabelledBox> &shapes, QList<QLineEdit *> *boxes, const QString &prompt = {},
                            BoxKind kind = BoxKind::Text);

} // namespace vartash::reports::remittances
