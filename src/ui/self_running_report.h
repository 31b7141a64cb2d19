// A report window that runs itself: it shows only a gauge, and once shown a one-shot timer runs the report once,
// previews it and closes the window. Report windows reuse it by supplying their computation.
#pragma once

#include "ui/report_window.h"

#include <QDialog>

class QProgressBar;
class QTimer;

namespace vartash::ui {

// The caption of the self-running windows, shown while they compute.
inline const QString kSelfRunningCaption = QStringLiteral("لطفا چند لحظه صبر كنيد ...");

class SelfRunningReport : public QDialog {
    Q_OBJECT
public:
    SelfRunningReport(const QString &windowName, WindowContext context, int startDelayMs,
                      const QString &caption = kSelfRunningCaption, QWidget *parent = nullptr);

    // Runs the report once: compute, preview, close. A computation that stops (after telling the user why) leaves
    // the window open. Public so the start can be driven without waiting for the timer.
    void run();

protected:
    // The computation of the run; nullopt when it stopped (after telling the user why).
    virtual std::optional<ReportPrint> compute(const ReportProgress &progress) = 0;
    // The print of a template over rows with the organisation record; nullopt after showing the driver's message.
    std::optional<ReportPrint> makePrint(const QString &templatePath, const report::ReportDataset &rows,
                                         const QVariantMap &parameters);
    const WindowContext &context() const { return m_context; }
    // Nothing runs: the message is shown and the window closes (a database that could not be opened).
    void stopWithMessage(const QString &message);

    void showEvent(QShowEvent *event) override;

private:
    WindowContext m_context;
    QProgressBar *m_gauge;
    QTimer *m_timer;
};

} // namespace vartash::ui
