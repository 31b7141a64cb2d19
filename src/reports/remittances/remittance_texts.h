// The captions, messages and report texts of the remittance, work balance, company payment and letter windows,
// exactly as the users know them.
#pragma once

#include <QString>

namespace vartash::reports::remittances::texts {

// Each text is an inline variable, so the sources that include this header share one object
// instead of holding a copy each. QStringLiteral keeps the characters exactly as written, so
// spaces at either end belong to the text.
inline const QString kRawCaption = QStringLiteral("حواله هاي خام");
inline const QString kColTotalWork = QStringLiteral("كل كاركرد");
inline const QString kColPreviousWork = QStringLiteral("كاركرد قبل");
// kClaimFigure spells out the figure under this heading: total work minus previous work, taken
// with the percentage.
inline const QString kColClaim = QStringLiteral("ميزان مطالبات");
inline const QString kRawNumber = QStringLiteral("شماره حواله :");
inline const QString kRawDate = QStringLiteral("تاريخ حواله :");
inline const QString kRawSourceKind = QStringLiteral("نوع منبع :");
// The bare names of the three kinds of source. kTotalProvincial, kTotalNational and kTotalOther
// hold the same words with a colon, so a comparison with a kind needs these and not those.
inline const QString kProvincial = QStringLiteral("استاني");
inline const QString kNational = QStringLiteral("ملي");
inline const QString kOtherSources = QStringLiteral("ساير منابع");
inline const QString kRawContract = QStringLiteral("شماره قرارداد :");
inline const QString kRawReferral = QStringLiteral("ارجاع به واحد :");
// The trailing space is part of the text: an exact comparison with the same words without it
// fails.
inline const QString kFinalReview = QStringLiteral("رسيدگي نهايي ");
inline const QString kDirectorOffice = QStringLiteral("دفتر مديركل");
inline const QString kRawReferralDate = QStringLiteral("تاريخ ارجاع :");
inline const QString kRawPlan = QStringLiteral("شماره طرح :");
inline const QString kRawProject = QStringLiteral("شماره پروژه :");
inline const QString kRawCompany = QStringLiteral("نام شركت :");
inline const QString kRawContractDate = QStringLiteral("تاريخ قرارداد :");
inline const QString kRawStatus = QStringLiteral("نوع صورت وضعيت :");
inline const QString kRawContractor = QStringLiteral("نام پيمانكار :");
inline const QString kRawTotalWork = QStringLiteral("كل كاركرد :");
inline const QString kRawPreviousWork = QStringLiteral("كاركرد قبل :");
inline const QString kRawClaim = QStringLiteral("ميزان مطالبات :");
inline const QString kRawType = QStringLiteral("نوع حواله :");
// Eight types: statement, adjustment, material difference and subsidy, each once final and once
// temporary. The order inside the pairs varies, final first for the statement and the subsidy but
// temporary first for the other two, so a position in this run does not tell which of the two a
// type is.
inline const QString kTypeStatementFinal = QStringLiteral("صورت وضعيت قطعي");
inline const QString kTypeStatementTemporary = QStringLiteral("صورت وضعيت موقت");
inline const QString kTypeAdjustmentTemporary = QStringLiteral("تعديل موقت");
inline const QString kTypeAdjustmentFinal = QStringLiteral("تعديل قطعي");
inline const QString kTypeMaterialTemporary = QStringLiteral("تفاوت مصالح موقت");
inline const QString kTypeMaterialFinal = QStringLiteral("تفاوت مصالح قطعي");
inline const QString kTypeSubsidyFinal = QStringLiteral("هدف مندي يارانه ها قطعي");
inline const QString kTypeSubsidyTemporary = QStringLiteral("هدف مندي يارانه ها موقت");
inline const QString kRawExpenseCode = QStringLiteral("كد هزينه :");
inline const QString kRawPercent = QStringLiteral("درصد :");
// The %1 takes the percentage as it was typed, so that the user sees the refused entry itself:
// with 12.5 the message quotes 12.5 and says that only a whole number is accepted.
inline const QString kPercentRefused = QStringLiteral("درصد «%1» پذيرفته نشد؛ درصد فقط عدد صحيح مي پذيرد");
// The claim and the totals per kind of source named where they do not fit an amount column: the percentage typed,
// and the kind.
inline const QString kClaimFigure = QStringLiteral("ميزان مطالبات (كل كاركرد منهاي كاركرد قبل، با درصد «%1»)");
// Fill %1 with a bare kind such as kNational; kTotalNational would put its colon inside the
// quotation marks.
inline const QString kSourceKindTotal = QStringLiteral("جمع مبلغ حواله هاي «%1»");
// The headings of the list have no colon, while the form labels of the same fields, such as
// kRawNumber, end with a space and a colon.
inline const QString kColNumber = QStringLiteral("شماره حواله");
inline const QString kColDate = QStringLiteral("تاريخ حواله");
inline const QString kColSourceKind = QStringLiteral("نوع منبع");
inline const QString kColContract = QStringLiteral("شماره قرارداد");
inline const QString kColReferral = QStringLiteral("ارجاع به واحد");
inline const QString kColReferralDate = QStringLiteral("تاريخ ارجاع");
inline const QString kColContractor = QStringLiteral("نام پيمانكار");
inline const QString kColCompany = QStringLiteral("نام شركت");
inline const QString kColPlan = QStringLiteral("شماره طرح");
inline const QString kColPlanTitle = QStringLiteral("عنوان طرح");
inline const QString kColProject = QStringLiteral("شماره پروژه");
inline const QString kColProjectTitle = QStringLiteral("عنوان پروژه");
inline const QString kColContractDate = QStringLiteral("تاريخ قرارداد");
inline const QString kColStatus = QStringLiteral("نوع وضعبت");
inline const QString kColExpenseTitle = QStringLiteral("عنوان هزينه");
inline const QString kFilterPanel = QStringLiteral("فيلتر سازي");
inline const QString kFilterSource = QStringLiteral("منبع اعتباري");
inline const QString kTotalProvincial = QStringLiteral("استاني :");
inline const QString kTotalNational = QStringLiteral("ملي :");
inline const QString kTotalOther = QStringLiteral("ساير منابع :");
inline const QString kListContract = QStringLiteral("قرارداد");
// In the text of a Qt button the ampersand is not shown but marks the next letter as the Alt
// shortcut. It does not bind the Enter or Esc key that the caption names.
inline const QString kListAccept = QStringLiteral("قبول &Enter");
inline const QString kListCancel = QStringLiteral("انصراف &Esc");
// The key names in these captions are plain text and bind nothing. If a key changes, both the
// caption and the code that handles the key have to change.
inline const QString kNewCaption = QStringLiteral("F5  جديد ");
inline const QString kSaveCaption = QStringLiteral(" F2 ثبت ");
inline const QString kDeleteCaption = QStringLiteral("F7 حذف ");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
inline const QString kPrintCaption = QStringLiteral("F12 چاپ ");
inline const QString kExitCaption = QStringLiteral("Esc  خروج ");
// The ampersand before the first letter gives all seven sort captions the same mnemonic letter, so
// that letter alone does not single out one of them.
inline const QString kSortContract = QStringLiteral("&مرتب سازي براساس قرارداد");
inline const QString kSortNumber = QStringLiteral("&مرتب سازي براساس شماره حواله");
inline const QString kSortDate = QStringLiteral("&مرتب سازي براساس تاريخ حواله");
inline const QString kSortCompany = QStringLiteral("&مرتب سازي براساس شركت");
inline const QString kSortSource = QStringLiteral("&مرتب سازي براساس منبع");
inline const QString kSortReferralDate = QStringLiteral("&مرتب سازي براساس تاريخ ارجاع");
inline const QString kSortAmount = QStringLiteral("&مرتب سازي براساس مبلغ");
inline const QString kRawListTitle = QStringLiteral("ليست حواله هاي خام");

inline const QString kWorkBalanceCaption = QStringLiteral("بيلان كار در روزهاي مشخص");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kVatCaption = QStringLiteral("ليست ارزش افزده");
inline const QString kWorkBalancePrompt = QStringLiteral("لطفا تاريخ را وارد كنيد ؟");
inline const QString kFromDate = QStringLiteral("از تاريخ :");
inline const QString kToDate = QStringLiteral("لغايت :");
inline const QString kSortChoice = QStringLiteral("مرتب سازي بر اساس");
// The nine sort texts also serve as lookup keys: WorkBalanceRules::sortColumn() finds the chosen
// text among them and takes the column at the same position. Amount, for example, has index 6 and
// leads to `mablag`. They must stay different from one another, or two choices would lead to one
// column.
inline const QString kSortByDate = QStringLiteral("تاريخ");
inline const QString kAccept = QStringLiteral("قبول");
inline const QString kSortByTime = QStringLiteral("ساعت");
inline const QString kSortByPlan = QStringLiteral("شماره طرح");
inline const QString kSortByProject = QStringLiteral("شماره پروژه");
inline const QString kSortBySource = QStringLiteral("منبع");
inline const QString kSortByChapter = QStringLiteral("كدفصل");
inline const QString kSortByAmount = QStringLiteral("مبلغ");
inline const QString kSortByRemittance = QStringLiteral("حواله");
// The choice that leaves the lines in table order, since WorkBalanceRules::compute() already reads
// them by `ID` and skips its own sort for that column.
inline const QString kSortById = QStringLiteral("ID");
inline const QString kVatPrompt = QStringLiteral("لطفا شهرستان را وارد كنيد ؟");
inline const QString kVatCounty = QStringLiteral("شهرستان :");
inline const QString kVatFrom = QStringLiteral("از تاريخ");
inline const QString kVatTo = QStringLiteral("لغايت");
inline const QString kWorkBalanceEnterDate = QStringLiteral("! لطفا تاريخ را وارد کنيد");
// The text stops at the colon with neither a placeholder nor a space, so a county name appended to
// it has to bring its own space.
inline const QString kVatTitle = QStringLiteral("ارزش افزوده پرداختي به تفكيك قرارداد در شهرستان :");
inline const QString kVatReportNumber = QStringLiteral("شماره گزارش : 15/1");

// Spelt with the Persian letters ی and ک, whereas kColCompany, for example, has the Arabic ك. The
// letters look alike but are different characters, so a search for the word in one spelling misses
// the other, and retyping a text on another keyboard layout can change it unnoticed.
inline const QString kCompanyCaption = QStringLiteral("لیست پرداخت های شرکت در بازه زمانی خاص");
inline const QString kCompanyFrom = QStringLiteral("از تاريخ :");
inline const QString kCompanyTo = QStringLiteral("تا ");
inline const QString kCompanyAccept = QStringLiteral("قبول ");
inline const QString kCompanyEnterDate = QStringLiteral("لطفا تاريخ را وارد کنيد");
inline const QString kCompanyTitle = QStringLiteral("پرداختهای شرکت ها در بازه زمانی خاص");
inline const QString kCompanyReportNumber = QStringLiteral("شماره گزارش : 15/15");
// The figures of the run named where they do not fit their columns: a remittance's amount on a date (number, date),
// over a run of dates (number, first date, last date), and a project's amount over the year (code).
// The company payments' print headings, by which its refusals name a row and its figures.
inline const QString kCompanyPaymentDate = QStringLiteral("تاريخ پرداخت");
// The same word as kCompanyTo but without its trailing space, so the two are not equal as strings.
inline const QString kCompanyUntilDate = QStringLiteral("تا");
inline const QString kCompanyRemittance = QStringLiteral("حواله");
inline const QString kCompanyProjectCode = QStringLiteral("کد پروژه");
inline const QString kCompanyDocumentAmount = QStringLiteral("مبلغ سند پرداختی");
inline const QString kCompanyProjectPaid = QStringLiteral("پرداختی پروژه");

// The colon comes first in the string. In a left-to-right paragraph it is drawn to the left of the
// Persian words, which is after them for the reader; in a right-to-left paragraph it would be
// drawn before them. Labels that end with the colon, such as kLetterSavedBy, behave the other way
// round, so changing a label's direction affects the two groups differently.
inline const QString kLetterRow = QStringLiteral(": رديف");
inline const QString kLetterNumber = QStringLiteral("شماره نامه اقدامي");
inline const QString kLetterDate = QStringLiteral(": تاريخ نامه");
inline const QString kLetterApplicant = QStringLiteral(": نام متقاضي");
inline const QString kLetterUnitType = QStringLiteral(": نوع واحد");
inline const QString kLetterInquiry = QStringLiteral(": نوع استعلام");
inline const QString kLetterGroup = QStringLiteral(": گروه صنعتي");
inline const QString kLetterCriterion = QStringLiteral(": کد و ضابطه ");
inline const QString kLetterN = QStringLiteral(": N مختصات ");
inline const QString kLetterE = QStringLiteral(": E مختصات ");
inline const QString kLetterOrgan = QStringLiteral(": ارگان استعلام کننده");
inline const QString kLetterCounty = QStringLiteral(": شهرستان بازديد کننده");
inline const QString kLetterFee = QStringLiteral(": ميزان تعرفه کارشناسي");
inline const QString kLetterExpert = QStringLiteral(": کارشناس اقدام کننده");
inline const QString kLetterStatus = QStringLiteral(": وضعيت");
inline const QString kLetterRemarks = QStringLiteral(": ملاحظات");
inline const QString kLetterAddress = QStringLiteral(": آدرس");
inline const QString kLetterSavedBy = QStringLiteral("ثبت توسط :");
inline const QString kLetterSavedOn = QStringLiteral("تاريخ ثبت :");
inline const QString kLetterSavedAt = QStringLiteral("ساعت ثبت :");
inline const QString kLetterUnit = QStringLiteral("واحد :");
inline const QString kLetterCount = QStringLiteral("تعداد ركوردها :");
// Save, delete, new and exit name the same keys here as in the raw register's captions: F2, F7, F5
// and Esc.
inline const QString kLetterSave = QStringLiteral(" ثبت  F2");
inline const QString kLetterEdit = QStringLiteral("ويرايش F6");
inline const QString kLetterDelete = QStringLiteral("حذف F7");
inline const QString kLetterNew = QStringLiteral("جديد F5");
inline const QString kLetterNext = QStringLiteral("بعد F3");
inline const QString kLetterPrevious = QStringLiteral("قبل F4");
inline const QString kLetterSpecial = QStringLiteral("رکورد خاص F9");
inline const QString kLetterExit = QStringLiteral("خروج Esc");
// The eight actions of the key captions above, in the same order but without the key names. An
// action that is renamed has to be changed in both runs.
inline const QString kMenuSave = QStringLiteral("ثبت");
inline const QString kMenuEdit = QStringLiteral("ويرايش");
inline const QString kMenuDelete = QStringLiteral("حذف");
inline const QString kMenuNew = QStringLiteral("جديد");
inline const QString kMenuNext = QStringLiteral("بعد");
inline const QString kMenuPrevious = QStringLiteral("قبل");
inline const QString kMenuSpecial = QStringLiteral("رکورد خاص");
inline const QString kMenuExit = QStringLiteral("خروج");
// Unlike kNoOtherRecord, this message first says that the last record has been reached, so it
// suits only a move forward.
inline const QString kNoOtherRecordAtEnd = QStringLiteral("آخرين رکورد ! رکورد ديگري وجود ندارد");
inline const QString kEnterLetterDate = QStringLiteral("لطفا فيلد تاريخ را وارد كنيد ");
inline const QString kNoOtherRecord = QStringLiteral("رکورد ديگري وجود ندارد");
inline const QString kYear86 = QStringLiteral("86");
inline const QString kYear87 = QStringLiteral("87");
// The year, month and day messages are built as prefix, value, suffix. The prefix ends with a
// space and the suffix starts with one, so the value goes in without spaces of its own: 13 between
// kMonthPrefix and kMonthSuffix reads as month 13 being out of range.
inline const QString kYearPrefix = QStringLiteral("سال ");
inline const QString kYearSuffix = QStringLiteral(" خارج از محدوده است ");
inline const QString kMonthPrefix = QStringLiteral("ماه ");
inline const QString kMonthSuffix = QStringLiteral(" خارج از محدوده است");
inline const QString kDayPrefix = QStringLiteral("روز ");
// Says that the day does not fit this month, not that it is out of range, so it belongs to a check
// that already knows the month: day 31 fits the first Persian month but not the seventh.
inline const QString kDaySuffix = QStringLiteral(" با اين ماه مطابقت نميكند");
inline const QString kCompleteData = QStringLiteral("لطفا اطلاعات را تكميل كنيد ");

inline const QString kChooserCaption = QStringLiteral("گزارش شماره 1");
// The question answered by the three kinds of output that follow: screen, printer and file.
inline const QString kChooserPrompt = QStringLiteral("نوع نمايش گزارش را انتخاب کنيد ؟");
inline const QString kChooserScreen = QStringLiteral("مانيتور");
inline const QString kChooserPrinter = QStringLiteral("چاپگر");
inline const QString kChooserFile = QStringLiteral("پرونده");
inline const QString kChooserExit = QStringLiteral("خروج");
// A second question, about the print setup, with its own answers: print, cancel and settings.
inline const QString kChooserPrintPrompt = QStringLiteral("مشخصات چاپ را تنظيم کنيد ؟");
inline const QString kChooserPrint = QStringLiteral("چاپ");
inline const QString kChooserCancel = QStringLiteral("انصراف");
inline const QString kChooserSettings = QStringLiteral("تنظيم");

} // namespace vartash::reports::remittances::texts
