// The expense entry window driven as a user drives it over the browser's lines: the lookups, the split lines and
// their sum, the save and its refusals, the warning panel, moving and deleting, and the tracking panel.
#include "basedata/pick_lists/pick_list_registration.h"
#include "common/typed_date.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "db/editions.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "expenses/expense_browser.h"
#include "expenses/expense_entry_texts.h"
#include "expenses/entry/expense_entry_window.h"
#include "expenses/flagged_party.h"
#include "expenses/tracking/tracking_texts.h"
#include "expenses_fixture.h"
#include "keyed_amounts.h"
#include "ui/app_style.h"
#include "ui/kit_texts.h"
#include "write_lock_holder.h"
#include "waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QTableView>
#include <QTemporaryDir>

using namespace expenses_test;
using namespace vartash::expenses;
using vartash::ui::testing::ModalCatcher;
using namespace Qt::StringLiterals;

namespace {

// Drives the entry window through keys, focus and clicks, then compares the message boxes caught
// and the rows stored. The fixture seeds project P with source 1, contract G1, chapter 10100 and
// five headings. A typical test calls openEntry, typeLine and press(F2), then counts rows in the
// year's database. The browser's cursor, reached through lines(), is shared with the entry window,
// so its state and position show where the window stands. A test that needs an edition calls
// useEdition before opening, and a ModalCatcher is created before the windows open.
class ExpenseEntryWindowTest : public ExpenseWindows {
protected:
    // Seeds what typeLine and the lookups rely on, and registers the windows last, when the
    // session and the three databases are ready. A failed ASSERT here makes GoogleTest skip the
    // test body.
    void SetUp() override {
        ExpenseWindows::SetUp();
        ASSERT_TRUE(vartash::testing::createTables(perYear, {"Fosol", "Sarfasl"}).isEmpty());
        // Qt connection names are shared by the whole process, and adding one that exists replaces
        // the old connection. The counter gives each test its own, for example
        // entry_window_tracking_1 and then entry_window_tracking_2.
        static int counter = 0;
        tracking = open(QStringLiteral("entry_window_tracking_%1").arg(++counter), {"monitor"});
        insert(perYear, "Fosol", {{"Cod", "10100"}, {"Fasl", "chapter one"}});
        // Each title repeats its code, so a stored title such as h12 tells which code was looked
        // up. 11, 12 and 13 serve ordinary lines and splits, while 34 and 36 are the headings that
        // offer lists of their own. Code 77 is left out for the refusals.
        for (const auto &[code, title] :
             QList<QPair<int, QString>>{{11, "h11"}, {12, "h12"}, {13, "h13"}, {34, "h34"}, {36, "h36"}})
            insert(perYear, "Sarfasl", {{"Cod", code}, {"Sarfasl", title}});
        insert(perYear, "list_proje", {{"cod_proje", "P"}, {"onvan_proje", "project P"}});
        insert(perYear, "Manb", {{"Cod", 1}, {"Manb", "source one"}});
        // The amount of 100 is what the warning test overruns: a line of 1000 leaves 100 - 1000 =
        // -900. The values T1 and county are expected again on the saved lines, which receive them
        // without anyone typing them.
        insert(perYear, "atbar_ablagi",
               {{"proje", "P"},
                {"cod_manb", "1"},
                {"barname", "T1"},
                {"shahrstan", "county"},
                {"atbar1", 100},
                {"jam_atabr", 100}});
        // G1 is the registered contract of the lookup and flagged company tests. G9 must stay
        // absent, because the lookup test needs a contract that is not registered.
        insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"k_g", "1"}});
        standIn("TForm65");
        // The tracking rows in the tests carry the same "05" in their sal column. Change both
        // together.
        session.organisation.fiscalYear = "05";
        useEdition({});
    }
    // The order matters. The registry goes first, so its windows release their database handles;
    // then the tracking member is emptied, and after that its connection is removed. Qt warns that
    // a connection is still in use if it is removed while a QSqlDatabase object refers to it.
    void TearDown() override {
        registry.reset();
        // The name is read before the member is replaced, since a default QSqlDatabase no longer
        // knows it.
        const QString name = tracking.connectionName();
        tracking = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        ExpenseWindows::TearDown();
    }

    // Registers the expense windows again with the edition's features and the tracking database of the test.
    void useEdition(const QString &id) {
        // The session has to carry the edition before makeWindowContext is called with it. An
        // empty id leaves the edition record null, which is how SetUp registers the windows.
        session.edition.id = id;
        session.editionRecord = id.isEmpty() ? nullptr : db::findEdition(id);
        expenses::ExpensesContext context{frame::makeWindowContext(session, clock)};
        // The functions return the members as they stand at each call, not as they were at
        // registration. The test that reopens the year's and contracts databases on files depends
        // on this.
        context.databaseOverride =
            ui::ownDatabases([this] { return perYear; }, [this] { return contracts; }, [this] { return tracking; });
        // One key has a value here; any other gives an invalid QVariant. Because restrictedUser is
        // read at each call, a test can restrict the user or lift the restriction after the
        // windows were registered.
        context.settingValue = [this](const QString &key) {
            return key == expenses::kRestrictedUserSetting ? QVariant(restrictedUser) : QVariant();
        };
        context.confirmationCodeMatches = [](const QString &typed) {
            return typed == vartash::testing::confirmationCode();
        };
        expenses::registerExpenseWindows(*registry, context);
    }

    // The browser listing project P and source 1, then the entry window opened on it.
    QWidget *openEntry(const QString &mode = "new") {
        // Checks in this function are EXPECT, since the ASSERT macros return without a value and
        // do not compile in a function that returns a pointer.
        EXPECT_EQ(registry->open(kExpenseBrowserName, {}), 1);
        QWidget *b = registry->window(kExpenseBrowserName);
        enter(b, "Edit33", "P");
        enter(b, "Edit34", "1");
        // Emptying the contract makes the browser list all contracts of the project and source.
        // Without it, a contract left by an earlier opening in the same test could still narrow
        // the lines.
        enter(b, "Edit60", "");
        ui::OpenOptions options;
        options.values = {{"mode", mode}, {"caller", kExpenseBrowserName}};
        registry->open(kExpenseEntryName, options);
        QWidget *w = registry->window(kExpenseEntryName);
        // The window's keys reach it while it is the active window.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, vartash::testing::kFaultBoundMs));
        return w;
    }
    // This is the browser's own cursor, the one the entry window edits. Insert state therefore
    // means that the window stands on a new line not yet stored.
    db::RecordCursor *lines() { return expenseBrowser(*registry)->lines(); }
    QString text(QWidget *w, const QString &name) { return child<QLineEdit>(w, name)->text(); }
    // Sends the key to the field that has the focus, as a keyboard would, or to the window itself
    // when no field has it. The result can depend on the field: Enter moves on from most fields
    // but saves from DBEdit12.
    void press(QWidget *w, Qt::Key key) {
        // A message box that closed may have handed the activation to another window.
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, vartash::testing::kFaultBoundMs));
        }
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key);
    }
    // Replaces the field's text without pressing Enter, so a lookup that waits for Enter has not
    // run when this returns. Taking the focus also makes the previous field lose it, which matters
    // for checks made on leaving a field.
    void type(QWidget *w, const QString &name, const QString &value) {
        auto *edit = child<QLineEdit>(w, name);
        edit->setFocus();
        edit->selectAll();
        // Clearing first lets an empty value empty the field; the incomplete line test uses that
        // to remove the heading.
        edit->clear();
        ui::testing::typeText(edit, value);
    }
    // Chapter, date, heading and amount typed into the fresh line.
    void typeLine(QWidget *w, const QString &date = "960715", const QString &amount = "1000000") {
        // The chapter goes through enter, so it is looked up at once. The other fields use type,
        // and only the heading gets an Enter of its own. The digits 960715 are stored as 96/07/15.
        enter(w, "DBEdit2", "10100");
        type(w, "DBEdit22", date);
        type(w, "DBEdit5", "11");
        // Enter looks up heading 11 and fills its title before the amount is typed. The test of
        // headings left without Enter types its line by hand for that reason.
        QTest::keyClick(child<QLineEdit>(w, "DBEdit5"), Qt::Key_Return);
        type(w, "DBEdit4", amount);
        // H1 is stored as havala, and it is also the number under which the tracking tests insert
        // their rows. D1 below is stored as sharh.
        type(w, "DBEdit10", "H1");
        type(w, "DBEdit8", "D1");
    }
    // Counts the whole table, whatever the project. Splits are rows of their own, so one payment
    // with two splits counts as 3.
    int lineCount() { return count(perYear, "zir_form_sabt_hazina"); }

    QSqlDatabase tracking;
};

