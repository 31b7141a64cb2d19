// The temporary cover window driven as a user would: a new sheet by contract, the total and percentage, the fill
// from an expense line by heading code, the print with its stored credit status, the deductions letters, delete.
#include "cover_fixture.h"
#include "covers/sheet/sheet_cover_print.h"
#include "covers/temporary/temporary_cover_window.h"
#include "db/schema.h"
#include "ui/app_style.h"
#include "ui/kit_texts.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;
using vartash::ui::testing::ModalCatcher;
using vartash::ui::testing::typeText;

namespace {
const QString kQuestion = u"حواله براي اين قرارداد ثبت شده است آيا تصحيح شود ؟"_s;
const QString kNotInRegister = u"چنين قراردادي در ثبت قراردادها ثبت نشده است !"_s;
} // namespace

// Two databases stand behind each test: covers go to the inherited db, the contract register to
// one of its own. open() builds a context whose callbacks read this fixture's members and hands
// the window to the registry as a factory. A sheet then begins in one of two ways, by keyed
// contract in enterNew() or by expense line in fill(). Results are read by SQL through stored(),
// past the window, so a check sees what was written and not only what a box shows.
class TemporaryCoverTest : public CoverYear {
protected:
    void SetUp() override {
        CoverYear::SetUp();
        contracts = vartash::testing::openSchemaFile(dir.filePath(u"contracts.sqlite"_s), name + u"_contracts"_s,
                                                     db::DatabaseRole::Contracts);
        ASSERT_TRUE(contracts.isOpen());
        contract(u"G1"_s, u"1"_s, 1000000);
        // The loop's name hides the fixture's, and the lambda copies it because the factory runs
        // later, when the form is asked for. Until then opened has no entry for that form.
        for (const auto &name : {u"TForm93"_s, u"TForm90"_s})
            registry.registerWindow(
                name, [this, name](ui::WindowRegistry &) { return opened[name] = new StandInWindow(kStandInCloses); });
    }
    void TearDown() override {
        // The window goes first, since its callbacks hand out db and contracts, which are closed
        // below. If no window was opened the pointer is null and the delete does nothing.
        delete window.data();
        contracts.close();
        // Qt expects no QSqlDatabase copy to be left when a connection is removed, so the member
        // gives up its handle before removeDatabase.
        contracts = QSqlDatabase();
        QSqlDatabase::removeDatabase(name + u"_contracts"_s);
        CoverYear::TearDown();
    }
    void contract(const QString &number, const QString &code, qint64 initial) {
        db::insertRow(contracts, u"gharardadha"_s,
                      {{u"garardad"_s, number},
                       {u"k_g"_s, code},
                       {u"proje"_s, u"P1"_s},
                       {u"onvan_proje"_s, u"project one"_s},
                       {u"barname"_s, u"T1"_s},
                       {u"onvan_barname"_s, u"plan one"_s},
                       {u"m_1peyman"_s, initial}});
    }
    // The context is a local that the factory copies, while its lambdas hold this. A test can
    // therefore change allowed after opening, and the next rights request sees it. fill() relies
    // on the factory registered here, so open() has to come before it.
    void open() {
        CoverContext c;
        c.registry = &registry;
        c.rightsTest = [this](const ui::RightsRequest &r) {
            // Requests are logged before they are answered, so a refused one is in asked too.
            // Whatever is not Insert is logged as delet.
            asked << (r.right == ui::Right::Insert ? u"insert"_s : u"delet"_s);
            return allowed ? ui::RightsOutcome::Allowed : ui::RightsOutcome::RefusedNotice;
        };
        c.auditStamp = [this] { return AuditStamp::make(u"u1"_s, u"05/03/09"_s, clock); };
        c.confirmationCodeMatches = [](const QString &typed) { return typed == u"1234"_s; };
        c.databaseOverride = ui::ownDatabases([this] { return db; }, [this] { return contracts; });
        registry.registerWindow(kTemporaryCoverWindow, [this, c](ui::WindowRegistry &) -> QWidget * {
            window = new TemporaryCoverWindow(c);
            return window.data();
        });
        registry.open(kTemporaryCoverWindow, {});
        QApplication::setActiveWindow(window);
    }
    // An unknown object name gives null, and callers use the pointer unchecked, so a mistyped name
    // ends in a crash and not in a failed check.
    QLineEdit *w(const QString &name) { return window->findChild<QLineEdit *>(name); }
    void click(const QString &name) { window->findChild<QPushButton *>(name)->click(); }
    // setText replaces what a box holds, so leftovers of an earlier entry do not matter. The
    // number's Return comes last, when both halves of the key are in place.
    void enterNew(const QString &code, const QString &number) {
        click(u"BitBtn5"_s);
        w(u"Edit14"_s)->setText(code);
        QTest::keyClick(w(u"Edit14"_s), Qt::Key_Return);
        w(u"Edit15"_s)->setText(number);
        QTest::keyClick(w(u"Edit15"_s), Qt::Key_Return);
    }
    void type(const QString &field, const QString &text) {
        w(field)->setFocus();
        typeText(w(field), text);
    }
    // The amount is fixed at 400 and the remittance is "H-" before the number, as in H-C12, so
    // tests vary only the contract and the heading code.
    void fill(const QString &number, double code) {
        registry.open(kTemporaryCoverWindow, {false,
                                              false,
                                              {{u"k_g"_s, u"1"_s},
                                               {u"garardad"_s, number},
                                               {u"havala"_s, u"H-"_s + number},
                                               {u"t_havala"_s, u"05/02/03"_s},
                                               {u"fasl_pardakhti"_s, u"2"_s},
                                               {u"sharh_pardakht"_s, u"line"_s},
                                               {u"cod"_s, code},
                                               {u"mablag"_s, u"400"_s}}});
    }
    // Answers "rows/value". In an empty selection a column is NULL and reads "-", while a constant
    // survives: "0/-" for t_havala but "0/1" for 1. SQLite takes a bare column from an arbitrary
    // row, so the value means something only when the filter leaves one. Parts joined with ||
    // become NULL as a whole if one of them is NULL.
    QString stored(const QString &columns, const QString &where = u"1"_s) {
        QSqlQuery q(db);
        q.exec(u"SELECT COUNT(*) || '/' || IFNULL(%1, '-') FROM rokesh_movaghat WHERE %2"_s.arg(columns, where));
        q.next();
        return q.value(0).toString();
    }

