/*
 * Describes each pick list as data: table, columns, order, filter boxes and behaviour on showing
 * and closing. codeAndTitle makes the common two-column form, and focused and contractList adapt
 * it; buildDefinitions then adjusts single lists before adding them. The result is built once and
 * shared, and findPickList hands out pointers into it. Table and column names here must match the
 * database, and each window name must be unique, since lookup stops at the first match.
 */
#include "basedata/pick_lists/pick_list_definitions.h"

#include "basedata/pick_lists/pick_list_texts.h"
#include "ui/window_catalogue.h"

namespace vartash::basedata {

namespace {

using ui::PickFilterEdit;
using ui::PickListDefinition;
using Kind = PickFilterEdit::Kind;

const QString kCod = QStringLiteral("Cod");

// A list over a code and a title column, shown in that order and ordered by the code.
PickListDefinition codeAndTitle(const QString &name, const QString &table, const QString &code,
                                const QString &codeTitle, const QString &title, const QString &titleTitle) {
    // The code column serves as key, first grid column and sort order alike. A caller that
    // replaces columns or order afterwards leaves codeColumn and titleColumn as they are.
    PickListDefinition list;
    list.name = name;
    list.table = table;
    list.codeColumn = code;
    list.titleColumn = title;
    list.columns = {{code, codeTitle}, {title, titleTitle}};
    list.order = {code};
    return list;
}

// Takes the definition by value and returns the changed copy, so it can wrap a codeAndTitle call
// directly in the append.
PickListDefinition focused(PickListDefinition list) {
    list.focusGridOnShow = true;
    return list;
}

// Both contract lists read the same table in the Contracts database and differ only in window
// name, title column and labels.
PickListDefinition contractList(const QString &name, const QString &titleColumn, const QString &titleTitle,
                                const QString &firstLabel, const QString &secondLabel) {
    PickListDefinition list = codeAndTitle(name, QStringLiteral("gharardadha"), QStringLiteral("garardad"),
                                           texts::kTForm123Column1, titleColumn, titleTitle);
    list.caption = texts::kContractListsCaption;
    list.database = db::DatabaseRole::Contracts;
    // Removes the order by garardad that codeAndTitle has set.
    list.order = {};
    list.focusGridOnShow = true;
    // Here Edit1 searches the title and Edit2 the code, the reverse of the other filtered lists,
    // so the labels must be passed in that order. The code is matched as contained text, not as a
    // number.
    list.filters = {{QStringLiteral("Edit1"), firstLabel, titleColumn, Kind::ContainsAnyLetterForm, true},
                    {QStringLiteral("Edit2"), secondLabel, QStringLiteral("garardad"), Kind::Contains, true}};
    return list;
}

// The order of the appends is the order in which pickListDefinitions() returns the lists. Lists
// that need more than the common form are changed in a local variable first, because the append
// stores a copy.
QList<PickListDefinition> buildDefinitions() {
    using namespace texts;
    QList<PickListDefinition> lists;

    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::CountyList), QStringLiteral("shahr"), kCod,
                                  kTForm11Column1, QStringLiteral("Shahr"), kTForm11Column2));

    PickListDefinition headings = codeAndTitle(ui::windowName(ui::WindowId::HeadingList), QStringLiteral("Sarfasl"),
                                               kCod, kTForm12Column1, QStringLiteral("Sarfasl"), kTForm12Column2);
    // The code box compares a whole number, while the title box finds its text in any letter form.
    headings.filters = {
        {QStringLiteral("Edit1"), kTForm12CodeLabel, kCod, Kind::NumberEquals, true},
        {QStringLiteral("Edit2"), kTForm12TitleLabel, QStringLiteral("Sarfasl"), Kind::ContainsAnyLetterForm, true}};
    headings.persianKeyboardOnShow = true;
    lists << headings;

    lists << codeAndTitle(ui::windowName(ui::WindowId::ChapterList), QStringLiteral("Fosol"), kCod, kTForm15Column1,
                          QStringLiteral("Fasl"), kTForm15Column2);
    // The table and its code column share the name cod_hazine, so the repeated argument is
    // intended.
    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::ExpenseCodeList), QStringLiteral("cod_hazine"),
                                  QStringLiteral("cod_hazine"), kTForm56Column1, QStringLiteral("onvan_hazine"),
                                  kTForm56Column2));

    // The code heading is empty because the columns are replaced below and the code is not shown.
    PickListDefinition documents =
        codeAndTitle(ui::windowName(ui::WindowId::DocumentList), QStringLiteral("list_asnad"), kCod, QString(),
                     QStringLiteral("onvan_asnad"), kTForm157Column1);
    // Only the title is displayed, yet Cod remains the key and the sort order, so the rows follow
    // a column the user does not see.
    documents.columns = {{QStringLiteral("onvan_asnad"), kTForm157Column1}};
    // No other list sets this flag.
    documents.closesWithoutMode = true;
    lists << documents;

    // The table is also named sharkat, like its title column; the filter below refers to the
    // column.
    PickListDefinition companies =
        focused(codeAndTitle(ui::windowName(ui::WindowId::CompanyList), QStringLiteral("sharkat"), kCod,
                             kTForm77Column1, QStringLiteral("sharkat"), kTForm77Column2));
    companies.filters = {
        {QStringLiteral("Edit1"), kTForm77FirstLabel, kCod, Kind::NumberEquals, false},
        {QStringLiteral("Edit2"), kTForm77SecondLabel, QStringLiteral("sharkat"), Kind::ContainsAnyLetterForm, true}};
    companies.persianKeyboardOnShow = true;
    lists << companies;

    PickListDefinition contractors =
        focused(codeAndTitle(ui::windowName(ui::WindowId::ContractorList), QStringLiteral("paymankar"), kCod,
                             kTForm78Column1, QStringLiteral("paymankar"), kTForm78Column2));
    contractors.filters = {
        {QStringLiteral("Edit1"), kTForm78FirstLabel, kCod, Kind::NumberEquals, false},
        {QStringLiteral("Edit2"), kTForm78SecondLabel, QStringLiteral("paymankar"), Kind::ContainsAnyLetterForm, true}};
    // This is the only list with a choice of order. The first choice is the same order by Cod that
    // codeAndTitle sets, so the first radio button matches the list's initial order.
    contractors.sortCaption = kContractorSortCaption;
    contractors.sortChoices = {{QStringLiteral("RadioButton1"), kContractorSortByCode, {kCod}},
                               {QStringLiteral("RadioButton2"), kContractorSortByName, {QStringLiteral("paymankar")}}};
    lists << contractors;

    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::ContractExecutionList), QStringLiteral("ajrae_payman"),
                                  kCod, kTForm80Column1, QStringLiteral("ajra_pay"), kTForm80Column2));
    // GuaranteeLetterList fetches this entry by its window name and adds rows to the same table
    // through its own constants. The table zemanat_name and the columns Cod and zamanat must
    // therefore be changed in both places together.
    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::GuaranteeLetterList), QStringLiteral("zemanat_name"),
                                  kCod, kTForm81Column1, QStringLiteral("zamanat"), kTForm81Column2));
    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::SupervisorList), QStringLiteral("nazer"), kCod,
                                  kTForm82Column1, QStringLiteral("nazer"), kTForm82Column2));
    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::ProjectStateList), QStringLiteral("vazyat_proje"), kCod,
                                  kTForm83Column1, QStringLiteral("vazyat"), kTForm83Column2));
    lists << focused(codeAndTitle(ui::windowName(ui::WindowId::ProjectAssignmentList), QStringLiteral("vagozari_proje"),
                                  kCod, kTForm84Column1, QStringLiteral("vagozari_proje"), kTForm84Column2));
    // The two calls differ in the title column: onvan_sharkat for companies here, onvan_paymankar
    // for contractors in the next one.
    lists << contractList(ui::windowName(ui::WindowId::ContractCompanyList), QStringLiteral("onvan_sharkat"),
                          kTForm123Column2, kTForm123FirstLabel, kTForm123SecondLabel);
    lists << contractList(ui::windowName(ui::WindowId::ContractContractorList), QStringLiteral("onvan_paymankar"),
                          kTForm146Column2, kTForm146FirstLabel, kTForm146SecondLabel);

    PickListDefinition plans =
        codeAndTitle(ui::windowName(ui::WindowId::PlanList), QStringLiteral("Tarh"), QStringLiteral("tarh"),
                     kTForm9Column1, QStringLiteral("Nam"), kTForm9Column2);
    // The default order by the code column is dropped for this list.
    plans.order = {};
    // The plan code is searched as contained text, unlike the Cod boxes, which compare numbers:
    // typing 12 also finds 3125.
    plans.filters = {
        {QStringLiteral("Edit1"), kTForm9FilterLabel1, QStringLiteral("tarh"), Kind::Contains, true},
        {QStringLiteral("Edit2"), kTForm9FilterLabel2, QStringLiteral("Nam"), Kind::ContainsAnyLetterForm, true}};
    plans.persianKeyboardOnShow = true;
    plans.clearsFilterOnClose = true;
    lists << plans;

    PickListDefinition sources = codeAndTitle(ui::windowName(ui::WindowId::SourceList), QStringLiteral("Manb"), kCod,
                                              kTForm10Column1, QStringLiteral("Manb"), kTForm10Column2);
    sources.clearsFilterOnClose = true;
    lists << sources;

    PickListDefinition projects =
        codeAndTitle(ui::windowName(ui::WindowId::ProjectList), QStringLiteral("list_proje"),
                     QStringLiteral("cod_proje"), kTForm13Column1, QStringLiteral("onvan_proje"), kTForm13Column2);
    // The third column is appended, so code and title keep the first two places; Edit3 below
    // filters on it.
    projects.columns << ui::GridColumn{QStringLiteral("shahrstan"), kTForm13Column3};
    // As with the plans, the order by code is removed.
    projects.order = {};
    projects.filters = {
        {QStringLiteral("Edit1"), kTForm13FilterLabel1, QStringLiteral("cod_proje"), Kind::Contains, true},
        {QStringLiteral("Edit2"), kTForm13FilterLabel2, QStringLiteral("onvan_proje"), Kind::ContainsAnyLetterForm,
         true},
        {QStringLiteral("Edit3"), kTForm13FilterLabel3, QStringLiteral("shahrstan"), Kind::ContainsAnyLetterForm,
         true}};
    projects.persianKeyboardOnShow = true;
    projects.clearsFilterOnClose = true;
    lists << projects;

    // The last two lists name their own code columns, not Cod, and keep the order by code from
    // codeAndTitle.
    lists << codeAndTitle(ui::windowName(ui::WindowId::UnitList), QStringLiteral("noe_vahed"),
                          QStringLiteral("cod_vahed"), kTForm36Column1, QStringLiteral("vahed"), kTForm36Column2);
    lists << codeAndTitle(ui::windowName(ui::WindowId::SeizureCodeList), QStringLiteral("cod_zabt"),
                          QStringLiteral("cod_zabt"), kTForm38Column1, QStringLiteral("zabt"), kTForm38Column2);
    return lists;
}

} // namespace

const QList<ui::PickListDefinition> &pickListDefinitions() {
    // Built on the first call and unchanged afterwards, so references and pointers into it stay
    // valid for the rest of the run.
    static const QList<ui::PickListDefinition> lists = buildDefinitions();
    return lists;
}

// Compares the whole name, case included. The pointer belongs to the shared list, so callers must
// not delete it.
const ui::PickListDefinition *findPickList(const QString &name) {
    for (const ui::PickListDefinition &list : pickListDefinitions())
        if (list.name == name) return &list;
    return nullptr;
}

} // namespace vartash::basedata
