// The texts of the payment-document tracking windows, exactly as the users know them.
#pragma once

#include <QString>

namespace vartash::expenses::tracking_texts {

inline QString monitorCaption() {
    return QStringLiteral("مانيتورينگ");
}
inline QString rawEditorCaption() {
    return QStringLiteral("اطلاعات مانیتور");
}
inline QString typeChangerCaption() {
    return QStringLiteral("تغيير نوع سند");
}
inline QString deptSecretariat() {
    return QStringLiteral("دبيرخانه");
}
inline QString deptReview() {
    return QStringLiteral("رسيدگي");
}
inline QString deptCredits() {
    return QStringLiteral("اعتبارات");
}
inline QString deptAccounts() {
    return QStringLiteral("تنظيم حساب");
}
inline QString deptChequeIssue() {
    return QStringLiteral("صدور چك");
}
inline QString deptPms() {
    return QStringLiteral("PMS");
}
inline QString deptPmsGrid() {
    return QStringLiteral("pms");
}
inline QString deptComptroller() {
    return QStringLiteral("ذيحساب");
}
inline QString deptArchive() {
    return QStringLiteral("بايگاني");
}
inline QString typeStatement() {
    return QStringLiteral("وضعيت");
}
inline QString typeFinal() {
    return QStringLiteral("قطعي");
}
inline QString typePrepayment() {
    return QStringLiteral("پيش پرداخت");
}
inline QString typeOnAccount() {
    return QStringLiteral("علي الحساب");
}
inline QString typeDeposit() {
    return QStringLiteral("سپرده");
}
inline QString typePettyCash() {
    return QStringLiteral("تنخواه");
}
inline QString typeReducePrepaymentGuarantee() {
    return QStringLiteral("تقليل ضمانتنامه پيش پرداخت");
}
inline QString typeSettlePrepaymentGuarantee() {
    return QStringLiteral("تسويه ضمانتنامه پيش پرداخت");
}
inline QString typeReduceRetentionGuarantee() {
    return QStringLiteral("تقليل ضمانتنامه استرداد وجه الضمان");
}
inline QString typeSettleRetentionGuarantee() {
    return QStringLiteral("تسويه ضمانتنامه استرداد وجه الضمان");
}
inline QString typeEnforcement() {
    return QStringLiteral("اجرائيات");
}
inline QString typeTender() {
    return QStringLiteral("شركت در مناقصه");
}
inline QString typePrepaymentShort() {
    return QStringLiteral("پيش پ");
}
inline QString typeContract() {
    return QStringLiteral("قرارداد");
}
inline QString comment1() {
    return QStringLiteral("تامين اعتبار شد");
}
inline QString comment2() {
    return QStringLiteral("فاقد اعتبار ميباشد");
}
inline QString comment3() {
    return QStringLiteral("اجرائيات دارد");
}
inline QString comment4() {
    return QStringLiteral("اسناد منفي دارد");
}
inline QString comment5() {
    return QStringLiteral("تشكيل پرونده - بايگاني");
}
inline QString comment6() {
    return QStringLiteral("ثبت موافقتنامه");
}
inline QString comment7() {
    return QStringLiteral("ثبت اصلاحيه موافقتنامه");
}
inline QString comment8() {
    return QStringLiteral("فاقد تخصيص");
}
inline QString comment9() {
    return QStringLiteral("فاقد نقدينگي");
}
inline QString comment10() {
    return QStringLiteral("فاقد پرونده");
}
inline QString colRow() {
    return QStringLiteral("رديف");
}
inline QString colPayee() {
    return QStringLiteral("گيرنده وجه");
}
inline QString colSource() {
    return QStringLiteral("منبع");
}
inline QString colType() {
    return QStringLiteral("نوع سند");
}
inline QString colRemittance() {
    return QStringLiteral("حواله");
}
inline QString colYear() {
    return QStringLiteral("سال");
}
inline QString colPaymentDate() {
    return QStringLiteral("تاريخ پرداخت");
}
inline QString colComment() {
    return QStringLiteral("توضيحات");
}
inline QString menuEditContract() {
    return QStringLiteral("&قرارداد");
}
inline QString menuEditSource() {
    return QStringLiteral("&منبع اعتباری");
}
inline QString menuEditCompany() {
    return QStringLiteral("&نام شركت");
}
inline QString menuEditType() {
    return QStringLiteral("&نوع سند");
}
inline QString handOffNotEntered() {
    return QStringLiteral("قبل از تائيد واحد بايد ورود به واحد ثبت شود ");
}
inline QString rangePanelTitle() {
    return QStringLiteral("لطفا بازه زماني را مشخص كنيد");
}
inline QString accept() {
    return QStringLiteral("قبول ");
}
inline QString cancel() {
    return QStringLiteral("انصراف");
}
inline QString menuFilter() {
    return QStringLiteral("&فيلتر سازي");
}
inline QString filterBarTitle() {
    return QStringLiteral("فيلتر سازي براساس :");
}
inline QString menuNewDocument() {
    return QStringLiteral("&ورود گيرنده وجه");
}
inline QString newDocumentTitle() {
    return QStringLiteral("لطفا گيرنده وجه را وارد كنيد");
}
inline QString payeeLabel() {
    return QStringLiteral("گيرنده وجه :");
}
inline QString typeLabel() {
    return QStringLiteral(": نوع سند");
}
inline QString numberLabel() {
    return QStringLiteral(": شماره");
}
inline QString yearLabel() {
    return QStringLiteral(":سال ");
}
inline QString contractLabel() {
    return QStringLiteral(": قرارداد");
}
inline QString commentLabel() {
    return QStringLiteral("توضيحات :");
}
inline QString menuEnter() {
    return QStringLiteral("&ورود به واحد ها");
}
inline QString enterBeforeReview() {
    return QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد رسيدگي رسيده باشد");
}
inline QString menuApprove() {
    return QStringLiteral("&تائيد واحد ها");
}
inline QString approveBeforeEnter() {
    return QStringLiteral("قبل از تائيد بايد ورود به واحد ثبت شود");
}
inline QString menuWarning() {
    return QStringLiteral("&اخطار در واحد ها");
}
inline QString warningPreviousNotApproved() {
    return QStringLiteral("واحد قبل تائيد نشده است");
}
inline QString warningBeforeEnter() {
    return QStringLiteral("براي اخطار در واحد اول بايد ورود به واحد ثبت شود");
}
inline QString warningNextApproved() {
    return QStringLiteral("حواله در واحد بعدي تائيد شده است . شما قادر به اخطار در واحد نيستيد");
}
inline QString warningReasonTitle() {
    return QStringLiteral("علت توقف و مشكل حواله");
}
inline QString commentPrompt() {
    return QStringLiteral(": توضيحات");
}
inline QString menuReturn() {
    return QStringLiteral("&بازگشت سند");
}
inline QString returnRefused() {
    return QStringLiteral("سند در واحد بعدي قرار گرفته است قابل بازگشت از واحد شما نميباشد");
}
inline QString menuClear() {
    return QStringLiteral("&خالي كردن فيلدها");
}
inline QString treasuryBonds() {
    return QStringLiteral("اسناد خزانه ");
}
inline QString pmsEnterBeforeCheque() {
    return QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد صدور چك رسيده باشد");
}
inline QString menuEdit() {
    return QStringLiteral("&ويرايش");
}
inline QString menuEditRemittance() {
    return QStringLiteral("&حواله");
}
inline QString editRemittanceTitle() {
    return QStringLiteral("ويرايش شماره حواله");
}
inline QString editRemittancePrompt() {
    return QStringLiteral(": شماره حواله");
}
inline QString menuEditDate() {
    return QStringLiteral("&تاريخ");
}
inline QString editDateTitle() {
    return QStringLiteral("ويرايش تاريخ");
}
inline QString editDatePrompt() {
    return QStringLiteral(": تاريخ");
}
inline QString menuEditComment() {
    return QStringLiteral("&توضيحات");
}
inline QString editCommentTitle() {
    return QStringLiteral("ويرايش توضيحات");
}
inline QString menuRefresh() {
    return QStringLiteral("&بروز رساني");
}
inline QString menuDelete() {
    return QStringLiteral("&حذف ركورد");
}
inline QString deleteQuestion() {
    return QStringLiteral("آيا رکورد از زيرفرم حذف شود ؟");
}
inline QString rawEditButton() {
    return QStringLiteral("ویرایش");
}
inline QString codeTitle() {
    return QStringLiteral("رمز عبور را وارد كنيد");
}
inline QString codePrompt() {
    return QStringLiteral(": رمز عبور");
}
inline QString menuExit() {
    return QStringLiteral("&خروج ");
}
inline QString leaveQuestion() {
    return QStringLiteral("آيا تغييرات ثبت شود ؟");
}
inline QString companyCodeColumn() {
    return QStringLiteral("کد");
}
inline QString companyNameColumn() {
    return QStringLiteral("نام شركت");
}
inline QString companyCodeLabel() {
    return QStringLiteral("كد ");
}
inline QString companyAccept() {
    return QStringLiteral("قبول &Enter");
}
inline QString companyCancel() {
    return QStringLiteral("انصراف &Esc");
}
inline QString rawColRow() {
    return QStringLiteral("ردیف");
}
inline QString rawColPayee() {
    return QStringLiteral("گیرنده وجه");
}
inline QString rawColContract() {
    return QStringLiteral("شماره قرارداد");
}
inline QString rawColRemittance() {
    return QStringLiteral("شماره حواله");
}
inline QString rawColDate() {
    return QStringLiteral("تاریخ");
}
inline QString rawSave() {
    return QStringLiteral("ثبت");
}
inline QString rawSaved() {
    return QStringLiteral("ثبت با موفقیت انجام شد");
}
inline QString rawDelete() {
    return QStringLiteral("حذف");
}
inline QString rawDeleteQuestion() {
    return QStringLiteral("آيا رکورد فعلي حذف شود ؟");
}
inline QString rawExit() {
    return QStringLiteral("خروج");
}
inline QString colContractShort() {
    return typeContract();
}
inline QString companiesFilterName() {
    return companyNameColumn();
}
// Our own: shown when an edition without tracking asks for the tracking database.
inline QString noTrackingDatabase() {
    return QStringLiteral("پایگاه داده پیگیری اسناد در این نسخه در دسترس نیست");
}

} // namespace vartash::expenses::tracking_texts