    QSqlDatabase contracts;
    ui::WindowRegistry registry;
    QHash<QString, StandInWindow *> opened;
    TestClock clock;
    QStringList asked;
    bool allowed = true;
    QPointer<TemporaryCoverWindow> window;
};

// The new sheet's contract code and number read Persian and Arabic-Indic digits as the digits they are, and its date
// box stores a date in its "yy/mm/dd" form or refuses what is no date, naming the box.
TEST_F(TemporaryCoverTest, ContractKeysInAnyDigitsFindTheContractAndTheDateIsReadByTheDateRule) {
    contract(u"1402"_s, u"3"_s, 5000);
    open();
    ModalCatcher catcher;
    // The two pairs use different Unicode digits, Persian and Arabic-Indic, and both must come out
    // as code 3 and number 1402.
    for (const auto &[code, number] : {std::pair{u"۳"_s, u"۱۴۰۲"_s}, std::pair{u"٣"_s, u"١٤٠٢"_s}}) {
        SCOPED_TRACE(number.toStdString());
        enterNew(code, number);
        EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
        EXPECT_EQ(w(u"garardad"_s)->text(), u"1402"_s);
        EXPECT_EQ(w(u"k_g"_s)->text(), u"3"_s);
        // The amount can only come from the register row, so this proves that the contract was
        // found, not just that its keys were rewritten.
        EXPECT_EQ(w(u"mablagh_avaliye"_s)->text(), u"5,000"_s);
        // Drops the row just begun, so the next pass starts a sheet of its own and the table is
        // still empty when the date cases count rows.
        window->recordCursor()->cancel();
    }
    enterNew(u"3"_s, u"1402"_s);
    type(u"havala"_s, u"H1"_s);
    // Month 13 goes first, while nothing is stored, so its refusal reads "0/-". The sheet stays in
    // editing, and the same one is then saved with month 12 as 05/12/05.
    for (const auto &[typed, kept] : {std::pair{u"۰۵/۱۳/۰۵"_s, u"0/-"_s}, std::pair{u"۰۵/۱۲/۰۵"_s, u"1/05/12/05"_s}}) {
        SCOPED_TRACE(typed.toStdString());
        catcher.seen.clear();
        w(u"t_havala"_s)->clear();
        type(u"t_havala"_s, typed);
        window->run(ui::RecordForm::Command::Save);
        EXPECT_EQ(stored(u"t_havala"_s), kept);
        if (kept == u"0/-"_s) {
            ASSERT_FALSE(catcher.texts().isEmpty());
            EXPECT_TRUE(catcher.texts().first().startsWith(u"«تاريخ»: «"_s + typed))
                << catcher.texts().first().toStdString();
        }
    }
}

