// Captions and messages of the prepayment balance windows, by contract and by project.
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
// The balances a run refuses past 64 bits, named as the printout's columns.
inline const QString kPrepaymentPriorYears = QStringLiteral("مانده پيش پرداخت سنواتي");
inline const QString kPrepaymentCurrent = QStringLiteral("مانده پيش پرداخت جاري");
inline const QString kPrepaymentTotal = QStringLiteral("جمع مانده پيش پرداخت");
inline const QString kPrepaymentTotalsLine = QStringLiteral("جمع");
// The printout's columns a contract is named by.
inline const QString kPrepaymentContract = QStringLiteral("شماره قرارداد");
inline const QString kPrepaymentPlan = QStringLiteral("شماره طرح");
inline const QString kContractsCreated = QStringLiteral("قراردادهای جديد ايجاد شد");
inline const QString kProjectPrepaymentNotComputed =
    QStringLiteral("مانده پيش پرداخت براساس پروژه محاسبه نمي شود؛ مانده را براساس قرارداد بگيريد");
// A creation run that found every contract number already in the contract table says so instead.

} // namespace vartash::expenses::texts
