// The contractual cover window driven as a user would, headless, on a per-year and a contracts file.
#include "common/amount.h"
#include "common/amount_words.h"
#include "cover_fixture.h"
#include "keyed_amounts.h"
#include "covers/contractual/contractual_cover_window.h"
#include "covers/contractual_cover_print.h"
#include "covers/clearance/clearance_window.h"
#include "covers/contractual/cover_texts.h"
#include "covers/deduction_letters/deduction_letters_window.h"
#include "covers/contractual/previous_work.h"
#include "db/schema.h"
#include "schema_file.h"
#include "signed_in_session.h"
#include "ui/kit_texts.h"
#include "ui/notices.h"
#include "ui/wheel_guard.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;
using vartash::ui::testing::typeText;
using vartash::ui::testing::whenModalShown;

class CoverWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        ++n;
        yearName = u"cover_window_year_%1"_s.arg(n);
        contractsName = u"cover_window_contracts_%1"_s.arg(n);
        year = vartash::testing::openSchemaFile(dir.filePath(u"year.sqlite"_s), yearName, db::DatabaseRole::PerYear);
        contracts = vartash::testing::openSchemaFile(dir.filePath(u"contracts.sqlite"_s), contractsName,
                                                     db::DatabaseRole::Contracts);
        clock.setPersian(1405, 3, 9);
        db::insertRow(contracts, u"gharardadha"_s,
                      {{u"garardad"_s, u"G-1"_s},
                       {u"k_g"_s, u"1"_s},
                       {u"proje"_s, u"P1"_s},
                       {u"barname"_s, u"T1"_s},
                       {u"onvan_barname"_s, u"plan one"_s},
                       {u"onvan_proje"_s, u"project one"_s},
                       {u"m_1peyman"_s, qint64(5000000)},
                       {u"jam_kol"_s, qint64(11000000)}});
    }

    void TearDown() override {
        window.reset();
        year.close();
        contracts.close();
        year = contracts = QSqlDatabase();
        QSqlDatabase::removeDatabase(yearName);
        QSqlDatabase::removeDatabase(contractsName);
    }

    void open(ui::WindowRegistry *registry = nullptr) {
        CoverContext c;
        c.registry = registry;
        c.auditStamp = [this] { return AuditStamp::make(u"u1"_s, u"05/03/09"_s, clock); };
        c.rightsTest = [this](const ui::RightsRequest &) {
            ++rightsAsked;
            return allowInsert ? ui::RightsOutcome::Allowed : ui::RightsOutcome::RefusedNotice;
        };
        c.confirmationCodeMatches = [](const QString &typed) { return typed == u"1234"_s; };
        c.databaseOverride = ui::ownDatabases([this] { return year; }, [this] { return contracts; });
        c.facts = [] { return vartash::testing::signedInFacts(u"u1"_s, QString(), u"96"_s); };
        c.clock = &clock;
        c.pickSource = [](QWidget *, const QString &mode) -> std::optional<SourceChoice> {
            return SourceChoice{u"7"_s, u"source of "_s + mode};
        };
        window = std::make_unique<ContractualCoverWindow>(c);
        window->askAmount = [this](const QString &, const QString &) { return std::optional<QString>(typedAmount); };
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    // A sheet as the window stores it, with its remittance date.
    qint64 sheet(const QString &project = u"P1"_s, const QString &contract = u"G-1"_s) {
        return db::insertRow(year, u"rokesh_peymani"_s,
                             {{u"proje"_s, project},
                              {u"garardad"_s, contract},
                              {u"k_g"_s, u"1"_s},
                              {u"tarh"_s, u"T1"_s},
                              {u"tarikh"_s, u"05/03/01"_s}});
    }

    // A sheet with a retention of 1,000,000 in cash, open for editing.
    qint64 editSheetWithRetention() {
        const qint64 id = sheet();
        db::updateWhere(year, u"rokesh_peymani"_s, {{u"10vaj_zaman"_s, qint64(1000000)}},
                        db::Condition::equals(u"ID"_s, id));
        open();
        QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
        return id;
    }
    // The retention's split into treasury bonds with the amount the box is answered with.
    void splitRetention(const QString &typed) {
        typedAmount = typed;
        QTest::mouseClick(w<QPushButton>(u"10vaj_zamanSplit"_s), Qt::LeftButton);
    }

    void line(double code, qint64 amount, const QString &source = u"1"_s) {
        db::insertRow(year, u"zir_form_sabt_hazina"_s,
                      {{u"proje"_s, u"P1"_s},
                       {u"gharardad"_s, u"G-1"_s},
                       {u"manb"_s, source},
                       {u"cod"_s, code},
                       {u"mablag"_s, amount},
                       {u"havala"_s, u"H-%1"_s.arg(amount)}});
    }

    QVariant stored(qint64 id, const QString &column) {
        QSqlQuery q(year);
        q.prepare(u"SELECT \"%1\" FROM rokesh_peymani WHERE ID = ?"_s.arg(column));
        q.addBindValue(id);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

    qint64 sheetCount() {
        QSqlQuery q(year);
        q.exec(u"SELECT COUNT(*) FROM rokesh_peymani"_s);
        q.next();
        return q.value(0).toLongLong();
    }

    template <class T = QLineEdit> T *w(const QString &name) { return window->findChild<T *>(name); }
    // A key of the window, once it is active again after a closed box.
    void key(Qt::Key k) {
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), k);
    }
    void enter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }
    void retype(const QString &name, const QString &text) {
        w(name)->setFocus();
        w(name)->selectAll();
        typeText(w(name), text);
    }
    // Answers the next modal box and keeps its text.
    void answerNext(QString *text, QMessageBox::StandardButton button = QMessageBox::Ok) {
        whenModalShown([text, button](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                *text = box->text();
                box->done(button);
            } else {
                *text = modal->objectName();
                modal->close();
            }
        });
    }

    QTemporaryDir dir;
    QString yearName, contractsName;
    QSqlDatabase year, contracts;
    TestClock clock;
    bool allowInsert = true;
    int rightsAsked = 0;
    QString typedAmount;
    std::unique_ptr<ContractualCoverWindow> window;
};

TEST_F(CoverWindowTest, OpensOnTheFirstSheetLockedWithProjectScope) {
    const qint64 first = sheet();
    sheet(u"P2"_s);
    open();
    EXPECT_EQ(window->objectName(), u"TForm85"_s);
    EXPECT_EQ(window->sheets()->identity().toLongLong(), first);
    EXPECT_TRUE(window->isLocked());
    EXPECT_FALSE(w(u"havale"_s)->isEnabled());
    EXPECT_FALSE(w(u"10vaj_zaman"_s)->isEnabled());
    EXPECT_TRUE(w(u"sod"_s)->isEnabled()); // never locked
    EXPECT_TRUE(w(u"afzode_3"_s)->isEnabled());
    EXPECT_FALSE(w<QPushButton>(u"saveButton"_s)->isEnabled());
    EXPECT_TRUE(w<QPushButton>(u"panelSaveButton"_s)->isEnabled());
    EXPECT_TRUE(w<QRadioButton>(u"projectScope"_s)->isChecked());
    EXPECT_TRUE(w(u"kol_karkard_gabli"_s)->isReadOnly());
    EXPECT_EQ(w<QLabel>(u"recordCount"_s)->text(), texts::kRecordCount + u" 2"_s);
    EXPECT_FALSE(w<QGroupBox>(u"splitPanel"_s)->isVisible());
    EXPECT_FALSE(w<QGroupBox>(u"deductionsPanel"_s)->isVisible());
}

TEST_F(CoverWindowTest, NewSheetFromTheContractThenEnterInTheDateSavesWithTheStamp) {
    open();
    key(Qt::Key_F5);
    key(Qt::Key_F5); // no second blank row
    EXPECT_EQ(window->sheets()->state(), db::RecordCursor::State::Insert);
    EXPECT_TRUE(w(u"newContractCode"_s)->isVisible());
    EXPECT_FALSE(window->isLocked());

    typeText(w(u"newContractCode"_s), u"9"_s);
    enter(w(u"newContractCode"_s));
    typeText(w(u"newContractNumber"_s), u"G-9"_s);
    QString told;
    answerNext(&told);
    enter(w(u"newContractNumber"_s));
    EXPECT_EQ(told, texts::kContractNotRegistered);
    EXPECT_TRUE(w(u"newContractCode"_s)->text().isEmpty());
    EXPECT_TRUE(w(u"newContractNumber"_s)->text().isEmpty());

    typeText(w(u"newContractCode"_s), u"1"_s);
    enter(w(u"newContractCode"_s));
    typeText(w(u"newContractNumber"_s), u"G-1"_s);
    enter(w(u"newContractNumber"_s));
    EXPECT_TRUE(w(u"garardad"_s)->isVisible());
    EXPECT_EQ(w(u"proje"_s)->text(), u"P1"_s);
    EXPECT_EQ(w(u"tarh"_s)->text(), u"T1"_s);
    EXPECT_EQ(w(u"onvan_tarh"_s)->text(), u"plan one"_s);
    EXPECT_EQ(sheetCount(), 0);

    retype(u"havale"_s, u"H-1"_s);
    enter(w(u"havale"_s));
    retype(u"tarikh"_s, u"05/03/09"_s);
    clock.set(clock.now().addSecs(3725));
    enter(w(u"tarikh"_s));
    ASSERT_EQ(sheetCount(), 1);
    const qint64 id = window->sheets()->identity().toLongLong();
    EXPECT_EQ(stored(id, u"user_sabt"_s).toString(), u"u1"_s);
    EXPECT_EQ(stored(id, u"date_sabt"_s).toString().trimmed(), u"05/03/09"_s);
    EXPECT_EQ(stored(id, u"time_sabt"_s).toString(), u"10:02:05"_s);
    EXPECT_EQ(stored(id, u"havale"_s).toString(), u"H-1"_s);
}

