// The record-form base driven through a small sample window over an in-memory table.
#include "db/record_cursor.h"
#include "ui/amount_edit.h"
#include "ui/app_style.h"
#include "ui/data_grid.h"
#include "ui/date_edit.h"
#include "ui/kit_texts.h"
#include "ui/notices.h"
#include "ui/record_form.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::ui;
using vartash::ui::testing::ModalCatcher;
using vartash::ui::testing::typeText;
using vartash::ui::testing::whenModalShown;

namespace {

// A window as later data windows are written: layout, fields, and a few rules.
class SampleWindow : public RecordForm {
public:
    // Builds the widgets first, then the layout, then hands them to the base: bindField,
    // addRunningTotal, attachButton and setEnterChain all take pointers that must already be set.
    explicit SampleWindow(WindowContext context) : RecordForm(std::move(context)) {
        setObjectName(QStringLiteral("TFormSample"));
        setWindowTitle(QStringLiteral("نمونه ركورد"));
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("DBEdit1"));
        date = new PersianDateEdit(this);
        date->setObjectName(QStringLiteral("DBEdit2"));
        credit1 = new AmountEdit(this);
        credit1->setObjectName(QStringLiteral("DBEdit3"));
        credit2 = new AmountEdit(this);
        credit2->setObjectName(QStringLiteral("DBEdit4"));
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("DBEdit5"));
        sms = new QCheckBox(QStringLiteral("ارسال SMS"), this);
        sms->setObjectName(QStringLiteral("DBCheckBox1"));
        total = new QLineEdit(this);
        total->setObjectName(QStringLiteral("Edit1"));
        total->setReadOnly(true);
        editButton = new QPushButton(QStringLiteral("ويرايش F6"), this);
        editButton->setObjectName(QStringLiteral("BitBtn1"));
        saveButton = new QPushButton(QStringLiteral(" ثبت  F2"), this);
        saveButton->setObjectName(QStringLiteral("BitBtn3"));
        newButton = new QPushButton(QStringLiteral("جديد F5"), this);
        newButton->setObjectName(QStringLiteral("BitBtn5"));
        deleteButton = new QPushButton(QStringLiteral("حذف F7"), this);
        deleteButton->setObjectName(QStringLiteral("BitBtn7"));
        closeButton = new QPushButton(QStringLiteral("انصراف Esc"), this);
        closeButton->setObjectName(QStringLiteral("BitBtn2"));

        auto *form = new QFormLayout;
        form->addRow(QStringLiteral(": نام"), name);
        form->addRow(QStringLiteral(": تاريخ"), date);
        form->addRow(QStringLiteral(": اعتبار 1"), credit1);
        form->addRow(QStringLiteral(": اعتبار 2"), credit2);
        form->addRow(QStringLiteral(": كد"), code);
        form->addRow(QString(), sms);
        form->addRow(QStringLiteral(": جمع"), total);
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : {editButton, saveButton, newButton, deleteButton, closeButton}) {
            // An auto-default button in a dialog is pressed by Enter, and here Enter has to move
            // along the chain of fields instead.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addLayout(buttons);

        bindField(name, QStringLiteral("name"));
        bindField(date, QStringLiteral("tarikh"));
        bindField(credit1, QStringLiteral("atbar1"));
        bindField(credit2, QStringLiteral("atbar2"));
        // Not editable means that the box stays disabled in Edit mode too, while it still shows
        // the column's value.
        bindField(code, QStringLiteral("cod"), FieldOptions{.editable = false});
        bindField(sms, QStringLiteral("send_sms"));
        // Shows credit1 plus credit2 in the read-only box and keeps the sum in the column jam,
        // which is saved with the row. The title is what a refused save calls the total.
        addRunningTotal(RunningTotal{.sources = {credit1, credit2},
                                     .display = total,
                                     .column = QStringLiteral("jam"),
                                     .title = QStringLiteral("جمع")});
        // Edit and Save give way to each other: the one that does not apply in the current mode is
        // hidden. The buttons attached below without a style stay in view and are only disabled.
        attachButton(Command::Edit, editButton, ButtonStyle::HideWhenUnavailable);
        attachButton(Command::Save, saveButton, ButtonStyle::HideWhenUnavailable);
        attachButton(Command::New, newButton);
        attachButton(Command::Delete, deleteButton);
        attachButton(Command::Close, closeButton);
        // Enter goes from box to box in this order, and in the last one, credit2, it saves. The
        // code box is left out, as it can never take the focus for typing, and so is the check
        // box.
        setEnterChain({name, date, credit1, credit2});
    }

    using RecordForm::setMode;
    // Set by a test to make validate() refuse, which stops the save path before anything is
    // written.
    bool refuseValidation = false;
    // Counts the calls of afterSave(), so a test can tell one completed save from none or two.
    int saves = 0;
    // Plain pointers: each widget is created with this window as its parent, and Qt deletes it
    // with the window.
    QLineEdit *name, *code, *total;
    PersianDateEdit *date;
    AmountEdit *credit1, *credit2;
    QCheckBox *sms;
    QPushButton *editButton, *saveButton, *newButton, *deleteButton, *closeButton;

protected:
    bool validate() override { return !refuseValidation; }
    void afterSave() override { ++saves; }
};

