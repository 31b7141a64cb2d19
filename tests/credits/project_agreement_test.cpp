#include "basedata/pick_lists/pick_list_registration.h"
#include "common/amount.h"
#include "credits/search/credit_searches.h"
#include "credits/credit_texts.h"
#include "credits/project_agreement/project_agreement_window.h"

#include "credit_window_fixture.h"
#include "keyed_amounts.h"
#include "db/record_cursor.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/data_grid.h"
#include "ui/pick_list_dialog.h"
#include "ui/print_report.h"
#include "waits.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace vartash;
using credits::ProjectAgreementWindow;
using vartash::ui::testing::child;
namespace texts = credits::texts;

namespace {

class Agreement : public credits_test::CreditWindows {
protected:
    void SetUp() override {
        CreditWindows::SetUp();
        insert(u"Tarh"_s, {{u"tarh"_s, u"12"_s}, {u"Nam"_s, u"راه سازی"_s}});
        insert(u"Tarh"_s, {{u"tarh"_s, u"15"_s}, {u"Nam"_s, u"آبرسانی"_s}});
        insert(u"Manb"_s, {{u"Cod"_s, 3}, {u"Manb"_s, u"ملی"_s}});
        insert(u"list_proje"_s, {{u"cod_proje"_s, u"101"_s}, {u"onvan_proje"_s, u"جاده"_s}, {u"shahrstan"_s, u"بم"_s}});
        insert(u"list_proje"_s, {{u"cod_proje"_s, u"102"_s}, {u"onvan_proje"_s, u"پل"_s}, {u"shahrstan"_s, u"زرند"_s}});
        project(u"101"_s, u"12"_s, u"3"_s,
                {{u"onvan_barname"_s, u"راه سازی"_s}, {u"atbar1"_s, 100}, {u"jam_atabr"_s, 100}});
        project(u"102"_s, u"12"_s, u"3"_s,
                {{u"onvan_barname"_s, u"راه سازی"_s}, {u"atbar1"_s, 250}, {u"jam_atabr"_s, 250}});
    }

    ProjectAgreementWindow *open(const QString &name = credits::kAgreementName) {
        registry->open(name);
        auto *window = registry->windowAs<ProjectAgreementWindow>(name);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        return window;
    }

    void key(QWidget *window, int key) {
        // Window shortcuts are matched against the active window, which a closed message box may have left.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        QTest::keyClick(window, Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }

    void enter(QWidget *window, const QString &field, const QString &text) {
        type(window, field, text);
        QTest::keyClick(child<QLineEdit>(window, field), Qt::Key_Return);
    }

    // Types a key into the entry fields, Enter after each.
    void enterKey(QWidget *window, const QString &project, const QString &plan, const QString &sourceField,
                  const QString &source) {
        enter(window, u"Edit14"_s, project);
        enter(window, u"Edit19"_s, plan);
        enter(window, sourceField, source);
    }

    QString shown(QWidget *window, const QString &field) { return child<QLineEdit>(window, field)->text(); }
};

TEST_F(Agreement, newRowEntryShowsAnExistingKeyOrAppendsANewOneWithTitlesAndCounty) {
    ProjectAgreementWindow *w = open();
    EXPECT_EQ(child<QLabel>(w, u"Label94"_s)->text(), u"2"_s);
    EXPECT_EQ(shown(w, u"Edit12"_s), u"350"_s);

    key(w, Qt::Key_F5);
    EXPECT_EQ(w->entry(), ProjectAgreementWindow::Entry::NewRow);
    EXPECT_TRUE(child<QLineEdit>(w, u"Edit25"_s)->isVisible());
    enter(w, u"Edit14"_s, u"102"_s);
    EXPECT_TRUE(child<QCheckBox>(w, u"CheckBox1"_s)->isChecked());
    enter(w, u"Edit19"_s, u"12"_s);
    enter(w, u"Edit25"_s, u"3"_s);
    EXPECT_EQ(w->entry(), ProjectAgreementWindow::Entry::None);
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"102"_s);
    EXPECT_EQ(w->mode(), ui::RecordForm::Mode::View);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 2);

