// The inquiry-letter register driven as a user drives it: new letters by number, the date check, the county tie,
// row numbers of letters started at the same time, rights and the arrows between fields.
#include "remittances_fixture.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "reports/remittances/letter_register_window.h"
#include "reports/remittances/remittance_reports.h"
#include "ui/app_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace remittances_test;
using namespace vartash::reports::remittances;

namespace {

// Registers the remittance reports on the inherited registry and gives the tests short steps for
// working the letter register. Tests change user, or the inherited rights, to play different
// people.
class Letters : public Remittances {
protected:
    // The base set-up comes first because the registration uses the inherited registry and form.
    // The lambda reads user each time it is called, so a test can assign a new user after this
    // point and the windows will see it.
    void SetUp() override {
        Remittances::SetUp();
        reports::registerRemittanceReports(*registry, {form, [this] { return user; }});
    }
    LetterRegisterWindow *open() {
        registry->open(kLetterRegisterWindow);
        return registry->windowAs<LetterRegisterWindow>(kLetterRegisterWindow);
    }
    // Replaces the text of a box by real key strokes and ends with Enter, because the number
    // lookup, the date check and the move to the next field are what the tests want to set off.
    // The old text is deleted first so that typing does not add to it.
    void typeAndEnter(QWidget *window, const QString &name, const QString &text) {
        auto *edit = child<QLineEdit>(window, name);
        edit->setFocus();
        edit->selectAll();
        edit->del();
        ui::testing::typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // BitBtn5 begins a new letter and Edit1 takes its number. Enter in Edit1 decides whether a new
    // record is started or an existing letter with that number is opened.
    void startLetter(QWidget *window, const QString &number) {
        child<QPushButton>(window, "BitBtn5")->click();
        typeAndEnter(window, "Edit1", number);
    }
    // Writes a letter straight into the table, past the window and its checks, so call it before
    // the window is opened.
    void letter(const QString &number, const QString &county, qint64 radif) {
        insert("main_information", {{"shomare_name", number}, {"shahrstan_sabt", county}, {"radif", radif}});
    }
    // The first value is a text flag. With "true" the user sees only the letters of the county in
    // the second value, unless the last value, administrator, is set.
    LetterUser user{"false", QStringLiteral("اهر"), false};
    ui::testing::ModalCatcher modals;
};

} // namespace

// Three refused dates come first, then a good one in the same box, then the save. The saved row is
// read back with its stamped fields.
TEST_F(Letters, TheLetterDateIsCheckedOnEnterAndTheSavedLetterIsStamped) {
    LetterRegisterWindow *window = open();
    startLetter(window, "L-1");
    EXPECT_EQ(window->focusWidget(), child(window, "DBEdit2"));
    // 86/12/30 fails because the twelfth month has 29 days in that year, and 87/07/31 because the
    // seventh month has 30. The date 88/01/01 exists in the calendar but its year lies outside the
    // range the register takes.
    const QList<QPair<QString, QString>> refused = {{"86/12/30", QStringLiteral("روز 30 با اين ماه مطابقت نميكند")},
                                                    {"87/07/31", QStringLiteral("روز 31 با اين ماه مطابقت نميكند")},
                                                    {"88/01/01", QStringLiteral("سال 88 خارج از محدوده است ")}};
    for (const auto &[date, message] : refused) {
        // Earlier messages are dropped so that each date is compared with its own message alone.
        modals.seen.clear();
        typeAndEnter(window, "DBEdit2", date);
        EXPECT_EQ(modals.texts(), QStringList{message}) << date.toStdString();
        // The refused text stays in its box to be corrected.
        EXPECT_EQ(child<QLineEdit>(window, "DBEdit2")->text(), date);
        EXPECT_EQ(window->focusWidget(), child(window, "DBEdit2"));
    }
    // Typed in Persian digits, the date is taken and stored in the stored form.
    modals.seen.clear();
    // The sixth month has 31 days, so this is also the accepted counterpart of the refused 31st
    // above.
    typeAndEnter(window, "DBEdit2", QStringLiteral("۸۶/۰۶/۳۱"));
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit2")->text(), "86/06/31");
    EXPECT_EQ(window->focusWidget(), child(window, "DBEdit21"));
    typeAndEnter(window, "DBEdit21", QStringLiteral("متقاضي"));
    child<QPushButton>(window, "BitBtn9")->click();
    QSqlQuery row(db);
    ASSERT_TRUE(row.exec("SELECT radif, shomare_name, tarikh_name, moteghazi, user_sabt, data_sabt, shahrstan_sabt "
                         "FROM main_information"));
    ASSERT_TRUE(row.next());
    // The table was empty, so the first letter gets row number 1.
    EXPECT_EQ(amountFromVariant(row.value(0)), 1);
    EXPECT_EQ(row.value(1).toString(), "L-1");
    EXPECT_EQ(row.value(2).toString(), "86/06/31");
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("متقاضي"));
    // User, date and county were never typed in the window. The county is stamped from the user
    // even though the tie flag is "false" here.
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("رضايي"));
    EXPECT_EQ(row.value(5).toString(), "1405/02/03");
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("اهر"));
    EXPECT_FALSE(row.next());
}

