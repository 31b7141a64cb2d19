// The contract register driven as a user would, headless.
#include "contracts/register/contract_register_window.h"
#include "contracts/contract_texts.h"
#include "contracts_fixture.h"
#include "keyed_amounts.h"
#include "report/report_layout.h"
#include "report/report_template.h"
#include "ui/app_style.h"
#include "ui/amount_edit.h"
#include "ui/kit_texts.h"
#include "ui/print_report.h"
#include "ui/search_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace contracts_test;
using namespace vartash::contracts;
using vartash::ui::testing::ModalCatcher;

// Drives the contract register through its boxes, buttons and function keys and compares the shown
// text with the stored rows. SetUp stores two contracts and one credit row; a test may add rows or
// change the user before open creates the window on them. The helpers then find controls by name
// in that window, so open has to come first. Most flows go from a new or edit button through typed
// boxes to a save, while a ModalCatcher answers the questions and keeps their texts. Refused saves
// are checked in the database as well as by their message.
class RegisterWindow : public ContractsDb {
protected:
    void SetUp() override {
        ContractsDb::SetUp();
        // The check mark 9 is there to be cleared by a save, and the amount of 1,000 to show that
        // copying a status leaves amounts alone.
        first = contract({{u"proje"_s, u"P1"_s},
                          {u"k_g"_s, u"1"_s},
                          {u"manb"_s, u"1"_s},
                          {u"garardad"_s, u"G1"_s},
                          {u"sharkat"_s, u"5"_s},
                          {u"m_1peyman"_s, 1000},
                          {u"chek"_s, 9}});
        // The final status makes this the contract on which extra work raises a warning.
        second = contract({{u"proje"_s, u"P2"_s},
                           {u"k_g"_s, u"2"_s},
                           {u"manb"_s, u"1"_s},
                           {u"garardad"_s, u"G2"_s},
                           {u"onvan_vazeyat_proje"_s, texts::kStatusFinal}});
        // Project P9 with source 3 is known here but has no contract yet, so its key is new while
        // its titles can be looked up.
        creditRow(u"P9"_s, u"3"_s);
    }
    // Registration waits until here, not SetUp, so that a test can set the user, the guest flag or
    // further rows first. The window is activated because keyboard focus, which many tests check
    // or rely on, needs an active window.
    void open(const ui::OpenOptions &options = {}) {
        registerWindows();
        window = registry->windowAs<ContractRegisterWindow>(ContractRegisterWindow::kName);
        ASSERT_NE(window, nullptr);
        window->applyOpenOptions(options);
        window->show();
        QApplication::setActiveWindow(window);
    }
    QLineEdit *edit(const QString &name) { return window->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) { return window->findChild<QPushButton *>(name); }
    // Empties the box with a selection and the Delete key, as a user would, so an empty text also
    // arrives as an edit although no typing follows.
    void typeInto(const QString &name, const QString &text) {
        QLineEdit *e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        ui::testing::typeText(e, text);
    }
    void enter(const QString &name) { QTest::keyClick(edit(name), Qt::Key_Return); }
    // Enters the three parts of a key, project, code and source, confirming each with Enter; the
    // Enter in the last box completes the key.
    void typeKey(const QString &project, const QString &code, const QString &source) {
        typeInto(u"Edit3"_s, project);
        enter(u"Edit3"_s);
        typeInto(u"Edit2"_s, code);
        enter(u"Edit2"_s);
        typeInto(u"Edit4"_s, source);
        enter(u"Edit4"_s);
    }

    ContractRegisterWindow *window = nullptr;
    qint64 first = 0, second = 0;
};

// Typing a key that is already stored must move to its row and close the key boxes rather than
// start a second row.
TEST_F(RegisterWindow, existingKeyShowsThatRowAndAddsNothing) {
    open();
    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::No; // no copy of the previous row
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    EXPECT_TRUE(edit(u"Edit3"_s)->isVisible());
    typeKey(u"P2"_s, u"2"_s, u"1"_s);
    EXPECT_EQ(edit(u"DBEdit42"_s)->text(), u"G2"_s);
    EXPECT_FALSE(edit(u"Edit3"_s)->isVisible());
    EXPECT_TRUE(edit(u"DBEdit1"_s)->isVisible());
    // The exact list shows that finding the row raised no message beyond the copy question.
    EXPECT_EQ(catcher.texts(), QStringList{texts::kCopyPreviousQuestion});
    EXPECT_EQ(count(), 2);
}

