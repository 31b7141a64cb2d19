// The grid-form base driven through a small grid window over a table in a file, as another workstation sees it.
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "ui/grid_editor.h"
#include "ui/grid_form.h"
#include "ui/notices.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "write_lock_holder.h"
#include "waits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::ui;
using vartash::ui::testing::ModalCatcher;

namespace {

// The two error texts of the window's own hooks. The failing-save test compares the message box
// with them word for word, so they are shared rather than typed twice.
const QString kTaken = QStringLiteral("اين عنوان پيش تر ثبت شده است");
const QString kExtraFailed = QStringLiteral("رديف همراه نوشته نشد");

// A grid window as the lookup and definition editors are written: columns, a next code and a few rules.
class SampleGrid : public GridForm {
public:
    // The grid and the box are both tied to the field name, so typing in either one changes the
    // same current row and the other shows it.
    explicit SampleGrid(WindowContext context) : GridForm(std::move(context), QStringLiteral("rows")) {
        setObjectName(QStringLiteral("TFormGridSample"));
        grid()->setColumns(
            {{QStringLiteral("cod"), QStringLiteral("کد")}, {QStringLiteral("name"), QStringLiteral("عنوان")}});
        // Makes cod the column that is numbered on saving: with codes 1 and 2 stored, a new row is
        // given 3.
        setNextCode(QStringLiteral("cod"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(grid());
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("DBEdit1"));
        layout->addWidget(box);
        addBoxes()->bind(box, QStringLiteral("name"));
    }

    QLineEdit *box;
    // The hooks add their names here in the order they are called. Nothing clears the list, so a
    // second save appends to the steps of the first.
    QStringList steps;
    // Read when writeExtraRows runs, so a test can switch it between two saves of the same window.
    bool failExtraRows = false;

protected:
    // Accepts whatever was typed; its use is to show where in the sequence validation is called.
    bool validate() override {
        steps << QStringLiteral("validate");
        return true;
    }
    // Tells two kinds of false apart: a query that breaks sets just *error, while a rule that
    // turns the row down also sets *refused. The caller sees the second as SaveOutcome::Refused.
    bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) override {
        steps << QStringLiteral("check");
        QSqlQuery same(db);
        // Leaving out the row's own ID lets a row be saved again under the name it already has.
        same.prepare(QStringLiteral("SELECT COUNT(*) FROM rows WHERE name = ? AND ID <> ?"));
        same.addBindValue(recordCursor()->value(QStringLiteral("name")));
        // A new row has no ID yet. Binding null would make "ID <> NULL" unknown for each stored
        // row, the count would be 0 and a duplicate would pass; -1 differs from the IDs the table
        // hands out.
        same.addBindValue(recordCursor()->identity().isNull() ? QVariant(-1) : recordCursor()->identity());
        if (!same.exec() || !same.next()) {
            *error = same.lastError().text();
            return false;
        }
        // For example, row 1 retyped with the name of row 2 counts 1 and is refused.
        if (same.value(0).toInt() > 0) {
            *error = kTaken;
            *refused = true;
            return false;
        }
        return true;
    }
    // Success is read from *error, so the text must arrive empty: something left in it by an
    // earlier step would make this hook report a failure.
    bool writeExtraRows(const QSqlDatabase &db, QString *error) override {
        steps << QStringLiteral("extra");
        QSqlQuery note(db);
        note.prepare(QStringLiteral("INSERT INTO notes (name) VALUES (?)"));
        note.addBindValue(recordCursor()->value(QStringLiteral("name")));
        if (!note.exec()) *error = note.lastError().text();
        // Set after the insert has run, so the forced failure leaves a written note and a written
        // row for the transaction to take back.
        if (failExtraRows) *error = kExtraFailed;
        return error->isEmpty();
    }
};

// Gives a test its own database file with two rows, a registry for the notices and a SampleGrid
// that is open, shown and active. Tests steer the window through outcome and read back what it
// asked for in asked.
class GridFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // Qt keeps connections in one list for the whole process, and adding a name already in use
        // replaces the earlier connection, so the counter keeps the names apart.
        connectionName = QStringLiteral("grid_form_%1").arg(++counter);
        ASSERT_TRUE(folder.isValid());
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // A file rather than an in-memory database, which a second connection could not see; the
        // lock test opens this same path as another workstation.
        db.setDatabaseName(folder.filePath(QStringLiteral("rows.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The short busy timeout makes SQLite give up on a lock after about 20 ms instead of
        // stalling the test. The two inserted rows get the IDs 1 and 2, and the tests name them by
        // those numbers.
        for (const char *statement :
             {"PRAGMA busy_timeout = 20",
              "CREATE TABLE rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, cod INTEGER, name NVARCHAR(50), "
              "user_sabt NVARCHAR(50), date_sabt NVARCHAR(50), time_sabt NVARCHAR(50))",
              "CREATE TABLE notes (ID INTEGER PRIMARY KEY AUTOINCREMENT, name NVARCHAR(50))",
              "INSERT INTO rows (cod, name) VALUES (1, 'منبع يك')",
              "INSERT INTO rows (cod, name) VALUES (2, 'منبع دو')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(statement))) << q.lastError().text().toStdString();
        // The policy is shared by the process, so the old one is kept here and put back in
        // TearDown; otherwise later tests would run with the short retries.
        savedPolicy = db::writeRetryPolicy();
        db::setWriteRetryPolicy({2, 10});
        registry = std::make_unique<WindowRegistry>();
        registerNoticeWindows(*registry);
        // A fixed user, date and time, so that the stamp stored with a row can be compared as
        // exact text.
        context.auditStamp = [] {
            return AuditStamp{QStringLiteral("كاربر آزمون"), QStringLiteral("05/09/23"), QTime(10, 11, 12)};
        };
        // Reads outcome at the moment of the question, so a test can change the answer while the
        // window is open. Requests other than Delete are noted as insert, which is also what
        // saving an edited row asks for.
        context.rightsTest = [this](const RightsRequest &request) {
            asked << (request.right == Right::Delete ? QStringLiteral("delet") : QStringLiteral("insert"));
            return outcome;
        };
        // The context holds a bare pointer while the fixture owns the registry, so the window has
        // to go before the registry does.
        context.registry = registry.get();
        window = std::make_unique<SampleGrid>(context);
        window->recordCursor()->setDatabase(db);
        // Ordering by ID makes grid row 0 the row with ID 1 and row 1 the one with ID 2, which the
        // tests count on.
        window->recordCursor()->setOrderBy({QStringLiteral("ID")});
        ASSERT_TRUE(window->recordCursor()->open());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
    }

    // Order matters: the window goes first because it uses the registry and the connection. The
    // member db is then emptied, since removeDatabase expects no QSqlDatabase copy of that
    // connection to remain.
    void TearDown() override {
        window.reset();
        registry.reset();
        db::setWriteRetryPolicy(savedPolicy);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }

    // Reads the first value of the first row by plain SQL instead of through the cursor, so it
    // shows what the table holds and not what is typed on screen. A query without rows fails the
    // expectation.
    QString stored(const QString &sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0).toString();
    }
    // Makes the grid the window that takes the keys. A notice closed a moment before may still be the focus window
    // until the kit hands the keys back, and as a window tied above the grid it makes the grid's window count as
    // active: so the wait is for the grid itself to be the application's active window, not for the window system
    // to call it active.
    bool activate() {
        window->activateWindow();
        // Runs the event loop while it waits and returns false when the time bound passes.
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); },
                               vartash::testing::kFaultBoundMs);
    }
    // Types into a cell of the grid as a user would, leaving the cell editor open.
    void typeInCell(int row, const QString &field, const QString &text) {
        db::RecordCursor *cursor = window->recordCursor();
        // A negative row leaves the cursor where it stands.
        if (row >= 0) cursor->moveTo(row);
        // A message box answered before took the focus with it.
        ASSERT_TRUE(activate());
        window->grid()->focusField(field);
        window->grid()->edit(window->grid()->currentIndex());
        // Opening the editor moves the focus into it, so the focus widget is the cell's line edit.
        // If the cell refused editing the cast gives null, and the assertion leaves this helper
        // but not the calling test.
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(cell) << "the cell does not take typing";
        cell->selectAll();
        // Empties the cell first, so the new text replaces the old one instead of being added to
        // it.
        QTest::keyClick(cell, Qt::Key_Delete);
        ui::testing::typeText(cell, text);
    }
    void key(Qt::Key k) {
        // Window shortcuts are matched against the active window.
        EXPECT_TRUE(activate());
        // Goes to the widget with the focus, as a real key press would: Return thus reaches an
        // open cell editor. The window itself stands in when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), k);
    }