// Entering a number already in the table moves to that letter, and saving then updates its row.
// The count stays at 2 and the new date lands on L-8.
TEST_F(Letters, AnExistingNumberOpensThatLetterInsteadOfASecondOne) {
    letter("L-7", QStringLiteral("اهر"), 4);
    letter("L-8", QStringLiteral("اهر"), 5);
    LetterRegisterWindow *window = open();
    startLetter(window, "L-8");
    EXPECT_EQ(window->recordCursor()->text("shomare_name"), "L-8");
    typeAndEnter(window, "DBEdit2", "87/01/01");
    child<QPushButton>(window, "BitBtn9")->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM main_information").toInt(), 2);
    EXPECT_EQ(value("SELECT tarikh_name FROM main_information WHERE shomare_name = 'L-8'").toString(), "87/01/01");

    // The special record opens the expense search, whichever window stands under that name.
    registry->registerWindow(kExpenseSearchWindow, [](ui::WindowRegistry &) { return new QWidget; });
    // A plain QWidget registered under the name is enough, because only the opening by name is
    // checked.
    child<QPushButton>(window, "BitBtn11")->click();
    EXPECT_TRUE(registry->window(kExpenseSearchWindow)->isVisible());
}

TEST_F(Letters, ATiedUserSeesOwnCountysLettersTheAdministratorAll) {
    letter("A-1", QStringLiteral("اهر"), 1);
    letter("B-1", QStringLiteral("مرند"), 2);
    letter("A-2", QStringLiteral("اهر"), 3);
    // Set before open() so that the list is read for the tied user. Two of the three letters
    // belong to this county.
    user = {"true", QStringLiteral("اهر"), false};
    LetterRegisterWindow *window = open();
    EXPECT_EQ(window->recordCursor()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(window, "Label19")->text(), "2");
    window->close();
    // The tie flag is still "true", so the third letter shows that administrator overrides it. The
    // window is closed and opened again to read the list afresh.
    user.administrator = true;
    window = open();
    EXPECT_EQ(window->recordCursor()->rowCount(), 3);
    EXPECT_EQ(child<QLabel>(window, "Label19")->text(), "3");
}

TEST_F(Letters, TwoUsersStartingLettersAtOnceGetDistinctRowNumbers) {
    letter("old", QStringLiteral("اهر"), 9);
    // Both windows are built directly, not through the registry, because the test needs two
    // registers open side by side.
    LetterRegisterWindow first(form, [this] { return user; });
    LetterRegisterWindow second(form, [this] { return user; });
    first.show();
    second.show();
    // Both letters are started before either is saved. If each kept a number counted from the 9 in
    // the table at that moment, both would end up as 10.
    startLetter(&first, "N-1");
    startLetter(&second, "N-2");
    typeAndEnter(&first, "DBEdit2", "87/02/02");
    typeAndEnter(&second, "DBEdit2", "87/02/03");
    child<QPushButton>(&first, "BitBtn9")->click();
    child<QPushButton>(&second, "BitBtn9")->click();
    // The numbers follow the order of saving: 10 for the first, 11 for the second.
    EXPECT_EQ(value("SELECT radif FROM main_information WHERE shomare_name = 'N-1'").toLongLong(), 10);
    EXPECT_EQ(value("SELECT radif FROM main_information WHERE shomare_name = 'N-2'").toLongLong(), 11);
}

