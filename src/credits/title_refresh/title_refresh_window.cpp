/*
 * Builds the refresh buttons and their gauges from one table and runs the chosen refresh inside
 * the click handler, on the thread that draws the window. A click passes the right check, clears
 * the gauges, then calls the table's TitleRefresh method, whose progress callback moves that row's
 * gauge. The outcome decides whether the gauge stays or falls back to zero with a warning.
 */
#include "credits/title_refresh/title_refresh_window.h"

#include "credits/credit_texts.h"
#include "credits/title_refresh/title_refresh.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vartash::credits {

using namespace Qt::StringLiterals;

TitleRefreshWindow::TitleRefreshWindow(ui::WindowContext context, QWidget *parent)
    : CommandWindow(ui::WindowId::TitleRefresh, parent, kFixedDialog | Qt::WindowStaysOnTopHint),
      m_context(std::move(context)) {
    auto *layout = new QVBoxLayout(this);
    using Operation = BulkOutcome (TitleRefresh::*)(const Progress &);
    const struct {
        const char *button, *gauge;
        QString caption;
        Operation operation;
    } refreshes[] = {{"BitBtn2", "Gauge1", texts::kRefreshSources, &TitleRefresh::sources},
                     {"BitBtn3", "Gauge2", texts::kRefreshPlans, &TitleRefresh::plans},
                     {"BitBtn5", "Gauge5", texts::kRefreshContracts, &TitleRefresh::contractCounties},
                     {"BitBtn4", "Gauge3", texts::kRefreshProjects, &TitleRefresh::projects},
                     {"BitBtn6", "Gauge6", texts::kRefreshContractExpenses, &TitleRefresh::contractCompanies}};
    for (const auto &refresh : refreshes) {
        auto *button = new QPushButton(refresh.caption, this);
        button->setObjectName(QString::fromLatin1(refresh.button));
        // A push button in a dialog is auto-default unless told otherwise, so Enter could start a
        // refresh nobody chose.
        button->setAutoDefault(false);
        auto *gauge = new QProgressBar(this);
        gauge->setObjectName(QString::fromLatin1(refresh.gauge));
        gauge->setRange(0, 100);
        gauge->setValue(0);
        m_gauges << gauge;
        // showEvent uses m_plans without a null check, so one row of the table must keep the plans
        // operation.
        if (refresh.operation == &TitleRefresh::plans) m_plans = button;
        layout->addWidget(button);
        layout->addWidget(gauge);
        // The handler outlives the table, which is local to the constructor, so it captures a copy
        // of the method pointer.
        const Operation operation = refresh.operation;
        connect(button, &QPushButton::clicked, this, [this, gauge, operation] {
            if (!insertRightAllows(m_context, this)) return;
            // Every gauge starts from nothing: none shows the run before while this one waits for its files.
            for (QProgressBar *each : std::as_const(m_gauges)) each->setValue(0);
            // Paints the cleared gauges before the blocking call; with user input held back, no
            // second click can start a refresh inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            TitleRefresh refreshing(m_context.perYear(), m_context.contracts());
            const BulkOutcome done = (refreshing.*operation)([gauge](int percent) {
                gauge->setValue(percent);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
            if (done.ok()) return;
            // Refused, the refresh kept nothing: its gauge does not stand at what it had done.
            gauge->setValue(0);
            ui::showWarning(this, refreshRefusedText(done.message));
        });
    }
    auto *exit = new QPushButton(texts::kExitPlain, this);
    exit->setObjectName(u"BitBtn1"_s);
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(exit);
}

void TitleRefreshWindow::showEvent(QShowEvent *event) {
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // gauges and focus then stay as they were.
    if (!event->spontaneous()) {
        for (QProgressBar *gauge : std::as_const(m_gauges)) gauge->setValue(0);
        m_plans->setFocus();
    }
    CommandWindow::showEvent(event);
}

} // namespace vartash::credits

#include "moc_title_refresh_window.cpp"