    key(w, Qt::Key_F5);
    enterKey(w, u"101"_s, u"15"_s, u"Edit25"_s, u"3"_s);
    EXPECT_EQ(w->mode(), ui::RecordForm::Mode::Edit);
    EXPECT_EQ(shown(w, u"DBEdit3"_s), u"آبرسانی"_s);
    EXPECT_EQ(shown(w, u"DBEdit4"_s), u"ملی"_s);
    EXPECT_EQ(shown(w, u"DBEdit7"_s), u"جاده"_s);
    type(w, u"atbar2"_s, u"700"_s);
    key(w, Qt::Key_F2);
    const auto saved = rows(u"atbar_ablagi"_s, u"barname = '15'"_s);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].value(u"shahrstan"_s).toString(), u"بم"_s);
    EXPECT_EQ(saved[0].value(u"jam_atabr"_s).toLongLong(), 700);
    EXPECT_EQ(saved[0].value(u"user_sabt"_s).toString(), credits_test::kUser);
    EXPECT_EQ(saved[0].value(u"date_sabt"_s).toString().trimmed(), u"1405/03/15"_s);

    // An unknown code: cleared, and the user told.
    key(w, Qt::Key_F5);
    enter(w, u"Edit14"_s, u"999"_s);
    enter(w, u"Edit19"_s, u"12"_s);
    answerInOrder({ok()});
    enter(w, u"Edit25"_s, u"3"_s);
    EXPECT_EQ(said, std::vector<QString>{texts::kNoSuchRecord});
    EXPECT_EQ(shown(w, u"DBEdit6"_s), QString());
}

TEST_F(Agreement, pickButtonsAskTheListsAndASourceChosenCompletesTheNewRow) {
    for (const QString &list : {u"TForm9"_s, u"TForm10"_s})
        registry->registerWindow(list, [this, list](ui::WindowRegistry &) -> QWidget * {
            ui::WindowContext over;
            over.databaseOverride = [this](db::DatabaseRole, const QString &) { return db; };
            return basedata::createPickList(list, over);
        });
    // Chooses the row of a code in the list that comes up.
    const auto choose = [](const QString &code) {
        ui::testing::whenModalShown([code](QWidget *modal) {
            auto *list = qobject_cast<ui::PickListDialog *>(modal);
            ASSERT_TRUE(list);
            const int row = list->cursor()->find({{list->definition().codeColumn, code}});
            ASSERT_GE(row, 0) << code.toStdString();
            list->grid()->setCurrentRow(row);
            list->findChild<QPushButton *>(u"BitBtn1"_s)->click();
        });
    };
    ProjectAgreementWindow *w = open();
    key(w, Qt::Key_F5);
    enter(w, u"Edit14"_s, u"102"_s);
    choose(u"15"_s);
    child<QPushButton>(w, u"BitBtn12"_s)->click();
    EXPECT_EQ(shown(w, u"Edit19"_s), u"15"_s);
    QTest::keyClick(child<QLineEdit>(w, u"Edit19"_s), Qt::Key_Return);
    choose(u"3"_s);
    child<QPushButton>(w, u"BitBtn13"_s)->click();
    // The source completed the entry: a new row with the picked key and its titles.
    EXPECT_EQ(w->recordCursor()->text(u"barname"_s), u"15"_s);
    EXPECT_EQ(w->recordCursor()->text(u"cod_manb"_s), u"3"_s);
    EXPECT_EQ(shown(w, u"DBEdit2"_s), u"3"_s);
    EXPECT_EQ(shown(w, u"DBEdit4"_s), u"ملی"_s);
    EXPECT_EQ(shown(w, u"DBEdit3"_s), u"آبرسانی"_s);
    key(w, Qt::Key_F2);
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = ? AND barname = ?"_s, {u"102"_s, u"15"_s}).size(), 1);
}

TEST_F(Agreement, findShowsTheRowOrSaysThereIsNone) {
    ProjectAgreementWindow *w = open();
    key(w, Qt::Key_F9);
    enterKey(w, u"102"_s, u"12"_s, u"Edit7"_s, u"3"_s);
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"102"_s);
    EXPECT_TRUE(child<QLineEdit>(w, u"DBEdit6"_s)->isVisible());
    // A source typed with a leading zero in Persian digits is the source it reads as.
    key(w, Qt::Key_F9);
    enterKey(w, u"102"_s, u"12"_s, u"Edit7"_s, u"۰۳"_s);
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"102"_s);
    EXPECT_EQ(w->entry(), ProjectAgreementWindow::Entry::None);

    key(w, Qt::Key_F9);
    enter(w, u"Edit14"_s, u"102"_s);
    enter(w, u"Edit19"_s, u"15"_s);
    answerInOrder({ok()});
    enter(w, u"Edit7"_s, u"3"_s);
    EXPECT_EQ(said, std::vector<QString>{texts::kFindNotFound});
    EXPECT_EQ(w->entry(), ProjectAgreementWindow::Entry::Find);
    EXPECT_EQ(shown(w, u"Edit14"_s), QString());
}

