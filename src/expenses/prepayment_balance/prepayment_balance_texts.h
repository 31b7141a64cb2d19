// Captions and messages of the prepayment-by-contract window.
#pragma once

#include <QString>

namespace vartash::expenses::texts {

inline const QString kPrepaymentCaption = QStringLiteral("مانده پيش پرداخت براساس قرارداد");
inline const QString kPrepaymentPrompt = QStringLiteral("لطفا كد منبع اعتباري را وارد كنيد ؟");
inline const QString kPrepaymentSourceBox = QStringLiteral("منبع :");
inline const QString kPrepaymentPlanBox = QStringLiteral("طرح :");
inline const QString kPrepaymentAccept = QStringLiteral("قبول Enter");
inline const QString kPrepaymentCancel = QStringLiteral("انصراف Esc");
inline const QString kPrepaymentNoSource = QStringLiteral("لطفا منبع را وارد كنيد");
inline const QString kContractsCreated = QStringLiteral("قراردادهای جديد ايجاد شد");
// A creation run that found every contract number already in the contract table says so instead.

} // namespace vartash::expenses::texts
