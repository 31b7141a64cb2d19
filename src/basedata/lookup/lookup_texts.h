// Fixed texts of the lookup-table editors, kept code point for code point as users know them.
#pragma once

#include <QString>
#include <QStringList>

namespace vartash::basedata::texts {

// Label under which the current row's writer is shown.
inline const QString kStampUserLabel = QStringLiteral("ثبت شده توسط :");
// Label of the row's stamp date.
inline const QString kStampDateLabel = QStringLiteral("تاريخ ثبت :");
// Label of the row's stamp time.
inline const QString kStampTimeLabel = QStringLiteral("ساعت ثبت :");
// Pop-up entry that re-reads the table (F5).
inline const QString kReorganiseEntry = QStringLiteral("سازماندهي");
// Pop-up entry that orders by the current column (F10).
inline const QString kSortEntry = QStringLiteral("مرتب سازي");
// Pop-up entry that finds a row (F9).
inline const QString kSearchEntry = QStringLiteral("جستجو");
// Pop-up entry that deletes the current row (F7).
inline const QString kDeleteEntry = QStringLiteral("حذف");
// Pop-up entry that closes the window (Esc).
inline const QString kCloseEntry = QStringLiteral("خروج");
// Button that starts a new row.
inline const QString kNewRowButton = QStringLiteral("ركورد جديد");
// Button that unlocks the grid after the confirmation code.
inline const QString kEditUnlockButton = QStringLiteral("ویرایش");
// Reorganise button.
inline const QString kReorganiseButton = QStringLiteral("سازماندهي F5");
// Delete button.
inline const QString kDeleteButton = QStringLiteral("حذف F7");
// Print button of the editors with a printout.
inline const QString kPrintButton = QStringLiteral("چاپ جدول");
// Close button.
inline const QString kCloseButton = QStringLiteral("خروج Esc");
// Search button of the small editors (blanks as shown).
inline const QString kSearchButtonB = QStringLiteral("جستجو F9  ");
// Sort button of the small editors.
inline const QString kSortButtonB = QStringLiteral("مرتب سازي F10");
// Print button of the small editors, which have no printout.
inline const QString kPrintButtonB = QStringLiteral("چاپ ");
// Close button of the small editors (blanks as shown).
inline const QString kCloseButtonB = QStringLiteral("خروج  Esc  ");
// Told when Enter leaves an empty expense code.
inline const QString kEmptyCodeMessage = QStringLiteral("لطفا اطلاعات را تكميل كنيد");
// Pop-up entry of the headings editor that unlocks the grid.
inline const QString kPageEditEntry = QStringLiteral("ويرايش صفحه");
// Told when the confirmation code is wrong, where a window says so.
inline const QString kWrongCodeMessage = QStringLiteral("كد مورد تائيد نيست");
// Question before a row is deleted.
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
// Page number caption of the printouts.
inline const QString kPageLabel = QStringLiteral(": صفحه");
// Date caption of the printouts.
inline const QString kDateLabel = QStringLiteral(": تاريخ");
// Title of the chapter list printout.
inline const QString kChapterListTitle = QStringLiteral("ليست فصول هزينه طبق فرم شماره 4 موافقتنامه");
// Code column title of the chapter list printout.
inline const QString kChapterCodeTitle = QStringLiteral("كد فصل");
// Title column title of the chapter list printout.
inline const QString kChapterTitleTitle = QStringLiteral("عنوان فصل");
// Radio button that orders by code.
inline const QString kSortByCodeRadio = QStringLiteral("كد");
// Radio button of the counties editor that orders by name.
inline const QString kSortByCountyRadio = QStringLiteral("شهرستان");
// Radio button of the supervisors editor that orders by name.
inline const QString kSortBySupervisorRadio = QStringLiteral("نام ناظر");
// Pop-up entry of the contractors editor that orders by code.
inline const QString kSortByCodeEntry = QStringLiteral("&مرتب سازي براساس - كد");
// Pop-up entry of the contractors editor that orders by name.
inline const QString kSortByContractorEntry = QStringLiteral("&مرتب سازي براساس نام پيمانكار");
// Heading over the contractors filter boxes.
inline const QString kFilterHeading = QStringLiteral("فيلتر سازي");
// Label of the contractors code filter box.
inline const QString kFilterCodeLabel = QStringLiteral("كد");
// Label of the contractors name filter box.
inline const QString kFilterNameLabel = QStringLiteral("نام پيمانكار");
// Title of the chapter legend beside the chapters grid.
inline const QString kChapterLegendTitle = QStringLiteral("فصل");
// Entries of the chapter legend beside the chapters grid.
inline const QStringList kChapterLegend = {QStringLiteral("فصل اول"), QStringLiteral("فصل دوم"),
                                           QStringLiteral("فصل سوم"), QStringLiteral("فصل ششم"),
                                           QStringLiteral("فصل هفتم")};
inline const QString kSearchCaption = QStringLiteral("جستجو");
inline const QString kSearchPrompt = QStringLiteral(": كد يا عنوان");
inline const QString kNothingFound = QStringLiteral("موردي يافت نشد");
// A title a row of the same list already holds as a name: %1 the column's heading, %2 the title typed, %3 and %4 the
// code and title of the row that holds it.
inline const QString kTitleHeld =
    QStringLiteral("%1 «%2» در اين جدول هست: رديف كد %3 آن را «%4» نوشته است. نامي كه فقط در شكل حروف (ي ی، ك ک)، "
                   "رقمها، فاصله يا نيم فاصله با نام ديگري فرق دارد همان نام است و در اين جدول دوبار ثبت نمي شود.");

} // namespace vartash::basedata::texts
