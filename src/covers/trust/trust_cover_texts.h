// The texts of the trust cover window, copied code point by code point as the office knows them.
#pragma once

#include <QString>

namespace vartash::covers::trust_texts {

// Holds the captions, labels and warnings that the trust cover window shows, as `inline`
// constants, so that every source including the header shares one object for each text.
inline const QString kUnknownProject = QStringLiteral("چنين پروژه اي در ثبت موافقتنامه پروژه ثبت نشده است!");
inline const QString kIncomplete = QStringLiteral("لطفا اطلاعات را كامل كنيد");
// Shown when a project number entered in the bound box of an open cover has no credit row; the
// entry box of a new cover uses the text above instead.
inline const QString kProjectWithoutContract = QStringLiteral("! قرارداد اين پروزه ثبت نشده است");
inline const QString kCaption = QStringLiteral("روکش اماني");
inline const QString kPrintTitle = QStringLiteral("روکش حواله اماني");
// This title and the five after it head the status block and are handed over beside the column
// names `atbar` to `mande`, so both lists must keep the same order.
inline const QString kCreditColumn = QStringLiteral("اعتبار");
inline const QString kAllocationColumn = QStringLiteral("تخصيص");
inline const QString kReceivedColumn = QStringLiteral("دريافتي");
inline const QString kPaidColumn = QStringLiteral("پرداختي");
inline const QString kPaidByDocumentsColumn = QStringLiteral("پرداختي اسناد");
inline const QString kRemainderColumn = QStringLiteral("مانده");
inline const QString kPlanLabel = QStringLiteral("شماره طرح :");
inline const QString kProjectLabel = QStringLiteral("شماره پروژه :");
inline const QString kRemittanceLabel = QStringLiteral(" شماره حواله :");
// Also the source of the field title that names the date box in a refusal, so rewording it changes
// that message too.
inline const QString kDateLabel = QStringLiteral(" تاريخ :");
inline const QString kDescriptionHeading = QStringLiteral("شرح");
inline const QString kDeductionsHeading = QStringLiteral("کسورات");
inline const QString kPaidRemittanceLabel = QStringLiteral("مبلغ حواله پرداختي :");
inline const QString kPaymentDescriptionLabel = QStringLiteral("شرح پرداخت :");
inline const QString kPaymentChapterLabel = QStringLiteral("فصل پرداختي :");
inline const QString kGuaranteeDeductionLabel = QStringLiteral("10% کسور وجه الضمان");
inline const QString kInsuranceLabel = QStringLiteral("بيمه");
inline const QString kTaxLabel = QStringLiteral("ماليات");
inline const QString kDebtLabel = QStringLiteral("بدهي");
inline const QString kDeductionsTotalLabel = QStringLiteral("جمع کسورات");
inline const QString kTotalLabel = QStringLiteral("جمع");
inline const QString kNetLabel = QStringLiteral("مبلغ قابل پرداخت ");

} // namespace vartash::covers::trust_texts