// A pending edit stored because the window moves to another sheet is a save like any other: it carries the user
// and the moment it was stored, not the stamp the sheet had.
TEST_F(CoverWindowTest, APendingEditStoredByAMoveTakesTheNewStamp) {
    const QList<std::pair<const char *, std::function<void()>>> moves = {
        {"next button", [this] { QTest::mouseClick(w<QPushButton>(u"nextButton"_s), Qt::LeftButton); }},
        {"browser's line",
         [this] {
             ASSERT_TRUE(window->showForExpenseLine({u"1"_s, u"G-1"_s, u"P1"_s, u"H-7"_s, u"x"_s}));
         }},
    };
    for (const auto &[name, move] : moves) {
        QSqlQuery(year).exec(u"DELETE FROM rokesh_peymani"_s);
        const qint64 edited = sheet(u"P2"_s);
        sheet();
        db::updateWhere(year, u"rokesh_peymani"_s,
                        {{u"user_sabt"_s, u"u0"_s}, {u"date_sabt"_s, u"05/01/01"_s}, {u"time_sabt"_s, u"08:00:00"_s}},
                        db::Condition::equals(u"ID"_s, edited));
        open();
        ASSERT_EQ(window->sheets()->identity().toLongLong(), edited) << name;
        QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
        retype(u"havale"_s, u"H-9"_s); // typed, not yet stored
        clock.set(clock.now().addSecs(3725));
        const QString moment = AuditStamp::make(u"u1"_s, u"05/03/09"_s, clock).timeText();
        move();
        EXPECT_NE(window->sheets()->identity().toLongLong(), edited) << name;
        EXPECT_EQ(stored(edited, u"havale"_s).toString(), u"H-9"_s) << name;
        EXPECT_EQ(stored(edited, u"user_sabt"_s).toString(), u"u1"_s) << name;
        EXPECT_EQ(stored(edited, u"date_sabt"_s).toString().trimmed(), u"05/03/09"_s) << name;
        EXPECT_EQ(stored(edited, u"time_sabt"_s).toString(), moment) << name;
        window.reset();
    }
}

TEST_F(CoverWindowTest, AContractWithASheetAsksWhetherToCorrectIt) {
    const qint64 existing = sheet();
    sheet(u"P2"_s, u"G-2"_s);
    open();
    window->sheets()->last();
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        key(Qt::Key_F5);
        typeText(w(u"newContractCode"_s), u"1"_s);
        enter(w(u"newContractCode"_s));
        typeText(w(u"newContractNumber"_s), u"G-1"_s);
        QString asked;
        answerNext(&asked, answer);
        enter(w(u"newContractNumber"_s));
        EXPECT_EQ(asked, texts::kSheetExists) << asked.toStdString();
        if (answer == QMessageBox::Yes) {
            EXPECT_EQ(window->sheets()->identity().toLongLong(), existing);
        } else {
            EXPECT_EQ(window->sheets()->state(), db::RecordCursor::State::Insert);
            EXPECT_EQ(w(u"proje"_s)->text(), u"P1"_s);
            EXPECT_EQ(w(u"garardad"_s)->text(), u"G-1"_s);
        }
    }
    EXPECT_EQ(sheetCount(), 2); // the second sheet is written by its first post only
}

TEST_F(CoverWindowTest, SaveNeedsAContractNumberAndTheInsertRight) {
    const qint64 id = db::insertRow(year, u"rokesh_peymani"_s, {{u"proje"_s, u"P1"_s}});
    open();
    QString told;
    answerNext(&told);
    key(Qt::Key_F2);
    EXPECT_EQ(told, texts::kFillIn);
    EXPECT_TRUE(stored(id, u"user_sabt"_s).isNull());

    allowInsert = false;
    told.clear();
    answerNext(&told);
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    EXPECT_EQ(told, ui::kAccessRestrictedName);
    EXPECT_TRUE(window->isLocked());
}

TEST_F(CoverWindowTest, DeleteAsksTheCodeThenBothRightsThenTheQuestion) {
    const qint64 id = sheet();
    open();
    bool asked = false;
    whenModalShown([&](QWidget *modal) {
        asked = true;
        static_cast<QInputDialog *>(modal)->setTextValue(u"9999"_s);
        static_cast<QInputDialog *>(modal)->accept();
    });
    key(Qt::Key_F7);
    EXPECT_TRUE(asked);
    EXPECT_EQ(sheetCount(), 1);

    QString question; // outlives the answer, which comes after this block has run
    whenModalShown([this, &question](QWidget *modal) {
        static_cast<QInputDialog *>(modal)->setTextValue(u"1234"_s);
        static_cast<QInputDialog *>(modal)->accept();
        answerNext(&question, QMessageBox::Yes);
    });
    const int before = rightsAsked;
    key(Qt::Key_F7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheetCount() == 0; }, vartash::testing::kFaultBoundMs));
    EXPECT_EQ(rightsAsked - before, 2); // insert, then delet
    EXPECT_TRUE(stored(id, u"ID"_s).isNull());
}

TEST_F(CoverWindowTest, StatementTypeAndCumulativeWorkStoreTheComputedFigures) {
    const qint64 id = sheet();
    line(3, 100000);
    line(4, 300000);
    line(12, 1100000);
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    auto *type = w<QComboBox>(u"sorat_vazyat"_s);
    type->setCurrentIndex(3);
    emit type->activated(3);
    EXPECT_EQ(stored(id, u"sorat_vazyat"_s).toString(), statementTypeList().at(3));
    EXPECT_EQ(stored(id, u"kol_karkard_gabli"_s).toLongLong(), 400000);

    retype(u"kol_karkard_vazyat"_s, u"1000000"_s);
    enter(w(u"kol_karkard_vazyat"_s));
    EXPECT_EQ(stored(id, u"mablag_navije"_s).toLongLong(), 600000);
    EXPECT_EQ(stored(id, u"5beme_karfarma"_s).toLongLong(), 30000);
    EXPECT_EQ(stored(id, u"6beme"_s).toLongLong(), 39600);
    EXPECT_EQ(stored(id, u"10vaj_zaman"_s).toLongLong(), 60000);
    EXPECT_EQ(stored(id, u"pish_pardakht"_s).toLongLong(), 1100000);
    EXPECT_EQ(stored(id, u"pish_pardakht_jary"_s).toLongLong(), 60000); // 10 % of the gross
    EXPECT_EQ(stored(id, u"jam_kol_sorat_vazyat"_s).toLongLong(), 630000);
    EXPECT_EQ(stored(id, u"user_sabt"_s).toString(), u"u1"_s); // the save ran first
    EXPECT_EQ(window->focusWidget(), w(u"5beme_karfarma"_s));

    // Without the insert right nothing is written.
    allowInsert = false;
    QString told;
    answerNext(&told);
    retype(u"sod"_s, u"500"_s);
    enter(w(u"sod"_s));
    EXPECT_EQ(told, ui::kAccessRestrictedName);
    EXPECT_EQ(stored(id, u"sod"_s).toLongLong(), 0);
    EXPECT_EQ(stored(id, u"jam_kol_sorat_vazyat"_s).toLongLong(), 630000);
}

