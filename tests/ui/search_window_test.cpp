// The criteria search's plain criteria rows, date range, number kept as text and per-mode hand-over, driven over an
// in-memory table.
#include "db/connections.h"
#include "db/record_cursor.h"
#include "ui/kit_texts.h"
#include "ui/screen_placement.h"
#include "ui/search_window.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::ui;
using vartash::ui::testing::typeText;

namespace {

// Drives the criteria search through its own widgets, found by object name, and checks the codes
// its cursor then holds. This fixture lays three rows in an in-memory SQLite table and opens a
// window whose typing is answered at once, so a test can type and compare in the next statement.
// The background fixture uses a database file and a typing pause instead, and its tests settle the
// search before reading. The name test builds its own table and window. Throughout, the window has
// to be gone before its named connection is removed, which decides the teardown order and the
// inner blocks.
class SearchWindowKit : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The static counter outlives each fixture object, so successive tests in one process get
        // search_window_1, search_window_2 and so on, and no test replaces a connection another
        // has registered.
        connectionName = QStringLiteral("search_window_%1").arg(++counter);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // SQLite gives the NVARCHAR columns text affinity, so num holds '7' as text, while amount
        // and heading hold real numbers. The number criteria below depend on that difference.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "cod NVARCHAR(50), tarikh NVARCHAR(50), num NVARCHAR(50), "
                                          "amount DECIMAL(18,0), heading FLOAT)")))
            << q.lastError().text().toStdString();
        // The values are picked to tell near misses apart: A1 and B1 share the number 7, the
        // headings 50.2 and 50.02 differ only by a zero, and B1 has no date, so a date range in
        // effect leaves it out.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO rows (cod, tarikh, num, amount, heading) VALUES ('A1', '96/05/12', '7', 1000, 50.2), "
            "('A2', '96/06/01', '12', 12000, 12), ('B1', NULL, '7', 1000000, 50.02)")));
        SearchDefinition d;
        d.windowName = QStringLiteral("TFormSearchSample");
        d.table = QStringLiteral("rows");
        // Only cod is a listed column, yet the criteria also reach tarikh, num, amount and
        // heading: a criterion's column need not be listed.
        d.columns = {{QStringLiteral("cod"), QStringLiteral("كد")}};
        // One group holds all the criteria. Edit2 and Edit3 name the same column and form one
        // range as its start and end; Edit1 names no match and so takes the default, which finds
        // text anywhere in the code.
        d.groups = {{{},
                     {},
                     {{QStringLiteral("Edit1"), QStringLiteral("cod")},
                      {QStringLiteral("Edit2"), QStringLiteral("tarikh"), {}, CriterionMatch::DateRangeFrom},
                      {QStringLiteral("Edit3"), QStringLiteral("tarikh"), {}, CriterionMatch::DateRangeTo},
                      {QStringLiteral("Edit4"), QStringLiteral("num"), {}, CriterionMatch::WholeNumberAsText},
                      {QStringLiteral("Edit5"), QStringLiteral("amount"), {}, CriterionMatch::WholeNumberEquals},
                      {QStringLiteral("Edit6"), QStringLiteral("heading"), {}, CriterionMatch::NumberEquals}}}};
        // The mode brings its own hand-over, which records the code of the row it receives. The
        // lambda captures the fixture, which outlives the window because TearDown destroys the
        // window first.
        d.modes = {{QStringLiteral("first"), QStringLiteral("TFormNobody"), std::nullopt,
                    [this](const QVariantMap &row) { handed.append(row.value(QStringLiteral("cod")).toString()); }}};
        window = std::make_unique<SearchWindow>(d, context, [this] { return db; });
        // Ordering by ID gives insertion order, so the tests can compare whole lists instead of
        // sets.
        window->setOrder({QStringLiteral("ID")});
        window->show();
    }
    // The order matters: QSqlDatabase::removeDatabase expects that nothing still uses the
    // connection, so the window goes first, then the fixture's own handle, then the name.
    void TearDown() override {
        window.reset();
        db.close();
        // Closing is not enough: the member still refers to the named connection until an empty
        // handle replaces it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    // Gives null for a name no line edit bears, and the callers use the result unchecked, so names
    // must match those in the definition.
    QLineEdit *edit(const QString &name) { return window->findChild<QLineEdit *>(name); }
    // Reads the cursor and not the grid's painted cells, so it reports the rows found, in their
    // order, without depending on layout.
    QStringList shown() {
        QStringList codes;
        for (int i = 0; i < window->cursor()->rowCount(); ++i)
            codes << window->cursor()->valueAt(i, QStringLiteral("cod")).toString();
        return codes;
    }

    QString connectionName;
    QSqlDatabase db;
    WindowContext context;
    std::unique_ptr<SearchWindow> window;
    // Codes received by the mode's own hand-over, in the order they arrived.
    QStringList handed;
};

