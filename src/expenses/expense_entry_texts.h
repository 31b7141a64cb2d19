// The texts of the expense entry window, exactly as the users know them.
#pragma once

#include <QString>
#include <QStringList>

namespace vartash::expenses::entry_texts {

inline QString entryCaption() {
    return QStringLiteral("عمليات");
}
inline QString chapterLabel() {
    return QStringLiteral(": فصل ");
}
inline QString dateLabel() {
    return QStringLiteral(": تاريخ ");
}
inline QString headingLabel() {
    return QStringLiteral(": كد سرفصل");
}
inline QString amountLabel() {
    return QStringLiteral(": مبلغ ");
}
inline QString kharajLabel() {
    return QStringLiteral(": خ شمول");
}
inline QString documentLabel() {
    return QStringLiteral(": شماره سند");
}
inline QString statementLabel() {
    return QStringLiteral(":  صورت وضعيت");
}
inline QString remittanceLabel() {
    return QStringLiteral(": حواله");
}
inline QString remittanceDateLabel() {
    return QStringLiteral(": تاريخ حواله");
}
inline QString costCodeLabel() {
    return QStringLiteral(": كد هزينه");
}
inline QString descriptionLabel() {
    return QStringLiteral(": شرح");
}
inline QString contractLabel() {
    return QStringLiteral(": قرارداد");
}
inline QString contractCodeLabel() {
    return QStringLiteral("كد ق");
}
inline QString projectLabel() {
    return QStringLiteral("شماره پروژه");
}
inline QString sourceLabel() {
    return QStringLiteral("كد منبع");
}
inline QString planLabel() {
    return QStringLiteral("شماره طرح");
}
inline QString paymentTypeLabel() {
    return QStringLiteral("نوع پرداخت");
}
inline QString sumLabel() {
    return QStringLiteral(": جمع ");
}
inline QString trackingQuestion() {
    return QStringLiteral("آيا گيرنده وجه مورد نظر به ليست مانيتور اضافه شود ؟");
}
inline QString payeeLabel() {
    return QStringLiteral("گيرنده وجه :");
}
inline QString trackingRemittanceLabel() {
    return QStringLiteral("حواله :");
}
inline QString documentTypeLabel() {
    return QStringLiteral("نوع سند :");
}
inline QString trackingContractLabel() {
    return QStringLiteral("قرارداد :");
}
inline QString yearLabel() {
    return QStringLiteral(":سال ");
}
inline QString remarkLabel() {
    return QStringLiteral("توضيحات :");
}
inline QString accept() {
    return QStringLiteral("قبول ");
}
inline QString cancel() {
    return QStringLiteral("انصراف");
}
inline QString warningCaption() {
    return QStringLiteral("اخطار");
}
inline QString warningLine() {
    return QStringLiteral("با احتساب اين پرداختي ");
}
inline QString row1Start() {
    return QStringLiteral("1- مبلغ ");
}
inline QString row1End() {
    return QStringLiteral("ريال در كل فصول پروژه منفي شده است");
}
inline QString row2Start() {
    return QStringLiteral("2- مبلغ ");
}
inline QString row2Middle() {
    return QStringLiteral("ريال درفصل ");
}
inline QString row2End() {
    return QStringLiteral("منفي شده است");
}
inline QString row3Start() {
    return QStringLiteral("3- مبلغ ");
}
inline QString row3End() {
    return QStringLiteral("از سقف قرارداد اضافه پرداخت شده است");
}
inline QString row4Start() {
    return QStringLiteral("4- مبلغ ");
}
inline QString row4End() {
    return QStringLiteral(" از سقف قرارداد پروژه منفي شده است");
}
inline QString saveCaption() {
    return QStringLiteral("ثبت  F2");
}
inline QString newCaption() {
    return QStringLiteral("ركورد جديد F5");
}
inline QString nextCaption() {
    return QStringLiteral("ركورد بعد F3");
}
inline QString previousCaption() {
    return QStringLiteral("ركورد قبل  F4");
}
inline QString deleteCaption() {
    return QStringLiteral("حذف ركورد F7 ");
}
inline QString exitCaption() {
    return QStringLiteral("خروج Esc");
}
inline QString noSuchChapter() {
    return QStringLiteral("چنين فصلي وجود ندارد");
}
inline QString noSuchHeading() {
    return QStringLiteral("چنين سرفصلي وجود ندارد");
}
inline QString noSuchSplitHeading() {
    return QStringLiteral("چنين رکوردي موجود نميباشد");
}
inline QString unregisteredContract() {
    return QStringLiteral("چنين قراردادي ثبت نشده است");
}
inline QString missingPayee() {
    return QStringLiteral("لطفا گيرنده وجه را وارد كنيد");
}
inline QString missingContract() {
    return QStringLiteral("لطفا قرارداد را وارد كنيد");
}
inline QString missingDocumentType() {
    return QStringLiteral("لطفا نوع سند را مشخص كنيد");
}
inline QString missingYear() {
    return QStringLiteral("لطفا سال مالي زا انتخاب كنيد");
}
inline QString missingTrackingRow() {
    return QStringLiteral("حواله مورد نظر در ليست مانيتور موجود نميباشد");
}
inline QString enterBeforeApproval() {
    return QStringLiteral("قبل از تائيد واحد بايد ورود به واحد ثبت شود ");
}
inline QString answerTrackingFirst() {
    return QStringLiteral("لطفا وضعيت ارسال شركت به مانيتور را مشخص كنيد");
}
inline QString restrictedRecord() {
    return QStringLiteral("سطح دسترسی شما به رکورد محدود است");
}
inline QString deleteQuestion() {
    return QStringLiteral("آيا رکورد از زيرفرم حذف شود ؟");
}
inline QStringList firstTitles() {
    return {QStringLiteral("تسویه ضمانتنامه پیش پرداخت"), QStringLiteral("تقلیل ضمانتنامه پیش پرداخت"), QStringLiteral("تسویه 5% سپرده حسن انجام تعهدات نقدی"), QStringLiteral("تسویه 5% اول سپرده وجه الضمان"), QStringLiteral("تسویه 5% دوم سپرده وجه الضمان"), QStringLiteral("تضمین صورت وضعیت در قبال سپرده"), QStringLiteral("لاشه ضمانتنامه در قبال سپرده"), QStringLiteral("تسویه ضمانتنامه وجه الضمان"), QStringLiteral("سازمان تامین اجتماعی")};
}
inline QStringList titles34() {
    return {QStringLiteral("تسويه ضمانتنامه پيش پرداخت"), QStringLiteral("تقليل ضمانتنامه پيش پرداخت")};
}
inline QStringList descriptions34() {
    return {QStringLiteral("لاشه ضمانتنامه پيش پرداخت از مبلغ   ...  به مبلغ  ... ريال تقليل يافت"), QStringLiteral("لاشه ضمانتنامه استرداد وجه الضمان از مبلغ  ...  به مبلغ  ...  ريال تقليل يافت")};
}
inline QStringList titles36() {
    return {QStringLiteral("تسويه 5% سپرده حسن انجام تعهدات نقدي"), QStringLiteral("تسويه 5% اول سپرده وجه الضمان"), QStringLiteral("تسويه 5% دوم سپرده وجه الضمان"), QStringLiteral("تقلیل ضمانتنامه استرداد وجه الضمان"), QStringLiteral("تضمين صورت وضعيت در قبال سپرده"), QStringLiteral("لاشه ضمانتنامه در قبال سپرده"), QStringLiteral("تسويه ضمانتنامه وجه الضمان"), QStringLiteral("سازمان تامين اجتماعي")};
}
inline QStringList descriptions36Fixed() {
    return {QStringLiteral("لاشه ضمانتنامه پیش پرداخت از مبلغ  ...  ریال به مبلغ  ...  ریال تقلیل یافت"), QStringLiteral("اجرائیه شماره ...  به مبلغ ...  ریال کسر گردید")};
}
inline QStringList trackingColumns() {
    return {QStringLiteral("گيرنده وجه"), QStringLiteral("قرارداد"), QStringLiteral("حواله"), QStringLiteral("سال"), QStringLiteral("تاريخ")};
}
inline QString incompleteLine() {
    return QStringLiteral("لطفا اطلاعات را كامل كنيد");
}
// A split line whose heading code is not a number: nothing of the payment is saved. %1 the line, %2 the text.
inline QString splitCodeRefused() {
    return QStringLiteral("كد سرفصل سطر %1 («%2») عدد نيست؛ پرداخت ثبت نشد");
}
// A split line whose amount cannot be taken exactly. %1 the line, %2 the text, %3 why.
inline QString splitAmountRefused() {
    return QStringLiteral("مبلغ سطر %1 («%2») پذيرفته نشد؛ %3. پرداخت ثبت نشد");
}

// The deposit wording offered for heading 36, naming the social-security organisation's current account.
inline QString socialSecurityDeposit(const QString &account) {
    return QStringLiteral("واريز به حساب جاري شماره %1 سازمان تامين اجتماعي").arg(account);
}

} // namespace vartash::expenses::entry_texts