TEST_F(CoverWindowTest, AWheelNotchOverTheStatementTypeNeverPostsIt) {
    ui::installWheelGuard(*qApp);
    const qint64 id = sheet();
    db::updateWhere(year, u"rokesh_peymani"_s, {{u"sorat_vazyat"_s, statementTypeList().at(0)}},
                    db::Condition::equals(u"ID"_s, id));
    line(3, 100000);
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    auto *type = w<QComboBox>(u"sorat_vazyat"_s);
    const auto wheel = [type](int notches) {
        const QPointF at = QRectF(type->rect()).center();
        QWheelEvent event(at, type->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(type, &event);
    };
    const QString shown = type->currentText();
    // The pointer passes over the box while the page scrolls: nothing changes.
    w(u"kol_karkard_vazyat"_s)->setFocus();
    wheel(-1);
    EXPECT_EQ(type->currentText(), shown);
    // Chosen for editing, the wheel steps the box but runs nothing that posts.
    type->setFocus();
    wheel(-1);
    EXPECT_NE(type->currentText(), shown);
    EXPECT_EQ(stored(id, u"sorat_vazyat"_s).toString(), statementTypeList().at(0));
    EXPECT_EQ(stored(id, u"kol_karkard_gabli"_s).toLongLong(), 0);
}

TEST_F(CoverWindowTest, TreasuryBondSplitsKeepCashAndBondTogether) {
    editSheetWithRetention();
    splitRetention(u"400000"_s);
    splitRetention(u"100000"_s);
    EXPECT_EQ(window->sheets()->amount(u"10vajh_zaman_asnad"_s), 100000);
    EXPECT_EQ(window->sheets()->amount(u"10vaj_zaman"_s), 900000);
    EXPECT_EQ(window->focusWidget(), w(u"10vajh_zaman_asnad"_s));
}

TEST_F(CoverWindowTest, ATypedTreasuryBondIsTakenAsTypedOrRefusedWithTheReason) {
    const qint64 id = editSheetWithRetention();
    ui::testing::ModalCatcher catcher;
    const auto split = [&](const QString &typed) {
        catcher.seen.clear();
        splitRetention(typed);
    };
    split(u"400000"_s);
    const QVariant storedCash = stored(id, u"10vaj_zaman"_s), storedBond = stored(id, u"10vajh_zaman_asnad"_s);
    using R = TypedAmount::Refusal;
    const struct {
        QString typed;
        QString shown;
    } refused[] = {
        {u"12,34"_s, texts::kBondRefused.arg(u"12,34"_s, amountRefusalText(R::Grouping))},
        {u"1,2,3"_s, texts::kBondRefused.arg(u"1,2,3"_s, amountRefusalText(R::Grouping))},
        {u"100.5"_s, texts::kBondRefused.arg(u"100.5"_s, amountRefusalText(R::Fraction))},
        {u"-100"_s, texts::kBondRefused.arg(u"-100"_s, amountRefusalText(R::Negative))},
        {u"12x"_s, texts::kBondRefused.arg(u"12x"_s, amountRefusalText(R::NotANumber))},
        {u"1234567890123456789"_s,
         texts::kBondRefused.arg(u"1234567890123456789"_s, amountRefusalText(R::TooManyDigits))},
        {u" "_s, texts::kNotAnAmount},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        split(c.typed);
        EXPECT_EQ(catcher.texts(), QStringList{c.shown});
        EXPECT_EQ(window->sheets()->amount(u"10vajh_zaman_asnad"_s), 400000);
        EXPECT_EQ(window->sheets()->amount(u"10vaj_zaman"_s), 600000);
        EXPECT_EQ(stored(id, u"10vaj_zaman"_s), storedCash);
        EXPECT_EQ(stored(id, u"10vajh_zaman_asnad"_s), storedBond);
    }
    const struct {
        QString typed;
        qint64 bond;
    } taken[] = {{u"۲۵۰٬۰۰۰"_s, 250000}, {u"١,٠٠٠,٠٠٠"_s, 1000000}, {u" 1000.00 "_s, 1000}};
    for (const auto &c : taken) {
        SCOPED_TRACE(c.typed.toStdString());
        split(c.typed);
        EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(u'|').toStdString();
        EXPECT_EQ(window->sheets()->amount(u"10vajh_zaman_asnad"_s), c.bond);
        EXPECT_EQ(window->sheets()->amount(u"10vaj_zaman"_s), 1000000 - c.bond);
    }
}

// A deduction and a treasury-bond part beside it keep every key typed, a 0 before other digits too: the amount rule
// stores the text as its number or refuses it, naming the box typed in (the bond part by its own name, not the
// deduction's beside it), with nothing stored.
TEST_F(CoverWindowTest, AmountsTypedKeyByKeyAreStoredOrRefusedByTheBoxesOwnNames) {
    const qint64 id = editSheetWithRetention();
    ui::testing::ModalCatcher catcher;
    const struct {
        QString column, name;
    } boxes[] = {{u"5malyat"_s, u"3% ماليات"_s}, {u"10vajh_zaman_asnad"_s, u"10% وجه الضمان اسناد خزانه"_s}};
    for (const auto &box : boxes) {
        for (const vartash::testing::KeyedAmount &c : vartash::testing::kKeyedAmounts) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE((box.column + u' ' + typed).toStdString());
            const QVariant before = stored(id, box.column);
            retype(box.column, typed);
            catcher.seen.clear();
            key(Qt::Key_F2);
            vartash::testing::expectKeyedOutcome(c, box.name, catcher.texts(), before, stored(id, box.column));
            // Saved or refused, the stamp shown is the one stored: a refused save wrote none.
            for (const QString &stamp : {u"date_sabt"_s, u"time_sabt"_s})
                EXPECT_EQ(w<QLabel>(stamp)->text(), stored(id, stamp).toString()) << stamp.toStdString();
            if (window->isLocked()) QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
        }
    }
}

