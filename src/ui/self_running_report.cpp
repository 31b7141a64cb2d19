/*
 * Runs one report without user input behind a small window that holds only a progress gauge. Each
 * showing resets the gauge and starts a one-shot timer, whose timeout enters run(). That calls the
 * subclass's compute(), which reports progress back into the gauge, then hands the resulting print
 * to a preview and accepts the dialog. An empty result skips both the preview and the closing.
 */
#include "ui/self_running_report.h"

#include "db/transaction.h"
#include "report/report_preview.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/window_timer.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vartash::ui {

SelfRunningReport::SelfRunningReport(const QString &windowName, WindowContext context, int startDelayMs,
                                     const QString &caption, QWidget *parent)
    // No close button: the window goes away by itself once the preview is closed.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_context(std::move(context)), m_gauge(new QProgressBar(this)), m_timer(new WindowTimer(this)) {
    setObjectName(windowName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(startDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SelfRunningReport::run);
    // Taken after the gauge is in the layout, because the height comes from the layout's size
    // hint.
    setFixedSize(QSize(260, sizeHint().height()));
}

void SelfRunningReport::showEvent(QShowEvent *event) {
    keyboard::activate(keyboard::kPersianLayout);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_timer->start();
    QDialog::showEvent(event);
}

std::optional<ReportPrint> SelfRunningReport::makePrint(const QString &templatePath, const report::ReportDataset &rows,
                                                        const QVariantMap &parameters) {
    QString error;
    std::optional<ReportPrint> print = makeReportPrint(m_context.perYear(), templatePath, rows, parameters, &error);
    if (!print) showWarning(this, db::reportFailureText(error));
    return print;
}

void SelfRunningReport::stopWithMessage(const QString &message) {
    // Stopped before the message, so a start still pending cannot run the report.
    m_timer->stop();
    showWarning(this, db::reportFailureText(message));
    reject();
}

void SelfRunningReport::run() {
    // A direct call may come before the timeout; stopping the timer keeps it from starting a
    // second run.
    m_timer->stop();
    const ReportProgress progress = [this](qint64 done, qint64 total) {
        // The lower bound of 1 matters: a total of 0 would give the range 0 to 0, which
        // QProgressBar draws as a busy indicator.
        m_gauge->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
        m_gauge->setValue(int(std::clamp<qint64>(done, 0, INT_MAX)));
        // Paints at once, since the computation holds the event loop and a queued update would
        // wait.
        m_gauge->repaint();
    };
    const std::optional<ReportPrint> print = compute(progress);
    if (!print) return; // the window stays open with its gauge, as the user left it
    if (m_context.preview)
        m_context.preview(print->reportTemplate, print->data, this);
    else
        report::ReportPreview::preview(print->reportTemplate, print->data, this);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    accept();
}

} // namespace vartash::ui

#include "moc_self_running_report.cpp"