// Gives each test its own in-memory database with two rows, a cursor over them and a shown
// SampleWindow bound to that cursor. Tests type into the window, then compare the table through
// row(), which does not see the cursor's unsaved edits. The outcome and asked members stand in for
// the rights system: the first sets its answer, the second records what was asked.
class RecordFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt keeps connections by name for the whole process, and adding one under a name in use
        // replaces the earlier one, so every test takes a new number.
        static int counter = 0;
        connectionName = QStringLiteral("record_form_%1").arg(++counter);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // An SQLite memory database lives only as long as its connection, so no test sees rows
        // written by another.
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The two rows inserted below get the IDs 1 and 2, and the next one gets 3; the tests rely
        // on these numbers. The amounts are DECIMAL(18,0), whole numbers of up to eighteen digits,
        // which is the bound the amount tests go past.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, name NVARCHAR(50), tarikh NVARCHAR(50), "
            "atbar1 DECIMAL(18,0), atbar2 DECIMAL(18,0), jam DECIMAL(18,0), cod NVARCHAR(50), send_sms NVARCHAR(8), "
            "user_sabt NVARCHAR(50), date_sabt NVARCHAR(50), time_sabt NVARCHAR(50))")))
            << q.lastError().text().toStdString();
        // Row 1 has a total that agrees with its amounts, 1000 + 2000 = 3000, and send_sms as the
        // text False.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO rows (name, tarikh, atbar1, atbar2, jam, cod, send_sms) "
                                          "VALUES ('طرح يك', '96/05/12', 1000, 2000, 3000, 'A1', 'False')")));
        // Row 2 differs from row 1 in every column, so a test can tell which of them the window
        // shows. Its send_sms is True.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO rows (name, tarikh, atbar1, atbar2, jam, cod, send_sms) "
                                          "VALUES ('طرح دو', '96/06/01', 5, 7, 12, 'A2', 'True')")));
        registry = std::make_unique<WindowRegistry>();
        registerNoticeWindows(*registry);
        // A fixed stamp, so the saved columns can be compared exactly: the time 10:11:12 must come
        // back as that text.
        context.auditStamp = [] {
            return AuditStamp{QStringLiteral("كاربر آزمون"), QStringLiteral("05/09/23"), QTime(10, 11, 12)};
        };
        // Reads outcome at the moment of asking, so a test can change the answer while the window
        // is open, for example between the start of an edit and its save. Any right other than
        // Delete is recorded as "insert".
        context.rightsTest = [this](const RightsRequest &request) {
            asked.append(request.right == Right::Delete ? QStringLiteral("delet") : QStringLiteral("insert"));
            return outcome;
        };
        context.confirmationCodeMatches = [](const QString &typed) { return typed == QStringLiteral("4321"); };
        context.registry = registry.get();
        cursor = std::make_unique<db::RecordCursor>(db, QStringLiteral("rows"));
        // Without an order SQL promises none, and the tests count on row 1 coming first and row 2
        // next.
        cursor->setOrderBy({QStringLiteral("ID")});
        // The window takes the context by value, so a later change to the fixture's context
        // reaches only windows built after it.
        window = std::make_unique<SampleWindow>(context);
        window->setRecordCursor(cursor.get());
        window->show();
        window->activateWindow();
        // Key presses go to the focused widget, and a window has a reliable focus only once it is
        // active. The assertion ends the test here instead of letting later keys go astray.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
    }

    // The window is reset before the cursor it points at, and the cursor before the connection it
    // reads through.
    void TearDown() override {
        window.reset();
        cursor.reset();
        registry.reset();
        db.close();
        // removeDatabase() warns and leaves queries unusable while a QSqlDatabase copy still
        // refers to the connection, so the fixture's copy is emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }

    // Reads the stored row with a query of its own, past the cursor and its edit buffer, so it
    // shows only what has been written. An ID that is not there gives an empty map, whose values
    // read as null.
    QVariantMap row(int id) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT * FROM rows WHERE ID = ?"));
        q.addBindValue(id);
        q.exec();
        QVariantMap values;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) values.insert(q.record().fieldName(i), q.value(i));
        }
        return values;
    }
    int rowCount() {
        QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM rows"), db);
        q.next();
        return q.value(0).toInt();
    }
    // Sends the key to the target if one is given, otherwise to the widget with the focus, and to
    // the window itself when nothing has the focus. This is how the F keys and Escape reach the
    // form from whichever box the user is in.
    void key(Qt::Key k, QWidget *target = nullptr) {
        QWidget *to = target ? target : (QApplication::focusWidget() ? QApplication::focusWidget() : window.get());
        QTest::keyClick(to, k);
    }
    // Replaces the text as a user would, with key presses, so the edit signals and the checks on
    // typing run. An empty text leaves the box cleared. The cleared state in between is seen by
    // the form too, for instance by the running total.
    void retype(QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    QString connectionName;
    QSqlDatabase db;
    std::unique_ptr<WindowRegistry> registry;
    WindowContext context;
    // What the rights test answers next. Tests set it just before the step they want refused.
    RightsOutcome outcome = RightsOutcome::Allowed;
    // The rights asked for, in order, including those that were then refused.
    QStringList asked;
    std::unique_ptr<db::RecordCursor> cursor;
    std::unique_ptr<SampleWindow> window;
};

} // namespace

