/*
 * Describes the contract pick list and how a chosen contract fills the register's row, both as
 * data handed to the pick-list code. The definition says which table, columns and filters the list
 * uses; the mode pairs contract columns with register columns and names the raw-remittance window
 * as the one that asks. Column names are plain strings, so a renamed column must be changed here
 * by hand.
 */
#include "reports/remittances/contract_list.h"

#include "reports/remittances/raw_remittance_window.h"
#include "reports/remittances/remittance_texts.h"

namespace vartash::reports::remittances {

ui::PickListDefinition contractListDefinition() {
    using Kind = ui::PickFilterEdit::Kind;
    ui::PickListDefinition list;
    list.name = kContractListWindow;
    list.table = QStringLiteral("gharardadha");
    list.database = db::DatabaseRole::Contracts;
    list.codeColumn = QStringLiteral("garardad");
    list.titleColumn = QStringLiteral("onvan_sharkat");
    list.columns = {{QStringLiteral("garardad"), texts::kListContract},
                    {QStringLiteral("onvan_sharkat"), texts::kColCompany},
                    {QStringLiteral("onvan_paymankar"), texts::kColContractor}};
    // The contract is searched by plain containment, while the company and contractor titles use
    // the kind that allows for differing letter forms.
    list.filters = {{QStringLiteral("Edit1"), texts::kColContract, QStringLiteral("garardad"), Kind::Contains, true},
                    {QStringLiteral("Edit2"), texts::kColCompany, QStringLiteral("onvan_sharkat"),
                     Kind::ContainsAnyLetterForm, true},
                    {QStringLiteral("Edit3"), texts::kColContractor, QStringLiteral("onvan_paymankar"),
                     Kind::ContainsAnyLetterForm, true}};
    list.focusGridOnShow = true;
    list.persianKeyboardOnShow = true;
    return list;
}

ui::PickMode contractListMode() {
    using namespace ui::pick;
    // Contract column -> register column.
    const QList<QPair<QString, QString>> copies = {
        {QStringLiteral("barname"), QStringLiteral("tarh")},
        {QStringLiteral("onvan_barname"), QStringLiteral("onvan_tarh")},
        {QStringLiteral("proje"), QStringLiteral("proje")},
        {QStringLiteral("onvan_proje"), QStringLiteral("onvan_proje")},
        {QStringLiteral("onvan_sharkat"), QStringLiteral("sherkat")},
        {QStringLiteral("t_garardad"), QStringLiteral("t_gharardad")},
        {QStringLiteral("onvan_vazeyat_proje"), QStringLiteral("noe_vaziyat")},
        {QStringLiteral("garardad"), QStringLiteral("gharardad")},
        {QStringLiteral("paymankar"), QStringLiteral("paymankar")},
        {QStringLiteral("onvan_paymankar"), QStringLiteral("onvan_paymankar")}};
    QList<ui::PickStep> steps;
    // toColumn takes the destination first, so each pair is turned round here: the contract's
    // garardad goes into the register's gharardad.
    for (const auto &[from, to] : copies) steps << toColumn(to, column(from));
    return {kContractListMode, kRawRemittanceWindow, {always(steps)}};
}

} // namespace vartash::reports::remittances
