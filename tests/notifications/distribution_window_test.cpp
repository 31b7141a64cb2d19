// The distribution windows as a user works them: running sums, find and new-row modes, rights, delete, the keys
// and the printout.
#include "notifications/distribution/distribution_sums.h"
#include "notifications/distribution/distribution_window.h"
#include "notifications/notification_texts.h"
#include "keyed_amounts.h"
#include "notifications_fixture.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/app_style.h"
#include "ui/pick_list_dialog.h"
#include "ui/kit_texts.h"
#include "waits.h"

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <optional>

using namespace notifications_test;
using namespace vartash::notifications;
using namespace Qt::StringLiterals;

namespace notifications_test {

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
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        return window;
    }
    // A key of the window's menu, the window active again after any message.
    static void press(DistributionWindow *window, int key) {
        window->activateWindow();
        // The window the keys go to: a box closed over it, tied to it, counts as active with it in the window system
        // until the activation is through.
        EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; },
                                    vartash::testing::kFaultBoundMs));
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

} // namespace notifications_test

TEST(DistributionSums, EachSumAddsItsOwnCells) {
    QHash<QString, qint64> cells;
    cells[countyColumn(3, 3)] = 5;
    cells[countyColumn(4, 0)] = 2;
    cells[countyColumn(14, 7)] = 9;
    cells[planAmountColumn(4)] = 30;
    const DistributionSums sums = computeDistributionSums([&](const QString &c) { return cells.value(c); });
    EXPECT_EQ(sums.chapterSums[3], 5);
    EXPECT_EQ(sums.chapterSums[0], 2);
    EXPECT_EQ(sums.chapterSums[7], 9);
    EXPECT_EQ(sums.countyTotals[2], 5);
    EXPECT_EQ(sums.countyTotals[3], 2);
    EXPECT_EQ(sums.countyTotals[13], 9);
    EXPECT_EQ(sums.countiesTotal, 16);
    EXPECT_EQ(sums.planTotal, 30);
    // The cells of later chapters run from county 14 down.
    EXPECT_EQ(countyCellName(1, 0), QStringLiteral("DBEdit1"));
    EXPECT_EQ(countyCellName(14, 1), QStringLiteral("DBEdit15"));
    EXPECT_EQ(countyCellName(1, 1), QStringLiteral("DBEdit28"));
    EXPECT_EQ(countyCellName(14, 7), QStringLiteral("DBEdit99"));
    EXPECT_EQ(countyCellName(1, 7), QStringLiteral("DBEdit112"));
}

