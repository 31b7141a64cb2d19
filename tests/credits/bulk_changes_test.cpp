// The bulk changes of the credit tables driven through their windows: the conversion of agreements, the move of a
// project to another source, the renumbering of plans and the refresh of copied titles. Each either changes
// exactly the rows it names, or refuses before anything changed.
#include "credits/credit_texts.h"

#include "credit_window_fixture.h"
#include "ui/date_edit.h"
#include "ui/kit_texts.h"
#include "db/transaction.h"
#include "ui/notices.h"
#include "write_lock_holder.h"
#include "waits.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QRadioButton>

#include <functional>

using namespace Qt::StringLiterals;
using namespace vartash;
using credits_test::Values;
using vartash::ui::testing::child;
namespace texts = credits::texts;

namespace {

const QString kStampUser = u"ثبت کننده"_s;

class BulkChanges : public credits_test::CreditWindows {
protected:
    void SetUp() override {
        CreditWindows::SetUp();
        insert(u"Manb"_s, {{u"Cod"_s, 3}, {u"Manb"_s, u"ملی"_s}});
        insert(u"Manb"_s, {{u"Cod"_s, 4}, {u"Manb"_s, u"استانی"_s}});
        insert(u"Tarh"_s, {{u"tarh"_s, u"12"_s}, {u"Nam"_s, u"راه"_s}});
        insert(u"Tarh"_s, {{u"tarh"_s, u"20"_s}, {u"Nam"_s, u"پل جديد"_s}});
    }

    qint64 line(const QString &project, const QString &plan, const QString &source, const QString &date,
                const Values &more = {}) {
        return insert(u"zir_form_sabt_hazina"_s, Values{{u"proje"_s, project},
                                                        {u"barname"_s, plan},
                                                        {u"manb"_s, source},
                                                        {u"tarikh"_s, date},
                                                        {u"user_sabt"_s, kStampUser}} +
                                                     more);
    }
    qint64 contract(const QString &project, const QString &plan, const QString &source, const Values &more = {}) {
        return insertInto(contracts, u"gharardadha"_s,
                          Values{{u"proje"_s, project}, {u"barname"_s, plan}, {u"manb"_s, source}} + more);
    }
    qint64 credit(const QString &project, const QString &plan, const QString &source, const Values &more = {}) {
        return project.isEmpty() ? 0
                                 : insert(u"atbar_ablagi"_s, Values{{u"proje"_s, project},
                                                                    {u"barname"_s, plan},
                                                                    {u"cod_manb"_s, source},
                                                                    {u"user_sabt"_s, kStampUser}} +
                                                                 more);
    }

    // One column of a table in stored order, nulls as "-".
    QStringList column(const QString &table, const QString &name, bool fromContracts = false) {
        QStringList out;
        for (const QSqlRecord &row : rowsOf(fromContracts ? contracts : db, table))
            out << (row.value(name).isNull() ? u"-"_s : row.value(name).toString());
        return out;
    }

    // Everything a bulk change may touch, to see that a refused or failed one changed nothing.
    QStringList everything() {
        QStringList all;
        for (const QString &table : {u"sabt_takhsis"_s, u"atbar_ablagi"_s, u"zir_form_sabt_hazina"_s})
            for (const QSqlRecord &row : rows(table)) {
                QStringList values;
                for (int i = 0; i < row.count(); ++i) values << row.value(i).toString();
                all << values.join(u'|');
            }
        for (const QSqlRecord &row : rowsOf(contracts, u"gharardadha"_s)) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i) values << row.value(i).toString();
            all << values.join(u'|');
        }
        return all;
    }

    QWidget *show(const QString &name) {
        registry->open(name);
        QWidget *window = registry->window(name);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        return window;
    }
    void fill(QWidget *window, const QList<QPair<QString, QString>> &fields) {
        for (const auto &[name, text] : fields) child<QLineEdit>(window, name)->setText(text);
    }
    void click(QWidget *window, const QString &button) { child<QAbstractButton>(window, button)->click(); }
    // Clicks a button and returns the message it showed (answered with OK), or "" when it showed none. The
    // answerer lives only as long as the click, so a click without a message leaves nothing behind.
    QString clickAndRead(QWidget *window, const QString &button) {
        QString text;
        QTimer answerer;
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [&text] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            auto *box = qobject_cast<QMessageBox *>(modal);
            text = box ? box->text() : modal->objectName();
            if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->accept();
        });
        answerer.start();
        click(window, button);
        return text;
    }
};