TEST_F(SearchWindowKit, plainRowsNarrowLiveWithADateRangeAndNumbersKeptAsText) {
    EXPECT_TRUE(window->findChildren<QCheckBox *>().isEmpty()); // a row without a check box is always enabled
    EXPECT_TRUE(edit(QStringLiteral("Edit1"))->isEnabled());
    struct Case {
        QList<QPair<QString, QString>> typed;
        QStringList rows;
    };
    // The full range keeps A2, whose date equals the end, and drops A1, dated one day before the
    // start: both bounds are compared by day and the end is included. In the number cases 07 is
    // read as 7 and meets the stored text '7' twice, while x is no number and finds nothing
    // instead of being ignored.
    const QList<Case> cases = {
        {{{QStringLiteral("Edit1"), QStringLiteral("A")}}, {QStringLiteral("A1"), QStringLiteral("A2")}},
        // A range's start alone narrows nothing; its end alone runs from the empty text.
        {{{QStringLiteral("Edit2"), QStringLiteral("96/06/01")}},
         {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}},
        {{{QStringLiteral("Edit3"), QStringLiteral("96/05/30")}}, {QStringLiteral("A1")}},
        {{{QStringLiteral("Edit2"), QStringLiteral("96/05/13")}, {QStringLiteral("Edit3"), QStringLiteral("96/06/01")}},
         {QStringLiteral("A2")}},
        {{{QStringLiteral("Edit4"), QStringLiteral("07")}}, {QStringLiteral("A1"), QStringLiteral("B1")}},
        {{{QStringLiteral("Edit4"), QStringLiteral("x")}}, {}},
    };
    for (const Case &c : cases) {
        // Pairs are typed in list order, so in the full range the start is already there when the
        // end begins to arrive.
        for (const auto &[name, text] : c.typed) typeText(edit(name), text);
        EXPECT_EQ(shown(), c.rows) << c.typed.first().second.toStdString();
        // Emptying the four boxes must bring all three rows back, which proves that empty criteria
        // do not filter and gives the next case a clean start.
        for (const char16_t *name : {u"Edit1", u"Edit2", u"Edit3", u"Edit4"}) edit(QString::fromUtf16(name))->clear();
        EXPECT_EQ(shown().size(), 3);
    }
}

// Two-digit years cross a century here: 05/01/01 means 1405 and 96/06/01 means 1396, so the range
// is reversed although its texts sort in ascending order.
TEST_F(SearchWindowKit, aReversedDateRangeFindsNothingWhileTypedAndTheFindButtonRefusesItWithAMessage) {
    vartash::ui::testing::ModalCatcher catcher;
    typeText(edit(QStringLiteral("Edit2")), QStringLiteral("05/01/01"));
    typeText(edit(QStringLiteral("Edit3")), QStringLiteral("96/06/01"));
    EXPECT_EQ(shown(), QStringList());
    // The mark for a reversed range is checked on the end box, as a dynamic property that can be
    // read without any message being shown.
    EXPECT_TRUE(edit(QStringLiteral("Edit3"))->property("criterionRejected").toBool());
    EXPECT_TRUE(catcher.texts().isEmpty()); // no message at every key
    window->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(catcher.texts(), QStringList{texts::kReversedDateRange});

    // A range across 1399/1400 is a range: the find button runs it.
    edit(QStringLiteral("Edit2"))->setText(QStringLiteral("96/05/13"));
    // As plain text 96/05/13 sorts after 05/12/29, but as dates 1396 comes before 1405, so the
    // mark must go away.
    edit(QStringLiteral("Edit3"))->setText(QStringLiteral("05/12/29"));
    EXPECT_FALSE(edit(QStringLiteral("Edit3"))->property("criterionRejected").toBool());
    window->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    // The one text is still that of the earlier refusal; a second would mean that the valid range
    // was refused too.
    EXPECT_EQ(catcher.texts().size(), 1);
}

