// The notification register as a user works it: the three lookups, the Enter chain, saves, totals and deletes.
#include "common/typed_date.h"
#include "notifications/notification_texts.h"
#include "notifications/register/notification_window.h"
#include "notifications_fixture.h"
#include "ui/data_grid.h"
#include "ui/grid_editor.h"
#include "ui/app_style.h"
#include "ui/kit_texts.h"
#include "ui/pick_list_dialog.h"
#include "waits.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace notifications_test;
using namespace vartash::notifications;
using namespace Qt::StringLiterals;

namespace notifications_test {

class NotificationRegister : public NotificationsDb {
protected:
    void SetUp() override {
        NotificationsDb::SetUp();
        insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("1301")}, {"Nam", QStringLiteral("طرح راه")}});
        insert(QStringLiteral("Manb"), {{"Cod", 2}, {"Manb", QStringLiteral("ملي")}});
        insert(QStringLiteral("Manb"), {{"Cod", 7}, {"Manb", QStringLiteral("استاني")}});
        insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("P1")},
                                              {"onvan_proje", QStringLiteral("پل")},
                                              {"tarh", QStringLiteral("1301")}});
        insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("Q9")},
                                              {"onvan_proje", QStringLiteral("مدرسه")},
                                              {"tarh", QStringLiteral("9999")}});
        window = static_cast<NotificationWindow *>(registry->window(kNotificationWindow));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
    }
    // Opens the selection of plan 1301, source 2 and the project.
    void choose(const QString &project = QStringLiteral("P1")) {
        type(window, QStringLiteral("Edit1"), QStringLiteral("1301"), true);
        type(window, QStringLiteral("Edit2"), project, true);
    }
    // Types into the cell the chain stands on (as its editor hands the text over), then Enter.
    void enterCell(const QString &typed) {
        ui::GridEditor *grid = window->grid();
        if (!typed.isEmpty()) {
            EXPECT_TRUE(grid->model()->setData(grid->currentIndex(), typed));
        }
        QTest::keyClick(grid, Qt::Key_Return);
    }
    // One notification typed along the whole chain and saved with the last Enter.
    void enterNotification(const QStringList &cells) {
        for (const QString &cell : cells) enterCell(cell);
    }
    QStringList boxes() {
        QStringList out;
        for (const char *name : {"Edit9", "Edit10", "Edit11", "Edit12", "Edit15", "Edit14", "Edit13", "Edit16"})
            out << text(window, QString::fromLatin1(name));
        return out;
    }

    // Types into the cell the chain stands on as a user does (the first key opens its editor), then Enter.
    void typeCell(const QString &typed) {
        ui::GridEditor *grid = window->grid();
        grid->setFocus();
        ui::testing::typeText(grid, typed.left(1));
        QWidget *editor = QApplication::focusWidget();
        ui::testing::typeText(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    NotificationWindow *window = nullptr;
    ui::testing::ModalCatcher modals;
};

} // namespace notifications_test

TEST_F(NotificationRegister, LookupsProposeTheNationalSourceAndAcceptAProjectOfAnotherPlan) {
    type(window, QStringLiteral("Edit3"), QStringLiteral("7"));
    type(window, QStringLiteral("Edit1"), QStringLiteral("1301"), true);
    EXPECT_EQ(text(window, QStringLiteral("DBEdit15")), QStringLiteral("طرح راه"));
    EXPECT_EQ(text(window, QStringLiteral("Edit3")), QStringLiteral("2"));
    EXPECT_EQ(text(window, QStringLiteral("DBEdit16")), QStringLiteral("ملي"));

    type(window, QStringLiteral("Edit1"), QStringLiteral("404"), true);
    EXPECT_EQ(modals.texts(), QStringList{texts::kNoSuchRecord});
    EXPECT_TRUE(text(window, QStringLiteral("DBEdit15")).isEmpty());
    EXPECT_EQ(window->focusWidget(), child<QLineEdit>(window, QStringLiteral("Edit1")));

    type(window, QStringLiteral("Edit1"), QStringLiteral("1301"), true);
    type(window, QStringLiteral("Edit2"), QStringLiteral("Q9"), true); // a project of plan 9999
    EXPECT_EQ(text(window, QStringLiteral("DBEdit2")), QStringLiteral("مدرسه"));
    EXPECT_TRUE(window->rows()->isOpen());
}

