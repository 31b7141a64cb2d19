// The trust cover window driven as a user would: new cover by project and remittance, totals, print, delete.
#include "cover_fixture.h"
#include "covers/sheet/sheet_cover_print.h"
#include "covers/trust/trust_cover_window.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;
using vartash::ui::testing::typeText;

// The window is made directly here, without a registry factory. A cover comes about in two ways:
// enterNew() keys project, remittance and date as a user does, while storedCover() inserts the row
// past the window. Such a row needs a window opened or refreshed afterwards. Checks read the boxes
// for what is shown and stored() for what was written.
class TrustCoverTest : public CoverYear {
protected:
    void SetUp() override {
        CoverYear::SetUp();
        // P1 is the project that lookups can find. Its 900 comes back as the cover's atbar, and
        // its 500 as p_daryafti once the status is stored by a print.
        db::insertRow(db, u"atbar_ablagi"_s,
                      {{u"proje"_s, u"P1"_s},
                       {u"onvan_proje"_s, u"project one"_s},
                       {u"barname"_s, u"T1"_s},
                       {u"onvan_barname"_s, u"plan one"_s},
                       {u"jam_atabr"_s, qint64(900)},
                       {u"jam_daryafti"_s, qint64(500)}});
        // printWindow stays null until TForm92 is asked for, so a pointer that is set proves the
        // print was handed on.
        vartash::testing::standInWhenOpened(registry, u"TForm92"_s, &printWindow, kStandInCloses);
    }
    // May be called again within a test: the new window replaces the old one and reads the table
    // anew, which brings in rows inserted in the meantime.
    void open() {
        CoverContext c;
        c.registry = &registry;
        c.rightsTest = [this](const ui::RightsRequest &r) {
            asked << (r.right == ui::Right::Insert ? u"insert"_s : u"delet"_s);
            return ui::RightsOutcome::Allowed;
        };
        c.auditStamp = [this] { return AuditStamp::make(u"u1"_s, u"05/03/09"_s, clock); };
        c.confirmationCodeMatches = [](const QString &typed) { return typed == u"1234"_s; };
        c.databaseOverride = ui::ownDatabases([this] { return db; });
        c.clock = &clock;
        // Year 96 differs from the year set on the clock in the cheque date test, so a completed
        // date tells which of the two it was taken from.
        c.facts = [] { return ui::SessionFacts{.fiscalYear = u"96"_s}; };
        window = std::make_unique<TrustCoverWindow>(c);
        // isVisible() is false for the children of a hidden window, and focus events need an
        // active one, so both steps come before a test touches the boxes.
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    QLineEdit *w(const QString &name) { return window->findChild<QLineEdit *>(name); }
    void click(const QString &name) { window->findChild<QPushButton *>(name)->click(); }
    void enterNew(const QString &project, const QString &remittance, const QString &date) {
        click(u"BitBtn5"_s);
        // Return follows each box in turn, so the date's Return comes when the whole triple is in
        // place. That triple is the key by which a stored cover is found.
        for (const auto &[box, text] :
             {std::pair{u"Edit15"_s, project}, std::pair{u"Edit16"_s, remittance}, std::pair{u"Edit17"_s, date}}) {
            w(box)->setText(text);
            QTest::keyClick(w(box), Qt::Key_Return);
        }
    }
    // A cover of project P1 as the window stores it.
    void storedCover() {
        db::insertRow(db, u"rokesh_amani"_s,
                      {{u"proje"_s, u"P1"_s},
                       {u"tarh"_s, u"T1"_s},
                       {u"havala"_s, u"H7"_s},
                       {u"t_havala"_s, u"05/02/03"_s},
                       {u"manb"_s, u"P1"_s}});
    }
    // A constant is there even when the table is empty, so 1 gives "0/1". A NULL among the joined
    // columns makes the whole text NULL, which is read as an empty string; callers wrap columns
    // that may be NULL in coalesce. With several rows the value comes from an arbitrary one.
    QString stored(const QString &columns) {
        QSqlQuery q(db);
        q.exec(u"SELECT COUNT(*) || '/' || %1 FROM rokesh_amani"_s.arg(columns));
        q.next();
        return q.value(0).toString();
    }

    ui::WindowRegistry registry;
    StandInWindow *printWindow = nullptr;
    TestClock clock;
    QStringList asked;
    // Declared last, so it is destroyed before the registry and the clock to which its context
    // points.
    std::unique_ptr<TrustCoverWindow> window;
};

TEST_F(TrustCoverTest, ATypedDateFindsTheStoredCoverInAnyDigitsAndANewCoverStoresItsStoredForm) {
    storedCover();
    open();
    // The stored cover of 05/02/03, typed in Persian digits, in Arabic-Indic digits and with a four-digit year.
    for (const QString &typed : {u"۰۵/۰۲/۰۳"_s, u"٠٥/٠٢/٠٣"_s, u"1405/02/03"_s}) {
        // All three texts spell the stored key, so the cover is found and the count stays at 1.
        // Comparing the text as typed would miss it.
        enterNew(u"P1"_s, u"H7"_s, typed);
        EXPECT_EQ(w(u"t_havala"_s)->text(), u"05/02/03"_s) << typed.toStdString();
        EXPECT_EQ(stored(u"t_havala"_s), u"1/05/02/03"_s) << typed.toStdString();
    }
    // A Persian-digit text that is no date is refused by its reason; nothing is appended.
    QString message;
    // Set up beforehand, because a modal message box runs its own event loop: enterNew() does not
    // return until the handler has read the text and closed the box.
    ui::testing::whenModalShown([&message](QWidget *modal) {
        message = qobject_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    enterNew(u"P1"_s, u"H8"_s, u"۰۵/۱۳/۰۱"_s);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(stored(u"1"_s), u"1/1"_s);
    // A new cover typed in Persian digits is stored under its date's stored form.
    w(u"Edit17"_s)->clear();
    enterNew(u"P1"_s, u"H9"_s, u"۰۵/۰۳/۰۴"_s);
    click(u"BitBtn16"_s);
    // Two covers are in the table by now, so stored() could report the date of either. This query
    // names H9.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT t_havala FROM rokesh_amani WHERE havala = 'H9'"_s));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"05/03/04"_s);
}

// A new cover's date and a cover's own date box are read by the date rule: what is no date, in any digits, is refused
// naming the box with nothing stored; a date is stored in its "yy/mm/dd" form.
TEST_F(TrustCoverTest, ADateThatIsNoDateStartsNoCoverAndIsNotStoredOverACoversDate) {
    open();
    ui::testing::ModalCatcher catcher;
    const QString named = u"«تاريخ»: «%1»"_s;
    for (const QString &typed : {u"99/13/01"_s, u"abc"_s}) {
        catcher.seen.clear();
        enterNew(u"P1"_s, u"H1"_s, typed);
        EXPECT_EQ(stored(u"1"_s), u"0/1"_s) << typed.toStdString();
        ASSERT_FALSE(catcher.texts().isEmpty()) << typed.toStdString();
        EXPECT_TRUE(catcher.texts().first().startsWith(named.arg(typed))) << catcher.texts().first().toStdString();
        w(u"Edit17"_s)->clear();
    }
    storedCover();
    open();
    // The refused texts come first, while the cover still has its inserted 05/02/03, and must
    // leave it so. Then 1402/05/10 is cut to 02/05/10, and the Persian digits are stored as
    // 03/05/12.
    const struct {
        QString typed, stored;
    } cases[] = {{u"abc"_s, u"05/02/03"_s},
                 {u"99/13/01"_s, u"05/02/03"_s},
                 {u"1402/05/10"_s, u"02/05/10"_s},
                 {u"۰۳/۰۵/۱۲"_s, u"03/05/12"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (window->mode() == ui::RecordForm::Mode::View) window->run(ui::RecordForm::Command::Edit);
        QLineEdit *date = w(u"t_havala"_s);
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        ui::testing::typeText(date, c.typed);
        catcher.seen.clear();
        window->run(ui::RecordForm::Command::Save);
        EXPECT_EQ(stored(u"t_havala"_s), u"1/"_s + c.stored);
        // Serves as the mark of a refusal, because no accepted case ends in the inserted date.
        if (c.stored == u"05/02/03"_s) {
            EXPECT_TRUE(!catcher.texts().isEmpty() && catcher.texts().first().startsWith(named.arg(c.typed)));
        }
    }
}

TEST_F(TrustCoverTest, ANewCoverTakesTheProjectAndItsTotalsAndAnExistingTripleShowsItsCover) {
    open();
    EXPECT_EQ(window->objectName(), u"TForm86"_s);
    QString message;
    ui::testing::whenModalShown([&message](QWidget *modal) {
        message = qobject_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    // P9 has no row in atbar_ablagi, so the project is refused and its box emptied before a cover
    // can begin.
    enterNew(u"P9"_s, u"H1"_s, u"05/01/02"_s);
    EXPECT_EQ(message, u"چنين پروژه اي در ثبت موافقتنامه پروژه ثبت نشده است!"_s);
    EXPECT_TRUE(w(u"Edit15"_s)->text().isEmpty());

    enterNew(u"P1"_s, u"H1"_s, u"05/01/02"_s);
    EXPECT_EQ(w(u"DBEdit43"_s)->text(), u"project one"_s);
    EXPECT_EQ(w(u"tarh"_s)->text(), u"T1"_s);
    // jam_kosorat is 100,000 + 50,000 + 30,000 = 180,000, and mablagh_ghabel_pardakht the rest,
    // 1,000,000 - 180,000 = 820,000. The boxes are read before the save, so the totals must
    // already follow the typing.
    for (const auto &[box, text] :
         {std::pair{u"mablagh_havala_pardakhti"_s, u"1000000"_s}, std::pair{u"10_kosor_vajhe_zaman"_s, u"100000"_s},
          std::pair{u"bime"_s, u"50000"_s}, std::pair{u"maliat"_s, u"30000"_s}}) {
        w(box)->setFocus();
        typeText(w(box), text);
    }
    EXPECT_EQ(w(u"jam_kosorat"_s)->text(), u"180,000"_s);
    EXPECT_EQ(w(u"mablagh_ghabel_pardakht"_s)->text(), u"820,000"_s);
    EXPECT_EQ(w(u"jam"_s)->text(), u"1,000,000"_s);
    click(u"BitBtn16"_s);
    EXPECT_EQ(stored(u"manb || '/' || jam_kosorat || '/' || mablagh_ghabel_pardakht || '/' || jam || '/' || atbar || "
                     u"'/' || user_sabt"_s),
              u"1/P1/180000/820000/1000000/900/u1"_s);

    // The same project, remittance and date show the stored cover; no second row is made.
    QString first;
    ui::testing::whenModalShown([&first](QWidget *modal) {
        first = qobject_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    click(u"previousButton"_s);
    EXPECT_EQ(first, u"اولين رکورد ! رکورد ديگري وجود ندارد"_s);
    enterNew(u"P1"_s, u"H1"_s, u"05/01/02"_s);
    EXPECT_EQ(w(u"mablagh_havala_pardakhti"_s)->text(), u"1,000,000"_s);
    EXPECT_EQ(stored(u"1"_s), u"1/1"_s);
}

TEST_F(TrustCoverTest, TheEntryBoxesStandInTheKeyFieldsOnlyWhileANewCoverIsKeyed) {
    storedCover();
    open();
    const QList<std::pair<QString, QString>> entryOverField = {
        {u"Edit15"_s, u"DBEdit42"_s}, {u"Edit16"_s, u"havala"_s}, {u"Edit17"_s, u"t_havala"_s}};
    // In each pair exactly one box may be visible, since the entry box takes the place of the key
    // field.
    const auto entryShown = [&](bool shown) {
        for (const auto &[entry, field] : entryOverField) {
            EXPECT_EQ(w(entry)->isVisible(), shown) << entry.toStdString();
            EXPECT_EQ(w(field)->isVisible(), !shown) << field.toStdString();
        }
    };
    entryShown(false);
    // Text from an earlier attempt must not survive BitBtn5, or it would stand in the key of the
    // next cover.
    w(u"Edit16"_s)->setText(u"left over"_s);
    click(u"BitBtn5"_s);
    entryShown(true);
    EXPECT_TRUE(w(u"Edit16"_s)->text().isEmpty());
    // This triple belongs to the stored cover, so the entry boxes have to give way also when no
    // new cover is made.
    enterNew(u"P1"_s, u"H7"_s, u"05/02/03"_s);
    entryShown(false);
    EXPECT_EQ(w(u"havala"_s)->text(), u"H7"_s);
}

TEST_F(TrustCoverTest, PrintStoresTheStatusAndHandsTheRemittanceOnAndDeleteAsksCodeThenBothRights) {
    // 550 paid against the 500 received by P1 gives a p_mande of 500 - 550 = -50. storedCover()
    // leaves these columns empty, so the figures come from the print.
    db::insertRow(db, u"zir_form_sabt_hazina"_s,
                  {{u"proje"_s, u"P1"_s}, {u"barname"_s, u"T1"_s}, {u"cod"_s, 1.0}, {u"mablag"_s, qint64(550)}});
    storedCover();
    open();
    click(u"printButton"_s);
    EXPECT_EQ(stored(u"p_daryafti || '/' || p_pardakhti || '/' || p_mande"_s), u"1/500/550/-50"_s);
    ASSERT_TRUE(printWindow);
    EXPECT_EQ(printWindow->opened.back().values.value(u"havala"_s).toString(), u"H7"_s);
    EXPECT_EQ(printWindow->opened.back().values.value(u"t_havala"_s).toString(), u"05/02/03"_s);

    asked.clear();
    // Two dialogs follow each other. The handler for the Yes question is set inside the first,
    // after accept(), because the code dialog's event loop ends only once this handler has
    // returned. The second handler is thus in place before the question appears.
    ui::testing::whenModalShown([](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        input->setTextValue(u"1234"_s);
        input->accept();
        ui::testing::whenModalShown(
            [](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
    });
    click(u"deleteButton"_s);
    EXPECT_EQ(asked, (QStringList{u"insert"_s, u"delet"_s}));
    EXPECT_EQ(stored(u"1"_s), u"0/1"_s); // the only cover can be deleted
}

TEST_F(TrustCoverTest, AfterEditAnotherProjectIsLookedUpOnEnterAndEnterFollowsTheOfficesOrder) {
    db::insertRow(db, u"atbar_ablagi"_s,
                  {{u"proje"_s, u"P2"_s},
                   {u"onvan_proje"_s, u"project two"_s},
                   {u"barname"_s, u"T2"_s},
                   {u"onvan_barname"_s, u"plan two"_s}});
    storedCover();
    open();
    click(u"editButton"_s);
    ui::testing::ModalCatcher catcher;
    // The old text is selected first, so the typed project replaces it instead of being added to
    // it.
    const auto retypeProject = [&](const QString &project) {
        w(u"DBEdit42"_s)->setFocus();
        w(u"DBEdit42"_s)->selectAll();
        typeText(w(u"DBEdit42"_s), project);
        QTest::keyClick(w(u"DBEdit42"_s), Qt::Key_Return);
    };
    retypeProject(u"P9"_s);
    EXPECT_EQ(catcher.texts(), QStringList{u"! قرارداد اين پروزه ثبت نشده است"_s});
    // An unknown project leaves the cover's plan as it was and keeps the focus in the box, so the
    // user can retype it at once.
    EXPECT_EQ(w(u"tarh"_s)->text(), u"T1"_s);
    EXPECT_EQ(window->focusWidget(), w(u"DBEdit42"_s));

    retypeProject(u"P2"_s);
    // Still only the message about P9: finding P2 raises none.
    EXPECT_EQ(catcher.texts().size(), 1);
    EXPECT_EQ(w(u"tarh"_s)->text(), u"T2"_s);
    EXPECT_EQ(w(u"onvan_tarh"_s)->text(), u"plan two"_s);
    EXPECT_EQ(w(u"DBEdit43"_s)->text(), u"project two"_s);

    // Remittance, date, amount, chapter, description, the deductions, the debt's title, then its amount.
    QStringList order{window->focusWidget()->objectName()};
    // Ten Returns after the starting box give eleven names. There are only ten different boxes, so
    // the last Return stays on bedehi, which is why the list ends with it twice.
    for (int step = 0; step < 10; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        order << window->focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{u"havala"_s, u"t_havala"_s, u"mablagh_havala_pardakhti"_s, u"fasl_pardakhti"_s,
                                  u"sharh_pardakht"_s, u"10_kosor_vajhe_zaman"_s, u"bime"_s, u"maliat"_s,
                                  u"onvan_bedehi"_s, u"bedehi"_s, u"bedehi"_s}));
    click(u"BitBtn16"_s);
    // The count is still 1: the edit moves the cover to P2 and its plan and makes no copy.
    EXPECT_EQ(stored(u"proje || '/' || tarh || '/' || onvan_tarh"_s), u"1/P2/T2/plan two"_s);
}

// The print finds a cover by its remittance number and date, so no cover is stored without its date: a save over an
// emptied date box, or of the browser's line that brings no date, asks for it by the box's name with the focus on it
// and writes nothing. A date typed with blanks around it is stored in its date-rule form, and the print finds it.
TEST_F(TrustCoverTest, NoCoverIsStoredWithoutItsDateAndEverySavedCoverIsFoundByThePrint) {
    storedCover();
    open();
    ui::testing::ModalCatcher catcher;
    const QString missing = u"«تاريخ» وارد نشده است"_s;
    // Both refused entries meet the inserted 05/02/03 and must leave it in place. The last one
    // loses its blanks and the first two digits of its year and is stored as 05/02/04.
    const struct {
        QString typed, stored; // stored empty: refused
    } cases[] = {{QString(), {}}, {u"   "_s, {}}, {u" 1405/02/04 "_s, u"05/02/04"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = stored(u"t_havala"_s);
        if (window->mode() == ui::RecordForm::Mode::View) window->run(ui::RecordForm::Command::Edit);
        QLineEdit *date = w(u"t_havala"_s);
        date->clear();
        date->setFocus();
        typeText(date, c.typed);
        w(u"havala"_s)->setFocus();
        catcher.seen.clear();
        click(u"BitBtn16"_s);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(catcher.texts(), QStringList{missing});
            EXPECT_EQ(window->focusWidget(), date);
            EXPECT_EQ(stored(u"t_havala"_s), before);
        } else {
            EXPECT_EQ(stored(u"t_havala"_s), u"1/"_s + c.stored) << catcher.texts().join(u'|').toStdString();
            EXPECT_EQ(SheetCoverPrint::load(db, SheetKind::Trust, u"H7"_s, c.stored).outcome,
                      SheetCoverPrintResult::Outcome::Found);
        }
    }
    // The browser's line of a project without a cover, with no remittance date: the cover stands filled in, waiting
    // for its date; nothing is stored until it is given.
    QSqlQuery(db).exec(u"DELETE FROM rokesh_amani"_s);
    // The row was deleted past the window, so its cursor has to read the table again before the
    // line arrives.
    window->recordCursor()->refresh();
    catcher.seen.clear();
    ui::OpenOptions line;
    line.values = {{linekeys::project, u"P1"_s},
                   {linekeys::remittance, u"H8"_s},
                   {linekeys::remittanceDate, QString()},
                   {linekeys::amount, u"400"_s}};
    // Handed to the window itself, as this fixture registers no factory for it. P1 has no cover
    // now that the table is empty, so the line begins one.
    window->applyOpenOptions(line);
    EXPECT_EQ(catcher.texts(), QStringList{missing});
    EXPECT_EQ(stored(u"1"_s), u"0/1"_s);
    EXPECT_EQ(window->focusWidget(), w(u"t_havala"_s));
    // The refusal left the cover filled in, so only the date is missing. After the save, H8,
    // 05/02/05 and the line's 400 are read back as one text.
    typeText(w(u"t_havala"_s), u"05/02/05"_s);
    click(u"BitBtn16"_s);
    EXPECT_EQ(stored(u"havala || t_havala || mablagh_havala_pardakhti"_s), u"1/H805/02/05400"_s);
}

// The deductions panel's cheques are read by what their columns hold when the cover is saved: a number as a code, a
// date in the "yyyy/mm/dd" form of the cheque date's completion; a date that is no date, left with the mouse, is
// refused naming its box and nothing is written.
TEST_F(TrustCoverTest, ChequeNumbersAndDatesLeftWithoutEnterAreReadOnSaving) {
    storedCover();
    open();
    click(u"deductionsButton"_s); // saves, leaving the cover shown
    window->run(ui::RecordForm::Command::Edit);
    ModalCatcher catcher;
    // The number has a blank before it and a right-to-left mark after it; both must go, leaving
    // 7788. The date has the right shape but a month 13.
    for (const auto &[box, text] :
         {std::pair{u"chek_bime"_s, u" ۷۷۸۸\u200F"_s}, std::pair{u"t_chek_bime"_s, u"99/13/01"_s}}) {
        w(box)->setFocus();
        typeText(w(box), text);
    }
    // The focus leaves without a Return, so the completion that Enter brings to a cheque date does
    // not run.
    w(u"sanad"_s)->setFocus();
    click(u"panelSaveButton"_s);
    ASSERT_EQ(catcher.texts().size(), 1);
    EXPECT_TRUE(catcher.texts().front().startsWith(u"«تاريخ چک بيمه»: «99/13/01»"_s))
        << catcher.texts().front().toStdString();
    EXPECT_EQ(window->focusWidget(), w(u"t_chek_bime"_s));
    // Even the good cheque number is not written: one refused box holds back the whole save.
    EXPECT_EQ(stored(u"coalesce(chek_bime, '-') || coalesce(t_chek_bime, '-')"_s), u"1/--"_s);

    w(u"t_chek_bime"_s)->clear();
    // A two-digit year is completed, 03 to 1403, while the 1399 of the other box is kept as typed.
    typeText(w(u"t_chek_bime"_s), u"۰۳/۰۲/۱۰"_s);
    w(u"t_chek_maliat"_s)->setFocus();
    typeText(w(u"t_chek_maliat"_s), u"1399/12/05"_s);
    w(u"sanad"_s)->setFocus();
    catcher.seen.clear();
    click(u"panelSaveButton"_s);
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
    // chek_bime was not typed again. The refused save left it in its box, and it is stored now as
    // 7788.
    EXPECT_EQ(stored(u"chek_bime || '|' || t_chek_bime || '|' || t_chek_maliat"_s), u"1/7788|1403/02/10|1399/12/05"_s);
}

TEST_F(TrustCoverTest, EnterInAChequeDateCompletesItAsTheContractualCoverDoesAndLeadsOn) {
    clock.setPersian(1405, 3, 9);
    storedCover();
    open();
    click(u"deductionsButton"_s);
    window->run(ui::RecordForm::Command::Edit);
    // "۰۵۱۲" is day 05 of month 12 and takes its year from the fiscal year 96: 1396/12/05. A lone
    // 7 takes year and month from the clock: 1405/03/07. The third case returns to the first box
    // and replaces its date, so 1405/03/09 is what the save at the end stores there.
    const struct {
        const char16_t *box, *typed, *completed, *next;
    } cases[] = {
        {u"t_chek_bime", u"۰۵۱۲", u"1396/12/05", u"chek_maliat"},         // day and month in the fiscal year
        {u"t_chek_maliat", u"7", u"1405/03/07", u"hesab_bime_shahrstan"}, // a day of today's month
        {u"t_chek_bime", u"", u"1405/03/09", u"chek_maliat"},             // empty: today
    };
    for (const auto &c : cases) {
        QLineEdit *box = w(QString::fromUtf16(c.box));
        box->setFocus();
        box->setText(QString::fromUtf16(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QString::fromUtf16(c.completed)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(window->focusWidget()->objectName(), QString::fromUtf16(c.next));
    }
    ModalCatcher catcher;
    click(u"panelSaveButton"_s);
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(u"t_chek_bime || '|' || t_chek_maliat"_s), u"1/1405/03/09|1405/03/07"_s);
}

TEST_F(TrustCoverTest, TheDeductionsPanelShowsTheStoredStatusInTheAmountFormat) {
    // p_pardakhti is left out and so NULL, beside a p_daryafti of 0: one must show as blank, the
    // other as 0. The p_takhsis figure has eighteen digits, beyond the 2^53 up to which a double
    // holds every integer, so passing through one would change its last digits.
    db::insertRow(db, u"rokesh_amani"_s,
                  {{u"proje"_s, u"P1"_s},
                   {u"tarh"_s, u"T1"_s},
                   {u"havala"_s, u"H7"_s},
                   {u"t_havala"_s, u"05/02/03"_s},
                   {u"manb"_s, u"P1"_s},
                   {u"p_atbar"_s, qint64(1234567)},
                   {u"p_takhsis"_s, qint64(-123456789012345678)},
                   {u"p_daryafti"_s, qint64(0)},
                   {u"p_mande"_s, qint64(-1000)}});
    open();
    ModalCatcher catcher;
    click(u"deductionsButton"_s);
    const struct {
        const char16_t *box, *shown;
    } cases[] = {
        {u"status_p_atbar", u"1,234,567"}, {u"status_p_takhsis", u"-123,456,789,012,345,678"},
        {u"status_p_daryafti", u"0"},      {u"status_p_pardakhti", u""}, // never computed
        {u"status_p_mande", u"-1,000"},
    };
    for (const auto &c : cases) {
        QLineEdit *box = w(QString::fromUtf16(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.box).toStdString();
    }
    // A negative remainder is written in dark red, which is read here from the box's palette.
    EXPECT_EQ(w(u"status_p_mande"_s)->palette().color(QPalette::Text), QColor(128, 0, 0));
}

// The boxes of the figures the cover stores show what the row holds: 0 as 0, nothing for a figure never stored.
TEST_F(TrustCoverTest, TheTotalsShowWhatTheRowHoldsZeroAsZero) {
    // The figures are inserted ready-made and nothing is typed, so the boxes have only the row to
    // go by. jam_kosorat is a stored 0 and must not be shown as blank.
    db::insertRow(db, u"rokesh_amani"_s,
                  {{u"proje"_s, u"P1"_s},
                   {u"tarh"_s, u"T1"_s},
                   {u"havala"_s, u"H7"_s},
                   {u"t_havala"_s, u"05/02/03"_s},
                   {u"mablagh_havala_pardakhti"_s, qint64(120000000)},
                   {u"jam_kosorat"_s, qint64(0)},
                   {u"mablagh_ghabel_pardakht"_s, qint64(120000000)},
                   {u"jam"_s, qint64(120000000)}});
    open();
    for (const auto &[box, shown] : {std::pair{u"jam_kosorat"_s, u"0"_s}, std::pair{u"jam"_s, u"120,000,000"_s},
                                     std::pair{u"mablagh_ghabel_pardakht"_s, u"120,000,000"_s}}) {
        EXPECT_EQ(w(box)->text(), shown) << box.toStdString();
        EXPECT_FALSE(w(box)->isEnabled()) << box.toStdString(); // never typed
    }
}