// Checks that an unknown code gives one message per field and empties the chapter and split boxes,
// then that known codes fill titles, move the focus and change the lists without a message.
TEST_F(ExpenseEntryWindowTest, LookupsRefuseUnknownCodesAndHeadings34And36OfferTheirLists) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), entry_texts::kEntryCaption);
    enter(w, "DBEdit2", "999");
    enter(w, "DBEdit5", "77");
    enter(w, "Edit10", "78");
    // The list is compared whole, so the order of the three refusals matters and a message shown
    // twice would fail.
    EXPECT_EQ(catcher.texts(), (QStringList{entry_texts::kNoSuchChapter, entry_texts::kNoSuchHeading,
                                            entry_texts::kNoSuchSplitHeading}));
    EXPECT_EQ(text(w, "DBEdit2"), "");
    EXPECT_EQ(text(w, "Edit10"), "");

    enter(w, "DBEdit2", "10100");
    EXPECT_EQ(text(w, "DBEdit18"), "chapter one");
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "DBEdit22"));
    // Typed in Persian digits, the chapter is the same chapter, held in the line as stored.
    enter(w, "DBEdit2", QStringLiteral("۱۰۱۰۰"));
    EXPECT_EQ(text(w, "DBEdit18"), "chapter one");
    EXPECT_EQ(text(w, "DBEdit2"), "10100");
    // Still the three refusals from above: neither spelling of the known chapter added a message.
    EXPECT_EQ(catcher.texts().size(), 3);

    auto *titles = child<QComboBox>(w, "DBedit6");
    auto *descriptions = child<QComboBox>(w, "DBEdit12");
    EXPECT_EQ(titles->count(), 9); // the first texts until a heading is looked up
    // Heading 11 comes last on purpose. It has no lists, so it also shows that the 8 titles and 3
    // descriptions left by heading 36 are taken away again.
    const struct {
        const char *code;
        int titles, descriptions;
    } cases[] = {{"34", 2, 2}, {"36", 8, 3}, {"11", 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        enter(w, "DBEdit5", c.code);
        EXPECT_EQ(titles->count(), c.titles);
        EXPECT_EQ(descriptions->count(), c.descriptions);
    }
    // The list is empty at this point, yet the box shows the looked-up title as its text.
    EXPECT_EQ(titles->currentText(), "h11");

    catcher.seen.clear();
    // An unregistered contract gives a warning and sends the focus to DBEdit3, while a registered
    // one goes on to DBEdit12. The count of 1 at the end shows that G1 added no message.
    enter(w, "DBEdit23", "G9");
    EXPECT_EQ(catcher.texts(), QStringList{entry_texts::kUnregisteredContract});
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "DBEdit3"));
    enter(w, "DBEdit23", "G1");
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "DBEdit12"));
    EXPECT_EQ(catcher.seen.size(), 1);
}

