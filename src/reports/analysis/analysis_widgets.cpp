/*
 * Creates the named input widgets of the analysis panels and ties a check box to the edits it
 * governs. The edits and pick button made here can be passed to bindCriterion(), which keeps their
 * enabled state in step with the box from then on.
 */
#include "reports/analysis/analysis_widgets.h"

#include "ui/date_edit.h"
#include "ui/keyboard_layout.h"
#include "ui/report_window_texts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace vartash::reports::analysis {

void bindCriterion(QCheckBox *box, const QList<QLineEdit *> &edits, QPushButton *pick) {
    // The list and pointers are captured by value because the lambda outlives this call.
    auto apply = [box, edits, pick](bool ticked) {
        for (QLineEdit *edit : edits) {
            if (!ticked) edit->clear();
            edit->setEnabled(ticked);
            edit->setStyleSheet(ticked ? QStringLiteral("background: white;") : QString());
        }
        if (pick) pick->setEnabled(ticked);
        if (ticked) {
            ui::keyboard::activate(ui::keyboard::kPersianLayout);
            // While the panel is still being built the box is not visible, so a box ticked
            // beforehand does not take the focus.
            if (!edits.isEmpty() && box->isVisible()) edits.first()->setFocus();
        }
    };
    QObject::connect(box, &QCheckBox::toggled, box, apply);
    // toggled fires only on a change, so the starting state is applied by hand.
    apply(box->isChecked());
}

QLineEdit *namedEdit(QWidget *parent, const QString &name, int maxLength) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit *namedDateEdit(QWidget *parent, const QString &name) {
    auto *edit = new ui::PersianDateEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton *pickButton(QWidget *parent, const QString &name) {
    auto *button = new QPushButton(ui::texts::kReportPick, parent);
    button->setObjectName(name);
    // In a dialog, an auto-default button could be pressed by Enter typed in an edit.
    button->setAutoDefault(false);
    return button;
}

} // namespace vartash::reports::analysis
