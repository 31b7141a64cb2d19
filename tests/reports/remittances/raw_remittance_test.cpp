// The raw-remittance register driven as a user drives it: rights, the contract list, the previous work, the claim,
// the search, the totals and the printed list.
#include "remittances_fixture.h"
#include "reports/remittances/raw_remittance_window.h"
#include "reports/remittances/remittance_reports.h"
#include "ui/app_style.h"
#include "ui/pick_list_dialog.h"
#include "waits.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace remittances_test;
using namespace vartash::reports::remittances;

namespace {

// Runs the raw-remittance register window over test databases, with keystrokes, clicks and cursor
// moves standing in for the user. A test usually inserts its rows, sets the user's rights, opens
// the window through the registry, acts on widgets found by object name, and compares what the
// window shows with what SQL reads back. The class seeds one contract and the work lines of two,
// and gives the tests shared helpers for typing, choosing and answering the contract list. Modal
// windows are caught by one catcher, so an answer has to be installed before the action that opens
// the modal, and its log cleared before messages are counted afresh.
class RawRemittances : public Remittances {
protected:
    // The base set-up comes first because the registry and the connections used below belong to
    // the base fixture. The rows inserted here are present in each test, so counts in the contract
    // list start from one contract, G-1.
    void SetUp() override {
        Remittances::SetUp();
        reports::registerRemittanceReports(*registry, {form, {}});
        // The expense-code list as the base data registers it: the chosen title into the register's row.
        registry->registerWindow("TForm56", [this](ui::WindowRegistry &) -> QWidget * {
            ui::PickListDefinition list{.name = "TForm56",
                                        .table = "cod_hazine",
                                        .codeColumn = "cod_hazine",
                                        .titleColumn = "onvan_hazine",
                                        .columns = {{"cod_hazine", "کد"}, {"onvan_hazine", "عنوان"}}};
            // This mode ties the list to the register window and writes one thing on a choice: the
            // title, into onvan_hazine. The code of the chosen row is not copied.
            ui::PickMode mode{"TForm56.Button2",
                              kRawRemittanceWindow,
                              {ui::pick::always({ui::pick::toColumn("onvan_hazine", ui::pick::title())})}};
            return new ui::PickListDialog(list, {mode},
                                          [this](db::DatabaseRole role) { return connections->database(role); });
        });
        // The contract goes into the contracts database, passed explicitly; inserts without that
        // argument go to the fixture's default one. Only G-1 gets a contract row here, although
        // the lines below also name G-2.
        insert("gharardadha",
               {{"garardad", "G-1"},
                {"barname", "T1"},
                {"onvan_barname", "طرح يك"},
                {"proje", "P1"},
                {"onvan_proje", "پروژه يك"},
                {"onvan_sharkat", "شركت الف"},
                {"t_garardad", "93/01/05"},
                {"onvan_vazeyat_proje", "ماده48 پيمان"},
                {"paymankar", "7"},
                {"onvan_paymankar", "پيمانكار ب"}},
               connections->contracts());
        // The codes are picked so that the kind of remittance decides the sum. For G-1 a statement
        // takes codes 1 and 70, 1000 + 200 = 1200, and leaves out the 50 of code 3. For G-2 an
        // adjustment takes codes 5 and 3, 8 + 2 = 10.
        line(1, 1000, {{"gharardad", "G-1"}});
        line(70, 200, {{"gharardad", "G-1"}});
        line(3, 50, {{"gharardad", "G-1"}});
        line(5, 8, {{"gharardad", "G-2"}});
        line(3, 2, {{"gharardad", "G-2"}});
    }