TEST_F(Agreement, saveRefusesAnEmptyKeyAndAKeyHeldByAnotherRowEvenOneSavedMeanwhile) {
    ProjectAgreementWindow *w = open();
    key(w, Qt::Key_F6);
    type(w, u"DBEdit1"_s, QString());
    answerInOrder({ok()});
    key(w, Qt::Key_F2);
    EXPECT_EQ(said.back(), texts::kFillIn);

    // The second row's key.
    type(w, u"DBEdit1"_s, u"12"_s);
    type(w, u"DBEdit6"_s, u"102"_s);
    answerInOrder({ok()});
    key(w, Qt::Key_F2);
    EXPECT_EQ(said.back(), texts::kKeyTakenOnSave);
    EXPECT_EQ(shown(w, u"DBEdit6"_s), u"101"_s);
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = '102'"_s).size(), 1);

    // Its own key always saves.
    type(w, u"atbar3"_s, u"5"_s);
    key(w, Qt::Key_F2);
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = '101'"_s).value(0).value(u"atbar3"_s).toLongLong(), 5);

    // A key another workstation saved after the window was shown.
    project(u"103"_s, u"12"_s, u"3"_s);
    type(w, u"DBEdit6"_s, u"103"_s);
    answerInOrder({ok()});
    key(w, Qt::Key_F2);
    EXPECT_EQ(said.back(), texts::kKeyTakenOnSave);
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = '103'"_s).size(), 1);
}

TEST_F(Agreement, notesCountInTheCreditTotalOnlyAsAWholeNumber) {
    ProjectAgreementWindow *w = open();
    key(w, Qt::Key_F6);
    type(w, u"atbar1"_s, QString());
    const struct {
        QString notes, shown;
    } cases[] = {{u"250000"_s, u"250,000"_s}, {u"abc"_s, u"0"_s},          {u"250,000"_s, u"0"_s},
                 {u"۲۵۰۰۰۰"_s, u"250,000"_s}, {u"٢٥٠٠٠٠"_s, u"250,000"_s}, {u"250000"_s, u"250,000"_s}};
    for (const auto &c : cases) {
        type(w, u"DBEdit5"_s, c.notes);
        EXPECT_EQ(shown(w, u"Edit3"_s), c.shown) << c.notes.toStdString();
    }
    key(w, Qt::Key_F2);
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = '101'"_s).value(0).value(u"jam_atabr"_s).toString(), u"250000"_s);
    EXPECT_EQ(shown(w, u"Edit12"_s), u"250,250"_s);
}

// Ten chapters of eighteen digits pass 64 bits together: the total shows its exact digits and the save is
// refused naming it, the stored row unchanged.
TEST_F(Agreement, aCreditTotalPastTheRangeIsShownExactlyAndRefusesTheSave) {
    ProjectAgreementWindow *w = open();
    key(w, Qt::Key_F6);
    const QVariant stored = rows(u"atbar_ablagi"_s, u"proje = '101'"_s).value(0).value(u"jam_atabr"_s);
    for (int slot = 1; slot <= 10; ++slot) type(w, u"atbar%1"_s.arg(slot), u"999999999999999999"_s);
    EXPECT_EQ(shown(w, u"Edit3"_s), u"9,999,999,999,999,999,990"_s);
    answerInOrder({ok()});
    key(w, Qt::Key_F2);
    EXPECT_TRUE(said.back().contains(texts::kColCreditTotal) && said.back().contains(u"9,999,999,999,999,999,990"_s))
        << said.back().toStdString();
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = '101'"_s).value(0).value(u"jam_atabr"_s), stored);
}

// The credit, allocation and received of a chapter keep every key typed, a 0 before other digits too: the amount
// rule stores the text as its number or refuses it, naming which of the three and which chapter, with nothing stored.
TEST_F(Agreement, amountsTypedKeyByKeyAreStoredOrRefusedByTheBoxesOwnNames) {
    ProjectAgreementWindow *w = open();
    ui::testing::ModalCatcher catcher;
    const auto stored = [this](const QString &column) {
        return rows(u"atbar_ablagi"_s, u"proje = '101'"_s).value(0).value(column);
    };
    for (int kind = 0; kind < 3; ++kind) {
        const QString column = QStringList{u"atbar4"_s, u"takhsis4"_s, u"daryafti4"_s}.at(kind);
        for (const vartash::testing::KeyedAmount &c : vartash::testing::kKeyedAmounts) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE((column + u' ' + typed).toStdString());
            const QVariant before = stored(column);
            if (w->mode() == ui::RecordForm::Mode::View) key(w, Qt::Key_F6);
            type(w, column, typed);
            catcher.seen.clear();
            key(w, Qt::Key_F2);
            vartash::testing::expectKeyedOutcome(c, texts::kindHead(kind) + u" فصل 20100"_s, catcher.texts(), before,
                                                 stored(column));
        }
    }
}