// A known project brings its titles and source name from the credit row; an unknown one is
// reported, but its code stays in the new row with the titles empty.
TEST_F(RegisterWindow, newKeyLooksUpTheProjectAndKeepsAnUnknownOneWithoutTitles) {
    open();
    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::No;
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    typeKey(u"P9"_s, u"7"_s, u"3"_s);
    EXPECT_EQ(edit(u"DBEdit3"_s)->text(), u"عنوان P9"_s);
    EXPECT_EQ(edit(u"DBEdit4"_s)->text(), u"TP9"_s);
    EXPECT_EQ(edit(u"DBEdit8"_s)->text(), u"منبع 3"_s);

    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton); // the typed row goes through the save first
    // Drops the questions raised by the save and by the new row, so that what follows comes from
    // the key alone.
    catcher.seen.clear();
    typeKey(u"P8"_s, u"1"_s, u"3"_s);
    EXPECT_TRUE(catcher.texts().contains(texts::kUnknownProject));
    EXPECT_EQ(edit(u"DBEdit1"_s)->text(), u"P8"_s);
    EXPECT_TRUE(edit(u"DBEdit3"_s)->text().isEmpty());
}

// Digits of other scripts must be turned into Latin ones before the key is compared or stored;
// otherwise 1001 would be missed and could be entered twice.
TEST_F(RegisterWindow, aKeyTypedInPersianDigitsIsTheKeyOfItsLatinDigits) {
    creditRow(u"1001"_s, u"3"_s);
    const qint64 stored1001 = contract({{u"proje"_s, u"1001"_s}, {u"k_g"_s, u"4"_s}, {u"manb"_s, u"3"_s}});
    open();
    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::No;
    // The key of a stored row finds that row; a new key is written in Latin digits and its project found.
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    // The source here is typed with the Arabic form of 3 and the next key uses the Persian form;
    // both must mean the same digit.
    typeKey(u"۱۰۰۱"_s, u"۴"_s, u"٣"_s);
    EXPECT_EQ(window->rows()->identity().toLongLong(), stored1001);
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    typeKey(u"۱۰۰۱"_s, u"۷"_s, u"۳"_s);
    EXPECT_EQ(edit(u"DBEdit1"_s)->text(), u"1001"_s);
    EXPECT_EQ(edit(u"DBEdit54"_s)->text(), u"7"_s);
    EXPECT_EQ(edit(u"DBEdit6"_s)->text(), u"3"_s);
    EXPECT_EQ(edit(u"DBEdit3"_s)->text(), u"عنوان 1001"_s);
    EXPECT_FALSE(catcher.texts().contains(texts::kUnknownProject));
}

// The catcher's answer is left as it is, which counts as yes, so the new row takes the values of
// the first contract instead of opening the key boxes.
TEST_F(RegisterWindow, yesToTheCopyQuestionCopiesTheShownRow) {
    open();
    ModalCatcher catcher;
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    EXPECT_EQ(edit(u"DBEdit1"_s)->text(), u"P1"_s);
    EXPECT_EQ(edit(u"DBEdit42"_s)->text(), u"G1"_s);
    EXPECT_EQ(edit(u"DBEdit13"_s)->text(), u"5"_s);
    EXPECT_TRUE(edit(u"DBEdit1"_s)->isVisible());
    // The copy is still an unsaved insert at this point, so it can be changed before it is
    // written.
    EXPECT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
}