TEST_F(NotificationRegister, EmptySelectionOffersOneRowAndTheChainSavesAndStartsAgain) {
    choose();
    EXPECT_EQ(boxes(), QStringList(8, QStringLiteral("0")));
    EXPECT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(window->chainColumn(), QStringLiteral("tarikh"));
    enterNotification({QStringLiteral("05/01/10"), QStringLiteral("N-1"), QStringLiteral("100"), QStringLiteral("20"),
                       QStringLiteral("3"), QStringLiteral("50"), QString(), QStringLiteral("7")});
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    const QList<QSqlRecord> stored = rows(QStringLiteral("zir_form_ablagh"));
    ASSERT_EQ(stored.size(), 1);
    const QSqlRecord &row = stored.first();
    EXPECT_EQ(row.value("tarh").toString(), QStringLiteral("1301"));
    EXPECT_EQ(row.value("manb").toString(), QStringLiteral("2"));
    EXPECT_EQ(row.value("proje").toString(), QStringLiteral("P1"));
    EXPECT_EQ(row.value("onvan_proje").toString(), QStringLiteral("پل"));
    EXPECT_EQ(amountFromVariant(row.value("jam_atbar")), 123);
    EXPECT_EQ(amountFromVariant(row.value("jam_daryafti")), 57);
    EXPECT_EQ(amountFromVariant(row.value("jam_atbar_kol")), 123);
    EXPECT_TRUE(row.value("user_sabt").isNull());
    EXPECT_TRUE(row.value("jam_kol").isNull());
    EXPECT_EQ(boxes(), (QStringList{"100", "20", "3", "123", "50", "0", "7", "57"}));
    // A new empty row waits at the end, the chain back at the date.
    EXPECT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(window->chainColumn(), QStringLiteral("tarikh"));
}

TEST_F(NotificationRegister, RowTotalsChangeOnlyOnSaveAndDeleteLeavesTheRowOut) {
    choose();
    enterNotification({"05/01/10", "N-1", "100", "", "", "", "", ""});
    enterNotification({"05/02/10", "N-2", "40", "", "", "", "", ""});
    EXPECT_EQ(boxes().at(3), QStringLiteral("140"));
    // Back on the first row: a changed amount leaves its row total until the row is saved.
    window->rows()->first();
    window->grid()->focusField(QStringLiteral("atbar_fasl_aval"));
    window->rows()->setValue(QStringLiteral("atbar_fasl_aval"), QStringLiteral("1000"));
    EXPECT_EQ(amountFromVariant(window->rows()->value(QStringLiteral("jam_atbar"))), 100);
    EXPECT_EQ(boxes().at(3), QStringLiteral("140"));

    modals.questionAnswer = QMessageBox::Yes;
    window->rows()->cancel();
    window->rows()->first();
    window->grid()->setFocus();
    QTest::keyClick(window->grid(), Qt::Key_F7);
    EXPECT_EQ(modals.texts(), QStringList{texts::kDeleteQuestion});
    EXPECT_EQ(rows(QStringLiteral("zir_form_ablagh")).size(), 1);
    EXPECT_EQ(boxes().at(0), QStringLiteral("40"));
    EXPECT_EQ(amountFromVariant(value("SELECT jam_atbar_kol FROM zir_form_ablagh")), 40);
}

TEST_F(NotificationRegister, WithoutTheInsertRightNothingIsWritten) {
    insertRight = false;
    choose();
    enterNotification({"05/01/10", "N-1", "100", "", "", "", "", ""});
    EXPECT_EQ(modals.names(), QStringList{ui::kAccessRestrictedName});
    EXPECT_TRUE(rows(QStringLiteral("zir_form_ablagh")).isEmpty());
}

