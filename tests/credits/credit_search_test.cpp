#include "credits/search/credit_searches.h"

#include "credit_window_fixture.h"
#include "credits/credit_texts.h"
#include "db/record_cursor.h"

#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace vartash;
using credits_test::Values;
using vartash::testing::StandInWindow;
using vartash::ui::testing::child;

namespace {

class ProjectSearch : public credits_test::CreditWindows {
protected:
    // The base set-up runs first, since project() needs its database. The values overlap on
    // purpose: 12 is also part of 112, and 5000 part of 50000, so a match on part of a text and a
    // match on the whole number give different rows.
    void SetUp() override {
        CreditWindows::SetUp();
        project(u"1"_s, u"12"_s, u"3"_s,
                {{u"onvan_proje"_s, u"جاده كرمان"_s}, {u"jam_atabr"_s, 100}, {u"jam_tajhsis"_s, 5000}});
        project(u"2"_s, u"112"_s, u"3"_s,
                {{u"onvan_proje"_s, u"پل 'الف'"_s}, {u"jam_atabr"_s, 200}, {u"jam_tajhsis"_s, 50000}});
        project(u"3"_s, u"12"_s, u"4"_s, {{u"onvan_proje"_s, u"100% آماده"_s}, {u"jam_tajhsis"_s, 500}});
        project(u"4"_s, u"7"_s, u"3"_s, {{u"jam_atabr"_s, 0}, {u"jam_tajhsis"_s, 7}, {u"jam_daryafti"_s, 9}});
    }

    // An empty mode is left out of the options altogether, so the window has to choose its own
    // default.
    ui::SearchWindow *open(const QString &mode = {}, const QString &name = credits::kProjectSearchName) {
        ui::OpenOptions options;
        if (!mode.isEmpty()) options.values.insert(ui::searchkeys::kMode, mode);
        registry->open(name, options);
        return registry->windowAs<ui::SearchWindow>(name);
    }

    // Reads the rows through the cursor in its current order, so comparing the list checks the
    // filter and the sorting together.
    QStringList shown(ui::SearchWindow *search, const QString &column = u"proje"_s) {
        QStringList out;
        for (int row = 0; row < search->cursor()->rowCount(); ++row)
            out << search->cursor()->valueAt(row, column).toString();
        return out;
    }

    // Clicks only when the state differs, so asking twice does not toggle the box back. A click,
    // unlike setting the state directly, also emits the clicked signal.
    void tick(ui::SearchWindow *search, const QString &box, bool on = true) {
        auto *check = child<QCheckBox>(search, box);
        if (check->isChecked() != on) check->click();
    }