TEST_F(SearchWindowKit, datesAndNumbersReadTheSameInEveryScriptOfDigits) {
    vartash::ui::testing::ModalCatcher catcher;
    const auto find = [&] { window->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click(); };
    // A Persian "from" with a Latin "to" is the range they write, live and by the find button.
    typeText(edit(QStringLiteral("Edit2")), QStringLiteral("۹۶/۰۵/۱۳"));
    typeText(edit(QStringLiteral("Edit3")), QStringLiteral("96/06/01"));
    // Compared as raw characters, the Persian digits would sort after the Latin ones and the range
    // would look reversed. Finding A2 alone shows that both ends were brought to the same digits
    // first.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A2")});
    EXPECT_FALSE(edit(QStringLiteral("Edit3"))->property("criterionRejected").toBool());
    find();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A2")});
    EXPECT_TRUE(catcher.texts().isEmpty());
    edit(QStringLiteral("Edit2"))->clear();
    edit(QStringLiteral("Edit3"))->clear();

    const struct {
        const char16_t *edit;
        const char16_t *text;
        QStringList rows;
        // Whether the box must be marked as unreadable for its kind of match. A rejected text
        // finds no rows: 1000.5 is not whole, 1e3 is not taken as an exponent, and 50. has no
        // digit after its point.
        bool rejected;
    } cases[] = {
        // Amounts: thousands separators and digits of any script, a fraction of zeros.
        {u"Edit5", u"1,000", {QStringLiteral("A1")}, false},
        {u"Edit5", u"۱۲٬۰۰۰", {QStringLiteral("A2")}, false},
        {u"Edit5", u"1000.00", {QStringLiteral("A1")}, false},
        {u"Edit5", u"1,000,000", {QStringLiteral("B1")}, false},
        {u"Edit5", u"1000.5", {}, true},
        {u"Edit5", u"1e3", {}, true},
        // Heading codes: a fraction after either decimal point.
        {u"Edit6", u"۵۰٫۲", {QStringLiteral("A1")}, false},
        {u"Edit6", u"50.02", {QStringLiteral("B1")}, false},
        {u"Edit6", u"١٢", {QStringLiteral("A2")}, false},
        {u"Edit6", u"50.", {}, true},
        {u"Edit6", u"50.x", {}, true},
        // A number kept as text.
        {u"Edit4", u"۱۲", {QStringLiteral("A2")}, false},
    };
    // Each text is checked twice, live and after the find button, because both ways must read it
    // alike: ۱۲٬۰۰۰ becomes 12000 and finds A2 both times.
    for (const auto &c : cases) {
        QLineEdit *box = edit(QString::fromUtf16(c.edit));
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        typeText(box, QString::fromUtf16(c.text));
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(box->property("criterionRejected").toBool(), c.rejected);
        find();
        EXPECT_EQ(shown(), c.rows);
        box->clear();
    }
    // Unlike a reversed date range, an unreadable number brings no message even from the find
    // button; the mark and the empty result are all that show it.
    EXPECT_TRUE(catcher.texts().isEmpty());
}

TEST_F(SearchWindowKit, enterInARangesStartGoesToItsEnd) {
    window->activateWindow();
    // Keyboard focus needs an active window, so the test waits for activation, up to a fixed
    // bound, before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
    edit(QStringLiteral("Edit2"))->setFocus();
    QTest::keyClick(edit(QStringLiteral("Edit2")), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), edit(QStringLiteral("Edit3")));
}