TEST_F(TemporaryCoverTest, ANewContractIsFilledFromTheRegisterWithoutAQuestionAndAStoredOneIsAskedAbout) {
    open();
    EXPECT_EQ(window->objectName(), u"TForm87"_s);
    EXPECT_EQ(window->findChild<QLabel *>(u"recordCount"_s)->text(), u"تعداد ركوردها : 0"_s);
    ModalCatcher catcher;
    // G1 is in the register, but under code 1. The pair 9 and G1 finds nothing, because code and
    // number are looked up together.
    enterNew(u"9"_s, u"G1"_s);
    EXPECT_EQ(catcher.texts(), QStringList{kNotInRegister});
    EXPECT_TRUE(w(u"Edit14"_s)->text().isEmpty());
    EXPECT_TRUE(w(u"Edit15"_s)->text().isEmpty());

    catcher.seen.clear();
    enterNew(u"1"_s, u"G1"_s);
    EXPECT_TRUE(catcher.seen.isEmpty()); // the row just begun is not asked about
    EXPECT_EQ(w(u"tarh"_s)->text(), u"T1"_s);
    EXPECT_EQ(w(u"onvan_proje"_s)->text(), u"project one"_s);
    EXPECT_EQ(w(u"mablagh_avaliye"_s)->text(), u"1,000,000"_s);
    // pish_pardakht is 125,000 of the initial 1,000,000, which is 12.5 percent. jam is 125,000 +
    // 50,000 - 200,000 = -25,000.
    type(u"pish_pardakht"_s, u"125000"_s);
    type(u"ala_hesab"_s, u"50000"_s);
    type(u"tankha"_s, u"200000"_s);
    EXPECT_EQ(w(u"jam"_s)->text(), u"-25,000"_s); // petty cash is subtracted
    EXPECT_EQ(w(u"darsad_p"_s)->text(), u"13"_s); // 12.5 rounds away from zero
    type(u"t_havala"_s, u"05/02/03"_s);
    click(u"BitBtn16"_s);
    EXPECT_EQ(stored(u"jam || '/' || darsad_p || '/' || mablagh_avaliye || '/' || user_sabt"_s),
              u"1/-25000/13/1000000/u1"_s);

    // The stored sheet is asked about: Yes shows it, No begins another one for the contract.
    catcher.seen.clear();
    enterNew(u"1"_s, u"G1"_s);
    EXPECT_EQ(catcher.texts(), QStringList{kQuestion});
    EXPECT_EQ(w(u"pish_pardakht"_s)->text(), u"125,000"_s);
    EXPECT_EQ(stored(u"1"_s), u"1/1"_s);
    catcher.questionAnswer = QMessageBox::No;
    enterNew(u"1"_s, u"G1"_s);
    // An empty pish_pardakht beside a filled tarh marks a fresh sheet: the register's data is
    // taken over, the older sheet's amounts are not.
    EXPECT_TRUE(w(u"pish_pardakht"_s)->text().isEmpty());
    EXPECT_EQ(w(u"tarh"_s)->text(), u"T1"_s);
    type(u"t_havala"_s, u"05/02/04"_s);
    click(u"BitBtn16"_s);
    EXPECT_EQ(stored(u"1"_s), u"2/1"_s);
}