TEST_F(RecordFormTest, opensInViewModeOnTheFirstRowWithFieldsDisabled) {
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
    EXPECT_EQ(window->name->text(), QStringLiteral("طرح يك"));
    // The column holds 1000; the thousands sign is put in by the amount box for display.
    EXPECT_EQ(window->credit1->text(), QStringLiteral("1,000"));
    EXPECT_EQ(window->total->text(), QStringLiteral("3,000"));
    // The element type is written out because the fields are pointers to different classes, from
    // which the loop could not deduce one common type.
    for (QWidget *field :
         std::initializer_list<QWidget *>{window->name, window->date, window->credit1, window->code, window->sms})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_TRUE(window->editButton->isVisible());
    EXPECT_FALSE(window->saveButton->isVisible());
    EXPECT_TRUE(window->deleteButton->isEnabled());
}

TEST_F(RecordFormTest, editAndSaveWithFKeysWritesTheRowWithTheAuditStamp) {
    key(Qt::Key_F6);
    ASSERT_EQ(window->mode(), RecordForm::Mode::Edit);
    EXPECT_TRUE(window->name->isEnabled());
    EXPECT_FALSE(window->code->isEnabled()); // never editable
    EXPECT_FALSE(window->editButton->isVisible());
    EXPECT_TRUE(window->saveButton->isVisible());
    EXPECT_FALSE(window->deleteButton->isEnabled());
    EXPECT_EQ(window->focusWidget(), window->name);

    retype(window->name, QStringLiteral("طرح اصلاح شده"));
    // Space toggles the focused check box. The row starts with False, so the save below must store
    // True.
    QTest::keyClick(window->sms, Qt::Key_Space);
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("طرح يك")); // nothing written before the save
    key(Qt::Key_F2);

    const QVariantMap stored = row(1);
    EXPECT_EQ(stored.value("name").toString(), QStringLiteral("طرح اصلاح شده"));
    EXPECT_EQ(stored.value("send_sms").toString(), QStringLiteral("True"));
    EXPECT_EQ(stored.value("user_sabt").toString(), QStringLiteral("كاربر آزمون"));
    EXPECT_EQ(stored.value("date_sabt").toString(), QStringLiteral("05/09/23"));
    // The stamp's QTime is stored as text with seconds, in hours, minutes, seconds order.
    EXPECT_EQ(stored.value("time_sabt").toString(), QStringLiteral("10:11:12"));
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
    EXPECT_FALSE(window->name->isEnabled());
    EXPECT_EQ(window->saves, 1);
    // The same right is asked twice, once when F6 starts the edit and again when F2 saves it. A
    // right withdrawn in between therefore still stops the write, which
    // refusedSaveKeepsTheEditsUnwritten checks.
    EXPECT_EQ(asked, (QStringList{"insert", "insert"}));
}

TEST_F(RecordFormTest, refusedRightShowsTheNoticeAndChangesNothing) {
    outcome = RightsOutcome::RefusedNotice;
    QString noticeText;
    // The handler is arranged before the click, because the notice opens and is answered within
    // the click. Only its object name is kept, which is enough to tell which notice came up.
    whenModalShown([&](QWidget *modal) {
        noticeText = modal->objectName();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    QTest::mouseClick(window->editButton, Qt::LeftButton);
    EXPECT_EQ(noticeText, kAccessRestrictedName);
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
    EXPECT_FALSE(window->name->isEnabled());

    // Refused silently: no notice, nothing happens.
    outcome = RightsOutcome::RefusedSilently;
    key(Qt::Key_F6);
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
    // A silent refusal must leave no dialog open either; an open one would also block the clicks
    // that follow.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A read-only answer is a refusal for a write, with the notice.
    outcome = RightsOutcome::ReadOnly;
    // Emptied so that the comparison below cannot pass on the name kept from the first notice.
    noticeText.clear();
    whenModalShown([&](QWidget *modal) {
        noticeText = modal->objectName();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    QTest::mouseClick(window->editButton, Qt::LeftButton);
    EXPECT_EQ(noticeText, kAccessRestrictedName);
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
}

// The right is withdrawn only after F6, so the edit starts normally and the refusal falls on the
// save. The form must then stay in Edit mode, so the typed text is not lost with the refusal.
TEST_F(RecordFormTest, refusedSaveKeepsTheEditsUnwritten) {
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("نبايد ثبت شود"));
    outcome = RightsOutcome::RefusedNotice;
    whenModalShown([](QWidget *modal) { modal->close(); });
    key(Qt::Key_F2);
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("طرح يك"));
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);
}

TEST_F(RecordFormTest, escapeWithTypedChangesAsksAndStaySaveOrDiscardDoAsAnswered) {
    // One catcher serves the whole test. It answers each question with the value questionAnswer
    // has at that time, which is why the value is set before each attempt to close.
    ModalCatcher catcher;
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("ثبت شود"));
    catcher.questionAnswer = QMessageBox::Cancel; // stay
    key(Qt::Key_Escape);
    EXPECT_EQ(catcher.texts(), QStringList{texts::kUnsavedChangesQuestion});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);
    EXPECT_EQ(window->name->text(), QStringLiteral("ثبت شود"));

    // The edit is still pending from the first, cancelled Escape. This time the answer stores it
    // and lets the close go on.
    catcher.questionAnswer = QMessageBox::Save;
    window->close(); // the title bar's close asks the same
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("ثبت شود"));

    // Nothing typed: no question.
    catcher.seen.clear();
    // The closed window is used again: showing it opens the rows afresh. Edit mode alone, with
    // nothing typed, must not count as a change.
    window->show();
    key(Qt::Key_F6);
    key(Qt::Key_Escape);
    EXPECT_TRUE(catcher.seen.isEmpty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RecordFormTest, escapeDropsUnpostedEditsAndClosesTheWindowWhenToldToDiscard) {
    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::Discard;
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("رها شود"));
    // Two boxes are changed, and the second is still being typed in when Escape comes, so the
    // discard has to cover a box that has not been left yet.
    window->credit1->setFocus();
    QTest::keyClicks(window->credit1, QStringLiteral("9"));
    key(Qt::Key_Escape);
    EXPECT_EQ(catcher.texts(), QStringList{texts::kUnsavedChangesQuestion});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("طرح يك"));
    EXPECT_EQ(row(1).value("atbar1").toLongLong(), 1000);
    EXPECT_FALSE(cursor->isOpen()); // the window's dataset closes with it

    // Showing the window again reads the rows anew and starts in View mode, so neither the dropped
    // text nor the old Edit mode comes back.
    window->show();
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
    EXPECT_EQ(window->name->text(), QStringLiteral("طرح يك"));
    EXPECT_FALSE(window->name->isEnabled());
}

