/*
 * Turns down typed dates before a caller uses them, telling the user why and putting the focus on
 * the box to correct.
 */
#include "ui/date_range.h"

#include "common/persian_date.h"
#include "common/typed_date.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QLineEdit>

namespace vartash::ui {

bool refuseReversedRange(QWidget *parent, const QString &from, const QString &to, QWidget *focus) {
    if (!isReversedDateRange(from, to)) return false;
    showWarning(parent, texts::kReversedDateRange);
    if (focus) focus->setFocus();
    return true;
}

bool refuseReversedRange(QWidget *parent, QLineEdit *from, const QLineEdit *to) {
    return refuseReversedRange(parent, from->text(), to->text(), from);
}

bool readTypedDateBoxes(QWidget *parent, const QList<QLineEdit *> &boxes) {
    for (QLineEdit *box : boxes) {
        // Blanks alone count as empty and stay as they are.
        if (box->text().trimmed().isEmpty()) continue;
        const TypedDate date = readTypedDate(box->text());
        if (!date.ok()) {
            showWarning(parent, date.check.message);
            box->setFocus();
            return false;
        }
        // Boxes are rewritten one by one, so when the second is refused the first already shows
        // its stored form.
        box->setText(date.stored);
    }
    return true;
}

} // namespace vartash::ui