TEST_F(NotificationRegister, PickListsFillTheBoxesAndTheProjectListShowsThePlansProjects) {
    QStringList offered;
    modals.handler = [&offered](QWidget *list) {
        auto *pick = qobject_cast<ui::PickListDialog *>(list);
        if (!pick) return false;
        if (pick->definition().name == QStringLiteral("TForm13"))
            for (int row = 0; row < pick->cursor()->rowCount(); ++row)
                offered << pick->cursor()->valueAt(row, QStringLiteral("cod_proje")).toString();
        if (auto *accept = list->findChild<QPushButton *>(QStringLiteral("BitBtn1"))) accept->click();
        return true;
    };
    click(window, QStringLiteral("BitBtn1")); // the plan list: its only plan, then the lookups
    EXPECT_EQ(text(window, QStringLiteral("Edit1")), QStringLiteral("1301"));
    EXPECT_EQ(text(window, QStringLiteral("DBEdit16")), QStringLiteral("ملي"));
    click(window, QStringLiteral("BitBtn3"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("P1")}); // not Q9 of plan 9999
    EXPECT_EQ(text(window, QStringLiteral("Edit2")), QStringLiteral("P1"));
    EXPECT_EQ(text(window, QStringLiteral("DBEdit2")), QStringLiteral("پل"));
    EXPECT_TRUE(window->rows()->isOpen());
}