TEST_F(Agreement, upAndDownWalkTheKeyFieldsAndTheColumnsOfAmounts) {
    ProjectAgreementWindow *w = open();
    key(w, Qt::Key_F6);
    ASSERT_EQ(w->mode(), ui::RecordForm::Mode::Edit);
    const struct {
        const char *from;
        int key;
        const char *to; // the field that has the focus afterwards
    } moves[] = {
        {"DBEdit6", Qt::Key_Down, "DBEdit1"},     {"DBEdit1", Qt::Key_Down, "DBEdit2"},
        {"DBEdit2", Qt::Key_Down, "atbar1"},      {"atbar1", Qt::Key_Up, "DBEdit2"},
        {"DBEdit2", Qt::Key_Up, "DBEdit1"},       {"DBEdit1", Qt::Key_Up, "DBEdit6"},
        {"DBEdit6", Qt::Key_Up, "DBEdit6"},       {"takhsis1", Qt::Key_Down, "takhsis2"},
        {"takhsis1", Qt::Key_Up, "DBEdit2"},      {"daryafti5", Qt::Key_Up, "daryafti4"},
        {"daryafti5", Qt::Key_Down, "daryafti6"}, {"atbar10", Qt::Key_Down, "DBEdit5"},
        {"daryafti10", Qt::Key_Down, "DBEdit5"},  {"DBEdit5", Qt::Key_Up, "atbar10"},
        {"DBEdit5", Qt::Key_Down, "DBEdit5"},
    };
    for (const auto &move : moves) {
        auto *from = child<QLineEdit>(w, QString::fromLatin1(move.from));
        from->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), from) << move.from;
        QTest::keyClick(from, Qt::Key(move.key));
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(w, QString::fromLatin1(move.to)))
            << move.from << (move.key == Qt::Key_Down ? " down" : " up");
    }
}

TEST_F(Agreement, theSearchsConversionAsksTheCodeThenCopiesThePlansCreditIntoItsAllocation) {
    ProjectAgreementWindow *w = open();
    child<QPushButton>(w, u"BitBtn14"_s)->click();
    auto *search = registry->windowAs<QWidget>(credits::kProjectSearchName);
    ASSERT_TRUE(search && search->isVisible());
    auto *convert = child<QPushButton>(search, u"BitBtn1"_s);
    ASSERT_TRUE(convert->isVisible());
    EXPECT_EQ(convert->text(), texts::kConvertButton);

    // A wrong code stops without a word and without the conversion window.
    answerInOrder({typeCode(u"0000"_s)});
    convert->click();
    EXPECT_EQ(said.size(), 1u);
    EXPECT_FALSE(registry->isBuilt(credits::kConversionName));

    said.clear();
    const credits_test::Answer convertPlan = [](QWidget *conversion) {
        ASSERT_EQ(conversion->objectName(), u"TForm130"_s);
        child<QLineEdit>(conversion, u"Edit1"_s)->setText(u"12"_s);
        child<QLineEdit>(conversion, u"Edit2"_s)->setText(u"3"_s);
        child<QAbstractButton>(conversion, u"RadioButton1"_s)->click();
        child<QAbstractButton>(conversion, u"BitBtn1"_s)->click();
        qobject_cast<QDialog *>(conversion)->reject();
    };
    answerInOrder({typeCode(vartash::testing::confirmationCode()), convertPlan, ok()});
    convert->click();
    EXPECT_EQ(said, (std::vector<QString>{said.front(), u"TForm130"_s, texts::kTransferDone}));
    const auto converted = rows(u"atbar_ablagi"_s, u"barname = '12'"_s); // 101, then 102
    ASSERT_EQ(converted.size(), 2);
    EXPECT_EQ(converted[0].value(u"takhsis1"_s).toLongLong(), 100);
    EXPECT_EQ(converted[1].value(u"takhsis1"_s).toLongLong(), 250);
    EXPECT_EQ(converted[1].value(u"jam_tajhsis"_s).toLongLong(), 250);
}

