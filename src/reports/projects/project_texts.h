// Fixed texts of the project absorption report windows, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::reports::texts {

// Caption of the treasury absorption window.
inline const QString kTreasuryCaption = QStringLiteral("جذب ارسالي به خزانه");
// Caption of the projects-of-one-source window (the blank is intended).
inline const QString kSourceProjectsCaption = QStringLiteral("وضعيت جذب كليه پروژهها در منبع اعتباري ");
// Caption of the all-projects window.
inline const QString kAllProjectsCaption = QStringLiteral("جذب كليه پروژه ها در منابع اعتباري - استاني");
// Caption of the projects-of-one-plan window.
inline const QString kPlanProjectsCaption = QStringLiteral("جذب پروژه هاي يك طرح در كل منابع");
// The prior-years window of the projects with a PMS code carries the same caption.
inline const QString kPmsProjectsCaption = kPlanProjectsCaption;
// Caption of the projects-in-one-chapter window.
inline const QString kChapterProjectsCaption = QStringLiteral("وضعيت پروژه ها در فصل");

// Told when the typed key is unknown (the projects-of-one-source window says it of a source too).
inline const QString kUnknownPlan = QStringLiteral("چنين برنامه اي وجود ندارد");

// The source-mode box of the plan windows.
inline const QString kSourceBox = QStringLiteral("منبع :");
// Layout and order of the projects of one plan.
inline const QString kByProject = QStringLiteral("بترتيب پروژه");
inline const QString kByCounty = QStringLiteral("بترتيب شهرستان");
inline const QString kGroupedByProject = QStringLiteral("گروه بندي پروژه");

// Prompt and labels of the projects-in-one-chapter window.
inline const QString kDetailsPrompt = QStringLiteral("لطفا مشخصات را وارد كنيد ؟");
inline const QString kChapterLabel = QStringLiteral("كد فصل :");

// Title of the projects of one plan over every source, also the PMS list's title with a plan.
inline const QString kPlanProjectsTitle = QStringLiteral("وضعيت جذب پروژه هاي يك طرح در كليه منابع");
// Title of the projects of one plan in one source; the source title follows without a blank.
inline const QString kPlanProjectsInSourceTitle = QStringLiteral("وضعيت جذب پروژه ها در منبع");
// Source line of the plan and chapter prints; the source title follows (the letter and blanks are as printed).
inline const QString kSourceLinePrefix = QStringLiteral("منبع اعتیاری :  ");
// Source line before any source was chosen.
inline const QString kSourceLineAtFirst = QStringLiteral("منبع اعتباری : عمرانی استانی");

} // namespace vartash::reports::texts