TEST_F(NotificationRegister, TheChainFollowsTheGridAndARowLeftForAnotherProjectStaysInItsSelection) {
    choose();
    enterCell(QStringLiteral("05/03/01"));
    enterCell(QStringLiteral("N-7"));
    ASSERT_EQ(window->chainColumn(), QStringLiteral("atbar_fasl_aval"));
    QTest::keyClick(window, Qt::Key_F9); // to the plan box and back into the grid: the chain stays
    EXPECT_EQ(window->focusWidget(), child<QLineEdit>(window, QStringLiteral("Edit1")));
    // A click into another cell does not move the chain: Enter goes on after the column it reached.
    window->grid()->focusField(QStringLiteral("tarikh"));
    enterCell(QStringLiteral("05/03/02"));
    EXPECT_EQ(window->chainColumn(), QStringLiteral("atbar_fasl_dovom"));
    EXPECT_EQ(window->grid()->currentField(), QStringLiteral("atbar_fasl_dovom"));

    type(window, QStringLiteral("Edit2"), QStringLiteral("Q9"), true);
    const QList<QSqlRecord> stored = rows(QStringLiteral("zir_form_ablagh"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("proje").toString(), QStringLiteral("P1"));
    EXPECT_EQ(stored.first().value("tarikh").toString(), QStringLiteral("05/03/02"));
    EXPECT_EQ(stored.first().value("onvan_proje").toString(), QStringLiteral("پل"));
    EXPECT_EQ(window->rows()->rowCount(), 0); // the selection of Q9
}

TEST_F(NotificationRegister, Screenshot) {
    const QString path = qEnvironmentVariable("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    window->setFont(ui::persianFont());
    choose();
    enterNotification({"05/01/10", "12/450", "1000000", "250000", "", "800000", "", ""});
    QTest::qWait(100);
    EXPECT_TRUE(window->grab().save(path));
}

// An amount typed into the grid, or handed to the row as it was typed, is stored as the number it reads as, with the
// row sums and the selection totals beside it; a text the amount rule refuses is refused by its column's name and
// the stored row stays as it was.
TEST_F(NotificationRegister, ATypedAmountIsStoredAsItsNumberOrRefusedWithTheRowUnchanged) {
    const qint64 id = insert(QStringLiteral("zir_form_ablagh"), {{"tarh", QStringLiteral("1301")},
                                                                 {"manb", QStringLiteral("2")},
                                                                 {"proje", QStringLiteral("P1")},
                                                                 {"tarikh", QStringLiteral("05/01/10")},
                                                                 {"ablagh", QStringLiteral("N-1")},
                                                                 {"atbar_fasl_aval", 100},
                                                                 {"atbar_fasl_dovom", 20},
                                                                 {"jam_atbar", 120}});
    choose();
    // Saved once along the chain as it stands, so that its keys, titles and sums are the window's.
    for (int step = 0; step < 8; ++step) QTest::keyClick(window->grid(), Qt::Key_Return);
    ASSERT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    const QString title = texts::kHeadNotified + u' ' + texts::kHeadChapter + u' ' + texts::kFirst;
    for (const bool handedOver : {false, true}) {
        for (const TypedAmountCase &c : kTypedAmountCases) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE((typed + (handedOver ? u" handed over"_s : u" typed"_s)).toStdString());
            // The stored row, the chain on its first amount, the window active again after a message.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
            for (int step = 0; step < 8 && window->chainColumn() != QStringLiteral("tarikh"); ++step)
                QTest::keyClick(window->grid(), Qt::Key_Return);
            window->rows()->first();
            QTest::keyClick(window->grid(), Qt::Key_Return);
            QTest::keyClick(window->grid(), Qt::Key_Return);
            ASSERT_EQ(window->chainColumn(), QStringLiteral("atbar_fasl_aval"));
            QMap<QString, QString> expected = storedRow(QStringLiteral("zir_form_ablagh"), id);
            modals.seen.clear();
            handedOver ? enterCell(typed) : typeCell(typed);
            if (!handedOver && !c.stored) {
                // A refused text stays in its cell, with the keyboard, until the user drops it.
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_TRUE(editor && window->grid()->isAncestorOf(editor));
                EXPECT_EQ(editor->text(), typed);
                EXPECT_EQ(window->grid()->currentField(), QStringLiteral("atbar_fasl_aval"));
                QTest::keyClick(editor, Qt::Key_Escape);
            }
            for (int step = 0; step < 5; ++step) QTest::keyClick(window->grid(), Qt::Key_Return);
            if (c.stored) {
                EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
                const QString number = u"integer:"_s + QString::number(*c.stored);
                for (const char *column : {"atbar_fasl_aval", "jam_atbar_fasl_aval"})
                    expected[QString::fromLatin1(column)] = number;
                for (const char *column : {"jam_atbar", "jam_atbar_kol"})
                    expected[QString::fromLatin1(column)] = u"integer:"_s + QString::number(*c.stored + 20);
                EXPECT_EQ(boxes().at(0), formatAmount(*c.stored, u"#,##0"));
            } else {
                ASSERT_FALSE(modals.texts().isEmpty());
                EXPECT_TRUE(modals.texts().first().contains(title)) << modals.texts().first().toStdString();
                EXPECT_TRUE(modals.texts().first().contains(u"«"_s + typed + u"»"_s));
                window->rows()->cancel();
            }
            EXPECT_EQ(storedRow(QStringLiteral("zir_form_ablagh"), id), expected);
            EXPECT_EQ(rows(QStringLiteral("zir_form_ablagh")).size(), 1);
        }
    }
}

// A source typed on a Persian keyboard, or with a leading zero, is the source it reads as: looked up, chosen and
// written by its number.
TEST_F(NotificationRegister, ASourceTypedInAnyDigitsIsTheSourceItReadsAs) {
    type(window, QStringLiteral("Edit1"), QStringLiteral("1301"), true);
    type(window, QStringLiteral("Edit3"), QStringLiteral("۰۷"), true);
    EXPECT_EQ(text(window, QStringLiteral("DBEdit16")), QStringLiteral("استاني"));
    EXPECT_EQ(text(window, QStringLiteral("Edit3")), QStringLiteral("7"));
    type(window, QStringLiteral("Edit2"), QStringLiteral("P1"), true);
    enterNotification({"05/01/10", "N-1", "100", "", "", "", "", ""});
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT manb FROM zir_form_ablagh")).toString(), QStringLiteral("7"));
}

// The plan and project boxes read Persian and Arabic-Indic digits as the digits they are: the selection is the one
// the Latin digits choose, and its rows are written with them.
TEST_F(NotificationRegister, PlanAndProjectCodesTypedInAnyDigitsChooseTheSelectionOfTheirLatinDigits) {
    insert(QStringLiteral("Tarh"), {{"tarh", QStringLiteral("30508072")}, {"Nam", QStringLiteral("طرح آب")}});
    insert(QStringLiteral("list_proje"), {{"cod_proje", QStringLiteral("1005")},
                                          {"onvan_proje", QStringLiteral("سد")},
                                          {"tarh", QStringLiteral("30508072")}});
    struct Case {
        const char *plan, *project;
    };
    const QList<Case> cases = {{"30508072", "1005"}, {"۳۰۵۰۸۰۷۲", "۱۰۰۵"}, {"٣٠٥٠٨٠٧٢", "١٠٠٥"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan);
        type(window, QStringLiteral("Edit1"), QString::fromUtf8(c.plan), true);
        EXPECT_EQ(text(window, QStringLiteral("DBEdit15")), QStringLiteral("طرح آب"));
        EXPECT_EQ(text(window, QStringLiteral("Edit1")), QStringLiteral("30508072"));
        type(window, QStringLiteral("Edit2"), QString::fromUtf8(c.project), true);
        EXPECT_EQ(text(window, QStringLiteral("DBEdit2")), QStringLiteral("سد"));
        EXPECT_EQ(text(window, QStringLiteral("Edit2")), QStringLiteral("1005"));
        if (&c == &cases.first()) {
            enterNotification({"05/01/10", "N-1", "100", "", "", "", "", ""});
            continue;
        }
        // The row typed at the first pass is in the selection every later pass chooses.
        EXPECT_EQ(window->rows()->valueAt(0, QStringLiteral("ablagh")).toString(), QStringLiteral("N-1"));
    }
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT tarh || '|' || proje FROM zir_form_ablagh")).toString(),
              QStringLiteral("30508072|1005"));
}