TEST_F(Agreement, movesStopAtTheEndsDeleteNeedsItsRightAndTheOnlyRowCanGo) {
    ProjectAgreementWindow *w = open();
    answerInOrder({ok()});
    key(w, Qt::Key_F4);
    EXPECT_EQ(said.back(), texts::kAtFirst);
    key(w, Qt::Key_F3);
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"102"_s);
    answerInOrder({ok()});
    key(w, Qt::Key_F3);
    EXPECT_EQ(said.back(), texts::kAtLast);

    signIn(u"true"_s, u"false"_s);
    key(w, Qt::Key_F6);
    answerInOrder({typeCode(vartash::testing::confirmationCode()), ok()});
    key(w, Qt::Key_F7);
    EXPECT_EQ(said.back(), ui::kAccessRestrictedName);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 2);

    signIn(u"true"_s, u"true"_s);
    for (int left : {1, 0}) {
        key(w, Qt::Key_F6);
        answerInOrder({typeCode(vartash::testing::confirmationCode()), press(QMessageBox::Yes)});
        key(w, Qt::Key_F7);
        EXPECT_EQ(count(u"atbar_ablagi"_s), left);
    }
}

// Every way out of the agreement, in both its variants (the Esc key, the exit button «خروج Esc», the window's close),
// rolls the stored project rows up into their plan rows: the plan rows read back are the same whichever way was
// taken, and a project row without a project is cleaned up first.
TEST_F(Agreement, everyWayOutRollsTheProjectRowsUpAlike) {
    insert(u"atbar_ablagi"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"atbar1"_s, 5}});
    const struct Way {
        const char *name;
        std::function<void(ProjectAgreementWindow *)> leave;
    } ways[] = {
        {"Esc", [this](ProjectAgreementWindow *w) { key(w, Qt::Key_Escape); }},
        {"exit button", [](ProjectAgreementWindow *w) { child<QPushButton>(w, u"BitBtn10"_s)->click(); }},
        {"window close", [](ProjectAgreementWindow *w) { w->close(); }},
    };
    qint64 credit = 100;
    for (const QString &name : {credits::kAgreementName, credits::kPaidAgreementName}) {
        for (const Way &way : ways) {
            SCOPED_TRACE((name + u' ' + QLatin1String(way.name)).toStdString());
            // A figure stored since the last roll-up, and plan rows that do not show it yet.
            credit += 10;
            db::updateWhere(db, u"atbar_ablagi"_s, {{u"atbar1"_s, credit}, {u"jam_atabr"_s, credit}},
                            db::Condition::equals(u"proje"_s, u"101"_s));
            QSqlQuery(db).exec(u"DELETE FROM sabt_takhsis"_s);
            ProjectAgreementWindow *w = open(name);
            way.leave(w);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(count(u"atbar_ablagi"_s), 2);
            const auto plans = rows(u"sabt_takhsis"_s);
            ASSERT_EQ(plans.size(), 1);
            EXPECT_EQ(plans[0].value(u"atbar1"_s).toLongLong(), credit + 250);
            EXPECT_EQ(plans[0].value(u"jam_atabr"_s).toLongLong(), credit + 250);
        }
    }
}

// The plan totals read each stored total as its whole number, as every figure of stored amounts does: a fraction
// counts 0 (and no longer makes the whole sum a fraction shown as nothing), a text with separators or Persian digits
// its number. A sum past the column's 18 digits is refused by name and shown as nothing; so is the exit's roll-up,
// which then writes nothing and keeps the window open.
TEST_F(Agreement, planTotalsReadStoredTotalsAsWholeNumbersAndRefuseASumPastTheColumn) {
    project(u"103"_s, u"12"_s, u"3"_s, {{u"jam_atabr"_s, 0.6}});
    project(u"104"_s, u"12"_s, u"3"_s, {{u"jam_atabr"_s, u"1,000"_s}, {u"jam_daryafti"_s, u"۱۲۳"_s}});
    for (const QString &code : {u"105"_s, u"106"_s})
        project(code, u"15"_s, u"3"_s,
                {{u"takhsis1"_s, Q_INT64_C(600000000000000000)}, {u"jam_tajhsis"_s, Q_INT64_C(600000000000000000)}});
    ProjectAgreementWindow *w = open();
    EXPECT_EQ(shown(w, u"Edit12"_s), u"1,350"_s);
    EXPECT_EQ(shown(w, u"Edit8"_s), u"123"_s);

    answerInOrder({ok()});
    key(w, (Qt::SHIFT | Qt::Key_F4).toCombined());
    ASSERT_EQ(w->recordCursor()->text(u"proje"_s), u"106"_s);
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(said.back().startsWith(u"جمع کل تخصيص پروژه هاي توزيع شده طرح «15» منبع «3» از 18 رقم"_s))
        << said.back().toStdString();
    for (const QString &total : {u"Edit12"_s, u"Edit10"_s, u"Edit8"_s}) EXPECT_TRUE(shown(w, total).isEmpty());

    const auto before = rows(u"atbar_ablagi"_s);
    said.clear();
    answerInOrder({ok()});
    child<QPushButton>(w, u"BitBtn10"_s)->click();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.back().startsWith(u"جمع تخصيص فصل 10100 پروژه هاي طرح «15» منبع «3»"_s))
        << said.back().toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count(u"sabt_takhsis"_s), 0);
    EXPECT_EQ(rows(u"atbar_ablagi"_s), before);
}

