// Fixed texts of the county report windows, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::reports::county_texts {

// Caption of the county balance window, also the title of its chapter print.
inline const QString kCountyBalanceCaption = QStringLiteral("نماينده شهرستان ها به فصل براساس مانده");
// Prompt of the county balance window.
inline const QString kBalancePrompt = QStringLiteral("لطفا نوع مانده را انتخاب كنيد ؟");
// Chapter mode.
inline const QString kByChapter = QStringLiteral("بصورت فصل");
// Overall mode.
inline const QString kOverall = QStringLiteral("نماینده کلی");
// Restricts the chapter mode to one source.
inline const QString kSourceBox = QStringLiteral("منبع :");
// Base: credit.
inline const QString kRemainderOfCredit = QStringLiteral("مانده از اعتبار");
// Base: allocation.
inline const QString kRemainderOfAllocation = QStringLiteral("مانده از تخصيص");
// Base: received.
inline const QString kRemainderOfReceived = QStringLiteral("مانده از دريافتي");
// Source group choices of the overall mode (kept hidden).
inline const QString kProvincialGroup = QStringLiteral("استانی");
inline const QString kOtherGroup = QStringLiteral("سایر");
inline const QString kNationalGroup = QStringLiteral("ملی ابلاغی");
// Source phrase of the chapter print without a source.
inline const QString kInAllSources = QStringLiteral("در كل منابع");
// Source phrase before the source title (the blank is intended).
inline const QString kInSource = QStringLiteral("در منبع ");
// Base words of the chapter print.
inline const QString kWordCredit = QStringLiteral("اعتبار");
inline const QString kWordAllocation = QStringLiteral("تخصيص");
inline const QString kWordReceived = QStringLiteral("دريافتي");
// Prompt of the county-group window.
inline const QString kGroupPrompt = QStringLiteral("نوع گزارش را انتخاب كنيد ؟");
// Per-source report.
inline const QString kPerSource = QStringLiteral("بريز منبع");
// Cumulative report.
inline const QString kCumulative = QStringLiteral("منبع تجمعي");
// Labels of the monthly ranges.
inline const QString kRange1 = QStringLiteral("بازه زمانی 1 ماه پيش از تاريخ :");
inline const QString kRangeTo = QStringLiteral("لغايت :");
inline const QString kRange2 = QStringLiteral("بازه زمانی 2 ماه پيش از تاريخ :");
inline const QString kRange3 = QStringLiteral("بازه زمانی 3 ماه پيش از تاريخ :");
// Told when a range box is empty.
inline const QString kEnterDate = QStringLiteral("لطفا تاریخ را وارد کنید");

} // namespace vartash::reports::county_texts
