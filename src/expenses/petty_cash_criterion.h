// A criterion of the balance windows: a check box that enables its edits and pick button when ticked.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::expenses {

struct CriterionBox {
    QCheckBox *box = nullptr;
    QList<QLineEdit *> edits;
    QPushButton *pick = nullptr; // null for a criterion without a pick list

    bool ticked() const;
    QString text(int edit = 0) const;
};

struct CriterionStyle {
    bool emptyWhenUnticked = true;
    QColor off = QColor(0xc0, 0xc0, 0xc0);
};

// The inputs of a balance window: its prompt ("Label1") on top, then the grid its criteria rows go into.
struct CriteriaPanel {
    QWidget *widget = nullptr;
    QVBoxLayout *layout = nullptr;
    QGridLayout *grid = nullptr;
};
CriteriaPanel makeCriteriaPanel(const QString &prompt);

// Adds the criterion as one row of the grid: box, edits (named as given), then the pick button "F1" when `onPick`
// is set. Ticking enables and whitens the edits and focuses the first; unticking disables and greys them.
CriterionBox addCriterionBox(QWidget *panel, QGridLayout *grid, const char *boxName, const QString &caption,
                             const QList<const char *> &editNames, const CriterionStyle &style,
                             const std::function<void()> &onPick = {});

// Shows the pick list of a mode ("TForm10.Button12"), which writes the chosen row into the window's controls.
void pickIntoWindow(ui::WindowRegistry *registry, QWidget *window, const QString &mode);

} // namespace vartash::expenses
