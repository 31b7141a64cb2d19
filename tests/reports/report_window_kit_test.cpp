// The report-window kit driven as a user would: date panel, key panel, states and the reset after the preview.
#include "common/persian_date.h"
#include "reports_fixture.h"
#include "ui/keyboard_layout.h"
#include "ui/report_window_texts.h"
#include "waits.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace vartash;
using namespace vartash::reports::testing;

namespace {

// A report that records what it saw and reports progress as a real one does.
class ProbeWindow : public ui::ReportWindow {
public:
    // The missing-bound policy reaches the walk-all panel alone; the key panel is built without
    // it, so passing it together with walkAll = false has no effect.
    ProbeWindow(ui::WindowContext context, bool walkAll, MissingBound missing = MissingBound::Refuse)
        : ui::ReportWindow(QStringLiteral("TFormProbe"), QStringLiteral("probe"), std::move(context)) {
        if (walkAll) {
            buildWalkAllPanel(nullptr, missing);
        } else {
            KeyPanel panel;
            panel.prompt = QStringLiteral("key");
            panel.label = QStringLiteral("code");
            buildKeyPanel(panel, nullptr);
        }
    }
    // Called by the window during a run, so it can see what a caller cannot: the state and the
    // widgets as they stand mid-run. It returns an empty print rather than nullopt, and that still
    // counts as a result: the preview receives it and the fixture's printed list grows by one.
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override {
        statesSeen << state();
        inputsEnabledWhileComputing = findChild<QPushButton *>(QStringLiteral("BitBtn3"))->isEnabled();
        // The gauge is read straight after the report of 3 out of 4, because the window puts it
        // back to 0 once the preview is over. The value expected is the step count 3, not a
        // percentage of 75.
        progress(3, 4);
        gaugeWhileComputing = findChild<QProgressBar *>(QStringLiteral("Gauge1"))->value();
        seenDates = dates();
        ++runs;
        return ui::ReportPrint{};
    }

    // Gains one entry per run, so comparing it with a one-element list also proves that compute
    // ran exactly once.
    QList<State> statesSeen;
    // The starting values here and in the next field are the opposite of what the checks expect
    // (false and 3), so a compute that never ran cannot pass them.
    bool inputsEnabledWhileComputing = true;
    int gaugeWhileComputing = -1;
    ui::ReportDates seenDates;
    int runs = 0;
};

class ReportWindowKit : public ReportsDatabase {
protected:
    // Qt reports hasFocus() as true only inside the active window, so the focus checks depend on
    // this wait. The fatal assertion leaves just this helper, and the calling test goes on after a
    // failure.
    static void activate(QWidget &window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
    }
};

} // namespace

// Follows one whole run from the keyboard: tick the box, type both dates, and let Enter move from
// the first box to the second and then start the report.
TEST_F(ReportWindowKit, DatePanelEnablesColoursAndWalksWithEnter) {
    ProbeWindow window(context, true);
    window.show();
    activate(window);
    auto *box = window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    auto *from = window.findChild<QLineEdit *>(QStringLiteral("Edit7"));
    auto *to = window.findChild<QLineEdit *>(QStringLiteral("Edit8"));
    ASSERT_TRUE(box && from && to);
    EXPECT_EQ(box->text(), ui::texts::kReportDateBox);
    // Read before anything is clicked, so the request for the Persian layout must come from
    // showing or activating the window.
    EXPECT_EQ(ui::keyboard::lastRequestedLayout(), ui::keyboard::kPersianLayout);
    EXPECT_FALSE(from->isEnabled());
    EXPECT_EQ(from->palette().color(QPalette::Base), QColor(0xc0, 0xc0, 0xc0));

    box->click();
    EXPECT_TRUE(from->isEnabled() && to->isEnabled());
    EXPECT_EQ(to->palette().color(QPalette::Base), QColor(Qt::white));
    // Ticking the box must also move the focus into the first date, so that the user can type at
    // once.
    EXPECT_TRUE(from->hasFocus());
    QTest::keyClicks(from, "05/01/01");
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_TRUE(to->hasFocus());
    // Enter in the first box just moves on. A run started here would have an empty upper bound.
    EXPECT_EQ(window.runs, 0);
    QTest::keyClicks(to, "05/06/31");
    QTest::keyClick(to, Qt::Key_Return);
    // Enter in the last box arms the run instead of computing inside the key press. Armed can
    // therefore be seen here, before waitIdle lets events run and the state passes through
    // Computing back to Idle.
    EXPECT_EQ(window.state(), ui::ReportWindow::State::Armed);
    ASSERT_TRUE(waitIdle(window));
    EXPECT_EQ(window.runs, 1);
    EXPECT_TRUE(window.seenDates.inForce());
    EXPECT_EQ(window.seenDates.from, QStringLiteral("05/01/01"));
    EXPECT_EQ(window.statesSeen, QList<ui::ReportWindow::State>{ui::ReportWindow::State::Computing});
    EXPECT_FALSE(window.inputsEnabledWhileComputing);
    EXPECT_EQ(window.gaugeWhileComputing, 3);
    // Reset after the preview: gauge back to 0, inputs usable, the typed dates kept.
    EXPECT_EQ(window.findChild<QProgressBar *>(QStringLiteral("Gauge1"))->value(), 0);
    EXPECT_TRUE(window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->isEnabled());
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(to->text(), QStringLiteral("05/06/31"));

    box->click(); // unticked: texts stay, boxes greyed
    EXPECT_FALSE(from->isEnabled());
    EXPECT_EQ(from->text(), QStringLiteral("05/01/01"));
}