    // Opened non-modal, so the call hands the window back and the test can go on driving it. The
    // readOnly flag is separate from the fixture's insertRight and deleteRight, which tests set on
    // their own.
    RawRemittanceWindow *open(bool readOnly = false) {
        registry->open(kRawRemittanceWindow, {.modal = false, .readOnly = readOnly});
        auto *window = registry->windowAs<RawRemittanceWindow>(kRawRemittanceWindow);
        EXPECT_TRUE(window && window->isVisible());
        return window;
    }
    // Replaces the whole content: the old text is selected and deleted before the new one is
    // typed. An empty text therefore leaves the box empty, which the search and date tests use to
    // clear it.
    void typeInto(QWidget *window, const QString &name, const QString &text) {
        auto *edit = child<QLineEdit>(window, name);
        edit->setFocus();
        edit->selectAll();
        edit->del();
        ui::testing::typeText(edit, text);
    }
    void enter(QWidget *window, const QString &name) { QTest::keyClick(child(window, name), Qt::Key_Return); }
    // Picks the entry by its exact text. A text the box does not hold gives index -1, which
    // deselects the box and raises no error here.
    void choose(QWidget *window, const QString &combo, const QString &text) {
        auto *box = child<QComboBox>(window, combo);
        box->setCurrentIndex(box->findText(text));
    }
    // The contract list answers with the row of a contract, or is cancelled.
    void answerContractList(const QString &contract) {
        modals.handler = [contract](QWidget *modal) {
            auto *list = qobject_cast<ui::PickListDialog *>(modal);
            // False tells the catcher that this modal was not handled here, so message boxes shown
            // while the handler is installed are still recorded and can be checked.
            if (!list) return false;
            if (contract.isEmpty()) {
                list->reject();
            } else {
                EXPECT_TRUE(list->cursor()->locate("garardad", contract));
                list->findChild<QPushButton *>("BitBtn1")->click();
            }
            return true;
        };
    }
    // GoogleTest builds a new fixture object for each test, so the log of seen modals, the handler
    // and the answer to questions start afresh and cannot leak between tests.
    ui::testing::ModalCatcher modals;
};

} // namespace

TEST_F(RawRemittances, WithoutInsertTheTableIsReadOnlyAndEveryWriteShowsTheNotice) {
    insert("havale_kham", {{"sh_havale", "1"}, {"gharardad", "G-1"}});
    insertRight = false;
    RawRemittanceWindow *window = open(true);
    EXPECT_FALSE(child(window, "DBEdit1")->isEnabled());
    // The log is compared before and after each click, so a button that shows no notice, or two,
    // is reported by its own name instead of being lost in the total.
    for (const char *button : {"RzBitBtn4", "RzBitBtn7", "RzBitBtn5", "BitBtn20", "BitBtn2"}) {
        const qsizetype before = modals.seen.size();
        child<QPushButton>(window, button)->click();
        EXPECT_EQ(modals.seen.size(), before + 1) << button;
    }
    typeInto(window, "Edit6", "15");
    enter(window, "Edit6");
    // Five buttons and Enter in the percentage box make six notices. The two queries after it show
    // that nothing happened behind them: still one row, and no claim computed into it.
    EXPECT_EQ(modals.names(), QStringList(6, ui::kAccessRestrictedName));
    EXPECT_EQ(value("SELECT COUNT(*) FROM havale_kham").toInt(), 1);
    EXPECT_TRUE(value("SELECT mizan_motalebat FROM havale_kham").isNull());
}

TEST_F(RawRemittances, DeleteAsksDeleteRightsAndTheQuestion) {
    insert("havale_kham", {{"sh_havale", "1"}});
    insert("havale_kham", {{"sh_havale", "2"}});
    deleteRight = false;
    RawRemittanceWindow *window = open();
    child<QPushButton>(window, "RzBitBtn5")->click();
    EXPECT_EQ(modals.names(), QStringList{ui::kAccessRestrictedName});
    // The right is granted while the window stays open, and the next click already reaches the
    // question. This holds the window to testing the right at each delete, not once on opening.
    deleteRight = true;
    modals.questionAnswer = QMessageBox::No;
    child<QPushButton>(window, "RzBitBtn5")->click();
    // One count covers both earlier clicks: the one stopped by the missing right and the one
    // answered No. Both rows must still be there.
    EXPECT_EQ(value("SELECT COUNT(*) FROM havale_kham").toInt(), 2);
    modals.questionAnswer = QMessageBox::Yes;
    child<QPushButton>(window, "RzBitBtn5")->click();
    EXPECT_EQ(modals.texts().last(), QStringLiteral("آيا رکورد فعلي حذف شود ؟"));
    // The window opens on its first row, so the confirmed delete takes number 1 and leaves 2.
    EXPECT_EQ(value("SELECT sh_havale FROM havale_kham").toString(), "2");
}

