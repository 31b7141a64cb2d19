// The plan agreement viewer driven as a user would: totals with the notes, moves to both ends with their messages,
// print returning to its row, delete behind the code and the right, and the sheet as it would print.
#include "credits/credit_texts.h"
#include "credits/plan_agreement/plan_agreement_window.h"

#include "credit_window_fixture.h"
#include "db/record_cursor.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/app_style.h"
#include "ui/confirmation_prompt.h"
#include "ui/print_report.h"
#include "ui/search_window.h"
#include "waits.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace vartash;
using credits::PlanAgreementWindow;
using credits_test::Values;
using vartash::ui::testing::child;
namespace texts = credits::texts;

namespace {

// Works the plan agreement window as a user would, on rows each test first stores in sabt_takhsis.
// The window is opened through the registry, moved and changed by keys and button clicks, and then
// checked in three places: its fields, the stored rows and the messages in said. Modal answers are
// queued before the key or click that needs them, and rights are switched with signIn while the
// window stays open. The print test puts its own presenter in place of the preview and lays the
// sheet out in memory.
class PlanAgreement : public credits_test::CreditWindows {
protected:
    // Every row gets source 3, so tests tell rows apart by plan. Further columns are appended from
    // more, and the returned ID lets a test point at the row.
    qint64 planRow(const QString &plan, const QString &title, const Values &more = {}) {
        return insert(u"sabt_takhsis"_s, Values{{u"barname"_s, plan},
                                                {u"onvan_barname"_s, title},
                                                {u"cod_manb"_s, u"3"_s},
                                                {u"onvan_manb"_s, u"ملی"_s}} +
                                             more);
    }

    // Waits until the window is active, since keys sent earlier could miss its shortcuts. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    PlanAgreementWindow *open() {
        registry->open(credits::kPlanAgreementName);
        auto *window = registry->windowAs<PlanAgreementWindow>(credits::kPlanAgreementName);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        return window;
    }

    // Activates the window again before each key: a message box closed a moment ago may have left
    // it inactive, and shortcuts are matched against the active window.
    void key(QWidget *window, Qt::Key key) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        QTest::keyClick(window, key);
    }

    QString shown(QWidget *window, const QString &field) { return child<QLineEdit>(window, field)->text(); }
    // Reads the current row itself, not a field on screen, so it tells where the window stands.
    QString plan(PlanAgreementWindow *w) { return w->rows()->text(u"barname"_s); }
};

TEST_F(PlanAgreement, totalsAddTheNotesToTheCreditAndEveryFieldIsDisabled) {
    // Ten credits of 100,000 and the 500 in the notes give 1,000,500. Allocation and received have
    // one filled slot each, so their totals are 70 and 9, with nothing added from the notes.
    Values amounts{{u"tozihat"_s, 500}, {u"takhsis2"_s, 70}, {u"daryafti10"_s, 9}};
    for (int slot = 1; slot <= 10; ++slot) amounts.append({u"atbar%1"_s.arg(slot), 100000});
    planRow(u"12"_s, u"راه"_s, amounts);
    PlanAgreementWindow *w = open();
    EXPECT_EQ(shown(w, u"Edit3"_s), u"1,000,500"_s);
    EXPECT_EQ(shown(w, u"Edit4"_s), u"70"_s);
    EXPECT_EQ(shown(w, u"Edit5"_s), u"9"_s);
    EXPECT_EQ(shown(w, u"DBEdit12"_s), u"100,000"_s); // grouped like every other amount
    EXPECT_EQ(shown(w, u"DBEdit16"_s), u"70"_s);      // allocation of 10200
    EXPECT_EQ(shown(w, u"DBEdit13"_s), u""_s);        // empty stays empty
    for (QLineEdit *field : w->findChildren<QLineEdit *>())
        if (field->objectName().startsWith(u"DBEdit"_s)) {
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        }
    EXPECT_FALSE(child<QPushButton>(w, u"BitBtn16"_s)->isEnabled());
    EXPECT_EQ(child<QLabel>(w, u"Label94"_s)->text(), u"1"_s);
}

// Each total stands under the column it adds: the credit, the allocation and the received amounts of the chapters.
TEST_F(PlanAgreement, theTotalsStandUnderTheirAmountColumns) {
    // Only the credit column gets a long value, so equal widths cannot come from equal contents.
    planRow(u"12"_s, u"راه"_s, {{u"atbar1"_s, qint64(123456789012345)}});
    PlanAgreementWindow *w = open();
    // Lets pending layout work finish before positions are measured.
    QCoreApplication::processEvents();
    const QList<QPair<const char *, const char *>> under{
        {"DBEdit12", "Edit3"}, {"DBEdit13", "Edit4"}, {"DBEdit14", "Edit5"}};
    for (const auto &[amount, total] : under) {
        const QWidget *cell = child<QWidget>(w, QString::fromLatin1(amount));
        const QWidget *box = child<QWidget>(w, QString::fromLatin1(total));
        // Compared in screen coordinates, because a box's own x counts from its parent and the two
        // may have different parents.
        EXPECT_EQ(box->mapToGlobal(QPoint(0, 0)).x(), cell->mapToGlobal(QPoint(0, 0)).x()) << total;
        EXPECT_EQ(box->width(), cell->width()) << total;
    }
}

