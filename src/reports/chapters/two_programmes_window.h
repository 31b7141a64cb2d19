// The two-programme balance: a window with only a gauge that runs one second after it is shown, previews the
// balance and closes when the preview is closed.
#pragma once

#include "reports/chapters/two_programmes_rules.h"
#include "ui/report_window.h"

#include <QDialog>

class QProgressBar;
class QTimer;

namespace vartash::reports::chapters {

inline const QString kTwoProgrammesWindow = QStringLiteral("TForm152");

class TwoProgrammesWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 1000;

    TwoProgrammesWindow(ui::ReportWindowContext context, SettingReader settings, QWidget *parent = nullptr);

    // The run: compute, preview, close. Public so the start can be driven without waiting for the timer.
    void run();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::ReportWindowContext m_context;
    SettingReader m_settings;
    QProgressBar *m_gauge;
    QTimer *m_timer;
};

} // namespace vartash::reports::chapters