// ---------------------------------------------------------------- conversion

TEST_F(BulkChanges, conversionCopiesSlotBySlotForThePlanAndSourceAndLeavesThePlanRowToTheRollUp) {
    credit(u"101"_s, u"12"_s, u"3"_s,
           {{u"atbar1"_s, 100}, {u"takhsis4"_s, 55}, {u"jam_atabr"_s, 100}, {u"daryafti1"_s, 7}});
    credit(u"102"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 200}, {u"atbar10"_s, 300}, {u"jam_atabr"_s, 500}});
    credit(u"103"_s, u"12"_s, u"4"_s, {{u"atbar1"_s, 900}});
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"takhsis1"_s, 1}});
    QWidget *w = show(credits::kConversionName);
    fill(w, {{u"Edit1"_s, u"12"_s}, {u"Edit2"_s, u"3"_s}});
    EXPECT_EQ(clickAndRead(w, u"BitBtn1"_s), QString()); // no conversion chosen: nothing
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"takhsis1"_s), (QStringList{u"-"_s, u"-"_s, u"-"_s}));

    click(w, u"RadioButton1"_s);
    EXPECT_EQ(clickAndRead(w, u"BitBtn1"_s), texts::kTransferDone);
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"takhsis1"_s), (QStringList{u"100"_s, u"200"_s, u"-"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"takhsis4"_s), (QStringList{u"-"_s, u"-"_s, u"-"_s})); // empty copies empty
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"takhsis10"_s), (QStringList{u"-"_s, u"300"_s, u"-"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"jam_tajhsis"_s), (QStringList{u"100"_s, u"500"_s, u"-"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"daryafti1"_s), (QStringList{u"7"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"user_sabt"_s), (QStringList(3, kStampUser)));
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"takhsis1"_s), (QStringList{u"1"_s}));

    // Allocation into received, then a plan with no row under that source.
    click(w, u"RadioButton3"_s);
    EXPECT_EQ(clickAndRead(w, u"BitBtn1"_s), texts::kTransferDone);
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"daryafti1"_s), (QStringList{u"100"_s, u"200"_s, u"-"_s}));
    const QStringList before = everything();
    for (const QString &plan : {u"15"_s, QString(), u"12'"_s}) {
        fill(w, {{u"Edit1"_s, plan}});
        EXPECT_EQ(clickAndRead(w, u"BitBtn1"_s), texts::kNoSuchPlan) << plan.toStdString();
    }
    EXPECT_EQ(everything(), before);

    signIn(u"false"_s, u"true"_s);
    fill(w, {{u"Edit1"_s, u"12"_s}});
    EXPECT_EQ(clickAndRead(w, u"BitBtn1"_s), ui::kAccessRestrictedName);
}

// ---------------------------------------------------------------- a project to another source

class SourceMove : public BulkChanges {
protected:
    void SetUp() override {
        BulkChanges::SetUp();
        for (const char *date : {"05/01/31", "05/02/01", "05/03/15", "05/04/01", "05/04/02"})
            line(u"101"_s, u"12"_s, u"3"_s, QString::fromLatin1(date));
        line(u"101"_s, u"12"_s, u"5"_s, u"05/03/15"_s);
        line(u"102"_s, u"12"_s, u"3"_s, u"05/03/15"_s);
        credit(u"101"_s, u"12"_s, u"3"_s);
        credit(u"101"_s, u"15"_s, u"3"_s);
        credit(u"102"_s, u"12"_s, u"3"_s);
        contract(u"101"_s, u"12"_s, u"3"_s);
        contract(u"102"_s, u"12"_s, u"3"_s);
    }
    QString move(QWidget *w, const QString &project, const QString &from, const QString &to) {
        fill(w, {{u"Edit1"_s, project}, {u"Edit2"_s, from}, {u"Edit3"_s, to}});
        return clickAndRead(w, u"BitBtn3"_s);
    }
};

