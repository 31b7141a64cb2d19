// Absorption in notified credits: which rows are written, the legacy numbering with its date rule, the print by
// plan and project, and the engine against a line-by-line evaluation of the three passes.
#include "common/legacy_numbering.h"
#include "notifications/notification_texts.h"
#include "notifications/notified_absorption/notified_absorption_rules.h"
#include "notifications/notified_absorption/notified_absorption_window.h"
#include "notifications_fixture.h"
#include "report/report_layout.h"
#include "ui/report_window_texts.h"
#include "waits.h"

#include <QCheckBox>

using namespace notifications_test;
using namespace vartash::notifications;

namespace notifications_test {

// Starts with one source (2), one plan (A) of that source and one project (P1) of that plan. Tests
// add notifications with notify() and payment lines with line(), start the window with run(), then
// read the stored figures with paid() and the printed ones with footers().
class NotifiedAbsorption : public NotificationsDb {
protected:
    void SetUp() override {
        // Comes first, because the inserts below need the open database.
        NotificationsDb::SetUp();
        insert(QStringLiteral("Manb"), {{"Cod", 2}, {"Manb", QStringLiteral("ملي")}});
        insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("A")}, {"cod", QStringLiteral("2")}});
        insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("P1")},
                                              {"tarh", QStringLiteral("A")},
                                              {"shahrstan", QStringLiteral("ساري")}});
    }
    // Leaves jam_pardakht unset, so a test can tell whether a run wrote to the notification. The
    // title is made from the project code, which lets the expected footers spell it out.
    void notify(const QString &plan, const QString &project, qint64 credit, qint64 received,
                const QString &source = QStringLiteral("2")) {
        insert(QStringLiteral("zir_form_ablagh"), {{"tarh", plan},
                                                   {"proje", project},
                                                   {"manb", source},
                                                   {"onvan_proje", QStringLiteral("پروژه ") + project},
                                                   {"jam_atbar", credit},
                                                   {"jam_daryafti", received}});
    }
    // The default date lies inside the window 05/01/01 to 05/12/29 that the numbering test uses,
    // so a line without a date of its own counts there.
    void line(const QString &plan, const QString &project, const QString &source, double code, qint64 amount,
              const QString &date = QStringLiteral("05/03/01")) {
        insert(QStringLiteral("zir_form_sabt_hazina"), {{"barname", plan},
                                                        {"proje", project},
                                                        {"manb", source},
                                                        {"cod", code},
                                                        {"mablag", amount},
                                                        {"tarikh", date}});
    }
    void run(bool tick = false, const QString &from = {}, const QString &to = {}) {
        // The cast is unchecked and relies on this key being registered with this window type.
        auto *window = static_cast<NotifiedAbsorptionWindow *>(registry->window(kNotifiedAbsorptionWindow));
        window->show();
        auto *box = child<QCheckBox>(window, QStringLiteral("CheckBox1"));
        // A click toggles the box, so it is clicked only when its state differs from the one
        // wanted. This keeps a second run in the same test independent of the first.
        if (box->isChecked() != tick) box->click();
        // Both dates are set on each run, so none is left over from an earlier one.
        child<QLineEdit>(window, QStringLiteral("Edit7"))->setText(from);
        child<QLineEdit>(window, QStringLiteral("Edit8"))->setText(to);
        click(window, QStringLiteral("BitBtn3"));
        // The run goes on after the click returns. Without waiting for Idle, a test could read the
        // tables before the figures are written.
        EXPECT_TRUE(vartash::testing::waitUntil([&] { return window->state() == ui::ReportWindow::State::Idle; }));
    }
    // The expected lists in the tests follow this column order, and the fifth figure is the sum of
    // the four before it: {0, 4, 0, 30, 34}.
    QList<qint64> paid(const QString &table, const QString &where) {
        QList<qint64> out;
        for (const char *column : {"t_p", "p_p", "a_h", "h_g", "jam_pardakht"})
            out << amountFromVariant(value(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where)));
        return out;
    }
    // The cells of each group footer printed, their texts sorted.
    QList<QStringList> footers() const {
        // Needs at least one print, as back() on an empty vector is undefined. Tests therefore
        // assert the size of printed first.
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        // Collected by band instance over all pages, so the cells of one footer stay together and
        // two footers never mix. Empty cells are skipped, so a blank figure is simply absent from
        // the list.
        QMap<int, QStringList> byInstance;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements)
                if (e.band == report::BandKind::GroupFooter && !e.text.isEmpty()) byInstance[e.bandInstance] << e.text;
        QList<QStringList> out = byInstance.values();
        // Sorting takes the position of the cells out of the comparison. cells() sorts the
        // expected texts in the same way, and both sides must do so.
        for (QStringList &footer : out) footer.sort();
        return out;
    }
    static QStringList cells(QStringList texts) {
        texts.sort();
        return texts;
    }
    // A member, so it is in place before SetUp and for the whole test. Its texts() are what the
    // refused run is checked against.
    ui::testing::ModalCatcher modals;
};

} // namespace notifications_test