// A plan's projects paid twice and taken back once: the distributed totals pass 64 bits on the way but fit the
// column at the end, and the window shows them whole, without a warning.
TEST_F(Agreement, planTotalsThatPass64BitsOnTheWayAreShownWhole) {
    const qint64 paid = Q_INT64_C(5000000000000000000), takenBack = Q_INT64_C(-9200000000000000000);
    for (const auto &[code, amount] :
         {std::pair{u"103"_s, paid}, std::pair{u"104"_s, paid}, std::pair{u"105"_s, takenBack}})
        project(code, u"15"_s, u"3"_s,
                {{u"jam_atabr"_s, amount}, {u"jam_tajhsis"_s, amount}, {u"jam_daryafti"_s, amount}});
    ProjectAgreementWindow *w = open();
    key(w, (Qt::SHIFT | Qt::Key_F4).toCombined());
    ASSERT_EQ(w->recordCursor()->text(u"proje"_s), u"105"_s);
    for (const QString &total : {u"Edit12"_s, u"Edit10"_s, u"Edit8"_s})
        EXPECT_EQ(shown(w, total), u"800,000,000,000,000,000"_s) << total.toStdString();
    EXPECT_TRUE(said.empty());
}

TEST_F(Agreement, theSheetRendersToPdfWithItsHeadsAndTotal) {
    organisationNamed(u"اداره كل"_s);
    report::ReportDocument printed;
    // The preview is replaced so the test sees what would be printed.
    ui::setReportPresenter([&printed](const report::ReportTemplate &sheet, const report::ReportData &data, QWidget *) {
        printed = report::layoutReport(sheet, data);
    });
    ProjectAgreementWindow *w = open();
    child<QPushButton>(w, u"BitBtn15"_s)->click();
    QStringList texts;
    for (const report::ReportPage &page : printed.pages)
        for (const report::PageElement &element : page.elements)
            if (element.kind == report::PageElement::Text) texts << element.text;
    for (const QString &expected :
         {texts::kPrintHeadChapterCode, texts::kHeadTitle, texts::kHeadCredit, texts::kPrintTotal,
          texts::kAgreementPrintout, u"10100"_s, u"اداره كل"_s, u"راه سازی"_s, u"101"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    EXPECT_GE(texts.count(u"100"_s), 2); // slot 1 and the total
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(report::exportPdf(printed, dir.filePath(u"agreement.pdf"_s), &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath(u"agreement.pdf"_s)).size(), 1000);
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"101"_s);
    ui::setReportPresenter({});
}

class PaidAgreement : public Agreement {
protected:
    // The plan-and-source sum is read on a connection of its own, which must see the test's rows.
    PaidAgreement() { onDisk = true; }

    void askPlanPaidSum(ProjectAgreementWindow *w) {
        QTest::mouseClick(child<QLabel>(w, u"Label24"_s), Qt::LeftButton);
    }

    // The plan-and-source sum once its background read is over.
    QString planPaidSum(ProjectAgreementWindow *w) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->computingPlanPaidSum(); }, vartash::testing::kFaultBoundMs));
        return shown(w, u"Edit37"_s);
    }

    bool gaugeShown(ProjectAgreementWindow *w) {
        return child<QProgressBar>(w, u"PlanPaidGauge"_s)->isVisible() &&
               child<QPushButton>(w, u"PlanPaidCancel"_s)->isVisible();
    }

    void line(const QString &project, const QString &plan, const QString &chapter, double code, qint64 amount) {
        insert(u"zir_form_sabt_hazina"_s, {{u"proje"_s, project},
                                           {u"manb"_s, u"3"_s},
                                           {u"barname"_s, plan},
                                           {u"riz_fasl"_s, chapter},
                                           {u"cod"_s, code},
                                           {u"mablag"_s, amount}});
    }
};