    void click(QWidget *window, const QString &button) { child<QAbstractButton>(window, button)->click(); }
    void menu(QWidget *window, const QString &item) { child<QAction>(window, item)->trigger(); }
};

TEST_F(ProjectSearch, criteriaNarrowTheGridWhileTypingAndUntickingRestoresIt) {
    ui::SearchWindow *search = open();
    ASSERT_EQ(shown(search), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_FALSE(child<QLineEdit>(search, u"Edit1"_s)->isEnabled());

    tick(search, u"CheckBox1"_s);
    EXPECT_TRUE(child<QLineEdit>(search, u"Edit1"_s)->isEnabled());
    type(search, u"Edit1"_s, u"12"_s);
    // The plan code matches on any part of the text: 12 finds project 2 through its 112.
    EXPECT_EQ(shown(search), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    tick(search, u"CheckBox2"_s);
    type(search, u"Edit2"_s, u"3"_s);
    EXPECT_EQ(shown(search), (QStringList{u"1"_s, u"2"_s}));

    // Unticking clears and disables the edit but leaves the other criterion alone, so source 3
    // still keeps project 3 out.
    tick(search, u"CheckBox1"_s, false);
    EXPECT_EQ(child<QLineEdit>(search, u"Edit1"_s)->text(), QString());
    EXPECT_FALSE(child<QLineEdit>(search, u"Edit1"_s)->isEnabled());
    EXPECT_EQ(shown(search), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
}

TEST_F(ProjectSearch, titlesMatchLiterallyWithBothLetterFormsAndCodesLetterForLetter) {
    ui::SearchWindow *search = open();
    tick(search, u"CheckBox4"_s);
    // The cases run in order on one window, so a typed text stays until it is replaced. The empty
    // Edit16 has to come before the Edit15 case, or its title criterion would still apply. A lone
    // % must find only the title that contains it; as a wildcard it would match the other titles
    // too. The empty text drops the criterion, so project 4, seeded without a title, is shown
    // again.
    const struct {
        QString edit, typed;
        QStringList expected;
    } cases[] = {
        {u"Edit16"_s, u"'الف'"_s, {u"2"_s}},
        {u"Edit16"_s, u"کرمان"_s, {u"1"_s}}, // typed with the Persian kaf, stored with the Arabic one
        {u"Edit16"_s, u"100%"_s, {u"3"_s}},
        {u"Edit16"_s, u"%"_s, {u"3"_s}},
        {u"Edit16"_s, u""_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {u"Edit15"_s, u"4"_s, {u"4"_s}},
    };
    for (const auto &c : cases) {
        type(search, c.edit, c.typed);
        EXPECT_EQ(shown(search), c.expected) << c.typed.toStdString();
    }
}

TEST_F(ProjectSearch, aTotalCriterionKeepsRowsOfExactlyThatNumberAndLettersFindNothing) {
    ui::SearchWindow *search = open();
    tick(search, u"CheckBox3"_s);
    auto *allocation = child<QLineEdit>(search, u"Edit6"_s);
    type(search, u"Edit6"_s, u"5000"_s);
    // Matching on part of the number would also bring in project 2 with its 50000.
    EXPECT_EQ(shown(search), QStringList{u"1"_s});
    type(search, u"Edit6"_s, u"50a"_s);
    // Text that is not a number empties the grid and marks the edit, instead of being ignored and
    // leaving all rows in view.
    EXPECT_TRUE(shown(search).isEmpty());
    EXPECT_TRUE(allocation->property("criterionRejected").toBool());
    EXPECT_TRUE(said.empty()); // no driver error reaches the user
    type(search, u"Edit6"_s, QString());
    EXPECT_EQ(shown(search).size(), 4);
    EXPECT_FALSE(allocation->property("criterionRejected").toBool());
    // Edit6 is empty by now, so only the 0 counts. Project 3 was seeded without jam_atabr and must
    // not pass for 0.
    type(search, u"Edit5"_s, u"0"_s);
    EXPECT_EQ(shown(search), QStringList{u"4"_s});
}

TEST_F(ProjectSearch, totalsSumTheFilteredRowsAndPredefinedFiltersHoldUntilTheNextChange) {
    ui::SearchWindow *search = open();
    tick(search, u"CheckBox2"_s);
    type(search, u"Edit2"_s, u"3"_s);
    // Source 3 leaves projects 1, 2 and 4: 100 + 200 + 0 = 300 and 5000 + 50000 + 7 = 55,007.
    // Summing also leaves the cursor on the last row.
    click(search, u"BitBtn2"_s);
    EXPECT_EQ(child<QLineEdit>(search, u"Edit24"_s)->text(), u"300"_s);
    EXPECT_EQ(child<QLineEdit>(search, u"Edit23"_s)->text(), u"55,007"_s);
    EXPECT_EQ(search->cursor()->position(), search->cursor()->rowCount() - 1);

    // Project 3 has source 4, so the predefined filter replaces the typed criterion rather than
    // adding to it. N4 replaces N1 in the same way.
    menu(search, u"N1"_s);
    EXPECT_EQ(shown(search), QStringList{u"3"_s});
    menu(search, u"N4"_s);
    EXPECT_EQ(shown(search), QStringList{u"4"_s});
    menu(search, u"N2"_s);
    EXPECT_TRUE(shown(search).isEmpty());
    EXPECT_EQ(child<QLineEdit>(search, u"Edit2"_s)->text(), u"3"_s);
    // The 3 was still in Edit2, and this button applies it again, bringing back projects 1, 2 and
    // 4.
    click(search, u"BitBtn5"_s);
    EXPECT_EQ(shown(search).size(), 3);
}

TEST_F(ProjectSearch, eachModeHandsTheChosenRowToItsCaller) {
    // Without a mode the window acts as in kSearchForAgreement: same caller, and that mode is
    // reported back.
    const struct {
        QString mode, caller;
    } cases[] = {
        {QString(), u"Tform51"_s},
        {credits::kSearchForPaidAgreement, u"Tform131"_s},
        {credits::kSearchForContract, u"TForm42"_s},
        {credits::kSearchForAgreement, u"Tform51"_s},
    };
    for (const auto &c : cases) {
        // The caller must exist before the click, because a row is handed over only to a window
        // already built.
        StandInWindow *caller = standIn(c.caller);
        ui::SearchWindow *search = open(c.mode);
        ASSERT_TRUE(search->cursor()->locate(u"proje"_s, u"3"_s));
        click(search, u"BitBtn3"_s);
        EXPECT_FALSE(search->isVisible());
        ASSERT_FALSE(caller->opened.empty()) << c.caller.toStdString();
        const QVariantMap values = caller->opened.back().values;
        const QVariantMap row = values.value(ui::searchkeys::kChosenRow).toMap();
        EXPECT_EQ(row.value(u"proje"_s).toString(), u"3"_s);
        EXPECT_EQ(row.value(u"onvan_proje"_s).toString(), u"100% آماده"_s);
        EXPECT_EQ(row.value(u"ID"_s).toLongLong(), 3);
        EXPECT_EQ(values.value(ui::searchkeys::kChosenMode).toString(),
                  c.mode.isEmpty() ? credits::kSearchForAgreement : c.mode);
    }
}

TEST_F(ProjectSearch, aCallerNotYetBuiltMakesShowDoNothing) {
    ui::SearchWindow *search = open(credits::kSearchForContract);
    EXPECT_FALSE(search->handBack());
    EXPECT_TRUE(search->isVisible());
}

TEST_F(ProjectSearch, gridDeleteAsksTheCodeTheRightAndTheQuestion) {
    ui::SearchWindow *search = open();
    ASSERT_TRUE(search->cursor()->locate(u"proje"_s, u"2"_s));
    // A single answer is queued: a wrong code must end the delete before any question.
    answerInOrder({typeCode(u"0000"_s)});
    menu(search, u"N6"_s);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 4);

    answerInOrder({typeCode(vartash::testing::confirmationCode()), press(QMessageBox::No)});
    menu(search, u"N6"_s);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 4);

    signIn(u"true"_s, u"false"_s);
    // The code is asked before the right is checked, and without the right the notice takes the
    // place of the question.
    answerInOrder({typeCode(vartash::testing::confirmationCode()), ok()});
    menu(search, u"N6"_s);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 4);
    EXPECT_EQ(said.back(), ui::kAccessRestrictedName);

    signIn(u"true"_s, u"true"_s);
    answerInOrder({typeCode(vartash::testing::confirmationCode()), press(QMessageBox::Yes)});
    menu(search, u"N6"_s);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 3);
    EXPECT_EQ(said.back(), credits::texts::kDeleteQuestion);
    EXPECT_EQ(shown(search), (QStringList{u"1"_s, u"3"_s, u"4"_s}));
}

TEST_F(ProjectSearch, criteriaFilterAndOrderStayBetweenShowingsAndCancelHidesTheConversion) {
    // Added last but expected first once N8 has been chosen, which shows that the order really
    // changed.
    insert(u"atbar_ablagi"_s, {{u"proje"_s, u"0"_s}, {u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"9"_s}});
    ui::SearchWindow *search = open();
    auto *convert = child<QPushButton>(search, u"BitBtn1"_s);
    EXPECT_TRUE(convert->isVisible());
    menu(search, u"N8"_s);
    tick(search, u"CheckBox1"_s);
    type(search, u"Edit1"_s, u"12"_s);
    EXPECT_EQ(shown(search), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
    click(search, u"BitBtn6"_s);
    EXPECT_FALSE(search->isVisible());

    // Added while the window is hidden: the next opening must read the table again and still apply
    // the old criterion and order.
    project(u"5"_s, u"12"_s, u"3"_s);
    open(credits::kSearchForPaidAgreement);
    EXPECT_EQ(child<QLineEdit>(search, u"Edit1"_s)->text(), u"12"_s);
    EXPECT_EQ(shown(search), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"5"_s}));
    // The button follows the mode of the latest opening, so it has to come back when the mode
    // changes again below.
    EXPECT_FALSE(convert->isVisible());
    click(search, u"BitBtn6"_s);
    open(credits::kSearchForAgreement);
    EXPECT_TRUE(convert->isVisible());
}