TEST_F(RawRemittances, ANewRemittanceTakesTheContractItsPreviousWorkAndTheClaim) {
    RawRemittanceWindow *window = open();
    child<QPushButton>(window, "RzBitBtn4")->click();
    typeInto(window, "DBEdit1", "501");
    typeInto(window, "DBEdit2", "93/02/01");
    // The type is chosen before the contract because it decides which lines count as previous
    // work. With a temporary statement the contract brings 1200; a final adjustment would bring
    // 50.
    choose(window, "DBComboBox1", kStatementTemporary);
    answerContractList("G-1");
    child<QPushButton>(window, "BitBtn20")->click();
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit13")->text(), QStringLiteral("شركت الف"));
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit9")->text(), "T1");
    EXPECT_EQ(window->recordCursor()->text("karkard_ghabl"), "1200"); // code 70 counts once
    EXPECT_EQ(window->focusWidget(), child(window, "DBComboBox3"));

    typeInto(window, "DBEdit6", "10000000");
    // Typing here replaces the 1200 brought by the contract. The claim then comes from the typed
    // figures: 10,000,000 - 4,000,000 = 6,000,000, raised by 15 percent to 6,900,000.
    typeInto(window, "DBEdit7", "4000000");
    // A percentage that is no whole number is refused as typed and stays in its box; the claim is not touched.
    modals.seen.clear();
    typeInto(window, "Edit6", "15.5");
    enter(window, "Edit6");
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts().first().contains(QStringLiteral("«15.5»"))) << modals.texts().first().toStdString();
    EXPECT_EQ(child<QLineEdit>(window, "Edit6")->text(), "15.5");
    EXPECT_EQ(window->focusWidget(), child(window, "Edit6"));
    EXPECT_TRUE(window->recordCursor()->text("mizan_motalebat").isEmpty());
    // Persian digits are the percentage they read as.
    typeInto(window, "Edit6", QStringLiteral("۱۵"));
    enter(window, "Edit6");
    // Still the one message from 15.5: the Persian digits were accepted without a second refusal.
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(window->recordCursor()->text("mizan_motalebat"), "6900000");
    EXPECT_EQ(window->focusWidget(), child(window, "DBEdit8"));
    enter(window, "DBEdit8"); // Enter in the claim saves
    // Read with a query of its own, so the values are those written to the table and not those
    // held by the window's cursor. The previous work must be the typed 4,000,000, not the 1200 it
    // replaced.
    QSqlQuery row(db);
    ASSERT_TRUE(row.exec("SELECT sh_havale, gharardad, paymankar, noe_vaziyat, karkard_ghabl, mizan_motalebat "
                         "FROM havale_kham"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "501");
    EXPECT_EQ(row.value(1).toString(), "G-1");
    EXPECT_EQ(row.value(2).toString(), "7");
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("ماده48 پيمان"));
    EXPECT_EQ(amountFromVariant(row.value(4)), 4000000);
    EXPECT_EQ(amountFromVariant(row.value(5)), 6900000);
}

// A claim past the 18 digits of its column is refused naming it and the percentage, where it once showed a 64-bit
// cut of the figure: the percentage stays as typed and the row keeps its claim, on screen and stored.
TEST_F(RawRemittances, AClaimPastItsColumnIsRefusedByNameAndTheRowKeepsItsClaim) {
    // The total is the largest figure of 18 digits, with nothing to subtract. Raised by 9999999999
    // percent it grows about a hundred million times, to 27 digits, far past both the column and
    // 64 bits.
    const qint64 id = insert("havale_kham", {{"sh_havale", "7"},
                                             {"kol_karkard", Q_INT64_C(999999999999999999)},
                                             {"karkard_ghabl", 0},
                                             {"mizan_motalebat", 123}});
    RawRemittanceWindow *window = open();
    // The SQLite type is joined to the figure, so the comparison at the end also notices a row
    // rewritten with the same digits as another type.
    const QString stored = value(QStringLiteral("SELECT typeof(mizan_motalebat) || mizan_motalebat FROM havale_kham "
                                                "WHERE ID = %1")
                                     .arg(id))
                               .toString();
    typeInto(window, "Edit6", "9999999999"); // the box's ten characters
    enter(window, "Edit6");
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts().first().startsWith(
        QStringLiteral("ميزان مطالبات (كل كاركرد منهاي كاركرد قبل، با درصد «9999999999») از 18 رقم")))
        << modals.texts().first().toStdString();
    EXPECT_EQ(child<QLineEdit>(window, "Edit6")->text(), "9999999999");
    EXPECT_EQ(window->focusWidget(), child(window, "Edit6"));
    EXPECT_EQ(window->recordCursor()->text("mizan_motalebat"), "123");
    child<QPushButton>(window, "RzBitBtn7")->click();
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT typeof(mizan_motalebat) || mizan_motalebat FROM havale_kham WHERE ID = %1").arg(id))
            .toString(),
        stored);
}

