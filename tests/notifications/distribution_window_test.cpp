// The distribution windows as a user works them: running sums, find and new-row modes, rights, delete, the keys
// and the printout.
#include "notifications/distribution/distribution_sums.h"
#include "notifications/distribution/distribution_window.h"
#include "notifications/notification_texts.h"
#include "notifications_fixture.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/app_style.h"
#include "ui/pick_list_dialog.h"
#include "ui/kit_texts.h"

#include <QPushButton>

using namespace notifications_test;
using namespace vartash::notifications;

namespace {

class Distribution : public NotificationsDb {
protected:
    void SetUp() override {
        NotificationsDb::SetUp();
        insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("1301")}, {"Nam", QStringLiteral("طرح راه")}});
        insert(QStringLiteral("Manb"), {{"Cod", 2}, {"Manb", QStringLiteral("ملي")}});
        first = insert(QStringLiteral("tozie_tarh"), {{"barname", QStringLiteral("1301")},
                                                      {"manb", QStringLiteral("2")},
                                                      {"shahr01_10100", QStringLiteral("10")},
                                                      {"proje_10100", QStringLiteral("10")}});
        second = insert(QStringLiteral("tozie_tarh"), {{"barname", QStringLiteral("1302")},
                                                       {"manb", QStringLiteral("2")},
                                                       {"mablagh_tarh_30100", QStringLiteral("1234567890")},
                                                       {"shahr05_30100", QStringLiteral("700")},
                                                       {"proje_30100", QStringLiteral("700")}});
    }
    DistributionWindow *open(const QString &name = kCreditDistributionWindow) {
        auto *window = static_cast<DistributionWindow *>(registry->window(name));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 500));
        return window;
    }
    // A key of the window's menu, the window active again after any message.
    static void press(DistributionWindow *window, int key) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 500));
        QTest::keyClick(window, Qt::Key(key));
    }
    static void key(DistributionWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    QVariant stored(qint64 id, const QString &column) {
        return value(QStringLiteral("SELECT %1 FROM tozie_tarh WHERE ID = %2").arg(column).arg(id));
    }
    int rowCount() { return int(rows(QStringLiteral("tozie_tarh")).size()); }

    qint64 first = 0;
    qint64 second = 0;
    ui::testing::ModalCatcher modals;
};

} // namespace

TEST(DistributionSums, EachSumAddsItsOwnCellsAndUnreadableTextsCountZero) {
    QHash<QString, QString> cells;
    cells[countyColumn(3, 3)] = QStringLiteral("5");
    cells[countyColumn(3, 0)] = QStringLiteral("1.5");
    cells[countyColumn(4, 0)] = QStringLiteral("-");
    cells[countyColumn(14, 7)] = QStringLiteral("9");
    cells[planAmountColumn(4)] = QStringLiteral("30");
    const DistributionSums sums = computeDistributionSums([&](const QString &c) { return cells.value(c); });
    EXPECT_EQ(sums.chapterSums[3], 5);
    EXPECT_EQ(sums.chapterSums[0], 0);
    EXPECT_EQ(sums.chapterSums[7], 9);
    EXPECT_EQ(sums.countyTotals[2], 5);
    EXPECT_EQ(sums.countyTotals[13], 9);
    EXPECT_EQ(sums.countiesTotal, 14);
    EXPECT_EQ(sums.planTotal, 30);
    // The cells of later chapters run from county 14 down.
    EXPECT_EQ(countyCellName(1, 0), QStringLiteral("DBEdit1"));
    EXPECT_EQ(countyCellName(14, 1), QStringLiteral("DBEdit15"));
    EXPECT_EQ(countyCellName(1, 1), QStringLiteral("DBEdit28"));
    EXPECT_EQ(countyCellName(14, 7), QStringLiteral("DBEdit99"));
    EXPECT_EQ(countyCellName(1, 7), QStringLiteral("DBEdit112"));
}