TEST_F(TemporaryCoverTest, TheExpenseLineFillsTheColumnOfItsHeadingCodeAndStoresTheSheet) {
    struct Case {
        double code;
        const char *contract;
        const char *expected; // pish_pardakht/ala_hesab/tankha/jam/darsad_p
    };
    // Codes 12 and 14 fill pish_pardakht and ala_hesab; 16 and 18 both fill tankha, which counts
    // against jam and gives -400. Code 13 fills no column, yet its sheet is stored with a jam of
    // 0. For C12 darsad_p is 400 / 1000 = 40 percent. Z12 has an initial amount of 0, so there is
    // nothing to divide by and the percentage stays NULL.
    const Case cases[] = {{12, "C12", "400/-/-/400/40"}, {14, "C14", "-/400/-/400/0"}, {16, "C16", "-/-/400/-400/0"},
                          {18, "C18", "-/-/400/-400/0"}, {13, "C13", "-/-/-/0/0"},     {12, "Z12", "400/-/-/400/-"}};
    for (const Case &c : cases)
        contract(QString::fromLatin1(c.contract), u"1"_s, QString::fromLatin1(c.contract).startsWith(u'Z') ? 0 : 1000);
    open();
    for (const Case &c : cases) {
        const QString number = QString::fromLatin1(c.contract);
        fill(number, c.code);
        // Every column has an IFNULL of its own, otherwise one empty column would turn the joined
        // text into NULL and hide the others.
        EXPECT_EQ(
            stored(u"IFNULL(pish_pardakht, '-') || '/' || IFNULL(ala_hesab, '-') || '/' || IFNULL(tankha, '-') || "
                   u"'/' || IFNULL(jam, '-') || '/' || IFNULL(darsad_p, '-')"_s,
                   u"garardad = '%1'"_s.arg(number)),
            u"1/"_s + QString::fromLatin1(c.expected))
            << number.toStdString();
    }
    // Joined without separators: H-C12, 05/02/03, 2, line and T1. The last is not part of the line
    // and comes from the register.
    EXPECT_EQ(stored(u"havala || t_havala || fasl_pardakhti || sharh_pardakht || tarh"_s, u"garardad = 'C12'"_s),
              u"1/H-C1205/02/032lineT1"_s);
}

TEST_F(TemporaryCoverTest, TheExpenseLineOfAContractWithASheetShowsItAndARefusedRightStoresNothing) {
    contract(u"G2"_s, u"1"_s, 1000);
    open();
    fill(u"G1"_s, 12);
    // Code 14 would fill ala_hesab, but G1 has its sheet already, so the line only brings that
    // sheet up and ala_hesab stays empty.
    fill(u"G1"_s, 14);
    EXPECT_EQ(stored(u"pish_pardakht || '/' || IFNULL(ala_hesab, '-')"_s), u"1/400/-"_s);
    EXPECT_EQ(w(u"pish_pardakht"_s)->text(), u"400"_s);
    // The open window meets this at its next rights request. G2 has no sheet yet, so its line
    // would have to store one.
    allowed = false;
    ModalCatcher catcher;
    fill(u"G2"_s, 12);
    EXPECT_EQ(stored(u"1"_s, u"garardad = 'G2'"_s), u"0/1"_s);
    EXPECT_EQ(asked.last(), u"insert"_s);
}

TEST_F(TemporaryCoverTest, AnExpenseLineHandedOverWhileTheSheetHasUnsavedChangesAsksFirst) {
    contract(u"G2"_s, u"1"_s, 1000);
    open();
    fill(u"G1"_s, 12);
    click(u"editButton"_s);
    w(u"pish_pardakht"_s)->selectAll();
    type(u"pish_pardakht"_s, u"900"_s);
    ModalCatcher catcher;
    // Cancel must leave three things alone: the stored 400, the sheet on show and the 900 typed
    // but not saved. The count of 1 also rules out a row for G2.
    catcher.questionAnswer = QMessageBox::Cancel;
    fill(u"G2"_s, 12);
    EXPECT_EQ(catcher.texts(), QStringList{ui::texts::kUnsavedChangesQuestion});
    EXPECT_EQ(stored(u"pish_pardakht"_s), u"1/400"_s);
    EXPECT_EQ(window->covers()->text(u"garardad"_s), u"G1"_s);
    EXPECT_EQ(w(u"pish_pardakht"_s)->text(), u"900"_s);

    // Save goes on in two steps: G1 is written with its 900, then the waiting line starts and
    // stores G2 with 400.
    catcher.questionAnswer = QMessageBox::Save;
    fill(u"G2"_s, 12);
    EXPECT_EQ(stored(u"pish_pardakht"_s, u"garardad = 'G1'"_s), u"1/900"_s);
    EXPECT_EQ(stored(u"pish_pardakht"_s, u"garardad = 'G2'"_s), u"1/400"_s);
    EXPECT_EQ(window->covers()->text(u"garardad"_s), u"G2"_s);
}