TEST_F(CoverWindowTest, TheFundingSourceCodeFindsItsTitleOnlyWhenItReadsAsACode) {
    db::insertRow(year, u"Manb"_s, {{u"Cod"_s, qint64(12)}, {u"Manb"_s, u"source twelve"_s}});
    sheet();
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    const struct {
        QString typed;
        QString title;
    } cases[] = {
        {u"12"_s, u"source twelve"_s}, {u"۱۲"_s, u"source twelve"_s}, {u"١٢"_s, u"source twelve"_s},
        {u"1,2"_s, QString()},         {u"12.0"_s, QString()},        {u"+12"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->sheets()->setValue(u"onvan_mahal"_s, QVariant());
        retype(u"cod_tamin_atbar"_s, c.typed);
        enter(w(u"cod_tamin_atbar"_s));
        EXPECT_EQ(window->sheets()->value(u"onvan_mahal"_s).toString(), c.title);
    }
}

TEST_F(CoverWindowTest, SplitPanelPostsOnEnterAndTheDeductionsPanelShowsTheContract) {
    const qint64 id = sheet();
    open();
    QTest::mouseClick(w<QPushButton>(u"splitButton"_s), Qt::LeftButton);
    ASSERT_TRUE(w<QGroupBox>(u"splitPanel"_s)->isVisible());
    QTest::mouseClick(w<QPushButton>(u"splitSource1Pick"_s), Qt::LeftButton);
    EXPECT_EQ(w(u"manb_1_havale"_s)->text(), u"source of TForm10.Button24"_s);
    retype(u"mablagh_2_havale"_s, u"250"_s);
    enter(w(u"mablagh_2_havale"_s));
    EXPECT_FALSE(w<QGroupBox>(u"splitPanel"_s)->isVisible());
    EXPECT_EQ(stored(id, u"mablagh_2_havale"_s).toLongLong(), 250);
    EXPECT_TRUE(stored(id, u"user_sabt"_s).isNull()); // a computation's post leaves the stamp

    QTest::mouseClick(w<QPushButton>(u"deductionsButton"_s), Qt::LeftButton);
    EXPECT_TRUE(w<QGroupBox>(u"deductionsPanel"_s)->isVisible());
    EXPECT_EQ(w(u"m_1peyman"_s)->text(), u"5,000,000"_s);
    // The contract's amount as its row holds it: 0 as 0, nothing for none.
    for (const auto &[held, shown] : {std::pair{QVariant(qint64(0)), u"0"_s}, std::pair{QVariant(), QString()}}) {
        db::updateWhere(contracts, u"gharardadha"_s, {{u"m_1peyman"_s, held}},
                        db::Condition::equals(u"garardad"_s, u"G-1"_s));
        window.reset();
        open();
        QTest::mouseClick(w<QPushButton>(u"deductionsButton"_s), Qt::LeftButton);
        EXPECT_EQ(w(u"m_1peyman"_s)->text(), shown);
    }
}

TEST_F(CoverWindowTest, DeductionColumnArrowsAndChequeDates) {
    const qint64 id = sheet();
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    retype(u"10vaj_zaman"_s, u"100"_s);
    QTest::keyClick(w(u"10vaj_zaman"_s), Qt::Key_Up); // recomputes without moving
    EXPECT_EQ(window->focusWidget(), w(u"10vaj_zaman"_s));
    EXPECT_EQ(stored(id, u"jam_kosorat"_s).toLongLong(), 100);
    EXPECT_EQ(stored(id, u"mablag_gabel_pardakht"_s).toLongLong(), -100);
    w(u"6beme_asnad"_s)->setFocus();
    QTest::keyClick(w(u"6beme_asnad"_s), Qt::Key_Up);
    EXPECT_EQ(window->focusWidget(), w(u"10vaj_zaman"_s));
    QTest::keyClick(w(u"onvan_bedehi3"_s), Qt::Key_Down);

    // Focus colouring: the focused field is light blue; the net of treasury bonds is green until focused.
    EXPECT_EQ(w(u"10vaj_zaman"_s)->palette().color(QPalette::Base), QColor(170, 247, 255));
    EXPECT_EQ(w(u"seporde_movagat"_s)->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(w(u"5malyat"_s)->palette().color(QPalette::Text), QColor(128, 0, 0));

    retype(u"t_chek_bime"_s, u"0512"_s);
    enter(w(u"t_chek_bime"_s));
    EXPECT_EQ(w(u"t_chek_bime"_s)->text(), u"1396/12/05"_s);
    EXPECT_EQ(window->focusWidget(), w(u"chek_maliat"_s));
}

// The panel's cheques are read by what their columns hold when the sheet is saved, whatever left the box: a number
// as a code, a date in the "yyyy/mm/dd" form its completion writes; a date that is no date, left with the mouse, is
// refused naming its box and nothing is written.
TEST_F(CoverWindowTest, ChequeNumbersAndDatesLeftWithoutEnterAreReadOnSaving) {
    const qint64 id = sheet();
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    QTest::mouseClick(w<QPushButton>(u"deductionsButton"_s), Qt::LeftButton);
    retype(u"chek_maliat"_s, u" ۶۶۵۵ "_s);
    retype(u"t_chek_maliat"_s, u"99/13/01"_s);
    w(u"shaba"_s)->setFocus();
    ui::testing::ModalCatcher catcher;
    QTest::mouseClick(w<QPushButton>(u"panelSaveButton"_s), Qt::LeftButton);
    ASSERT_EQ(catcher.texts().size(), 1);
    EXPECT_TRUE(catcher.texts().front().startsWith(u"«تاريخ چک ماليات»: «99/13/01»"_s))
        << catcher.texts().front().toStdString();
    EXPECT_EQ(window->focusWidget(), w(u"t_chek_maliat"_s));
    EXPECT_TRUE(stored(id, u"t_chek_maliat"_s).isNull());
    EXPECT_TRUE(stored(id, u"chek_maliat"_s).isNull());

    const struct {
        const char16_t *column, *typed, *stored;
    } cheques[] = {
        {u"chek_bime", u"\u200F۷۷۸۸", u"7788"},
        {u"t_chek_bime", u"۰۳/۰۲/۱۰", u"1403/02/10"},
        {u"t_chek_maliat", u"99/12/05", u"1399/12/05"},
        {u"chek_khales", u"٩٩٠١ ", u"9901"},
        {u"t_chek_khales", u" 1403/02/10 ", u"1403/02/10"},
    };
    for (const auto &c : cheques) retype(QString::fromUtf16(c.column), QString::fromUtf16(c.typed));
    w(u"shaba"_s)->setFocus();
    catcher.seen.clear();
    QTest::mouseClick(w<QPushButton>(u"panelSaveButton"_s), Qt::LeftButton);
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(id, u"chek_maliat"_s).toString(), u"6655"_s);
    for (const auto &c : cheques)
        EXPECT_EQ(stored(id, QString::fromUtf16(c.column)).toString(), QString::fromUtf16(c.stored))
            << QString::fromUtf16(c.column).toStdString();
}

// A deduction its box refuses counts nowhere: on Enter the box names why and goes back to what it held, and the total
// deductions and the net payable stay what the held figures make. Whatever the sheet's boxes went through, what it
// stores as those two figures is what its stored deductions make when it is saved.
TEST_F(CoverWindowTest, ARefusedDeductionCountsNowhereAndTheSavedFiguresAreWhatTheStoredDeductionsMake) {
    const qint64 id = sheet();
    db::updateWhere(year, u"rokesh_peymani"_s,
                    {{u"10vaj_zaman"_s, qint64(450'000'000)},
                     {u"kol_karkard_vazyat"_s, qint64(3'250'000'000)},
                     {u"mablag_navije"_s, qint64(3'250'000'000)},
                     {u"jam_kol_sorat_vazyat"_s, qint64(3'250'000'000)},
                     {u"jam_kosorat"_s, qint64(450'000'000)},
                     {u"mablag_gabel_pardakht"_s, qint64(2'800'000'000)}},
                    db::Condition::equals(u"ID"_s, id));
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    ui::testing::ModalCatcher catcher;
    for (const auto &[column, typed] : {std::pair{u"5vaj_zaman"_s, u"۳٫۲"_s}, {u"5malyat"_s, u"۴٫۴"_s}}) {
        SCOPED_TRACE(column.toStdString());
        catcher.seen.clear();
        retype(column, typed);
        enter(w(column));
        ASSERT_EQ(catcher.texts().size(), 1);
        EXPECT_TRUE(catcher.texts().first().contains(u"اعشار نمي پذيرد"_s)) << catcher.texts().first().toStdString();
        EXPECT_EQ(w(column)->text(), QString());
        EXPECT_EQ(window->focusWidget(), w(column));
        EXPECT_EQ(w(u"jam_kosorat"_s)->text(), u"450,000,000"_s);
        EXPECT_EQ(w(u"mablag_gabel_pardakht"_s)->text(), u"2,800,000,000"_s);
    }
    // A deduction taken and computed, then emptied and left with the mouse: the save stores what the sheet holds.
    retype(u"5vaj_zaman"_s, u"۳"_s);
    enter(w(u"5vaj_zaman"_s));
    EXPECT_EQ(stored(id, u"jam_kosorat"_s).toLongLong(), 450'000'003);
    w(u"5vaj_zaman"_s)->setFocus();
    w(u"5vaj_zaman"_s)->selectAll();
    QTest::keyClick(w(u"5vaj_zaman"_s), Qt::Key_Delete);
    QTest::mouseClick(w(u"havale"_s), Qt::LeftButton);
    catcher.seen.clear();
    key(Qt::Key_F2);
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
    EXPECT_TRUE(stored(id, u"5vaj_zaman"_s).isNull());
    EXPECT_TRUE(stored(id, u"5malyat"_s).isNull());
    EXPECT_EQ(stored(id, u"jam_kosorat"_s).toLongLong(), 450'000'000);
    EXPECT_EQ(stored(id, u"mablag_gabel_pardakht"_s).toLongLong(), 2'800'000'000);
}

TEST_F(CoverWindowTest, TheExpenseBrowserLocatesTheSheetAndSelectsTheOtherRemittances) {
    sheet(u"P2"_s);
    const qint64 id = sheet();
    open();
    window->hide();
    EXPECT_FALSE(window->showForExpenseLine({u"1"_s, u"G-1"_s, u"P1"_s, u"H-7"_s, QString()}));
    EXPECT_FALSE(window->showForExpenseLine({u"1"_s, u"G-1"_s, u"P9"_s, u"H-7"_s, u"x"_s}));
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(window->showForExpenseLine({u"1"_s, u"G-1"_s, u"P1"_s, u"H-7"_s, u"x"_s}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->sheets()->identity().toLongLong(), id);
    EXPECT_EQ(window->expenseSelection().values(), (QVariantList{u"P1"_s, u"H-7"_s}));
    EXPECT_TRUE(window->expenseSelection().sql(db::Dialect::Sqlite).contains(u"?"_s));
}

TEST_F(CoverWindowTest, ASheetSavedAfterTheWindowWasShownIsFoundAndTheBrowsersSelectionHoldsUntilAScopeSelection) {
    sheet();
    line(12, 1100000);
    line(12, 700000); // remittance H-700000, the browser's line
    open();
    // Another workstation saves the sheet of the line's contract after this window read its sheets.
    const qint64 later = sheet(u"P1"_s, u"G-2"_s);
    ASSERT_TRUE(window->showForExpenseLine({u"1"_s, u"G-2"_s, u"P1"_s, u"H-700000"_s, u"x"_s}));
    EXPECT_EQ(window->sheets()->identity().toLongLong(), later);
    EXPECT_EQ(window->expenseSelection().values(), (QVariantList{u"P1"_s, u"H-700000"_s}));

    // A computation without a line-scope selection reads the browser's lines: the line's own remittance is out.
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    QTest::mouseClick(w<QPushButton>(u"refreshButton"_s), Qt::LeftButton);
    EXPECT_EQ(stored(later, u"pish_pardakht"_s).toLongLong(), 1100000);
    EXPECT_EQ(window->expenseSelection().values(), (QVariantList{u"P1"_s, u"H-700000"_s}));

    // Choosing the statement type selects by the line scope; from then on every line of the project counts.
    auto *type = w<QComboBox>(u"sorat_vazyat"_s);
    type->setCurrentIndex(3);
    emit type->activated(3);
    EXPECT_EQ(window->expenseSelection().values(), QVariantList{u"P1"_s});
    QTest::mouseClick(w<QPushButton>(u"refreshButton"_s), Qt::LeftButton);
    EXPECT_EQ(stored(later, u"pish_pardakht"_s).toLongLong(), 1800000);
}

TEST_F(CoverWindowTest, InterBankOrderPrintsTheRecomputedNetInWordsOrWarnsWhenEmpty) {
    db::insertRow(
        contracts, u"gharardadha"_s,
        {{u"garardad"_s, u"G-1"_s}, {u"k_g"_s, u"2"_s}, {u"proje"_s, u"P1"_s}, {u"onvan_sharkat"_s, u"other"_s}});
    db::updateWhere(contracts, u"gharardadha"_s, {{u"onvan_sharkat"_s, u"co"_s}, {u"onvan_paymankar"_s, u"man"_s}},
                    db::Condition::equals(u"k_g"_s, u"1"_s));
    const qint64 id = sheet();
    db::updateWhere(year, u"rokesh_peymani"_s,
                    {{u"kol_karkard_vazyat"_s, qint64(1300000)},
                     {u"mablag_navije"_s, qint64(1300000)},
                     {u"jam_kol_sorat_vazyat"_s, qint64(1300000)},
                     {u"5malyat"_s, qint64(50000)},
                     {u"mablag_gabel_pardakht"_s, qint64(999)}},
                    db::Condition::equals(u"ID"_s, id));
    open();
    QList<report::ReportData> printed;
    window->previewReport = [&](const report::ReportTemplate &, const report::ReportData &d, QWidget *) {
        printed << d;
    };
    w<QPushButton>(u"deductionsButton"_s)->click();
    w<QPushButton>(u"interBankButton"_s)->click();
    ASSERT_EQ(printed.size(), 1);
    const qint64 net = 1250000; // recomputed before printing: the stored 999 is stale
    EXPECT_EQ(printed[0].parameter(u"words"_s).toString(), numberToPersianWords(net) + u"  ريال "_s);
    EXPECT_EQ(printed[0].dataset(u"rows"_s)->value(0, u"mablag_gabel_pardakht"_s).toString(), QString::number(net));
    EXPECT_EQ(printed[0].parameter(u"babat"_s).toString(), u"co man"_s);

    // A cumulative work that the deductions take whole: the figures made of it leave nothing to pay.
    db::updateWhere(year, u"rokesh_peymani"_s, {{u"kol_karkard_vazyat"_s, qint64(50000)}},
                    db::Condition::equals(u"ID"_s, id));
    window->sheets()->refresh();
    QString message;
    answerNext(&message);
    w<QPushButton>(u"interBankButton"_s)->click();
    EXPECT_EQ(message, u"مبلغ قایل پرداخت خالی می باشد"_s);
    EXPECT_EQ(printed.size(), 1);
}

TEST_F(CoverWindowTest, PrintCoverHandsNumberAndDateToThePrintWindowWhichShowsBothCopies) {
    const qint64 id = sheet();
    db::updateWhere(year, u"rokesh_peymani"_s, {{u"havale"_s, u"H-9"_s}, {u"tarikh"_s, u"05/03/01"_s}},
                    db::Condition::equals(u"ID"_s, id));
    line(1, 700);
    open();
    QStringList shown;
    QStringList paid;
    window->previewReport = [&](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
        shown << t.name;
        paid << d.dataset(u"masolin"_s)->value(0, u"pardakhti"_s).toString();
    };
    QString number, date;
    whenModalShown([&](QWidget *modal) {
        EXPECT_EQ(modal->objectName(), u"TForm91"_s);
        number = modal->findChild<QLineEdit *>(u"Edit1"_s)->text();
        date = modal->findChild<QLineEdit *>(u"Edit2"_s)->text();
        modal->findChild<QPushButton *>(u"showButton"_s)->click();
        modal->findChild<QPushButton *>(u"exitButton"_s)->click();
    });
    w<QPushButton>(u"printButton"_s)->click();
    EXPECT_EQ(number, u"H-9"_s);
    EXPECT_EQ(date, u"05/03/01"_s);
    EXPECT_EQ(shown, (QStringList{u"contractual_cover_office"_s, u"contractual_cover_contractor"_s}));
    EXPECT_EQ(paid, (QStringList{u"700"_s, u"700"_s}));
}

TEST_F(CoverWindowTest, AUserWhoMayNotWriteGetsThePrintAndThePaymentOrderWithRecomputedFiguresStoringNothing) {
    db::updateWhere(contracts, u"gharardadha"_s, {{u"onvan_sharkat"_s, u"co"_s}, {u"onvan_paymankar"_s, u"man"_s}},
                    db::Condition::equals(u"k_g"_s, u"1"_s));
    const qint64 id = sheet();
    // As wide as the amount columns hold; the stored deductions and net are stale.
    const qint64 total = 999999999999999999, tax = 123456789012345678;
    db::updateWhere(year, u"rokesh_peymani"_s,
                    {{u"havale"_s, u"H-9"_s},
                     {u"tarikh"_s, u"99/12/29"_s},
                     {u"kol_karkard_vazyat"_s, total},
                     {u"mablag_navije"_s, total},
                     {u"jam_kol_sorat_vazyat"_s, total},
                     {u"5malyat"_s, tax},
                     {u"jam_kosorat"_s, qint64(1)},
                     {u"mablag_gabel_pardakht"_s, qint64(999)}},
                    db::Condition::equals(u"ID"_s, id));
    allowInsert = false;
    open();
    QList<report::ReportData> printed;
    window->previewReport = [&](const report::ReportTemplate &, const report::ReportData &d, QWidget *) {
        printed << d;
    };
    QStringList notices;
    whenModalShown([&](QWidget *modal) {
        notices << modal->objectName();
        if (modal->objectName() != u"TForm91"_s) return modal->close(), void();
        modal->findChild<QPushButton *>(u"showButton"_s)->click();
        modal->findChild<QPushButton *>(u"exitButton"_s)->click();
    });
    w<QPushButton>(u"printButton"_s)->click();
    EXPECT_EQ(notices, QStringList{u"TForm91"_s}); // no access notice in its place
    ASSERT_EQ(printed.size(), 2);
    const qint64 net = total - tax;
    for (const report::ReportData &d : printed) {
        EXPECT_EQ(amountFromVariant(d.dataset(u"rokesh_peymani"_s)->value(0, u"jam_kosorat"_s)), tax);
        EXPECT_EQ(amountFromVariant(d.dataset(u"rokesh_peymani"_s)->value(0, u"mablag_gabel_pardakht"_s)), net);
    }

    w<QPushButton>(u"deductionsButton"_s)->click();
    w<QPushButton>(u"interBankButton"_s)->click();
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[2].parameter(u"words"_s).toString(), numberToPersianWords(net) + u"  ريال "_s);
    EXPECT_EQ(printed[2].parameter(u"babat"_s).toString(), u"co man"_s);
    // Nothing was written for this user.
    EXPECT_EQ(amountFromVariant(stored(id, u"jam_kosorat"_s)), 1);
    EXPECT_EQ(amountFromVariant(stored(id, u"mablag_gabel_pardakht"_s)), 999);
}

TEST_F(CoverWindowTest, ContractsAndYearlyAnalysisOpenThroughTheRegistry) {
    ui::WindowRegistry registry;
    StandInWindow *contractRegister = nullptr;
    StandInWindow *analysis = nullptr;
    vartash::testing::standInWhenOpened(registry, u"TForm42"_s, &contractRegister, kStandInCloses);
    vartash::testing::standInWhenOpened(registry, u"TForm89"_s, &analysis, kStandInCloses);
    const qint64 found = sheet();
    sheet(u"P1"_s, u"G-404"_s);
    db::updateWhere(year, u"rokesh_peymani"_s, {{u"onvan_proje"_s, u"project one"_s}},
                    db::Condition::equals(u"ID"_s, found));
    { // the registry is reached through the window's context
        CoverContext ctx;
        ctx.registry = &registry;
        ctx.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
        ctx.auditStamp = [this] { return AuditStamp::make(u"u1"_s, u"05/03/09"_s, clock); };
        ctx.databaseOverride = ui::ownDatabases([this] { return year; }, [this] { return contracts; });
        ctx.facts = [] { return vartash::testing::signedInFacts(u"u1"_s, QString(), u"96"_s); };
        ctx.clock = &clock;
        window = std::make_unique<ContractualCoverWindow>(ctx);
        window->show();
    }
    w<QPushButton>(u"contractsButton"_s)->click();
    ASSERT_TRUE(contractRegister);
    ASSERT_EQ(contractRegister->opened.size(), 1u);
    EXPECT_EQ(contractRegister->opened[0].values.value(u"garardad"_s).toString(), u"G-1"_s);
    EXPECT_EQ(contractRegister->opened[0].values.value(u"k_g"_s).toString(), u"1"_s);

    for (const QString &item : {u"analysisByContract"_s, u"analysisByProject"_s}) {
        window->analysisChoice = [item](QMenu &menu) { return menu.findChild<QAction *>(item); };
        w<QPushButton>(u"analysisButton"_s)->click();
    }
    ASSERT_TRUE(analysis);
    ASSERT_EQ(analysis->opened.size(), 2u);
    EXPECT_EQ(analysis->opened[0].values.value(u"mode"_s).toString(), u"contract"_s);
    EXPECT_EQ(analysis->opened[1].values.value(u"mode"_s).toString(), u"project"_s);
    EXPECT_EQ(analysis->opened[1].values.value(u"onvan_proje"_s).toString(), u"project one"_s);
    EXPECT_TRUE(analysis->opened[0].modal);

    window->sheets()->moveTo(1);
    QString message;
    answerNext(&message);
    w<QPushButton>(u"contractsButton"_s)->click();
    EXPECT_EQ(message, u"چنين قراردادي ثبت نشده است"_s);
    EXPECT_EQ(contractRegister->opened.size(), 1u);
}

TEST_F(CoverWindowTest, ClearanceKeepsOneSheetPerContractAndLettersTakeTheStoredSheet) {
    ui::WindowRegistry registry;
    StandInWindow *letters = nullptr;
    vartash::testing::standInWhenOpened(registry, kDeductionLettersWindow, &letters, kStandInCloses);
    const qint64 first = sheet();
    db::insertRow(year, u"rokesh_peymani"_s, {{u"garardad"_s, u"G-2"_s}, {u"k_g"_s, u"2"_s}}); // no project
    db::insertRow(year, u"rokesh_peymani"_s, {{u"proje"_s, u"P1"_s}, {u"garardad"_s, u"G-3"_s}, {u"k_g"_s, u"3"_s}});
    open(&registry);
    ui::WindowContext clearanceContext;
    clearanceContext.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
    clearanceContext.databaseOverride = ui::ownDatabases([this] { return year; });
    registerClearanceWindow(registry, clearanceContext);
    const auto clearanceRows = [this] {
        QSqlQuery q(year);
        q.exec(u"SELECT COUNT(*), MAX(mablagh_bime) FROM mofasa_hesab"_s);
        q.next();
        return u"%1/%2"_s.arg(q.value(0).toLongLong()).arg(q.value(1).toString());
    };
    // Leaving a started sheet may ask whether to keep its changes: the test drops them.
    QTimer discardIfAsked;
    discardIfAsked.setInterval(5);
    QObject::connect(&discardIfAsked, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            if (QAbstractButton *discard = box->button(QMessageBox::Discard)) discard->click();
    });
    discardIfAsked.start();
    // Started, typed into and saved; the second time the stored sheet opens and no second row is made.
    for (const QString &typed : {u"5000"_s, u""_s}) {
        QString shownAmount;
        whenModalShown([&](QWidget *modal) {
            EXPECT_EQ(modal->objectName(), u"TForm102"_s);
            auto *bime = modal->findChild<QLineEdit *>(u"mablagh_bime"_s);
            shownAmount = bime->text();
            if (!typed.isEmpty()) {
                bime->setFocus();
                typeText(bime, typed);
                modal->findChild<QPushButton *>(u"saveButton"_s)->click();
            }
            modal->findChild<QPushButton *>(u"exitButton"_s)->click();
        });
        w<QPushButton>(u"clearanceButton"_s)->click();
        if (typed.isEmpty()) {
            EXPECT_EQ(shownAmount, u"5,000"_s);
        }
    }
    EXPECT_EQ(clearanceRows(), u"1/5000"_s);
    window->sheets()->moveTo(1); // no project: nothing opens
    w<QPushButton>(u"clearanceButton"_s)->click();
    EXPECT_EQ(registry.windowAs<QDialog>(kClearanceWindow)->isVisible(), false);
    window->sheets()->moveTo(2); // started and left at once: nothing stored
    whenModalShown([](QWidget *modal) { modal->findChild<QPushButton *>(u"exitButton"_s)->click(); });
    w<QPushButton>(u"clearanceButton"_s)->click();
    EXPECT_EQ(clearanceRows(), u"1/5000"_s);

    // The letters are handed the stored sheet and its numbers.
    window->sheets()->moveTo(0);
    w<QPushButton>(u"panelPrintButton"_s)->click();
    ASSERT_TRUE(letters);
    const QVariantMap handed = letters->opened.back().values;
    EXPECT_EQ(handed.value(letterkeys::kind).toString(), u"contractual"_s);
    EXPECT_EQ(handed.value(letterkeys::id).toLongLong(), first);
    EXPECT_TRUE(letters->opened.back().modal);
}

// Figures near the top of the range: a cumulative work of 900,000,000,000,000,000 over a previous work of
// −900,000,000,000,000,000 gives a gross past the column's 18 digits. The run stops with the figure named and writes
// none of the computed columns; the row keeps them as they were.
TEST_F(CoverWindowTest, AComputedFigurePastItsColumnStopsTheRunAndWritesNoComputedColumn) {
    const qint64 id = sheet();
    db::updateWhere(year, u"rokesh_peymani"_s,
                    {{u"kol_karkard_gabli"_s, qint64(-900'000'000'000'000'000)}, {u"mablag_navije"_s, qint64(7)}},
                    db::Condition::equals(u"ID"_s, id));
    line(12, 1100000);
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    QString told;
    answerNext(&told);
    retype(u"kol_karkard_vazyat"_s, u"900000000000000000"_s);
    enter(w(u"kol_karkard_vazyat"_s));
    EXPECT_TRUE(told.contains(u"مبلغ ناويژه صورت وضعيت"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"1,800,000,000,000,000,000"_s)) << told.toStdString();
    EXPECT_EQ(stored(id, u"mablag_navije"_s).toLongLong(), 7);
    EXPECT_TRUE(stored(id, u"pish_pardakht"_s).isNull());
    EXPECT_TRUE(stored(id, u"jam_kol_sorat_vazyat"_s).isNull());
    // The box shows no figure while its parts make one its column cannot hold, never the figure stored before.
    EXPECT_EQ(w(u"mablag_navije"_s)->text(), QString());
}

TEST_F(CoverWindowTest, APercentageShowsOneFigureRoundedAtItsHundredthsAndStaysAsStored) {
    // Percentages stored with more decimals (rows written before, or typed) show as "##.##" does, a half going away
    // from zero; the binary neighbour of 12.345 lies below the half and still shows 12.35, as typed.
    const struct {
        double stored;
        const char *shown;
    } cases[] = {
        {0.125, "0.13"}, // 1 of 800
        {12.345, "12.35"}, {-0.125, "-0.13"}, {2.5, "2.5"}, {33.333333333333336, "33.33"},
        {0.004, ""},     // rounds to 0: no figure, as the computed percentage has none
        {1e16, "1e+16"}, // past the pattern: the figure as it stands, never nothing
    };
    const qint64 id = sheet();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        db::updateWhere(year, u"rokesh_peymani"_s,
                        {{sheetcol::currentPercent, c.stored}, {sheetcol::priorPercent, c.stored}},
                        db::Condition::equals(u"ID"_s, id));
        open();
        EXPECT_EQ(w(sheetcol::currentPercent)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(w(sheetcol::priorPercent)->text(), QString::fromUtf8(c.shown));
        // Showing it neither starts an edit nor changes what the row holds.
        ui::testing::ModalCatcher catcher;
        QTest::mouseClick(w<QPushButton>(u"exitButton"_s), Qt::LeftButton);
        EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stored(id, sheetcol::currentPercent).toDouble(), c.stored);
        EXPECT_EQ(stored(id, sheetcol::priorPercent).toDouble(), c.stored);
    }

    // The percentage worked out from the prepayment paid: 1 of a contract of 800.
    db::updateWhere(contracts, u"gharardadha"_s, {{u"jam_kol"_s, qint64(800)}},
                    db::Condition::equals(u"garardad"_s, u"G-1"_s));
    db::updateWhere(year, u"rokesh_peymani"_s,
                    {{sheetcol::currentPercent, QVariant()},
                     {sheetcol::priorPercent, 1.005},
                     {u"kol_karkard_vazyat"_s, qint64(1000000)}},
                    db::Condition::equals(u"ID"_s, id));
    line(12, 1);
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    QTest::mouseClick(w<QPushButton>(u"refreshButton"_s), Qt::LeftButton);
    EXPECT_EQ(w(sheetcol::currentPercent)->text(), u"0.13"_s);
    EXPECT_EQ(stored(id, sheetcol::currentPercent).toDouble(), 0.13);
    // The prior years' settlement takes the percentage its box shows, 1.01 % of the gross.
    EXPECT_EQ(w(sheetcol::priorPercent)->text(), u"1.01"_s);
    EXPECT_EQ(amountFromVariant(stored(id, sheetcol::gross)), 1000000);
    EXPECT_EQ(amountFromVariant(stored(id, u"pish_pardakht_sanavate"_s)), 10100);
}

// A percentage typed with the Persian decimal sign is the number it reads as, stored as that number and never as a
// text beside the numbers; a text that is no number is refused naming its box, the stored figure kept.
TEST_F(CoverWindowTest, APercentageTypedWithThePersianDecimalSignIsStoredAsItsNumber) {
    const qint64 id = sheet();
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    ui::testing::ModalCatcher catcher;
    for (const auto &[typed, number] : {std::pair{u"۷٫۵"_s, 7.5}, {u"۱۲٫۲۵"_s, 12.25}, {u"7.5"_s, 7.5}}) {
        SCOPED_TRACE(typed.toStdString());
        catcher.seen.clear();
        retype(sheetcol::priorPercent, typed);
        key(Qt::Key_F2);
        EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u'|').toStdString();
        EXPECT_EQ(stored(id, sheetcol::priorPercent).typeId(), QMetaType::Double);
        EXPECT_EQ(stored(id, sheetcol::priorPercent).toDouble(), number);
    }
    catcher.seen.clear();
    retype(sheetcol::priorPercent, u"۷٫۵x"_s);
    key(Qt::Key_F2);
    ASSERT_EQ(catcher.texts().size(), 1);
    EXPECT_TRUE(catcher.texts().first().contains(u"7٫5x"_s)) << catcher.texts().first().toStdString();
    EXPECT_EQ(window->focusWidget(), w(sheetcol::priorPercent));
    EXPECT_EQ(stored(id, sheetcol::priorPercent).toDouble(), 7.5);
}

TEST_F(CoverWindowTest, TheDeductionsPanelGroupsItsFiguresAndOnlyWhatTheUserTypedAsksToBeSaved) {
    db::updateWhere(contracts, u"gharardadha"_s,
                    {{u"m_1peyman"_s, qint64(123456789012345)}, {u"jam_kol"_s, qint64(12358024580135790)}},
                    db::Condition::equals(u"garardad"_s, u"G-1"_s));
    line(12, 1235802458013579);
    line(14, 2000000);
    const qint64 id = sheet();
    const struct {
        const char *step;
        QString typed;  // into the panel's insurance cheque number
        bool panelSave; // the panel's own save before leaving it
        bool asked;     // the unsaved-changes question on leaving the window
        bool stored;    // the panel's figures and what was typed are in the sheet afterwards
    } cases[] = {
        {"only looked at", {}, false, false, false},
        {"saved by the panel's save", {}, true, false, true},
        {"typed into and saved on leaving", u"123"_s, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        db::updateWhere(year, u"rokesh_peymani"_s,
                        {{u"pish_pardakht"_s, QVariant()}, {u"alal_jary"_s, QVariant()}, {u"chek_bime"_s, QVariant()}},
                        db::Condition::equals(u"ID"_s, id));
        open();
        QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
        QTest::mouseClick(w<QPushButton>(u"deductionsButton"_s), Qt::LeftButton);
        EXPECT_EQ(w(u"m_1peyman"_s)->text(), u"123,456,789,012,345"_s);
        EXPECT_EQ(w(u"prepaymentShown"_s)->text(), u"1,235,802,458,013,579"_s);
        EXPECT_EQ(w(u"currentOnAccountShown"_s)->text(), u"2,000,000"_s);
        EXPECT_EQ(w(u"priorOnAccountShown"_s)->text(), u"0"_s); // none paid on account in prior years
        if (!c.typed.isEmpty()) retype(u"chek_bime"_s, c.typed);
        if (c.panelSave) QTest::mouseClick(w<QPushButton>(u"panelSaveButton"_s), Qt::LeftButton);
        QTest::mouseClick(w<QPushButton>(u"panelExitButton"_s), Qt::LeftButton);

        ui::testing::ModalCatcher catcher;
        catcher.questionAnswer = QMessageBox::Save;
        QTest::mouseClick(w<QPushButton>(u"exitButton"_s), Qt::LeftButton);
        EXPECT_EQ(catcher.texts().contains(ui::texts::kUnsavedChangesQuestion), c.asked)
            << catcher.texts().join(u'|').toStdString();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stored(id, u"pish_pardakht"_s).isNull(), !c.stored);
        if (c.stored) {
            EXPECT_EQ(stored(id, u"pish_pardakht"_s).toLongLong(), 1235802458013579);
            EXPECT_EQ(stored(id, u"alal_jary"_s).toLongLong(), 2000000);
        }
        EXPECT_EQ(stored(id, u"chek_bime"_s).toString(), c.typed);
    }
}

// The print finds a sheet by its remittance number and date, so a sheet is never stored without its date: the save,
// Enter in the date and a computation's write all ask for it by the box's name, with the focus on it and nothing
// written. A date typed with blanks around it is stored in its date-rule form, and the print then finds the sheet.
TEST_F(CoverWindowTest, NoSheetIsStoredWithoutItsDateAndEverySavedSheetIsFoundByThePrint) {
    const qint64 id = sheet();
    db::updateWhere(year, u"rokesh_peymani"_s, {{u"havale"_s, u"H-9"_s}, {u"tarikh"_s, u"05/03/01"_s}},
                    db::Condition::equals(u"ID"_s, id));
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    const QString missing = u"«تاريخ» وارد نشده است"_s;
    const std::function<void()> save = [this] { QTest::mouseClick(w<QPushButton>(u"saveButton"_s), Qt::LeftButton); };
    const std::function<void()> enterInDate = [this] { enter(w(u"tarikh"_s)); };
    const std::function<void()> refresh = [this] {
        QTest::mouseClick(w<QPushButton>(u"refreshButton"_s), Qt::LeftButton);
    };
    const struct {
        QString typed;
        const std::function<void()> &how;
        QString stored;  // empty: refused
        QString message; // the first message shown
    } cases[] = {
        {QString(), save, {}, missing},
        {u"  "_s, save, {}, missing},
        {QString(), enterInDate, {}, missing},
        {QString(), refresh, {}, missing},
        {u"1405/03/0999 x"_s,
         save,
         {},
         u"«تاريخ»: «1405/03/0999 x» پذيرفته نشد؛ پس از روز 0999 متن ديگري آمده است: x"_s},
        {u" 1405/03/09 "_s, save, u"05/03/09"_s, {}},
        {u"05/03/10"_s, enterInDate, u"05/03/10"_s, {}},
    };
    vartash::ui::testing::ModalCatcher catcher;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = stored(id, u"tarikh"_s).toString();
        retype(u"tarikh"_s, c.typed);
        if (c.typed.isEmpty()) w(u"tarikh"_s)->clear();
        w(u"havale"_s)->setFocus();
        catcher.seen.clear();
        c.how();
        if (c.stored.isEmpty()) {
            ASSERT_FALSE(catcher.texts().isEmpty());
            EXPECT_EQ(catcher.texts().first(), c.message);
            EXPECT_EQ(window->focusWidget(), w(u"tarikh"_s));
            EXPECT_EQ(stored(id, u"tarikh"_s).toString(), before);
        } else {
            EXPECT_EQ(stored(id, u"tarikh"_s).toString(), c.stored) << catcher.texts().join(u'|').toStdString();
            EXPECT_EQ(ContractualCoverPrint::load(year, contracts, u"H-9"_s, c.stored).outcome,
                      ContractualCoverPrintResult::Outcome::Found);
        }
    }
    EXPECT_EQ(sheetCount(), 1);
}

// A line scope without lines has done no work before: the previous work is 0, never the figure the sheet held; the
// gross amount, the total and the remaining credit after this statement follow it at once, without the refresh.
TEST_F(CoverWindowTest, AScopeWithoutLinesGivesNoPreviousWorkAndTheFiguresFollowAtOnce) {
    const qint64 id = sheet(u"P1"_s, u"G-2"_s); // a contract of project P1 with no payment of its own
    line(1, 3'450'000);                         // the statement work of the project's other contract
    db::updateWhere(year, u"rokesh_peymani"_s,
                    {{u"kol_karkard_vazyat"_s, qint64(1'000'000)}, {u"mande_e_p_feli"_s, qint64(16'000'000)}},
                    db::Condition::equals(u"ID"_s, id));
    open();
    QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
    auto *type = w<QComboBox>(u"sorat_vazyat"_s);
    const int temporary = int(statementTypeList().indexOf(u"صورت وضعيت موقت"_s));
    ASSERT_GE(temporary, 0);
    const auto choose = [type, temporary] {
        type->setCurrentIndex(temporary);
        emit type->activated(temporary);
    };
    const auto expectFiguresOfTheirParts = [this, id](qint64 previous) {
        EXPECT_EQ(stored(id, u"kol_karkard_gabli"_s).toLongLong(), previous);
        EXPECT_EQ(stored(id, u"mablag_navije"_s).toLongLong(), 1'000'000 - previous);
        const qint64 total = stored(id, u"jam_kol_sorat_vazyat"_s).toLongLong();
        EXPECT_EQ(total, 1'000'000 - previous + stored(id, u"5beme_karfarma"_s).toLongLong());
        EXPECT_EQ(stored(id, u"mande_e_p_ghabli"_s).toLongLong(), stored(id, u"mande_e_p_feli"_s).toLongLong() - total);
    };
    choose(); // the project's lines
    expectFiguresOfTheirParts(3'450'000);
    // The contract's lines are none: choosing the type again, and the refresh, give no previous work.
    w<QRadioButton>(u"contractScope"_s)->click();
    ASSERT_EQ(window->lineScope(), LineScope::Contract);
    choose();
    expectFiguresOfTheirParts(0);
    QTest::mouseClick(w<QPushButton>(u"refreshButton"_s), Qt::LeftButton);
    expectFiguresOfTheirParts(0);
    // A part typed moves the remainder shown with it, key by key.
    const qint64 before = stored(id, u"mande_e_p_feli"_s).toLongLong();
    const qint64 total = stored(id, u"jam_kol_sorat_vazyat"_s).toLongLong();
    retype(u"sod"_s, u"500"_s);
    EXPECT_EQ(w(u"jam_kol_sorat_vazyat"_s)->text(), formatAmount(total + 500, u"#,"));
    EXPECT_EQ(w(u"mande_e_p_ghabli"_s)->text(), formatAmount(before - total - 500, u"#,"));
}

// Every input a computed figure reads besides the figure's own parts (the line scope, the statement type, the
// cumulative work, the value added tax mark, the project status, the prepayment percentages) makes the figures again
// when it changes, by a tick, a pick, a key or the box left by Tab or a click: the save that follows stores what the
// window now shows, and no figure made under an input the window no longer shows. Whatever moves the gross (a type, a
// scope, the refresh, the cumulative work) carries it on through every figure made from it (the employer insurance,
// the tax, the retentions, the insurance, the settlements and the totals), at once where its change is complete and
// otherwise before the save.
TEST_F(CoverWindowTest, EveryInputOfAComputedFigureMakesItAgainBeforeTheSave) {
    const QString temporaryWork = u"صورت وضعيت موقت"_s, temporaryAdjustment = u"تعديل موقت"_s;
    const int workAt = int(statementTypeList().indexOf(temporaryWork));
    const int adjustmentAt = int(statementTypeList().indexOf(temporaryAdjustment));
    ASSERT_GE(workAt, 0);
    ASSERT_GE(adjustmentAt, 0);
    const auto pick = [](QComboBox *box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    const auto typeInto = [](QComboBox *box, const QString &text) {
        box->setFocus();
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), text);
    };
    // The box with the focus left by Tab, or by a click on another box.
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    const auto clickAway = [this] {
        QTest::mouseClick(w(u"havale"_s), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w(u"havale"_s));
    };
    // A box typed into, then left as `out` leaves it (or not left, for none).
    const auto typedThen = [this](const QString &column, const QString &text, std::function<void()> out) {
        return [this, column, text, out] {
            retype(column, text);
            if (out) out();
        };
    };
    const QString priorPercent = u"darsad_pardakhti_p_p_s"_s, currentPercent = u"darsad_pardakhti_p_p"_s;
    // How the sheet is saved: F2, closing the window and answering «ثبت», or moving to the next sheet.
    enum Saved { ByF2, ByClosing, ByMove };
    const struct {
        const char *input;
        std::function<void()> change;
        qint64 previousWork; // work of the project's lines: 400,000 (code 1); adjustment 150,000 (code 3)
        bool valueAddedTax;
        bool atOnce; // the change is complete (a tick, a pick, Enter, the box left): the boxes show the new figures
        // The retentions of 10 % and 5 % of the gross amount, which the project status decides (none: 10 %).
        std::optional<qint64> retention10 = std::nullopt, retention5 = std::nullopt;
        Saved saved = ByF2;
        // The prepayment percentages typed (prior years, current year) and the cumulative work.
        qint64 priorPercent = 0, currentPercent = 0;
        qint64 cumulative = 1'000'000;
    } cases[] = {
        {"scope ticked", [this] { w<QRadioButton>(u"contractScope"_s)->click(); }, 0, false, true},
        {"scope by key",
         [this] {
             w<QRadioButton>(u"projectScope"_s)->setFocus();
             QTest::keyClick(w<QRadioButton>(u"projectScope"_s), Qt::Key_Left);
             ASSERT_TRUE(w<QRadioButton>(u"contractScope"_s)->isChecked());
         },
         0, false, true},
        {"scope ticked, the mark set",
         [&, this] {
             pick(w<QComboBox>(u"afzode"_s), 0);
             w<QRadioButton>(u"contractScope"_s)->click();
         },
         0, true, true},
        {"type picked", [&, this] { pick(w<QComboBox>(u"sorat_vazyat"_s), adjustmentAt); }, 150000, false, true},
        {"type picked, the mark set",
         [&, this] {
             pick(w<QComboBox>(u"afzode"_s), 0);
             pick(w<QComboBox>(u"sorat_vazyat"_s), adjustmentAt);
         },
         150000, true, true},
        {"type picked, the status set",
         [&, this] {
             retype(u"vaziat_proje"_s, u"تحويل موقت"_s);
             enter(w(u"vaziat_proje"_s));
             pick(w<QComboBox>(u"sorat_vazyat"_s), adjustmentAt);
         },
         150000, false, true, 0, 42500},
        {"type typed", [&, this] { typeInto(w<QComboBox>(u"sorat_vazyat"_s), temporaryAdjustment); }, 150000, false,
         false},
        {"status copied from the contract entered",
         [this] {
             db::insertRow(contracts, u"gharardadha"_s,
                           {{u"garardad"_s, u"G-2"_s},
                            {u"k_g"_s, u"1"_s},
                            {u"proje"_s, u"P1"_s},
                            {u"barname"_s, u"T1"_s},
                            {u"onvan_vazeyat_proje"_s, u"تحويل موقت"_s}});
             window->hide(); // shown again, the window reads the contracts afresh
             window->show();
             QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
             w(u"garardad"_s)->setFocus();
             enter(w(u"garardad"_s));
             ASSERT_EQ(w(u"vaziat_proje"_s)->text(), u"تحويل موقت"_s);
         },
         400000, false, true, 0, 30000},
        {"type typed and entered",
         [&, this] {
             typeInto(w<QComboBox>(u"sorat_vazyat"_s), temporaryAdjustment);
             enter(w<QComboBox>(u"sorat_vazyat"_s));
         },
         150000, false, true},
        {"mark picked", [&, this] { pick(w<QComboBox>(u"afzode"_s), 0); }, 400000, true, true},
        {"mark typed", [&, this] { typeInto(w<QComboBox>(u"afzode"_s), texts::kTaxApplies); }, 400000, true, false},
        {"status typed", [this] { retype(u"vaziat_proje"_s, u"تحويل موقت"_s); }, 400000, false, false, 0, 30000},
        {"type typed, closed with save",
         [&, this] { typeInto(w<QComboBox>(u"sorat_vazyat"_s), temporaryAdjustment); },
         150000,
         false,
         false,
         {},
         {},
         ByClosing},
        {"status typed, closed with save", [this] { retype(u"vaziat_proje"_s, u"تحويل موقت"_s); }, 400000, false, false,
         0, 30000, ByClosing},
        {"status typed, stored by a move", [this] { retype(u"vaziat_proje"_s, u"تحويل موقت"_s); }, 400000, false, false,
         0, 30000, ByMove},
        {"status typed, Tab", typedThen(u"vaziat_proje"_s, u"تحويل موقت"_s, tab), 400000, false, true, 0, 30000},
        {"status typed, a click elsewhere, stored by a move", typedThen(u"vaziat_proje"_s, u"تحويل موقت"_s, clickAway),
         400000, false, true, 0, 30000, ByMove},
        {"mark cleared, Tab",
         [&, this] {
             pick(w<QComboBox>(u"afzode"_s), 0);
             typeInto(w<QComboBox>(u"afzode"_s), QString());
             QTest::keyClick(w<QComboBox>(u"afzode"_s)->lineEdit(), Qt::Key_Backspace);
             ASSERT_TRUE(w<QComboBox>(u"afzode"_s)->currentText().isEmpty());
             tab();
         },
         400000, false, true},
        {"mark typed, a click elsewhere",
         [&, this] {
             typeInto(w<QComboBox>(u"afzode"_s), texts::kTaxApplies);
             clickAway();
         },
         400000, true, true},
        {"type typed, Tab",
         [&, this] {
             typeInto(w<QComboBox>(u"sorat_vazyat"_s), temporaryAdjustment);
             tab();
         },
         150000, false, true},
        {"cumulative work typed, Tab", typedThen(u"kol_karkard_vazyat"_s, u"2000000"_s, tab), 400000, false, true,
         std::nullopt, std::nullopt, ByF2, 0, 0, 2'000'000},
        {"cumulative work typed, closed with save", typedThen(u"kol_karkard_vazyat"_s, u"2000000"_s, nullptr), 400000,
         false, false, std::nullopt, std::nullopt, ByClosing, 0, 0, 2'000'000},
        {"prior-years percentage typed, Tab", typedThen(priorPercent, u"10"_s, tab), 400000, false, true, std::nullopt,
         std::nullopt, ByF2, 10},
        {"prior-years percentage typed in a window opened afresh, Tab",
         [&, this] {
             window.reset();
             open();
             QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
             typedThen(priorPercent, u"10"_s, tab)();
         },
         400000, false, true, std::nullopt, std::nullopt, ByF2, 10},
        {"prior-years percentage typed and entered, the mark set",
         [&, this] {
             pick(w<QComboBox>(u"afzode"_s), 0);
             typedThen(priorPercent, u"10"_s, [this] { enter(QApplication::focusWidget()); })();
         },
         400000, true, true, std::nullopt, std::nullopt, ByF2, 10},
        {"current-year percentage typed, a click elsewhere", typedThen(currentPercent, u"20"_s, clickAway), 400000,
         false, true, std::nullopt, std::nullopt, ByF2, 0, 20},
        {"current-year percentage typed, stored by a move", typedThen(currentPercent, u"20"_s, nullptr), 400000, false,
         false, std::nullopt, std::nullopt, ByMove, 0, 20},
        {"current-year percentage stored, worked out again by the deductions panel, saved with another change",
         [&, this] {
             typedThen(currentPercent, u"20"_s, tab)();
             key(Qt::Key_F2);
             QTest::mouseClick(w<QPushButton>(u"deductionsButton"_s), Qt::LeftButton);
             retype(u"chek_bime"_s, u"318245"_s);
         },
         400000, false, false},
        {"both percentages typed, then a type picked",
         [&, this] {
             retype(priorPercent, u"10"_s);
             retype(currentPercent, u"20"_s);
             pick(w<QComboBox>(u"sorat_vazyat"_s), adjustmentAt);
         },
         150000, false, true, std::nullopt, std::nullopt, ByF2, 10, 20},
        {"refresh after a reopen, the mark set",
         [&, this] {
             // Stored under the contract's scope, with no previous work; reopened, the window is back at the
             // project's, whose lines the refresh reads.
             pick(w<QComboBox>(u"afzode"_s), 0);
             w<QRadioButton>(u"contractScope"_s)->click();
             ASSERT_EQ(w(u"mablag_navije"_s)->text(), u"1,000,000"_s);
             window->hide();
             window->show();
             ASSERT_TRUE(w<QRadioButton>(u"projectScope"_s)->isChecked());
             QTest::mouseClick(w<QPushButton>(u"refreshButton"_s), Qt::LeftButton);
         },
         400000, true, true},
    };
    line(1, 400'000);
    line(3, 150'000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        window.reset();
        QSqlQuery(u"DELETE FROM rokesh_peymani"_s, year);
        QSqlQuery(u"DELETE FROM gharardadha WHERE garardad = 'G-2'"_s, contracts);
        const qint64 id = sheet(u"P1"_s, u"G-2"_s); // a contract of project P1 with no line of its own
        sheet(u"P1"_s, u"G-3"_s);                   // the sheet a move goes on to
        open();
        QTest::mouseClick(w<QPushButton>(u"editButton"_s), Qt::LeftButton);
        pick(w<QComboBox>(u"sorat_vazyat"_s), workAt);
        w<QComboBox>(u"afzode"_s)->setCurrentText(QString());
        retype(u"kol_karkard_vazyat"_s, u"1000000"_s);
        enter(w(u"kol_karkard_vazyat"_s));
        ASSERT_EQ(stored(id, u"kol_karkard_gabli"_s).toLongLong(), 400'000);
        ASSERT_EQ(stored(id, u"afzode2"_s).toLongLong(), 0);

        c.change();
        // The figures made from the gross: the employer insurance 5 %, the tax of the six rates (35 %) when marked, the
        // retentions, the insurance 6.6 %; the deductions are those of this fixture, which has no other.
        const qint64 gross = c.cumulative - c.previousWork;
        const qint64 retention10 = c.retention10.value_or(gross / 10), retention5 = c.retention5.value_or(0);
        const qint64 insurance = gross * 66 / 1000;
        const qint64 prior = gross * c.priorPercent / 100, current = gross * c.currentPercent / 100;
        const qint64 total = gross + gross / 20 + (c.valueAddedTax ? gross * 35 / 100 : 0);
        const qint64 deductions = retention10 + retention5 + insurance + prior + current;
        const QList<QPair<QString, qint64>> figures = {{u"mablag_navije"_s, gross},
                                                       {u"5beme_karfarma"_s, gross / 20},
                                                       {u"afzode2"_s, c.valueAddedTax ? gross * 5 / 100 : 0},
                                                       {u"10vaj_zaman"_s, retention10},
                                                       {u"5vaj_zaman"_s, retention5},
                                                       {u"6beme"_s, insurance},
                                                       {u"pish_pardakht_sanavate"_s, prior},
                                                       {u"pish_pardakht_jary"_s, current},
                                                       {u"jam_kol_sorat_vazyat"_s, total},
                                                       {u"jam_kosorat"_s, deductions},
                                                       {u"mablag_gabel_pardakht"_s, total - deductions}};
        if (c.atOnce) {
            for (const auto &[column, figure] : figures)
                EXPECT_EQ(w(column)->text().toStdString(), formatAmount(figure, u"#,##0").toStdString())
                    << "shown at once: " << column.toStdString();
        }
        if (c.saved == ByClosing) {
            whenModalShown([](QWidget *modal) { qobject_cast<QMessageBox *>(modal)->done(QMessageBox::Save); });
            key(Qt::Key_Escape);
            ASSERT_FALSE(window->isVisible());
        } else if (c.saved == ByMove) {
            QTest::mouseClick(w<QPushButton>(u"nextButton"_s), Qt::LeftButton);
            ASSERT_NE(window->sheets()->identity().toLongLong(), id);
        } else {
            key(Qt::Key_F2);
        }
        for (const auto &[column, figure] : figures)
            EXPECT_EQ(stored(id, column).toLongLong(), figure) << "stored: " << column.toStdString();
        EXPECT_EQ(stored(id, u"kol_karkard_gabli"_s).toLongLong(), c.previousWork);
        EXPECT_EQ(stored(id, u"mablag_navije"_s).toLongLong(), gross);
        EXPECT_EQ(stored(id, u"afzode2"_s).toLongLong(), c.valueAddedTax ? gross * 5 / 100 : 0);
        // The total and the payable are what the stored parts make, and the boxes show what the row holds.
        qint64 parts = 0;
        for (const QString &part : {u"afzode2"_s, u"afzode_3"_s, u"afzode_4"_s, u"afzode_6"_s, u"afzode_8"_s,
                                    u"afzode_9"_s, u"sod"_s, u"mablag_navije"_s, u"5beme_karfarma"_s})
            parts += stored(id, part).toLongLong();
        parts -= stored(id, u"kasr_p_sanavati"_s).toLongLong();
        EXPECT_EQ(stored(id, u"jam_kol_sorat_vazyat"_s).toLongLong(), parts);
        EXPECT_EQ(stored(id, u"mablag_gabel_pardakht"_s).toLongLong(),
                  parts - stored(id, u"jam_kosorat"_s).toLongLong());
        if (c.saved == ByMove) continue; // the window shows the next sheet
        for (const QString &column :
             {u"kol_karkard_gabli"_s, u"mablag_navije"_s, u"jam_kol_sorat_vazyat"_s, u"10vaj_zaman"_s, u"afzode2"_s,
              u"pish_pardakht_sanavate"_s, u"pish_pardakht_jary"_s, u"jam_kosorat"_s, u"mablag_gabel_pardakht"_s})
            EXPECT_EQ(w(column)->text(), formatAmount(stored(id, column).toLongLong(), u"#,##0"))
                << column.toStdString();
    }
}