// Opening computes the row on screen only; a row keeps the figures of the moment it was first shown.
TEST_F(PaidAgreement, thePaidColumnIsComputedForTheRowOnScreenWhenItIsFirstShown) {
    line(u"101"_s, u"12"_s, u"10100"_s, 18, 1000);
    line(u"101"_s, u"12"_s, u"10100"_s, 19, 400);
    line(u"101"_s, u"77"_s, u"10200"_s, 1, 50);    // another plan counts
    line(u"101"_s, u"12"_s, u"40100"_s, 1, 9000);  // no cell for this chapter
    line(u"101"_s, u"12"_s, QString(), 1, 30);     // only in the plan-and-source sum
    line(u"102"_s, u"12"_s, u"20100"_s, 176, 500); // deducted: negative
    ProjectAgreementWindow *w = open(credits::kPaidAgreementName);
    EXPECT_EQ(w->paidFigures().computedRows(), 1);
    EXPECT_EQ(shown(w, u"Edit26"_s), u"600"_s);
    EXPECT_EQ(shown(w, u"Edit27"_s), u"50"_s);
    EXPECT_EQ(shown(w, u"Edit31"_s), QString());
    EXPECT_EQ(shown(w, u"Edit32"_s), QString());
    EXPECT_EQ(shown(w, u"Edit36"_s), u"650"_s);
    EXPECT_EQ(shown(w, u"Edit37"_s), QString());
    askPlanPaidSum(w);
    EXPECT_EQ(planPaidSum(w), u"9,130"_s); // 1000 - 400 + 9000 + 30 - 500: plan 12 only

    line(u"102"_s, u"12"_s, u"20100"_s, 18, 7000); // before its row is first shown: counted
    line(u"101"_s, u"12"_s, u"10100"_s, 18, 5);    // after its row was shown: not until the window opens again
    key(w, Qt::Key_F3);
    EXPECT_EQ(shown(w, u"Edit29"_s), u"6,500"_s);
    EXPECT_EQ(shown(w, u"Edit36"_s), u"6,500"_s);
    EXPECT_EQ(shown(w, u"Edit37"_s), QString());
    key(w, Qt::Key_F4);
    EXPECT_EQ(shown(w, u"Edit36"_s), u"650"_s);

    key(w, Qt::Key_Escape);
    w = open(credits::kPaidAgreementName);
    EXPECT_EQ(shown(w, u"Edit36"_s), u"655"_s);
}

// The paid figures are worked out for display: in view and in edit no key changes them, so a save has nothing of
// theirs to drop.
TEST_F(PaidAgreement, thePaidBoxesTakeNoTypingInViewOrEdit) {
    line(u"101"_s, u"12"_s, u"10100"_s, 18, 1000);
    ProjectAgreementWindow *w = open(credits::kPaidAgreementName);
    ui::testing::ModalCatcher catcher;
    QStringList paidBoxes{u"Edit36"_s, u"Edit37"_s};
    for (int cell = 26; cell <= 35; ++cell) paidBoxes << u"Edit%1"_s.arg(cell);
    for (const bool editing : {false, true}) {
        if (editing) key(w, Qt::Key_F6);
        for (const QString &name : paidBoxes) {
            SCOPED_TRACE(name.toStdString() + (editing ? " in edit" : " in view"));
            auto *box = child<QLineEdit>(w, name);
            EXPECT_TRUE(box->isReadOnly());
            const QString shownBefore = box->text();
            box->setFocus();
            ui::testing::typeText(box, u"777"_s);
            EXPECT_EQ(box->text(), shownBefore);
        }
    }
    key(w, Qt::Key_F2);
    EXPECT_EQ(shown(w, u"Edit26"_s), u"1,000"_s);
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
}