TEST_F(SearchWindowKit, aModesOwnHandOverGetsTheRowAndAnOpenersFilterLastsUntilACriterionChanges) {
    // The filter leaves A2 alone, which is not the table's first row, so the hand-over below
    // cannot pass by handing over whatever comes first.
    window->applyFilter(db::Condition::equals(QStringLiteral("cod"), QStringLiteral("A2")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A2")});
    // This button hands the chosen row over and then hides the window; the window object lives on
    // and can be shown again.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    EXPECT_EQ(handed, QStringList{QStringLiteral("A2")}); // no registry, no registered caller: still handed over
    EXPECT_FALSE(window->isVisible());
    window->show();
    // Hiding and showing again does not drop the opener's filter.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A2")});
    typeText(edit(QStringLiteral("Edit1")), QStringLiteral("1"));
    // A1 and B1 both contain 1 but neither passes the opener's filter, so the typed criterion has
    // replaced that filter and was not added to it.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
}

// Over a large table typing waits for a pause and the rows are read on a worker's own connection, which needs a
// database file.
class SearchWindowInBackground : public ::testing::Test {
protected:
    // Fills a table `rows` with these codes and opens a search over it with one criterion, Edit1 on `cod`.
    void openSearch(const QSqlDatabase &db, const QStringList &codes) {
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("CREATE TABLE rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, cod NVARCHAR(50))")));
        for (const QString &code : codes) {
            q.prepare(QStringLiteral("INSERT INTO rows (cod) VALUES (?)"));
            q.addBindValue(code);
            ASSERT_TRUE(q.exec());
        }
        SearchDefinition d;
        d.windowName = QStringLiteral("TFormSearchSample");
        d.table = QStringLiteral("rows");
        d.columns = {{QStringLiteral("cod"), QStringLiteral("كد")}};
        d.groups = {{{}, {}, {{QStringLiteral("Edit1"), QStringLiteral("cod")}}}};
        // Typing is searched only after 300 ms without a further change. The tests do not wait
        // that long; they start or settle the search themselves.
        d.typingPauseMs = 300;
        // The lambda keeps its own copy of the handle, so the connection stays in use as long as
        // the window lives, and the tests must reset the window before removing the connection.
        window = std::make_unique<SearchWindow>(d, context, [db] { return db; });
        window->setOrder({QStringLiteral("ID")});
        window->show();
        // The box belongs to the window, so this pointer is valid only until the window is reset.
        edit = window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    }
    QStringList shown() const {
        QStringList codes;
        for (int i = 0; i < window->cursor()->rowCount(); ++i)
            codes << window->cursor()->valueAt(i, QStringLiteral("cod")).toString();
        return codes;
    }

    // Declared before the window and therefore destroyed after it, so the folder with the database
    // file outlasts its user.
    QTemporaryDir folder;
    WindowContext context;
    std::unique_ptr<SearchWindow> window;
    QLineEdit *edit = nullptr;
};