// A split is a code box with its amount box: Edit10 with Edit7, Edit3 with Edit5. Edit8 shows the
// running sum of the line and its splits.
TEST_F(ExpenseEntryWindowTest, ASaveWithTwoSplitsWritesThreeRowsAndEscLeavesTheFreshLineUnstored) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    // The first split's amount box is shaded while the split is empty. Further down, with code and
    // amount typed, the same box must be white.
    EXPECT_EQ(child<QLineEdit>(w, "Edit7")->palette().base().color(), QColor(236, 235, 230));
    typeLine(w);
    type(w, "Edit10", "12");
    type(w, "Edit7", "200000");
    type(w, "Edit3", "13");
    type(w, "Edit5", "300000");
    type(w, "Edit13", "13"); // a split code without amount
    // 1,000,000 + 200,000 + 300,000 = 1,500,000. The third split has a code but no amount, so it
    // adds nothing to the sum, and the save below writes no row for it.
    EXPECT_EQ(text(w, "Edit8"), "1,500,000");
    // A text typed over a split's amount that its box refuses counts what the box held before it: neither nothing
    // nor what its digits would make.
    auto *split = child<QLineEdit>(w, "Edit5");
    split->selectAll();
    ui::testing::typeText(split, "12,34");
    // The refused text leaves 300,000 counted. Counting nothing would show 1,200,000, and reading
    // the digits as 1234 would show 1,201,234.
    EXPECT_EQ(text(w, "Edit8"), "1,500,000");
    // Puts a readable amount back before the save, because an unreadable split refuses the whole
    // payment.
    type(w, "Edit5", "300000");
    EXPECT_EQ(child<QLineEdit>(w, "Edit7")->palette().base().color(), QColor(Qt::white));

    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 3);
    QSqlQuery q(perYear);
    // Ordering by ID gives the order of writing: the line itself, then its splits in the order of
    // their boxes.
    ASSERT_TRUE(q.exec("SELECT tarikh, havala, riz_fasl, sharh, cod, mablag, barname, giranda, user_sabt, chek "
                       "FROM zir_form_sabt_hazina ORDER BY ID"));
    QList<qint64> amounts;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toString(), "96/07/15");
        EXPECT_EQ(q.value(1).toString(), "H1");
        EXPECT_EQ(q.value(2).toString(), "10100");
        EXPECT_EQ(q.value(3).toString(), "D1");
        EXPECT_EQ(q.value(6).toString(), "T1");
        EXPECT_EQ(q.value(7).toString(), "county");
        EXPECT_EQ(q.value(8).toString(), kUser);
        EXPECT_TRUE(q.value(9).isNull());
        amounts << q.value(5).toLongLong();
    }
    // The first row keeps the amount typed for the line and not the sum of 1,500,000, so the three
    // rows together add up to what Edit8 showed.
    EXPECT_EQ(amounts, (QList<qint64>{1000000, 200000, 300000}));

    // The window stands on a fresh, empty line with the splits emptied.
    EXPECT_EQ(lines()->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(text(w, "DBEdit2"), "") << lines()->text("riz_fasl").toStdString() << " " << lines()->position();
    EXPECT_EQ(text(w, "Edit10"), "");
    EXPECT_EQ(text(w, "Edit8"), "");
    press(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lineCount(), 3);
    // The table count shows that nothing was stored by Esc. This one shows that the fresh line has
    // also left the browser's cursor, which would otherwise hold 4 rows.
    EXPECT_EQ(lines()->rowCount(), 3);
}

// Walks from the chapter to the description with Enter alone, then tries Up and Down, which follow
// another order, and saves with Enter from the last field.
TEST_F(ExpenseEntryWindowTest, EnterWalksTheFieldsInOrderAndSavesFromTheDescription) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    const auto focused = [w] { return w->focusWidget() ? w->focusWidget()->objectName() : QString(); };
    EXPECT_EQ(focused(), "DBEdit2");
    // Each pair holds the text typed into the focused field and the field expected after Enter.
    // For example, 960715 is typed into DBEdit22 and Enter leads to DBEdit5. An empty text leaves
    // the field as it is.
    const QList<std::pair<QString, QString>> walk{{"10100", "DBEdit22"}, {"960715", "DBEdit5"}, {"11", "DBComboBox1"},
                                                  {"", "DBEdit4"},       {"1000", "Edit10"},    {"", "DBEdit7"},
                                                  {"K", "DBEdit8"},      {"D1", "DBEdit9"},     {"", "DBEdit10"},
                                                  {"H1", "DBEdit11"},    {"", "DBEdit21"},      {"", "DBEdit12"}};
    for (const auto &[typed, next] : walk) {
        SCOPED_TRACE(next.toStdString());
        // The walk passes a combo box, which is no QLineEdit, so the cast gives null there and
        // nothing is typed.
        if (auto *edit = qobject_cast<QLineEdit *>(w->focusWidget()); edit && !typed.isEmpty())
            ui::testing::typeText(edit, typed);
        press(w, Qt::Key_Return);
        EXPECT_EQ(focused(), next);
    }
    press(w, Qt::Key_Up);
    EXPECT_EQ(focused(), "DBEdit12"); // the description has no move up in a combo box's list
    child<QWidget>(w, "DBEdit4")->setFocus();
    press(w, Qt::Key_Up);
    EXPECT_EQ(focused(), "DBEdit2");
    // Down from DBEdit2 goes to DBEdit5, whereas Enter from the same field went to DBEdit22.
    press(w, Qt::Key_Down);
    EXPECT_EQ(focused(), "DBEdit5");

    child<QWidget>(w, "DBEdit12")->setFocus();
    press(w, Qt::Key_Return);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join("|").toStdString();
}

// The warning does not stop the save: the line is stored, the message appears, and the mark in
// chek is emptied.
TEST_F(ExpenseEntryWindowTest, ASaveWithAContractWarnsOfAFlaggedCompanyAndEmptiesTheProjectsContractMarks) {
    // The contract reaches this company through its sharkat value, 7, which matches Cod. Both rows
    // must be in place before the save looks for them.
    insert(perYear, "sharkat", {{"Cod", 7}, {"sharkat", "company seven"}, {"vaziyat", "blocked"}});
    QSqlQuery(contracts).exec("UPDATE gharardadha SET sharkat = '7', chek = 1");
    ModalCatcher catcher;
    QWidget *w = openEntry();
    // An amount of 10 stays within the 100 of the project, which keeps a shortage out of this
    // test.
    typeLine(w, "960715", "10");
    enter(w, "DBEdit23", "G1");
    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_TRUE(catcher.sawName(kFlaggedPartyWarningName)) << catcher.names().join("|").toStdString();
    // The mark must be null afterwards, not 0.
    EXPECT_TRUE(read(contracts, "gharardadha", "chek", 1).isNull());
}