TEST(DistributionSums, ASumBeyondItsColumnIsListedWithItsExactFigure) {
    // Every cell at the largest amount a column holds: the sums pass 64 bits and none is held by its column.
    const DistributionSums full = computeDistributionSums([](const QString &) { return 999'999'999'999'999'999; });
    ASSERT_EQ(full.tooWide.size(), kDistributionChapters + kCounties + 2);
    EXPECT_EQ(full.tooWide.first().column, chapterSumColumn(0));
    EXPECT_EQ(full.tooWide.first().figure, QStringLiteral("13,999,999,999,999,999,986"));
    EXPECT_EQ(full.tooWide.at(kDistributionChapters + kCounties).column, kCountiesTotalColumn);
    EXPECT_EQ(full.tooWide.at(kDistributionChapters + kCounties).figure, QStringLiteral("111,999,999,999,999,999,888"));
    EXPECT_EQ(full.chapterSums[0], 0);
    // Negative cells count the same way; a sum of exactly eighteen digits is held.
    const DistributionSums mixed = computeDistributionSums([](const QString &column) -> qint64 {
        if (column == countyColumn(1, 0) || column == countyColumn(2, 0)) return -999'999'999'999'999'999;
        if (column == countyColumn(1, 1)) return 999'999'999'999'999'999;
        return 0;
    });
    ASSERT_EQ(mixed.tooWide.size(), 1);
    EXPECT_EQ(mixed.tooWide.first().column, chapterSumColumn(0));
    EXPECT_EQ(mixed.tooWide.first().figure, QStringLiteral("-1,999,999,999,999,999,998"));
    EXPECT_EQ(mixed.countyTotals[0], 0);
    EXPECT_EQ(mixed.countiesTotal, -999'999'999'999'999'999);
    EXPECT_EQ(sumTitle(chapterSumColumn(0)), texts::kCellTitle.arg(texts::kHeadProjectsAmount, u"10100"_s));
}

// Two cells of eighteen digits add up to nineteen, more than the sum's column holds: the save is refused naming the
// sum, before the database would refuse the row.
TEST_F(Distribution, ASumTooWideForItsColumnStopsTheSaveByName) {
    DistributionWindow *window = open();
    const QMap<QString, QString> before = storedRow(QStringLiteral("tozie_tarh"), first);
    type(window, countyCellName(1, 0), QStringLiteral("999999999999999999"));
    type(window, countyCellName(2, 0), QStringLiteral("999999999999999999"));
    EXPECT_EQ(text(window, chapterSumCellName(0)), QStringLiteral("1,999,999,999,999,999,998"));
    modals.seen.clear();
    press(window, Qt::Key_F2);
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(modals.texts().first(),
              texts::kSumTooWide.arg(sumTitle(chapterSumColumn(0)), u"1,999,999,999,999,999,998"_s));
    EXPECT_EQ(storedRow(QStringLiteral("tozie_tarh"), first), before);
    // A move stores through the same save: it is refused too and the window stays on the row.
    modals.seen.clear();
    press(window, Qt::Key_F3);
    EXPECT_EQ(modals.texts().size(), 1) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(window->rows()->identity().toLongLong(), first);
    EXPECT_EQ(storedRow(QStringLiteral("tozie_tarh"), first), before);

    // Eighteen digits are held.
    type(window, countyCellName(2, 0), QString());
    modals.seen.clear();
    press(window, Qt::Key_F2);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(first, QStringLiteral("proje_10100")), QVariant(Q_INT64_C(999999999999999999)));
}

TEST_F(Distribution, TypedAmountsUpdateTheSumsAtOnceAndAreStoredOnlyOnSave) {
    DistributionWindow *window = open();
    type(window, countyCellName(3, 3), QStringLiteral("5"));
    EXPECT_EQ(text(window, chapterSumCellName(3)), QStringLiteral("5"));
    EXPECT_EQ(text(window, countyTotalCellName(3)), QStringLiteral("5"));
    EXPECT_EQ(text(window, kCountiesTotalCell), QStringLiteral("15"));
    EXPECT_TRUE(stored(first, QStringLiteral("proje_20100")).isNull());
    // A refused text counts nothing and shows it is refused.
    type(window, countyCellName(4, 3), QStringLiteral("1.5"));
    EXPECT_EQ(text(window, chapterSumCellName(3)), QStringLiteral("5"));
    EXPECT_TRUE(window->cell(countyColumn(4, 3))->styleSheet().contains(QStringLiteral("rgb(255, 205, 205)")));
    type(window, countyCellName(4, 3), QString());
    press(window, Qt::Key_F2);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("proje_20100"))), 5);
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("jam_shahr03"))), 5);
    EXPECT_EQ(amountFromVariant(stored(first, QStringLiteral("jam_kol"))), 15);

    // Sums beyond fifteen digits stay exact, grouped on screen and stored as numbers.
    for (int county = 1; county <= kCounties; ++county)
        type(window, countyCellName(county, 0), QStringLiteral("1000000000000000"));
    EXPECT_EQ(text(window, chapterSumCellName(0)), QStringLiteral("14,000,000,000,000,000"));
    press(window, Qt::Key_F2);
    EXPECT_EQ(stored(first, QStringLiteral("proje_10100")), QVariant(Q_INT64_C(14000000000000000)));
}

