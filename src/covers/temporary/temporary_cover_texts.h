// The texts of the temporary cover window, copied code point by code point as the office knows them.
#pragma once

#include <QString>

namespace vartash::covers::temporary_texts {

// Shown by validate() when the cover has no contract number.
inline const QString kIncomplete = QStringLiteral("لطفا اطلاعات را كامل كنيد");
// Shown when a new sheet names a contract the register does not hold; kNotRegistered below serves
// the Enter key on the contract field of a row being edited.
inline const QString kNotInRegister = QStringLiteral("چنين قراردادي در ثبت قراردادها ثبت نشده است !");
inline const QString kNotRegistered = QStringLiteral("! چنين قراردادي ثبت نشده است");
// A yes to this question keeps the stored sheet, a no begins another one.
inline const QString kAlreadyStored = QStringLiteral("حواله براي اين قرارداد ثبت شده است آيا تصحيح شود ؟");
inline const QString kCaption = QStringLiteral("روكش موقت");
// Spelled with a different kaf from kCaption, so the shared first word does not compare equal in
// the two texts.
inline const QString kPrintTitle = QStringLiteral("روکش حواله پرداختهاي موقت");
inline const QString kCreditColumn = QStringLiteral("اعتبار");
inline const QString kAllocationColumn = QStringLiteral("تخصيص");
inline const QString kReceivedColumn = QStringLiteral("دريافتي");
inline const QString kPaidColumn = QStringLiteral("پرداختي");
inline const QString kRemainderColumn = QStringLiteral("مانده");
inline const QString kContractCodeLabel = QStringLiteral("كد قرارداد :");
// The spaces and colons belong to the labels; the date label is also turned into the field's title
// by fieldTitleFromLabel().
inline const QString kContractNumberLabel = QStringLiteral("شماره قرارداد :");
inline const QString kRemittanceLabel = QStringLiteral(" شماره حواله :");
inline const QString kDateLabel = QStringLiteral(" تاريخ :");
inline const QString kPlanLabel = QStringLiteral("شماره طرح :");
inline const QString kProjectLabel = QStringLiteral("شماره پروژه :");
inline const QString kPrepaymentLabel = QStringLiteral("پيش پرداخت :");
inline const QString kOnAccountLabel = QStringLiteral("علي الحساب :");
inline const QString kPettyCashLabel = QStringLiteral("تنخواه :");
inline const QString kSumLabel = QStringLiteral("جمع :");
inline const QString kInitialAmountLabel = QStringLiteral("مبلغ اوليه قرارداد :");
inline const QString kPrepaymentPercentLabel = QStringLiteral("درصد پيش پرداخت :");
// The percentage is only wording: no formula in temporaryCoverFormulas() reads or fills maliat.
inline const QString kTaxLabel = QStringLiteral("3% ماليات");
inline const QString kPaymentChapterLabel = QStringLiteral("فصل پرداختي :");
inline const QString kPaymentDescriptionLabel = QStringLiteral("شرح پرداخت :");

} // namespace vartash::covers::temporary_texts