// The line and its project's contract marks are saved together: while another workstation holds the contracts file
// (writing it, or reading it in the rollback journal of a network share) the save is refused with the busy text and
// neither database changes; once it lets go, the same typed line saves once. (Both journals with every holder are
// tried on the runs themselves, in the rules' tests.)
TEST_F(ExpenseEntryWindowTest, WhileTheContractsFileIsHeldTheSaveLeavesTheLineAndTheMarksAsTheyWere) {
    using Hold = vartash::testing::WriteLockHolder::Hold;
    QTemporaryDir folder;
    // The year's file is the first of the two by its name, as on an installation: its commit comes first.
    QSqlQuery copy(perYear);
    // Copies the seeded year's database into a file with all its tables and rows. The contracts
    // file starts empty instead, so its table and the contract G1 are created again below.
    copy.prepare(u"VACUUM INTO ?"_s);
    copy.addBindValue(folder.filePath(u"etebarat05.sqlite"_s));
    ASSERT_TRUE(copy.exec()) << copy.lastError().text().toStdString();
    // Releases the statement before the connection is closed, as SQLite does not fully close a
    // connection that still has an open statement.
    copy.finish();
    perYear.close();
    perYear.setDatabaseName(folder.filePath(u"etebarat05.sqlite"_s));
    ASSERT_TRUE(perYear.open());
    contracts.close();
    contracts.setDatabaseName(folder.filePath(u"gharardadha.sqlite"_s));
    ASSERT_TRUE(contracts.open());
    ASSERT_TRUE(vartash::testing::createTables(contracts, {"gharardadha"}).isEmpty());
    insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"k_g", "1"}, {"chek", 1}});
    for (const QSqlDatabase &d : {perYear, contracts})
        for (const QString &pragma : {u"PRAGMA busy_timeout = 20"_s, u"PRAGMA synchronous = OFF"_s})
            ASSERT_TRUE(QSqlQuery(d).exec(pragma));
    const db::WriteRetryPolicy policy = db::writeRetryPolicy();
    // The retry policy is shared by the whole process. The guard puts the old one back even when
    // an ASSERT leaves the test early, so later tests do not run with the shortened one.
    const auto restore = qScopeGuard([&] { db::setWriteRetryPolicy(policy); });
    db::setWriteRetryPolicy({2, 10});
    for (const Hold hold : {Hold::Write, Hold::Read}) {
        SCOPED_TRACE(hold == Hold::Write ? "a writer" : "a reader");
        // The successful save at the end of the first round empties the mark, so it has to be set
        // again for the second.
        ASSERT_TRUE(QSqlQuery(contracts).exec(u"UPDATE gharardadha SET chek = 1"_s));
        const int before = lineCount();
        ModalCatcher catcher;
        QWidget *w = openEntry();
        typeLine(w, "960715", "10");
        {
            // The holder lives in its own block: the first F2 falls while the file is held, and
            // the closing brace releases it before the second F2.
            vartash::testing::WriteLockHolder other(contracts.databaseName(), std::chrono::seconds(10), hold);
            ASSERT_TRUE(other.held());
            press(w, Qt::Key_F2);
        }
        // The year's file was free, yet its line must be missing too, since the line and the mark
        // are written together or not at all.
        EXPECT_EQ(lineCount(), before);
        EXPECT_EQ(read(contracts, "gharardadha", "chek", 1).toInt(), 1);
        EXPECT_TRUE(catcher.texts().contains(db::databaseBusyText())) << catcher.texts().join("|").toStdString();
        // Nothing is typed again. The refused line is still in the window, and one more F2 stores
        // it exactly once.
        press(w, Qt::Key_F2);
        EXPECT_EQ(lineCount(), before + 1) << catcher.texts().join("|").toStdString();
        EXPECT_TRUE(read(contracts, "gharardadha", "chek", 1).isNull());
        press(w, Qt::Key_Escape);
        w->close();
    }
}

