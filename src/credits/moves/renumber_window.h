// The renumbering of plan codes: a plan renumbered everywhere, in one project or in one source, or a plan's rows
// moved from one credit source to another; each operation's fields are enabled by its radio button.
#pragma once

#include "credits/credit_windows.h"
#include "ui/command_window.h"

#include <QList>

class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace vartash::ui {
class PersianDateEdit;
}

namespace vartash::credits {

class RenumberWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit RenumberWindow(ui::WindowContext context, QWidget *parent = nullptr);

    void runChosen(); // the run button: the chosen operation, nothing when none is chosen

protected:
    void showEvent(QShowEvent *event) override;

private:
    void enableChosenFields();

    ui::WindowContext m_context;
    QList<QRadioButton *> m_choices;
    QList<QList<QLineEdit *>> m_fields;         // per operation, in the order of its row
    ui::PersianDateEdit *m_firstDate = nullptr; // the source move's range
    ui::PersianDateEdit *m_lastDate = nullptr;
    QProgressBar *m_gauge = nullptr;
};

} // namespace vartash::credits
