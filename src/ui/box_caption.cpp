#include "ui/box_caption.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace vartash::ui {

namespace {
constexpr const char *kCaptionProperty = "vartashBoxCaption";

// The label the window shows beside the box, if any.
const QLabel *labelBeside(const QWidget *box) {
    QWidget *holder = box->parentWidget();
    if (!holder) return nullptr;
    auto *self = const_cast<QWidget *>(box);
    for (const QLabel *label : holder->findChildren<QLabel *>())
        if (label->buddy() == box) return label;
    for (const QFormLayout *form : holder->findChildren<QFormLayout *>())
        if (auto *label = qobject_cast<const QLabel *>(form->labelForField(self))) return label;
    // In a grid of fields the caption is the label right before the box in its row; a label further off belongs to
    // another box, whose name would send the user to the wrong one.
    for (QGridLayout *grid : holder->findChildren<QGridLayout *>()) {
        const int index = grid->indexOf(self);
        if (index < 0) continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        const QLayoutItem *item = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        return qobject_cast<const QLabel *>(item ? item->widget() : nullptr);
    }
    return nullptr;
}
} // namespace

void setBoxCaption(QWidget *box, const QString &caption) {
    if (box) box->setProperty(kCaptionProperty, caption);
}

QString boxCaption(const QWidget *box) {
    if (!box) return QString();
    if (const QString given = box->property(kCaptionProperty).toString(); !given.isEmpty()) return given;
    if (const QLabel *label = labelBeside(box))
        if (const QString shown = fieldTitleFromLabel(label->text()); !shown.isEmpty()) return shown;
    return fieldTitleFromLabel(box->accessibleName());
}

QString fieldTitleFromLabel(QString label) {
    label.remove(u':');
    return label.trimmed();
}

} // namespace vartash::ui
