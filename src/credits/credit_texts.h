// Fixed texts of the credit windows, kept code point for code point as users know them.
#pragma once

#include <QString>

namespace vartash::credits::texts {

// Caption of both project agreement windows.
inline const QString kAgreementCaption = QStringLiteral("معرفي پروژه ها");
// Label of the notes field.
inline const QString kNotesLabel = QStringLiteral(": توضيحات ضروري و فني طرح");
// Column heads of the chapter grid.
inline const QString kHeadChapterCode = QStringLiteral("کد فصل");
inline const QString kHeadTitle = QStringLiteral("عنوان");
inline const QString kHeadCredit = QStringLiteral("اعتبار");
inline const QString kHeadAllocation = QStringLiteral("تخصيص");
inline const QString kHeadReceived = QStringLiteral("دريافتي");
// Row of the running totals of the current row.
inline const QString kProjectTotals = QStringLiteral(": جمع پروژه");
// Row of the distributed totals of the plan and source.
inline const QString kPlanDistributedTotals = QStringLiteral(": جمع کل پروژه هاي توزيع شده طرح");
// Figures of a plan and source named where they do not fit their columns: the pair, a slot's sum (kind, chapter
// code), a total (kind), and the distributed total (kind).
inline const QString kRollUpPair = QStringLiteral("طرح «%1» منبع «%2»");
inline const QString kRollUpSlotSum = QStringLiteral("جمع %1 فصل %2 پروژه هاي");
inline const QString kRollUpTotal = QStringLiteral("جمع کل %1 پروژه هاي");
inline const QString kDistributedTotal = QStringLiteral("جمع کل %1 پروژه هاي توزيع شده");
// The head of an amount kind in those texts: 0 credit, 1 allocation, 2 received.
inline QString kindHead(int kind) {
    return kind == 0 ? kHeadCredit : kind == 1 ? kHeadAllocation : kHeadReceived;
}
// An amount box of the chapter grid named in messages: its kind's head and the chapter code (two chapters share a
// title).
inline QString slotAmountTitle(int kind, const QString &chapterCode) {
    return QStringLiteral("%1 فصل %2").arg(kindHead(kind), chapterCode);
}
// Stamp labels.
inline const QString kStampUser = QStringLiteral("ثبت شده توسط :");
inline const QString kStampDate = QStringLiteral("تاريخ ثبت :");
inline const QString kStampTime = QStringLiteral("ساعت ثبت :");
// Text before the record count.
inline const QString kRecordCount = QStringLiteral("تعداد ركوردها :");
// The window pop-up menu.
inline const QString kToolMenu = QStringLiteral("جعبه ابزار ");
// Bottom bar buttons.
inline const QString kSaveButton = QStringLiteral(" ثبت  F2");
inline const QString kNextButton = QStringLiteral("بعد F3");
inline const QString kPreviousButton = QStringLiteral("قبل F4");
inline const QString kNewButton = QStringLiteral("جديد F5");
inline const QString kEditButton = QStringLiteral("ويرايش F6");
inline const QString kDeleteButton = QStringLiteral("حذف F7");
inline const QString kExitButton = QStringLiteral("خروج Esc");
inline const QString kSearchButton = QStringLiteral("جستجو");
inline const QString kPrintButton = QStringLiteral("چاپ");
inline const QString kPlanAgreementButton = QStringLiteral("موافقتنامه طرح");
// Pop-up menu items.
inline const QString kMenuSave = QStringLiteral("ذخيره رکورد");
inline const QString kMenuNext = QStringLiteral("رکورد بعد");
inline const QString kMenuPrevious = QStringLiteral("رکورد قبل");
inline const QString kMenuNew = QStringLiteral("رکورد جديد");
inline const QString kMenuEdit = QStringLiteral("ويرايش");
inline const QString kMenuDelete = QStringLiteral("حذف رکورد");
inline const QString kMenuStore = QStringLiteral("تغيير رکورد");
inline const QString kMenuFind = QStringLiteral("رکورد خاص");
inline const QString kMenuFirst = QStringLiteral("رکورد اول");
inline const QString kMenuLast = QStringLiteral("رکورد آخر");
inline const QString kMenuReorganise = QStringLiteral("سازماندهي");
inline const QString kMenuClose = QStringLiteral("خروج");
// A code its lookup does not find.
inline const QString kNoSuchRecord = QStringLiteral("چنين رکوردي موجود نمي باشد");
// Enter in a key field with a key another row holds.
inline const QString kKeyTaken = QStringLiteral("اين پروژه با مشخصات وارد شده موجود ميباشد");
// F9 with a key no row has.
inline const QString kFindNotFound = QStringLiteral("چنين رکوردي موجود نمي باشد ؟");
// Save with a key field empty.
inline const QString kFillIn = QStringLiteral("لطفا اطلاعات را كامل كنيد");
// Save with a key another row holds.
inline const QString kKeyTakenOnSave =
    QStringLiteral("اين پروژه با مشخصات وارد شده موجود ميباشد - شماره پروژه را تغيير دهيد");
// Asked before a delete.
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
// The only row cannot be left for another.
inline const QString kNoOtherRecord = QStringLiteral("رکورد ديگري وجود ندارد");
// Next at the last row.
inline const QString kAtLast = QStringLiteral("آخرين رکورد ! رکورد ديگري وجود ندارد");
// Previous at the first row.
inline const QString kAtFirst = QStringLiteral("اولين رکورد ! رکورد ديگري وجود ندارد");
// Title of the agreement printout.
inline const QString kAgreementPrintout = QStringLiteral("موافقتنامه پروژه");
// Printout header labels.
inline const QString kPrintPlan = QStringLiteral(": شماره طرح ");
inline const QString kPrintSource = QStringLiteral(": منبع");
inline const QString kPrintProject = QStringLiteral(": شماره پروژه ");
inline const QString kPrintDate = QStringLiteral(": تاريخ");
inline const QString kPrintTime = QStringLiteral(": ساعت");
// Printout column heads (the others as on the window).
inline const QString kPrintHeadChapterCode = QStringLiteral("كدفصل");
inline const QString kPrintTotal = QStringLiteral("جمع");
// Head of the paid column.
inline const QString kPaidHead = QStringLiteral("پرداختي");
// Search windows.
inline const QString kConvertButton = QStringLiteral("تبديل");
inline const QString kShowFormButton = QStringLiteral("نمايش فرم");
inline const QString kSearchCaption = QStringLiteral("جستجو ركورد خاص");
inline const QString kCancelButton = QStringLiteral("انصراف Esc");
inline const QString kFindButton = QStringLiteral("جستجو F9 ");
// Search grid column titles.
inline const QString kColPlan = QStringLiteral("شماره طرح");
inline const QString kColPlanTitle = QStringLiteral("عنوان طرح");
inline const QString kColSource = QStringLiteral("كد منبع");
inline const QString kColSourceTitle = QStringLiteral("عنوان منبع");
inline const QString kColCreditTotal = QStringLiteral("جمع اعتبار");
inline const QString kColAllocationTotal = QStringLiteral("جمع تخصيص");
inline const QString kColReceivedTotal = QStringLiteral("جمع دريافتي");
inline const QString kColProject = QStringLiteral("شماره پروژه");
inline const QString kColProjectTitle = QStringLiteral("عنوان پروژه");
inline const QString kColCounty = QStringLiteral("شهرستان");
// Search grid menus.
inline const QString kMenuDeletePlan = QStringLiteral("&حذف طرح");
inline const QString kMenuSortProjects = QStringLiteral("&مرتب سازی پروژه");
inline const QString kMenuDeleteProject = QStringLiteral("&حذف پروژه");
// Search criteria (the totals box carries the received-total caption, as users know it).
inline const QString kCriterionPlan = QStringLiteral("شماره طرح :");
inline const QString kCriterionSource = QStringLiteral("كد منبع :");
inline const QString kCriterionTotals = QStringLiteral("جمع دريافتي :");
inline const QString kLabelAllocationTotal = QStringLiteral(": جمع تخصيص");
inline const QString kLabelReceivedTotal = QStringLiteral(": جمع دريافتي");
inline const QString kCriterionProject = QStringLiteral("شماره پروژه :");
// Heads over the sums of the search (Persian letter forms, unlike the grid).
inline const QString kSumAllocation = QStringLiteral("تخصیص");
inline const QString kSumReceived = QStringLiteral("دریافتی");
// Predefined filters of the project search (all three share one caption).
inline const QString kFilterNoCredit = QStringLiteral("اعتبار ندارد تخصيص دارد");
inline const QString kFilterNoCreditShortcut = QStringLiteral("&اعتبار ندارد تخصيص دارد");

// The plan agreement viewer, the conversion, the source move, the renumbering and the title refresh.
inline const QString kPlanAgreementCaption = QStringLiteral("ثبت اعتبار , تخصيص و دريافتي");
inline const QString kPlanTotals = QStringLiteral("جمع طرح");
inline const QString kPlanLabel = QStringLiteral(": شماره طرح");
inline const QString kSourceCodeLabel = QStringLiteral(": کد منبع");
inline const QString kPlanSheetTitle = QStringLiteral("موافقتنامه طرح");
inline const QString kConversionCaption = QStringLiteral("تبديل موافقتنامه");
inline const QString kConversionPrompt = QStringLiteral("لطفا شماره طرح را وارد کنيد ؟");
inline const QString kConversionPlan = QStringLiteral("شماره طرح");
inline const QString kConversionSource = QStringLiteral("كد منبع");
inline const QString kCreditToAllocation = QStringLiteral("كپي اعتبار در تخصيص");
inline const QString kCreditToReceived = QStringLiteral("كپي اعتبار در دريافتي");
inline const QString kAllocationToReceived = QStringLiteral("كپي تخصيص در دريافتي");
inline const QString kTransferButton = QStringLiteral("انتقال");
inline const QString kExitButtonWide = QStringLiteral("خروج  Esc");
inline const QString kNoSuchPlan = QStringLiteral("چنين طرحي وجود ندارد");
inline const QString kTransferDone = QStringLiteral("انتقال با موفقيت به پايان رسيد");
inline const QString kSourceMoveCaption = QStringLiteral("تبديل منبع اعتباري پروژه");
inline const QString kSourceMoveHeading = QStringLiteral("تبديل منيع اعتباري پروژه");
inline const QString kMoveProjectLabel = QStringLiteral("شماره پروژه :");
inline const QString kMoveFromLabel = QStringLiteral("از منبع :");
inline const QString kMoveToLabel = QStringLiteral("به منبع :");
inline const QString kMoveFirstDateLabel = QStringLiteral("از تاريخ :");
inline const QString kMoveLastDateLabel = QStringLiteral("لغايت :");
inline const QString kMoveButton = QStringLiteral("تبديل پروژه");
inline const QString kCancelPlain = QStringLiteral("انصراف");
inline const QString kCompleteInput = QStringLiteral("لطفا اطلاعات را تكميل كنيد");
inline const QString kMoveDone = QStringLiteral("تبديل اطلاعات با موفقيت به پايان رسيد");
inline const QString kRenumberCaption = QStringLiteral("تغيير اطلاعات - طرح ها");
inline const QString kRenumberEverywhere = QStringLiteral("تغيير شماره طرح بصورت كلي");
inline const QString kRenumberInProject = QStringLiteral("تغيير شماره طرح در پروژه خاص");
inline const QString kRenumberInSource = QStringLiteral("تغيير شماره طرح در منبع خاص");
inline const QString kRenumberMoveSource = QStringLiteral("تغيير منبع  طرح خاص");
inline const QString kOldPlan = QStringLiteral("طرح قبلي");
inline const QString kNewPlan = QStringLiteral("طرح جديد");
inline const QString kProjectNumber = QStringLiteral("شماره پروژه");
inline const QString kFromSource = QStringLiteral("از منبع");
inline const QString kToSource = QStringLiteral("تبديل شود به منبع");
inline const QString kFirstDate = QStringLiteral("از تاريخ");
inline const QString kLastDate = QStringLiteral("لغايت");
inline const QString kPlanGroup = QStringLiteral("شماره طرح ");
inline const QString kRenumberRun = QStringLiteral("سازماندهي F2");
inline const QString kPlanNumberPrefix = QStringLiteral("شماره طرح ");
inline const QString kPlanMissingSuffix = QStringLiteral(" وجود ندارد");
inline const QString kRefreshCaption = QStringLiteral("بروز رساني اطلاعات");
inline const QString kRefreshSources = QStringLiteral("سازماندهي منابع اعتباري");
inline const QString kRefreshPlans = QStringLiteral("سازماندهي طرح ها   ");
inline const QString kRefreshContracts = QStringLiteral("سازماندهي قراردادها");
inline const QString kRefreshProjects = QStringLiteral("سازماندهي پروژه ها  ");
inline const QString kRefreshContractExpenses = QStringLiteral("سازماندهي قرارداد هزينه  ");
inline const QString kExitPlain = QStringLiteral("خروج");
inline const QString kDeletePrompt = QStringLiteral("رمز عبور را وارد كنيد");
inline const QString kPlanHint = QStringLiteral("ليست برنامه F1");
inline const QString kToolMenuPlan = QStringLiteral("جعبه ابزار ");
inline const QString kMenuPageNext = QStringLiteral("صفحه بعد");
inline const QString kMenuPagePrevious = QStringLiteral("صفحه قبل");
inline const QString kMenuSearch = QStringLiteral("جستجو");

// A move or renumbering refused because it would give two rows one key; the keys follow.
inline const QString kWouldDuplicate =
    QStringLiteral("این تغییر ردیف‌های تکراری می‌سازد و انجام نشد: ");

} // namespace vartash::credits::texts