// Follows the company from the browser's placement into the saved line and from there into the
// party's statement, using two projects whose contracts name different companies.
TEST_F(ExpenseEntryWindowTest, ALineIsSavedWithTheCompanyOfItsOwnContractAndItsPartyStatementListsIt) {
    const QString azar = u"شركت ساختماني آذر بنا"_s, sahand = u"شركت راه و ساختمان سهند"_s;
    const QString rezaei = u"محمد رضايي"_s, akbari = u"علي اكبري"_s;
    insert(perYear, "list_proje", {{"cod_proje", "Q"}, {"onvan_proje", "project Q"}});
    insert(perYear, "atbar_ablagi", {{"proje", "Q"}, {"cod_manb", "1"}, {"barname", "T1"}});
    // The two contracts share no number, company or contractor, so a value carried over from the
    // wrong project shows up in the checks.
    insert(
        contracts, "gharardadha",
        {{"proje", "P"}, {"manb", "1"}, {"garardad", "1390-05"}, {"onvan_sharkat", azar}, {"onvan_paymankar", rezaei}});
    insert(contracts, "gharardadha",
           {{"proje", "Q"},
            {"manb", "1"},
            {"garardad", "1402-07"},
            {"onvan_sharkat", sahand},
            {"onvan_paymankar", akbari}});
    // A line of P's contract stored before without its company.
    const qint64 older = line(11, 500, {{"gharardad", "1390-05"}, {"tarikh", "96/02/01"}, {"havala", "H0"}});
    ModalCatcher catcher;
    ASSERT_EQ(registry->open(kExpenseBrowserName, {}), 1);
    QWidget *b = registry->window(kExpenseBrowserName);
    ExpenseBrowser *browser = expenseBrowser(*registry);
    enter(b, "Edit33", "P");
    enter(b, "Edit34", "1");
    // Puts the company of P's contract into the placement first. The checks after the change to Q
    // can then show that it does not linger.
    browser->acceptContract("1390-05", azar, rezaei, false);
    EXPECT_EQ(browser->placement().company, azar);

    // Another project's contract typed and checked: the company and contractor follow it, and a cleared contract
    // names none.
    enter(b, "Edit33", "Q");
    enter(b, "Edit34", "1");
    EXPECT_EQ(browser->placement().company, "");
    enter(b, "Edit60", "1402-07");
    EXPECT_EQ(browser->placement().company, sahand);
    EXPECT_EQ(browser->placement().contractor, akbari);

    // The window is opened by hand because openEntry would set the browser back to P and clear the
    // contract.
    ui::OpenOptions options;
    options.values = {{"mode", "new"}, {"caller", kExpenseBrowserName}};
    registry->open(kExpenseEntryName, options);
    QWidget *w = registry->window(kExpenseEntryName);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, vartash::testing::kFaultBoundMs));
    typeLine(w);
    press(w, Qt::Key_F2);
    // The older line of P and the new line of Q. The splits were left empty, so they add no rows.
    ASSERT_EQ(lineCount(), 2) << catcher.texts().join("|").toStdString();
    press(w, Qt::Key_Escape);
    QSqlQuery q(perYear);
    ASSERT_TRUE(q.exec("SELECT gharardad, sherkat, peymankar FROM zir_form_sabt_hazina WHERE proje = 'Q'") && q.next());
    EXPECT_EQ(q.value(0).toString(), "1402-07");
    EXPECT_EQ(q.value(1).toString(), sahand);
    EXPECT_EQ(q.value(2).toString(), akbari);
    QString error;
    // The range covers both lines, 96/02/01 and 96/07/15. One row comes back because the older
    // line belongs to another contract and has no company stored yet.
    const auto rows = vartash::contracts::PaymentStatementRules::partyRows(
        perYear, vartash::contracts::StatementParty::Company, sahand, "96/01/01", "96/12/29", &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().remittance, "H1");
    EXPECT_EQ(rows->first().contract, "1402-07");
    EXPECT_EQ(rows->first().gross, 1000000);

    // The older line saved unchanged from the list of every contract of P gets its own contract's company.
    enter(b, "Edit33", "P");
    enter(b, "Edit34", "1");
    enter(b, "Edit60", "");
    EXPECT_EQ(browser->placement().company, "");
    // Edit mode works on the line where the browser's cursor stands, so the cursor is placed on
    // the older line before the window opens.
    ASSERT_TRUE(browser->lines()->locate(u"ID"_s, older));
    options.values = {{"mode", "edit"}, {"caller", kExpenseBrowserName}};
    registry->open(kExpenseEntryName, options);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, vartash::testing::kFaultBoundMs));
    // Nothing was changed and the placement names no company, so the name checked below has to
    // come from the line's own contract, 1390-05.
    press(w, Qt::Key_F2);
    press(w, Qt::Key_Escape);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "sherkat", older).toString(), azar);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "peymankar", older).toString(), rezaei);
}

// A heading code left by a click or by Tab, never by Enter, is named all the same when the line is saved; a code
// that names no heading stops the save with nothing written.
TEST_F(ExpenseEntryWindowTest, AHeadingCodeLeftWithoutEnterIsSavedWithItsTitleOrRefused) {
    struct Case {
        QString code;
        bool byClick;
        QString title; // empty: refused
    };
    // Covers both ways of leaving the field, Persian digits (۳۴ must find h34) and an unknown
    // code. The refused case writes nothing, so it does not disturb the row numbers.
    const QList<Case> cases = {{"12", true, "h12"}, {"13", false, "h13"}, {"۳۴", true, "h34"}, {"77", true, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.code + (c.byClick ? " left by a click" : " left by Tab")).toStdString());
        ModalCatcher catcher;
        QWidget *w = openEntry();
        const int before = lineCount();
        enter(w, "DBEdit2", "10100");
        type(w, "DBEdit22", "960715");
        type(w, "DBEdit5", c.code);
        if (c.byClick) {
            QLineEdit *amount = child<QLineEdit>(w, "DBEdit4");
            QTest::mouseClick(amount, Qt::LeftButton);
            // Sets the focus with the mouse reason after the click, so the code field has
            // certainly lost it before the amount is typed.
            amount->setFocus(Qt::MouseFocusReason);
        } else {
            QTest::keyClick(child<QLineEdit>(w, "DBEdit5"), Qt::Key_Tab);
        }
        type(w, "DBEdit4", "1000");
        type(w, "DBEdit10", "H1");
        type(w, "DBEdit8", "D1");
        press(w, Qt::Key_F2);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(catcher.texts().contains(entry_texts::kNoSuchHeading))
                << catcher.texts().join("|").toStdString();
            EXPECT_EQ(lineCount(), before);
        } else {
            ASSERT_EQ(lineCount(), before + 1) << catcher.texts().join("|").toStdString();
            // Rows are numbered from 1 and this test deletes none, so the newest row's ID equals
            // the row count after the save.
            EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "sarfasl", before + 1).toString(), c.title);
        }
        press(w, Qt::Key_Escape);
        w->close();
    }
}

// Goes through the refusals one after another on the same line: the date at the save, the date at
// Enter, then a valid date with the heading missing.
TEST_F(ExpenseEntryWindowTest, ABadDateOrAnIncompleteLineIsRefusedBeforeAnyWrite) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    // The seventh month of the Persian calendar has 30 days, so 960731 is refused, while 960730 is
    // accepted further down.
    typeLine(w, "960731");
    press(w, Qt::Key_F2);
    EXPECT_EQ(catcher.texts(), QStringList{"«تاريخ»: «960731» پذيرفته نشد؛ روز 31 با اين ماه مطابقت نميكند"});
    EXPECT_EQ(lineCount(), 0);

    catcher.seen.clear();
    type(w, "DBEdit22", "960731");
    QTest::keyClick(child<QLineEdit>(w, "DBEdit22"), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "DBEdit22")); // Enter keeps the focus on a refused date
    EXPECT_EQ(catcher.seen.size(), 1);

    catcher.seen.clear();
    type(w, "DBEdit22", "960730");
    // With the date corrected, the empty heading is the remaining reason, and the message changes
    // to the one for an incomplete line.
    type(w, "DBEdit5", "");
    press(w, Qt::Key_F2);
    EXPECT_EQ(catcher.texts(), QStringList{entry_texts::kIncompleteLine});
    EXPECT_EQ(lineCount(), 0);
}