TEST_F(SourceMove, movesLinesInsideTheInclusiveRangeAndEveryCreditRowAndContractOfTheProject) {
    QWidget *w = show(credits::kSourceMoveName);
    fill(w, {{u"Edit4"_s, u"05/02/01"_s}, {u"Edit5"_s, u"05/04/01"_s}});
    // Typed with a leading zero and in Persian digits, the sources are found and written by the codes they are.
    EXPECT_EQ(move(w, u"101"_s, u"۳"_s, u"04"_s), texts::kMoveDone);
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"manb"_s),
              (QStringList{u"3"_s, u"4"_s, u"4"_s, u"4"_s, u"3"_s, u"5"_s, u"3"_s}));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"onvan_manb"_s),
              (QStringList{u"-"_s, u"استانی"_s, u"استانی"_s, u"استانی"_s, u"-"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"user_sabt"_s), QStringList(7, kStampUser));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"cod_manb"_s), (QStringList{u"4"_s, u"4"_s, u"3"_s})); // every plan
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"user_sabt"_s), QStringList(3, kStampUser));
    EXPECT_EQ(column(u"gharardadha"_s, u"manb"_s, true), (QStringList{u"4"_s, u"3"_s}));
    EXPECT_EQ(column(u"gharardadha"_s, u"onvan_manb"_s, true), (QStringList{u"استانی"_s, u"-"_s}));
    // Ready for the next project over the same dates.
    EXPECT_EQ(child<QLineEdit>(w, u"Edit1"_s)->text(), QString());
    EXPECT_EQ(child<QLineEdit>(w, u"Edit5"_s)->text(), u"05/04/01"_s);
}

TEST_F(SourceMove, refusesMissingFieldsUnknownProjectsAndSourcesAndSharedKeysChangingNothing) {
    credit(u"102"_s, u"12"_s, u"4"_s);
    QWidget *w = show(credits::kSourceMoveName);
    const QStringList before = everything();
    fill(w, {{u"Edit4"_s, QString()}, {u"Edit5"_s, u"05/12/29"_s}});
    EXPECT_EQ(move(w, u"101"_s, QString(), u"4"_s), texts::kCompleteInput);
    fill(w, {{u"Edit5"_s, QString()}});
    EXPECT_EQ(move(w, u"101"_s, u"3"_s, u"4"_s), texts::kCompleteInput); // the last date is required
    fill(w, {{u"Edit5"_s, u"05/12/29"_s}});
    EXPECT_EQ(move(w, u"999"_s, u"3"_s, u"4"_s), texts::kNoSuchRecord);
    EXPECT_EQ(move(w, u"101"_s, u"3"_s, u"9"_s), texts::kNoSuchRecord); // a source Manb does not hold
    EXPECT_EQ(move(w, u"101"_s, u"3"_s, u"4x"_s), texts::kNoSuchRecord);
    const QString refused = move(w, u"102"_s, u"3"_s, u"4"_s);
    EXPECT_TRUE(refused.startsWith(texts::kWouldDuplicate)) << refused.toStdString();
    EXPECT_TRUE(refused.contains(u"102 / 12"_s)) << refused.toStdString();
    EXPECT_EQ(everything(), before);
}

TEST_F(SourceMove, aFailureAtTheLastStatementLeavesBothDatabasesAsTheyWere) {
    QSqlQuery trigger(contracts);
    ASSERT_TRUE(trigger.exec(u"CREATE TRIGGER injected BEFORE UPDATE ON gharardadha "
                             "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"_s));
    const QStringList before = everything();
    QWidget *w = show(credits::kSourceMoveName);
    fill(w, {{u"Edit5"_s, u"05/12/29"_s}});
    EXPECT_TRUE(move(w, u"101"_s, u"3"_s, u"4"_s).contains(u"injected fault"_s));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(child<QLineEdit>(w, u"Edit1"_s)->text(), u"101"_s); // kept for another try
}

// ---------------------------------------------------------------- renumbering

class Renumber : public BulkChanges {
protected:
    void SetUp() override {
        BulkChanges::SetUp();
        insert(u"Manb"_s, {{u"Cod"_s, 5}, {u"Manb"_s, u"ويژه"_s}});
        insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"user_sabt"_s, kStampUser}});
        insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"4"_s}, {u"user_sabt"_s, kStampUser}});
        credit(u"101"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 10}});
        credit(u"102"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 20}});
        credit(u"101"_s, u"12"_s, u"4"_s, {{u"atbar1"_s, 40}});
        line(u"101"_s, u"12"_s, u"3"_s, u"05/02/01"_s);
        line(u"102"_s, u"12"_s, u"3"_s, u"05/06/01"_s);
        contract(u"101"_s, u"12"_s, u"3"_s);
    }
    QWidget *window() { return show(credits::kRenumberName); }
    // The fields of the move of plan 12 from source 3 to another source over a date range.
    static QList<QPair<QString, QString>> planMove(const QString &target, const QString &first, const QString &last) {
        return {{u"Edit3"_s, u"12"_s},
                {u"Edit4"_s, u"3"_s},
                {u"Edit5"_s, target},
                {u"Edit6"_s, first},
                {u"Edit13"_s, last}};
    }
    QString run(QWidget *w, const QString &radio, const QList<QPair<QString, QString>> &fields) {
        click(w, radio);
        fill(w, fields);
        return clickAndRead(w, u"BitBtn1"_s);
    }
};