TEST_F(SearchWindowInBackground, typingReadsNothingAndARowsReadForOlderTypingNeverReplaceNewerOnes) {
    const QString connection = QStringLiteral("search_window_background");
    {
        // The handle lives in an inner block so that it is gone by the time the connection is
        // removed below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(folder.filePath(QStringLiteral("year.sqlite")));
        ASSERT_TRUE(db.open());
        openSearch(db, {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")});
        QList<QStringList> everyShowing;
        // Connected after the window has opened, so the opening read is not recorded; from here
        // each reload adds the codes it brought.
        QObject::connect(window->cursor(), &db::RecordCursor::rowsReloaded, [&] { everyShowing << shown(); });

        edit->setText(QStringLiteral("A"));
        EXPECT_TRUE(window->searchPending());
        EXPECT_TRUE(everyShowing.isEmpty()); // the keystroke read nothing
        EXPECT_EQ(shown(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));

        // The worker reads "A" and hands its rows over while "A2" is typed: they arrive after the newer search began.
        window->searchTypedNow();
        // Sleeping blocks this thread's event loop while the worker runs, so a result for A can be
        // waiting but cannot be delivered before A2 is typed.
        QThread::msleep(100);
        edit->setText(QStringLiteral("A2"));
        // Runs the search for A2 to its end, so the rows can be compared straight afterwards.
        window->settleSearch();
        EXPECT_FALSE(window->searchPending());
        // Exactly one reload, with A2 alone: had the older rows been accepted, a list of A1 and A2
        // would stand before it.
        EXPECT_EQ(everyShowing, QList<QStringList>{QStringList{QStringLiteral("A2")}});

        // Any other change reads at once and overtakes typing still waiting for its pause.
        edit->setText(QStringLiteral("B"));
        window->applyFilter(db::Condition::equals(QStringLiteral("cod"), QStringLiteral("A1")));
        EXPECT_FALSE(window->searchPending());
        // The rows are there without settling, and they are the filter's: had the waiting B been
        // searched, B1 would appear.
        EXPECT_EQ(shown(), QStringList{QStringLiteral("A1")});
        // Reset while the list that the reload handler writes to still exists, and before the
        // connection is removed.
        window.reset();
    }
    QSqlDatabase::removeDatabase(connection);
}

// The worker's connection is opened as the window's is: a criterion finds the same rows after a typing pause as by
// the find button, Latin letters matched exactly.
TEST_F(SearchWindowInBackground, theWorkersRowsAreTheFindButtonsRows) {
    const QString connection = QStringLiteral("search_window_exact");
    {
        db::ConnectionTarget target;
        target.sqliteFile = folder.filePath(QStringLiteral("year.sqlite"));
        QString error;
        // SQLite's LIKE ignores the case of ASCII letters unless a connection is set otherwise, so
        // exact matching can depend on how a connection is opened. That is why this test uses the
        // program's own opening function and not a bare addDatabase.
        ASSERT_TRUE(db::openConnection(connection, target, &error)) << error.toStdString();
        openSearch(QSqlDatabase::database(connection),
                   {QStringLiteral("abc1"), QStringLiteral("ABC2"), QStringLiteral("Abc3"), QStringLiteral("x")});
        for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("bc")}) {
            SCOPED_TRACE(typed.toStdString());
            edit->setText(typed);
            window->settleSearch(); // read by the worker
            // Copied before the next call, which reads the rows again and replaces what the cursor
            // holds.
            const QStringList paused = shown();
            window->search(); // F9: read on the window's connection
            EXPECT_EQ(paused, shown());
        }
        // The loop only proves that both ways agree, so the rows themselves are pinned here: the
        // last text, bc, is found in abc1 and Abc3 but not in ABC2.
        EXPECT_EQ(shown(), (QStringList{QStringLiteral("abc1"), QStringLiteral("Abc3")}));
        edit->setText(QStringLiteral("abc"));
        window->settleSearch();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("abc1")});
        window.reset();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

// The totals button adds the found rows exactly: a sum past 64 bits shows its own digits, never a wrapped figure.
TEST_F(SearchWindowKit, totalsPastTheRangeShowTheirExactDigits) {
    QSqlQuery q(db);
    // Each amount fits a signed 64-bit integer, whose largest value is 9,223,372,036,854,775,807,
    // but three times 5,000,000,000,000,000,000 does not.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE rows SET amount = 5000000000000000000")));
    SearchDefinition d;
    d.windowName = QStringLiteral("TFormSearchTotals");
    d.table = QStringLiteral("rows");
    d.columns = {{QStringLiteral("cod"), QStringLiteral("كد")}};
    d.groups = {{{}, {}, {{QStringLiteral("Edit1"), QStringLiteral("cod")}}}};
    // Names the column to add up, the box that receives the sum, and its caption.
    d.totals = {{QStringLiteral("amount"), QStringLiteral("Edit24"), QStringLiteral("مبلغ")}};
    SearchWindow search(d, context, [this] { return db; });
    search.setOrder({QStringLiteral("ID")});
    search.show();
    search.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    EXPECT_EQ(search.findChild<QLineEdit *>(QStringLiteral("Edit24"))->text(),
              QStringLiteral("15,000,000,000,000,000,000"));
}