TEST_F(RecordFormTest, enterMovesAlongTheChainChecksTheDateAndTheLastEnterSaves) {
    key(Qt::Key_F6);
    key(Qt::Key_Return, window->name);
    EXPECT_EQ(window->focusWidget(), window->date);

    // A date that fails the check keeps the focus and the typed text in the box after its message, and F2 then
    // gives the same first reason over the same text.
    QStringList messages;
    // Arranges the answer to one message box and keeps its text. It has to be called again before
    // each step that is expected to bring up a message.
    const auto answer = [&] {
        whenModalShown([&](QWidget *modal) {
            messages << static_cast<QMessageBox *>(modal)->text();
            modal->close();
        });
    };
    answer();
    // Typed without slashes, 961301 reads as year 96, month 13, day 01. There is no month 13, and
    // the message has to contain that number.
    retype(window->date, QStringLiteral("961301"));
    key(Qt::Key_Return, window->date);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("13"))) << messages.first().toStdString();
    EXPECT_EQ(window->focusWidget(), window->date);
    EXPECT_EQ(window->date->text(), QStringLiteral("961301"));
    window->activateWindow(); // the message box may have taken the activation
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
    // The second message comes from the save, not from leaving the box. It has to be the same
    // text, so the date must not have been altered or blanked by the first refusal.
    answer();
    key(Qt::Key_F2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(1), messages.first());
    EXPECT_EQ(window->date->text(), QStringLiteral("961301"));
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);

    // A good date passes and is stored with its slashes: 960707 becomes 96/07/07.
    retype(window->date, QStringLiteral("960707"));
    key(Qt::Key_Return, window->date);
    EXPECT_EQ(window->focusWidget(), window->credit1);
    key(Qt::Key_Return, window->credit1);
    EXPECT_EQ(window->focusWidget(), window->credit2);
    key(Qt::Key_Return, window->credit2); // the last Enter saves
    EXPECT_EQ(row(1).value("tarikh").toString(), QStringLiteral("96/07/07"));
    EXPECT_EQ(window->mode(), RecordForm::Mode::View);
}

TEST_F(RecordFormTest, aRefusedAmountStopsF2NamingTheFieldAndLeavesTheStoredValue) {
    ModalCatcher catcher;
    key(Qt::Key_F6);
    // The refused forms are: a fraction, in Latin and Persian signs, with and without grouping; a
    // letter among the digits; a minus sign; an exponent; nineteen digits, one more than the
    // column holds; and commas that do not part groups of three.
    for (const QString &refused :
         {QStringLiteral("1500.5"), QStringLiteral("1,500.25"), QStringLiteral("۱۲۳٫۵"), QStringLiteral("12a3"),
          QStringLiteral("-50"), QStringLiteral("1e5"), QStringLiteral("1000000000000000000"), QStringLiteral("12,34"),
          QStringLiteral("1,2,3")}) {
        SCOPED_TRACE(refused.toStdString());
        // Cleared in every round, so that exactly one message has to come from this round's F2.
        catcher.seen.clear();
        window->activateWindow(); // the last message box may have taken the activation
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
        retype(window->credit1, refused);
        // The running total counts a refused text as what its box held before it, never as nothing or as the
        // number a laxer reading (or the digits typed before the refused character) would make of it.
        EXPECT_EQ(parseAmount(window->total->text()), 3000);
        // The cursor's buffer keeps the old amount while the box shows the refused text, so
        // nothing that reads the row meanwhile gets a half-read number.
        EXPECT_EQ(window->recordCursor()->amount("atbar1"), 1000);
        key(Qt::Key_F2);
        ASSERT_EQ(catcher.texts().size(), 1);
        EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("«اعتبار 1»")))
            << catcher.texts().first().toStdString();
        EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);
        // The focus returns to the box named in the message, ready for typing again.
        EXPECT_EQ(window->focusWidget(), window->credit1);
        EXPECT_EQ(row(1).value("atbar1").toLongLong(), 1000);
        EXPECT_EQ(row(1).value("jam").toLongLong(), 3000);
        // The refused box is back to what it held.
        EXPECT_EQ(window->credit1->text(), QStringLiteral("1,000"));
        // With the box back at 1,000 the total is again 1000 + 2000, and the next round starts
        // from the same state as this one.
        EXPECT_EQ(parseAmount(window->total->text()), 3000);
    }
    catcher.seen.clear();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
    // Persian digits with the Persian thousands sign are a valid amount: 2500 is stored, and the
    // total becomes 2500 + 2000 = 4500. This also shows that the refusals left the form able to
    // save.
    retype(window->credit1, QStringLiteral("۲٬۵۰۰"));
    key(Qt::Key_F2);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join("|").toStdString();
    EXPECT_EQ(row(1).value("atbar1").toLongLong(), 2500);
    EXPECT_EQ(row(1).value("jam").toLongLong(), 4500);
}