TEST_F(NotifiedAbsorption, OnlyNotificationsWithTheirProjectRowWriteAndAProjectPrintsOnce) {
    notify(QStringLiteral("A"), QStringLiteral("P1"), 100, 40);
    notify(QStringLiteral("A"), QStringLiteral("P1"), 50, 10);
    notify(QStringLiteral("A"), QStringLiteral("X9"), 7, 0); // no project row under plan A
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 1, 30);
    // Counts for P1, which gathers lines by project alone, but neither for plan A nor for source
    // 2.
    line(QStringLiteral("B"), QStringLiteral("P1"), QStringLiteral("8"), 5, 4); // the project's lines in every plan
    // X9 has no row in list_proje to write to, yet this line still adds to plan A and source 2: 30
    // + 1000 = 1030.
    line(QStringLiteral("A"), QStringLiteral("X9"), QStringLiteral("2"), 1, 1000);
    run();
    ASSERT_EQ(printed.size(), 1u);
    // Code 1 falls under h_g with 30 and code 5 under p_p with 4, together 34.
    EXPECT_EQ(paid(QStringLiteral("list_proje"), QStringLiteral("cod_proje = 'P1'")), (QList<qint64>{0, 4, 0, 30, 34}));
    // The plan row sees the lines of plan A, those of X9 included; the source those of source 2.
    EXPECT_EQ(paid(QStringLiteral("Tarh"), QStringLiteral("tarh = 'A'")), (QList<qint64>{0, 0, 0, 1030, 1030}));
    EXPECT_EQ(paid(QStringLiteral("Manb"), QStringLiteral("Cod = 2")), (QList<qint64>{0, 0, 0, 1030, 1030}));
    // The run writes payments to the project, plan and source rows, while the notifications
    // themselves stay untouched.
    EXPECT_EQ(value("SELECT COUNT(*) FROM zir_form_ablagh WHERE jam_pardakht IS NOT NULL").toInt(), 0);

    const QList<QStringList> printedFooters = footers();
    // Project P1 once with both notifications, its credit again as allocation; X9 without payments; plan A.
    EXPECT_EQ(printedFooters.size(), 3);
    // Credit 100 + 50 = 150 and received 40 + 10 = 50. The payments 4 and 30 make 34, which leaves
    // 150 - 34 = 116. The two zero figures print blank and so are missing here.
    EXPECT_TRUE(printedFooters.contains(cells({"P1", "پروژه P1", "ساري", "150", "150", "50", "4", "30", "34", "116"})));
    // The three sevens are credit, allocation and remainder. Its line of 1000 does not show here,
    // though plan A's row counts it.
    EXPECT_TRUE(printedFooters.contains(cells({"X9", "پروژه X9", "7", "7", "7"})));
}

TEST_F(NotifiedAbsorption, LegacyNumberingWithTheDateWindow) {
    notify(QStringLiteral("A"), QStringLiteral("P1"), 100, 0);
    // The lines dated 04 lie before the window of the first run, while those dated 05 lie inside
    // it.
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 13, 500, QStringLiteral("04/12/01"));
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 14, 80, QStringLiteral("04/12/02"));
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 14, 20, QStringLiteral("05/02/01"));
    // Codes 12 and 15 belong to no figure: both lines are inside the window, yet neither 7 nor 9
    // turns up in either result.
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 12, 7);
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 15, 9);
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 5, 60, QStringLiteral("04/11/01"));
    // Code 13 adds to petty cash and code 14 takes from it: 500 - 80 - 20 = 400. Only the 20 dated
    // inside the window reaches h_g, so the total is 420.
    run(true, QStringLiteral("05/01/01"), QStringLiteral("05/12/29"));
    // Petty cash counts 13 and 14 whatever the date; 14 enters definite expense only inside; 5 outside is out.
    EXPECT_EQ(paid(QStringLiteral("list_proje"), QStringLiteral("cod_proje = 'P1'")),
              (QList<qint64>{400, 0, 0, 20, 420}));
    // Without the window the 60 of code 5 comes in and h_g becomes 80 + 20 = 100, for a total of
    // 560. The figures of the first run are replaced, not added to, or h_g would read 120.
    run(false);
    EXPECT_EQ(paid(QStringLiteral("list_proje"), QStringLiteral("cod_proje = 'P1'")),
              (QList<qint64>{400, 60, 0, 100, 560}));
}