// Adds nothing to the fixture; it gives the plan search tests a suite name of their own and keeps
// the helpers.
class PlanSearch : public ProjectSearch {};

TEST_F(PlanSearch, showNeedsTheDeleteRightAndGridDeleteAsksTheRightAndTheQuestion) {
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"jam_atabr"_s, 100}});
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"15"_s}, {u"cod_manb"_s, u"3"_s}, {u"jam_atabr"_s, 200}});
    StandInWindow *planAgreement = standIn(u"Tform50"_s);
    ui::SearchWindow *search = open({}, credits::kPlanSearchName);
    ASSERT_EQ(shown(search, u"barname"_s), (QStringList{u"12"_s, u"15"_s}));
    ASSERT_TRUE(search->cursor()->locate(u"barname"_s, u"15"_s));

    signIn(u"true"_s, u"false"_s);
    answerInOrder({ok()});
    click(search, u"BitBtn3"_s);
    // Comparing the whole list also proves that nothing else was said. Here even handing over a
    // row needs the delete right.
    EXPECT_EQ(said, std::vector<QString>{ui::kAccessRestrictedName});
    EXPECT_TRUE(planAgreement->opened.empty());
    EXPECT_TRUE(search->isVisible());

    // N1 deletes in this window, whereas in the project search it is a filter. No code is asked,
    // so one answer is enough.
    answerInOrder({ok()});
    menu(search, u"N1"_s);
    EXPECT_EQ(count(u"sabt_takhsis"_s), 2);

    signIn(u"true"_s, u"true"_s);
    click(search, u"BitBtn3"_s);
    ASSERT_EQ(planAgreement->opened.size(), 1u);
    // ID 2 is the second plan row inserted, the one for 15 located at the start; the refused
    // attempts did not move the cursor.
    EXPECT_EQ(planAgreement->opened.back().values.value(ui::searchkeys::kChosenRow).toMap().value(u"ID"_s).toLongLong(),
              2);

    open({}, credits::kPlanSearchName);
    ASSERT_TRUE(search->cursor()->locate(u"barname"_s, u"12"_s));
    // Yes is the only answer queued: with the right in place, the question is all that stands
    // before the delete.
    answerInOrder({press(QMessageBox::Yes)});
    menu(search, u"N1"_s);
    EXPECT_EQ(shown(search, u"barname"_s), QStringList{u"15"_s});
}

} // namespace
