// The report output chooser: screen, printer, file or exit, and for the printer a print panel whose gauge runs.
#pragma once

#include "ui/command_window.h"
#include "ui/window_catalogue.h"

class QProgressBar;
class QPushButton;
class QTimer;

namespace vartash::reports::remittances {

inline const QString kOutputChooserWindow = ui::windowName(ui::WindowId::OutputChooser);

class OutputChooserWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    static constexpr int kTickMs = 15;
    static constexpr int kSmallHeight = 150;
    static constexpr int kLargeHeight = 271;

    explicit OutputChooserWindow(QWidget *parent = nullptr);

    // One step of the print gauge (the timer's tick).
    void tick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void highlight(QPushButton *button);
    void exitWindow();
    QList<QPushButton *> m_choices; // BitBtn1 .. BitBtn4
    QProgressBar *m_gauge;
    QTimer *m_timer;
    QWidget *m_printPanel;
};

} // namespace vartash::reports::remittances