TEST_F(NotifiedAbsorption, ExactlyOneDateIsRefusedAndNothingIsWritten) {
    notify(QStringLiteral("A"), QStringLiteral("P1"), 100, 0);
    line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 1, 30);
    run(true, QStringLiteral("05/01/01"), QString());
    // Comparing the whole list also proves that no second message appeared.
    EXPECT_EQ(modals.texts(), QStringList{ui::texts::kReportDatePrompt});
    EXPECT_TRUE(printed.empty());
    // No seeded row sets this column, so NULL shows that not even a zero was written.
    EXPECT_TRUE(value("SELECT jam_pardakht FROM list_proje").isNull());
}

TEST_F(NotifiedAbsorption, LastLineWithoutPlanGivesZerosAndEngineMatchesALineByLineWalk) {
    insert(QStringLiteral("Manb"), {{"Cod", 3}, {"Manb", QStringLiteral("استاني")}});
    insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("B")}, {"cod", QStringLiteral("3")}});
    insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("P2")}, {"tarh", QStringLiteral("B")}});
    insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("P3")}, {"tarh", QStringLiteral("B")}});
    // Every project, plan and source compared below has a notification, because only notified keys
    // are written. The amount 1 itself plays no part in the payments.
    notify(QStringLiteral("A"), QStringLiteral("P1"), 1, 0);
    notify(QStringLiteral("B"), QStringLiteral("P2"), 1, 0, QStringLiteral("3"));
    notify(QStringLiteral("B"), QStringLiteral("P3"), 1, 0, QStringLiteral("3"));
    const QList<double> codes{1, 2, 5, 6, 9, 10, 13, 14, 16, 22, 31, 35, 36};
    // Every third line in source 3, the rest in source 2, each with its own amount.
    int n = 0;
    for (const QString &project : {QStringLiteral("P1"), QStringLiteral("P2")}) {
        for (double code : codes) {
            // The source is independent of the plan, so both plans hold lines of both sources and
            // a mix-up of the passes would show. The 26 lines split into 9 of source 3 and 17 of
            // source 2.
            const QString source = n % 3 == 0 ? QStringLiteral("3") : QStringLiteral("2");
            ++n;
            // n is already raised here, so the amounts run from 17 to 192 without repeating. A
            // line counted twice, dropped or put under the wrong figure then changes a result.
            line(project == QStringLiteral("P1") ? QStringLiteral("A") : QStringLiteral("B"), project, source, code,
                 10 + 7 * n);
        }
    }
    // This line alone would give P3 a payment of 99. It must be stored before the next one, whose
    // missing plan decides the result only because it comes last by ID.
    line(QStringLiteral("B"), QStringLiteral("P3"), QStringLiteral("3"), 1, 99);
    line(QString(), QStringLiteral("P3"), QStringLiteral("3"), 2, 5); // the last line of P3 has no plan
    run();

    // The same three passes line by line.
    const auto walk = [this](const QString &column, const QString &key) {
        LegacyPaidAccumulator acc;
        QSqlQuery q(db);
        // The order by ID decides which line is the last, and so whether the key gets its figures
        // or none.
        q.prepare(QStringLiteral("SELECT cod, mablag, barname FROM zir_form_sabt_hazina WHERE %1 = ? ORDER BY ID")
                      .arg(column));
        q.addBindValue(key);
        EXPECT_TRUE(q.exec());
        QString lastPlan;
        while (q.next()) {
            acc.add(q.value(0).toDouble(), q.value(1).toLongLong());
            lastPlan = q.value(2).toString();
        }
        // Only the plan of the last line counts: if it is empty, the sums of all lines before it
        // are dropped as well.
        const PaidAmounts p = lastPlan.isEmpty() ? PaidAmounts{} : acc.result();
        // Same order as the columns in paid(), so the two lists can be compared directly.
        return QList<qint64>{p.t_p, p.p_p, p.a_h, p.h_g, p.jam_pardakht()};
    };
    EXPECT_EQ(paid(QStringLiteral("list_proje"), QStringLiteral("cod_proje = 'P1'")),
              walk(QStringLiteral("proje"), QStringLiteral("P1")));
    EXPECT_EQ(paid(QStringLiteral("list_proje"), QStringLiteral("cod_proje = 'P2'")),
              walk(QStringLiteral("proje"), QStringLiteral("P2")));
    // Written out rather than walked, so the rule of the last line is checked against fixed
    // numbers: zeros, though 99 + 5 was paid.
    EXPECT_EQ(paid(QStringLiteral("list_proje"), QStringLiteral("cod_proje = 'P3'")), (QList<qint64>{0, 0, 0, 0, 0}));
    EXPECT_EQ(paid(QStringLiteral("Tarh"), QStringLiteral("tarh = 'A'")),
              walk(QStringLiteral("barname"), QStringLiteral("A")));
    EXPECT_EQ(paid(QStringLiteral("Tarh"), QStringLiteral("tarh = 'B'")),
              walk(QStringLiteral("barname"), QStringLiteral("B")));
    EXPECT_EQ(paid(QStringLiteral("Manb"), QStringLiteral("Cod = 2")),
              walk(QStringLiteral("manb"), QStringLiteral("2")));
    // The line without a plan is also the last one of source 3, so the walk returns the empty
    // amounts here too.
    EXPECT_EQ(paid(QStringLiteral("Manb"), QStringLiteral("Cod = 3")),
              walk(QStringLiteral("manb"), QStringLiteral("3")));
}