TEST_F(Renumber, nothingChosenDoesNothingAndAnUnknownPlanIsNamed) {
    QWidget *w = window();
    const QStringList before = everything();
    EXPECT_EQ(clickAndRead(w, u"BitBtn1"_s), QString());
    EXPECT_FALSE(child<QLineEdit>(w, u"Edit1"_s)->isEnabled());
    EXPECT_EQ(run(w, u"RadioButton1"_s, {{u"Edit1"_s, u"12"_s}, {u"Edit2"_s, u"99ض"_s}}),
              texts::kPlanNumberPrefix + u"99ض"_s + texts::kPlanMissingSuffix);
    EXPECT_TRUE(child<QLineEdit>(w, u"Edit1"_s)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(w, u"Edit7"_s)->isEnabled());
    EXPECT_EQ(run(w, u"RadioButton1"_s, {{u"Edit1"_s, u"77"_s}, {u"Edit2"_s, u"20"_s}}), texts::kNoSuchRecord);
    EXPECT_EQ(everything(), before);
}

TEST_F(Renumber, everywhereRenumbersThePlanRowsProjectRowsAndLinesButNotContracts) {
    QWidget *w = window();
    EXPECT_EQ(run(w, u"RadioButton1"_s, {{u"Edit1"_s, u"12"_s}, {u"Edit2"_s, u"20"_s}}), QString());
    for (const QString &table : {u"sabt_takhsis"_s, u"atbar_ablagi"_s, u"zir_form_sabt_hazina"_s}) {
        const int n = count(table);
        EXPECT_EQ(column(table, u"barname"_s), QStringList(n, u"20"_s)) << table.toStdString();
        EXPECT_EQ(column(table, u"onvan_barname"_s), QStringList(n, u"پل جديد"_s)) << table.toStdString();
        EXPECT_EQ(column(table, u"user_sabt"_s), QStringList(n, kStampUser)) << table.toStdString();
    }
    EXPECT_EQ(column(u"gharardadha"_s, u"barname"_s, true), (QStringList{u"12"_s}));
}

TEST_F(Renumber, oneProjectLeavesThePlanRowsToTheRollUp) {
    QWidget *w = window();
    EXPECT_EQ(run(w, u"RadioButton2"_s, {{u"Edit7"_s, u"101"_s}, {u"Edit8"_s, u"12"_s}, {u"Edit9"_s, u"20"_s}}),
              QString());
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"barname"_s), (QStringList{u"20"_s, u"12"_s, u"20"_s}));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"barname"_s), (QStringList{u"20"_s, u"12"_s}));
    // The old plan rows keep their plan and now sum only the other project; the new pairs were appended.
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"barname"_s), (QStringList{u"12"_s, u"12"_s, u"20"_s, u"20"_s}));
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"cod_manb"_s), (QStringList{u"3"_s, u"4"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"atbar1"_s), (QStringList{u"20"_s, u"0"_s, u"10"_s, u"40"_s}));

    // A project that already has the new plan under a source is refused, naming the key.
    credit(u"102"_s, u"20"_s, u"3"_s);
    const QStringList before = everything();
    const QString refused =
        run(w, u"RadioButton2"_s, {{u"Edit7"_s, u"102"_s}, {u"Edit8"_s, u"12"_s}, {u"Edit9"_s, u"20"_s}});
    EXPECT_TRUE(refused.startsWith(texts::kWouldDuplicate) && refused.contains(u"3"_s)) << refused.toStdString();
    EXPECT_EQ(everything(), before);
}

TEST_F(Renumber, oneSourceRenumbersOnlyThatSourcesRows) {
    QWidget *w = window();
    EXPECT_EQ(run(w, u"RadioButton3"_s, {{u"Edit11"_s, u"4"_s}, {u"Edit10"_s, u"12"_s}, {u"Edit12"_s, u"20"_s}}),
              QString());
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"barname"_s), (QStringList{u"12"_s, u"20"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"barname"_s), (QStringList{u"12"_s, u"12"_s, u"20"_s}));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"barname"_s), (QStringList{u"12"_s, u"12"_s}));
}