// The plan-and-source sum reads the whole plan in the background: a cancel, or a move to another row, drops it and
// leaves the window working; a run left to finish shows what the synchronous computation gives.
TEST_F(PaidAgreement, thePlanPaidSumIsReadInTheBackgroundAndCanBeCancelled) {
    line(u"101"_s, u"12"_s, u"10100"_s, 18, 4'000'000'000'000);
    line(u"102"_s, u"12"_s, u"20100"_s, 1, 250);
    line(u"102"_s, u"12"_s, u"20100"_s, 176, 20);
    line(u"101"_s, u"15"_s, u"10100"_s, 18, 70); // another plan
    ProjectAgreementWindow *w = open(credits::kPaidAgreementName);
    EXPECT_FALSE(gaugeShown(w));

    askPlanPaidSum(w);
    EXPECT_TRUE(w->computingPlanPaidSum());
    EXPECT_TRUE(gaugeShown(w));
    child<QPushButton>(w, u"PlanPaidCancel"_s)->click();
    EXPECT_FALSE(w->computingPlanPaidSum());
    EXPECT_FALSE(gaugeShown(w));
    // The cancelled read ends; its figure must not land.
    EXPECT_TRUE(vartash::testing::waitUntil([w] { return !w->planPaidReadLeft(); }));
    EXPECT_EQ(shown(w, u"Edit37"_s), QString());

    askPlanPaidSum(w);
    key(w, Qt::Key_F3); // moving on drops the sum of the row left behind
    EXPECT_FALSE(gaugeShown(w));
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"102"_s);
    EXPECT_EQ(shown(w, u"Edit36"_s), u"230"_s);
    EXPECT_TRUE(vartash::testing::waitUntil([w] { return !w->planPaidReadLeft(); }));
    EXPECT_EQ(shown(w, u"Edit37"_s), QString());

    qint64 synchronous = 0;
    QString error;
    ASSERT_TRUE(credits::planSourcePaid(db, u"12"_s, u"3"_s, &synchronous, &error)) << error.toStdString();
    EXPECT_EQ(synchronous, 4'000'000'000'230);
    askPlanPaidSum(w);
    EXPECT_EQ(planPaidSum(w), formatAmount(synchronous, u"#,"));
    EXPECT_FALSE(gaugeShown(w));
}

TEST_F(PaidAgreement, theSearchBringsARowBackAndThePaidColumnFollows) {
    line(u"102"_s, u"12"_s, u"60100"_s, 14, 300);
    ProjectAgreementWindow *w = open(credits::kPaidAgreementName);
    child<QPushButton>(w, u"BitBtn14"_s)->click();
    auto *search = registry->windowAs<ui::SearchWindow>(credits::kProjectSearchName);
    ASSERT_TRUE(search->isVisible());
    EXPECT_EQ(search->currentMode(), credits::kSearchForPaidAgreement);
    ASSERT_TRUE(search->cursor()->locate(u"proje"_s, u"102"_s));
    child<QPushButton>(search, u"BitBtn3"_s)->click();
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(w->recordCursor()->text(u"proje"_s), u"102"_s);
    EXPECT_EQ(shown(w, u"Edit33"_s), u"300"_s);
}

} // namespace

// The totals are rows of the amounts' grid: each stands under its column, in the window with the paid column and in
// the one without, as opened and made narrower.
TEST_F(PaidAgreement, theTotalsStandUnderTheirAmountColumns) {
    struct Case {
        QString window;
        QList<QPair<QString, QStringList>> columns; // the first chapter's amount, and the totals under it
    };
    const QList<QPair<QString, QStringList>> amounts{{u"atbar1"_s, {u"Edit3"_s, u"Edit12"_s}},
                                                     {u"takhsis1"_s, {u"Edit4"_s, u"Edit10"_s}},
                                                     {u"daryafti1"_s, {u"Edit5"_s, u"Edit8"_s}}};
    const QList<Case> cases{{credits::kAgreementName, amounts},
                            {credits::kPaidAgreementName,
                             amounts + QList<QPair<QString, QStringList>>{{u"Edit26"_s, {u"Edit36"_s, u"Edit37"_s}}}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        ProjectAgreementWindow *w = open(c.window);
        for (const int narrower : {0, 200}) {
            if (narrower) w->resize(w->width() - narrower, w->height());
            QCoreApplication::processEvents();
            for (const auto &[amount, totals] : c.columns) {
                const QWidget *cell = child<QWidget>(w, amount);
                for (const QString &total : totals) {
                    const QWidget *box = child<QWidget>(w, total);
                    EXPECT_EQ(box->mapToGlobal(QPoint(0, 0)).x(), cell->mapToGlobal(QPoint(0, 0)).x())
                        << total.toStdString() << " under " << amount.toStdString();
                    EXPECT_EQ(box->width(), cell->width()) << total.toStdString();
                }
            }
        }
        w->close();
    }
}
