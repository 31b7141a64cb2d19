/*
 * Lays out labels and input boxes in a two-column grid on a fresh widget and links each box to the
 * one before it, so that Enter walks down the rows.
 */
#include "reports/remittances/period_inputs.h"

#include "ui/date_edit.h"
#include "ui/report_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vartash::reports::remittances {

QWidget *buildLabelledBoxes(const QList<LabelledBox> &shapes, QList<QLineEdit *> *boxes, const QString &prompt,
                            BoxKind kind) {
    // Made without a parent, so the caller has to adopt or delete it; the labels and boxes go with
    // it.
    auto *inputs = new QWidget;
    auto *grid = new QGridLayout(inputs);
    int row = 0;
    // Without a prompt the boxes start at row 0, with one at row 1.
    if (!prompt.isEmpty()) grid->addWidget(new QLabel(prompt, inputs), row++, 0, 1, 2);
    QLineEdit *previous = nullptr;
    for (const LabelledBox &shape : shapes) {
        QLineEdit *box = kind == BoxKind::Date ? new ui::PersianDateEdit(inputs) : new QLineEdit(inputs);
        box->setObjectName(shape.objectName);
        if (kind == BoxKind::Text) box->setMaxLength(50);
        grid->addWidget(new QLabel(shape.label, inputs), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
        if (previous) ui::moveFocusOnEnter(previous, box);
        previous = box;
        if (boxes) *boxes << box;
    }
    return inputs;
}

} // namespace vartash::reports::remittances