// The key boxes are not the only way to a key: a copied row brings one along and the bound boxes
// can change one. The check therefore has to happen at the save.
TEST_F(RegisterWindow, theKeyOfAnotherRowIsRefusedAtEverySaveHoweverItWasTyped) {
    open();
    ModalCatcher catcher;
    // The message has a placeholder for its details, so just the fixed text before it is compared.
    const QString refusal = ui::texts::kDuplicateKey.section(u"%1"_s, 0, 0);
    const auto refused = [&] {
        const QStringList seen = catcher.texts();
        return std::any_of(seen.cbegin(), seen.cend(), [&](const QString &text) { return text.startsWith(refusal); });
    };
    // A new row copied from the one shown keeps its key: saving it would make a second row.
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    // Both the copy and its original have the key P1, 1, 1 at this point.
    ASSERT_EQ(window->rows()->state(), db::RecordCursor::State::Insert);
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    EXPECT_TRUE(refused()) << catcher.texts().join(u'|').toStdString();
    EXPECT_EQ(count(), 2);
    // With a code of its own it is written.
    typeInto(u"DBEdit54"_s, u"3"_s);
    catcher.seen.clear();
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    EXPECT_FALSE(refused());
    EXPECT_EQ(count(), 3);
    // Ends whatever the cursor still has pending, so that the move to the first contract starts
    // from a settled state.
    window->rows()->cancel();

    // An existing row given another row's key in the bound boxes.
    ASSERT_TRUE(window->rows()->locate(u"ID"_s, first));
    // With the source 1 both contracts share, project P2 and code 2 give the first contract
    // exactly the key of the second.
    QTest::keyClick(window, Qt::Key_F6);
    typeInto(u"DBEdit1"_s, u"P2"_s);
    typeInto(u"DBEdit54"_s, u"2"_s);
    catcher.seen.clear();
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    EXPECT_TRUE(refused());
    EXPECT_EQ(stored(first, u"proje"_s).toString(), u"P1"_s);
    EXPECT_EQ(stored(first, u"k_g"_s).toString(), u"1"_s);
}

// Besides the edited value, a save records the user, date and time and clears the check mark,
// since the row is no longer the one that was checked.
TEST_F(RegisterWindow, f6EditsAndF2SavesWithTheQuestionTheStampAndAClearedCheck) {
    open();
    ModalCatcher catcher;
    QTest::keyClick(window, Qt::Key_F6);
    EXPECT_TRUE(edit(u"DBEdit17"_s)->isEnabled());
    typeInto(u"DBEdit17"_s, u"نشاني"_s);
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_TRUE(catcher.texts().contains(texts::kSaveQuestion));
    EXPECT_EQ(stored(first, u"adres"_s).toString(), u"نشاني"_s);
    EXPECT_EQ(stored(first, u"user_sabt"_s).toString(), user);
    EXPECT_EQ(stored(first, u"date_sabt"_s).toString(), u"1405/03/11"_s);
    EXPECT_TRUE(stored(first, u"time_sabt"_s).toString().contains(u"10:20:30"_s));
    // The mark was 9 before the save and must become null, not zero.
    EXPECT_TRUE(stored(first, u"chek"_s).isNull());
}

// Changing the contract number takes a code; a wrong one leaves the stored number as it was. An
// empty project stops the save whatever the code.
TEST_F(RegisterWindow, changedNumberNeedsTheCodeAndEmptyProjectStops) {
    open();
    ModalCatcher catcher;
    catcher.answers = {u"111111"_s};
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    typeInto(u"DBEdit42"_s, u"G9"_s);
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    EXPECT_TRUE(catcher.texts().contains(texts::kWrongCode));
    EXPECT_EQ(stored(first, u"garardad"_s).toString(), u"G1"_s);

    // The number G9 is still in its box after the refusal, so pressing save again with the right
    // code is enough.
    catcher.answers = {vartash::testing::contractCode()};
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    EXPECT_EQ(stored(first, u"garardad"_s).toString(), u"G9"_s);

    catcher.seen.clear();
    typeInto(u"DBEdit1"_s, QString());
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    // Being the only message, it shows that the missing project is found before the save question
    // or the code comes up.
    EXPECT_EQ(catcher.texts(), QStringList{texts::kIncomplete});
    EXPECT_EQ(stored(first, u"proje"_s).toString(), u"P1"_s);
}

// Two buttons differ only in their prefix: BitBtn6 starts editing and btn6 deletes.
TEST_F(RegisterWindow, deleteAsksTheCodeThenTheQuestionAndTheOnlyRowGoesToo) {
    open();
    ModalCatcher catcher;
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    catcher.answers = {u"1"_s};
    QTest::mouseClick(button(u"btn6"_s), Qt::LeftButton);
    EXPECT_EQ(catcher.texts().last(), texts::kWrongCode);
    EXPECT_EQ(count(), 2);
    // The second pass deletes the last remaining row, which must work like the first. The code is
    // given afresh because each deletion asks for it.
    for (int i = 0; i < 2; ++i) {
        catcher.answers = {vartash::testing::contractCode()};
        QTest::mouseClick(button(u"btn6"_s), Qt::LeftButton);
        EXPECT_EQ(catcher.texts().last(), texts::kDeleteQuestion);
    }
    EXPECT_EQ(count(), 0);
}