// A search opens at the size of what it places (its criteria, grid and buttons at the size they ask), within the
// screen, whatever size it was given before it opens: by its own code, or at an earlier opening.
TEST_F(SearchWindowKit, aSearchOpensAtTheSizeOfWhatItPlaces) {
    SearchDefinition d;
    d.windowName = QStringLiteral("TFormSearchSized");
    d.table = QStringLiteral("rows");
    d.columns = {{QStringLiteral("cod"), QStringLiteral("كد")}, {QStringLiteral("num"), QStringLiteral("شماره")}};
    d.groups = {{{},
                 {},
                 {{QStringLiteral("Edit1"), QStringLiteral("cod"), QStringLiteral("كد :")},
                  {QStringLiteral("Edit2"), QStringLiteral("num"), QStringLiteral("شماره :")}}}};
    SearchWindow search(d, context, [this] { return db; });
    // Deliberately too small for the criteria, grid and buttons, so the test fails if opening
    // keeps an earlier size.
    search.resize(200, 150);
    // As the registry opens it: the opener's options, then the showing.
    search.applyOpenOptions({});
    search.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&search, vartash::testing::kFaultBoundMs));
    // Width and height are capped separately, so on a small screen the window need only fill the
    // room there is, not its full size hint.
    const QSize wanted = search.sizeHint().boundedTo(roomOnScreen(&search));
    EXPECT_GE(search.width(), wanted.width());
    EXPECT_GE(search.height(), wanted.height());
}

// A criterion on a name column, whatever its match, finds the stored name typed in any digits or with a joiner,
// and only it.
TEST(SearchWindowNames, everyTextMatchOnANameColumnFindsTheNameWhateverItsDigitsAndMarks) {
    const QString connection = QStringLiteral("search_window_names");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE zir_form_sabt_hazina (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "proje NVARCHAR(50), giranda NVARCHAR(150))")));
        // The first two names differ only in their digit, so a search that ignored digits instead
        // of unifying them would find 1002 as well.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO zir_form_sabt_hazina (proje, giranda) VALUES "
                                          "('1001', 'ناحيه ۲ اروميه'), ('1002', 'ناحيه ۳ اروميه'), ('1003', 'خوي')")));
        const QList<CriterionMatch> matches = {CriterionMatch::EqualsText, CriterionMatch::ContainsTitle,
                                               CriterionMatch::ContainsCode};
        SearchDefinition d;
        d.windowName = QStringLiteral("TFormSearchNames");
        d.table = QStringLiteral("zir_form_sabt_hazina");
        d.columns = {{QStringLiteral("proje"), QStringLiteral("پروژه")}};
        d.groups = {{{}, {}, {}}};
        // Makes one box for each match, Edit1 to Edit3, all on the same column, so each match can
        // be tried alone while the other boxes stay empty.
        for (int i = 0; i < matches.size(); ++i)
            d.groups[0].criteria.append(
                {QStringLiteral("Edit%1").arg(i + 1), QStringLiteral("giranda"), {}, matches.at(i)});
        WindowContext context;
        SearchWindow window(d, context, [db] { return db; });
        window.setOrder({QStringLiteral("ID")});
        window.show();
        for (int i = 0; i < matches.size(); ++i) {
            auto *box = window.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i + 1));
            // The four spellings vary one thing each from the stored name: a Latin 2, an Arabic ٢,
            // a zero-width non-joiner after the first word, and the Persian form of the letter
            // yeh.
            for (const QString &typed : {QStringLiteral("ناحيه 2 اروميه"), QStringLiteral("ناحيه ٢ اروميه"),
                                         QStringLiteral("ناحيه") + QChar(0x200C) + QStringLiteral(" ۲ اروميه"),
                                         QStringLiteral("ناحیه ۲ ارومیه")}) {
                SCOPED_TRACE(std::to_string(i) + " " + typed.toStdString());
                typeText(box, typed);
                // The box keeps exactly what was typed; letters and digits are unified for the
                // comparison only.
                EXPECT_EQ(box->text(), typed);
                QStringList found;
                for (int r = 0; r < window.cursor()->rowCount(); ++r)
                    found << window.cursor()->valueAt(r, QStringLiteral("proje")).toString();
                EXPECT_EQ(found, QStringList{QStringLiteral("1001")});
                // Emptied before the next spelling and the next box, since a text left here would
                // go on narrowing the rows.
                box->clear();
            }
        }
    }
    // By now the block has ended and destroyed the window, the query and the handle, in reverse
    // order of their declaration, so nothing uses the connection.
    QSqlDatabase::removeDatabase(connection);
}