// Sums are added exactly: a row sum or a selection total past its 18-digit column stops the save, naming it, with
// nothing written; totals past 64 bits (they used to wrap to the other sign) are refused and no figure is shown.
TEST_F(NotificationRegister, SumsPastTheirColumnsOr64BitsAreRefused) {
    const QString eighteen = QStringLiteral("600000000000000000");
    choose();
    enterNotification({"05/01/10", "N-1", eighteen, eighteen, "", "", "", ""});
    ASSERT_FALSE(modals.texts().isEmpty());
    for (const QString &part : {u"جمع اعتبار ابلاغي رديف"_s, u"1,200,000,000,000,000,000"_s})
        EXPECT_TRUE(modals.texts().first().contains(part)) << modals.texts().first().toStdString();
    EXPECT_TRUE(rows(QStringLiteral("zir_form_ablagh")).isEmpty());
    window->rows()->cancel();

    // Two stored rows fill the first chapter: the next save would write a total of 19 digits.
    for (const char *number : {"N-1", "N-2"})
        insert(QStringLiteral("zir_form_ablagh"), {{"tarh", QStringLiteral("1301")},
                                                   {"manb", QStringLiteral("2")},
                                                   {"proje", QStringLiteral("P1")},
                                                   {"ablagh", QString::fromLatin1(number)},
                                                   {"atbar_fasl_aval", eighteen.toLongLong()}});
    choose();
    modals.seen.clear();
    enterNotification({"05/01/12", "N-1", eighteen, "5", "", "", "", ""}); // the first row, edited
    ASSERT_FALSE(modals.texts().isEmpty());
    for (const QString &part :
         {u"جمع اعتبار ابلاغي فصل اول"_s, u"ابلاغ طرح 1301، منبع 2، پروژه P1"_s, u"1,200,000,000,000,000,000"_s})
        EXPECT_TRUE(modals.texts().first().contains(part)) << modals.texts().first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("zir_form_ablagh")).size(), 2);
    EXPECT_EQ(amountFromVariant(value("SELECT COUNT(*) FROM zir_form_ablagh WHERE atbar_fasl_dovom IS NOT NULL OR "
                                      "jam_atbar_fasl_aval IS NOT NULL")),
              0);
    window->rows()->cancel();

    // Past 64 bits the totals are refused as the selection opens, and their boxes stay empty.
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE zir_form_ablagh SET daryafti_fasl_haftom = 9000000000000000000")));
    modals.seen.clear();
    choose();
    ASSERT_FALSE(modals.texts().isEmpty());
    for (const QString &part : {u"جمع دريافتي فصل هفتم"_s, u"18,000,000,000,000,000,000"_s})
        EXPECT_TRUE(modals.texts().first().contains(part)) << modals.texts().first().toStdString();
    EXPECT_EQ(boxes(), QStringList(8, QString()));
}