// From the first row F4 has nowhere to go and says so; the first F3 moves to the second row
// silently and the next reports the end. The refused moves leave the shown row in place.
TEST_F(RegisterWindow, movingPastTheEndsSaysSo) {
    open();
    ModalCatcher catcher;
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_F3, Qt::Key_F3}) {
        QApplication::setActiveWindow(window); // the message took the focus
        QTest::keyClick(window, key);
    }
    EXPECT_EQ(catcher.texts(), (QStringList{texts::kFirstRow, texts::kLastRow}));
    EXPECT_EQ(edit(u"DBEdit42"_s)->text(), u"G2"_s);
}

// F3 goes to the second contract, whose status is final; extra work entered there is warned about
// but still saved.
TEST_F(RegisterWindow, totalsFollowEachKeystrokeAndExtraWorkOnAHandedOverContractWarns) {
    open();
    ModalCatcher catcher;
    QTest::keyClick(window, Qt::Key_F3);
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    // The amounts sit at the edge of 15 digits: 999,999,999,999,990 + 5 gives 999,999,999,999,995,
    // and 5 of extra work makes it 1,000,000,000,000,000. A rounded sum would show at once.
    typeInto(u"DBEdit44"_s, u"999999999999990"_s);
    typeInto(u"DBEdit45"_s, u"5"_s);
    EXPECT_EQ(edit(u"Edit5"_s)->text(), u"999,999,999,999,995"_s);
    typeInto(u"DBEdit49"_s, u"5"_s);
    EXPECT_EQ(edit(u"Edit8"_s)->text(), u"1,000,000,000,000,000"_s);
    QTest::mouseClick(button(u"BitBtn9"_s), Qt::LeftButton);
    // The warning has to come before the other messages of the save.
    EXPECT_EQ(catcher.texts().first(), texts::kExtraWorkWarning);
    // Comparing the stored totals as text also catches a number written with an exponent. The
    // first total includes the extra work and the second does not.
    EXPECT_EQ(stored(second, u"jam_kol"_s).toString(), u"1000000000000000"_s);
    EXPECT_EQ(stored(second, u"jam_kol1"_s).toString(), u"999999999999995"_s);
}

// A contract amount and the extra work beside it keep every key typed, a 0 before other digits too: the amount rule
// stores the text as its number or refuses it, naming the box typed in, with nothing stored.
TEST_F(RegisterWindow, amountsTypedKeyByKeyAreStoredOrRefusedByTheBoxesOwnNames) {
    open();
    ModalCatcher catcher;
    // Both boxes belong to the first supplement, so the extra work box needs its own label in
    // front to be told apart in a refusal.
    const QString supplement = ui::fieldTitleFromLabel(texts::kLabelSupplement1);
    const struct {
        QString box, column, name;
    } boxes[] = {{u"DBEdit47"_s, u"m_1peyman2"_s, supplement},
                 {u"DBEdit49"_s, u"azafekar2"_s, ui::fieldTitleFromLabel(texts::kLabelExtraWork) + u' ' + supplement}};
    for (const auto &box : boxes) {
        for (const vartash::testing::KeyedAmount &c : vartash::testing::kKeyedAmounts) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE((box.box + u' ' + typed).toStdString());
            // Read anew for every amount, because an accepted one changes what a later refusal
            // must leave in place.
            const QVariant before = stored(first, box.column);
            QApplication::setActiveWindow(window); // after a message, as the user finds it
            // A refused save leaves the form in edit mode and an accepted one returns it to
            // viewing, so F6 is pressed only when needed.
            if (window->mode() == ui::RecordForm::Mode::View) QTest::keyClick(window, Qt::Key_F6);
            typeInto(box.box, typed);
            catcher.seen.clear();
            QTest::keyClick(window, Qt::Key_F2);
            vartash::testing::expectKeyedOutcome(c, box.name, catcher.texts(), before, stored(first, box.column));
        }
    }
}

