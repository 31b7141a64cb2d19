// Fixed texts of the absorption report windows, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::reports::texts {

// Caption of the credit-source representative window.
inline const QString kSourceRepresentativeCaption = QStringLiteral("نماينده جذب منابع اعتباري");
// Print every source with credit.
inline const QString kAllSources = QStringLiteral("تمامي منابع");
// Print the provincial sources.
inline const QString kProvincialSources = QStringLiteral("استاني");
// Print the two notified sources.
inline const QString kNotifiedSources = QStringLiteral("ابلاغي");
// Print the other source.
inline const QString kOtherSources = QStringLiteral("ساير");
// Caption of the plans-in-one-source window (the blank is intended).
inline const QString kPlansInSourceCaption = QStringLiteral("وضعيت جذب كليه طرح ها در منبع اعتباري ");
// Prompt of a source key.
inline const QString kSourcePrompt = QStringLiteral("لطفا كد منبع اعتباري را وارد كنيد ؟");
// Label of a source key.
inline const QString kSourceLabel = QStringLiteral("كد منبع :");
// Told when no source has the typed code (the letter is as users know it).
inline const QString kUnknownSource = QStringLiteral("جنين منبع اعتباري وجود ندارد");
// Only plan rows with credit.
inline const QString kOnlyPlansWithCredit = QStringLiteral("فقط طرحهاي داراي اعتبار");
// Every plan row of the source.
inline const QString kPlansRegardlessOfCredit = QStringLiteral("بدون در نظر گرفتن اعتبار");
// Remainder of received.
inline const QString kRemainderOfReceived = QStringLiteral("مانده از دريافتي");
// Remainder of credit.
inline const QString kRemainderOfCredit = QStringLiteral("مانده از اعتبار");
// Remainder of allocation.
inline const QString kRemainderOfAllocation = QStringLiteral("مانده از تخصيص");
// The treasury layout.
inline const QString kTreasuryLayout = QStringLiteral("براساس فرمت خزانه");
// The treasury layout made for a spreadsheet.
inline const QString kSpreadsheetLayout = QStringLiteral("Excel");
// Caption of the credit sources of one plan.
inline const QString kPlanSourcesCaption = QStringLiteral("ريز منابع اعتباري يك طرح");
// Prompt of a plan key.
inline const QString kPlanPrompt = QStringLiteral("لطفا شماره طرح را وارد كنيد ؟");
// Label of a plan key.
inline const QString kPlanLabel = QStringLiteral("شماره طرح :");
// Caption of the plans-in-all-sources window.
inline const QString kPlansInAllSourcesCaption = QStringLiteral("جذب طرح در كل منابع");
// One line per plan and source.
inline const QString kBySource = QStringLiteral("بتفكيك منابع");
// One line per plan over every source.
inline const QString kInAllSources = QStringLiteral("در كليه منابع");
// One line per plan over the provincial sources.
inline const QString kProvincialOnly = QStringLiteral("استانی (داخلی)");
// Heading of the by-plan print over every source (two blanks intended).
inline const QString kHeadingAllSources = QStringLiteral("وضعيت  طرحها در کل منابع");
// Heading of the by-plan print over the provincial sources.
inline const QString kHeadingProvincial = QStringLiteral("وضعيت  طرحها در منابع استانی ( داخلی )");

} // namespace vartash::reports::texts