TEST_F(Letters, RefusedRightsTheOnlyLetterAndTheArrows) {
    letter("L-1", QStringLiteral("اهر"), 1);
    // The right is withdrawn only for the click on BitBtn5 and given back below with the same
    // window still open.
    insertRight = false;
    LetterRegisterWindow *window = open();
    child<QPushButton>(window, "BitBtn5")->click();
    EXPECT_EQ(modals.names(), QStringList{ui::kAccessRestrictedName});
    insertRight = true;
    child<QPushButton>(window, "BitBtn6")->click(); // edit
    auto *remove = child<QPushButton>(window, "btn6");
    ASSERT_TRUE(remove->isEnabled());
    modals.seen.clear();
    remove->click();
    // Two messages come in turn: the question whether to delete, then the notice that there is no
    // other record. The only letter therefore stays in the table.
    EXPECT_EQ(modals.texts(),
              (QStringList{QStringLiteral("آيا رکورد فعلي حذف شود ؟"), QStringLiteral("رکورد ديگري وجود ندارد")}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM main_information").toInt(), 1);

    // Each entry is a start field, a key and the field reached. The paths do not follow the field
    // numbers: Down from DBEdit5 and Up from DBEdit9 both lead to DBEdit4.
    const QList<std::tuple<const char *, Qt::Key, const char *>> moves = {{"DBEdit5", Qt::Key_Down, "DBEdit4"},
                                                                          {"DBEdit5", Qt::Key_Up, "DBEdit1"},
                                                                          {"DBEdit9", Qt::Key_Up, "DBEdit4"},
                                                                          {"DBEdit15", Qt::Key_Down, "DBEdit16"},
                                                                          {"DBEdit17", Qt::Key_Up, "DBEdit16"}};
    for (const auto &[from, key, to] : moves) {
        // Focus is set afresh for each entry, so one wrong move does not spoil the next.
        child(window, from)->setFocus();
        QTest::keyClick(child(window, from), key);
        EXPECT_EQ(window->focusWidget(), child(window, to)) << from;
    }
}

// Skipped unless the environment variable names an output path, so ordinary runs write no picture.
TEST_F(Letters, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    letter("L-1", QStringLiteral("اهر"), 1);
    LetterRegisterWindow *window = open();
    window->setFont(ui::persianFont());
    // Gives the window time to be laid out and painted before it is grabbed.
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

TEST_F(Letters, TheUnitTypeCriterionAndCountyListsWriteIntoTheLetter) {
    basedata::registerPickLists(*registry, form);
    // Each list gets a single row, so accepting the list at once can only choose that row.
    insert("noe_vahed", {{"cod_vahed", 1}, {"vahed", QStringLiteral("صنايع غذايي")}});
    insert("cod_zabt", {{"cod_zabt", 1}, {"zabt", QStringLiteral("ضابطه يك")}});
    insert("shahr", {{"Cod", 1}, {"Shahr", QStringLiteral("مرند")}});
    // Accepts a list as soon as it opens by clicking its BitBtn1. A modal without that button
    // returns false, which tells the catcher it was not dealt with here.
    modals.handler = [](QWidget *modal) {
        auto *accept = modal->findChild<QPushButton *>("BitBtn1");
        if (!accept) return false;
        accept->click();
        return true;
    };
    LetterRegisterWindow *window = open();
    EXPECT_FALSE(child(window, "BitBtn16")->isEnabled()); // the lists open with the fields only
    startLetter(window, "L-5");
    typeAndEnter(window, "DBEdit2", "87/05/05");
    for (const char *button : {"BitBtn16", "BitBtn15", "BitBtn10"}) child<QPushButton>(window, button)->click();
    child<QPushButton>(window, "BitBtn9")->click();
    QSqlQuery row(db);
    ASSERT_TRUE(row.exec("SELECT noe_vahed, cod_zabte, shahrstan2 FROM main_information"));
    ASSERT_TRUE(row.next());
    // Two of the columns are trimmed before comparing, so spaces around the chosen text do not
    // matter there, while cod_zabte must match exactly.
    EXPECT_EQ(row.value(0).toString().trimmed(), QStringLiteral("صنايع غذايي"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("ضابطه يك"));
    EXPECT_EQ(row.value(2).toString().trimmed(), QStringLiteral("مرند"));
}