// The contract date and the status date are read by the date rule as typed key by key: stored as "yy/mm/dd" or
// refused naming the box with nothing stored. A date kept in an older shape stays as it is while other boxes are
// saved, until the date itself is typed again.
TEST_F(RegisterWindow, datesAreStoredInTheirDateRuleFormOrRefusedNamingTheBox) {
    // The old shapes are written straight to the table because the form would not accept them as
    // typed dates.
    QSqlQuery older(contracts);
    ASSERT_TRUE(older.exec(
        u"UPDATE gharardadha SET t_garardad = '1380/1/5', t_vazyat = '1380/02/01 ش' WHERE ID = %1"_s.arg(first)));
    open();
    ModalCatcher catcher;
    QTest::keyClick(window, Qt::Key_F6);
    // Saves the row through an unrelated box, which must neither reformat nor refuse the two old
    // dates or cut the longer one.
    typeInto(u"DBEdit40"_s, u"12"_s);
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_EQ(stored(first, u"shomare_vazyat"_s).toString(), u"12"_s);
    EXPECT_EQ(stored(first, u"t_garardad"_s).toString(), u"1380/1/5"_s);
    EXPECT_EQ(stored(first, u"t_vazyat"_s).toString(), u"1380/02/01 ش"_s); // longer than a typed date
    EXPECT_EQ(edit(u"DBEdit41"_s)->text(), u"1380/02/01 ش"_s);

    // Month 13 and one-digit parts are refused, a four-digit year is shortened to two digits, and
    // Persian or Arabic digits become Latin. The last case empties a date, which is allowed.
    const struct {
        QString box, column, typed, stored; // stored empty: refused
    } cases[] = {{u"DBEdit43"_s, u"t_garardad"_s, u"abc"_s, {}},
                 {u"DBEdit43"_s, u"t_garardad"_s, u"0,500"_s, {}},
                 {u"DBEdit43"_s, u"t_garardad"_s, u"99/13/01"_s, {}},
                 // text past a date is refused whole, never cut to a date; a part is asked for in two digits
                 {u"DBEdit43"_s, u"t_garardad"_s, u"1402/05/1099 abc"_s, {}},
                 {u"DBEdit43"_s, u"t_garardad"_s, u"02/5/1"_s, {}},
                 {u"DBEdit43"_s, u"t_garardad"_s, u"1402/05/10"_s, u"02/05/10"_s},
                 {u"DBEdit43"_s, u"t_garardad"_s, u"۰۱/۰۸/۱۴"_s, u"01/08/14"_s},
                 // blanks around a date are dropped
                 {u"DBEdit43"_s, u"t_garardad"_s, u" 1401/02/03 "_s, u"01/02/03"_s},
                 {u"DBEdit41"_s, u"t_vazyat"_s, u"99/13/01"_s, {}},
                 {u"DBEdit41"_s, u"t_vazyat"_s, u"٩٩/١٢/٢٩"_s, u"99/12/29"_s},
                 {u"DBEdit41"_s, u"t_vazyat"_s, QString(), QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.box + u' ' + c.typed).toStdString());
        // Taken before each case, since an accepted date becomes the value that the next refusal
        // must preserve.
        const QString before = stored(first, c.column).toString();
        QApplication::setActiveWindow(window);
        if (window->mode() == ui::RecordForm::Mode::View) QTest::keyClick(window, Qt::Key_F6);
        typeInto(c.box, c.typed);
        catcher.seen.clear();
        QTest::keyClick(window, Qt::Key_F2);
        // An empty expected value means a refusal only when something was typed; an emptied box is
        // a valid save and goes to the other branch.
        if (c.stored.isEmpty() && !c.typed.isEmpty()) {
            EXPECT_EQ(stored(first, c.column).toString(), before);
            const QString title =
                ui::fieldTitleFromLabel(c.box == u"DBEdit43"_s ? texts::kLabelContractDate : texts::kLabelStatusDate);
            ASSERT_FALSE(catcher.texts().isEmpty());
            // A refusal quotes the box title and then the text as typed, so the user sees which
            // entry was not understood.
            EXPECT_TRUE(catcher.texts().first().startsWith(u"«"_s + title + u"»: «"_s + c.typed + u"»"_s))
                << catcher.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(stored(first, c.column).toString(), c.stored) << catcher.texts().join(u'|').toStdString();
        }
    }
}