// A form open for typing over an empty table: the first key typed starts a new row and stays in its box, a 0 as
// much as any other character, so the amount rule reads what was typed.
TEST_F(RecordFormTest, theFirstKeyTypedIntoAnEmptyTableStaysInItsBox) {
    // The rows are deleted past the cursor, which therefore has to be refreshed before it knows
    // that the table is empty.
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM rows"));
    ASSERT_TRUE(cursor->refresh());
    // Sets the mode directly instead of pressing F5, which would start a new row itself. Here the
    // first key typed has to do that, as the cursor's Insert state below shows.
    window->setMode(RecordForm::Mode::Edit);
    window->credit1->setFocus();
    typeText(window->credit1, QStringLiteral("0"));
    EXPECT_EQ(window->credit1->text(), QStringLiteral("0"));
    EXPECT_EQ(cursor->state(), db::RecordCursor::State::Insert);
    // Typed after the 0 already there, this gives 01,234. The text is kept as typed but is no
    // valid amount, and it would have read as 1,234 had the 0 been lost when the row was started.
    typeText(window->credit1, QStringLiteral("1,234"));
    EXPECT_EQ(window->credit1->text(), QStringLiteral("01,234"));
    EXPECT_FALSE(window->credit1->hasValidAmount());
    retype(window->credit1, QStringLiteral("750"));
    key(Qt::Key_F2);
    ASSERT_EQ(rowCount(), 1);
    // Read without an ID: AUTOINCREMENT does not use the deleted rows' numbers again, so the new
    // row is not row 1.
    QSqlQuery stored(QStringLiteral("SELECT atbar1 FROM rows"), db);
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toLongLong(), 750);
}

TEST_F(RecordFormTest, runningTotalFollowsEveryChangeAndIsSavedWithTheRow) {
    key(Qt::Key_F6);
    // The total is 1,500,000 + 2,000, the second amount still being the stored one.
    retype(window->credit1, QStringLiteral("1500000"));
    EXPECT_EQ(window->credit1->text(), QStringLiteral("1,500,000"));
    EXPECT_EQ(window->total->text(), QStringLiteral("1,502,000"));
    retype(window->credit2, QString());
    EXPECT_EQ(window->total->text(), QStringLiteral("1,500,000")); // an empty text counts 0
    // The total moves with each digit, with no need to leave the box: 1,500,000 + 25.
    QTest::keyClicks(window->credit2, QStringLiteral("25"));
    EXPECT_EQ(window->total->text(), QStringLiteral("1,500,025"));
    key(Qt::Key_F2);
    EXPECT_EQ(row(1).value("atbar1").toLongLong(), 1500000);
    EXPECT_EQ(row(1).value("jam").toLongLong(), 1500025);
    // A total of nothing is the 0 the row stores, and shows so.
    key(Qt::Key_F6);
    retype(window->credit1, QString());
    retype(window->credit2, QString());
    EXPECT_EQ(window->total->text(), QStringLiteral("0"));
    key(Qt::Key_F2);
    EXPECT_EQ(row(1).value("jam").toLongLong(), 0);
}

// Two amounts of eighteen digits make a total the column cannot hold: it is shown exactly, and the save is refused
// naming it, the stored row unchanged.
TEST_F(RecordFormTest, aRunningTotalPastItsColumnIsShownExactlyAndRefusesTheSave) {
    ModalCatcher catcher;
    key(Qt::Key_F6);
    // Each amount has eighteen digits and is valid by itself. Their sum has nineteen, which still
    // fits a 64-bit integer, so it can be shown to the last digit; floating point would round it.
    retype(window->credit1, QStringLiteral("999999999999999999"));
    retype(window->credit2, QStringLiteral("999999999999999999"));
    EXPECT_EQ(window->total->text(), QStringLiteral("1,999,999,999,999,999,998"));
    EXPECT_TRUE(cursor->value(QStringLiteral("jam")).isNull()); // no earlier figure stands in the row meanwhile
    key(Qt::Key_F2);
    ASSERT_EQ(catcher.texts().size(), 1);
    // The message has to give both the total's title and the figure, since the user cannot type in
    // that box and has to find the cause in the amounts.
    EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("جمع")) &&
                catcher.texts().first().contains(QStringLiteral("1,999,999,999,999,999,998")))
        << catcher.texts().first().toStdString();
    // The refusal concerns the whole row: the first amount, though valid alone, is not written
    // either.
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);
    EXPECT_EQ(row(1).value("atbar1").toLongLong(), 1000);
    EXPECT_EQ(row(1).value("jam").toLongLong(), 3000);
}