// A total per kind of source past the column is shown as none and named; the other kinds keep theirs.
TEST_F(RawRemittances, ASourceKindTotalPastTheColumnIsNamedAndShownAsNone) {
    // Together with the 1 in the next row this makes 1,000,000,000,000,000,000, a figure of 19
    // digits. Each amount fits alone; only their sum passes the column.
    insert("havale_kham", {{"manb", QStringLiteral("استاني")}, {"mablagh", Q_INT64_C(999999999999999999)}});
    insert("havale_kham", {{"manb", QStringLiteral("استاني")}, {"mablagh", 1}});
    insert("havale_kham", {{"manb", QStringLiteral("ملي")}, {"mablagh", 20}});
    RawRemittanceWindow *window = open();
    // The message appears while the window opens, without any action by the user, because the
    // totals are worked out for the rows first shown.
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts().first().startsWith(QStringLiteral("جمع مبلغ حواله هاي «استاني» از 18 رقم")))
        << modals.texts().first().toStdString();
    EXPECT_TRUE(child<QLabel>(window, "Label_provincial")->text().isEmpty());
    EXPECT_EQ(child<QLabel>(window, "Label_national")->text(), "20");
}

TEST_F(RawRemittances, TheContractListKeepsOnlyTheCompanySearchFindsNamesInEitherLetterFormAndCopiesTheContract) {
    // The company is stored with the Arabic kaf and yeh and searched with the Persian letters.
    insert("gharardadha",
           {{"garardad", "G-2"},
            {"barname", "T2"},
            {"onvan_barname", "طرح دو"},
            {"proje", "P2"},
            {"onvan_proje", "پروژه دو"},
            {"onvan_sharkat", "شركت دوم"},
            {"t_garardad", "05/11/20"},
            {"onvan_vazeyat_proje", "ماده46"},
            {"paymankar", "9"},
            {"onvan_paymankar", "پيمانكار ج"}},
           connections->contracts());
    RawRemittanceWindow *window = open();
    child<QPushButton>(window, "RzBitBtn4")->click();
    typeInto(window, "DBEdit1", "502");
    QStringList shown;
    const auto filter = [](ui::PickListDialog *list, const QString &edit) { return list->filterEdit(edit)->text(); };
    // The handler answers two showings of the list and tells them apart by the length of `shown`.
    // The first adds its state and the narrowed count and cancels; the second adds its state and
    // chooses, which makes three entries.
    modals.handler = [&](QWidget *modal) {
        auto *list = qobject_cast<ui::PickListDialog *>(modal);
        if (!list) return false;
        // Taken before anything is changed, this records what the list opens with: the three
        // search texts and the row count. The first time that is three empty boxes and both
        // contracts, \"|||2\".
        shown << filter(list, "Edit1") + "|" + filter(list, "Edit2") + "|" + filter(list, "Edit3") + "|" +
                     QString::number(list->cursor()->rowCount());
        if (shown.size() == 1) {
            // The first time the user narrows the list by all three and gives up.
            list->filterEdit("Edit1")->setText("G");
            list->filterEdit("Edit3")->setText("پيمانكار");
            list->filterEdit("Edit2")->setText(QStringLiteral("شرکت دوم"));
            shown << QString::number(list->cursor()->rowCount());
            list->reject();
        } else {
            list->findChild<QPushButton *>("BitBtn1")->click();
        }
        return true;
    };
    child<QPushButton>(window, "BitBtn20")->click();
    EXPECT_TRUE(window->recordCursor()->text("gharardad").isEmpty()); // cancelled: nothing copied
    child<QPushButton>(window, "BitBtn20")->click();
    // Shown again: the contract and contractor searches are empty, the company search still narrows.
    EXPECT_EQ(shown, (QStringList{"|||2", "1", QStringLiteral("|شرکت دوم||1")}));
    // The register's column names differ from the contract's, so the order here has to match the
    // expected values below: tarh takes barname, noe_vaziyat takes onvan_vazeyat_proje. The
    // company must arrive as stored, with the Arabic letters, not as it was searched.
    const QStringList copied = {"tarh",        "onvan_tarh",  "proje",     "onvan_proje", "sherkat",
                                "t_gharardad", "noe_vaziyat", "gharardad", "paymankar",   "onvan_paymankar"};
    QStringList values;
    for (const QString &column : copied) values << window->recordCursor()->text(column);
    EXPECT_EQ(values, (QStringList{"T2", "طرح دو", "P2", "پروژه دو", "شركت دوم", "05/11/20", "ماده46", "G-2", "9",
                                   "پيمانكار ج"}));
}

