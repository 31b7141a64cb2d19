// Fixed texts of the notification register, the distribution windows and the notified-credit report, kept
// byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::notifications::texts {

inline const QString kAllocationHeadline = QStringLiteral("توزيع تخصيص بريز پروژه");
inline const QString kAmendItem = QStringLiteral("اصلاح");
inline const QString kBackItem = QStringLiteral("بازگشت");
inline const QString kBudgetOfficer = QStringLiteral("مسئول بودجه");
// Differs from kCreditHeadline below by the one word طرح, so neither can stand in for the other
// without changing what the user reads.
inline const QString kCreditEntry = QStringLiteral("توزيع اعتبار بريز پروژه");
inline const QString kCreditHeadline = QStringLiteral("توزيع اعتبار طرح بريز پروژه");
// Names both credit and allocation, with a slash between them, where the headline and the window
// title name credit alone.
inline const QString kCreditPrintTitle = QStringLiteral("توزيع اعتبار / تخصيص بريز پروژه");
inline const QString kCreditWindowTitle = QStringLiteral("توزيع اعتبار");
// The key in a caption is plain text and binds nothing; if a shortcut changes, its caption has to
// be changed with it.
inline const QString kDeleteButton = QStringLiteral("حذف F7");
inline const QString kDeleteItem = QStringLiteral("حذف");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
// The colon comes first here but last in kPlanLabel. In a left-to-right line a leading colon stays
// at the left edge, which is where the Persian words end; in a right-to-left line a trailing colon
// lands there. The label's direction therefore decides which form reads properly.
inline const QString kDistPlanLabel = QStringLiteral(": شماره طرح");
inline const QString kDistSourceLabel = QStringLiteral(": کد منبع");
inline const QString kEditButton = QStringLiteral("ويرايش F6");
inline const QString kEnterPlan = QStringLiteral("لطفا برنامه را وارد کنيد");
inline const QString kExitButton = QStringLiteral("خروج Esc");
inline const QString kFindButton = QStringLiteral("رکورد خاص F9");
// The same sentence as kNoSuchRecord apart from the closing question mark, so merging the two
// would change one of the messages.
inline const QString kFindNotFound = QStringLiteral("چنين رکوردي موجود نمي باشد ؟");
inline const QString kFirst = QStringLiteral("اول");
inline const QString kHeadChapter = QStringLiteral("فصل");
inline const QString kHeadDate = QStringLiteral("تاريخ");
inline const QString kHeadNotified = QStringLiteral("اعتبار ابلاغي");
inline const QString kHeadNumber = QStringLiteral("شمارع ابلاغ");
inline const QString kHeadPlanAmount = QStringLiteral("مبلغ طرح");
inline const QString kHeadProjectsAmount = QStringLiteral("مبلغ پروژه ها");
inline const QString kHeadReceived = QStringLiteral("دريافتي");
// The leading space belongs to the caption. No key is named, though the distribution window has
// Shift+F4 for the last row.
inline const QString kLastButton = QStringLiteral(" آخر");
inline const QString kMenuChange = QStringLiteral("تغيير رکورد");
inline const QString kMenuDelete = QStringLiteral("حذف رکورد");
inline const QString kMenuEdit = QStringLiteral("ويرايش");
inline const QString kMenuExit = QStringLiteral("خروج");
inline const QString kMenuFind = QStringLiteral("رکورد خاص");
inline const QString kMenuFirst = QStringLiteral("رکورد اول");
inline const QString kMenuLast = QStringLiteral("رکورد آخر");
inline const QString kMenuNew = QStringLiteral("رکورد جديد");
inline const QString kMenuNext = QStringLiteral("رکورد بعد");
inline const QString kMenuNextPage = QStringLiteral("صفحه بعد");
inline const QString kMenuPlanList = QStringLiteral("ليست طرح");
inline const QString kMenuPrevious = QStringLiteral("رکورد قبل");
inline const QString kMenuPreviousPage = QStringLiteral("صفحه قبل");
inline const QString kMenuReorganise = QStringLiteral("سازماندهي");
inline const QString kMenuSave = QStringLiteral("ذخيره رکورد");
inline const QString kNameLine = QStringLiteral(": نام و نام خانوادگي ");
inline const QString kNewButton = QStringLiteral("جديد F5");
// F3 goes forward and F4 back. In the distribution window Shift turns F3 into the first row and F4
// into the last.
inline const QString kNextButton = QStringLiteral("بعد F3");
inline const QString kNextFieldItem = QStringLiteral("فيلد بعد");
inline const QString kNoOtherRecord = QStringLiteral("رکورد ديگري وجود ندارد");
inline const QString kNoSuchRecord = QStringLiteral("چنين رکوردي موجود نمي باشد");
// The word كليه is written with the Arabic kaf, while رکورد in other texts has the Persian one.
// They look alike but are different characters, so a search for one does not find the other.
inline const QString kNotifiedAbsorptionCaption = QStringLiteral("جذب كليه پروژه ها در منابع اعتباري - ابلاغي");
// The double space inside and the two spaces at the end are part of the text; trimming would alter
// it.
inline const QString kNotifiedAbsorptionTitle = QStringLiteral("وضعيت پروژه ها  بريز طرح در اعتبارات ابلاغي  ");
inline const QString kNotifiedItem = QStringLiteral("ابلاغي");
inline const QString kPlanHint = QStringLiteral("ليست برنامه F1");
inline const QString kPlanLabel = QStringLiteral("شماره طرح :");
inline const QString kPlanListItem = QStringLiteral("ليست طرحها");
inline const QString kPreviousButton = QStringLiteral("قبل F4");
inline const QString kPrintButton = QStringLiteral("چاپ  F12");
inline const QString kProjectLabel = QStringLiteral("شماره پروژه :");
inline const QString kProjectListItem = QStringLiteral("ليست پروژه ها");
inline const QString kProvincialItem = QStringLiteral("استاني");
inline const QString kRegisterCaption = QStringLiteral("فرم ابلاغ اعتبار و دريافتي");
inline const QString kSaveButton = QStringLiteral(" ثبت  F2");
// Ctrl + F9 is a different command from plain F9, which kFindButton names.
inline const QString kSearchButton = QStringLiteral("جستجو Ctrl + F9");
inline const QString kSearchItem = QStringLiteral("جستجو");
inline const QString kSecond = QStringLiteral("دوم");
inline const QString kSeventh = QStringLiteral("هفتم");
inline const QString kSignature = QStringLiteral("امضاء");
inline const QString kSixth = QStringLiteral("ششم");
inline const QString kSourceLabel = QStringLiteral("منبع :");
// Has the words of kFindButton with the space moved from before F9 to the front.
inline const QString kSpecificRecordButton = QStringLiteral(" رکورد خاصF9");
inline const QString kStoreButton = QStringLiteral("ذخيره");
inline const QString kSum = QStringLiteral("جمع");
inline const QString kSumLabel = QStringLiteral("جمع :");
// %1 is what did not fit and %2 its amount. The largest amount of 18 digits is 999999999999999999;
// one more makes 19 digits. Fill both markers in a single arg(a, b) call, because with chained
// calls a %2 inside the first text would be replaced as well.
inline const QString kSumTooWide =
    QStringLiteral("«%1» با مبلغ %2 بيش از 18 رقم مي شود و در ستون خود جا نمي گيرد؛ رديف ذخيره نشد");
inline const QString kThird = QStringLiteral("سوم");
inline const QString kToolbox = QStringLiteral("جعبه ابزار ");
// Needs arg() before it is shown, or the user sees the marker itself.
inline const QString kCountyCaption = QStringLiteral("شهرستان %1");
// Told, a line a cell, when the distribution row is left with cells holding texts they refuse; %1 the cell, %2 the
// text typed, %3 why. The last line says the stored row was not changed, or that a new row was not stored.
inline const QString kRefusedCellNotStored = QStringLiteral("«%1»: «%2» ثبت نشد؛ %3");
// Holds no marker, so it is used as it stands, after the filled lines.
inline const QString kStoredRowUnchanged = QStringLiteral("رکورد ثبت شده بدون تغيير ماند");
inline const QString kNewRowNotStored = QStringLiteral("رکورد جديد ثبت نشد");
// A cell of the distribution grid in messages: its column caption and its chapter code.
inline const QString kCellTitle = QStringLiteral("%1 فصل %2");

} // namespace vartash::notifications::texts