TEST_F(Renumber, movingAPlanToAnotherSourceTakesItsContractsAndLinesWithinTheDates) {
    QWidget *w = window();
    const QList<QPair<QString, QString>> toFive = planMove(u"5"_s, u"05/01/01"_s, u"05/03/01"_s);
    // Source 4 already holds plan 12: refused, the keys named.
    const QList<QPair<QString, QString>> toFour = planMove(u"4"_s, u"05/01/01"_s, u"05/03/01"_s);
    const QStringList before = everything();
    const QString refused = run(w, u"RadioButton4"_s, toFour);
    EXPECT_TRUE(refused.startsWith(texts::kWouldDuplicate) && refused.contains(u"12"_s)) << refused.toStdString();
    EXPECT_EQ(everything(), before);

    EXPECT_EQ(run(w, u"RadioButton4"_s, toFive), QString());
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"cod_manb"_s), (QStringList{u"5"_s, u"4"_s}));
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"onvan_manb"_s), (QStringList{u"ويژه"_s, u"-"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"cod_manb"_s), (QStringList{u"5"_s, u"5"_s, u"4"_s}));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"manb"_s), (QStringList{u"5"_s, u"3"_s})); // the second is later
    EXPECT_EQ(column(u"gharardadha"_s, u"manb"_s, true), (QStringList{u"5"_s}));
    EXPECT_EQ(column(u"gharardadha"_s, u"onvan_manb"_s, true), (QStringList{u"ويژه"_s}));

    // Shown again: the move keeps its choice and fields, the others start empty.
    w->hide();
    w = window();
    EXPECT_TRUE(child<QRadioButton>(w, u"RadioButton4"_s)->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, u"Edit5"_s)->text(), u"5"_s);
    EXPECT_EQ(child<QLineEdit>(w, u"Edit1"_s)->text(), QString());
}

TEST_F(Renumber, aFirstDateAfterTheLastIsRefusedInBothMovesChangingNothingAndARangeAcrossTheCenturyRuns) {
    line(u"101"_s, u"12"_s, u"3"_s, u"99/11/20"_s);
    const QStringList before = everything();
    QWidget *w = window();
    EXPECT_EQ(run(w, u"RadioButton4"_s, planMove(u"5"_s, u"05/01/01"_s, u"99/12/29"_s)), ui::texts::kReversedDateRange);
    EXPECT_EQ(everything(), before);

    QWidget *move = show(credits::kSourceMoveName);
    fill(move, {{u"Edit1"_s, u"101"_s},
                {u"Edit2"_s, u"3"_s},
                {u"Edit3"_s, u"5"_s},
                {u"Edit4"_s, u"05/01/01"_s},
                {u"Edit5"_s, u"99/12/29"_s}});
    EXPECT_EQ(clickAndRead(move, u"BitBtn3"_s), ui::texts::kReversedDateRange);
    EXPECT_EQ(everything(), before);
    move->hide();

    w = window();
    EXPECT_EQ(run(w, u"RadioButton4"_s, planMove(u"5"_s, u"99/01/01"_s, u"05/03/01"_s)), QString());
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"cod_manb"_s), (QStringList{u"5"_s, u"5"_s, u"4"_s}));
}

// ---------------------------------------------------------------- title refresh

class TitleRefresh : public BulkChanges {
protected:
    QWidget *window() { return show(credits::kTitleRefreshName); }
    void retitle(const QString &table, const QString &titleColumn, const QString &title) {
        QSqlQuery update(db);
        update.prepare(u"UPDATE \"%1\" SET \"%2\" = ?"_s.arg(table, titleColumn));
        update.addBindValue(title);
        ASSERT_TRUE(update.exec());
    }
};

