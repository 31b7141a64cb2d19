// The handover-status list windows driven as the main window and a user drive them: 15/6's choice and close, 15/7
// running itself once in the order handed to it, 15/11's typed dates and choice.
#include "contracts/contract_texts.h"
#include "contracts/handover_lists/handover_lists_texts.h"
#include "handover_lists_fixture.h"
#include "ui/app_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace contracts_test;
using namespace vartash::contracts;
using vartash::ui::testing::child;
using vartash::ui::testing::ModalCatcher;

namespace {

// Puts the three list windows on the base fixture's registry, so that tests reach them by name.
// They share one context, so their prints all arrive in printed, in the order they were made.
class ListWindows : public ListsDb {
protected:
    void SetUp() override {
        ListsDb::SetUp();
        // The factories below copy the context, so it may go out of scope when SetUp() returns.
        const ContractReportContext context = listsContext();
        registry->registerWindow(UndeliveredListWindow::kName,
                                 [context](ui::WindowRegistry &) { return new UndeliveredListWindow(context); });
        registry->registerWindow(PrepaymentDebtWindow::kName,
                                 [context](ui::WindowRegistry &) { return new PrepaymentDebtWindow(context); });
        registry->registerWindow(WorksListWindow::kName,
                                 [context](ui::WindowRegistry &) { return new WorksListWindow(context); });
    }
    // Opens 15/7 as the main window's item does and lets its timer's run happen.
    PrepaymentDebtWindow *runDebts(const QString &order) {
        // The order travels in the open options as the value for Edit1. run() is then called
        // directly instead of waiting for the timer, so the print is there when this returns.
        ui::OpenOptions options;
        options.values.insert(ui::openkeys::kValues, QVariantMap{{u"Edit1"_s, order}});
        registry->open(PrepaymentDebtWindow::kName, options);
        auto *window = registry->windowAs<PrepaymentDebtWindow>(PrepaymentDebtWindow::kName);
        window->run();
        return window;
    }
};

} // namespace

// Opening the window arms the timer; the run prints, closes the window and stops the timer. The
// balances are 100 for D1, 300 for D2 and 100 - 100 = 0 for D3.
TEST_F(ListWindows, debtListRunsOnceWhenShownInTheOrderHandedToItAndCloses) {
    row(u"D1"_s, texts::kStatusProvisional, u"85/01/01"_s, {{u"onvan_sharkat"_s, u"ب"_s}});
    row(u"D2"_s, texts::kStatusArticle46, u"85/01/01"_s, {{u"onvan_sharkat"_s, u"الف"_s}});
    row(u"D3"_s, texts::kStatusArticle48, u"85/01/01"_s);
    line(u"D1"_s, 12, 100);
    line(u"D2"_s, 66, 300);
    line(u"D3"_s, 12, 100);
    line(u"D3"_s, 13, 100); // exactly 0: not listed

    auto *window = registry->windowAs<PrepaymentDebtWindow>(PrepaymentDebtWindow::kName);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), u"TForm150"_s);
    EXPECT_EQ(window->windowTitle(), ui::kSelfRunningCaption);
    auto *worker = child<ThreadWorker>(window, u"ThreadWorker12"_s);
    EXPECT_EQ(worker->speed(), ThreadWorker::Priority::TimeCritical);
    EXPECT_TRUE(worker->onEndExecute);
    auto *timer = child<QTimer>(window, u"Timer1"_s);

    ui::OpenOptions options;
    options.values.insert(ui::openkeys::kValues, QVariantMap{{u"Edit1"_s, u"2"_s}});
    registry->open(PrepaymentDebtWindow::kName, options);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 400);
    // Opening alone prints nothing; the list comes with the run.
    EXPECT_TRUE(printed.empty());
    window->run();
    // Gives posted events their turn before the count, so that a second run started that way would
    // show up as two prints.
    QCoreApplication::processEvents();
    ASSERT_EQ(printed.size(), 1u); // the worker never starts a second run
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(timer->isActive());
    // Order 2 goes by company, الف before ب, so D2 leads.
    EXPECT_EQ(printedColumn(u"garardad"_s), (QStringList{u"D2"_s, u"D1"_s}));
    EXPECT_TRUE(printedTexts().contains(texts::kDebtsTitle));

    // The closed window can be opened again and takes the new order: 1 goes by contract number, so
    // D1 leads.
    runDebts(u"1"_s);
    EXPECT_EQ(printedColumn(u"garardad"_s), (QStringList{u"D1"_s, u"D2"_s}));
}