TEST_F(TemporaryCoverTest, PrintStoresTheStatusOfEveryLineAndHandsOnAndDeleteAsksCodeThenBothRights) {
    // Both lines belong to plan T1, but only the first to project P1. P1 has thus paid 300 of the
    // 500 received below, leaving 200, and the plan 550 of 400, leaving -150.
    for (const auto &[project, amount] : {std::pair{u"P1"_s, 300}, std::pair{u"P2"_s, 250}})
        db::insertRow(db, u"zir_form_sabt_hazina"_s,
                      {{u"proje"_s, project}, {u"barname"_s, u"T1"_s}, {u"cod"_s, 1.0}, {u"mablag"_s, qint64(amount)}});
    db::insertRow(db, u"atbar_ablagi"_s, {{u"proje"_s, u"P1"_s}, {u"jam_daryafti"_s, qint64(500)}});
    db::insertRow(db, u"sabt_takhsis"_s, {{u"barname"_s, u"T1"_s}, {u"jam_daryafti"_s, qint64(400)}});
    // The status columns are left out, so the figures checked after printing cannot have been
    // there before.
    db::insertRow(db, u"rokesh_movaghat"_s,
                  {{u"garardad"_s, u"G1"_s},
                   {u"k_g"_s, u"1"_s},
                   {u"proje"_s, u"P1"_s},
                   {u"tarh"_s, u"T1"_s},
                   {u"havala"_s, u"H7"_s},
                   {u"t_havala"_s, u"05/02/03"_s},
                   {u"chek_bime"_s, u"B9"_s},
                   {u"chek_maliat"_s, u"M9"_s}});
    open();
    EXPECT_EQ(window->findChild<QLabel *>(u"recordCount"_s)->text(), u"تعداد ركوردها : 1"_s);
    click(u"printButton"_s);
    // The plan's paid counts the lines of every project of the plan.
    EXPECT_EQ(stored(u"p_pardakhti || '/' || p_mande || '/' || t_pardakhti || '/' || t_mande"_s),
              u"1/300/200/550/-150"_s);
    ASSERT_TRUE(opened.value(u"TForm93"_s));
    EXPECT_EQ(opened[u"TForm93"_s]->opened.back().values.value(u"havala"_s).toString(), u"H7"_s);
    EXPECT_EQ(opened[u"TForm93"_s]->opened.back().values.value(u"t_havala"_s).toString(), u"05/02/03"_s);

    click(u"deductionsButton"_s);
    auto *plan = window->findChild<QLineEdit *>(u"status_t_mande"_s);
    EXPECT_EQ(plan->text(), u"-150"_s);
    EXPECT_EQ(plan->palette().color(QPalette::Text), QColor(128, 0, 0));
    click(u"panelPrintButton"_s);
    ASSERT_TRUE(opened.value(u"TForm90"_s));
    const QVariantMap values = opened[u"TForm90"_s]->opened.back().values;
    EXPECT_EQ(values.value(u"kind"_s).toString(), u"temporary"_s);
    const QVariantMap fields = values.value(u"fields"_s).toMap();
    // Four letter fields in one string: Edit13 and Edit15 both carry chek_bime, Edit17 carries
    // chek_maliat and Edit18 havala.
    EXPECT_EQ(fields.value(u"Edit13"_s).toString() + fields.value(u"Edit15"_s).toString() +
                  fields.value(u"Edit17"_s).toString() + fields.value(u"Edit18"_s).toString(),
              u"B9B9M9H7"_s);

    asked.clear();
    ModalCatcher catcher;
    catcher.answers = {u"1234"_s};
    click(u"deleteButton"_s);
    EXPECT_EQ(asked, (QStringList{u"insert"_s, u"delet"_s}));
    EXPECT_EQ(stored(u"1"_s), u"0/1"_s); // the only sheet can be deleted
}

TEST_F(TemporaryCoverTest, EditingLooksTheContractUpOnEnterAndTheSaveWantsAContractNumber) {
    // Inserted past the window without a garardad, in a state that the window itself refuses to
    // save.
    db::insertRow(db, u"rokesh_movaghat"_s, {{u"k_g"_s, u"1"_s}, {u"havala"_s, u"H1"_s}});
    open();
    ModalCatcher catcher;
    click(u"editButton"_s);
    click(u"BitBtn16"_s);
    EXPECT_EQ(catcher.texts().last(), u"لطفا اطلاعات را كامل كنيد"_s);
    // A save fills user_sabt, so the "-" shows that the refused one wrote nothing.
    EXPECT_EQ(stored(u"IFNULL(user_sabt, '-')"_s), u"1/-"_s);

    const auto enterContract = [this](const QString &number) {
        w(u"garardad"_s)->setFocus();
        w(u"garardad"_s)->selectAll();
        typeText(w(u"garardad"_s), number);
        QTest::keyClick(w(u"garardad"_s), Qt::Key_Return);
    };
    enterContract(u"GX"_s);
    EXPECT_EQ(catcher.texts().last(), u"! چنين قراردادي ثبت نشده است"_s);
    EXPECT_TRUE(w(u"tarh"_s)->text().isEmpty());
    enterContract(u"G1"_s);
    EXPECT_EQ(w(u"mablagh_avaliye"_s)->text(), u"1,000,000"_s);
    EXPECT_EQ(window->focusWidget(), w(u"havala"_s));
    // Enter in the remittance date saves the sheet.
    w(u"t_havala"_s)->setFocus();
    typeText(w(u"t_havala"_s), u"05/04/01"_s);
    QTest::keyClick(w(u"t_havala"_s), Qt::Key_Return);
    EXPECT_EQ(stored(u"garardad || '/' || tarh || '/' || t_havala || '/' || user_sabt"_s), u"1/G1/T1/05/04/01/u1"_s);
}