TEST_F(TitleRefresh, sourcesAndPlansReachTheirThreeTablesAndUnknownCodesKeepTheirTitles) {
    insert(u"Tarh"_s, {{u"tarh"_s, u"1'2ض"_s}, {u"Nam"_s, u"قدیم"_s}});
    for (const QString &plan : {u"12"_s, u"1'2ض"_s, u"77"_s}) {
        insert(u"sabt_takhsis"_s, {{u"barname"_s, plan}, {u"cod_manb"_s, u"3"_s}, {u"onvan_barname"_s, u"x"_s}});
        credit(u"101"_s, plan, u"4"_s, {{u"onvan_barname"_s, u"x"_s}});
        line(u"101"_s, plan, u"7"_s, u"05/01/01"_s, {{u"onvan_barname"_s, u"x"_s}, {u"onvan_manb"_s, u"x"_s}});
    }
    QSqlQuery retitle(db);
    ASSERT_TRUE(retitle.exec(u"UPDATE Tarh SET Nam = Nam || ' نو'"_s));
    ASSERT_TRUE(retitle.exec(u"UPDATE Manb SET Manb = Manb || ' نو'"_s));
    QWidget *w = window();
    EXPECT_EQ(clickAndRead(w, u"BitBtn3"_s), QString()); // no message at the end
    const QStringList plans{u"راه نو"_s, u"قدیم نو"_s, u"x"_s};
    for (const QString &table : {u"sabt_takhsis"_s, u"atbar_ablagi"_s, u"zir_form_sabt_hazina"_s})
        EXPECT_EQ(column(table, u"onvan_barname"_s), plans) << table.toStdString();
    EXPECT_EQ(clickAndRead(w, u"BitBtn2"_s), QString());
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"onvan_manb"_s), QStringList(3, u"ملی نو"_s));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"onvan_manb"_s), QStringList(3, u"استانی نو"_s));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"onvan_manb"_s), QStringList(3, u"x"_s)); // source 7: none
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"user_sabt"_s), QStringList(3, kStampUser));
}

TEST_F(TitleRefresh, projectsCountiesAndCompaniesReachTheirCopies) {
    insert(u"list_proje"_s, {{u"cod_proje"_s, u"101"_s}, {u"onvan_proje"_s, u"جاده"_s}, {u"shahrstan"_s, u"بم"_s}});
    insert(u"list_proje"_s, {{u"cod_proje"_s, QString()}, {u"onvan_proje"_s, u"بی کد"_s}});
    insert(u"shahr"_s, {{u"Cod"_s, 1}, {u"Shahr"_s, u"زرند"_s}});
    credit(u"101"_s, u"12"_s, u"3"_s);
    credit(u"102"_s, u"12"_s, u"3"_s, {{u"onvan_proje"_s, u"پل"_s}});
    line(u"101"_s, u"12"_s, u"3"_s, u"05/01/01"_s, {{u"gharardad"_s, u"G1"_s}, {u"sherkat"_s, u"قبلی"_s}});
    line(u"102"_s, u"12"_s, u"3"_s, u"05/01/01"_s, {{u"gharardad"_s, u"G2"_s}, {u"sherkat"_s, u"قبلی"_s}});
    line(QString(), u"12"_s, u"3"_s, u"05/01/01"_s, {{u"sherkat"_s, u"قبلی"_s}});
    contract(u"101"_s, u"12"_s, u"3"_s,
             {{u"garardad"_s, u"G1"_s},
              {u"onvan_sharkat"_s, u"الف"_s},
              {u"shahrestan"_s, u"1"_s},
              {u"onvan_barname"_s, u"کهنه"_s}});
    contract(u"102"_s, u"12"_s, u"3"_s, {{u"garardad"_s, u"G1"_s}, {u"onvan_sharkat"_s, u"ب"_s}});
    contract(u"103"_s, u"12"_s, u"3"_s,
             {{u"garardad"_s, u"G2"_s}, {u"shahrestan"_s, u"9"_s}, {u"onvan_shahrestan"_s, u"قدیم"_s}});
    contract(u"104"_s, u"12"_s, u"3"_s, {{u"garardad"_s, QString()}, {u"onvan_sharkat"_s, u"بی شماره"_s}});
    QWidget *w = window();
    EXPECT_EQ(clickAndRead(w, u"BitBtn4"_s), QString());
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"onvan_proje"_s), (QStringList{u"جاده"_s, u"پل"_s}));
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"shahrstan"_s), (QStringList{u"بم"_s, u"-"_s}));
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"giranda"_s), (QStringList{u"بم"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(column(u"gharardadha"_s, u"onvan_proje"_s, true), (QStringList{u"جاده"_s, u"-"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(column(u"gharardadha"_s, u"onvan_barname"_s, true), (QStringList{u"کهنه"_s, u"-"_s, u"-"_s, u"-"_s}));

    EXPECT_EQ(clickAndRead(w, u"BitBtn5"_s), QString());
    EXPECT_EQ(column(u"gharardadha"_s, u"onvan_shahrestan"_s, true),
              (QStringList{u"زرند"_s, u""_s, u""_s, u""_s})); // a county no row holds is emptied

    EXPECT_EQ(clickAndRead(w, u"BitBtn6"_s), QString());
    // The first contract of the number; an empty company and a line without a number keep what they had.
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"sherkat"_s), (QStringList{u"الف"_s, u"قبلی"_s, u"قبلی"_s}));

    signIn(u"false"_s, u"true"_s);
    EXPECT_EQ(clickAndRead(w, u"BitBtn6"_s), ui::kAccessRestrictedName);
}

// The per-year file on disk, where another workstation can hold its lock.
class TitleRefreshOnDisk : public TitleRefresh {
protected:
    TitleRefreshOnDisk() { onDisk = true; }
};

// Watches for the please-wait notice to show and notes the highest gauge of the window then.
class NoticeWatch : public QObject {
public:
    explicit NoticeWatch(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }
    bool shown = false;
    int gaugeAtNotice = -1;
    std::function<void()> onShown; // run once the notice has shown

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->objectName() == ui::kPleaseWaitName && !shown) {
            shown = true;
            for (const QProgressBar *gauge : m_window->findChildren<QProgressBar *>())
                gaugeAtNotice = std::max(gaugeAtNotice, gauge->value());
            if (onShown) onShown();
        }
        return false;
    }

private:
    QWidget *m_window;
};