TEST_F(RawRemittances, TheContractListOnItsOwnNarrowsByEachSearchAndHandsBackTheChosenContract) {
    insert("gharardadha", {{"garardad", "O'12"}, {"onvan_sharkat", "شركت دوم"}, {"onvan_paymankar", "پيمانكار ج"}},
           connections->contracts());
    QStringList seen;
    // No register window is open in this test; the list is asked for directly and its choice comes
    // back as a value. Capturing by reference works because the handler runs inside askPickList,
    // while `seen` is still alive.
    modals.handler = [&](QWidget *modal) {
        auto *list = qobject_cast<ui::PickListDialog *>(modal);
        if (!list) return false;
        seen << list->objectName();
        // Each search alone, then all three; a quote is a letter and either letter form finds a name.
        const QList<QList<QPair<QString, QString>>> searches = {{{"Edit1", "'1"}},
                                                                {{"Edit2", "شرکت دوم"}},
                                                                {{"Edit3", "پیمانکار ب"}},
                                                                {{"Edit1", "G"}, {"Edit2", "دوم"}},
                                                                {{"Edit1", "O"}, {"Edit2", "دوم"}, {"Edit3", "ج"}}};
        for (const auto &search : searches) {
            // The three boxes are emptied before each search, since a text left from the previous
            // one would go on narrowing the list.
            for (const char *edit : {"Edit1", "Edit2", "Edit3"}) list->filterEdit(edit)->clear();
            for (const auto &[edit, text] : search) list->filterEdit(edit)->setText(text);
            QStringList found;
            for (int row = 0; row < list->cursor()->rowCount(); ++row) {
                list->cursor()->moveTo(row);
                found << list->cursor()->text("garardad");
            }
            seen << found.join(",");
        }
        // The last search leaves only O'12 in the list, so that is the row the button hands back.
        list->findChild<QPushButton *>("BitBtn1")->click();
        return true;
    };
    const std::optional<ui::PickChoice> choice = ui::askPickList(*registry, {.list = kContractListWindow});
    // The first entry is the list's object name, followed by one result per search. G with the
    // second company finds nothing, because G-1 belongs to another company: the searches are
    // joined by and.
    EXPECT_EQ(seen, (QStringList{"TForm138", "O'12", "O'12", "G-1", "", "O'12"}));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->code, "O'12");
    EXPECT_EQ(choice->title, "شركت دوم");
    EXPECT_EQ(choice->text("onvan_paymankar"), "پيمانكار ج");

    // Cancelled, it hands back nothing.
    modals.handler = [](QWidget *modal) {
        auto *list = qobject_cast<ui::PickListDialog *>(modal);
        if (list) list->reject();
        return list != nullptr;
    };
    EXPECT_FALSE(ui::askPickList(*registry, {.list = kContractListWindow}));
}