// A new row typed as a user on a Persian keyboard types it: every figure is stored as the number it reads as, the
// sums follow, and the printout prints them.
TEST_F(Distribution, FiguresTypedInEveryScriptAreStoredAsNumbersSummedAndPrinted) {
    insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("30508072")}, {"Nam", QStringLiteral("طرح مدارس")}});
    DistributionWindow *window = open();
    press(window, Qt::Key_F5);
    type(window, QStringLiteral("Edit19"), QStringLiteral("30508072"), true);
    type(window, QStringLiteral("Edit25"), QStringLiteral("2"), true);
    ASSERT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
    type(window, countyCellName(1, 0), QStringLiteral("1000"));
    type(window, countyCellName(2, 0), QStringLiteral("2,500"));
    type(window, countyCellName(3, 0), QStringLiteral("۷۰۰"));
    type(window, planAmountCellName(0), QStringLiteral("4,200"));
    EXPECT_EQ(text(window, countyCellName(3, 0)), QStringLiteral("700"));
    EXPECT_EQ(text(window, chapterSumCellName(0)), QStringLiteral("4,200"));
    EXPECT_EQ(text(window, kCountiesTotalCell), QStringLiteral("4,200"));
    EXPECT_EQ(text(window, kPlanTotalCell), QStringLiteral("4,200"));
    EXPECT_EQ(text(window, countyTotalCellName(2)), QStringLiteral("2,500"));
    modals.seen.clear();
    press(window, Qt::Key_F2);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();

    const qint64 id = value(QStringLiteral("SELECT ID FROM tozie_tarh WHERE barname = '30508072'")).toLongLong();
    const QMap<QString, QString> row = storedRow(QStringLiteral("tozie_tarh"), id);
    const QList<QPair<const char *, const char *>> expected{{"shahr01_10100", "integer:1000"},
                                                            {"shahr02_10100", "integer:2500"},
                                                            {"shahr03_10100", "integer:700"},
                                                            {"mablagh_tarh_10100", "integer:4200"},
                                                            {"proje_10100", "integer:4200"},
                                                            {"jam_shahr02", "integer:2500"},
                                                            {"jam_kol", "integer:4200"},
                                                            {"jam_tarh", "integer:4200"},
                                                            {"manb", "text:2"}};
    for (const auto &[column, stored] : expected)
        EXPECT_EQ(row.value(QString::fromLatin1(column)), QString::fromLatin1(stored)) << column;

    click(window, QStringLiteral("BitBtn12"));
    ASSERT_EQ(printed.size(), 1u);
    QStringList texts;
    for (const report::ReportPage &page :
         report::layoutReport(printed.back().reportTemplate, printed.back().data).pages)
        for (const report::PageElement &e : page.elements) texts << e.text;
    for (const char *figure : {"1,000", "2,500", "700"})
        EXPECT_EQ(texts.count(QString::fromLatin1(figure)), 2) << figure;
    // The plan amount with its total, the chapter sum with the counties' total.
    EXPECT_EQ(texts.count(QStringLiteral("4,200")), 4);
}

// Each text typed into an amount cell is stored as the number it reads as, or refused by name with every stored
// column of the row as it was.
TEST_F(Distribution, ATypedAmountIsStoredAsItsNumberOrRefusedWithTheRowUnchanged) {
    DistributionWindow *window = open();
    // The row's sums stored once, so that only what a case types can change it.
    type(window, countyCellName(2, 3), QStringLiteral("3"));
    press(window, Qt::Key_F2);
    const QString cellTitle = texts::kCellTitle.arg(texts::kCountyCaption.arg(1), QStringLiteral("10100"));
    for (const TypedAmountCase &c : kTypedAmountCases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        QMap<QString, QString> expected = storedRow(QStringLiteral("tozie_tarh"), first);
        modals.seen.clear();
        type(window, countyCellName(1, 0), typed);
        press(window, Qt::Key_F2);
        if (c.stored) {
            EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
            const QString number = u"integer:"_s + QString::number(*c.stored);
            for (const char *column : {"shahr01_10100", "proje_10100", "jam_shahr01"})
                expected[QString::fromLatin1(column)] = number;
            expected[u"jam_kol"_s] = u"integer:"_s + QString::number(*c.stored + 3);
            EXPECT_EQ(text(window, chapterSumCellName(0)), formatAmount(*c.stored));
        } else {
            ASSERT_EQ(modals.texts().size(), 1);
            EXPECT_TRUE(modals.texts().first().contains(cellTitle)) << modals.texts().first().toStdString();
            EXPECT_TRUE(modals.texts().first().contains(u"«"_s + typed + u"»"_s));
            EXPECT_EQ(window->focusWidget(), window->cell(countyColumn(1, 0)));
        }
        EXPECT_EQ(storedRow(QStringLiteral("tozie_tarh"), first), expected);
    }
    // A refused text also keeps the window on its row (the refusal of the save has put the cell back: typed again).
    type(window, countyCellName(1, 0), QStringLiteral("12x"));
    press(window, Qt::Key_F3);
    EXPECT_EQ(window->rows()->identity().toLongLong(), first);
    EXPECT_EQ(rowCount(), 2);
}