TEST_F(RecordFormTest, newRowIsAppendedAndSavedWithTheStamp) {
    QTest::mouseClick(window->newButton, Qt::LeftButton);
    ASSERT_EQ(window->mode(), RecordForm::Mode::Edit);
    EXPECT_TRUE(window->name->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->name);
    typeText(window->name, QStringLiteral("طرح سه"));
    // Only the first amount is typed. The second is empty and counts as 0, so the stored total is
    // 40.
    QTest::keyClicks(window->credit1, QStringLiteral("40"));
    key(Qt::Key_F2);
    ASSERT_EQ(rowCount(), 3);
    // The two rows of SetUp have the IDs 1 and 2, so the new one is 3.
    const QVariantMap stored = row(3);
    EXPECT_EQ(stored.value("name").toString(), QStringLiteral("طرح سه"));
    EXPECT_EQ(stored.value("jam").toLongLong(), 40);
    EXPECT_EQ(stored.value("user_sabt").toString(), QStringLiteral("كاربر آزمون"));
}

TEST_F(RecordFormTest, newRowLeftWithEscapeIsNotStored) {
    ModalCatcher catcher;
    // Typing into a new row counts as an unsaved change, so Escape asks here as well. The answer
    // drops the row before it is ever inserted.
    catcher.questionAnswer = QMessageBox::Discard;
    key(Qt::Key_F5);
    typeText(window->name, QStringLiteral("رها"));
    key(Qt::Key_Escape);
    EXPECT_EQ(rowCount(), 2);
}

// Moving the cursor while an edit is pending stores the edit first, through the handler the form
// has put on the cursor. The audit stamp in the row shows that the form's own save ran, not a bare
// post of the buffer.
TEST_F(RecordFormTest, movingAwayFromAPendingEditRunsTheSavePath) {
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("با حركت ثبت شود"));
    cursor->next(); // as a grid click or another window would move it
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("با حركت ثبت شود"));
    EXPECT_EQ(row(1).value("user_sabt").toString(), QStringLiteral("كاربر آزمون"));
    // After the save the move itself still takes place, so the window shows the second row.
    EXPECT_EQ(window->name->text(), QStringLiteral("طرح دو"));
}

TEST_F(RecordFormTest, aFormThatBorrowsAnotherWindowsCursorGivesItsSavePathBackWhenItLetsGo) {
    // The window that owns the rows (a grid window lending them to an entry window) has its own save path.
    window.reset();
    int lendersSaves = 0;
    // The lender's handler counts its calls and then posts the row itself. A save handler has to
    // do the storing; the count tells whether it was this one that ran.
    cursor->setSaveHandler([&lendersSaves](db::RecordCursor &c) {
        ++lendersSaves;
        return c.post();
    });
    // A borrower can let go in two ways, by being destroyed or by being given no cursor. Both have
    // to restore the lender's handler: a handler left over from a destroyed form would call into
    // freed memory.
    for (const bool byDestruction : {false, true}) {
        SCOPED_TRACE(byDestruction ? "the borrowing form is destroyed" : "the borrowing form lets the cursor go");
        auto borrower = std::make_unique<SampleWindow>(context);
        borrower->setRecordCursor(cursor.get(), false);
        if (byDestruction)
            borrower.reset();
        else
            borrower->setRecordCursor(nullptr, false);
        // Taken after the borrower has gone, so the difference counts only the store made below.
        const int before = lendersSaves;
        cursor->first();
        // The two passes write different names, so the check on the row in the second pass cannot
        // be met by what the first one stored.
        cursor->setValue(QStringLiteral("name"), byDestruction ? QStringLiteral("دوم") : QStringLiteral("اول"));
        cursor->next(); // an implicit store runs the lender's save path again
        EXPECT_EQ(lendersSaves, before + 1);
        EXPECT_EQ(row(1).value("name").toString(), byDestruction ? QStringLiteral("دوم") : QStringLiteral("اول"));
    }
}

TEST_F(RecordFormTest, aPendingEditTheSavePathRefusesIsDroppedAndTheUserTold) {
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("نبايد ثبت شود"));
    // Set only once the edit is under way, so it is the save started by the move that fails, not
    // the start of the edit.
    window->refuseValidation = true;
    QString told;
    whenModalShown([&](QWidget *modal) {
        told = static_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    cursor->next();
    // The message may come up after next() has returned, so the test waits for it, at most for the
    // given bound, before it looks at the row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, vartash::testing::kFaultBoundMs));
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("طرح يك"));
    EXPECT_FALSE(told.isEmpty());
}

