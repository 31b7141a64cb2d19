// Pictures of the analysis windows for a look by eye (opt-in).
#include "analysis_fixture.h"
#include "reports/analysis/contract_remainders_window.h"
#include "reports/analysis/expense_codes_window.h"
#include "reports/analysis/project_checks_window.h"
#include "reports/analysis/yearly_analysis_window.h"
#include "ui/app_style.h"

using namespace vartash;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

// Saves a PNG of each of four analysis windows into the folder named by VARTASH_SCREENSHOT, and
// skips itself when that variable is unset or empty. The style and two sample expense lines come
// before the windows are built; each window is then shown, given time to paint, grabbed and
// hidden.
class AnalysisScreens : public AnalysisDatabase {};

TEST_F(AnalysisScreens, Screenshot) {
    const QString folder = qEnvironmentVariable("VARTASH_SCREENSHOT");
    if (folder.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a folder to take them";
    ui::applyApplicationStyle(*qApp);
    line({{"proje", "P1"}, {"cod", 91}, {"mablag", 1500000}});
    line({{"proje", "P1"}, {"cod", 1}, {"mablag", 25000000}});
    YearlyAnalysisWindow yearly(analysis);
    yearly.applyOpenOptions({true, false, {{"mode", "project"}, {"proje", "P1"}, {"onvan_proje", "پروژه نمونه"}}});
    ProjectChecksWindow checks(context);
    ContractRemaindersWindow remainders(analysis);
    ExpenseCodesWindow codes(context);
    const QList<QPair<QWidget *, QString>> windows = {
        {&yearly, "TForm89"}, {&checks, "TForm113"}, {&remainders, "TForm145"}, {&codes, "TForm95"}};
    for (const auto &[window, name] : windows) {
        window->show();
        // Runs the event loop for 100 ms so that pending layout and paint events are handled
        // before the grab.
        QTest::qWait(100);
        // QPixmap::save does not create folders, so a folder that does not exist fails here.
        EXPECT_TRUE(window->grab().save(folder + "/" + name + ".png"));
        window->hide();
    }
}