// In both windows an amount typed key by key keeps every character, a 0 before other digits too: the amount rule
// stores it as its number or refuses it, naming the cell, with nothing stored.
TEST_F(Distribution, AnAmountTypedKeyByKeyInEitherWindowIsStoredOrRefusedByTheCellsName) {
    const qint64 allocation = insert(QStringLiteral("tozie_tarh_takhsis"),
                                     {{"barname", QStringLiteral("1301")}, {"manb", QStringLiteral("2")}});
    const QString cellTitle = texts::kCellTitle.arg(texts::kCountyCaption.arg(1), QStringLiteral("10100"));
    for (const auto &[name, table, id] :
         {std::tuple{kCreditDistributionWindow, u"tozie_tarh"_s, first},
          std::tuple{kAllocationDistributionWindow, u"tozie_tarh_takhsis"_s, allocation}}) {
        DistributionWindow *window = open(name);
        ASSERT_EQ(window->rows()->identity().toLongLong(), id);
        for (const vartash::testing::KeyedAmount &c : vartash::testing::kKeyedAmounts) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE((name + u' ' + typed).toStdString());
            const QMap<QString, QString> before = storedRow(table, id);
            modals.seen.clear();
            type(window, countyCellName(1, 0), typed);
            press(window, Qt::Key_F2);
            if (c.stored) {
                EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
                EXPECT_EQ(storedRow(table, id).value(u"shahr01_10100"_s), u"integer:"_s + QString::number(*c.stored));
            } else {
                EXPECT_EQ(modals.texts(), QStringList{vartash::testing::leadingZeroRefusal(cellTitle, typed)});
                EXPECT_EQ(storedRow(table, id), before);
            }
        }
        press(window, Qt::Key_Escape);
    }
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

    // A source typed on a Persian keyboard, with a leading zero, is source 2.
    press(window, Qt::Key_F9);
    type(window, QStringLiteral("Edit19"), QStringLiteral("1302"), true);
    type(window, QStringLiteral("Edit7"), QStringLiteral("۰۲"), true);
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
    type(window, QStringLiteral("Edit25"), QStringLiteral("۵"), true);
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
    type(window, countyCellName(1, 4), QStringLiteral("۲۵۰۰۰۰۰"));
    press(window, Qt::Key_F2);
    // Reopened, as a user comes back to it: the chapters, the captions and the figures show whole again.
    press(window, Qt::Key_Escape);
    window = open();
    window->rows()->last();
    window->cell(countyColumn(2, 4))->setFocus();
    QTest::qWait(200);
    // Under a window manager on a real display the whole screen with the window's frame; offscreen the window.
    const bool display = QGuiApplication::platformName() == QStringLiteral("xcb");
    EXPECT_TRUE((display ? window->screen()->grabWindow(0) : window->grab()).save(path));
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

