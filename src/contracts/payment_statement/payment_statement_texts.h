#pragma once
// The contract payment statement windows' texts, copied by code point.
#include <QString>

namespace vartash::contracts::statement_texts {

// caption of both statement windows
inline const QString kCaption = QStringLiteral("صورت پرداخت قراردادها");
// Label1
inline const QString kFrom = QStringLiteral("از تاريخ :");
// Label4
inline const QString kTo = QStringLiteral("تا ");
// RadioButton1
inline const QString kCompany = QStringLiteral("نام شركت");
// RadioButton2
inline const QString kContractor = QStringLiteral("نام پيمانكار");
// the F1 buttons
inline const QString kPick = QStringLiteral("F1");
// BitBtn18
inline const QString kAccept = QStringLiteral("قبول ");
// BitBtn19
inline const QString kCancel = QStringLiteral("انصراف");
// Label3 of the insurance statement
inline const QString kContractLabel = QStringLiteral("شماره قرارداد :");
// heading of the company statement, followed by the name
inline const QString kCompanyHeading = QStringLiteral("ليست صورت وضعيت هاي شركت :  ");
// heading of the contractor statement, followed by the name
inline const QString kContractorHeading = QStringLiteral("ليست صورت وضعيت هاي پيمانكار : ");
// subject line of the insurance statement, company option
inline const QString kCompanySubject = QStringLiteral("موضوع : شرکت: ");
// subject line of the insurance statement, contractor option
inline const QString kContractorSubject = QStringLiteral("موضوع : پیمانکار: ");
// a total that is not above 0
inline const QString kNoTotal = QStringLiteral("---------");

// The printed headings a refusal names a figure or a line by.
// party statement: the column headings
inline const QString kColDate = QStringLiteral("تاريخ پرداخت");
inline const QString kColGross = QStringLiteral("مبلغ ناخالص پرداختي");
inline const QString kColTax = QStringLiteral("ماليات مكسوره");
inline const QString kColContract = QStringLiteral("شماره قرارداد");
inline const QString kColValueAddedTax = QStringLiteral("ماليات بر ارزش افزوده");
// the line of the sums under the columns (both statements)
inline const QString kTotalsLine = QStringLiteral("جمع");
// insurance statement: the line number and premium columns, the contract and its payment totals
inline const QString kColLine = QStringLiteral("رديف");
inline const QString kColPremium = QStringLiteral("حق بيمه پرداختي");
inline const QString kContractHeading = QStringLiteral("قرارداد");
inline const QString kTotalStatements = QStringLiteral("مبلغ كل پرداختي صورت وضعيت");
inline const QString kTotalAdjustment = QStringLiteral("مبلغ كل پرداختي تعديل");
inline const QString kTotalMaterial = QStringLiteral("مبلغ كل پرداختي مابه التفاوت");
inline const QString kTotalSubsidies = QStringLiteral("هدف مندی یارانه ها");
inline const QString kTotalCurrency = QStringLiteral("تفاوت نرخ ارز");
inline const QString kTotalAll = QStringLiteral("مبلغ كل پرداختي");
// after the heading that names a remittance the print leaves out
inline const QString kUnlistedPayment = QStringLiteral("در پرداختي كه در فهرست نيامده است");

} // namespace vartash::contracts::statement_texts
