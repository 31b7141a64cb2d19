/*
 * Describes four searches as data and registers a window factory for each. common() fills what
 * they share, then each definition adds its own criteria groups and grid columns. When a window is
 * opened, its factory passes the definition, the context and a database getter to the kit's
 * SearchWindow. The chosen row comes back in the opening values of the calling window, where
 * chosenSearchRow() reads its `ID`.
 */
#include "covers/cover_searches.h"

#include "db/connections.h"
#include "ui/window_catalogue.h"

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

using ui::CriterionMatch;

const ui::RightsRequest kDeleteRight{ui::Right::Delete, ui::RightsVariant::Common};

// Gives the definition exactly one mode, tied to the calling window and asking the delete right.
// Groups and columns are left empty for the caller to fill.
ui::SearchDefinition common(const QString &name, const QString &table, const QString &caller) {
    ui::SearchDefinition d;
    d.windowName = name;
    d.caption = u"جستجو ركورد خاص"_s;
    d.table = table;
    // The empty second caption keeps its place, so the two after it stay third and fourth.
    d.captions = {u"جستجو F9 "_s, {}, u"نمايش فرم"_s, u"انصراف Esc"_s};
    d.modes = {{name, caller, kDeleteRight}};
    return d;
}

// The plan and project groups every cover search starts with.
QList<ui::CriteriaGroup> planAndProject() {
    // Edit1 to Edit4 are taken here, so a group appended to these starts at Edit5.
    return {{u"CheckBox1"_s, u"شماره طرح :"_s, {{u"Edit1"_s, u"tarh"_s}, {u"Edit2"_s, u"onvan_tarh"_s}}},
            {u"CheckBox2"_s, u"شماره پروژه :"_s, {{u"Edit3"_s, u"proje"_s}, {u"Edit4"_s, u"onvan_proje"_s}}}};
}

const QList<ui::GridColumn> kTrustColumns = {{u"tarh"_s, u"شماره طرح"_s},
                                             {u"proje"_s, u"پروژه"_s},
                                             {u"havala"_s, u"حواله"_s},
                                             {u"t_havala"_s, u"تاريخ حواله"_s},
                                             {u"onvan_proje"_s, u"عنوان پروژه"_s},
                                             {u"onvan_tarh"_s, u"عنوان طرح"_s}};

} // namespace

ui::SearchDefinition contractualSearchDefinition() {
    ui::SearchDefinition d =
        common(kContractualSearch, u"rokesh_peymani"_s, ui::windowName(ui::WindowId::ContractualCover));
    // first() relies on the single mode that common() has just put in.
    d.modes.first().rights = std::nullopt; // showing a contractual cover asks no right
    d.groups = planAndProject();
    // This table spells the column `havale`, while the trust and temporary tables use `havala`.
    // The names go with the tables, so the two spellings cannot be merged into one.
    d.groups.append({{},
                     {},
                     {{u"Edit5"_s, u"havale"_s, u": حواله"_s, CriterionMatch::EqualsText},
                      {u"Edit6"_s, u"k_g"_s, u": كد قرارداد"_s},
                      {u"Edit7"_s, u"garardad"_s, u": شماره قرارداد"_s}}});
    // The amount columns carry the "#," format; codes, numbers and dates are left without one.
    d.columns = {{u"tarh"_s, u"شماره طرح"_s},
                 {u"proje"_s, u"پروژه"_s},
                 {u"k_g"_s, u"كد ق"_s},
                 {u"garardad"_s, u"شماره قرارداد"_s},
                 {u"havale"_s, u"حواله"_s},
                 {u"tarikh"_s, u"تاريخ حواله"_s},
                 {u"sorat_vazyat"_s, u"نوع صورت وضعيت"_s},
                 {u"kol_karkard_vazyat"_s, u"كل كاركرد صورت وضعيت"_s, u"#,"_s},
                 {u"kol_karkard_gabli"_s, u"كاركرد قبلي"_s, u"#,"_s},
                 {u"mablag_navije"_s, u"مبلغ ناويژه"_s, u"#,"_s},
                 {u"5beme_karfarma"_s, u"5% بيمه"_s, u"#,"_s},
                 {u"jam_kol_sorat_vazyat"_s, u"جمع كل صورت وضعيت"_s, u"#,"_s},
                 {u"jam_kosorat"_s, u"جمع كسورات"_s, u"#,"_s},
                 {u"mablag_gabel_pardakht"_s, u"مبلغ قابل پرداخت"_s, u"#,"_s},
                 {u"onvan_tarh"_s, u"عنوان طرح"_s},
                 {u"onvan_proje"_s, u"عنوان پروژه"_s}};
    return d;
}

ui::SearchDefinition trustSearchDefinition() {
    ui::SearchDefinition d = common(kTrustSearch, u"rokesh_amani"_s, ui::windowName(ui::WindowId::TrustCover));
    d.groups = planAndProject();
    d.groups.append({{}, {}, {{u"Edit5"_s, u"havala"_s, u": حواله"_s, CriterionMatch::EqualsText}}});
    d.columns = kTrustColumns;
    return d;
}

ui::SearchDefinition temporarySearchDefinition() {
    ui::SearchDefinition d =
        common(kTemporarySearch, u"rokesh_movaghat"_s, ui::windowName(ui::WindowId::TemporaryCover));
    d.groups = planAndProject();
    d.groups.append({{},
                     {},
                     {{u"Edit5"_s, u"havala"_s, u": حواله"_s, CriterionMatch::EqualsText},
                      {u"Edit6"_s, u"garardad"_s, u": قرارداد"_s}}});
    d.columns = kTrustColumns;
    // Only this definition's copy of the list grows, to seven columns with the contract first; the
    // trust search keeps its six.
    d.columns.prepend({u"garardad"_s, u"قرارداد"_s});
    return d;
}

ui::SearchDefinition clearanceSearchDefinition() {
    ui::SearchDefinition d = common(kClearanceSearch, u"mofasa_hesab"_s, ui::windowName(ui::WindowId::Clearance));
    // The clearance search does not use planAndProject(), so its only criterion starts again at
    // Edit1.
    d.groups = {{{}, {}, {{u"Edit1"_s, u"proje"_s, u": پروژه"_s}}}};
    d.columns = {{u"proje"_s, u"پروژه"_s}, {u"onvan_proje"_s, u"عنوان پروژه"_s}, {u"k_g"_s, u"كد ق"_s}};
    return d;
}

qint64 chosenSearchRow(const QVariantMap &openValues) {
    // Each missing step falls back to an empty value: without the key the map is empty, and
    // without a numeric `ID` the result is 0. A chosen row whose `ID` is 42 gives 42.
    return openValues.value(ui::searchkeys::kChosenRow).toMap().value(u"ID"_s).toLongLong();
}

void registerCoverSearches(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    // The context is captured by value, since the getter runs after this function has returned.
    // The per-year database is asked for at each call, not fixed at registration.
    const auto database = [context] { return context.perYear(); };
    // The definitions live in a temporary list that ends with the loop, so each factory captures
    // its own copy.
    for (const ui::SearchDefinition &d : {contractualSearchDefinition(), trustSearchDefinition(),
                                          temporarySearchDefinition(), clearanceSearchDefinition()})
        registry.registerWindow(d.windowName, [d, context, database](ui::WindowRegistry &) -> QWidget * {
            // The window is created without a parent here, so whoever calls the factory takes over
            // its ownership.
            return new ui::SearchWindow(d, context, database);
        });
}

} // namespace vartash::covers
