// Fixed texts of the county reports: the balance, group and monthly windows, the county absorption,
// chapter-representative and payment-detail reports; kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::reports::county_texts {

// The balance, group and monthly windows.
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

// The county absorption, chapter-representative and payment-detail reports.
// Caption of the payment detail window.
inline const QString kPaymentDetailCaption = QStringLiteral("گزارش ريز پرداختي پروژه");
// Heading of its input panel.
inline const QString kPaymentDetailPrompt = QStringLiteral("لطفا گزينه هاي  مورد نظر را پر کنيد");
// Project box label.
inline const QString kProjectLabel = QStringLiteral("شماره پروژه");
// Source criterion of the payment detail window.
inline const QString kSourceLabelPayment = QStringLiteral("کد منبع :");
// Chapter criterion of the payment detail window.
inline const QString kChapterLabelPayment = QStringLiteral("فصل :");
// Payee criterion.
inline const QString kPayeeLabel = QStringLiteral("در وجه  :");
// Sort choice label.
inline const QString kSortLabel = QStringLiteral("مرتب سازي بر اساس : ");
// Sort by date.
inline const QString kSortByDate = QStringLiteral("تاريخ");
// Sort by payment order number.
inline const QString kSortByOrder = QStringLiteral("حواله");
// Accept button.
inline const QString kAccept = QStringLiteral("قبول");
// Cancel button.
inline const QString kCancel = QStringLiteral("انصراف");
// New button.
inline const QString kNew = QStringLiteral("جديد");
// A project code no expense line carries (the blank is intended).
inline const QString kNoSuchProject = QStringLiteral("چنين پروژه اي وجود ندارد ");
// Caption of the absorption-by-county window.
inline const QString kCountyCaption = QStringLiteral("جذب پروژه ها بريز شهرستان");
// Mode: grouped by project.
inline const QString kByProject = QStringLiteral("بصورت پروژه اي");
// Mode: projects without source groups.
inline const QString kUngrouped = QStringLiteral("بصورت پروژه اي بدون گروه بندي منبع");
// Mode: one line per county.
inline const QString kRepresentatives = QStringLiteral("نماينده شهرستانها");
// Heading of the county window's panel.
inline const QString kCountyPrompt = QStringLiteral("لطفا  اطلاعات را وارد کنيد ؟");
// Remainder from credit.
inline const QString kRemainderCredit = QStringLiteral("مانده از اعتبار");
// Remainder from allocation.
inline const QString kRemainderAllocation = QStringLiteral("مانده از تخصيص");
// Remainder from received.
inline const QString kRemainderReceived = QStringLiteral("مانده از دريافتي");
// Chapter box label.
inline const QString kChapterLabel = QStringLiteral("کد فصل :");
// Source box label.
inline const QString kSourceLabel = QStringLiteral("منبع :");
// County box label.
inline const QString kCountyLabel = QStringLiteral("شهرستان :");
// From-date label.
inline const QString kFromDate = QStringLiteral("از تاريخ :");
// To-date label.
inline const QString kToDate = QStringLiteral("تا ");
// Representatives over all sources.
inline const QString kAllSourcesTogether = QStringLiteral("در كل منابع");
// Representatives per source.
inline const QString kSourcesApart = QStringLiteral("بتفكيك منابع");
// Year box label.
inline const QString kYearLabel = QStringLiteral("سال");
// Chapter text of a run without chapter.
inline const QString kAllChapters = QStringLiteral("كليه فصول");
// Credit.
inline const QString kCredit = QStringLiteral("اعتبار");
// Allocation.
inline const QString kAllocation = QStringLiteral("تخصيص");
// Received.
inline const QString kReceived = QStringLiteral("دريافتي");
// Title of the by-counties layout with its chapter (blanks intended).
inline const QString kTitleByCountiesInChapter = QStringLiteral("وضعيت پروژه ها  بريز شهرستان ها  در فصل ");
// Title of the by-counties layout without chapter.
inline const QString kTitleByCounties = QStringLiteral("وضعيت پروژه ها  بريز شهرستان ها  ");
// Title of the single-county layout, before the county.
inline const QString kTitleInCounty = QStringLiteral(": وضعيت پروژه ها در شهرستان  ");
// Chapter part of the single-county title.
inline const QString kTitleInChapter = QStringLiteral(": در فصل ");
// Title of the county representatives over all sources.
inline const QString kTitleRepresentativesAll = QStringLiteral("نماينده شهرستان ها در كل منابع");
// Title of the county representatives per source.
inline const QString kTitleRepresentativesBySource = QStringLiteral("نماينده شهرستان ها به تفكيك منابع");
// Caption of the representative-by-chapter window.
inline const QString kChapterRepCaption = QStringLiteral("نماينده جذب  بريز فصل");
// Heading of its panel.
inline const QString kChapterRepPrompt = QStringLiteral("لطفا مشخصات مورد نظر را وارد كنيد ؟");
// Source criterion.
inline const QString kChapterRepSource = QStringLiteral("كد منبع :");
// Plan criterion.
inline const QString kChapterRepPlan = QStringLiteral("شماره طرح :");
// Project criterion.
inline const QString kChapterRepProject = QStringLiteral("شماره پروژه :");
// Title of its print, before the subtitle.
inline const QString kChapterRepTitle = QStringLiteral("نماينده جذب بريز فصل   ");
// Subtitle: the source.
inline const QString kSubSource = QStringLiteral(" در منبع   ");
// Subtitle: a plan after another criterion.
inline const QString kSubAndPlan = QStringLiteral("    و طرح   ");
// Subtitle: a plan first.
inline const QString kSubPlan = QStringLiteral("در طرح   ");
// Subtitle: a project after another criterion.
inline const QString kSubAndProject = QStringLiteral("    و پروژه   ");
// Subtitle: a project first.
inline const QString kSubProject = QStringLiteral("  در پروژه   ");
// Subtitle: a county after another criterion.
inline const QString kSubAndCounty = QStringLiteral("    و شهرستان  ");
// Subtitle: a county first.
inline const QString kSubCounty = QStringLiteral("  در شهرستان  ");

} // namespace vartash::reports::county_texts