// However the grid was scrolled when the window closed (closing also walks the focus through the cells as they
// close), the next showing starts at the grid's beginning, with the chapters and captions whole.
TEST_F(Distribution, ReopenedTheGridShowsFromItsBeginning) {
    DistributionWindow *window = open();
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("gridScroll"));
    auto *body = window->findChild<QScrollArea *>(QStringLiteral("bodyScroll"));
    ASSERT_TRUE(scroll && body);
    QScrollBar *across = scroll->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the grid is wider than the window";
    // Standing on the last county, the grid scrolled to its far end.
    window->cell(countyColumn(14, 0))->setFocus();
    across->setValue(across->maximum());
    press(window, Qt::Key_Escape);
    window = open();
    EXPECT_EQ(across->value(), across->minimum());
    EXPECT_EQ(body->verticalScrollBar()->value(), body->verticalScrollBar()->minimum());
}

// Whether the whole of `widget` shows: shown, and cut off by none of the views it stands in.
bool wholeInView(const QWidget *widget) {
    return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
}

// A user walking a chapter's row to its far counties, by Tab or by Enter, in a window narrower than the grid: only the
// grid moves sideways; the headline, the plan and source fields and the row's chapter stay in sight, the chapter level
// with the cell being typed in.
TEST_F(Distribution, WalkingToTheFarCountiesScrollsOnlyTheGrid) {
    for (const int walkKey : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
        SCOPED_TRACE(walkKey == Qt::Key_Tab ? "Tab" : "Enter");
        DistributionWindow *window = open();
        window->resize(800, 600);
        QCoreApplication::processEvents();
        auto *grid = window->findChild<QScrollArea *>(QStringLiteral("gridScroll"));
        ASSERT_TRUE(grid);
        ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0) << "the grid is wider than the window";
        const int chapter = 2;
        window->cell(planAmountColumn(chapter))->setFocus();
        for (int county = 1; county <= kCounties; ++county) key(window, walkKey);
        QCoreApplication::processEvents();
        QWidget *far = window->cell(countyColumn(kCounties, chapter));
        ASSERT_EQ(window->focusWidget(), far);
        EXPECT_TRUE(wholeInView(far));
        for (const QString &name : {u"Label1"_s, u"DBEdit144"_s, u"DBEdit147"_s, u"DBEdit145"_s}) {
            auto *widget = child<QWidget>(window, name);
            EXPECT_TRUE(wholeInView(widget)) << name.toStdString();
        }
        auto *ordinal = child<QWidget>(window, u"chapter%1"_s.arg(chapter));
        EXPECT_TRUE(wholeInView(ordinal));
        const int middle = ordinal->mapTo(window, ordinal->rect().center()).y();
        const int top = far->mapTo(window, QPoint(0, 0)).y();
        EXPECT_TRUE(middle > top && middle < top + far->height())
            << middle << " outside " << top << "+" << far->height();
        // Back to the row's start, the grid scrolls back with it.
        window->cell(planAmountColumn(chapter))->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(wholeInView(window->cell(planAmountColumn(chapter))));
        press(window, Qt::Key_Escape);
    }
}

