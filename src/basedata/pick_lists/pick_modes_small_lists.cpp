/*
 * Lists what a choice in the smaller pick lists, from counties and headings to contracts and
 * inquiry-letter criteria, fills in the window that asked. Each entry pairs a mode name with a
 * caller and its steps, mostly through the shared builders, and is written out in braces where
 * extra columns, a focus or an action is needed. pickModes puts this table first in the joined
 * list, and pickModesOf selects from it by the list part of the name.
 */
#include "basedata/pick_lists/pick_mode_builders.h"
#include "basedata/pick_lists/pick_modes.h"
#include "ui/window_catalogue.h"

namespace vartash::basedata {

using namespace pick_builders;

QList<ui::PickMode> smallListModes() {
    // Modes for the expense entry window are spread over the headings, chapters, expense codes and
    // treasury titles, so its name is looked up once and shared. Some of them write the code
    // twice, into the row's column and into the edit that shows it: TForm12.Button1 fills the
    // column cod and DBEdit5. A change to one of these targets usually has to be matched in the
    // other.
    const QString entry = ui::windowName(ui::WindowId::ExpenseEntry);
    // Each search mode fills exactly one control and leaves the row's columns alone. Counties and
    // treasury titles hand over the title, headings and expense codes the code, so the builder
    // chosen, titleInto or intoControls, decides which of the two values the search receives.
    const QString search = ui::windowName(ui::WindowId::ExpenseSearch);
    // Read the pairs from the entries, since the control numbers follow no pattern: for the
    // headings, Button2 puts code and title in Edit3 and Edit4, Button3 in Edit10 and Edit6,
    // Button5 in Edit13 and Edit12. The party statement shows the same with the builders:
    // TForm77.Button3 names the code control first, TForm78.Button2 the title control. In
    // TForm123.Button16 the contract is written to gharardad before the save step, because the
    // save stores what the row holds at that moment.
    return {
        // Counties.
        contractRow(QStringLiteral("TForm11.Button1"), QStringLiteral("shahrestan"), QStringLiteral("onvan_shahrestan"),
                    QStringLiteral("DBEdit22")),
        titleIntoColumn(QStringLiteral("TForm11.Button2"), ui::windowName(ui::WindowId::LetterRegister),
                        QStringLiteral("shahrstan2")),
        titleInto(QStringLiteral("TForm11.Button6"), ui::windowName(ui::WindowId::ChapterRepresentative),
                  QStringLiteral("Edit18")),
        titleInto(QStringLiteral("TForm11.Button10"), ui::windowName(ui::WindowId::CountyAbsorption),
                  QStringLiteral("Edit2")),
        titleInto(QStringLiteral("TForm11.Button11"), search, QStringLiteral("Edit35")),
        titleInto(QStringLiteral("TForm11.Button12"), ui::windowName(ui::WindowId::VatList), QStringLiteral("Edit2")),
        titleInto(QStringLiteral("TForm11.Button15"), ui::windowName(ui::WindowId::ConsolidatedReview),
                  QStringLiteral("Edit18")),

        // Headings.
        {QStringLiteral("TForm12.Button1"),
         entry,
         {always({toColumn(QStringLiteral("cod"), code()), toControl(QStringLiteral("DBEdit5"), code()),
                  toControl(QStringLiteral("DBedit6"), title()), focus(QStringLiteral("DBEdit5"))})}},
        {QStringLiteral("TForm12.Button2"),
         entry,
         {always({toControl(QStringLiteral("Edit3"), code()), toControl(QStringLiteral("Edit4"), title()),
                  focus(QStringLiteral("Edit3"))})}},
        {QStringLiteral("TForm12.Button3"),
         entry,
         {always({toControl(QStringLiteral("Edit10"), code()), toControl(QStringLiteral("Edit6"), title()),
                  focus(QStringLiteral("Edit10"))})}},
        intoControls(QStringLiteral("TForm12.Button4"), search, QStringLiteral("Edit30")),
        // The third split line takes the focus on its title.
        {QStringLiteral("TForm12.Button5"),
         entry,
         {always({toControl(QStringLiteral("Edit13"), code()), toControl(QStringLiteral("Edit12"), title()),
                  focus(QStringLiteral("Edit12"))})}},

        // Chapters.
        intoControls(QStringLiteral("TForm15.Button1"), ui::windowName(ui::WindowId::PaymentDetail),
                     QStringLiteral("Edit13")),
        {QStringLiteral("TForm15.Button2"),
         entry,
         {always({toColumn(QStringLiteral("riz_fasl"), code()), toControl(QStringLiteral("DBEdit2"), code()),
                  toControl(QStringLiteral("DBEdit18"), title()), focus(QStringLiteral("DBEdit2"))})}},

        // Expense codes.
        {QStringLiteral("TForm56.Button1"),
         entry,
         {always({toColumn(QStringLiteral("cod_hazine"), code()), toControl(QStringLiteral("DBEdit21"), code()),
                  toControl(QStringLiteral("DBEdit24"), title())})}},
        intoControls(QStringLiteral("TForm56.Button3"), search, QStringLiteral("Edit29")),
        titleIntoColumn(QStringLiteral("TForm56.Button2"), ui::windowName(ui::WindowId::RawRemittance),
                        QStringLiteral("onvan_hazine")),

        // Treasury document titles.
        titleIntoColumn(QStringLiteral("TForm157.Button1"), entry, QStringLiteral("noe_pardakht")),
        titleInto(QStringLiteral("TForm157.Button2"), entry, QStringLiteral("ComboBox3")),
        titleInto(QStringLiteral("TForm157.Button3"), entry, QStringLiteral("ComboBox4")),
        titleInto(QStringLiteral("TForm157.Button4"), entry, QStringLiteral("ComboBox5")),
        titleInto(QStringLiteral("TForm157.Button5"), search, QStringLiteral("ComboBox3")),
        titleInto(QStringLiteral("TForm157.Button6"), ui::windowName(ui::WindowId::TreasuryDocuments),
                  QStringLiteral("Edit2")),

        // Companies.
        contractRow(QStringLiteral("TForm77.Button1"), QStringLiteral("sharkat"), QStringLiteral("onvan_sharkat"),
                    QStringLiteral("DBEdit13")),
        titleInto(QStringLiteral("TForm77.Button2"), ui::windowName(ui::WindowId::Tracking), QStringLiteral("Edit2")),
        intoControls(QStringLiteral("TForm77.Button3"), ui::windowName(ui::WindowId::PartyStatement),
                     QStringLiteral("Edit2"), QStringLiteral("Edit1")),
        titleInto(QStringLiteral("TForm77.Button5"), ui::windowName(ui::WindowId::ConsolidatedReview),
                  QStringLiteral("Edit2")),

        // Contractors.
        contractRow(QStringLiteral("TForm78.Button1"), QStringLiteral("paymankar"), QStringLiteral("onvan_paymankar"),
                    QStringLiteral("DBEdit15")),
        titleThenCode(QStringLiteral("TForm78.Button2"), ui::windowName(ui::WindowId::PartyStatement),
                      QStringLiteral("Edit3"), QStringLiteral("Edit4")),

        // The contract register's other lists.
        contractRow(QStringLiteral("TForm80.Button1"), QStringLiteral("payman"), QStringLiteral("onvan_payman"),
                    QStringLiteral("DBEdit20")),
        contractRow(QStringLiteral("TForm81.Button1"), QStringLiteral("zemanatname"),
                    QStringLiteral("onvan_zemanatname"), QStringLiteral("DBEdit33")),
        contractRow(QStringLiteral("TForm82.Button1"), QStringLiteral("nazer"), QStringLiteral("onvan_nazer"),
                    QStringLiteral("DBEdit35")),
        contractRow(QStringLiteral("TForm83.Button1"), QStringLiteral("vazeyat_proje"),
                    QStringLiteral("onvan_vazeyat_proje"), QStringLiteral("DBEdit38")),
        contractRow(QStringLiteral("TForm84.Button1"), QStringLiteral("vagozari"), QStringLiteral("onvan_vagozari"),
                    QStringLiteral("DBEdit18")),
        titleInto(QStringLiteral("TForm84.Button2"), ui::windowName(ui::WindowId::ContractSearch),
                  QStringLiteral("Edit36")),

        // Contracts by company and by contractor.
        intoControls(QStringLiteral("TForm123.Button1"), ui::windowName(ui::WindowId::Tracking),
                     QStringLiteral("Edit4")),
        titleThenCode(QStringLiteral("TForm123.Button2"), ui::windowName(ui::WindowId::InsuranceStatement),
                      QStringLiteral("Edit1"), QStringLiteral("Edit3")),
        {QStringLiteral("TForm123.Button16"),
         ui::windowName(ui::WindowId::Tracking),
         {always({toColumn(QStringLiteral("gharardad"), code()), run(pick_actions::kSaveRow)})}},
        titleThenCode(QStringLiteral("TForm146.Button2"), ui::windowName(ui::WindowId::InsuranceStatement),
                      QStringLiteral("Edit8"), QStringLiteral("Edit3")),

        // The inquiry-letter register's unit types and criteria.
        titleIntoColumn(QStringLiteral("TForm36.Button1"), ui::windowName(ui::WindowId::LetterRegister),
                        QStringLiteral("noe_vahed")),
        titleIntoColumn(QStringLiteral("TForm38.TForm8"), ui::windowName(ui::WindowId::LetterRegister),
                        QStringLiteral("cod_zabte")),
    };
}

} // namespace vartash::basedata
