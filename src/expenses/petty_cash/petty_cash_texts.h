// Captions and messages of the petty-cash window.
#pragma once

#include <QString>

namespace vartash::expenses::texts {

inline const QString kPettyCashCaption = QStringLiteral("تنخواه واگذاري و تسويه تنخواه");
inline const QString kPettyCashPrompt = QStringLiteral("لطفا تاريخ را وارد كنيد ؟");
inline const QString kPettyCashSourceBox = QStringLiteral("منبع :");
inline const QString kPettyCashPlanBox = QStringLiteral("شماره طرح :");
inline const QString kPettyCashProjectBox = QStringLiteral("شماره پروژه :");
inline const QString kPettyCashFromBox = QStringLiteral("از تاريخ :");
inline const QString kPettyCashTo = QStringLiteral("لغايت :");
inline const QString kPettyCashPairLabel = QStringLiteral("سرفصل :");
// The three pair texts have two uses: they fill the combo box, and pettyCashPairFromText() matches
// the box's text against them. Both take the same constant, so a reworded pair is still
// recognised.
inline const QString kPairPettyCash = QStringLiteral("تنخواه و تسويه");
inline const QString kPairPrepayment = QStringLiteral("پيش پرداخت و تسويه");
inline const QString kPairOnAccount = QStringLiteral("علي الحساب و تسويه");
inline const QString kPettyCashAccept = QStringLiteral("قبول");
inline const QString kPettyCashCancel = QStringLiteral("انصراف");
// The spaces at both ends matter, because scopeText() joins these pieces directly to the values
// and to each other. Without them a title would run into the next word.
inline const QString kScopeSource = QStringLiteral(" در منبع ");
inline const QString kScopePlan = QStringLiteral(" در طرح ");
inline const QString kScopeProject = QStringLiteral(" در پروژه ");
// The sums a run refuses past 64 bits, named as the printouts name them.
inline const QString kGivenSum = QStringLiteral("جمع واگذاري");
inline const QString kSettledSum = QStringLiteral("جمع تسويه");
// Each pair has its own name for the remaining, chosen by namesOf(). The given and settled names
// are shared by the pairs, so a refusal also states the pair.
inline const QString kRemainingPettyCash = QStringLiteral("مانده تنخواه");
inline const QString kRemainingPrepayment = QStringLiteral("مانده پيش پرداخت");
inline const QString kRemainingOnAccount = QStringLiteral("مانده علي الحساب");

} // namespace vartash::expenses::texts