TEST_F(TemporaryCoverTest, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    open();
    window->setFont(ui::persianFont());
    enterNew(u"1"_s, u"G1"_s);
    type(u"pish_pardakht"_s, u"125000"_s);
    click(u"deductionsButton"_s);
    window->resize(900, 700);
    // Runs the event loop for 200 ms, so that the resize and the repainting can take place before
    // grab() copies the window.
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

// The print finds a sheet by its remittance number and date, so no sheet is stored without its date: a new sheet, an
// emptied date box and the browser's line that brings no date are all asked for it by the box's name with the focus
// on it, and nothing is written. A date typed with blanks around it is stored in its date-rule form; the print finds it.
TEST_F(TemporaryCoverTest, NoSheetIsStoredWithoutItsDateAndEverySavedSheetIsFoundByThePrint) {
    open();
    ModalCatcher catcher;
    const QString missing = u"«تاريخ» وارد نشده است"_s;
    enterNew(u"1"_s, u"G1"_s);
    type(u"havala"_s, u"H1"_s);
    // The order matters. With nothing typed there is no row yet; the padded date is stored as
    // 05/02/04; blanks alone are refused and must keep that date; the last one replaces it.
    const struct {
        QString typed, stored; // stored empty: refused
    } cases[] = {{QString(), {}}, {u" 1405/02/04 "_s, u"05/02/04"_s}, {u"  "_s, {}}, {u"05/02/06"_s, u"05/02/06"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = stored(u"t_havala"_s);
        // A successful save returns the window to View and a refused one leaves it editing, so
        // Edit is needed only after a success.
        if (window->mode() == ui::RecordForm::Mode::View) window->run(ui::RecordForm::Command::Edit);
        w(u"t_havala"_s)->clear();
        type(u"t_havala"_s, c.typed);
        // The focus is put elsewhere first, or the focus check after a refusal would pass without
        // the window having moved it.
        w(u"havala"_s)->setFocus();
        catcher.seen.clear();
        window->run(ui::RecordForm::Command::Save);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(catcher.texts(), QStringList{missing});
            EXPECT_EQ(window->focusWidget(), w(u"t_havala"_s));
            EXPECT_EQ(stored(u"t_havala"_s), before);
        } else {
            EXPECT_EQ(stored(u"t_havala"_s), u"1/"_s + c.stored) << catcher.texts().join(u'|').toStdString();
            // The print's own lookup is asked with the stored form of the date, such as 05/02/04,
            // not with the text as typed.
            EXPECT_EQ(SheetCoverPrint::load(db, SheetKind::Temporary, u"H1"_s, c.stored).outcome,
                      SheetCoverPrintResult::Outcome::Found);
        }
    }
    // The browser's line of another contract, with no remittance date: the sheet waits for its date.
    contract(u"G2"_s, u"1"_s, 1000);
    catcher.seen.clear();
    registry.open(kTemporaryCoverWindow, {false,
                                          false,
                                          {{u"k_g"_s, u"1"_s},
                                           {u"garardad"_s, u"G2"_s},
                                           {u"havala"_s, u"H2"_s},
                                           {u"t_havala"_s, QString()},
                                           {u"cod"_s, 12.0},
                                           {u"mablag"_s, u"400"_s}}});
    EXPECT_EQ(catcher.texts(), QStringList{missing});
    EXPECT_EQ(stored(u"1"_s, u"garardad = 'G2'"_s), u"0/1"_s);
    EXPECT_EQ(window->focusWidget(), w(u"t_havala"_s));
}