// Saves one good payment first, then shows that refused splits leave count and sum unmoved, and
// that correcting the split saves the same payment.
TEST_F(ExpenseEntryWindowTest, SplitCodesReadPersianDigitsAndAnUnreadableSplitRefusesTheWholePayment) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w, "960715", "1000");
    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 1);
    // Gives the row count, the sum of the amounts and the number of rows with a code, since
    // COUNT(cod) skips nulls. One query thus shows a stray row, a wrong total or a split stored
    // without its code.
    const auto stored = [this] {
        QSqlQuery q(perYear);
        q.exec("SELECT COUNT(*), SUM(mablag), COUNT(cod) FROM zir_form_sabt_hazina");
        q.next();
        return QList<qint64>{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    };
    // The first pair has a bad code with a good amount; the other two have a good code with a bad
    // amount, one with a fraction and one negative.
    const QList<std::pair<QString, QString>> refused{{"12a", "200000"}, {"12", "1,500.5"}, {"۱۲", "-5"}};
    for (const auto &[code, amount] : refused) {
        SCOPED_TRACE((code + " " + amount).toStdString());
        catcher.seen.clear();
        typeLine(w, "960716", "2000");
        type(w, "Edit10", code);
        type(w, "Edit7", amount);
        press(w, Qt::Key_F2);
        ASSERT_EQ(catcher.texts().size(), 1);
        // The message has to quote the box at fault: the code 12a in the first case, where the
        // amount is the readable 200000, and the amount in the others.
        EXPECT_TRUE(catcher.texts().first().contains(amount == "200000" ? code : amount))
            << catcher.texts().first().toStdString();
        // Neither the line nor its split was written, and no total moved.
        EXPECT_EQ(stored(), (QList<qint64>{1, 1000, 1}));
        EXPECT_EQ(text(w, "Edit10"), latinDigits(code)); // kept as typed, its digits read as the Latin ones
        EXPECT_EQ(lines()->state(), db::RecordCursor::State::Insert);
    }
    catcher.seen.clear();
    type(w, "Edit10", "۱۲");
    type(w, "Edit7", "200000");
    press(w, Qt::Key_F2);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join("|").toStdString();
    // The line refused before is still there with its 2000, so 1000 + 2000 + 200000 = 203000 over
    // three rows, each with a code.
    EXPECT_EQ(stored(), (QList<qint64>{3, 203000, 3}));
    QSqlQuery q(perYear);
    ASSERT_TRUE(q.exec("SELECT cod FROM zir_form_sabt_hazina WHERE mablag = 200000"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 12.0);
}

// The line's amount and a split line's amount keep every key typed, a 0 before other digits too: the amount rule
// stores the text as its number or refuses it, naming the box, and nothing of the payment is written.
TEST_F(ExpenseEntryWindowTest, AmountsTypedKeyByKeyAreStoredOrRefusedByName) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    // Returns the stored amounts as text in the order of writing, so a save can be checked as the
    // old list with the new entries at its end.
    const auto amounts = [this] {
        QStringList out;
        QSqlQuery q(perYear);
        q.exec("SELECT mablag FROM zir_form_sabt_hazina ORDER BY ID");
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    const QString reason = amountRefusalText(TypedAmount::Refusal::ZeroFirstGroup);
    // The line's own amounts come first. A refused split stays in its boxes, so in the opposite
    // order it could be saved along with a later line.
    for (const bool split : {false, true}) {
        for (const vartash::testing::KeyedAmount &c : vartash::testing::kKeyedAmounts) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE((typed + (split ? " in a split line" : "")).toStdString());
            const QStringList before = amounts();
            catcher.seen.clear();
            typeLine(w, "960715", split ? "1000" : typed);
            if (split) {
                type(w, "Edit10", "12");
                type(w, "Edit7", typed);
            }
            press(w, Qt::Key_F2);
            // A case without a stored number is one that must be refused.
            if (c.stored) {
                EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join("|").toStdString();
                // In the split rounds the line itself is 1000, so a good case adds two rows, 1000
                // and then the split's number.
                const QStringList added =
                    split ? QStringList{"1000", QString::number(*c.stored)} : QStringList{QString::number(*c.stored)};
                EXPECT_EQ(amounts(), before + added);
            } else {
                // A split line is quoted as its box shows it (digits in Latin), the line's amount as typed.
                EXPECT_EQ(catcher.texts(),
                          QStringList{split ? entry_texts::kSplitAmountRefused.arg("1", text(w, "Edit7"), reason)
                                            : vartash::testing::leadingZeroRefusal("مبلغ", typed)});
                EXPECT_EQ(amounts(), before);
            }
        }
    }
}

// The same date is tried with a four-digit and a two-digit year, first impossible and then
// correct, and must never be turned into some other valid date.
TEST_F(ExpenseEntryWindowTest, AFourDigitYearIsReadAsThatYearAndAnImpossibleDateIsNeverAnother) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w);
    for (const QString &impossible : {QStringLiteral("1403/13/40"), QStringLiteral("03/13/40")}) {
        SCOPED_TRACE(impossible.toStdString());
        // Both month 13 and day 40 are impossible; the message names the month.
        const QString monthThirteen = "«تاريخ»: «" + impossible + "» پذيرفته نشد؛ ماه 13 خارج از محدوده است";
        catcher.seen.clear();
        type(w, "DBEdit22", impossible);
        QTest::keyClick(child<QLineEdit>(w, "DBEdit22"), Qt::Key_Return);
        EXPECT_EQ(catcher.texts(), QStringList{monthThirteen});
        EXPECT_EQ(text(w, "DBEdit22"), impossible); // kept for correcting
        // F2 over the kept text gives the same first reason, never an empty year's.
        catcher.seen.clear();
        press(w, Qt::Key_F2);
        EXPECT_EQ(catcher.texts(), QStringList{monthThirteen});
        EXPECT_EQ(lineCount(), 0);
    }
    catcher.seen.clear();
    type(w, "DBEdit22", "1403/02/10");
    QTest::keyClick(child<QLineEdit>(w, "DBEdit22"), Qt::Key_Return);
    // The year 1403 is shortened to 03 as soon as Enter accepts the date, and the same form,
    // 03/02/10, is stored.
    EXPECT_EQ(text(w, "DBEdit22"), "03/02/10");
    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "tarikh", 1).toString(), "03/02/10");
    // Other messages are allowed here. What must not appear is one that mentions the month.
    EXPECT_TRUE(catcher.seen.isEmpty() || !catcher.texts().join("|").contains("ماه"));
}