TEST_F(PlanAgreement, movesStopAtBothEndsWithTheirMessagesAndTheButtonsFollowTheFlags) {
    PlanAgreementWindow *w = open();
    answerInOrder({ok()});
    key(w, Qt::Key_F4);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.back(), texts::kAtFirst); // an empty table
    w->exitWindow();

    planRow(u"12"_s, u"راه"_s);
    // Left without a title on purpose: the last F4 of this part must not leave such a row.
    planRow(u"15"_s, QString());
    w = open();
    EXPECT_FALSE(child<QPushButton>(w, u"BitBtn2"_s)->isEnabled());
    key(w, Qt::Key_F3);
    EXPECT_EQ(plan(w), u"15"_s);
    key(w, Qt::Key_F3); // the first press on the last row only sets the flag
    // Still the one message from the empty table, so this press said nothing.
    EXPECT_EQ(said.size(), 1u);
    EXPECT_FALSE(child<QPushButton>(w, u"BitBtn3"_s)->isEnabled());
    answerInOrder({ok()});
    key(w, Qt::Key_F3);
    EXPECT_EQ(said.back(), texts::kAtLast);
    key(w, Qt::Key_F4); // a row without a plan title is not left
    EXPECT_EQ(plan(w), u"15"_s);

    // Closed at the last row and shown again: on the first row, next enabled.
    child<QPushButton>(w, u"BitBtn10"_s)->click();
    w = open();
    EXPECT_EQ(plan(w), u"12"_s);
    EXPECT_TRUE(child<QPushButton>(w, u"BitBtn3"_s)->isEnabled());
}

TEST_F(PlanAgreement, deleteNeedsTheCodeThenTheInsertRightThenYes) {
    planRow(u"12"_s, u"راه"_s);
    planRow(u"15"_s, u"آب"_s);
    PlanAgreementWindow *w = open();
    // Only the prompt has an answer queued, as a wrong code must end the deletion there.
    answerInOrder({typeCode(u"0000"_s)});
    child<QPushButton>(w, u"BitBtn8"_s)->click();
    EXPECT_EQ(said.size(), 1u); // the prompt, and nothing after it
    EXPECT_EQ(count(u"sabt_takhsis"_s), 2);

    // The delete right alone is not enough: the right code is followed by the restriction notice
    // and both rows stay.
    signIn(u"false"_s, u"true"_s);
    answerInOrder({typeCode(vartash::testing::confirmationCode()), ok()});
    child<QPushButton>(w, u"BitBtn8"_s)->click();
    EXPECT_EQ(said.back(), ui::kAccessRestrictedName);
    EXPECT_EQ(count(u"sabt_takhsis"_s), 2);

    // The reverse case: with the insert right and no delete right the deletion goes through, which
    // shows that the insert right is the one asked.
    signIn(u"true"_s, u"false"_s);
    answerInOrder({typeCode(vartash::testing::confirmationCode()), press(QMessageBox::Yes)});
    child<QPushButton>(w, u"BitBtn8"_s)->click();
    EXPECT_EQ(said.back(), texts::kDeleteQuestion);
    ASSERT_EQ(count(u"sabt_takhsis"_s), 1);
    EXPECT_EQ(rows(u"sabt_takhsis"_s)[0].value(u"barname"_s).toString(), u"15"_s);
    // With plan 12 gone the window stands on the row that is left.
    EXPECT_EQ(plan(w), u"15"_s);
    EXPECT_EQ(child<QLabel>(w, u"Label94"_s)->text(), u"2"_s); // the count waits for the reorganisation
    key(w, Qt::Key_F11);
    EXPECT_EQ(child<QLabel>(w, u"Label94"_s)->text(), u"1"_s);

    // The re-read asks the same right.
    signIn(u"false"_s, u"true"_s);
    answerInOrder({ok()});
    key(w, Qt::Key_F8);
    EXPECT_EQ(said.back(), ui::kAccessRestrictedName);
}