TEST_F(RecordFormTest, deleteAsksTheCodeThenTheQuestion) {
    window->setDeleteNeedsCode(true);
    window->setDeleteQuestion(QStringLiteral("آيا رکورد فعلي حذف شود ؟"));
    // The first attempt types a code that confirmationCodeMatches rejects. No second handler is
    // arranged, as the delete question must not follow.
    whenModalShown([](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("1111"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    key(Qt::Key_F7);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(asked.isEmpty()); // a wrong code ends before the rights test

    // Two dialogs follow each other here, first the code and then the question. The handler for
    // the question is arranged inside the first one, after the code has been entered, so that it
    // meets the second dialog and not the code box again.
    whenModalShown([](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("4321"));
        QTest::keyClick(edit, Qt::Key_Return);
        whenModalShown(
            [](QWidget *question) { static_cast<QMessageBox *>(question)->button(QMessageBox::Yes)->click(); });
    });
    QTest::mouseClick(window->deleteButton, Qt::LeftButton);
    EXPECT_EQ(rowCount(), 1);
    // Just one request is recorded in the whole test: only the attempt with the right code got as
    // far as the rights test.
    EXPECT_EQ(asked, QStringList{"delet"});
    // With row 1 deleted the cursor stands on the row that followed it, and the fields show that
    // row.
    EXPECT_EQ(window->name->text(), QStringLiteral("طرح دو"));
}

TEST_F(RecordFormTest, readOnlyOpeningDisablesEveryWritingCommand) {
    SampleWindow *built = window.release(); // the registry owns it from now on
    // Closed first, because SetUp has already shown it for writing and the registry is to open it
    // afresh as read-only.
    built->close();
    // The factory hands over the window that already exists instead of building one, so the window
    // under test keeps the fixture's cursor and rights test.
    registry->registerWindow(QStringLiteral("TFormSample"), [built](WindowRegistry &) { return built; });
    auto *opened = static_cast<SampleWindow *>(registry->window(QStringLiteral("TFormSample")));
    ASSERT_NE(opened, nullptr);
    registry->open(QStringLiteral("TFormSample"), OpenOptions{.modal = false, .readOnly = true, .values = {}});
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened, vartash::testing::kFaultBoundMs));
    EXPECT_TRUE(opened->isReadOnly());
    EXPECT_FALSE(opened->editButton->isVisible());
    EXPECT_FALSE(opened->newButton->isEnabled());
    EXPECT_FALSE(opened->deleteButton->isEnabled());
    EXPECT_TRUE(opened->closeButton->isEnabled());
    // The keys are tried as well as the buttons: a shortcut must not get round a disabled button.
    QTest::keyClick(opened, Qt::Key_F6);
    QTest::keyClick(opened, Qt::Key_F5);
    EXPECT_EQ(opened->mode(), RecordForm::Mode::View);
    EXPECT_EQ(rowCount(), 2);
    // Read-only stops the commands before any right is asked for.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RecordFormTest, withoutARightsTestWritesAreRefused) {
    // The fixture's own window keeps its copy of the context; only the window built next goes
    // without a rights test.
    context.rightsTest = nullptr;
    SampleWindow unguarded(context);
    // A cursor of its own, so that this window does not take over the one the fixture's window is
    // using.
    db::RecordCursor other(db, QStringLiteral("rows"));
    unguarded.setRecordCursor(&other);
    unguarded.show();
    unguarded.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&unguarded, vartash::testing::kFaultBoundMs));
    // With nobody to ask, the form takes the answer as a refusal: F6 leaves it in View mode.
    QTest::keyClick(&unguarded, Qt::Key_F6);
    EXPECT_EQ(unguarded.mode(), RecordForm::Mode::View);
}

TEST_F(RecordFormTest, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    // GTEST_SKIP returns from the test, so nothing below runs unless the variable is set.
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    applyApplicationStyle(*qApp);
    window->setLayoutDirection(Qt::RightToLeft);
    window->setFont(persianFont());
    // The grid's parent is the window, which deletes it.
    auto *grid = new DataGrid(window.get());
    grid->setRecordCursor(cursor.get());
    grid->setColumns({{QStringLiteral("name"), QStringLiteral("نام")},
                      {QStringLiteral("tarikh"), QStringLiteral("تاريخ")},
                      {QStringLiteral("atbar1"), QStringLiteral("اعتبار 1"), QStringLiteral("#,")},
                      {QStringLiteral("jam"), QStringLiteral("جمع"), QStringLiteral("#,")}});
    window->layout()->addWidget(grid);
    window->resize(560, 560);
    key(Qt::Key_F6);
    // Runs the event loop for a moment, so that the new layout and the change to Edit mode are in
    // place before the picture is taken.
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

TEST_F(RecordFormTest, gridOverTheCursorMovesWithTheFieldsAndStoresThroughTheSavePath) {
    DataGrid grid(window.get());
    grid.setRecordCursor(cursor.get());
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("نام")},
                     {QStringLiteral("atbar1"), QStringLiteral("اعتبار"), QStringLiteral("#,")}});
    QTableView *view = grid.view();
    EXPECT_EQ(view->model()->rowCount(), 2);
    // The model's columns follow the table and not the list given to setColumns: ID is 0, name 1,
    // tarikh 2 and atbar1 3. That is why the second column shown is read at index 3.
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام"));
    EXPECT_EQ(view->model()->index(0, 3).data().toString(), QStringLiteral("1,000"));
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.findChild<QLabel *>(QStringLiteral("rowCountValue"))->text(), QStringLiteral("2"));

    // Moving in the grid moves the window's row.
    grid.setCurrentRow(1);
    EXPECT_EQ(cursor->position(), 1);
    EXPECT_EQ(window->name->text(), QStringLiteral("طرح دو"));
    // Moving the row elsewhere moves the grid.
    cursor->first();
    EXPECT_EQ(grid.currentRow(), 0);

    // A pending edit shows in the grid at once and is stored by the save path when the grid moves on.
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("از جدول ثبت شود"));
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("از جدول ثبت شود"));
    // Moving in the grid moves the shared cursor, which stores the pending edit just as
    // cursor->next() does. The stamp again shows that the form's save path did it.
    grid.setCurrentRow(1);
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("از جدول ثبت شود"));
    EXPECT_EQ(row(1).value("user_sabt").toString(), QStringLiteral("كاربر آزمون"));
    EXPECT_EQ(grid.currentRow(), 1);
}