// A payment above the project's amount is still saved; the shortage is shown afterwards in a panel
// inside the window.
TEST_F(ExpenseEntryWindowTest, NegativeRemaindersFillTheWarningRowsOfTheProject) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w, "960715", "1000");
    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_TRUE(child<QWidget>(w, "AdvSmoothPanel1")->isVisible());
    // The seeded 100 less the payment of 1000 gives -900 in the first two rows. Rows 3 and 4 stay
    // hidden.
    EXPECT_EQ(child<QLabel>(w, "WarningAmount1")->text(), "-900");
    EXPECT_EQ(child<QLabel>(w, "WarningAmount2")->text(), "-900");
    EXPECT_EQ(child<QLabel>(w, "WarningChapter")->text(), "10100");
    EXPECT_FALSE(child<QWidget>(w, "WarningRow3")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "WarningRow4")->isVisible());
    child<QPushButton>(w, "AdvSmoothButton1")->click();
    EXPECT_FALSE(child<QWidget>(w, "AdvSmoothPanel1")->isVisible());
}

// F5 asks for a new line. What happens to the current one depends on whether anything was typed
// into it.
TEST_F(ExpenseEntryWindowTest, NewLineSavesAnEditedLineThroughTheSaveAndDropsAnUntouchedOneSilently) {
    ModalCatcher catcher;
    QWidget *w = openEntry();
    press(w, Qt::Key_F5);
    EXPECT_TRUE(catcher.seen.isEmpty());
    EXPECT_EQ(lineCount(), 0);

    type(w, "DBEdit8", "D1"); // an edited line without chapter or heading
    press(w, Qt::Key_F5);
    // Two messages in this order: the save refuses the incomplete line, then the user is told that
    // the edit was dropped. The fresh line after it is empty.
    EXPECT_EQ(catcher.texts(), (QStringList{entry_texts::kIncompleteLine, ui::texts::kPendingEditDropped}));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(text(w, "DBEdit8"), "");
}

// The two lines belong to different users, with the restricted user's own line last, where the
// window opens.
TEST_F(ExpenseEntryWindowTest, TheRestrictedUserIsMovedBackAndAWrongDeleteCodeDeletesNothing) {
    line(11, 200, {{"user_sabt", "other"}, {"tarikh", "96/01/01"}});
    line(11, 100, {{"user_sabt", kUser}, {"tarikh", "96/01/02"}});
    restrictedUser = kUser;
    ModalCatcher catcher;
    QWidget *w = openEntry("edit");
    ASSERT_EQ(lines()->position(), 1); // the browser stands on the last line
    // F4 would go to the other user's line at position 0. The window shows the refusal and stays
    // on position 1, since positions count from 0.
    press(w, Qt::Key_F4);
    EXPECT_EQ(catcher.texts(), QStringList{entry_texts::kRestrictedRecord});
    EXPECT_EQ(lines()->position(), 1);

    restrictedUser.clear();
    catcher.seen.clear();
    // The answers are what the catcher types into a prompt. A wrong code ends the deletion with no
    // further message, and the right one then removes a single line.
    catcher.answers = {"0000"};
    press(w, Qt::Key_F7);
    EXPECT_EQ(lineCount(), 2);
    ASSERT_EQ(catcher.seen.size(), 1); // the code prompt only
    catcher.answers = {vartash::testing::confirmationCode()};
    press(w, Qt::Key_F7);
    EXPECT_EQ(lineCount(), 1);
}

// After a save that finds a tracking row, the panel must be answered before the window can be left
// or used for anything else.
TEST_F(ExpenseEntryWindowTest, InKelmutTheTrackingPanelHoldsTheWindowUntilItIsAnswered) {
    useEdition("kelmut");
    const QString contract = "1401-12/0005-0917-1234";
    // The row is found because havale H1 and sal 05 match the saved line and the session's year.
    // The value 2 in etebarat marks it as approved already; the next test starts from 1.
    const qint64 row =
        insert(tracking, "monitor",
               {{"havale", "H1"}, {"sal", "05"}, {"sherkat", "co"}, {"etebarat", "2"}, {"gharardad", contract}});
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w, "960715", "10");
    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 1);
    QWidget *panel = child<QWidget>(w, "Panel4");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(text(w, "Edit19"), "co");
    // The row's contract number is shown whole.
    QCoreApplication::processEvents();
    auto *rows = panel->findChild<QTableView *>("DBGrid1");
    ASSERT_TRUE(rows);
    // The column must be at least as wide as the contract number drawn in the grid's font.
    EXPECT_GE(rows->columnWidth(1), rows->fontMetrics().horizontalAdvance(contract));

    catcher.seen.clear();
    press(w, Qt::Key_Escape);
    press(w, Qt::Key_F3);
    // One message for each key: neither Esc nor F3 gets past the open panel.
    EXPECT_EQ(catcher.texts(), QStringList(2, entry_texts::kAnswerTrackingFirst));
    EXPECT_TRUE(w->isVisible());

    catcher.seen.clear();
    child<QPushButton>(w, "BitBtn18")->click(); // without contract and document type
    // One click reports both missing answers, the contract first, and the panel stays open.
    EXPECT_EQ(catcher.texts(), (QStringList{entry_texts::kMissingContract, entry_texts::kMissingDocumentType}))
        << catcher.texts().join("|").toStdString();
    EXPECT_TRUE(panel->isVisible());

    child<QLineEdit>(w, "Edit21")->setText("G1");
    child<QComboBox>(w, "ComboBox2")->setCurrentIndex(0);
    catcher.seen.clear();
    child<QPushButton>(w, "BitBtn18")->click(); // approved already: nothing written
    EXPECT_TRUE(catcher.seen.isEmpty());
    EXPECT_FALSE(panel->isVisible());
    // Although a document type was chosen, the approved row keeps its empty noe_sanad.
    EXPECT_TRUE(read(tracking, "monitor", "noe_sanad", row).isNull());
    press(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// Starts from a row with etebarat 1 and checks each column that the approval fills.
TEST_F(ExpenseEntryWindowTest, InKelmutAnEnteredTrackingRowIsApprovedWithTheUserAndTheFourDigitDate) {
    useEdition("kelmut");
    const qint64 row =
        insert(tracking, "monitor", {{"havale", "H1"}, {"sal", "05"}, {"sherkat", "co"}, {"etebarat", "1"}});
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w, "960715", "10");
    press(w, Qt::Key_F2);
    child<QLineEdit>(w, "Edit21")->setText("G1");
    child<QComboBox>(w, "ComboBox2")->setCurrentIndex(2);
    child<QPushButton>(w, "BitBtn18")->click();
    EXPECT_FALSE(child<QWidget>(w, "Panel4")->isVisible());
    // The same day is stored in two forms: date_sabt with a two-digit year and date_etebarat with
    // a four-digit one. The text in t2 is the title of source 1, not its code.
    const QList<QPair<QString, QString>> expected{{"etebarat", "2"},
                                                  {"user_etebarat", kUser},
                                                  {"radif", "1"},
                                                  {"date_sabt", "05/03/15"},
                                                  {"date_etebarat", "1405/03/15"},
                                                  {"gharardad", "G1"},
                                                  {"t2", "source one"},
                                                  {"sal", "05"}};
    for (const auto &[column, value] : expected)
        EXPECT_EQ(read(tracking, "monitor", column, row).toString(), value) << column.toStdString();
    // The chosen document type is stored as the item's text, not as its index 2.
    EXPECT_EQ(read(tracking, "monitor", "noe_sanad", row).toString(), child<QComboBox>(w, "ComboBox2")->itemText(2));
}