// The keys the buttons' captions name answer as the buttons do on every opening: the delete key asks the code first.
TEST_F(PlanAgreement, theDeleteKeyAsksTheCodeAsItsButtonDoesOnAnOpeningThatAsksNoReadOnly) {
    planRow(u"12"_s, u"راه"_s, {{u"atbar1"_s, 100}});
    PlanAgreementWindow *w = open();   // the registry's opening asks for no read-only
    // Has to exist before the key is sent, since the prompt comes up while the key is being
    // handled.
    ui::testing::ModalCatcher catcher; // the code is not given
    key(w, Qt::Key_F7);
    EXPECT_TRUE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(w->mode(), ui::RecordForm::Mode::View);
    EXPECT_EQ(count(u"sabt_takhsis"_s), 1);
}

TEST_F(PlanAgreement, printShowsTheStoredTotalsAndReturnsToTheRow) {
    // The sheet's masthead is read from the session's own databases, so the name expected below
    // must be stored there first.
    organisationNamed(u"اداره كل"_s);
    planRow(u"10"_s, u"یک"_s);
    planRow(u"11"_s, u"دو"_s);
    // The stored total leaves out the 500 of the notes, so screen and sheet differ: the window
    // shows 1,000,500 and the sheet 1,000,000.
    planRow(u"12"_s, u"راه سازی"_s,
            {{u"atbar1"_s, 1000000}, {u"tozihat"_s, 500}, {u"jam_atabr"_s, 1000000}, {u"takhsis4"_s, 1234}});
    report::ReportDocument printed;
    // Lays out the same template and data the preview would get. It writes to the local printed,
    // so it must not outlast this test.
    ui::setReportPresenter([&printed](const report::ReportTemplate &sheet, const report::ReportData &data, QWidget *) {
        printed = report::layoutReport(sheet, data);
    });
    PlanAgreementWindow *w = open();
    // Two moves lead to the third row, so returning to it after printing cannot be mistaken for a
    // fresh start on the first.
    key(w, Qt::Key_F3);
    key(w, Qt::Key_F3);
    ASSERT_EQ(plan(w), u"12"_s);
    child<QPushButton>(w, u"BitBtn7"_s)->click();
    ui::setReportPresenter({});
    EXPECT_EQ(plan(w), u"12"_s);
    EXPECT_EQ(shown(w, u"Edit3"_s), u"1,000,500"_s);

    // Shares its name with the namespace alias. Before :: only namespaces and types are looked up,
    // so texts::kPlanSheetTitle still means the alias.
    QStringList texts;
    for (const report::ReportPage &page : printed.pages)
        for (const report::PageElement &element : page.elements)
            if (element.kind == report::PageElement::Text) texts << element.text;
    // Each expected text must be a whole element of the sheet; being part of a longer one does not
    // count.
    for (const QString &expected :
         {texts::kPlanSheetTitle, texts::kPrintHeadChapterCode, texts::kHeadTitle, texts::kHeadCredit,
          texts::kHeadAllocation, texts::kHeadReceived, texts::kPrintTotal, texts::kPrintPlan, texts::kPrintSource,
          u"اداره كل"_s, u"راه سازی"_s, u"1,234"_s, u"70200"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    EXPECT_EQ(texts.count(u"1,000,000"_s), 2); // slot 1 and the stored total, without the notes
    EXPECT_FALSE(texts.contains(u"1,000,500"_s));
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(report::exportPdf(printed, dir.filePath(u"plan.pdf"_s), &error)) << error.toStdString();
    // A floor that an empty or broken-off file would miss; the contents were checked above.
    EXPECT_GT(QFileInfo(dir.filePath(u"plan.pdf"_s)).size(), 1000);
}

TEST_F(PlanAgreement, theSearchShowsTheChosenRow) {
    planRow(u"12"_s, u"راه"_s);
    const qint64 second = planRow(u"15"_s, u"آب"_s);
    ui::OpenOptions options;
    // The chosen row travels as a map from column to value, here only the ID, and the window must
    // open on it instead of on the first row.
    options.values.insert(ui::searchkeys::kChosenRow, QVariantMap{{u"ID"_s, second}});
    registry->open(credits::kPlanAgreementName, options);
    auto *w = registry->windowAs<PlanAgreementWindow>(credits::kPlanAgreementName);
    EXPECT_EQ(plan(w), u"15"_s);
    EXPECT_EQ(shown(w, u"DBEdit3"_s), u"آب"_s);
}

TEST_F(PlanAgreement, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    // Ordinary runs skip here, so no picture is written unless a path is given.
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    planRow(u"12"_s, u"راه سازی روستایی"_s,
            {{u"atbar1"_s, 1500000},
             {u"atbar2"_s, 250000},
             {u"takhsis1"_s, 900000},
             {u"tozihat"_s, 500},
             {u"user_sabt"_s, u"رضايي"_s},
             {u"date_sabt"_s, u"1405/03/10"_s}});
    PlanAgreementWindow *w = open();
    w->setFont(ui::persianFont());
    // Gives the window time to paint with the new font before it is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(path)));
}

} // namespace