// A cursor reading in batches reads on where a step, a search or a re-read needs a row past the rows read so far.
TEST_F(RecordFormTest, aCursorReadingInBatchesReadsOnWhereAStepASearchOrAReReadNeedsIt) {
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO rows (name) VALUES (?)"));
    // Adds the rows named r3 to r7. With the two from SetUp the table has seven rows, and the
    // number in each new name equals its ID.
    for (int i = 3; i <= 7; ++i) {
        insert.addBindValue(QStringLiteral("r%1").arg(i));
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    db::RecordCursor batched(db, QStringLiteral("rows"));
    batched.setOrderBy({QStringLiteral("ID")});
    // Batches of two give rows 1-2, 3-4, 5-6 and then 7 alone.
    batched.setBatchSize(2);
    ASSERT_TRUE(batched.open());
    // rowCount() is the number of rows read so far, not the number in the table.
    EXPECT_EQ(batched.rowCount(), 2);
    const auto id = [&batched] { return batched.value(QStringLiteral("ID")).toInt(); };
    ASSERT_TRUE(batched.next());
    ASSERT_TRUE(batched.next()); // the first row of the second batch
    EXPECT_EQ(id(), 3);
    // The cursor has read up to row 4, and r6 is in the third batch, so the search has to read on
    // before it can say whether the row exists.
    ASSERT_TRUE(batched.locate(QStringLiteral("name"), QStringLiteral("r6"))); // not read yet
    EXPECT_EQ(id(), 6);
    ASSERT_TRUE(batched.refresh()); // the re-read starts from the first batch and reads on to the same row
    EXPECT_EQ(id(), 6);
    ASSERT_TRUE(batched.next());
    EXPECT_EQ(id(), 7);
    // The last batch is not full. The cursor can say that it is at the end only once it knows that
    // no row follows the seventh.
    EXPECT_TRUE(batched.atLast());
    EXPECT_FALSE(batched.next());
    // A search that finds nothing reads to the end and leaves the cursor on the row where it was.
    EXPECT_FALSE(batched.locate(QStringLiteral("name"), QStringLiteral("r9")));
    EXPECT_EQ(id(), 7);
}

TEST_F(RecordFormTest, stateRulesFollowTheRowWithoutTimers) {
    QPushButton toggle(QStringLiteral("ايجاد كند"), window.get());
    // The rule enables the button while the current row's send_sms reads True. The form applies it
    // when it is added and again whenever the row or its edit buffer changes.
    window->addStateRule(&toggle,
                         [this] { return cursor->text(QStringLiteral("send_sms")) == QStringLiteral("True"); });
    EXPECT_FALSE(toggle.isEnabled());
    // Row 1 has False and row 2 True, so the move alone has to enable the button.
    cursor->next();
    EXPECT_TRUE(toggle.isEnabled());
    key(Qt::Key_F6);
    // Nothing has been saved yet: the rule reads the cursor's buffer, so it follows the tick box
    // at once.
    QTest::keyClick(window->sms, Qt::Key_Space); // unticked in the buffer
    EXPECT_FALSE(toggle.isEnabled());
}

TEST_F(RecordFormTest, savingAgainAndAgainKeepsEditModeAndShowsThePleaseWaitNotice) {
    // Normally a save returns the form to View mode. With this set, the second F2 below has to
    // work without another F6.
    window->setStayInEditAfterSave(true);
    window->setPleaseWaitOnSave(true);
    key(Qt::Key_F6);
    retype(window->name, QStringLiteral("اول"));
    key(Qt::Key_F2);
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);
    // The notice is still in view after the save has returned, and it must not keep the user from
    // typing on and saving again.
    EXPECT_TRUE(registry->window(kPleaseWaitName)->isVisible());
    retype(window->name, QStringLiteral("دوم"));
    key(Qt::Key_F2);
    EXPECT_EQ(row(1).value("name").toString(), QStringLiteral("دوم"));
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);
    EXPECT_TRUE(window->name->isEnabled());
}
