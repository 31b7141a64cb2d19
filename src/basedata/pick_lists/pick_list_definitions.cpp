#include "basedata/pick_lists/pick_list_definitions.h"

#include "basedata/pick_lists/pick_list_texts.h"

namespace vartash::basedata {

namespace {

using ui::PickFilterEdit;
using ui::PickListDefinition;
using Kind = PickFilterEdit::Kind;

const QString kCod = QStringLiteral("Cod");

// A list over a code and a title column, shown in that order and ordered by the code.
PickListDefinition codeAndTitle(const QString &name, const QString &table, const QString &code,
                                const QString &codeTitle, const QString &title, const QString &titleTitle) {
    PickListDefinition list;
    list.name = name;
    list.table = table;
    list.codeColumn = code;
    list.titleColumn = title;
    list.columns = {{code, codeTitle}, {title, titleTitle}};
    list.order = {code};
    return list;
}

PickListDefinition focused(PickListDefinition list) {
    list.focusGridOnShow = true;
    return list;
}

PickListDefinition contractList(const QString &name, const QString &titleColumn, const QString &titleTitle,
                                const QString &firstLabel, const QString &secondLabel) {
    PickListDefinition list = codeAndTitle(name, QStringLiteral("gharardadha"), QStringLiteral("garardad"),
                                           texts::kTForm123Column1, titleColumn, titleTitle);
    list.caption = texts::kContractListsCaption;
    list.database = db::DatabaseRole::Contracts;
    list.order = {};
    list.focusGridOnShow = true;
    list.filters = {{QStringLiteral("Edit1"), firstLabel, titleColumn, Kind::ContainsAnyLetterForm, true},
                    {QStringLiteral("Edit2"), secondLabel, QStringLiteral("garardad"), Kind::Contains, true}};
    return list;
}

QList<PickListDefinition> buildDefinitions() {
    using namespace texts;
    QList<PickListDefinition> lists;

    lists << focused(codeAndTitle(QStringLiteral("TForm11"), QStringLiteral("shahr"), kCod, kTForm11Column1,
                                  QStringLiteral("Shahr"), kTForm11Column2));

    PickListDefinition headings = codeAndTitle(QStringLiteral("TForm12"), QStringLiteral("Sarfasl"), kCod,
                                               kTForm12Column1, QStringLiteral("Sarfasl"), kTForm12Column2);
    headings.filters = {
        {QStringLiteral("Edit1"), kTForm12CodeLabel, kCod, Kind::NumberEquals, true},
        {QStringLiteral("Edit2"), kTForm12TitleLabel, QStringLiteral("Sarfasl"), Kind::ContainsAnyLetterForm, true}};
    headings.persianKeyboardOnShow = true;
    lists << headings;

    lists << codeAndTitle(QStringLiteral("TForm15"), QStringLiteral("Fosol"), kCod, kTForm15Column1,
                          QStringLiteral("Fasl"), kTForm15Column2);
    lists << focused(codeAndTitle(QStringLiteral("TForm56"), QStringLiteral("cod_hazine"), QStringLiteral("cod_hazine"),
                                  kTForm56Column1, QStringLiteral("onvan_hazine"), kTForm56Column2));

    PickListDefinition documents = codeAndTitle(QStringLiteral("TForm157"), QStringLiteral("list_asnad"), kCod,
                                                QString(), QStringLiteral("onvan_asnad"), kTForm157Column1);
    documents.columns = {{QStringLiteral("onvan_asnad"), kTForm157Column1}};
    documents.closesWithoutMode = true;
    lists << documents;

    PickListDefinition companies = focused(codeAndTitle(QStringLiteral("TForm77"), QStringLiteral("sharkat"), kCod,
                                                        kTForm77Column1, QStringLiteral("sharkat"), kTForm77Column2));
    companies.filters = {
        {QStringLiteral("Edit1"), kTForm77FirstLabel, kCod, Kind::NumberEquals, false},
        {QStringLiteral("Edit2"), kTForm77SecondLabel, QStringLiteral("sharkat"), Kind::ContainsAnyLetterForm, true}};
    companies.persianKeyboardOnShow = true;
    lists << companies;

    PickListDefinition contractors =
        focused(codeAndTitle(QStringLiteral("TForm78"), QStringLiteral("paymankar"), kCod, kTForm78Column1,
                             QStringLiteral("paymankar"), kTForm78Column2));
    contractors.filters = {
        {QStringLiteral("Edit1"), kTForm78FirstLabel, kCod, Kind::NumberEquals, false},
        {QStringLiteral("Edit2"), kTForm78SecondLabel, QStringLiteral("paymankar"), Kind::ContainsAnyLetterForm, true}};
    contractors.sortCaption = kContractorSortCaption;
    contractors.sortChoices = {{QStringLiteral("RadioButton1"), kContractorSortByCode, {kCod}},
                               {QStringLiteral("RadioButton2"), kContractorSortByName, {QStringLiteral("paymankar")}}};
    lists << contractors;

    lists << focused(codeAndTitle(QStringLiteral("TForm80"), QStringLiteral("ajrae_payman"), kCod, kTForm80Column1,
                                  QStringLiteral("ajra_pay"), kTForm80Column2));
    lists << focused(codeAndTitle(QStringLiteral("TForm81"), QStringLiteral("zemanat_name"), kCod, kTForm81Column1,
                                  QStringLiteral("zamanat"), kTForm81Column2));
    lists << focused(codeAndTitle(QStringLiteral("TForm82"), QStringLiteral("nazer"), kCod, kTForm82Column1,
                                  QStringLiteral("nazer"), kTForm82Column2));
    lists << focused(codeAndTitle(QStringLiteral("TForm83"), QStringLiteral("vazyat_proje"), kCod, kTForm83Column1,
                                  QStringLiteral("vazyat"), kTForm83Column2));
    lists << focused(codeAndTitle(QStringLiteral("TForm84"), QStringLiteral("vagozari_proje"), kCod, kTForm84Column1,
                                  QStringLiteral("vagozari_proje"), kTForm84Column2));
    lists << contractList(QStringLiteral("TForm123"), QStringLiteral("onvan_sharkat"), kTForm123Column2,
                          kTForm123FirstLabel, kTForm123SecondLabel);
    lists << contractList(QStringLiteral("TForm146"), QStringLiteral("onvan_paymankar"), kTForm146Column2,
                          kTForm146FirstLabel, kTForm146SecondLabel);

    PickListDefinition plans = codeAndTitle(QStringLiteral("TForm9"), QStringLiteral("Tarh"), QStringLiteral("tarh"),
                                            kTForm9Column1, QStringLiteral("Nam"), kTForm9Column2);
    plans.order = {};
    plans.filters = {
        {QStringLiteral("Edit1"), kTForm9FilterLabel1, QStringLiteral("tarh"), Kind::Contains, true},
        {QStringLiteral("Edit2"), kTForm9FilterLabel2, QStringLiteral("Nam"), Kind::ContainsAnyLetterForm, true}};
    plans.persianKeyboardOnShow = true;
    plans.clearsFilterOnClose = true;
    lists << plans;

    PickListDefinition sources = codeAndTitle(QStringLiteral("TForm10"), QStringLiteral("Manb"), kCod, kTForm10Column1,
                                              QStringLiteral("Manb"), kTForm10Column2);
    sources.clearsFilterOnClose = true;
    lists << sources;

    PickListDefinition projects =
        codeAndTitle(QStringLiteral("TForm13"), QStringLiteral("list_proje"), QStringLiteral("cod_proje"),
                     kTForm13Column1, QStringLiteral("onvan_proje"), kTForm13Column2);
    projects.columns << ui::GridColumn{QStringLiteral("shahrstan"), kTForm13Column3};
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

    lists << codeAndTitle(QStringLiteral("TForm36"), QStringLiteral("noe_vahed"), QStringLiteral("cod_vahed"),
                          kTForm36Column1, QStringLiteral("vahed"), kTForm36Column2);
    lists << codeAndTitle(QStringLiteral("TForm38"), QStringLiteral("cod_zabt"), QStringLiteral("cod_zabt"),
                          kTForm38Column1, QStringLiteral("zabt"), kTForm38Column2);
    return lists;
}

} // namespace

const QList<ui::PickListDefinition> &pickListDefinitions() {
    static const QList<ui::PickListDefinition> lists = buildDefinitions();
    return lists;
}

const ui::PickListDefinition *findPickList(const QString &name) {
    for (const ui::PickListDefinition &list : pickListDefinitions())
        if (list.name == name) return &list;
    return nullptr;
}

} // namespace vartash::basedata