// The choice governs the print and not the run: t4 is marked even when no radio button is set.
TEST_F(ListWindows, undeliveredListWithNeitherChoiceMarksShowsNothingAndCloses) {
    const qint64 id = row(u"U1"_s, texts::kStatusProvisional, u"85/01/01"_s);
    auto *window = registry->window(UndeliveredListWindow::kName);
    EXPECT_EQ(child<ThreadWorker>(window, u"ThreadWorker12"_s)->speed(), ThreadWorker::Priority::TimeCritical);
    window->show();
    EXPECT_FALSE(child<QRadioButton>(window, u"RadioButton1"_s)->isChecked());
    EXPECT_FALSE(child<QRadioButton>(window, u"RadioButton2"_s)->isChecked());
    child<QPushButton>(window, u"BitBtn3"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(id, u"t4"_s), kListed);
    EXPECT_TRUE(printed.empty());
    EXPECT_FALSE(window->isVisible());
}

// The debt run goes first so that U2 already carries its mark in t4 when the undelivered list
// runs. That list must still leave U2 out because of its status, and print the two source rows of
// U1 once.
TEST_F(ListWindows, undeliveredListPrintsItsOwnChoicesNotThoseOfTheDebtList) {
    row(u"U1"_s, texts::kStatusProvisional, u"85/01/01"_s, {{u"manb"_s, u"1"_s}});
    row(u"U1"_s, texts::kStatusProvisional, u"85/01/01"_s, {{u"manb"_s, u"2"_s}});
    row(u"U2"_s, texts::kStatusArticle46, u"85/01/01"_s); // chosen by the debt list
    line(u"U2"_s, 12, 100);
    runDebts(u"1"_s);
    // Confirms the starting point: the debt list did choose U2, and U1, which has no expense
    // lines, is not in it.
    ASSERT_EQ(printedColumn(u"garardad"_s), QStringList{u"U2"_s});

    auto *window = registry->window(UndeliveredListWindow::kName);
    // RadioButton1 comes last because printedTexts() reads the latest print, and the title and
    // report number below are looked for in that layout.
    for (const QString &choice : {u"RadioButton2"_s, u"RadioButton1"_s}) {
        // Accepting closes the window, so each round has to show it again.
        window->show();
        child<QRadioButton>(window, choice)->click();
        child<QPushButton>(window, u"BitBtn3"_s)->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(printedColumn(u"garardad"_s), QStringList{u"U1"_s}) << choice.toStdString();
    }
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(texts::kUndeliveredTitle));
    EXPECT_TRUE(texts.contains(texts::kUndeliveredNumber));
    // The choice stays for the next run.
    EXPECT_TRUE(child<QRadioButton>(window, u"RadioButton1"_s)->isChecked());
}

// W1 has no date and W2 falls on 90/01/01, so the two sets of dates accepted below each pick a
// different contract.
TEST_F(ListWindows, worksListTakesTypedDatesAndStaysOpen) {
    row(u"W1"_s, QString(), u""_s, {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"پيمانكار"_s}});
    row(u"W2"_s, QString(), u"90/01/01"_s, {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"ديگر"_s}});
    line(u"W2"_s, 70, 40);
    auto *window = registry->window(WorksListWindow::kName);
    EXPECT_EQ(window->windowTitle(), texts::kWorksCaption);
    window->show();
    window->activateWindow();
    auto *from = child<QLineEdit>(window, u"Edit1"_s);
    auto *to = child<QLineEdit>(window, u"Edit2"_s);
    auto *accept = child<QPushButton>(window, u"BitBtn3"_s);
    EXPECT_TRUE(child<QRadioButton>(window, u"RadioButton1"_s)->isChecked());

    accept->click(); // empty dates: only the contract with an empty date
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(u"garardad"_s), QStringList{u"W1"_s});
    EXPECT_TRUE(window->isVisible());

    // The date of W2 equals the lower bound, so the range includes its first day. The 40 checked
    // below is the code 70 line of W2.
    from->setText(u"90/01/01"_s);
    to->setText(u"90/12/29"_s);
    accept->click();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printedColumn(u"t_1"_s), QStringList{u"40"_s});
    // The typed dates must also reach the paper, as the range line in the heading.
    const QStringList texts = printedTexts();
    for (const QString &t : {texts::kWorksHeader, u"از تاریخ : 90/01/01 لغایت : 90/12/29"_s, texts::kWorksNumber})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();

    // The dates stay typed, so the choice of layout is the one thing that changes before the third
    // print.
    child<QRadioButton>(window, u"RadioButton2"_s)->click();
    accept->click();
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed.back().reportTemplate.name, u"works_list_sheet"_s);
}

// Saves a picture of each window for a person to look at. Without the variable the test is
// skipped, so ordinary runs write no files.
TEST_F(ListWindows, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a folder to take them";
    ui::applyApplicationStyle(*qApp);
    for (const QString &name : {UndeliveredListWindow::kName, WorksListWindow::kName, PrepaymentDebtWindow::kName}) {
        QWidget *window = registry->window(name);
        window->setFont(ui::persianFont());
        window->show();
        // Gives the window time to paint before the grab, and stays below the 400 ms interval of
        // the debt list's timer.
        QTest::qWait(100);
        // save() returns false when the folder does not exist, which fails the test.
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path) + u"/"_s + name + u".png"_s));
        window->hide();
    }
}