// A window opened to look only finds rows; it starts no blank row, so it shows no error for one.
TEST_F(Distribution, ReadOnlyOpeningFindsButWritesNothing) {
    registry->open(kCreditDistributionWindow, {.readOnly = true, .values = {}});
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

namespace notifications_test {

// The credit window on the screen it is given (ctest runs this suite on a 1024x768 screen as well), its first row
// holding a 16-digit figure in every amount, negative in every other chapter: wider than a box shows beside its
// neighbours, so the grid scrolls sideways and its view's edges cut through boxes.
class DistributionOnLaptop : public Distribution {
protected:
    void SetUp() override {
        Distribution::SetUp();
        ui::applyApplicationStyle(*qApp);
        QStringList sets;
        QVariantList figures;
        for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
            const qint64 figure = chapter % 2 ? 1234567890123456 : -1234567890123456;
            QStringList columns{planAmountColumn(chapter)};
            for (int county = 1; county <= kCounties; ++county) columns << countyColumn(county, chapter);
            for (const QString &column : std::as_const(columns)) {
                sets << column + u" = ?"_s;
                figures << figure;
            }
        }
        QSqlQuery update(db);
        update.prepare(u"UPDATE tozie_tarh SET %1 WHERE ID = ?"_s.arg(sets.join(u", "_s)));
        for (const QVariant &figure : std::as_const(figures)) update.addBindValue(figure);
        update.addBindValue(first);
        ASSERT_TRUE(update.exec()) << update.lastError().text().toStdString();
    }
};

// The ink of a text: near black. The boxes' frames, the focus ring and a selection's background are lighter.
bool isInk(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 100;
}

// The first column of `image`, walking from `from` towards `to`, that holds ink within the rows `rows`; nullopt where
// none does.
std::optional<int> firstInk(const QImage &image, int from, int to, std::pair<int, int> rows) {
    const int step = to >= from ? 1 : -1;
    for (int x = from; x != to + step; x += step)
        for (int y = rows.first; y <= rows.second; ++y)
            if (isInk(image.pixel(x, y))) return x;
    return std::nullopt;
}

QRect placeIn(const QWidget *window, const QWidget *widget) {
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

} // namespace notifications_test

// A user walks the first chapter's row with Enter from its plan amount, as the grid scrolls under the still chapters
// column: after every move, in what the screen holds, the figure of a box the view's edge cuts beside the column
// stands more than a digit's width from the chapter's text, so the two never read as one number.
TEST_F(DistributionOnLaptop, NoFigureTouchesTheChaptersColumnAsEnterWalksARow) {
    DistributionWindow *window = open();
    auto *view = window->findChild<QScrollArea *>(u"gridScroll"_s);
    auto *chapters = child<QWidget>(window, u"chapters"_s);
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0) << "the grid is wider than its view";
    const QRect viewport = placeIn(window, view->viewport());
    const QRect column = placeIn(window, chapters);
    const bool columnOnTheRight = column.left() > viewport.right();
    ASSERT_TRUE(columnOnTheRight || column.right() < viewport.left()) << "the column stands over the grid's view";
    // The edge of the view beside the column.
    const int edge = columnOnTheRight ? viewport.right() : viewport.left();
    // Two texts a digit's width apart or less read as one: "-1,…10100".
    const int digit = window->cell(planAmountColumn(0))->fontMetrics().horizontalAdvance(u'0');

    QTest::mouseClick(window->cell(planAmountColumn(0)), Qt::LeftButton);
    int boxesCutAtTheColumn = 0;
    for (int enter = 0; enter <= 11; ++enter) {
        if (enter > 0) key(window, Qt::Key_Return);
        QCoreApplication::processEvents();
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
            SCOPED_TRACE(u"after %1 Enter, chapter %2"_s.arg(enter).arg(chapter).toStdString());
            // The rows of the chapter's boxes, inside their frames.
            const QRect row = placeIn(window, window->cell(planAmountColumn(chapter))).adjusted(0, 3, 0, -3);
            const std::pair rows{row.top(), row.bottom()};
            // Walking away from the edge: the figure nearest the column, and the column's text nearest the view.
            const std::optional<int> figure = columnOnTheRight ? firstInk(shown, edge, viewport.left(), rows)
                                                               : firstInk(shown, edge, viewport.right(), rows);
            const std::optional<int> text = columnOnTheRight ? firstInk(shown, column.left(), column.right(), rows)
                                                             : firstInk(shown, column.right(), column.left(), rows);
            ASSERT_TRUE(figure && text);
            EXPECT_GT(std::abs(*text - *figure) - 1, digit)
                << "figure ink at " << *figure << ", chapter's at " << *text;
            for (int county = 1; county <= kCounties; ++county) {
                const QRect box = placeIn(window, window->cell(countyColumn(county, chapter)));
                if (box.left() < edge && box.right() > edge) ++boxesCutAtTheColumn;
            }
        }
    }
    // The walk scrolled the grid so that the view's edge cut boxes beside the column.
    EXPECT_GT(boxesCutAtTheColumn, 0);
}

