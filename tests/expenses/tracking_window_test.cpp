// The tracking window and its company list, type changer and raw editor, driven headless as a user would.
#include "tracking_fixture.h"

#include "basedata/pick_lists/pick_list_registration.h"
#include "db/record_cursor.h"
#include "expenses/tracking/tracking_raw_editor.h"
#include "ui/app_style.h"
#include "ui/data_grid.h"
#include "ui/grid_editor.h"
#include "ui/kit_texts.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tracking_test;
using vartash::ui::testing::ModalCatcher;

namespace {

// Spelled with the Arabic yeh, like the other document kinds in these tests. The strings are
// compared letter by letter, so the same word with a Persian yeh would count as a different kind.
const QString statementKind = QStringLiteral("وضعيت");

// Adds nothing to its base except a suite name of its own. The tests share one pattern: insert
// rows, open the window, close or accept the range panel, act through object names, then compare
// what is stored with what the cursor shows.
class TrackingWindowTest : public TrackingWindows {};

TEST_F(TrackingWindowTest, creditsStatesMoveThroughTheWindowAndTheWarningAsksItsReason) {
    // Its residgi is "1", one step short of the "2" that the second document has, so entering the
    // etebarat stage has to be refused for this row.
    const qint64 early =
        document({{"radif", 1}, {"noe_sanad", statementKind}, {"residgi", "1"}, {"date_sabt", "05/09/20"}});
    // The chek value is set so that its clearing can be seen: if the column started out null, the
    // null check at the end of the test would prove nothing.
    const qint64 held = document({{"radif", 2},
                                  {"noe_sanad", statementKind},
                                  {"residgi", "2"},
                                  {"etebarat", "1"},
                                  {"sodor_chek", "3"},
                                  {"chek", 7},
                                  {"date_sabt", "05/09/21"}});
    auto *w = openWindow();
    // The year lists end at the fiscal year and show it; the range runs over today's month and day.
    EXPECT_EQ(child<QComboBox>(w, "ToYear")->currentText(), QStringLiteral("05"));
    // Years are held in two digits here, so 1405 reads as 05, in the lists as well as in
    // date_sabt.
    EXPECT_EQ(child<QComboBox>(w, "YearBox")->currentText(), QStringLiteral("05"));
    EXPECT_EQ(child<QComboBox>(w, "FromDay")->currentText(), QStringLiteral("23"));
    EXPECT_FALSE(child<QAction>(w, "enter_residgi")->isEnabled());
    // Cancelling closes the panel without applying its range. Both rows therefore show, although
    // they are dated 05/09/20 and 05/09/21 and the panel's range covers 05/09/23 alone.
    click(w, "RangeCancel");
    ASSERT_EQ(w->cursor()->rowCount(), 2);

    ModalCatcher catcher;
    // Queued for the prompt that asks the reason. The refusal before it is a plain message, so
    // this one answer serves the second modal.
    catcher.answers << QStringLiteral("بدون سند");
    w->cursor()->locate(QStringLiteral("id"), early);
    // Refused because residgi is still "1". The message becomes seen[0], and the stored row keeps
    // an empty etebarat.
    trigger(w, "enter_etebarat");
    EXPECT_TRUE(column(early, "etebarat").toString().isEmpty());
    w->cursor()->locate(QStringLiteral("id"), held);
    trigger(w, "warning_etebarat");
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(catcher.seen.size(), 2);
    EXPECT_EQ(catcher.seen[0].text, QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد رسيدگي رسيده باشد"));
    EXPECT_EQ(catcher.seen[1].title, QStringLiteral("علت توقف و مشكل حواله"));
    // The warning is stored at once, with the reason, the user and the four-digit date; the cheque mark is cleared.
    EXPECT_EQ(column(held, "etebarat").toString(), QStringLiteral("3"));
    EXPECT_EQ(column(held, "tozihat").toString(), QStringLiteral("بدون سند"));
    EXPECT_EQ(column(held, "user_etebarat").toString(), kTrackingUser);
    EXPECT_EQ(column(held, "date_etebarat").toString(), QStringLiteral("1405/09/23"));
    EXPECT_TRUE(column(held, "chek").isNull());
}

// The same pending change is left twice, answered once with No and once with Yes, so the stored
// value can be traced to the answer alone.
TEST_F(TrackingWindowTest, leavingAsksWhetherToStoreThePendingChange) {
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // Each turn adds a document of its own, so on the second turn the first one is still in
        // the table. Locating by id keeps the change on the new row.
        const qint64 id = document({{"noe_sanad", statementKind}, {"residgi", "2"}});
        auto *w = openWindow();
        click(w, "RangeCancel");
        w->cursor()->locate(QStringLiteral("id"), id);
        trigger(w, "enter_etebarat");
        EXPECT_TRUE(column(id, "etebarat").toString().isEmpty()); // left pending until the row is left
        ModalCatcher catcher;
        // Answers the yes/no question. With No the column stays empty; with Yes it holds "1", the
        // value that enter_etebarat had left pending.
        catcher.questionAnswer = answer;
        trigger(w, "ExitWindow");
        // The whole list is compared, so a second question or an extra message on the way out
        // fails the test too.
        EXPECT_EQ(catcher.texts(), QStringList{QStringLiteral("آيا تغييرات ثبت شود ؟")});
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(column(id, "etebarat").toString(), answer == QMessageBox::Yes ? QStringLiteral("1") : QString());
    }
    // With nothing changed the window closes without a question.
    auto *w = openWindow();
    click(w, "RangeCancel");
    ModalCatcher catcher;
    trigger(w, "ExitWindow");
    EXPECT_TRUE(catcher.texts().isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TrackingWindowTest, aNewDocumentTakesTheLargestNumberOfTheTablePlusOne) {
    // The largest number, 10, sits on a document that the filter below hides. A number taken from
    // the rows on show would be 3 + 1 = 4, while the whole table gives 10 + 1 = 11.
    document({{"radif", 10}, {"havale", "H9"}, {"date_sabt", "05/09/23"}});
    for (int i = 0; i < 3; ++i) document({{"radif", i + 1}, {"havale", "H1"}, {"date_sabt", "05/09/23"}});
    auto *w = openWindow();
    // The panel's range is today, 05/09/23, the date of all four documents. It is thus the filter
    // alone that brings the rows down to three.
    click(w, "RangeAccept");
    child<QLineEdit>(w, "FilterRemittance")->setText(QStringLiteral("H1"));
    ASSERT_EQ(w->cursor()->rowCount(), 3);

    trigger(w, "NewDocument");
    child<QLineEdit>(w, "Edit2")->setText(QStringLiteral("شركت نمونه"));
    // The new document gets the filtered number H1, so it belongs to the rows on show and the
    // count goes from 3 to 4.
    child<QLineEdit>(w, "Edit3")->setText(QStringLiteral("H1"));
    child<QComboBox>(w, "TypeBox")->setCurrentText(QStringLiteral("پيش پرداخت"));
    click(w, "NewAccept");
    EXPECT_FALSE(child<QWidget>(w, "Panel2")->isVisible());
    ASSERT_EQ(w->cursor()->rowCount(), 4);
    EXPECT_EQ(w->cursor()->text("radif"), QStringLiteral("11"));
    EXPECT_EQ(w->cursor()->text("sherkat"), QStringLiteral("شركت نمونه"));
    // The year, the date and the t value were not entered by the test: the window supplies them,
    // the date being today in its two-digit form.
    EXPECT_EQ(w->cursor()->text("sal"), QStringLiteral("05"));
    EXPECT_EQ(w->cursor()->text("date_sabt"), QStringLiteral("05/09/23"));
    EXPECT_EQ(w->cursor()->text("t"), QStringLiteral("0"));
    EXPECT_TRUE(w->cursor()->text("etebarat").isEmpty());
}

// The refusal must leave the panel usable: the same boxes are put right and accepted again without
// reopening anything.
TEST_F(TrackingWindowTest, aRangeThatEndsBeforeItStartsIsRefusedAndThePanelStaysOpen) {
    document({{"date_sabt", "05/09/23"}});
    auto *w = openWindow();
    ModalCatcher catcher;
    child<QComboBox>(w, "FromMonth")->setCurrentText(QStringLiteral("10")); // 05/10/23 .. 05/09/23
    click(w, "RangeAccept");
    EXPECT_EQ(catcher.texts(), QStringList{vartash::ui::texts::kReversedDateRange});
    EXPECT_TRUE(child<QWidget>(w, "Panel1")->isVisible());
    child<QComboBox>(w, "FromMonth")->setCurrentText(QStringLiteral("09"));
    click(w, "RangeAccept");
    // The catcher keeps adding to its list, so a size still at 1 means that the second accept
    // raised no message.
    EXPECT_EQ(catcher.texts().size(), 1);
    EXPECT_FALSE(child<QWidget>(w, "Panel1")->isVisible());
}

// The quote would end an SQL text literal and the percent sign is a LIKE wildcard, so these two
// characters show whether the typed text reaches the query as plain letters.
TEST_F(TrackingWindowTest, filtersAreLiteralAndKeepTheRangeOfThePanel) {
    document({{"sherkat", "O'Neil"}, {"date_sabt", "05/09/23"}});
    document({{"sherkat", "ONeil"}, {"date_sabt", "05/09/23"}});
    document({{"sherkat", "O'Neil"}, {"date_sabt", "05/08/01"}});
    auto *w = openWindow();
    // All three rows show here, the one from 05/08/01 included, because a cancelled panel sets no
    // range on the list.
    click(w, "RangeCancel");
    EXPECT_EQ(w->cursor()->rowCount(), 3);
    // Typing after a cancelled range still narrows to the range shown in the panel (today).
    child<QLineEdit>(w, "FilterPayee")->setText(QStringLiteral("'"));
    EXPECT_EQ(w->cursor()->rowCount(), 1);
    // Read as a wildcard, this would match both of today's rows. Read as a letter it matches none,
    // since no payee contains a percent sign.
    child<QLineEdit>(w, "FilterPayee")->setText(QStringLiteral("%"));
    EXPECT_EQ(w->cursor()->rowCount(), 0);
}

// Both rights are withheld, the right to write first and the right to delete second. The row
// itself is inserted by the test's helper and not through the window, so it exists regardless.
TEST_F(TrackingWindowTest, writesAndDeletesNeedTheirRights) {
    signIn(QStringLiteral("false"), QStringLiteral("false"));
    const qint64 id = document({{"noe_sanad", "پيش پرداخت"}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    ModalCatcher catcher;
    trigger(w, "approve_etebarat");
    trigger(w, "DeleteRow");
    EXPECT_TRUE(column(id, "etebarat").toString().isEmpty());
    // Reading the id back shows that the row still exists after the refused delete.
    EXPECT_EQ(column(id, "id").toLongLong(), id);
    EXPECT_TRUE(catcher.sawName(vartash::ui::kAccessRestrictedName)) << catcher.names().join(',').toStdString();
}

TEST_F(TrackingWindowTest, typeChangerAndCompanyListWriteTheCurrentRow) {
    QSqlQuery q(perYear);
    ASSERT_TRUE(q.exec("DELETE FROM sharkat"));
    // The second company's name is a typed null, which is stored as NULL and not as an empty text.
    // It is the unnamed company whose removal is checked at the end.
    for (const auto &[cod, name] :
         QList<QPair<int, QVariant>>{{1, "آلفا"}, {2, QVariant(QMetaType(QMetaType::QString))}, {3, "بتا"}})
        db::insertRow(perYear, "sharkat", {{"Cod", cod}, {"sharkat", name}});
    const qint64 id = document({{"noe_sanad", statementKind}});
    auto *w = openWindow();
    click(w, "RangeCancel");

    ModalCatcher catcher;
    // One handler serves both dialogs and tells them apart by object name. It returns true when it
    // has dealt with the modal and false for one it does not know.
    catcher.handler = [](QWidget *modal) {
        if (modal->objectName() == "TForm128") {
            // The index counts from zero, so this is the fifth type in the list, the one the row
            // is then expected to hold.
            modal->findChild<QComboBox *>("ComboBox1")->setCurrentIndex(4);
            modal->findChild<QPushButton *>("Button1")->click();
            return true;
        }
        if (modal->objectName() == "TForm132") {
            auto *companies = modal->findChild<QLineEdit *>("Edit2");
            // Typing this letter narrows the list to the third company, as the first has no such
            // letter in its name and the second has no name. Accepting then takes the row that is
            // left.
            companies->setText("ب");
            modal->findChild<QPushButton *>("AcceptButton")->click();
            return true;
        }
        return false;
    };
    trigger(w, "EditType");
    EXPECT_EQ(column(id, "noe_sanad").toString(), QStringLiteral("سپرده"));
    trigger(w, "EditCompany");
    EXPECT_EQ(column(id, "sherkat").toString(), QStringLiteral("بتا"));
    // Opening the list cleared the unnamed company away.
    EXPECT_EQ(db::countRows(perYear, "sharkat", {}), 2);
}

// Makes the same choice as the accepting test, index 4, and differs only in the button pressed. An
// unchanged row is therefore due to the cancel and not to a missing choice.
TEST_F(TrackingWindowTest, theTypeChangersCancelLeavesTheRowAsItWas) {
    const qint64 id = document({{"noe_sanad", statementKind}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    ModalCatcher catcher;
    catcher.handler = [](QWidget *modal) {
        if (modal->objectName() != "TForm128") return false;
        modal->findChild<QComboBox *>("ComboBox1")->setCurrentIndex(4);
        modal->findChild<QPushButton *>("Button2")->click();
        return true;
    };
    trigger(w, "EditType");
    // Without this check the test would also pass if the dialog had not opened at all, because the
    // row would be unchanged then too.
    EXPECT_TRUE(catcher.sawName("TForm128"));
    EXPECT_EQ(column(id, "noe_sanad").toString(), statementKind);
    // The cursor must be back in browsing: an edit left open by the cancel would count as a
    // pending change when the window is left.
    EXPECT_EQ(w->cursor()->state(), vartash::db::RecordCursor::State::Browse);
}

// Three lists and three ways of handing over a choice: the contract is checked in the table
// straight away, the source first in the cursor and in the table after a refresh, the payee in the
// new document's edit box.
TEST_F(TrackingWindowTest, pickListsFillTheNewDocumentAndTheCurrentRowByTheirModes) {
    QSqlDatabase contracts = session.databases->contracts();
    ASSERT_TRUE(contracts.isOpen());
    // Each table is emptied and then given a single row, so accepting a list without selecting
    // anything can yield one value only.
    QSqlQuery(perYear).exec("DELETE FROM sharkat");
    QSqlQuery(perYear).exec("DELETE FROM Manb");
    QSqlQuery(contracts).exec("DELETE FROM gharardadha");
    db::insertRow(perYear, "Manb", {{"Cod", 1}, {"Manb", "اسناد خزانه "}});
    db::insertRow(perYear, "sharkat", {{"Cod", 5}, {"sharkat", "آلفا"}});
    db::insertRow(contracts, "gharardadha", {{"garardad", "G-7"}, {"onvan_sharkat", "آلفا"}});
    ui::WindowContext lists = frame::makeWindowContext(session, clock);
    // Contracts live in a database of their own, while every other role is sent to the year's
    // database. The handle is captured by value; copies of a QSqlDatabase share one connection.
    lists.databaseOverride = [this, contracts](db::DatabaseRole role, const QString &) {
        return role == db::DatabaseRole::Contracts ? contracts : perYear;
    };
    // Has to come before the actions below, since they open the lists through the registry.
    basedata::registerPickLists(*registry, lists);
    const qint64 id = document({{"noe_sanad", statementKind}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    ModalCatcher catcher;
    catcher.handler = [](QWidget *modal) {
        // The three lists share this accept button name, so one handler serves them all; a modal
        // without the button is not handled here.
        auto *accept = modal->findChild<QPushButton *>("BitBtn1");
        if (!accept) return false;
        accept->click();
        return true;
    };
    trigger(w, "EditContract");
    EXPECT_EQ(column(id, "gharardad").toString(), QStringLiteral("G-7"));
    trigger(w, "EditSource");
    // The trailing blank belongs to the stored source name. It has to come through unchanged, so
    // the comparison is made with the blank in place.
    EXPECT_EQ(w->cursor()->text("t2"), QStringLiteral("اسناد خزانه "));
    trigger(w, "Refresh");
    EXPECT_EQ(column(id, "t2").toString(), QStringLiteral("اسناد خزانه "));
    trigger(w, "NewDocument");
    click(w, "PayeeButton");
    EXPECT_EQ(child<QLineEdit>(w, "Edit2")->text(), QStringLiteral("آلفا"));
    // The order is that of the actions: contract, source, payee. Comparing the whole list also
    // shows that no other dialog or message came up in between.
    EXPECT_EQ(catcher.names(), (QStringList{"TForm123", "TForm10", "TForm77"}));
}

// The counterpart of the clearing seen when the company list is opened with full rights: here
// writing is allowed and deleting is not, so the unnamed row has to survive the opening.
TEST_F(TrackingWindowTest, theCompanyListKeepsUnnamedCompaniesWithoutTheDeleteRight) {
    signIn(QStringLiteral("true"), QStringLiteral("false"));
    db::insertRow(perYear, "sharkat", {{"Cod", 9}, {"sharkat", QVariant(QMetaType(QMetaType::QString))}});
    // Counted after the insert, so the unnamed company is included. The comparison also holds
    // whatever other companies the table already has.
    const qint64 before = db::countRows(perYear, "sharkat", {});
    registry->open(expenses::kTrackingCompaniesName);
    EXPECT_EQ(db::countRows(perYear, "sharkat", {}), before);
}

TEST_F(TrackingWindowTest, theRawEditorOpensOnlyOnTheRightCodeAndReportsItsSave) {
    const qint64 id = document({{"havale", "H1"}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    {
        // The inner scope ends this catcher's life before the next one is set up, so the wrong
        // code's modals and the right code's are recorded apart.
        ModalCatcher catcher;
        catcher.answers << QStringLiteral("0000");
        click(w, "Button5");
        EXPECT_FALSE(catcher.sawName("TForm155"));
    }
    ModalCatcher catcher;
    catcher.answers << vartash::testing::confirmationCode();
    bool driven = false; // the editor is driven once, however often it is seen before it closes
    catcher.handler = [id, &driven](QWidget *modal) {
        if (modal->objectName() != "TForm155") return false;
        // The exchange returns the old value: false on the first sight, which goes on to drive the
        // editor, and true from then on, which returns at once.
        if (std::exchange(driven, true)) return true;
        // Driven from the editor's own loop, so that the catcher can answer the box its save shows.
        QTimer::singleShot(0, modal, [modal, id] {
            // The cast is unchecked and relies on the object name tested at the top of the
            // handler. The modal and the id are captured by value because the handler has returned
            // by the time this runs.
            auto *editor = static_cast<expenses::TrackingRawEditor *>(modal);
            modal->findChild<QPushButton *>("Button1")->click();
            editor->cursor()->locate(QStringLiteral("id"), id);
            editor->cursor()->setValue("havale", "H2");
            modal->findChild<QPushButton *>("Button2")->click();
            modal->findChild<QPushButton *>("Button4")->click();
        });
        return true;
    };
    click(w, "Button5");
    EXPECT_TRUE(catcher.sawName("TForm155"));
    EXPECT_TRUE(catcher.texts().contains(QStringLiteral("ثبت با موفقیت انجام شد")));
    EXPECT_EQ(column(id, "havale").toString(), QStringLiteral("H2"));
}

// The «ويرايش» prompts read what is typed by what their column holds: a remittance number as codes are stored, so
// the window's own filter finds it; the document's date by the date rule, a date that is none refused with its
// reason and the row left as it was.
TEST_F(TrackingWindowTest, theEditPromptsStoreCodesInLatinDigitsAndDatesByTheDateRuleOrRefuse) {
    const qint64 id = document({{"havale", "1401-500"}, {"date_sabt", "05/09/23"}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    ASSERT_TRUE(w->cursor()->locate(QStringLiteral("id"), id));
    struct Case {
        const char *action;
        const char *column;
        QString typed;
        QString stored; // what the row then holds
        bool refused;
    };
    // The cases run in this order on one row. The refused dates expect the date the row was
    // inserted with, and the last case brings it back to 05/09/23, which the filter check below
    // needs. The two remittance numbers use Persian and Arabic digits in turn, and both must end
    // up as Latin ones.
    const QList<Case> cases = {
        {"EditRemittance", "havale", QStringLiteral("۱۴۰۱-۵۰۱"), QStringLiteral("1401-501"), false},
        {"EditRemittance", "havale", QStringLiteral(" ١٤٠١-٥٠٢ "), QStringLiteral("1401-502"), false},
        {"EditDate", "date_sabt", QStringLiteral("99/13/01"), QStringLiteral("05/09/23"), true},
        {"EditDate", "date_sabt", QStringLiteral("abc"), QStringLiteral("05/09/23"), true},
        {"EditDate", "date_sabt", QStringLiteral("1405/09/20"), QStringLiteral("05/09/20"), false},
        {"EditDate", "date_sabt", QStringLiteral("۰۵/۰۹/۲۳"), QStringLiteral("05/09/23"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ModalCatcher catcher;
        catcher.answers << c.typed;
        trigger(w, c.action);
        EXPECT_EQ(column(id, c.column).toString(), c.stored);
        const QString said = catcher.texts().join(u'|');
        // A refusal is recognised by the typed text quoted in the message, without its outer
        // blanks. For an accepted value no such quotation may appear, so one comparison covers
        // both outcomes.
        EXPECT_EQ(said.contains(QStringLiteral("«%1»").arg(c.typed.trimmed())), c.refused) << said.toStdString();
        w->cursor()->locate(QStringLiteral("id"), id);
    }
    // The window's filter (over the range of today, the date the row holds again), typed as the prompt was, finds
    // the row by its stored number.
    child<QLineEdit>(w, "FilterRemittance")->setText(QStringLiteral(" ۱۴۰۱-۵۰۲ "));
    EXPECT_EQ(w->cursor()->rowCount(), 1);
}

// A date the «ويرايش» › «تاريخ» prompt refuses is named with what was typed, and the prompt stays open with the text
// as typed, to be corrected or cancelled; the row holds what the corrected text reads as, or keeps its date.
TEST_F(TrackingWindowTest, aDateTheEditPromptRefusesStaysInThePromptForCorrection) {
    const qint64 id = document({{"havale", "1401-500"}, {"date_sabt", "05/09/23"}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    // The cases build on each other: the third is cancelled and must therefore find 05/09/21, the
    // date the second one stored.
    const struct {
        QString typed;
        QString corrected; // typed over it in the prompt kept open; empty: the prompt is cancelled
        QString stored;
    } cases[] = {{QStringLiteral("99/13/01"), QStringLiteral("1405/09/20"), QStringLiteral("05/09/20")},
                 {QStringLiteral(" ۱۴۰۵/۰۹/۴۰ "), QStringLiteral("۱۴۰۵/۰۹/۲۱"), QStringLiteral("05/09/21")},
                 {QStringLiteral("abc"), {}, QStringLiteral("05/09/21")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(w->cursor()->locate(QStringLiteral("id"), id));
        QStringList seen; // the prompt's text each time it shows, and the messages between
        QTimer driver;
        driver.setInterval(5);
        // Polls for the modal on top while the trigger below is blocked in the prompt's loop. Qt
        // does not fire a timer again while its own slot is running, so a refusal box opened from
        // inside this slot would go unanswered; this is why Enter is sent from a separate timer.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen << box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *prompt = qobject_cast<QInputDialog *>(modal)) {
                auto *edit = prompt->findChild<QLineEdit *>();
                seen << QStringLiteral("[%1]").arg(edit->text());
                // The text was added to the list just before, so a size of 1 marks the first
                // showing. Any later showing gets the correction, or a cancel where the case has
                // none.
                const bool first = seen.size() == 1;
                if (!first && c.corrected.isEmpty()) {
                    prompt->reject();
                    return;
                }
                // The reopened prompt still holds the refused text. Without the selection the
                // correction would be added to it instead of replacing it.
                edit->selectAll();
                ui::testing::typeText(edit, first ? c.typed : c.corrected);
                // Enter once this answer is done, so that a refusal it brings is answered in turn.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        // Must run before the trigger, which does not return until the prompt is closed.
        driver.start();
        trigger(w, "EditDate");
        driver.stop();
        // Exactly three entries: the empty prompt, the refusal, the prompt again. A correction
        // that was refused as well would add a fourth.
        ASSERT_EQ(seen.size(), 3) << seen.join(u'|').toStdString();
        EXPECT_EQ(seen.at(0), "[]");
        EXPECT_TRUE(seen.at(1).startsWith(QStringLiteral("«تاريخ»: «%1» پذيرفته نشد؛ ").arg(c.typed.trimmed())))
            << seen.at(1).toStdString();
        // The prompt keeps the text untrimmed while the message quotes it trimmed. The second
        // case, with blanks at both ends, tells the two apart.
        EXPECT_EQ(seen.at(2), QStringLiteral("[%1]").arg(c.typed)); // the prompt kept what was typed
        EXPECT_EQ(column(id, "date_sabt").toString(), c.stored);
    }
}

// The raw editor's cells are read by their columns: the remittance number as codes are stored, the date by the date
// rule; a cell that holds no date is refused and the row keeps its date.
TEST_F(TrackingWindowTest, theRawEditorsCellsStoreCodesInLatinDigitsAndRefuseWhatIsNoDate) {
    const qint64 id = document({{"havale", "H1"}, {"date_sabt", "05/09/23"}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    ModalCatcher catcher;
    catcher.answers << vartash::testing::confirmationCode();
    QStringList said;
    bool driven = false; // the editor is driven once, however often it is seen before it closes
    catcher.handler = [&, id](QWidget *modal) {
        if (modal->objectName() != "TForm155") return false;
        if (std::exchange(driven, true)) return true;
        // The modal and the id are copied because the handler's own parameter is gone when this
        // runs. The rest is taken by reference from the test, which is still waiting in the click
        // that opened the editor.
        QTimer::singleShot(0, modal, [&, modal, id] {
            auto *editor = static_cast<expenses::TrackingRawEditor *>(modal);
            modal->findChild<QPushButton *>("Button1")->click();
            editor->cursor()->locate(QStringLiteral("id"), id);
            auto *grid = modal->findChild<ui::GridEditor *>();
            // Types into one cell of the current row and returns whether the grid took it. False
            // comes from a refused commit and also from a cell that opened no editor, so the
            // message checked at the end is what proves the refusal of the date.
            const auto type = [&](const QString &field, const QString &typed) {
                grid->focusField(field);
                grid->edit(grid->currentIndex());
                QLineEdit *cell = nullptr; // the open editor; those closed before are hidden until deleted
                for (QLineEdit *edit : grid->findChildren<QLineEdit *>())
                    if (edit->isVisible()) cell = edit;
                if (!cell) return false;
                cell->setText(typed);
                return grid->commitCell();
            };
            EXPECT_TRUE(type(QStringLiteral("havale"), QStringLiteral(" ۱۴۰۱-۵۰۳")));
            EXPECT_FALSE(type(QStringLiteral("date_sabt"), QStringLiteral("99/13/01")));
            // Entered in the same cell right after the refusal, which shows that a refused date
            // does not block the next one. 1405/09/22 is stored as 05/09/22.
            EXPECT_TRUE(type(QStringLiteral("date_sabt"), QStringLiteral("۱۴۰۵/۰۹/۲۲")));
            modal->findChild<QPushButton *>("Button2")->click();
            said = catcher.texts();
            modal->findChild<QPushButton *>("Button4")->click();
        });
        return true;
    };
    click(w, "Button5");
    EXPECT_TRUE(catcher.sawName("TForm155"));
    EXPECT_EQ(column(id, "havale").toString(), QStringLiteral("1401-503"));
    EXPECT_EQ(column(id, "date_sabt").toString(), QStringLiteral("05/09/22"));
    EXPECT_TRUE(said.join(u'|').contains(QStringLiteral("«99/13/01»"))) << said.join(u'|').toStdString();
}

// A remittance number pasted into the raw editor's cell past its column's fifty letters is refused whole, naming the
// column: the cell keeps its number, never the paste's first fifty letters; a paste that fits is taken.
TEST_F(TrackingWindowTest, aPasteLongerThanItsCellsColumnIsRefusedWholeNeverCut) {
    const qint64 id = document({{"havale", "H1"}, {"date_sabt", "05/09/23"}});
    auto *w = openWindow();
    click(w, "RangeCancel");
    ModalCatcher catcher;
    catcher.answers << vartash::testing::confirmationCode();
    // The cell already holds the two letters H1, so the limit of fifty is tested from both sides:
    // 2 + 49 = 51 is refused, 2 + 48 = 50 just fits.
    const struct {
        QString pasted; // after the cell's text
        QString held;   // what the row then holds
        bool refused;
    } cases[] = {{QString(49, u'5'), "H1", true}, {QString(48, u'6'), "H1" + QString(48, u'6'), false}};
    QStringList held;
    QStringList said;
    bool driven = false; // the editor is driven once, however often it is seen before it closes
    catcher.handler = [&, id](QWidget *modal) {
        if (modal->objectName() != "TForm155") return false;
        if (std::exchange(driven, true)) return true;
        QTimer::singleShot(0, modal, [&, modal, id] {
            auto *editor = static_cast<expenses::TrackingRawEditor *>(modal);
            modal->findChild<QPushButton *>("Button1")->click();
            editor->cursor()->locate(QStringLiteral("id"), id);
            auto *grid = modal->findChild<ui::GridEditor *>();
            for (const auto &c : cases) {
                // Remembers how many modals were seen before this case, so that only the messages
                // it causes itself are collected below.
                const qsizetype before = catcher.seen.size();
                grid->focusField(QStringLiteral("havale"));
                grid->edit(grid->currentIndex());
                // A guarded pointer, since the events processed after the paste may close and
                // delete the editor; it then turns null and the commit below is skipped.
                QPointer<QLineEdit> cell; // the open editor; those closed before are hidden until deleted
                for (QLineEdit *edit : grid->findChildren<QLineEdit *>())
                    if (edit->isVisible()) cell = edit;
                ASSERT_TRUE(cell);
                // Moves the caret to the end without selecting, so the paste is added after H1.
                // With the text selected it would replace it, and 49 letters would fit.
                cell->end(false);
                QGuiApplication::clipboard()->setText(c.pasted);
                // Goes through the clipboard and the keyboard, because it is the paste that is
                // tested; setting the text directly would bypass it.
                QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::processEvents(); // the refusal is said once the paste is undone
                if (cell && cell->isVisible()) grid->commitCell();
                held << editor->cursor()->text(QStringLiteral("havale"));
                said << catcher.texts().mid(before).join(u'|');
            }
            modal->findChild<QPushButton *>("Button2")->click();
            modal->findChild<QPushButton *>("Button4")->click();
        });
        return true;
    };
    click(w, "Button5");
    ASSERT_TRUE(catcher.sawName("TForm155"));
    QStringList expectedHeld;
    QStringList expectedSaid;
    // The expected lists are built from the same cases in the same order, with an empty text where
    // no message may appear, so each is compared in one step.
    for (const auto &c : cases) {
        expectedHeld << c.held;
        expectedSaid << (c.refused ? QStringLiteral("«شماره حواله» بيش از 50 حرف نمي پذيرد") : QString());
    }
    EXPECT_EQ(held, expectedHeld);
    EXPECT_EQ(said, expectedSaid);
    // The table holds the last accepted value, all fifty letters of it.
    EXPECT_EQ(column(id, "havale").toString(), cases[1].held);
}

TEST_F(TrackingWindowTest, anEditionWithoutTrackingNeverOpensTheTrackingDatabase) {
    session.editionRecord = db::findEdition(QStringLiteral("lamik"));
    ASSERT_TRUE(session.editionRecord);
    // Set up before the window is opened, because the single message expected here appears during
    // the opening itself.
    ModalCatcher catcher;
    auto *w = openWindow();
    EXPECT_FALSE(w->cursor()->isOpen());
    EXPECT_EQ(catcher.seen.size(), 1);
}

} // namespace

namespace {

// Produces a picture for people to look at and runs only on request: without the variable it is
// skipped before it touches the application's style or adds a row.
TEST_F(TrackingWindowTest, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    document({{"radif", 1},
              {"sherkat", "شركت ساختماني البرز"},
              {"havale", "1250"},
              {"noe_sanad", statementKind},
              {"sal", "05"},
              {"date_sabt", "05/09/23"},
              {"residgi", "2"},
              {"etebarat", "1"}});
    // A second row with other stage values than the first, so that the picture shows the list with
    // rows in different states.
    document({{"radif", 2},
              {"sherkat", "راه سازان"},
              {"havale", "1251"},
              {"noe_sanad", statementKind},
              {"sal", "05"},
              {"date_sabt", "05/09/23"},
              {"dabirkhane1", "2"},
              {"residgi", "2"},
              {"etebarat", "3"},
              {"sodor_chek", "4"}});
    auto *w = openWindow();
    w->setFont(ui::persianFont());
    // Shown directly, without starting a new document, so that the panel is in the picture and no
    // record is begun.
    w->findChild<QWidget *>("Panel2")->show();
    // Lets the event loop run for a moment so that layout and painting are done before the window
    // is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(path)));
}

} // namespace

// The range runs in century order: 99/01/01 .. 05/12/30 shows the documents of 1399 and of 1405, and one of
// 1398 stays out.
TEST_F(TrackingWindowTest, aRangeAcross1400ShowsTheDocumentsOfBothYears) {
    // Compared as plain text, 99 would come after 05 and the range would look reversed. In century
    // order 98/12/28 lies before the start 99/01/01, while 99/11/05 and both dates of 1405 lie
    // inside.
    document({{"radif", 1}, {"havale", "H98"}, {"date_sabt", "98/12/28"}});
    document({{"radif", 2}, {"havale", "H99"}, {"date_sabt", "99/11/05"}});
    document({{"radif", 3}, {"havale", "H05a"}, {"date_sabt", "05/09/20"}});
    // Dated on the last day of the range, so it also shows that the end date is included.
    document({{"radif", 4}, {"havale", "H05b"}, {"date_sabt", "05/12/30"}});
    auto *w = openWindow();
    const QList<QPair<const char *, const char *>> range = {{"FromYear", "99"}, {"FromMonth", "01"}, {"FromDay", "01"},
                                                            {"ToYear", "05"},   {"ToMonth", "12"},   {"ToDay", "30"}};
    for (const auto &[box, value] : range) child<QComboBox>(w, box)->setCurrentText(QString::fromLatin1(value));
    click(w, "RangeAccept");
    QStringList shown;
    for (int r = 0; r < w->cursor()->rowCount(); ++r)
        shown << w->cursor()->valueAt(r, QStringLiteral("havale")).toString();
    // Sorted by number so that the comparison does not depend on the order in which the window
    // lists the rows.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("H05a"), QStringLiteral("H05b"), QStringLiteral("H99")}));
}
