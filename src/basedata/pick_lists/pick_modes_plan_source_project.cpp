#include "basedata/pick_lists/pick_mode_builders.h"
#include "basedata/pick_lists/pick_modes.h"

namespace vartash::basedata {

using namespace pick_builders;

namespace {

QString s(const char *text) {
    return QString::fromLatin1(text);
}

// The plan into the credit distribution window (and its twin): the plan box shown, else the row's plan edit.
PickMode planIntoDistribution(const QString &name, const QString &caller) {
    return {name,
            caller,
            {ifShown(s("Edit19"), {toControl(s("Edit19"), code())}, {toControl(s("DBEdit144"), code())}),
             always({toControl(s("DBEdit147"), title())}),
             ifShown(s("Edit19"), {focus(s("Edit19"))}, {focus(s("DBEdit144"))})}};
}

// The source into the credit distribution window (and its twin), which then finds or adds its row.
PickMode sourceIntoDistribution(const QString &name, const QString &caller) {
    return {name, caller, {always({toControl(s("Edit25"), code()), run(s("Button24"))})}};
}

// A code box shown in place of the row's own edit while a row is entered or found.
PickMode codeIntoShownBox(const QString &name, const QString &caller, const QString &rowEdit, const QString &box,
                          const QString &titleEdit) {
    return {name,
            caller,
            {ifShown(rowEdit, {toControl(rowEdit, code())}, {toControl(box, code())}),
             always({toControl(titleEdit, title())})}};
}

// The source of a project credit agreement window: into each of its source boxes that is shown, then the new-row
// completion or the find when their boxes are shown. Each window's choice reaches only that window.
PickMode sourceIntoAgreement(const QString &name, const QString &caller) {
    const QList<ui::PickStep> hideTicks = {hide(s("CheckBox1")), hide(s("CheckBox2")), hide(s("CheckBox3"))};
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
    return {name,
            s("TForm54"),
            {always({toColumn(codeColumn, code()), toColumn(titleColumn, title()), flag(s("Button10"))})}};
}

} // namespace

QList<ui::PickMode> planSourceProjectModes() {
    return {
        // Plans.
        intoControls(s("TForm9.Button24"), s("TForm158"), s("Edit3")),
        intoControls(s("TForm9.Button23"), s("TForm151"), s("Edit1")),
        intoControls(s("TForm9.Button21"), s("TForm133"), s("Edit3")),
        intoControls(s("TForm9.Button20"), s("TForm145"), s("Edit1")),
        intoControls(s("TForm9.Button19"), s("TForm96"), s("Edit1"), s("Edit2")),
        intoControls(s("TForm9.Button10"), s("TForm69"), s("Edit10"), s("Edit16")),
        intoControls(s("TForm9.Button12"), s("TForm39"), s("Edit1")),
        planIntoDistribution(s("TForm9.Button8"), s("TForm67")),
        codeIntoShownBox(s("TForm9.Button2"), s("Tform51"), s("DBEdit1"), s("Edit19"), s("DBEdit3")),
        codeIntoShownBox(s("TForm9.Button22"), s("Tform131"), s("DBEdit1"), s("Edit19"), s("DBEdit3")),
        intoControls(s("TForm9.Button4"), s("TForm32"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm9.Button11"), s("TForm107"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm9.Button13"), s("TForm41"), s("Edit14")),
        intoExpenseLine(s("TForm9.Button14"), s("barname"), s("onvan_barname")),
        intoControls(s("TForm9.Button15"), s("TForm108"), s("Edit1"), s("DBEdit9")),
        {s("TForm9.Button7"), s("TForm64"), {always({toControl(s("Edit1"), code()), run(s("Button1"))})}},
        planIntoDistribution(s("TForm9.Button9"), s("TForm70")),

        // Credit sources.
        titleIntoColumn(s("TForm10.Button34"), s("TForm111"), s("t2")),
        titleInto(s("TForm10.Button33"), s("TForm158"), s("Edit1")),
        titleThenCode(s("TForm10.Button31"), s("TForm53"), s("Edit79"), s("Edit81")),
        titleThenCode(s("TForm10.Button32"), s("TForm53"), s("Edit80"), s("Edit82")),
        titleThenCode(s("TForm10.Button30"), s("TForm145"), s("Edit2"), s("Edit3")),
        intoControls(s("TForm10.Button28"), s("TForm134"), s("Edit2")),
        intoControls(s("TForm10.Button29"), s("TForm134"), s("Edit3")),
        intoControls(s("TForm10.Button26"), s("TForm129"), s("Edit17"), s("Edit18")),
        {s("TForm10.Button3"),
         s("TForm53"),
         {always({toControl(s("Edit34"), code()), toControl(s("Edit49"), title()), focus(s("Edit34")),
                  run(s("MenuItem55"))})}},
        intoControls(s("TForm10.Button10"), s("TForm69"), s("Edit11"), s("Edit15")),
        intoControls(s("TForm10.Button16"), s("TForm104"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button20"), s("TForm115"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button12"), s("TForm41"), s("Edit8"), s("Edit9")),
        intoControls(s("TForm10.Button13"), s("TForm71"), s("Edit10"), s("Edit11")),
        // With the add-source box shown, the contract's row for that source is found or added.
        {s("TForm10.Button14"),
         s("TForm42"),
         {ifShown(s("Edit4"), {toControl(s("Edit4"), code()), toColumn(s("onvan_manb"), title()), run(s("Button7"))},
                  {toColumn(s("manb"), code()), toColumn(s("onvan_manb"), title())})}},
        intoControls(s("TForm10.Button15"), s("TForm39"), s("Edit27")),
        sourceIntoDistribution(s("TForm10.Button9"), s("TForm67")),
        sourceIntoAgreement(s("TForm10.Button2"), s("Tform51")),
        sourceIntoAgreement(s("TForm10.Tform131"), s("Tform131")),
        intoControls(s("TForm10.Button4"), s("TForm28"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button5"), s("TForm30"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button6"), s("TForm32"), s("Edit2"), s("Edit6")),
        intoControls(s("TForm10.Button7"), s("TForm33"), s("Edit10")),
        intoExpenseLine(s("TForm10.Button8"), s("manb"), s("onvan_manb")),
        intoControls(s("TForm10.Button17"), s("TForm107"), s("Edit2"), s("Edit6")),
        intoControls(s("TForm10.Button18"), s("TForm108"), s("Edit2"), s("Edit6")),
        intoControls(s("TForm10.Button19"), s("TForm110"), s("Edit1"), s("DBEdit9")),
        intoControls(s("TForm10.Button21"), s("TForm116"), s("Edit1"), s("Edit2")),
        {s("TForm10.Button23"), s("TForm85"), {always({toColumn(s("cod_tamin_atbar"), code()), run(s("Button64"))})}},
        titleIntoColumn(s("TForm10.Button24"), s("TForm85"), s("manb_1_havale")),
        titleIntoColumn(s("TForm10.Button25"), s("TForm85"), s("manb_2_havale")),
        intoControls(s("TForm10.Button27"), s("TForm133"), s("Edit1"), s("Edit2")),
        sourceIntoDistribution(s("TForm10.Button11"), s("TForm70")),

        // Projects.
        intoControls(s("TForm13.Button13"), s("TForm134"), s("Edit1")),
        codeIntoShownBox(s("TForm13.Button1"), s("Tform51"), s("DBEdit6"), s("Edit14"), s("DBEdit7")),
        codeIntoShownBox(s("TForm13.Tform131"), s("Tform131"), s("DBEdit6"), s("Edit14"), s("DBEdit7")),
        intoControls(s("TForm13.Button2"), s("TForm33"), s("Edit2")),
        intoControls(s("TForm13.Button5"), s("TForm69"), s("Edit12"), s("Edit17")),
        // With the new-cover box shown, the cover is found or started for the project before the box is filled.
        {s("TForm13.Button6"),
         s("TForm86"),
         {ifShown(s("Edit15"), {dropEdit(), run(s("Button8")), toControl(s("Edit15"), code())},
                  {toControl(s("DBEdit42"), code())}),
          always({toControl(s("DBEdit43"), title())})}},
        intoControls(s("TForm13.Button7"), s("TForm39"), s("Edit4")),
        {s("TForm13.Button8"),
         s("TForm53"),
         {always({toControl(s("Edit33"), code()), toControl(s("Edit48"), title()), focus(s("Edit33"))})}},
        intoExpenseLine(s("TForm13.Button9"), s("proje"), s("onvan_proje")),
        intoControls(s("TForm13.Button12"), s("TForm41"), s("Edit16")),
        intoControls(s("TForm13.Button14"), s("TForm151"), s("Edit12")),
        intoControls(s("TForm13.Button17"), s("TForm159"), s("Edit3")),
        {s("TForm13.Button4"), s("TForm64"), {always({toControl(s("Edit2"), code()), run(s("MenuItem55"))})}},
    };
}

} // namespace vartash::basedata