// The contract list finds a contract number as it is typed, before the box is left: Persian digits and a blank still
// standing after the code read as the stored code does; the count under the grid says what was found.
TEST_F(RawRemittances, TheContractListFindsAContractTypedWithBlanksAroundBeforeEnter) {
    for (const char *number : {"1402-07", "1402-08"})
        insert("gharardadha", {{"garardad", number}}, connections->contracts());
    RawRemittanceWindow *window = open();
    const struct {
        QString typed;
        QStringList found;
    } cases[] = {{QStringLiteral(" ۱۴۰۲-۰۷ "), {"1402-07"}},
                 {QStringLiteral("۱۴۰۲-۰۷"), {"1402-07"}},
                 {QStringLiteral("1402-08  "), {"1402-08"}},
                 {QStringLiteral("۱۴۰۲-۰ "), {"1402-07", "1402-08"}},
                 {QStringLiteral(" 1402-09 "), {}}};
    QStringList seen;
    // The text is sent as keys and no Enter follows, so the rows read right after it show that the
    // list narrows while typing. Each case deletes the previous text first, and the list is
    // cancelled only when all have run.
    modals.handler = [&](QWidget *modal) {
        auto *list = qobject_cast<ui::PickListDialog *>(modal);
        if (!list) return false;
        for (const auto &c : cases) {
            QLineEdit *edit = list->filterEdit("Edit1");
            edit->setFocus();
            edit->selectAll();
            edit->del();
            ui::testing::typeText(edit, c.typed);
            QStringList found;
            for (int row = 0; row < list->cursor()->rowCount(); ++row)
                found << list->cursor()->valueAt(row, "garardad").toString();
            // The order of the rows is not under test here, so the numbers are sorted to compare
            // with the fixed lists above.
            found.sort();
            seen << c.typed + " -> " + found.join(',') + " | " + child<QLabel>(list, "rowCountValue")->text();
        }
        list->reject();
        return true;
    };
    // F1 in the contract number, as the user asks for the list.
    window->activateWindow();
    // The window must be active before the focus is set and F1 pressed. The wait is bounded, and
    // the test stops here if the window does not become active in time.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
    QWidget *contract = child(window, "DBEdit3");
    contract->setFocus();
    QTest::keyClick(contract, Qt::Key_F1);
    QStringList expected;
    for (const auto &c : cases)
        expected << c.typed + " -> " + c.found.join(',') + " | " + QString::number(c.found.size());
    // Both sides are joined into one text, so a failure shows the cases together. If F1 did not
    // bring up the list, `seen` stays empty and the comparison fails.
    EXPECT_EQ(seen.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(RawRemittances, CancellingTheContractListStillRecomputesFromTheRowsContract) {
    // G-2 has work lines but no row in the contracts table in this test, so the 10 expected below
    // can only come from the contract already on the remittance, not from the list.
    insert("havale_kham", {{"sh_havale", "1"}, {"gharardad", "G-2"}, {"noe_havale", kAdjustmentFinal}});
    RawRemittanceWindow *window = open();
    answerContractList({});
    child<QPushButton>(window, "BitBtn20")->click();
    EXPECT_EQ(window->recordCursor()->text("karkard_ghabl"), "10"); // 5 and 3 are adjustments
    EXPECT_EQ(window->recordCursor()->text("gharardad"), "G-2");
}

TEST_F(RawRemittances, SearchTotalsAndPrint) {
    const auto row = [this](const char *number, const char *company, const char *contractor, const QString &kind,
                            qint64 amount, qint64 claim) {
        insert("havale_kham", {{"sh_havale", number},
                               {"sherkat", company},
                               {"onvan_paymankar", contractor},
                               {"manb", kind},
                               {"mablagh", amount},
                               {"mizan_motalebat", claim}});
    };
    // The claims double from row to row, so a sum tells which rows went into it. 3,000 can only be
    // rows 1 and 2; all four would give 15,000.
    row("1", "شركت الف", "علي", QStringLiteral("استاني"), 100, 1000);
    row("2", "شركت الف", "رضا", QStringLiteral("ملي"), 20, 2000);
    row("3", "شركت ب", "علي", QStringLiteral("استاني"), 3, 4000);
    row("4", "شركت ب", "علي", QStringLiteral("ساير منابع"), 4, 8000);
    RawRemittanceWindow *window = open();
    // The provincial total is 100 + 3 = 103, from rows 1 and 3. The totals are read before any
    // search narrows the list.
    EXPECT_EQ(child<QLabel>(window, "Label_provincial")->text(), "103");
    EXPECT_EQ(child<QLabel>(window, "Label_national")->text(), "20");
    EXPECT_EQ(child<QLabel>(window, "Label_other")->text(), "4");
    typeInto(window, "Edit2", QStringLiteral("الف"));
    typeInto(window, "Edit3", QStringLiteral("علي"));
    EXPECT_EQ(window->recordCursor()->rowCount(), 1);
    // Emptying the contractor search widens the list again to both rows of the company, so the
    // print that follows has two rows and a total of 1000 + 2000.
    typeInto(window, "Edit3", "");
    EXPECT_EQ(window->recordCursor()->rowCount(), 2);
    child<QPushButton>(window, "RzBitBtn1")->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("sh_havale"), (QStringList{"1", "2"}));
    const QStringList texts = printedTexts();
    for (const QString &text : {QStringLiteral("ليست حواله هاي خام"), QStringLiteral("جمع :"), QStringLiteral("3,000")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
}

TEST_F(RawRemittances, ThePopUpSortsOrderTheListAmountsAsNumbersTextsAsTexts) {
    const auto row = [this](const char *number, const QString &company, qint64 amount) {
        insert("havale_kham", {{"sh_havale", number}, {"sherkat", company}, {"mablagh", amount}});
    };
    row("1", QStringLiteral("الف"), 10);
    row("2", QStringLiteral("ج"), 9);
    row("3", QStringLiteral("ب"), 100);
    RawRemittanceWindow *window = open();
    const auto numbers = [window] {
        QStringList out;
        for (int r = 0; r < window->recordCursor()->rowCount(); ++r)
            out << window->recordCursor()->valueAt(r, "sh_havale").toString();
        return out;
    };
    // The amounts tell the two ways of sorting apart: as numbers 9, 10, 100 give rows 2, 1, 3,
    // while as texts 10, 100, 9 would give 1, 3, 2.
    const QList<QPair<QString, QStringList>> cases = {{"Sort_mablagh", {"2", "1", "3"}}, // 9, 10, 100
                                                      {"Sort_sherkat", {"1", "3", "2"}}};
    for (const auto &[action, expected] : cases) {
        auto *sort = window->findChild<QAction *>(action);
        ASSERT_TRUE(sort) << action.toStdString();
        sort->trigger();
        EXPECT_EQ(numbers(), expected) << action.toStdString();
    }
    child<QPushButton>(window, "RzBitBtn1")->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("sh_havale"), (QStringList{"1", "3", "2"})) << "the list prints in the chosen order";
}

TEST_F(RawRemittances, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    // Skipped unless the variable names a file, so an ordinary run neither changes the
    // application's style nor writes a picture.
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    insert("havale_kham", {{"sh_havale", "501"},
                           {"gharardad", "G-1"},
                           {"manb", QStringLiteral("استاني")},
                           {"sherkat", QStringLiteral("شركت الف")},
                           {"mablagh", 1500},
                           {"mizan_motalebat", 6900000}});
    RawRemittanceWindow *window = open();
    window->setFont(ui::persianFont());
    // Runs the event loop for a moment so that the style and font are applied and laid out before
    // the window is grabbed.
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

TEST_F(RawRemittances, LeavingAnEditedRowSavesItThroughTheRightsTestOrDropsItAndSaysSo) {
    insert("havale_kham", {{"sh_havale", "1"}});
    insert("havale_kham", {{"sh_havale", "2"}});
    RawRemittanceWindow *window = open();
    typeInto(window, "DBEdit2", "93/01/01");
    window->recordCursor()->next();
    EXPECT_EQ(value("SELECT t_havale FROM havale_kham WHERE sh_havale = '1'").toString(), "93/01/01");
    typeInto(window, "DBEdit2", "93/02/02");
    // The right is withdrawn after the text is typed but before the row is left, so it is the save
    // on leaving that must test it.
    insertRight = false;
    window->recordCursor()->previous();
    // This is the first modal of the whole test, which also shows that the earlier move to the
    // next row saved without any message.
    EXPECT_EQ(modals.names().first(), ui::kAccessRestrictedName);
    EXPECT_EQ(modals.texts().last(), QStringLiteral("تغييرات ركورد جاري ثبت نشد"));
    EXPECT_TRUE(value("SELECT t_havale FROM havale_kham WHERE sh_havale = '2'").isNull());
}

// No remittance is stored without its date: a new row or an emptied date asks for it by the box's name, the focus on
// it and nothing written; a date typed with blanks around it is stored in its date-rule form.
TEST_F(RawRemittances, NoRemittanceIsStoredWithoutItsDate) {
    RawRemittanceWindow *window = open();
    child<QPushButton>(window, "RzBitBtn4")->click();
    typeInto(window, "DBEdit1", "501");
    const QString missing = QStringLiteral("«تاريخ حواله» وارد نشده است");
    const struct {
        QString typed, stored; // stored empty: refused
    } cases[] = {{QString(), {}},
                 {QStringLiteral(" 1393/01/05 "), QStringLiteral("93/01/05")},
                 {QStringLiteral("   "), {}},
                 {QStringLiteral("93/01/06"), QStringLiteral("93/01/06")}};
    // The cases build on one another in one row: refused while new, stored, refused when emptied
    // to blanks, stored again. Reordering them changes what each one checks.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QVariant before = value("SELECT t_havale FROM havale_kham WHERE sh_havale = '501'");
        const int rows = value("SELECT COUNT(*) FROM havale_kham").toInt();
        typeInto(window, "DBEdit2", c.typed);
        // Moves the focus out of the date box, so finding it there after a refusal proves that the
        // refusal put it back.
        child(window, "DBEdit1")->setFocus();
        modals.seen.clear();
        child<QPushButton>(window, "RzBitBtn7")->click();
        if (c.stored.isEmpty()) {
            EXPECT_EQ(modals.texts(), QStringList{missing});
            EXPECT_EQ(window->focusWidget(), child(window, "DBEdit2"));
            EXPECT_EQ(value("SELECT t_havale FROM havale_kham WHERE sh_havale = '501'"), before);
            EXPECT_EQ(value("SELECT COUNT(*) FROM havale_kham").toInt(), rows);
        } else {
            EXPECT_EQ(value("SELECT t_havale FROM havale_kham WHERE sh_havale = '501'").toString(), c.stored)
                << modals.texts().join('|').toStdString();
            // The second accepted date must update the row saved by the first, not add another.
            EXPECT_EQ(value("SELECT COUNT(*) FROM havale_kham").toInt(), 1);
        }
    }
}

// A remittance number pasted longer than its column is refused whole, by its box's name: the box keeps what was typed
// and the row stores that, never the first ten letters of the paste. A paste that fits is taken as typed would be.
TEST_F(RawRemittances, ARemittanceNumberPastedLongerThanItsColumnIsRefusedWholeNeverCut) {
    RawRemittanceWindow *window = open();
    const QString refusal = QStringLiteral("«شماره حواله» بيش از 10 حرف نمي پذيرد");
    const struct {
        QString typed, pasted; // the paste goes over the whole box, or after what was typed when `after`
        bool after;
        QString stored; // what the box then shows and the row holds
        bool refused;
    } cases[] = {{"501", "51881234567", false, "501", true},
                 {"", QStringLiteral("۵۱۸۸۱۲۳۴۵۶۷"), false, "", true},
                 {"5188", "1234567", true, "5188", true},
                 {"501", "5188123456", false, "5188123456", false},
                 {"51", QStringLiteral("۸۸۱۲۳۴۵۶"), true, "5188123456", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.typed + " + " + c.pasted).toStdString());
        child<QPushButton>(window, "RzBitBtn4")->click();
        // A row without a date is not stored, so the date is filled in first. The number is typed
        // last, which leaves the cursor at its end, where the paste of an `after` case goes.
        typeInto(window, "DBEdit2", "93/01/05");
        typeInto(window, "DBEdit1", c.typed);
        auto *number = child<QLineEdit>(window, "DBEdit1");
        // With the text selected the paste replaces it and only the pasted length counts;
        // otherwise the lengths add up: 4 + 7 = 11 is refused, 2 + 8 = 10 fits.
        if (!c.after) number->selectAll();
        modals.seen.clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents(); // the refusal is said once the paste is undone
        EXPECT_EQ(number->text(), c.stored);
        EXPECT_EQ(modals.texts(), c.refused ? QStringList{refusal} : QStringList{});
        child<QPushButton>(window, "RzBitBtn7")->click();
        // The newest row is the one just saved. COALESCE makes a null number read as the empty
        // text that the case with an empty box expects.
        EXPECT_EQ(value("SELECT COALESCE(sh_havale, '') FROM havale_kham ORDER BY ID DESC LIMIT 1").toString(),
                  c.stored);
    }
    // A refused paste does not block saving: each case adds its row, with the number the box kept.
    EXPECT_EQ(value("SELECT COUNT(*) FROM havale_kham").toInt(), std::size(cases));
    // Typed key by key, the keys past the width are stopped and said once.
    modals.seen.clear();
    // Thirteen digits for a box of ten: the last three keys are stopped, yet only one message is
    // expected.
    typeInto(window, "DBEdit1", "5188123456789");
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit1")->text(), "5188123456");
    EXPECT_EQ(modals.texts(), QStringList{refusal});
}
