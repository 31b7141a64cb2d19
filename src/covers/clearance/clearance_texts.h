// The texts of the clearance window, copied code point by code point as the office knows them.
#pragma once

#include <QString>

namespace vartash::covers::clearance_texts {

inline const QString kCaption = QStringLiteral("وضعيت مفاصا حساب");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
// The eight captions from here to the final deposit name the sheet's rows. The window pairs them
// by position with its column suffixes, so a new body needs an entry in both of its lists.
inline const QString kFinanceOffice = QStringLiteral("دارائي");
inline const QString kInsurance = QStringLiteral("بيمه");
inline const QString kMinesAndMetals = QStringLiteral("معادن و فلزات");
inline const QString kTechnicalOffice = QStringLiteral("دفتر فني");
inline const QString kMunicipality = QStringLiteral("شهرداري");
inline const QString kArticle38Insurance = QStringLiteral("ماده 38 بيمه");
inline const QString kTemporaryDeposit = QStringLiteral("سپرده موقت");
inline const QString kFinalDeposit = QStringLiteral("سپرده قطعي");
inline const QString kProjectLabel = QStringLiteral(": شماره پروژه");
inline const QString kContractCodeLabel = QStringLiteral(": كد قرارداد");
inline const QString kRowHeading = QStringLiteral("رديف");
inline const QString kDescriptionHeading = QStringLiteral("شرح");
// The closing space shows in the column heading; the window trims it before building the names of
// the amount boxes.
inline const QString kAmountHeading = QStringLiteral("مبلغ ");
// Stands above a number and a date column, and is also joined to those two headings to name the
// boxes in messages.
inline const QString kDebtNoticeHeading = QStringLiteral("اعلاميه بدهي");
inline const QString kClearanceHeading = QStringLiteral("مفاصا حساب");
inline const QString kNumberHeading = QStringLiteral("شماره");
inline const QString kDateHeading = QStringLiteral("تاريخ");
// The name in messages of the project title's box, which stands without a label.
inline const QString kProjectTitleName = QStringLiteral("عنوان پروژه");
// Shown only at the end of the municipality's row.
inline const QString kSuspendedLabel = QStringLiteral("تعليق");
// The key names in these button captions are plain text: changing one here does not change which
// key works.
inline const QString kSave = QStringLiteral(" ثبت  F2");
inline const QString kDelete = QStringLiteral("حذف F7");
inline const QString kSearch = QStringLiteral("جستجو F9");
inline const QString kExit = QStringLiteral("خروج Esc");

} // namespace vartash::covers::clearance_texts
