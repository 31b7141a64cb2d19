// The conversion of agreements: for one plan and source, credit copied into allocation or received, or allocation
// into received, in every project credit row.
#pragma once

#include "credits/credit_windows.h"
#include "ui/command_window.h"

class QLineEdit;
class QRadioButton;

namespace vartash::credits {

class ConversionWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit ConversionWindow(ui::WindowContext context, QWidget *parent = nullptr);

    void transfer(); // the transfer button: the chosen conversion, nothing when none is chosen

private:
    ui::WindowContext m_context;
    QLineEdit *m_plan = nullptr;
    QLineEdit *m_source = nullptr;
    QList<QRadioButton *> m_choices;
};

} // namespace vartash::credits
