// Captions and messages of the fund request window.
#pragma once

#include <QString>

namespace vartash::expenses::texts {

inline const QString kFundRequestCaption = QStringLiteral("درخواست وجه از خزانه");
inline const QString kFundRequestPrompt = QStringLiteral("لطفا كد منبع اعتباري را وارد كنيد ؟");
inline const QString kFundRequestSourceLabel = QStringLiteral("كد منبع :");
inline const QString kFundRequestUnknownSource = QStringLiteral("جنين منبع اعتباري وجود ندارد");
// The source has no plan with a credit, so there is nothing to request.
// The figures a run refuses past 64 bits.
inline const QString kFundRequestDue = QStringLiteral("مبلغ (تخصيص منهاي دريافتي)");
inline const QString kFundRequestSum = QStringLiteral("جمع مبلغ درخواست وجه");
inline const QString kFundRequestNoPlans = QStringLiteral("براي اين منبع اعتباري طرحي با اعتبار ثبت نشده است");

} // namespace vartash::expenses::texts
