/*
 * Describes, as plain data, what a choice in the lists TForm9, TForm10 and TForm13 writes into the
 * window that asked for it. The helpers at the top build the step groups that several modes share,
 * and the rest come from the common builders or are written out in the table.
 * planSourceProjectModes returns the whole table, pickModes appends it to the small lists' table,
 * and pickModesOf later cuts it up again by list name. Nothing is carried out here, so the order
 * of the steps inside a mode is the only place where their sequence is fixed.
 */
#include "basedata/pick_lists/pick_mode_builders.h"
#include "basedata/pick_lists/pick_modes.h"
#include "ui/window_catalogue.h"

namespace vartash::basedata {

using namespace pick_builders;

namespace {

// Reads each byte as one Latin-1 character, which suits the control, column and mode names of this
// table but would garble Persian text. Such text needs QStringLiteral, as in the texts header.
// Each call makes a new string, a cost paid once because pickModes keeps the finished table.
QString s(const char *text) {
    return QString::fromLatin1(text);
}

// The plan into the credit distribution window (and its twin): the plan box shown, else the row's plan edit.
PickMode planIntoDistribution(const QString &name, const QString &caller) {
    // The code goes to Edit19 when that box is shown and to DBEdit144 otherwise, the title goes to
    // DBEdit147 in both cases, and the focus ends on the box that took the code. The test on
    // Edit19 stands twice because the title step comes between filling and focusing. Both tests
    // must name the same box, or the focus would land away from the code just written.
    return {name,
            caller,
            {ifShown(s("Edit19"), {toControl(s("Edit19"), code())}, {toControl(s("DBEdit144"), code())}),
             always({toControl(s("DBEdit147"), title())}),
             ifShown(s("Edit19"), {focus(s("Edit19"))}, {focus(s("DBEdit144"))})}};
}

// The source into the credit distribution window (and its twin), which then finds or adds its row.
PickMode sourceIntoDistribution(const QString &name, const QString &caller) {
    // Edit25 has to hold the code before Button24 runs, since the row is found or added for that
    // source. The title is not written by this mode. TForm10.Button9 and TForm10.Button11 share
    // these steps and differ only in the window they serve.
    return {name, caller, {always({toControl(s("Edit25"), code()), run(s("Button24"))})}};
}

// A code box shown in place of the row's own edit while a row is entered or found.
PickMode codeIntoShownBox(const QString &name, const QString &caller, const QString &rowEdit, const QString &box,
                          const QString &titleEdit) {
    // The test is on the row's own edit, the reverse of planIntoDistribution, which tests the box.
    // When the edit is hidden the code goes to the box without asking whether that box is shown.
    // For TForm9.Button2 the code lands in DBEdit1 if it is shown, else in Edit19, and the title
    // lands in DBEdit3 either way. The last three arguments are all plain strings, so swapping two
    // of them still compiles and only misplaces the values.
    return {name,
            caller,
            {ifShown(rowEdit, {toControl(rowEdit, code())}, {toControl(box, code())}),
             always({toControl(titleEdit, title())})}};
}

// The source of a project credit agreement window: into each of its source boxes that is shown, then the new-row
// completion or the find when their boxes are shown. Each window's choice reaches only that window.
PickMode sourceIntoAgreement(const QString &name, const QString &caller) {
    // Both closing groups hide the same three check boxes before they run their action, so the
    // steps are built once and joined into each.
    const QList<ui::PickStep> hideTicks = {hide(s("CheckBox1")), hide(s("CheckBox2")), hide(s("CheckBox3"))};
    // The three code tests are independent and have no alternative: one choice can fill several
    // boxes, and if none is shown the code is written nowhere while the title still goes to
    // DBEdit4. The boxes are filled before the actions are run, so Button18 and Button10 find the
    // chosen code in place. The group for Edit25 comes before the one for Edit7, and only the
    // latter starts with dropEdit. Moving an action above the filling groups would run it on the
    // old contents.
    return {
        name,
        caller,
        {ifShown(s("DBEdit2"), {toControl(s("DBEdit2"), code())}),
         ifShown(s("Edit25"), {toControl(s("Edit25"), code())}), ifShown(s("Edit7"), {toControl(s("Edit7"), code())}),
         always({toControl(s("DBEdit4"), title())}),
         ifShown(s("Edit25"), hideTicks + QList<ui::PickStep>{run(s("Button18"))}),
         ifShown(s("Edit7"), QList<ui::PickStep>{dropEdit()} + hideTicks + QList<ui::PickStep>{run(s("Button10"))})}};
}

// The code and title into the expense browser's current line, then the entry window's pick flag.
PickMode intoExpenseLine(const QString &name, const QString &codeColumn, const QString &titleColumn) {
    // Three modes share this, each with its own pair of columns: barname and onvan_barname for a
    // plan, manb and onvan_manb for a source, proje and onvan_proje for a project. The flag comes
    // last, after both columns are written, and it is the same Button10 for all three, so by
    // itself it does not tell which list was used.
    return {name,
            ui::windowName(ui::WindowId::ExpenseEntry),
            {always({toColumn(codeColumn, code()), toColumn(titleColumn, title()), flag(s("Button10"))})}};
}

} // namespace

// The modes stand grouped by list, and pickModesOf keeps their order within a list. A token is
// distinct only together with its list: Button2 occurs under TForm9, TForm10 and TForm13 and
// serves a different purpose in each. Control names likewise mean something only together with the
// caller, as Edit1 is used for many windows. A new mode therefore needs its full name and the
// right window, not just a control that exists somewhere.
QList<ui::PickMode> planSourceProjectModes() {
    // Mind the argument order of the builders. intoControls takes the code control first, so
    // TForm10.Button27 puts the code in Edit1 and the title in Edit2, while titleThenCode takes
    // the title control first, so TForm10.Button30 puts the title in Edit2 and the code in Edit3.
    // Entries in braces are those no builder covers, mostly because an action follows the filling.
    // TForm13.Button6 is the exception: with Edit15 shown, its action runs before the code is
    // written.
    return {
        // Plans.
        intoControls(s("TForm9.Button24"), ui::windowName(ui::WindowId::TreasuryDocuments), s("Edit3")),
        intoControls(s("TForm9.Button23"), ui::windowName(ui::WindowId::ConsolidatedReview), s("Edit1")),
        intoControls(s("TForm9.Button21"), ui::windowName(ui::WindowId::PrepaymentBalance), s("Edit3")),
        intoControls(s("TForm9.Button20"), ui::windowName(ui::WindowId::ContractRemainders), s("Edit1")),
        intoControls(s("TForm9.Button19"), ui::windowName(ui::WindowId::PlanSourcesByChapter), s("Edit1"), s("Edit2")),
        intoControls(s("TForm9.Button10"), ui::windowName(ui::WindowId::ChapterRepresentative), s("Edit10"),
                     s("Edit16")),
        intoControls(s("TForm9.Button12"), ui::windowName(ui::WindowId::ExpenseSearch), s("Edit1")),
        planIntoDistribution(s("TForm9.Button8"), ui::windowName(ui::WindowId::CreditDistribution)),
        codeIntoShownBox(s("TForm9.Button2"), ui::windowName(ui::WindowId::ProjectAgreement), s("DBEdit1"), s("Edit19"),
                         s("DBEdit3")),
        codeIntoShownBox(s("TForm9.Button22"), ui::windowName(ui::WindowId::PaidProjectAgreement), s("DBEdit1"),
                         s("Edit19"), s("DBEdit3")),
        intoControls(s("TForm9.Button4"), ui::windowName(ui::WindowId::PlanProjects), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm9.Button11"), ui::windowName(ui::WindowId::ChapterProjects), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm9.Button13"), ui::windowName(ui::WindowId::PettyCash), s("Edit14")),
        intoExpenseLine(s("TForm9.Button14"), s("barname"), s("onvan_barname")),
        intoControls(s("TForm9.Button15"), ui::windowName(ui::WindowId::PmsProjects), s("Edit1"), s("DBEdit9")),
        {s("TForm9.Button7"),
         ui::windowName(ui::WindowId::Notification),
         {always({toControl(s("Edit1"), code()), run(s("Button1"))})}},
        planIntoDistribution(s("TForm9.Button9"), ui::windowName(ui::WindowId::AllocationDistribution)),

        // Credit sources.
        titleIntoColumn(s("TForm10.Button34"), ui::windowName(ui::WindowId::Tracking), s("t2")),
        titleInto(s("TForm10.Button33"), ui::windowName(ui::WindowId::TreasuryDocuments), s("Edit1")),
        titleThenCode(s("TForm10.Button31"), ui::windowName(ui::WindowId::ExpenseBrowser), s("Edit79"), s("Edit81")),
        titleThenCode(s("TForm10.Button32"), ui::windowName(ui::WindowId::ExpenseBrowser), s("Edit80"), s("Edit82")),
        titleThenCode(s("TForm10.Button30"), ui::windowName(ui::WindowId::ContractRemainders), s("Edit2"), s("Edit3")),
        intoControls(s("TForm10.Button28"), ui::windowName(ui::WindowId::SourceMove), s("Edit2")),
        intoControls(s("TForm10.Button29"), ui::windowName(ui::WindowId::SourceMove), s("Edit3")),
        intoControls(s("TForm10.Button26"), ui::windowName(ui::WindowId::CountyBalance), s("Edit17"), s("Edit18")),
        {s("TForm10.Button3"),
         ui::windowName(ui::WindowId::ExpenseBrowser),
         {always({toControl(s("Edit34"), code()), toControl(s("Edit49"), title()), focus(s("Edit34")),
                  run(s("MenuItem55"))})}},
        intoControls(s("TForm10.Button10"), ui::windowName(ui::WindowId::ChapterRepresentative), s("Edit11"),
                     s("Edit15")),
        intoControls(s("TForm10.Button16"), ui::windowName(ui::WindowId::ProjectsByChapter), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button20"), ui::windowName(ui::WindowId::PlansByChapter), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button12"), ui::windowName(ui::WindowId::PettyCash), s("Edit8"), s("Edit9")),
        intoControls(s("TForm10.Button13"), ui::windowName(ui::WindowId::CountyAbsorption), s("Edit10"), s("Edit11")),
        // With the add-source box shown, the contract's row for that source is found or added.
        {s("TForm10.Button14"),
         ui::windowName(ui::WindowId::ContractRegister),
         {ifShown(s("Edit4"), {toControl(s("Edit4"), code()), toColumn(s("onvan_manb"), title()), run(s("Button7"))},
                  {toColumn(s("manb"), code()), toColumn(s("onvan_manb"), title())})}},
        intoControls(s("TForm10.Button15"), ui::windowName(ui::WindowId::ExpenseSearch), s("Edit27")),
        sourceIntoDistribution(s("TForm10.Button9"), ui::windowName(ui::WindowId::CreditDistribution)),
        sourceIntoAgreement(s("TForm10.Button2"), ui::windowName(ui::WindowId::ProjectAgreement)),
        sourceIntoAgreement(s("TForm10.Tform131"), ui::windowName(ui::WindowId::PaidProjectAgreement)),
        intoControls(s("TForm10.Button4"), ui::windowName(ui::WindowId::PlansInSource), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button5"), ui::windowName(ui::WindowId::SourceProjects), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button6"), ui::windowName(ui::WindowId::PlanProjects), s("Edit2"), s("Edit6")),
        intoControls(s("TForm10.Button7"), ui::windowName(ui::WindowId::PaymentDetail), s("Edit10")),
        intoExpenseLine(s("TForm10.Button8"), s("manb"), s("onvan_manb")),
        intoControls(s("TForm10.Button17"), ui::windowName(ui::WindowId::ChapterProjects), s("Edit2"), s("Edit6")),
        intoControls(s("TForm10.Button18"), ui::windowName(ui::WindowId::PmsProjects), s("Edit2"), s("Edit6")),
        intoControls(s("TForm10.Button19"), ui::windowName(ui::WindowId::FundRequest), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button21"), ui::windowName(ui::WindowId::ProjectPrepaymentBalance), s("Edit1"),
                     s("Edit2")),
        {s("TForm10.Button23"),
         ui::windowName(ui::WindowId::ContractualCover),
         {always({toColumn(s("cod_tamin_atbar"), code()), run(s("Button64"))})}},
        titleIntoColumn(s("TForm10.Button24"), ui::windowName(ui::WindowId::ContractualCover), s("manb_1_havale")),
        titleIntoColumn(s("TForm10.Button25"), ui::windowName(ui::WindowId::ContractualCover), s("manb_2_havale")),
        intoControls(s("TForm10.Button27"), ui::windowName(ui::WindowId::PrepaymentBalance), s("Edit1"), s("Edit2")),
        sourceIntoDistribution(s("TForm10.Button11"), ui::windowName(ui::WindowId::AllocationDistribution)),

        // Projects.
        intoControls(s("TForm13.Button13"), ui::windowName(ui::WindowId::SourceMove), s("Edit1")),
        codeIntoShownBox(s("TForm13.Button1"), ui::windowName(ui::WindowId::ProjectAgreement), s("DBEdit6"),
                         s("Edit14"), s("DBEdit7")),
        codeIntoShownBox(s("TForm13.Tform131"), ui::windowName(ui::WindowId::PaidProjectAgreement), s("DBEdit6"),
                         s("Edit14"), s("DBEdit7")),
        intoControls(s("TForm13.Button2"), ui::windowName(ui::WindowId::PaymentDetail), s("Edit2")),
        intoControls(s("TForm13.Button5"), ui::windowName(ui::WindowId::ChapterRepresentative), s("Edit12"),
                     s("Edit17")),
        // With the new-cover box shown, the cover is found or started for the project before the box is filled.
        {s("TForm13.Button6"),
         ui::windowName(ui::WindowId::TrustCover),
         {ifShown(s("Edit15"), {dropEdit(), run(s("Button8")), toControl(s("Edit15"), code())},
                  {toControl(s("DBEdit42"), code())}),
          always({toControl(s("DBEdit43"), title())})}},
        intoControls(s("TForm13.Button7"), ui::windowName(ui::WindowId::ExpenseSearch), s("Edit4")),
        {s("TForm13.Button8"),
         ui::windowName(ui::WindowId::ExpenseBrowser),
         {always({toControl(s("Edit33"), code()), toControl(s("Edit48"), title()), focus(s("Edit33"))})}},
        intoExpenseLine(s("TForm13.Button9"), s("proje"), s("onvan_proje")),
        intoControls(s("TForm13.Button12"), ui::windowName(ui::WindowId::PettyCash), s("Edit16")),
        intoControls(s("TForm13.Button14"), ui::windowName(ui::WindowId::ConsolidatedReview), s("Edit12")),
        intoControls(s("TForm13.Button17"), ui::windowName(ui::WindowId::TenderReport), s("Edit3")),
        {s("TForm13.Button4"),
         ui::windowName(ui::WindowId::Notification),
         {always({toControl(s("Edit2"), code()), run(s("MenuItem55"))})}},
    };
}

} // namespace vartash::basedata
