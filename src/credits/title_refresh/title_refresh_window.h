// The refresh of copied titles: five buttons, each bringing one family of copies up to date, with its gauge.
#pragma once

#include "credits/credit_windows.h"
#include "ui/command_window.h"

#include <QList>

class QProgressBar;
class QPushButton;

namespace vartash::credits {

class TitleRefreshWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit TitleRefreshWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::WindowContext m_context;
    QList<QProgressBar *> m_gauges;
    QPushButton *m_plans = nullptr; // takes the focus at every showing
};

} // namespace vartash::credits