TEST_F(ExpenseEntryWindowTest, EditionsWithoutTrackingNeverTouchTheTrackingDatabase) {
    // Copies of a QSqlDatabase share one connection, so closing the member closes it for the
    // windows as well. The save must still succeed here.
    tracking.close();
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w, "960715", "10");
    press(w, Qt::Key_F2);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_FALSE(child<QWidget>(w, "Panel4")->isVisible());
}

// The counterpart of the test above: in an edition that uses tracking, the closed database gives
// one message and no line is written.
TEST_F(ExpenseEntryWindowTest, WhereTrackingIsUsedAClosedTrackingDatabaseStopsTheSaveBeforeAnyWrite) {
    useEdition("vorn");
    tracking.close();
    ModalCatcher catcher;
    QWidget *w = openEntry();
    typeLine(w, "960715", "10");
    press(w, Qt::Key_F2);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(catcher.seen.size(), 1);
}

// Picks another project from the list with F1 and checks that the line and its split both take
// over what belongs to that project.
TEST_F(ExpenseEntryWindowTest, APickedProjectRaisesThePickFlagAndTheLineAndItsSplitsKeepIt) {
    ui::WindowContext lists = frame::makeWindowContext(session, clock);
    // The pick lists get a context of their own. The contracts role is answered with the contracts
    // database and any other role with the year's.
    lists.databaseOverride = [this](db::DatabaseRole role, const QString &) {
        return role == db::DatabaseRole::Contracts ? contracts : perYear;
    };
    basedata::registerPickLists(*registry, lists);
    insert(perYear, "atbar_ablagi", {{"proje", "A"}, {"cod_manb", "1"}, {"barname", "TA"}});
    ModalCatcher catcher;
    // Accepts the pick list by clicking its button. For any other modal it returns false, so an
    // unexpected message is not accepted here by mistake.
    catcher.handler = [](QWidget *modal) {
        auto *accept = modal->findChild<QPushButton *>("BitBtn1");
        if (!accept || modal->objectName() != "TForm13") return false;
        accept->click();
        return true;
    };
    QWidget *w = openEntry();
    // Done after opening, since the browser needs project P to list its lines. With P gone, A is
    // the one project in the table, and accepting the list without choosing a row picks it.
    QSqlQuery(perYear).exec("DELETE FROM list_proje");
    insert(perYear, "list_proje", {{"cod_proje", "A"}, {"onvan_proje", "project A"}});
    typeLine(w, "960715", "10");
    type(w, "DBEdit21", "C7");
    type(w, "Edit10", "12");
    type(w, "Edit7", "5");
    child<QCheckBox>(w, "CheckBox1")->setChecked(true);
    // Ticking the box moves the focus to the project field, which is why F1 then opens the project
    // list.
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "DBEdit13"));
    press(w, Qt::Key_F1);
    EXPECT_EQ(catcher.names(), QStringList{"TForm13"});
    EXPECT_EQ(text(w, "DBEdit13"), "A");
    EXPECT_FALSE(child<QWidget>(w, "Button10")->isHidden());

    press(w, Qt::Key_F2);
    ASSERT_EQ(lineCount(), 2);
    QSqlQuery q(perYear);
    ASSERT_TRUE(q.exec("SELECT proje, onvan_proje, barname, cod_hazine FROM zir_form_sabt_hazina"));
    // Both rows must carry the project A, its title, its TA instead of P's T1, and the cost code
    // C7 typed once on the line.
    while (q.next()) {
        EXPECT_EQ(q.value(0).toString(), "A");
        EXPECT_EQ(q.value(1).toString(), "project A");
        EXPECT_EQ(q.value(2).toString(), "TA");
        EXPECT_EQ(q.value(3).toString(), "C7");
    }
}

// Takes a picture on request and otherwise skips itself. The setup is chosen to fill the window: a
// tracking row, a payment over the project's amount and a split typed after the save.
TEST_F(ExpenseEntryWindowTest, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    useEdition("kelmut");
    insert(tracking, "monitor", {{"havale", "H1"}, {"sal", "05"}, {"sherkat", "co"}, {"etebarat", "1"}});
    ModalCatcher catcher;
    QWidget *w = openEntry();
    w->setFont(ui::persianFont());
    typeLine(w, "960715", "1000");
    press(w, Qt::Key_F2);
    type(w, "Edit10", "12");
    type(w, "Edit7", "200000");
    // Lets pending layout and painting finish before the window is grabbed.
    QTest::qWait(200);
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(path)));
}

} // namespace