// Whatever refuses the run (a key's payments past 64 bits, a figure wider than its column, a footer or the totals
// line past 64 bits) refuses it before any row is written, naming the key as the print heads it.
TEST_F(NotifiedAbsorption, ARefusalNamesThePrintsKeyAndNothingIsWritten) {
    // Gives the totals case a second plan, so that its overflow can arise across plans and not
    // within one.
    insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("B")}, {"cod", QStringLiteral("2")}});
    insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("P2")}, {"tarh", QStringLiteral("B")}});
    // One fits, as the largest qint64 is about 9.22e18, but two make 1e19.
    constexpr qint64 half = 5'000'000'000'000'000'000; // two of them pass 64 bits
    // Two make 1.2e18, which fits 64 bits but has 19 digits, so only the column limit can refuse
    // it.
    constexpr qint64 wide = 600'000'000'000'000'000;   // two of them pass the 18 digits of a column
    struct Case {
        const char *name;
        std::function<void()> fill;
        QString named;   // the key as the refusal names it
        QString figure;  // the heading of the refused figure
        QString because; // past 64 bits or past the column
    };
    const QString past64 = QStringLiteral("بزرگترين عدد"), pastColumn = QStringLiteral("18 رقم");
    const QList<Case> cases = {
        {"a project's payments",
         [&] {
             // The notification is what brings P1 into the run. Both lines have code 1, so they
             // meet in a single figure.
             notify(QStringLiteral("A"), QStringLiteral("P1"), 1, 0);
             line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 1, half);
             line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 1, half);
         },
         QStringLiteral("شماره پروژه «P1»"), QStringLiteral("پرداختي"), past64},
        {"a written figure",
         [&] {
             notify(QStringLiteral("A"), QStringLiteral("P1"), 1, 0);
             line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 1, wide);
             line(QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("2"), 1, wide);
         },
         QStringLiteral("شماره طرح «A» شماره پروژه «P1»"), QStringLiteral("هزينه قطعي"), pastColumn},
        {"a plan's footer",
         [&] {
             // Each project's credit fits by itself, and only their sum in plan A overflows.
             notify(QStringLiteral("A"), QStringLiteral("P1"), half, 0);
             notify(QStringLiteral("A"), QStringLiteral("X9"), half, 0);
         },
         QStringLiteral("در شماره طرح «A»؛"), QStringLiteral("اعتبار"), past64},
        {"the totals line",
         [&] {
             // The two halves lie in different plans, so each plan's footer still fits and the
             // first sum to overflow is the one over all plans.
             notify(QStringLiteral("A"), QStringLiteral("P1"), 0, half);
             notify(QStringLiteral("B"), QStringLiteral("P2"), 0, half);
         },
         QStringLiteral("«جمع»"), QStringLiteral("دريافتي"), past64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case filled in. The three written tables are left alone, since
        // a refused run must have left them untouched, and the check at the end of the loop covers
        // them.
        value(QStringLiteral("DELETE FROM zir_form_ablagh"));
        value(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        c.fill();
        QString error;
        // Calls the rules without the window, so the refusal comes back in error and not as a
        // message.
        EXPECT_FALSE(NotifiedAbsorptionRules::run(db, {}, {}, &error));
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.figure)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.because)) << error.toStdString();
        // The message must also tell the user that nothing was stored, which the counts below
        // confirm.
        EXPECT_TRUE(error.contains(QStringLiteral("چيزي ثبت نشد"))) << error.toStdString();
        // The seeded rows leave both columns NULL, so any value found, even a zero, comes from the
        // run.
        for (const char *table : {"list_proje", "Tarh", "Manb"})
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE t_p IS NOT NULL OR jam_pardakht IS NOT NULL")
                                .arg(QLatin1String(table)))
                          .toInt(),
                      0)
                << table;
    }
}
