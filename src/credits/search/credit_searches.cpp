/*
 * Describes two search windows over credit rows as data and adds the behaviour particular to each.
 * One builder fills in the columns, criteria and totals both have; a function per search then adds
 * its modes and, for projects, further columns, a criterion and filters. The constructors hand the
 * finished definition to the base search window and then attach grid menu items and, for projects,
 * the convert button. The project window's mode and cancel hooks show and hide that button, which
 * opens the conversion window once a code is confirmed.
 */
#include "credits/search/credit_searches.h"

#include "credits/credit_texts.h"
#include "credits/credit_windows.h"
#include "ui/confirmation_prompt.h"
#include "ui/window_catalogue.h"

#include <QPushButton>

namespace vartash::credits {

using ui::CriterionMatch;
using namespace Qt::StringLiterals;

namespace {

// What both searches share: the plan, source and sum columns and criteria, the totals and the buttons.
ui::SearchDefinition commonDefinition(const QString &name, const QString &table) {
    ui::SearchDefinition d;
    d.windowName = name;
    d.caption = texts::kSearchCaption;
    d.table = table;
    d.columns = {{u"barname"_s, texts::kColPlan},
                 {u"onvan_barname"_s, texts::kColPlanTitle},
                 {u"cod_manb"_s, texts::kColSource},
                 {u"onvan_manb"_s, texts::kColSourceTitle},
                 {u"jam_atabr"_s, texts::kColCreditTotal, u"#,"_s},
                 {u"jam_tajhsis"_s, texts::kColAllocationTotal, u"#,"_s},
                 {u"jam_daryafti"_s, texts::kColReceivedTotal, u"#,"_s}};
    // Code fields keep the default match, title fields ask for ContainsTitle and the three sums
    // for WholeNumberEquals.
    d.groups = {
        {u"CheckBox1"_s,
         texts::kCriterionPlan,
         {{u"Edit1"_s, u"barname"_s}, {u"Edit3"_s, u"onvan_barname"_s, {}, CriterionMatch::ContainsTitle}}},
        {u"CheckBox2"_s,
         texts::kCriterionSource,
         {{u"Edit2"_s, u"cod_manb"_s}, {u"Edit4"_s, u"onvan_manb"_s, {}, CriterionMatch::ContainsTitle}}},
        {u"CheckBox3"_s,
         texts::kCriterionTotals,
         {{u"Edit5"_s, u"jam_atabr"_s, {}, CriterionMatch::WholeNumberEquals},
          {u"Edit6"_s, u"jam_tajhsis"_s, texts::kLabelAllocationTotal, CriterionMatch::WholeNumberEquals},
          {u"Edit7"_s, u"jam_daryafti"_s, texts::kLabelReceivedTotal, CriterionMatch::WholeNumberEquals}}},
    };
    // Keyed by the same column names as the columns and criteria above, so a renamed database
    // column has to change in all three lists.
    d.totals = {{u"jam_atabr"_s, u"Edit24"_s, texts::kHeadCredit},
                {u"jam_tajhsis"_s, u"Edit23"_s, texts::kSumAllocation},
                {u"jam_daryafti"_s, u"Edit22"_s, texts::kSumReceived}};
    d.captions = {texts::kFindButton, texts::kPrintTotal, texts::kShowFormButton, texts::kCancelButton};
    return d;
}

// Shared by the plan search's mode and the delete items of both grids, so a change here reaches
// all three.
const ui::RightsRequest kDeleteRight{ui::Right::Delete, ui::RightsVariant::Common};

} // namespace

ui::SearchDefinition planSearchDefinition() {
    ui::SearchDefinition d = commonDefinition(kPlanSearchName, u"sabt_takhsis"_s);
    d.modes = {{kPlanSearchName, kPlanAgreementName, kDeleteRight}};
    return d;
}

ui::SearchDefinition projectSearchDefinition() {
    ui::SearchDefinition d = commonDefinition(kProjectSearchName, u"atbar_ablagi"_s);
    // The title is prepended before the code so that the code ends up first: proje, onvan_proje,
    // barname and so on, with shahrstan last.
    d.columns.prepend({u"onvan_proje"_s, texts::kColProjectTitle});
    d.columns.prepend({u"proje"_s, texts::kColProject});
    d.columns.append({u"shahrstan"_s, texts::kColCounty});
    d.groups.append({u"CheckBox4"_s,
                     texts::kCriterionProject,
                     {{u"Edit15"_s, u"proje"_s}, {u"Edit16"_s, u"onvan_proje"_s, {}, CriterionMatch::ContainsTitle}}});
    const auto noCredit = db::Condition::isNull(u"jam_atabr"_s);
    // N1 and N4 share a caption but catch different rows. With jam_tajhsis at 500, a null
    // jam_atabr matches N1 only, because a SQL comparison with null is never true, while a
    // jam_atabr of 0 matches N4 only.
    d.filters = {
        {u"N1"_s, texts::kFilterNoCredit,
         noCredit && db::Condition::compare(u"jam_tajhsis"_s, db::Condition::Op::Greater, 0)},
        {u"N4"_s, texts::kFilterNoCredit,
         db::Condition::compare(u"jam_atabr"_s, db::Condition::Op::Less, 1) &&
             db::Condition::compare(u"jam_tajhsis"_s, db::Condition::Op::Greater, 0)},
        {u"N2"_s, texts::kFilterNoCreditShortcut,
         noCredit && db::Condition::compare(u"jam_daryafti"_s, db::Condition::Op::Greater, 0)},
    };
    // These mode names are also what modeChosen() compares, so both must use the same constants.
    d.modes = {{kSearchForAgreement, ui::windowName(ui::WindowId::ProjectAgreement)},
               {kSearchForPaidAgreement, ui::windowName(ui::WindowId::PaidProjectAgreement)},
               {kSearchForContract, ui::windowName(ui::WindowId::ContractRegister)}};
    return d;
}

PlanCreditSearch::PlanCreditSearch(ui::WindowContext context, std::function<QSqlDatabase()> database)
    : SearchWindow(planSearchDefinition(), std::move(context), std::move(database)) {
    addGridMenuItem(u"N1"_s, texts::kMenuDeletePlan,
                    [this] { deleteChosenRow({.rights = kDeleteRight, .question = texts::kDeleteQuestion}); });
}

ProjectCreditSearch::ProjectCreditSearch(ui::WindowContext context, std::function<QSqlDatabase()> database)
    : SearchWindow(projectSearchDefinition(), std::move(context), std::move(database)) {
    addGridMenuItem(u"N8"_s, texts::kMenuSortProjects, [this] { setOrder({u"proje"_s}); });
    // Unlike the plan grid's delete item, this one also sets askCode.
    addGridMenuItem(u"N6"_s, texts::kMenuDeleteProject, [this] {
        deleteChosenRow({.askCode = true, .rights = kDeleteRight, .question = texts::kDeleteQuestion});
    });
    // The mode and cancel hooks use this pointer without a check, so the button has to exist
    // before either runs.
    m_convert = addButton(u"BitBtn1"_s, texts::kConvertButton, [this] { convert(); });
}

void ProjectCreditSearch::modeChosen(const ui::SearchMode &mode) {
    // The conversion is offered from the agreement window without the paid column, and from start until the
    // search is first cancelled; the other callers leave it as it is.
    if (mode.name == kSearchForAgreement) m_convert->show();
}

void ProjectCreditSearch::cancelled() {
    m_convert->hide();
}

void ProjectCreditSearch::convert() {
    // An unconfirmed code ends the conversion before any window opens.
    if (!ui::confirmCode(this, context().confirmationCodeMatches)) return;
    // Without a registry in the context the click has no further effect.
    if (context().registry) context().registry->open(kConversionName, {.modal = true, .values = {}, .opener = this});
}

} // namespace vartash::credits

#include "moc_credit_searches.cpp"