TEST_F(Distribution, TypedAmountsUpdateTheSumsAtOnceAndAreStoredOnlyOnSave) {
    DistributionWindow *window = open();
    type(window, countyCellName(3, 3), QStringLiteral("5"));
    EXPECT_EQ(text(window, chapterSumCellName(3)), QStringLiteral("5"));
    EXPECT_EQ(text(window, countyTotalCellName(3)), QStringLiteral("5"));
    EXPECT_EQ(text(window, kCountiesTotalCell), QStringLiteral("15"));
    EXPECT_TRUE(stored(first, QStringLiteral("proje_20100")).isNull());
    type(window, countyCellName(4, 3), QStringLiteral("1.5"));
    EXPECT_EQ(text(window, chapterSumCellName(3)), QStringLiteral("5"));
    type(window, countyCellName(4, 3), QString());
    press(window, Qt::Key_F2);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("proje_20100"))), 5);
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("jam_shahr03"))), 5);
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("jam_kol"))), 15);

    // Sums beyond fifteen digits stay exact plain digits.
    for (int county = 1; county <= kCounties; ++county)
        type(window, countyCellName(county, 0), QStringLiteral("1000000000000000"));
    EXPECT_EQ(text(window, chapterSumCellName(0)), QStringLiteral("14000000000000000"));
    press(window, Qt::Key_F2);
    EXPECT_EQ(stored(first, QStringLiteral("proje_10100")).toString(), QStringLiteral("14000000000000000"));
}

TEST_F(Distribution, FindAndLocateOrCreateNeverStoreTheBlankRow) {
    DistributionWindow *window = open();
    press(window, Qt::Key_F9);
    ASSERT_EQ(window->entryMode(), DistributionWindow::EntryMode::Find);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1301"), true);
    type(window, QStringLiteral("Edit7"), QStringLiteral("99"), true);
    EXPECT_EQ(modals.texts(), QStringList{texts::kFindNotFound});
    EXPECT_EQ(window->entryMode(), DistributionWindow::EntryMode::Find);
    // Moving away in find mode leaves it and stores nothing.
    click(window, QStringLiteral("BitBtn8"));
    EXPECT_EQ(window->entryMode(), DistributionWindow::EntryMode::Browse);
    EXPECT_EQ(rowCount(), 2);

    press(window, Qt::Key_F9);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1302"), true);
    type(window, QStringLiteral("Edit7"), QStringLiteral("2"), true);
    EXPECT_EQ(window->rows()->identity().toLongLong(), second);

    modals.seen.clear();
    press(window, Qt::Key_F5);
    ASSERT_EQ(window->entryMode(), DistributionWindow::EntryMode::NewRow);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1301"), true);
    type(window, QStringLiteral("Edit25"), QStringLiteral("2"), true);
    EXPECT_EQ(window->rows()->identity().toLongLong(), first);
    EXPECT_EQ(rowCount(), 2);

    // A new pair appends a row with its titles, stored by the save.
    press(window, Qt::Key_F5);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1301"), true);
    type(window, QStringLiteral("Edit25"), QStringLiteral("2"), false);
    child<QLineEdit>(window, QStringLiteral("Edit19"))->setText(QStringLiteral("1301"));
    insert(QStringLiteral("Manb"), {{"Cod", 5}, {"Manb", QStringLiteral("ويژه")}});
    type(window, QStringLiteral("Edit25"), QStringLiteral("5"), true);
    EXPECT_EQ(text(window, QStringLiteral("DBEdit146")), QStringLiteral("ويژه"));
    EXPECT_EQ(text(window, QStringLiteral("DBEdit147")), QStringLiteral("طرح راه"));
    type(window, planAmountCellName(0), QStringLiteral("40"));
    press(window, Qt::Key_F2);
    const QList<QSqlRecord> all = rows(QStringLiteral("tozie_tarh"));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.last().value("manb").toString(), QStringLiteral("5"));
    EXPECT_EQ(amountFromVariant(all.last().value("jam_tarh")), 40);
}

TEST_F(Distribution, WithoutTheInsertRightNewAndSaveAreRefusedAndANavigatedEditIsDropped) {
    insertRight = false;
    DistributionWindow *window = open();
    press(window, Qt::Key_F5);
    EXPECT_EQ(window->entryMode(), DistributionWindow::EntryMode::Browse);
    type(window, countyCellName(1, 0), QStringLiteral("77"));
    press(window, Qt::Key_F2);
    EXPECT_EQ(modals.names().count(ui::kAccessRestrictedName), 2);
    press(window, Qt::Key_F3);
    EXPECT_TRUE(modals.texts().contains(ui::texts::kPendingEditDropped));
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("shahr01_10100"))), 10);
    EXPECT_EQ(window->rows()->identity().toLongLong(), second);
}

