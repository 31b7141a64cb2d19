// Texts of the handover-status lists and the in-kind account, exactly as users know them.
#pragma once

#include <QString>

namespace vartash::contracts::texts {

// The six kFinal texts differ partly in spaces alone, and the final statement texts are compared
// exactly. Trimming would fold this one into kFinal4, and kFinal3 and kFinal6 into kFinal5,
// leaving three texts of the six.
inline const QString kFinal1 = QStringLiteral("ق");
inline const QString kFinal2 = QStringLiteral("ق0");
inline const QString kFinal3 = QStringLiteral("قطعي ");
inline const QString kFinal4 = QStringLiteral("ق ");
inline const QString kFinal5 = QStringLiteral("قطعي");
inline const QString kFinal6 = QStringLiteral(" قطعي ");
inline const QString kChoiceQuestion = QStringLiteral("لطفا نوع گزارش را انتخاب كنيد ؟");
inline const QString kChoicePrint = QStringLiteral("گزارش فرمت چاپي ");
inline const QString kChoiceSheet = QStringLiteral("اكسل");
inline const QString kAccept = QStringLiteral("قبول");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kWorksCaption = QStringLiteral("ليست مقاطع كار");
inline const QString kWorksChoiceLabel = QStringLiteral("گزارش بصورت");
inline const QString kWorksNormal = QStringLiteral("عادي ");
inline const QString kWorksSheet = QStringLiteral("Excle");
// The colon is stored before the words; in a left-to-right paragraph it shows at their left, which
// is after them for a right-to-left reader.
inline const QString kWorksFrom = QStringLiteral(": از تاریخ");
inline const QString kWorksTo = QStringLiteral("تا ");
inline const QString kExit = QStringLiteral("خروج");
// Written year first with two digits, so a plain text comparison puts 00/01/01 before it.
inline const QString kFirstDate = QStringLiteral("83/01/01");
// Ends in a space because the works window appends the typed date directly; kRangeTo does the
// same.
inline const QString kRangeFrom = QStringLiteral("از تاریخ : ");
inline const QString kRangeTo = QStringLiteral("لغایت : ");
inline const QString kPage = QStringLiteral(": صفحه");
inline const QString kPageOf = QStringLiteral("از");
// The years 83 to 93 are fixed wording and do not follow the rows that print.
inline const QString kUndeliveredTitle =
    QStringLiteral("ليست قراردادها از سال 83 تا 93 كه تحويل موقت شده اند ولي قطعي ارائه نداده اند");
inline const QString kColCounty = QStringLiteral("شهرستان");
inline const QString kUndeliveredNumber = QStringLiteral("شماره گزارش : 15/6");
// Names the statuses in words, so a change to the statuses the run selects has to be repeated
// here.
inline const QString kDebtsTitle =
    QStringLiteral("ليست قراردادها از سال 83 تا کنون كه تحويل موقت , 46 و 48 شده اند و بدهي پيش پرداخت دارند");
inline const QString kColPrepayment = QStringLiteral("مانده پيش پرداخت");
inline const QString kColStatus = QStringLiteral("وضعیت پروژه");
inline const QString kColStatusDate = QStringLiteral("تاریخ وضعیت");
inline const QString kDebtsNumber = QStringLiteral("شماره گزارش : 15/7");
inline const QString kDebtsDate = QStringLiteral("تاریخ :");
inline const QString kWorksHeader = QStringLiteral("  ليست مقاطع كاري");
inline const QString kColWorksContractor = QStringLiteral("نام مقاطعه كار");
inline const QString kColContractAmount = QStringLiteral("مبلغ قرارداد");
// First half of a heading that kColPaid2 completes; kColPaidSheet holds a one-piece wording.
inline const QString kColPaid1 = QStringLiteral("مبلغ كل پرداخت");
inline const QString kColPaid2 = QStringLiteral("شده تاكنون");
inline const QString kSum = QStringLiteral(": جمع");
// Spelled with the Arabic yeh, while kColStatusDate uses the Persian one, so an exact search for
// one misses the other.
inline const QString kDate = QStringLiteral(": تاريخ");
inline const QString kWorksNumber = QStringLiteral("شماره گزارش : 15/11");
inline const QString kColPaidSheet = QStringLiteral("مبلغ كل پرداختي");
inline const QString kInKindCaption = QStringLiteral("حساب موجودي جنسي");
inline const QString kColCompanyName = QStringLiteral("نام شركت");
// The in-kind account's refusal messages spell this heading and the next two out again as their
// own literals; change both together.
inline const QString kColDebt = QStringLiteral("مبلغ بدهي");
inline const QString kColSettled = QStringLiteral("مبلغ تسويه");
inline const QString kColRemaining = QStringLiteral("مانده بدهي");
inline const QString kInKindFormat = QStringLiteral("###,###,###,###,");
inline const QString kInKindSum = QStringLiteral("جمع");
inline const QString kTime = QStringLiteral(": ساعت");
inline const QString kReportNumberLabel = QStringLiteral(": شماره گزارش");
inline const QString kInKindNumberShort = QStringLiteral("13");
inline const QString kInKindNumber = QStringLiteral("شماره گزارش : 13/1");

} // namespace vartash::contracts::texts