// The user is changed before open, so the window is built with the restriction in force.
TEST_F(RegisterWindow, restrictedUserMayChangeOnlyTheStatusPart) {
    user = u"محدود"_s;
    open();
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    // Locked boxes are read-only rather than disabled. The split runs through the amounts:
    // DBEdit44 is locked, while DBEdit45, which is added to it, and the extra work in DBEdit49
    // stay open.
    for (const char *name : {"DBEdit1", "DBEdit42", "DBEdit44", "DBEdit13", "DBEdit56"})
        EXPECT_TRUE(edit(QString::fromLatin1(name))->isReadOnly()) << name;
    for (const char *name : {"DBEdit38", "DBEdit37", "DBEdit40", "DBEdit41", "DBEdit45", "DBEdit49", "DBEdit3"})
        EXPECT_FALSE(edit(QString::fromLatin1(name))->isReadOnly()) << name;
    EXPECT_FALSE(window->findChild<QComboBox *>(u"DBComboBox1"_s)->isEnabled());
    EXPECT_FALSE(button(u"BitBtn12"_s)->isEnabled());
    EXPECT_TRUE(button(u"BitBtn20"_s)->isEnabled());
}

// A guest can still move about and print, while the buttons that write are switched off.
TEST_F(RegisterWindow, guestBrowsesAndPrintsClaimsButWritesNothing) {
    guest = true;
    ui::OpenOptions options;
    options.readOnly = true;
    // The opener passes the guest mark and the names of controls to disable as open values, next
    // to the read-only flag.
    options.values.insert(ui::openkeys::kGuest, true);
    options.values.insert(ui::openkeys::kDisabledControls,
                          QStringList{u"BitBtn5"_s, u"BitBtn6"_s, u"BitBtn9"_s, u"btn6"_s});
    open(options);
    // BitBtn25 is not in the list passed above, so the window itself must switch off the copy to
    // other sources.
    for (const char *name : {"BitBtn5", "BitBtn6", "BitBtn9", "btn6", "BitBtn25"})
        EXPECT_FALSE(button(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(button(u"BitBtn3"_s)->isEnabled());
    EXPECT_TRUE(button(u"BitBtn24"_s)->isEnabled());
    QString printed;
    // Replaces the print display with one that notes the title. It refers to a local variable, so
    // it must be removed again before the test ends.
    ui::setReportPresenter(
        [&printed](const report::ReportTemplate &t, const report::ReportData &, QWidget *) { printed = t.title; });
    ModalCatcher catcher;
    // Gives the claims list a contract with a claim of 5 to show; it is stored after the window
    // opened.
    contract({{u"garardad"_s, u"G5"_s}, {u"mizan_motalebat"_s, 5}});
    QTest::mouseClick(button(u"BitBtn24"_s), Qt::LeftButton);
    ui::setReportPresenter({});
    EXPECT_EQ(printed, texts::kClaimsTitle);
}

// Both contracts carry the number G1 but come from different sources; a status typed on one is
// written to both after the question.
TEST_F(RegisterWindow, copyToOtherSourcesAsksAndWritesEveryRowOfTheNumber) {
    const qint64 twin = contract({{u"proje"_s, u"P1"_s}, {u"manb"_s, u"2"_s}, {u"garardad"_s, u"G1"_s}});
    open();
    ModalCatcher catcher;
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    typeInto(u"DBEdit40"_s, u"وضعيت 3"_s);
    QTest::mouseClick(button(u"BitBtn25"_s), Qt::LeftButton);
    EXPECT_TRUE(catcher.texts().contains(texts::kCopyQuestion));
    EXPECT_EQ(stored(twin, u"shomare_vazyat"_s).toString(), u"وضعيت 3"_s);
    EXPECT_EQ(stored(first, u"shomare_vazyat"_s).toString(), u"وضعيت 3"_s);
    // The first contract has an amount of 1,000 and the twin none, so the copy must not carry the
    // amounts over.
    EXPECT_TRUE(stored(twin, u"m_1peyman"_s).isNull());
}

// Runs a register list by its command name and checks its title in the data, in the laid-out
// document and in the page texts.
TEST_F(RegisterWindow, articleListRunsByNameAndPrintsItsTitle) {
    contract({{u"garardad"_s, u"G7"_s}, {u"onvan_vazeyat_proje"_s, texts::kStatusArticle46}});
    line(u"G7"_s, 12, 40);
    open();
    // The command has to work without the register on screen, as when another window starts it.
    window->hide();
    QVariant title;
    int rows = -1;
    report::ReportDocument document;
    // Lays the report out inside the presenter, while its template and data are still at hand, and
    // keeps the result for the checks below.
    ui::setReportPresenter([&](const report::ReportTemplate &t, const report::ReportData &data, QWidget *) {
        title = data.parameter(u"title"_s);
        rows = data.dataset(u"rows"_s)->rowCount();
        document = report::layoutReport(t, data);
    });
    EXPECT_TRUE(registry->runCommand(ContractRegisterWindow::kName, u"N461"_s));
    ui::setReportPresenter({});
    EXPECT_EQ(title.toString(), texts::kStatusArticle46);
    EXPECT_EQ(rows, 1);
    // The article-46 list is named by its own title, not by the article-48 list's.
    EXPECT_EQ(document.title, texts::kStatusArticle46);
    QStringList printed;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) printed << e.text;
    EXPECT_TRUE(printed.contains(texts::kStatusArticle46));
    EXPECT_FALSE(printed.join(u'\n').contains(u"ليست قراردادهاي ماده 48"_s));
}

// Checks three places where Enter moves on in the entry order, including the status code, where it
// also acts on the title.
TEST_F(RegisterWindow, enterWalksTheEntryOrderAndAnEmptyStatusCodeEmptiesItsTitle) {
    open();
    ModalCatcher catcher;
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    // Gives the row a status title first; otherwise finding the title box empty later would prove
    // nothing.
    window->rows()->setValue(u"onvan_vazeyat_proje"_s, texts::kStatusFinal);
    edit(u"DBEdit54"_s)->setFocus();
    enter(u"DBEdit54"_s);
    EXPECT_EQ(window->focusWidget(), edit(u"DBEdit6"_s));
    typeInto(u"DBEdit38"_s, QString());
    enter(u"DBEdit38"_s);
    EXPECT_TRUE(edit(u"DBEdit39"_s)->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), edit(u"DBEdit37"_s));
    edit(u"DBEdit56"_s)->setFocus();
    enter(u"DBEdit56"_s);
    EXPECT_EQ(window->focusWidget(), edit(u"DBEdit17"_s));
    // An emptied code is a valid entry, so clearing the title must not bring up a message about an
    // unknown status.
    EXPECT_TRUE(catcher.texts().isEmpty());
}

