/*
 * Builds the rows of check box, edits and pick button from which the balance windows assemble
 * their criteria. addCriterionBox() creates the widgets, connects the check box to setTicked() and
 * applies the unticked state at once; from then on setTicked() is what switches a row. The
 * returned CriterionBox holds plain pointers to widgets parented to the panel, so it is of use
 * only while the panel lives.
 */
#include "expenses/petty_cash_criterion.h"

#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/window_registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::expenses {

namespace {

void setTicked(const CriterionBox &c, bool ticked, const CriterionStyle &style) {
    for (QLineEdit *edit : c.edits) {
        if (!ticked && style.emptyWhenUnticked) edit->clear();
        edit->setEnabled(ticked);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, ticked ? QColor(Qt::white) : style.off);
        edit->setPalette(palette);
    }
    if (c.pick) c.pick->setEnabled(ticked);
    // Focus comes last because a disabled edit cannot take it, and the loop above has just enabled
    // it.
    if (ticked && !c.edits.isEmpty()) c.edits.first()->setFocus();
}

} // namespace

CriteriaPanel makeCriteriaPanel(const QString &prompt) {
    CriteriaPanel panel;
    panel.widget = new QWidget;
    panel.layout = new QVBoxLayout(panel.widget);
    panel.layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(prompt, panel.widget);
    label->setObjectName(QStringLiteral("Label1"));
    panel.layout->addWidget(label);
    panel.grid = new QGridLayout;
    panel.layout->addLayout(panel.grid);
    return panel;
}

bool CriterionBox::ticked() const {
    return box && box->isChecked();
}

QString CriterionBox::text(int edit) const {
    // An index past the last edit gives an empty string, so asking a one-edit criterion for a
    // second text reads as nothing entered.
    return edit < edits.size() ? edits.at(edit)->text() : QString();
}

CriterionBox addCriterionBox(QWidget *panel, QGridLayout *grid, const char *boxName, const QString &caption,
                             const QList<const char *> &editNames, const CriterionStyle &style,
                             const std::function<void()> &onPick) {
    CriterionBox c;
    const int row = grid->rowCount();
    c.box = new QCheckBox(caption, panel);
    c.box->setObjectName(QString::fromLatin1(boxName));
    grid->addWidget(c.box, row, 0);
    int column = 1;
    for (const char *name : editNames) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(150);
        grid->addWidget(edit, row, column++);
        c.edits << edit;
    }
    if (onPick) {
        c.pick = new QPushButton(QStringLiteral("F1"), panel);
        c.pick->setObjectName(QString::fromLatin1(boxName) + QStringLiteral("Pick"));
        // Keeps Enter in a dialog from pressing this button and opening the pick list.
        c.pick->setAutoDefault(false);
        grid->addWidget(c.pick, row, column);
        QObject::connect(c.pick, &QPushButton::clicked, panel, onPick);
    }
    // The handler holds its own copy of c, so this must follow the creation of the edits and the
    // pick button; widgets added to c later would not be switched.
    QObject::connect(c.box, &QCheckBox::toggled, panel, [c, style](bool on) { setTicked(c, on, style); });
    // A new check box is already unchecked and emits no toggled signal, so the starting state has
    // to be applied by hand.
    setTicked(c, false, style);
    return c;
}

void pickIntoWindow(ui::WindowRegistry *registry, QWidget *window, const QString &mode) {
    if (!registry) return;
    ui::WidgetPickTarget target(window);
    // The list is the part of the mode before the dot: "TForm10.Button12" opens list "TForm10",
    // while the full text is passed on as the mode.
    ui::askPickList(*registry, {.list = mode.section(QLatin1Char('.'), 0, 0), .mode = mode, .target = &target});
}

} // namespace vartash::expenses
