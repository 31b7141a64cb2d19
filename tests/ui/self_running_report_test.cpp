// The self-running report window: it waits for its timer once shown, runs once, previews and closes; a run that
// stops leaves it open.
#include "ui/self_running_report.h"

#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vartash;

namespace {

// Exercises the report window through a subclass whose compute() yields one figure or nothing, and
// a preview callback that records the figure instead of displaying it. The tests call run()
// themselves rather than wait for the timer.
class CountingReport : public ui::SelfRunningReport {
public:
    CountingReport(ui::WindowContext context, bool succeeds)
        : ui::SelfRunningReport(QStringLiteral("TForm999"), std::move(context), 200), m_succeeds(succeeds) {}
    int computed = 0;

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override {
        // Counted before the outcome is decided, so a stopped run counts too.
        ++computed;
        progress(1, 2);
        if (!m_succeeds) return std::nullopt;
        ui::ReportPrint print;
        print.data.setParameter(QStringLiteral("figure"), 42);
        return print;
    }

private:
    bool m_succeeds;
};

struct Seen {
    std::vector<QVariant> figures;
    // The callback keeps a pointer to this object, so declare Seen before the window that uses it.
    ui::WindowContext context() {
        ui::WindowContext c;
        c.preview = [this](const report::ReportTemplate &, const report::ReportData &data, QWidget *) {
            figures.push_back(data.parameter(QStringLiteral("figure")));
        };
        return c;
    }
};

} // namespace

TEST(SelfRunningReport, ShownItArmsItsTimerRunsOncePreviewsAndCloses) {
    Seen seen;
    CountingReport window(seen.context(), true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("لطفا چند لحظه صبر كنيد ..."));
    auto *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(window.findChildren<QProgressBar *>().size(), 1);

    window.show();
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    // The timer can fire only from an event loop, so showing alone computes nothing.
    EXPECT_EQ(window.computed, 0);
    window.run();
    EXPECT_EQ(window.computed, 1);
    ASSERT_EQ(seen.figures.size(), 1u);
    EXPECT_EQ(seen.figures[0].toInt(), 42);
    EXPECT_FALSE(window.isVisible());
    // run() was called by hand with the timer pending; left active, it could start a second run.
    EXPECT_FALSE(timer->isActive());
    // compute() reported 1 of 2, so 0 means the bar was reset.
    EXPECT_EQ(window.findChild<QProgressBar *>()->value(), 0);
}

TEST(SelfRunningReport, AStoppedRunPreviewsNothingAndLeavesTheWindowOpen) {
    Seen seen;
    CountingReport window(seen.context(), false);
    window.show();
    window.run();
    // Proves compute() was reached, so the missing preview comes from its empty result.
    EXPECT_EQ(window.computed, 1);
    EXPECT_TRUE(seen.figures.empty());
    EXPECT_TRUE(window.isVisible());
}