// Produces a picture instead of checking values, and is skipped unless the environment variable
// names a target file.
TEST_F(RegisterWindow, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    open();
    window->setFont(ui::persianFont());
    QTest::mouseClick(button(u"BitBtn6"_s), Qt::LeftButton);
    // Lets pending layout and paint events finish before the window is captured.
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

// Opening the register again reaches the same window, which acts on the values passed: a contract
// to show or a row chosen in a list.
TEST_F(RegisterWindow, otherWindowsOpenItAtAContractAndTheProjectListFillsTheKeyBox) {
    open();
    // An ID alone is enough to move from the first contract to the second.
    registry->open(ContractRegisterWindow::kName, {false, false, {{u"ID"_s, second}}});
    EXPECT_EQ(edit(u"DBEdit42"_s)->text(), u"G2"_s);
    // Without an ID the row is found by project, code and number, which leads back to the first
    // contract.
    registry->open(ContractRegisterWindow::kName,
                   {false, false, {{u"proje"_s, u"P1"_s}, {u"k_g"_s, u"1"_s}, {u"garardad"_s, u"G1"_s}}});
    EXPECT_EQ(edit(u"DBEdit42"_s)->text(), u"G1"_s);

    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::No;
    QTest::mouseClick(button(u"BitBtn5"_s), Qt::LeftButton);
    // A list returns its choice by opening the register with a mode and the chosen row. The new
    // key was started just before, so the project goes into the key box and not into a stored
    // contract.
    registry->open(ContractRegisterWindow::kName, {false,
                                                   false,
                                                   {{ui::searchkeys::kChosenMode, u"TForm58.Button11"_s},
                                                    {ui::searchkeys::kChosenRow, QVariantMap{{u"proje"_s, u"P9"_s}}}}});
    EXPECT_EQ(edit(u"Edit3"_s)->text(), u"P9"_s);
}