// A refresh that waits for another workstation's write lock shows the please-wait notice once it has waited long
// (a second; here a twentieth), and every gauge then stands at nothing, not at the end of the refresh before; once the
// lock is let go the refresh runs to its end.
TEST_F(TitleRefreshOnDisk, aRefreshThatWaitsShowsThePleaseWaitNoticeWithEveryGaugeFromNothing) {
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"onvan_barname"_s, u"x"_s}});
    QWidget *w = window();
    EXPECT_EQ(clickAndRead(w, u"BitBtn3"_s), QString());
    auto *gauge = child<QProgressBar>(w, u"Gauge2"_s);
    EXPECT_EQ(gauge->value(), 100);
    NoticeWatch watch(w);
    db::setLongWaitMs(50);
    const auto restore = qScopeGuard([] { db::setLongWaitMs(1000); });
    {
        // The other workstation lets go once the wait has been shown, however long a busy machine takes to get there.
        vartash::testing::WriteLockHolder other(folder.filePath(u"year.sqlite"_s), std::chrono::seconds(10));
        ASSERT_TRUE(other.held());
        watch.onShown = [&other] { other.release(); };
        EXPECT_EQ(clickAndRead(w, u"BitBtn3"_s), QString());
    }
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.gaugeAtNotice, 0);
    EXPECT_EQ(gauge->value(), 100);
}

// A refresh whose commit another workstation's reader keeps out past the wait is refused: its gauge goes back to
// nothing, and the words say nothing changed, not that what was typed stays on the screen (nothing was typed).
TEST_F(TitleRefreshOnDisk, aRefusedRefreshLeavesItsGaugeAtNothingAndSaysNothingChanged) {
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"onvan_barname"_s, u"x"_s}});
    QWidget *w = window();
    auto *gauge = child<QProgressBar>(w, u"Gauge2"_s);
    ASSERT_TRUE(QSqlQuery(db).exec(u"PRAGMA busy_timeout = 20"_s));
    const db::WriteRetryPolicy before = db::writeRetryPolicy();
    const auto restore = qScopeGuard([before] { db::setWriteRetryPolicy(before); });
    db::WriteRetryPolicy once = before;
    once.attempts = 1;
    db::setWriteRetryPolicy(once);
    vartash::testing::WriteLockHolder reader(folder.filePath(u"year.sqlite"_s), std::chrono::seconds(60),
                                             vartash::testing::WriteLockHolder::Hold::Read);
    ASSERT_TRUE(reader.held());
    const QString said = clickAndRead(w, u"BitBtn3"_s);
    EXPECT_TRUE(said.contains(u"چيزي تغيير نكرد"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"روي صفحه"_s)) << said.toStdString();
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_EQ(column(u"sabt_takhsis"_s, u"onvan_barname"_s), QStringList{u"x"_s});
}

} // namespace