// Persian digits, Arabic-Indic digits and a four-digit year must all reach compute as 05/03/01,
// while month 13 with day 40 is refused before compute is called.
TEST_F(ReportWindowKit, DatesAreReadByTheDateRuleOrRefusedBeforeAnythingRuns) {
    ProbeWindow window(context, true);
    window.show();
    activate(window);
    window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    auto *from = window.findChild<QLineEdit *>(QStringLiteral("Edit7"));
    auto *to = window.findChild<QLineEdit *>(QStringLiteral("Edit8"));
    // The expected text comes from the date rule itself, for the same bad date as typed below, so
    // a change of wording does not break the comparison.
    const QString refusal = checkPersianDate(u"05/13/40").message;
    struct Case {
        QString typed;
        QString read; // empty: refused
    };
    for (const Case &c : QList<Case>{{QStringLiteral("05/03/01"), QStringLiteral("05/03/01")},
                                     {QStringLiteral("۰۵/۰۳/۰۱"), QStringLiteral("05/03/01")},
                                     {QStringLiteral("٠٥/٠٣/٠١"), QStringLiteral("05/03/01")},
                                     {QStringLiteral("1405/03/01"), QStringLiteral("05/03/01")},
                                     {QStringLiteral("05/13/40"), QString()}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // One window serves all the cases and its counter keeps growing, so each case compares
        // with the count it started from.
        const int runs = window.runs;
        messages.clear();
        from->setText(c.typed);
        // The upper bound is valid in each case and written in Persian digits, so a refusal can
        // come only from the first box, and the accepted cases also prove that this box is
        // converted.
        to->setText(QStringLiteral("۰۵/۰۵/۱۸"));
        if (c.read.isEmpty()) answerMessage();
        window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        ASSERT_TRUE(waitIdle(window));
        if (c.read.isEmpty()) {
            EXPECT_EQ(messages, QStringList{refusal});
            EXPECT_EQ(window.runs, runs);
            EXPECT_EQ(from->text(), c.typed); // kept for correcting
            EXPECT_EQ(window.focusWidget(), from);
        } else {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(window.runs, runs + 1);
            EXPECT_EQ(window.seenDates.from, c.read);
            EXPECT_EQ(window.seenDates.to, QStringLiteral("05/05/18"));
        }
    }

    // Enter on a refused "to" date shows its message once and starts nothing; the text stays.
    from->setText(QStringLiteral("05/03/01"));
    // Enter is handled by the box that receives it, so the focus is moved to the upper bound
    // first, as it would be for a user who typed there.
    to->setFocus();
    to->setText(QStringLiteral("05/13/40"));
    const int runs = window.runs;
    messages.clear();
    answerMessage();
    QTest::keyClick(to, Qt::Key_Return);
    // A run armed anyway would have started by the time its start timer is over.
    auto *start = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    // Both conditions are needed: the timer may be idle before the message has appeared, and the
    // message alone does not show that no start is still pending.
    EXPECT_TRUE(vartash::testing::waitUntil([&] { return !messages.isEmpty() && !start->isActive(); }));
    EXPECT_EQ(messages, QStringList{refusal});
    EXPECT_EQ(window.state(), ui::ReportWindow::State::Idle);
    EXPECT_EQ(window.runs, runs);
    EXPECT_EQ(to->text(), QStringLiteral("05/13/40"));
}

// With the box ticked and one bound empty, the default policy refuses and puts the focus in the
// empty box, while CountAllLines runs as though no dates were asked for.
TEST_F(ReportWindowKit, MissingBoundIsRefusedWithFocusInTheEmptyBox) {
    ProbeWindow window(context, true);
    window.show();
    activate(window);
    window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    auto *from = window.findChild<QLineEdit *>(QStringLiteral("Edit7"));
    auto *to = window.findChild<QLineEdit *>(QStringLiteral("Edit8"));
    QTest::keyClicks(from, "05/01/01");
    // The answer is queued before the click because the message box opens and closes within it:
    // the text is checked on the next line, with no wait in between.
    answerMessage();
    window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    EXPECT_EQ(messages, QStringList{ui::texts::kReportDatePrompt});
    EXPECT_EQ(window.focusWidget(), to);
    EXPECT_EQ(window.state(), ui::ReportWindow::State::Idle);
    auto *start = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    // Without this wait the count of 0 would prove little, since a run starts from the timer and
    // not inside the click.
    EXPECT_TRUE(vartash::testing::waitUntil([start] { return !start->isActive(); }));
    EXPECT_EQ(window.runs, 0);

    // A window that counts every line instead starts without the date window.
    ProbeWindow lenient(context, true, ui::ReportWindow::MissingBound::CountAllLines);
    lenient.show();
    activate(lenient);
    lenient.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    // Both bounds are still empty although the box is ticked, so the dates handed to compute must
    // not be in force.
    lenient.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    ASSERT_TRUE(waitIdle(lenient));
    EXPECT_EQ(lenient.runs, 1);
    EXPECT_FALSE(lenient.seenDates.inForce());
}

// BitBtn1 empties both dates but leaves the window open and the boxes usable, as the focus in the
// first one shows. Escape empties them and hides the window as well.
TEST_F(ReportWindowKit, NewAndCancelEmptyTheDatesAndEscCancels) {
    ProbeWindow window(context, true);
    window.show();
    activate(window);
    window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    auto *from = window.findChild<QLineEdit *>(QStringLiteral("Edit7"));
    auto *to = window.findChild<QLineEdit *>(QStringLiteral("Edit8"));
    from->setText(QStringLiteral("05/01/01"));
    to->setText(QStringLiteral("05/02/01"));
    window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    EXPECT_TRUE(from->text().isEmpty() && to->text().isEmpty());
    EXPECT_TRUE(from->hasFocus());

    // One date is filled in again so that the emptying done by Escape can be told from the one
    // done by the button.
    to->setText(QStringLiteral("05/02/01"));
    QTest::keyClick(to, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(to->text().isEmpty());
    EXPECT_EQ(window.runs, 0);
}

// Unlike the date panel, the key panel computes within the key press: the count is already 1 and
// the state Idle right after Enter, with no waitIdle between.
TEST_F(ReportWindowKit, KeyPanelDoesNothingWithoutAKeyAndRunsAtOnceWithOne) {
    ProbeWindow window(context, false);
    window.show();
    activate(window);
    auto *key = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    ASSERT_TRUE(key);
    EXPECT_TRUE(window.findChild<QLineEdit *>(QStringLiteral("DBEdit9"))->isReadOnly());
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->text(), ui::texts::kReportKeyAccept);
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(window.runs, 0);
    QTest::keyClicks(key, "12");
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(window.runs, 1);
    EXPECT_EQ(window.state(), ui::ReportWindow::State::Idle);
    // The focus returns to the key, so the next one can be typed without the mouse.
    EXPECT_TRUE(key->hasFocus());
    // F1 without a registered pick list does nothing.
    window.findChild<QPushButton *>(QStringLiteral("BitBtn12"))->click();
    EXPECT_EQ(window.runs, 1);
}