TEST_F(Distribution, DeleteAsksAndTheOnlyRowCanGo) {
    DistributionWindow *window = open();
    press(window, Qt::Key_F7);
    press(window, Qt::Key_F7);
    EXPECT_EQ(modals.texts(), QStringList(2, texts::kDeleteQuestion));
    EXPECT_EQ(rowCount(), 0);
    press(window, Qt::Key_F7);
    EXPECT_EQ(modals.texts().last(), texts::kNoOtherRecord);
}

TEST_F(Distribution, EnterWalksTheGridAndF1OpensTheSourceList) {
    DistributionWindow *window = open();
    window->cell(planAmountColumn(0))->setFocus();
    for (int i = 0; i < 15; ++i) key(window, Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), window->cell(planAmountColumn(1)));
    window->cell(planAmountColumn(7))->setFocus();
    for (int i = 0; i < 14; ++i) key(window, Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), window->cell(countyColumn(14, 7)));
    key(window, Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), window->cell(countyColumn(14, 7)));
    EXPECT_TRUE(window->cell(countyColumn(14, 7))->styleSheet().contains(QStringLiteral("rgb(255, 255, 166)")));
    EXPECT_TRUE(window->cell(planAmountColumn(7))->styleSheet().contains(QStringLiteral("white")));

    modals.handler = [](QWidget *) { return false; };
    window->cell(QStringLiteral("manb"))->setFocus();
    key(window, Qt::Key_F1);
    EXPECT_EQ(modals.names(), QStringList{QStringLiteral("TForm10")});
}

// The fourteen counties' amounts do not fit one sheet whole: the row prints on a page whose continuation beside
// the chapter columns holds the last counties and the project amounts, each under the heading and signature block.
TEST_F(Distribution, PrintoutShowsTheRowOnAPageAndItsContinuationAndTheWindowReturnsToIt) {
    DistributionWindow *window = open(kAllocationDistributionWindow);
    insert(QStringLiteral("tozie_tarh_takhsis"), {{"barname", QStringLiteral("1")}, {"manb", QStringLiteral("2")}});
    const qint64 printedRow =
        insert(QStringLiteral("tozie_tarh_takhsis"), {{"barname", QStringLiteral("1302")},
                                                      {"manb", QStringLiteral("2")},
                                                      {"mablagh_tarh_30100", QStringLiteral("1234567890")},
                                                      {"shahr05_30100", QStringLiteral("700")},
                                                      {"shahr05_10100", QStringLiteral("0")},
                                                      {"proje_30100", QStringLiteral("800")}});
    window->rows()->refresh();
    window->rows()->last();
    click(window, QStringLiteral("BitBtn12"));
    ASSERT_EQ(printed.size(), 1u);
    const report::ReportDocument document = report::layoutReport(printed.back().reportTemplate, printed.back().data);
    ASSERT_EQ(document.pages.size(), 2);
    EXPECT_TRUE(document.unfitTexts.isEmpty());
    QList<QStringList> texts(2);
    for (int page = 0; page < 2; ++page)
        for (const report::PageElement &e : document.pages.at(page).elements) texts[page] << e.text;
    for (const QStringList &page : texts) {
        EXPECT_TRUE(page.contains(texts::kAllocationHeadline));
        EXPECT_TRUE(page.contains(texts::kBudgetOfficer));
        EXPECT_TRUE(page.contains(QStringLiteral("30100")));
        EXPECT_FALSE(page.contains(QStringLiteral("0")));
    }
    EXPECT_TRUE(texts[0].contains(QStringLiteral("1,234,567,890")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("700")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("800")));
    EXPECT_FALSE(texts[1].contains(QStringLiteral("1,234,567,890")));
    EXPECT_EQ(window->rows()->identity().toLongLong(), printedRow);
}

