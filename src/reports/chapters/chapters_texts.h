// Fixed texts of the chapter absorption windows, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::reports::chapters::texts {

// Caption of the chapter absorption of a source's projects.
inline const QString kProjectsCaption = QStringLiteral("وضعيت جذب كليه پروژهها در منبع اعتباري بريز فصل");
// Caption of the chapter absorption of a source's plans.
inline const QString kPlansCaption = QStringLiteral("وضعيت جذب كليه طرح ها در منبع اعتباري بريز فصل");
// Prompt of a source key.
inline const QString kSourcePrompt = QStringLiteral("لطفا كد منبع اعتباري را وارد كنيد ؟");
// Label of a source key.
inline const QString kSourceLabel = QStringLiteral("كد منبع :");
// Told when no source has the typed code (the wording is as users know it).
inline const QString kUnknownSource = QStringLiteral("چنين برنامه اي وجود ندارد");
// The A4 layout.
inline const QString kA4Output = QStringLiteral("خروجي در برگه A4");
// The wide layout made for a spreadsheet.
inline const QString kSpreadsheetOutput = QStringLiteral("خروجي در Excel");
// Paid figures by chapter.
inline const QString kPaidMode = QStringLiteral("پرداختي");
// Credit figures by chapter.
inline const QString kCreditMode = QStringLiteral("اعتبار");
// Caption of the treasury documents report.
inline const QString kTreasuryCaption = QStringLiteral("اسناد خزانه - بریز طرح و پروژه");
// One line per plan of the source.
inline const QString kByPlan = QStringLiteral("بریز طرح");
// One line per project of one plan.
inline const QString kByProject = QStringLiteral("بریز پروژه");
// Label of the source title box.
inline const QString kSourceTitleLabel = QStringLiteral("منبع اعتباری :");
// Label of the payment type box.
inline const QString kDocumentTypeLabel = QStringLiteral("نوع اسناد : ");
// Label of the plan box.
inline const QString kPlanLabel = QStringLiteral("شماره طرح : ");
// Told when a box of the treasury report is empty.
inline const QString kMissingInput = QStringLiteral("لطفا اطلاعات ورودی را وارد کنید");
// Subtitle pieces of the treasury report.
inline const QString kSubtitleSource = QStringLiteral("منبع : ");
inline const QString kSubtitleType = QStringLiteral("نوع اسناد : ");
inline const QString kSubtitlePlan = QStringLiteral(" شماره طرح : ");
// Caption and title of the two-programme balance.
inline const QString kTwoProgrammesCaption = QStringLiteral("مانده اعتبار و تخصیص تخریب و بازسازی و بهسازی لرزه ای");
// Row titles of the two programmes.
inline const QString kDemolitionProgramme = QStringLiteral("فصل اول پیمانی تخریب و بازسازی");
inline const QString kRetrofitProgramme = QStringLiteral("فصل اول پیمانی بهسازی لرزه ای");

} // namespace vartash::reports::chapters::texts