    QTemporaryDir folder;
    QString connectionName;
    QSqlDatabase db;
    db::WriteRetryPolicy savedPolicy;
    std::unique_ptr<WindowRegistry> registry;
    // Handed to the window by value, so a change made here later needs a new window to take
    // effect.
    WindowContext context;
    RightsOutcome outcome = RightsOutcome::Allowed;
    QStringList asked;
    std::unique_ptr<SampleGrid> window;
};

} // namespace

TEST_F(GridFormTest, aTypedRowIsWrittenThroughTheSavePathWhenTheUserMovesOnAndWithF2) {
    typeInCell(0, QStringLiteral("name"), QStringLiteral("منبع اول"));
    key(Qt::Key_Return); // the cell's typing reaches the row; moving on stores it
    EXPECT_EQ(window->mode(), GridForm::Mode::Edit);
    // Leaving the row is what triggers the save here; no save() call is made.
    window->recordCursor()->next();
    EXPECT_EQ(window->steps, (QStringList{"validate", "check", "extra"}));
    EXPECT_EQ(asked, QStringList{"insert"});
    // Joins the name and the three audit columns with slashes. The date has slashes of its own, so
    // 05/09/23 is one column and not three.
    EXPECT_EQ(stored("SELECT name || '/' || user_sabt || '/' || date_sabt || '/' || time_sabt FROM rows WHERE ID = 1"),
              QStringLiteral("منبع اول/كاربر آزمون/05/09/23/10:11:12"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM notes"), QStringLiteral("1"));
    EXPECT_EQ(window->mode(), GridForm::Mode::Browse);

    // The box beside the grid shows the current row and types into it like a cell; F2 saves.
    EXPECT_EQ(window->box->text(), QStringLiteral("منبع دو"));
    window->box->setFocus();
    window->box->selectAll();
    ui::testing::typeText(window->box, QStringLiteral("منبع دوم"));
    EXPECT_EQ(window->mode(), GridForm::Mode::Edit);
    key(Qt::Key_F2);
    EXPECT_EQ(stored("SELECT name FROM rows WHERE ID = 2"), QStringLiteral("منبع دوم"));
    EXPECT_EQ(window->mode(), GridForm::Mode::Browse);
}

// One way for a save to fail: what is typed, whether the extra rows break, and the outcome and
// message expected.
struct FailedSave {
    const char *label;
    QString typed;
    bool failExtraRows;
    SaveOutcome outcome;
    QString message;
};

TEST_F(GridFormTest, aWriteThatFailsAnywhereKeepsTheTypedRowAndWritesNothing) {
    // The first name belongs to row 2, so the check turns it down before the extra rows are
    // reached. The second name is free, passes the check and fails only after the note has been
    // inserted.
    const FailedSave cases[] = {
        {"refused by the window's check in the transaction", QStringLiteral("منبع دو"), false, SaveOutcome::Refused,
         kTaken},
        {"the extra rows fail after the row was written", QStringLiteral("منبع تازه"), true, SaveOutcome::Failed,
         kExtraFailed},
    };
    for (const FailedSave &c : cases) {
        window->failExtraRows = c.failExtraRows;
        typeInCell(0, QStringLiteral("name"), c.typed);
        key(Qt::Key_Return);
        // Must stand before save(), which shows its message in a modal box.
        ModalCatcher catcher;
        EXPECT_EQ(window->save(), c.outcome) << c.label;
        EXPECT_EQ(catcher.texts(), QStringList{c.message}) << c.label;
        EXPECT_EQ(stored("SELECT name FROM rows WHERE ID = 1"), QStringLiteral("منبع يك")) << c.label;
        // In the second case the note had been inserted, so a count of 0 shows that it was rolled
        // back with the row.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM notes"), QStringLiteral("0")) << c.label;
        // The row stays typed on screen, in the grid and in the box, to be mended and saved again.
        EXPECT_EQ(window->recordCursor()->state(), db::RecordCursor::State::Edit) << c.label;
        EXPECT_EQ(window->recordCursor()->text(QStringLiteral("name")), c.typed) << c.label;
        EXPECT_EQ(window->box->text(), c.typed) << c.label;
        // Drops the typed text, so the next case starts from the stored row.
        window->recordCursor()->cancel();
    }
}

TEST_F(GridFormTest, aSaveThatMeetsAnotherWorkstationsWriteSaysSoAndSavesOnceItIsDone) {
    typeInCell(0, QStringLiteral("name"), QStringLiteral("منبع منتظر"));
    key(Qt::Key_Return);
    {
        // Holds the write lock from a second connection until the block ends. The row stays typed
        // meanwhile, so the save after the block needs no retyping.
        vartash::testing::WriteLockHolder other(db.databaseName(), std::chrono::seconds(10));
        ASSERT_TRUE(other.held());
        ModalCatcher catcher;
        EXPECT_EQ(window->save(), SaveOutcome::Failed);
        EXPECT_EQ(catcher.texts(), QStringList{db::databaseBusyText()});
        EXPECT_EQ(window->recordCursor()->text(QStringLiteral("name")), QStringLiteral("منبع منتظر"));
    }
    EXPECT_EQ(window->save(), SaveOutcome::Saved);
    EXPECT_EQ(stored("SELECT name FROM rows WHERE ID = 1"), QStringLiteral("منبع منتظر"));
}

TEST_F(GridFormTest, aNewRowTakesTheNextCodeAsItStandsWhenWritten) {
    // Proposed with the row, taken by another workstation meanwhile: the row takes the next free one.
    ASSERT_TRUE(window->recordCursor()->append());
    EXPECT_EQ(window->mode(), GridForm::Mode::Insert);
    ASSERT_TRUE(window->proposeNextCode());
    EXPECT_EQ(window->recordCursor()->text(QStringLiteral("cod")), QStringLiteral("3"));
    // Takes code 3 after it was proposed but before the new row is written. The save has to look
    // again and arrives at 4.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO rows (cod, name) VALUES (3, 'ديگري')")));
    window->recordCursor()->setValue(QStringLiteral("name"), QStringLiteral("منبع سوم"));
    EXPECT_EQ(window->save(), SaveOutcome::Saved);
    EXPECT_EQ(stored("SELECT cod FROM rows WHERE name = 'منبع سوم'"), QStringLiteral("4"));

    // A code the user typed himself stays as typed.
    ASSERT_TRUE(window->recordCursor()->append());
    // Setting the code by hand replaces the automatic number: the highest stored code is 4, yet
    // the row keeps 40 and does not become 5.
    window->recordCursor()->setValue(QStringLiteral("cod"), 40);
    window->recordCursor()->setValue(QStringLiteral("name"), QStringLiteral("منبع چهل"));
    EXPECT_EQ(window->save(), SaveOutcome::Saved);
    EXPECT_EQ(stored("SELECT cod FROM rows WHERE name = 'منبع چهل'"), QStringLiteral("40"));
}

TEST_F(GridFormTest, rightsGuardTheWritesAndTheKeysRunTheCommands) {
    // Refused: the notice, nothing written, the row still typed.
    outcome = RightsOutcome::RefusedNotice;
    typeInCell(0, QStringLiteral("name"), QStringLiteral("بدون حق"));
    key(Qt::Key_Return);
    {
        ModalCatcher catcher;
        key(Qt::Key_F2);
        EXPECT_EQ(catcher.names(), QStringList{kAccessRestrictedName});
    }
    EXPECT_EQ(stored("SELECT name FROM rows WHERE ID = 1"), QStringLiteral("منبع يك"));
    EXPECT_EQ(window->recordCursor()->text(QStringLiteral("name")), QStringLiteral("بدون حق"));
    window->recordCursor()->cancel();

    // F7 deletes the current row once `delet` allows it.
    {
        // With the right still refused, F7 brings up a notice and both rows stay.
        ModalCatcher catcher;
        window->recordCursor()->moveTo(1);
        key(Qt::Key_F7);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM rows"), QStringLiteral("2"));
    }
    outcome = RightsOutcome::Allowed;
    // Forgets the refused requests, so the next comparison sees just the question asked by the
    // allowed F7.
    asked.clear();
    key(Qt::Key_F7);
    EXPECT_EQ(asked, QStringList{"delet"});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rows WHERE ID = 2"), QStringLiteral("0"));

    // Esc closes the window and drops the row being typed, as closing the table does.
    typeInCell(0, QStringLiteral("name"), QStringLiteral("رها شده"));
    key(Qt::Key_Return);
    window->activateWindow();
    // Sent to the window itself, not to the focus widget, because an open cell editor would take
    // Esc as its own cancel.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->recordCursor()->isOpen());
    EXPECT_EQ(stored("SELECT name FROM rows WHERE ID = 1"), QStringLiteral("منبع يك"));
}

struct Opening {
    const char *label;
    OpenOptions options;
    bool guest;
    GridForm::Mode mode;
    // The grid's own lock, which is separate from the mode: a read-only table leaves it true,
    // though its cells take no typing.
    bool gridEditable;
};

// The openings are applied one after another to the same window, so their order counts: the second
// undoes the read-only table of the first, and the fourth undoes the grid lock of the third.
TEST_F(GridFormTest, theOpenerSetsTheModeAndTheGridLock) {
    const auto values = [](const QVariantMap &map) {
        OpenOptions options;
        options.values = map;
        return options;
    };
    OpenOptions readOnly;
    readOnly.readOnly = true;
    const Opening openings[] = {
        {"the guarded table read-only", values({{openkeys::kReadOnlyTable, "rows"}, {openkeys::kTableReadOnly, true}}),
         false, GridForm::Mode::ReadOnly, true},
        {"the rights test allows it again",
         values({{openkeys::kReadOnlyTable, "rows"}, {openkeys::kTableReadOnly, false}}), false, GridForm::Mode::Browse,
         true},
        {"the grid locked", values({{openkeys::kGridReadOnly, true}}), false, GridForm::Mode::Browse, false},
        {"the grid opened again", values({{openkeys::kGridReadOnly, false}}), false, GridForm::Mode::Browse, true},
        {"a read-only opening", readOnly, false, GridForm::Mode::ReadOnly, true},
        {"the guest", values({{openkeys::kReadOnlyTable, "rows"}, {openkeys::kTableReadOnly, false}}), true,
         GridForm::Mode::ReadOnly, true},
    };
    bool guest = false;
    window.reset();
    // The window took its copy of the context when it was built, so the old one is dropped and a
    // new one made with these facts. The flag is captured by reference, which lets the loop change
    // it for each opening.
    context.facts = [&guest] { return SessionFacts{.signedIn = true, .guest = guest}; };
    window = std::make_unique<SampleGrid>(context);
    window->recordCursor()->setDatabase(db);
    ASSERT_TRUE(window->recordCursor()->open());
    window->show();
    for (const Opening &opening : openings) {
        guest = opening.guest;
        window->applyOpenOptions(opening.options);
        EXPECT_EQ(window->mode(), opening.mode) << opening.label;
        EXPECT_EQ(window->grid()->isEditable(), opening.gridEditable) << opening.label;
        // Neither a read-only table nor a locked grid takes typing.
        const bool typing = opening.mode != GridForm::Mode::ReadOnly && opening.gridEditable;
        window->grid()->focusField(QStringLiteral("name"));
        const QModelIndex cell = window->grid()->currentIndex();
        ASSERT_TRUE(cell.isValid()) << opening.label;
        // Views consult this flag before they open an editor, so it shows the combined effect of
        // mode and lock.
        EXPECT_EQ(window->grid()->model()->flags(cell).testFlag(Qt::ItemIsEditable), typing) << opening.label;
    }
}

TEST_F(GridFormTest, theRowCountLineFollowsTheRowsReadAddedAndDeleted) {
    QHBoxLayout *line = window->addRowCountLine(QStringLiteral("rowCountValue"));
    // The cast holds because SampleGrid installs a QVBoxLayout in its constructor. Adding the line
    // makes its widgets children of the window, where findChild looks for the label.
    static_cast<QVBoxLayout *>(window->layout())->addLayout(line);
    auto *count = window->findChild<QLabel *>(QStringLiteral("rowCountValue"));
    ASSERT_TRUE(count);
    db::RecordCursor *cursor = window->recordCursor();
    ASSERT_TRUE(cursor->refresh());
    EXPECT_EQ(count->text(), QStringLiteral("2"));

    // A row being typed is no row yet; written, it is.
    ASSERT_TRUE(cursor->append());
    cursor->setValue(QStringLiteral("name"), QStringLiteral("منبع سه"));
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    ASSERT_EQ(window->save(), SaveOutcome::Saved);
    EXPECT_EQ(count->text(), QStringLiteral("3"));

    ASSERT_TRUE(cursor->remove());
    EXPECT_EQ(count->text(), QStringLiteral("2"));

    // Thousands are grouped as the other grids show them.
    QSqlQuery q(db);
    // Adds 1000 rows, with codes 11 to 1010, to the two that remain, which gives 1,002. They are
    // inserted past the cursor, so the count needs the refresh below.
    ASSERT_TRUE(q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                      "INSERT INTO rows (cod, name) SELECT i + 10, 'ر' FROM n")));
    ASSERT_TRUE(cursor->refresh());
    EXPECT_EQ(count->text(), QStringLiteral("1,002"));
}
