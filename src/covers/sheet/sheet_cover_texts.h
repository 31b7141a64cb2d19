// The texts of the trust and temporary cover sheet windows and their print window, copied code point by code
// point as the office knows them.
#pragma once

#include <QString>

namespace vartash::covers::sheet_texts {

inline const QString kPrintPrompt = QStringLiteral("لطفا شماره حواله و تاريخ را وارد كنيد ؟");
inline const QString kPrintRemittanceLabel = QStringLiteral("شماره حواله :");
// Also the source of the box's name when a typed date is refused, so a change here changes that
// message too.
inline const QString kPrintDateLabel = QStringLiteral("در تاريخ :");
inline const QString kPrintShow = QStringLiteral("نمايش");
inline const QString kExit = QStringLiteral("خروج Esc");
// Told only after every form of the typed date has been looked up without a match; a failed lookup
// shows its own error instead.
inline const QString kPrintNotFound = QStringLiteral("چنين ركوردي وجود ندارد");
inline const QString kFirstRecord = QStringLiteral("اولين رکورد ! رکورد ديگري وجود ندارد");
inline const QString kLastRecord = QStringLiteral("آخرين رکورد ! رکورد ديگري وجود ندارد");
// The answer to a delete confirmed while there is no current row.
inline const QString kNoOtherRecord = QStringLiteral("رکورد ديگري وجود ندارد");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
inline const QString kInsuranceChequeLabel = QStringLiteral("شماره چک بيمه :");
// Captions both cheque date boxes, so a refusal combines it with the cheque's own label to tell
// them apart.
inline const QString kChequeDateLabel = QStringLiteral(" تاريخ :");
inline const QString kTaxChequeLabel = QStringLiteral("شماره چک ماليات :");
inline const QString kCountyInsuranceAccountLabel = QStringLiteral("شماره حساب بيمه شهرستان ");
inline const QString kBranchLabel = QStringLiteral("شعبه :");
inline const QString kDocumentLabel = QStringLiteral("شماره سند :");
inline const QString kPlanStatusTitle = QStringLiteral("وضعيت طرح در کليه فصول");
inline const QString kProjectStatusTitle = QStringLiteral("وضعيت پروژه در کليه فصول");
// Used for the save button of the command bar and for the one in the deductions panel.
inline const QString kSave = QStringLiteral(" ثبت  F2");
// The panel's button for the deduction letters; the cover itself is printed from the button
// captioned with kPrintCover.
inline const QString kPrint = QStringLiteral("چاپ");
// Closes only the deductions panel, while kExit closes the window.
inline const QString kClose = QStringLiteral("خروج");
inline const QString kPrevious = QStringLiteral("قبل F4");
inline const QString kNext = QStringLiteral("بعد F3");
inline const QString kNew = QStringLiteral("جديد F5");
inline const QString kEdit = QStringLiteral("ويرايش F6");
inline const QString kDelete = QStringLiteral("حذف F7");
inline const QString kSearch = QStringLiteral("جستجو F9");
inline const QString kDeductions = QStringLiteral("کسورات");
inline const QString kPrintCover = QStringLiteral("چاپ روكش");
inline const QString kContracts = QStringLiteral("قراردادها");
inline const QString kYearlyAnalysis = QStringLiteral("آناليز سنواتي");
// The number is appended after a space, so the text ends at the colon.
inline const QString kRecordCount = QStringLiteral("تعداد ركوردها :");

} // namespace vartash::covers::sheet_texts