namespace notifications_test {

// The first row of the laptop's fixture holds ±1,234,567,890,123,456 in every amount, so the plan amounts add up to
// 0, as does each county over its chapters; chapter 10300 (negative) adds up to this.
const QString kChapter10300Sum = u"-17,283,950,461,728,384"_s;

// Types into a cell as a user does, after its figure (End first) or over it, then Enter.
// Types into a cell and presses Enter, which runs the cell's check; `enter` false leaves the text unchecked.
void typeIntoCell(QLineEdit *cell, bool atEnd, const QString &keys, bool enter = true) {
    cell->setFocus();
    if (atEnd)
        QTest::keyClick(cell, Qt::Key_End);
    else
        cell->selectAll();
    ui::testing::typeText(cell, keys);
    if (enter) QTest::keyClick(cell, Qt::Key_Return);
}

} // namespace notifications_test

// Each total counts the figure a cell takes; a cell holding a text it refuses counts the figure stored for it, also
// after a figure it took while the text was typed. Cases at the laptop's screen as well.
TEST_F(DistributionOnLaptop, ACellsRefusedTextLeavesEveryTotalAtItsStoredFigure) {
    const struct {
        const char *what;
        int county; // 0: the chapter's plan amount
        int chapter;
        bool atEnd;
        QString keys;
        const char *planTotal;
        const char *chapterSum;
        const char *countyTotal; // the county's total and the counties' total: every other county adds up to 0
    } cases[] = {
        {"too many digits after the plan amount", 0, 2, true, u"9999"_s, "0", "-17,283,950,461,728,384", "0"},
        {"too many digits after a county", 5, 2, true, u"9999"_s, "0", "-17,283,950,461,728,384", "0"},
        {"a letter after a county of the last chapter", 14, 7, true, u"x"_s, "0", "17,283,950,461,728,384", "0"},
        {"a figure taken while typing, then a letter", 0, 2, false, u"۱۲x"_s, "0", "-17,283,950,461,728,384", "0"},
        {"a taken figure", 5, 2, false, u"۱۲"_s, "0", "-16,049,382,571,604,916", "1,234,567,890,123,468"},
        {"a taken plan amount", 0, 2, false, u"۱۲"_s, "1,234,567,890,123,468", "-17,283,950,461,728,384", "0"},
    };
    DistributionWindow *window = open();
    ASSERT_EQ(window->rows()->identity().toLongLong(), first);
    EXPECT_EQ(text(window, kPlanTotalCell), u"0"_s);
    EXPECT_EQ(text(window, chapterSumCellName(2)), kChapter10300Sum);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit *cell = window->cell(c.county ? countyColumn(c.county, c.chapter) : planAmountColumn(c.chapter));
        const QString storedFigure = cell->text();
        typeIntoCell(cell, c.atEnd, c.keys);
        EXPECT_EQ(text(window, kPlanTotalCell), QString::fromUtf8(c.planTotal));
        EXPECT_EQ(text(window, chapterSumCellName(c.chapter)), QString::fromUtf8(c.chapterSum));
        EXPECT_EQ(text(window, countyTotalCellName(c.county ? c.county : 1)), QString::fromUtf8(c.countyTotal));
        EXPECT_EQ(text(window, kCountiesTotalCell), QString::fromUtf8(c.countyTotal));
        // The stored figure typed back: every total as it was.
        typeIntoCell(cell, false, storedFigure);
        EXPECT_EQ(text(window, kPlanTotalCell), u"0"_s);
        EXPECT_EQ(text(window, chapterSumCellName(2)), kChapter10300Sum);
    }
    // A taken figure is stored with the totals it gave.
    typeIntoCell(window->cell(countyColumn(5, 2)), false, u"۱۲"_s);
    modals.seen.clear();
    press(window, Qt::Key_F2);
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    for (const auto &[column, stored] : {std::pair{countyColumn(5, 2), u"integer:12"_s},
                                         {chapterSumColumn(2), u"integer:-16049382571604916"_s},
                                         {countyTotalColumn(5), u"integer:1234567890123468"_s},
                                         {kCountiesTotalColumn, u"integer:1234567890123468"_s},
                                         {kPlanTotalColumn, u"integer:0"_s}})
        EXPECT_EQ(storedRow(u"tozie_tarh"_s, first).value(column), stored) << column.toStdString();
}

