// The texts of the deduction letters window, copied code point by code point as the office knows them.
#pragma once

#include <QString>

namespace vartash::covers::deduction_texts {

// These texts mix Arabic and Persian letter forms, such as the Arabic kaf in this label. Retyping
// one on another keyboard layout can change its code points while it looks the same.
inline const QString kChequeLabel = QStringLiteral("شماره چك :");
inline const QString kRemittanceLabel = QStringLiteral("حواله :");
// The window adds a space and the configured capital name to this prefix, so it carries no
// trailing space itself.
inline const QString kInsurancePrefix = QStringLiteral("بيمه");
inline const QString kCountyInsurance = QStringLiteral("بيمه شهرستان");
inline const QString kTax = QStringLiteral("مالياتي");
inline const QString kDeposits = QStringLiteral("نامه سپرده ها");
// This label and the next two appear on both pages of the trust dialog, so a change shows for
// transfer and tax letters alike.
inline const QString kContractNumberLabel = QStringLiteral("شماره قرارداد :");
inline const QString kContractDateLabel = QStringLiteral("تاريخ قرارداد :");
inline const QString kProjectTitleLabel = QStringLiteral("عنوان پروژه :");
inline const QString kCountyLabel = QStringLiteral("شهرستان :");
inline const QString kCompanyLabel = QStringLiteral("نام شركت :");
inline const QString kContractorLabel = QStringLiteral("نام پيمانكار :");
// The trailing space is part of the stored text.
inline const QString kAccept = QStringLiteral("قبول ");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kContractualKind = QStringLiteral("كسورات پيماني");
inline const QString kTrustKind = QStringLiteral("كسورات اماني");
inline const QString kTemporaryKind = QStringLiteral("كسورات موقت");
inline const QString kMelliBank = QStringLiteral("ملي");
inline const QString kMellatBank = QStringLiteral("ملت");
inline const QString kSalaryLetter = QStringLiteral("نامه حقوق");
inline const QString kInsurancePaymentId = QStringLiteral("شناسه بيمه");
inline const QString kPrint = QStringLiteral("چاپ");
inline const QString kExit = QStringLiteral("خروج Esc");

} // namespace vartash::covers::deduction_texts