// The register driven as a user drives it: a click on a cell puts the keyboard there, a refused text stays where it
// was typed with no new row offered, Esc drops it, and a date cell takes dates only, by the rule of every date box.
TEST_F(NotificationRegister, ARefusedCellKeepsItsTextAndAClickedCellTakesTheKeys) {
    for (const char *number : {"N-1", "N-2"})
        insert(QStringLiteral("zir_form_ablagh"), {{"tarh", QStringLiteral("1301")},
                                                   {"manb", QStringLiteral("2")},
                                                   {"proje", QStringLiteral("P1")},
                                                   {"tarikh", QStringLiteral("05/01/10")},
                                                   {"ablagh", QString::fromLatin1(number)},
                                                   {"atbar_fasl_dovom", 20}});
    choose();
    ui::GridEditor *grid = window->grid();
    const auto click = [grid](int row, const QString &field) {
        const int column = static_cast<ui::GridColumnsModel *>(grid->model())->columnOfField(field);
        const QModelIndex cell = grid->model()->index(row, column);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    };
    const auto keys = [](const QString &typed) {
        for (QChar c : typed) ui::testing::typeText(QApplication::focusWidget(), QString(c));
    };
    const auto openEditor = [this, grid]() -> QLineEdit * {
        // The window active again after a message, as the user finds it.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && grid->isAncestorOf(editor) ? editor : nullptr;
    };
    const auto stored = [this](const QString &column) {
        return value(u"SELECT %1 FROM zir_form_ablagh WHERE ablagh = 'N-2'"_s.arg(column)).toString();
    };
    const QString received = texts::kHeadReceived + u' ' + texts::kHeadChapter + u' ' + texts::kSecond;

    // A decimal comma in the received «فصل دوم» of row 2, then F2: refused by the column's half.
    click(1, u"daryafti_fasl_dovom"_s);
    keys(u"0,500"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(modals.texts(), QStringList{ui::texts::kAmountRefusedInField.arg(
                                  received, u"0,500"_s, amountRefusalText(TypedAmount::Refusal::ZeroFirstGroup))});
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"0,500"_s);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentField(), u"daryafti_fasl_dovom"_s);
    EXPECT_NE(window->rows()->state(), db::RecordCursor::State::Insert); // no new row offered
    EXPECT_EQ(window->rows()->position(), 1);

    // Esc drops the text; a click on the other half's «فصل دوم» takes the keys there.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    click(1, u"atbar_fasl_dovom"_s);
    keys(u"750"_s);
    ASSERT_NE(openEditor(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(stored(u"atbar_fasl_dovom"_s), u"750"_s);
    EXPECT_EQ(stored(u"tarikh"_s), u"05/01/10"_s);
    EXPECT_EQ(stored(u"jam_atbar"_s), u"750"_s);

    // The save offered a blank row 3; a click back on row 2 drops it and the keys still go to the cell clicked.
    ASSERT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
    click(1, u"daryafti_fasl_dovom"_s);
    keys(u"1,250"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(stored(u"daryafti_fasl_dovom"_s), u"1250"_s);
    EXPECT_EQ(stored(u"tarikh"_s), u"05/01/10"_s);

    // The date cell reads dates only: a figure is refused by the column's name and nothing is stored; a date with its
    // four-digit year is stored in its stored form.
    click(1, u"tarikh"_s);
    keys(u"0,500"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts().last(),
              ui::texts::kAmountRefusedInField.arg(texts::kHeadDate, u"0,500"_s,
                                                   readTypedDate(u"0,500"_s).check.message.trimmed()));
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(openEditor()->text(), u"0,500"_s);
    EXPECT_EQ(stored(u"tarikh"_s), u"05/01/10"_s);
    openEditor()->selectAll();
    keys(u"1405/02/03"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(stored(u"tarikh"_s), u"05/02/03"_s);
    EXPECT_EQ(rows(QStringLiteral("zir_form_ablagh")).size(), 2);
}

namespace {

// The left and right edges of a widget, or of the part of the columns of `fields` the grid shows in its view, on the
// screen; nullopt where nothing of them shows.
using Edges = std::optional<std::pair<int, int>>;

Edges edgesOf(const QWidget *widget) {
    if (!widget->isVisible()) return std::nullopt;
    const int left = widget->mapToGlobal(QPoint(0, 0)).x();
    return std::pair{left, left + widget->width()};
}

Edges columnsInView(const ui::GridEditor *grid, const QStringList &fields) {
    const auto *columns = static_cast<const ui::GridColumnsModel *>(grid->model());
    QRect span;
    for (const QString &field : fields) span |= grid->visualRect(columns->index(0, columns->columnOfField(field)));
    span &= grid->viewport()->rect();
    if (span.width() < 2) return std::nullopt;
    const int left = grid->viewport()->mapToGlobal(span.topLeft()).x();
    return std::pair{left, left + span.width()};
}

} // namespace

// Each total under its column and each heading over its four, as the window opens, narrower (the grid scrolls
// sideways) and wider, when a column widens to a long figure and when the grid is scrolled to its middle and its end.
TEST_F(NotificationRegister, TotalsAndHeadingsStandOverTheirColumns) {
    insert(u"zir_form_ablagh"_s, {{"tarh", u"1301"_s},
                                  {"manb", u"2"_s},
                                  {"proje", u"P1"_s},
                                  {"tarikh", u"05/01/10"_s},
                                  {"atbar_fasl_aval", u"123456789012345678"_s},
                                  {"daryafti_fasl_dovom", u"-123456789012345678"_s}});
    choose();
    ui::GridEditor *grid = window->grid();
    ASSERT_GT(grid->model()->rowCount(), 0);
    const QList<QPair<QString, QStringList>> placed{
        {u"Edit9"_s, {u"atbar_fasl_aval"_s}},
        {u"Edit10"_s, {u"atbar_fasl_dovom"_s}},
        {u"Edit11"_s, {u"atbar_fasl_haftom"_s}},
        {u"Edit12"_s, {u"jam_atbar"_s}},
        {u"Edit15"_s, {u"daryafti_fasl_aval"_s}},
        {u"Edit14"_s, {u"daryafti_fasl_dovom"_s}},
        {u"Edit13"_s, {u"daryafti_fasl_haftom"_s}},
        {u"Edit16"_s, {u"jam_daryafti"_s}},
        {u"Label4"_s, {u"atbar_fasl_aval"_s, u"atbar_fasl_dovom"_s, u"atbar_fasl_haftom"_s, u"jam_atbar"_s}},
        {u"Label5"_s,
         {u"daryafti_fasl_aval"_s, u"daryafti_fasl_dovom"_s, u"daryafti_fasl_haftom"_s, u"jam_daryafti"_s}}};
    ASSERT_EQ(child<QLabel>(window, u"Label4"_s)->text(), texts::kHeadNotified);
    ASSERT_EQ(child<QLabel>(window, u"Label5"_s)->text(), texts::kHeadReceived);
    const auto check = [&](const char *when) {
        QCoreApplication::processEvents();
        SCOPED_TRACE(when);
        for (const auto &[name, fields] : placed) {
            const Edges widget = edgesOf(child<QWidget>(window, name));
            const Edges columns = columnsInView(grid, fields);
            EXPECT_EQ(widget.has_value(), columns.has_value()) << name.toStdString();
            if (!widget || !columns) continue;
            EXPECT_NEAR(widget->first, columns->first, 1) << name.toStdString();
            EXPECT_NEAR(widget->second, columns->second, 1) << name.toStdString();
        }
    };
    QScrollBar *across = grid->horizontalScrollBar();
    const QSize opened = window->size();
    check("as opened");
    for (const int width : {640, 1300}) {
        window->resize(width, opened.height());
        check(width < opened.width() ? "narrow" : "wide");
        const int column = static_cast<ui::GridColumnsModel *>(grid->model())->columnOfField(u"atbar_fasl_dovom"_s);
        grid->setColumnWidth(column, grid->columnWidth(column) + 150);
        check("a column widened");
        for (const int at : {across->maximum() / 2, across->maximum()}) {
            across->setValue(at);
            check("scrolled sideways");
        }
        across->setValue(across->minimum());
    }
    window->resize(640, opened.height());
    QCoreApplication::processEvents();
    EXPECT_GT(across->maximum(), 0) << "the narrow window scrolls the grid sideways";
}