// Leaving the row with a cell holding a text it refuses (Esc, the exit button, the frame's close, a new row) says, by
// the cell's name, what was typed and was not stored; the row read back is the row as stored, and a new row left so
// is not stored at all.
TEST_F(DistributionOnLaptop, LeavingARefusedTextTellsItWasNotStored) {
    enum class Leave { EscapeKey, ExitButton, TitleBarClose, NewRow };
    const QString tooLong = u"مبلغ بيش از 18 رقم نمي پذيرد"_s;
    const QString notANumber = u"مبلغ فقط رقم و جداكننده هزارگان مي پذيرد"_s;
    const QString stored = u"\nرکورد ثبت شده بدون تغيير ماند"_s;
    const struct {
        const char *what;
        Leave leave;
        bool newRow; // on the new row 30146306/1 (after a new row's keys where the window is not in its mode yet)
        int county;  // 0: the plan amount of chapter 10300
        bool atEnd;
        QString keys;
        QString told; // %1 the stored figure's digits (where the keys went after it)
    } cases[] = {
        {"a new row", Leave::NewRow, false, 14, true, u"x"_s,
         u"«شهرستان 14 فصل 10300»: «%1x» ثبت نشد؛ "_s + notANumber + stored},
        {"Esc on a new row", Leave::EscapeKey, true, 0, false, u"9999999999999999999"_s,
         u"«مبلغ طرح فصل 10300»: «9999999999999999999» ثبت نشد؛ "_s + tooLong + u"\nرکورد جديد ثبت نشد"_s},
        {"Esc", Leave::EscapeKey, false, 5, true, u"9999"_s,
         u"«شهرستان 5 فصل 10300»: «%19999» ثبت نشد؛ "_s + tooLong + stored},
        {"the exit button", Leave::ExitButton, false, 0, true, u"9999"_s,
         u"«مبلغ طرح فصل 10300»: «%19999» ثبت نشد؛ "_s + tooLong + stored},
        {"the frame's close", Leave::TitleBarClose, false, 0, false, u"۱۲x"_s,
         u"«مبلغ طرح فصل 10300»: «۱۲x» ثبت نشد؛ "_s + notANumber + stored},
    };
    insert(u"Tarh"_s, {{"tarh", u"30146306"_s}, {"Nam", u"طرح آب"_s}});
    insert(u"Manb"_s, {{"Cod", 1}, {"Manb", u"استاني"_s}});
    const QMap<QString, QString> before = storedRow(u"tozie_tarh"_s, first);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DistributionWindow *window = open();
        if (c.newRow) {
            if (window->entryMode() != DistributionWindow::EntryMode::NewRow) press(window, Qt::Key_F5);
            type(window, u"Edit19"_s, u"30146306"_s, true);
            type(window, u"Edit25"_s, u"1"_s, true);
            ASSERT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
        } else {
            ASSERT_EQ(window->rows()->identity().toLongLong(), first);
        }
        // A figure taken elsewhere in the row is dropped with it.
        typeIntoCell(window->cell(countyColumn(3, 0)), false, u"7"_s);
        QLineEdit *cell = window->cell(c.county ? countyColumn(c.county, 2) : planAmountColumn(2));
        const QString storedDigits = QString(cell->text()).remove(u',');
        typeIntoCell(cell, c.atEnd, c.keys, false);
        modals.seen.clear();
        switch (c.leave) {
        case Leave::EscapeKey:
            press(window, Qt::Key_Escape);
            break;
        case Leave::ExitButton:
            click(window, u"BitBtn10"_s);
            break;
        case Leave::TitleBarClose:
            window->close();
            break;
        case Leave::NewRow:
            press(window, Qt::Key_F5);
            break;
        }
        EXPECT_EQ(modals.texts(), QStringList{QString(c.told).replace(u"%1"_s, storedDigits)});
        EXPECT_EQ(window->isVisible(), c.leave == Leave::NewRow);
        EXPECT_EQ(storedRow(u"tozie_tarh"_s, first), before);
        EXPECT_EQ(rowCount(), 2);
    }
}