TEST_F(Distribution, Screenshot) {
    const QString path = qEnvironmentVariable("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    DistributionWindow *window = open();
    window->setFont(ui::persianFont());
    window->rows()->last();
    window->cell(countyColumn(2, 4))->setFocus();
    QTest::qWait(100);
    EXPECT_TRUE(window->grab().save(path));
    click(window, QStringLiteral("BitBtn12"));
    ASSERT_EQ(printed.size(), 1u);
    QString error;
    EXPECT_TRUE(report::exportReport(report::layoutReport(printed.back().reportTemplate, printed.back().data),
                                     report::ExportFormat::Png, path + QStringLiteral(".print.png"), &error))
        << error.toStdString();
}

TEST_F(Distribution, PickedSourceIsTheShownRowsSourceInBrowseAndFindsOrAddsOnlyInNewRowMode) {
    insert(QStringLiteral("Manb"), {{"Cod", 9}, {"Manb", QStringLiteral("ويژه")}});
    DistributionWindow *window = open();
    // The source list accepts its last row (source 9).
    modals.handler = [](QWidget *list) {
        auto *pick = qobject_cast<ui::PickListDialog *>(list);
        if (!pick) return false;
        pick->cursor()->last();
        list->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        return true;
    };
    click(window, QStringLiteral("BitBtn14"));
    EXPECT_EQ(text(window, QStringLiteral("DBEdit145")), QStringLiteral("9"));
    EXPECT_EQ(text(window, QStringLiteral("DBEdit146")), QStringLiteral("ويژه"));
    EXPECT_EQ(window->rows()->identity().toLongLong(), first);
    EXPECT_EQ(rowCount(), 2);

    press(window, Qt::Key_F5); // the pending change of the shown row is cancelled
    type(window, QStringLiteral("Edit19"), QStringLiteral("1301"), true);
    click(window, QStringLiteral("BitBtn14"));
    EXPECT_EQ(window->entryMode(), DistributionWindow::EntryMode::Browse);
    EXPECT_EQ(text(window, QStringLiteral("DBEdit145")), QStringLiteral("9"));
    EXPECT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(stored(first, QStringLiteral("manb")).toString(), QStringLiteral("2"));
}

// The cells take typing only while there is a row to hold it; the exit drops what was not saved without a question,
// and the next showing is open for typing again on the first row.
TEST_F(Distribution, CellsNeedARowAndTheExitDropsTheEditUnasked) {
    value(QStringLiteral("DELETE FROM tozie_tarh"));
    DistributionWindow *window = open();
    EXPECT_FALSE(window->cell(countyColumn(1, 0))->isEnabled());
    EXPECT_FALSE(window->cell(QStringLiteral("barname"))->isEnabled());
    press(window, Qt::Key_F5);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1301"), true);
    type(window, QStringLiteral("Edit25"), QStringLiteral("2"), true);
    ASSERT_TRUE(window->cell(countyColumn(1, 0))->isEnabled());
    type(window, countyCellName(1, 0), QStringLiteral("90"));
    modals.seen.clear();
    press(window, Qt::Key_Escape);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rowCount(), 0);

    const qint64 stored = insert(
        QStringLiteral("tozie_tarh"),
        {{"barname", QStringLiteral("1301")}, {"manb", QStringLiteral("2")}, {"shahr02_10100", QStringLiteral("4")}});
    window = open();
    EXPECT_EQ(window->rows()->identity().toLongLong(), stored);
    type(window, countyCellName(2, 0), QStringLiteral("6"));
    press(window, Qt::Key_F2);
    EXPECT_EQ(amountFromVariant(value(QStringLiteral("SELECT jam_shahr02 FROM tozie_tarh"))), 6);
}

// A window opened to look only finds rows; it starts no blank row, so it shows no error for one.
TEST_F(Distribution, ReadOnlyOpeningFindsButWritesNothing) {
    registry->open(kCreditDistributionWindow, {.readOnly = true});
    auto *window = static_cast<DistributionWindow *>(registry->window(kCreditDistributionWindow));
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(window->cell(countyColumn(1, 0))->isEnabled());
    press(window, Qt::Key_F9);
    EXPECT_EQ(window->entryMode(), DistributionWindow::EntryMode::Find);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1302"), true);
    type(window, QStringLiteral("Edit7"), QStringLiteral("2"), true);
    EXPECT_EQ(window->rows()->identity().toLongLong(), second);
    press(window, Qt::Key_F7);
    press(window, Qt::Key_F2);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(rowCount(), 2);
}
