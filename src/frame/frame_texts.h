// Texts of the start-up, sign-in, organisation record and rights windows, exactly as the system shows them.
#pragma once

#include <QString>

namespace vartash::frame::texts {

inline QString applicationTitle() {
    return QStringLiteral("ورتاش");
}
inline QString administratorLabel() {
    return QStringLiteral("مدير سيستم");
}
inline QString startupExit() {
    return QStringLiteral("  خـروج  ");
}
inline QString about() {
    return QStringLiteral("درباره نرم افزار");
}
inline QString menuMute() {
    return QStringLiteral("قطع صدا");
}
inline QString menuSound() {
    return QStringLiteral("پخش صدا");
}
inline QString menuPersianKeyboard() {
    return QStringLiteral("صفحه کليد - فارسي");
}
inline QString menuEnglishKeyboard() {
    return QStringLiteral("صفحه کليد - انگليسي");
}
inline QString menuHelp() {
    return QStringLiteral("راهنما");
}
inline QString menuExit() {
    return QStringLiteral("خروج");
}
inline QString orgCaption() {
    return QStringLiteral("مشخصات مسئولين");
}
inline QString orgEdit() {
    return QStringLiteral("ويرايش F6");
}
inline QString orgSave() {
    return QStringLiteral("اصلاح F8");
}
inline QString orgCancel() {
    return QStringLiteral("انصراف Esc");
}
inline QString orgMenuEdit() {
    return QStringLiteral("ويرايش");
}
inline QString orgMenuSave() {
    return QStringLiteral("اصلاح");
}
inline QString orgSettings() {
    return QStringLiteral("تنضيمات");
}
inline QString orgPicture() {
    return QStringLiteral("تصوير سازمان :");
}
inline QString orgSendSms() {
    return QStringLiteral("ارسال SMS");
}
inline QString orgFiscalYear() {
    return QStringLiteral("سال مالي :");
}
inline QString orgFiscalYearInvalid() {
    return QStringLiteral("سال مالي بايد دو رقم باشد؛ مثلا 05");
}
inline QString orgSmsPhone() {
    return QStringLiteral("شماره جهت اطلاع از کم شدن حجم ترافیک ( ریالی ) SMS :");
}
inline QString orgPictureFilter() {
    return QStringLiteral("( .JPG ) تصوير با فرمت|*.jpg");
}
inline QString signInVersion() {
    return QStringLiteral("Version 2.5 - 97/04/21");
}
inline QString signInYear() {
    return QStringLiteral("سال 96");
}
inline QString signInNameLabel() {
    return QStringLiteral(": نام کاربر");
}
inline QString passwordPrompt() {
    return QStringLiteral(": رمز عبور");
}
inline QString signInOk() {
    return QStringLiteral("قبول Enter");
}
inline QString exitEsc() {
    return QStringLiteral("خروج Esc");
}
inline QString signInActionEnter() {
    return QStringLiteral("&ورود");
}
inline QString signInActionExit() {
    return QStringLiteral("&خرج");
}
inline QString signInActionHelp() {
    return QStringLiteral("&راهنما");
}
inline QString noSuchUser() {
    return QStringLiteral("چنين کاربري موجود نمي باشد");
}
inline QString noAccessToSystem() {
    return QStringLiteral("سطح دسترسي شما براي اعتبارات تعريف نشده است");
}
inline QString rightsCaption() {
    return QStringLiteral("سطح دستيابي كاربران");
}
inline QString rightsHeading() {
    return QStringLiteral("تغيير و ايجاد سطح دسترسي كاربران ؟");
}
inline QString columnUserName() {
    return QStringLiteral("نام كاربر");
}
inline QString columnPassword() {
    return QStringLiteral("رمز عبور");
}
inline QString columnInsert() {
    return QStringLiteral("اضافه كند");
}
inline QString columnRead() {
    return QStringLiteral("بخواند");
}
inline QString columnDelete() {
    return QStringLiteral("حذف كند");
}
inline QString columnAll() {
    return QStringLiteral("دسترسي كامل");
}
inline QString columnDepartment() {
    return QStringLiteral("نام واحد");
}
inline QString reducedMenu() {
    return QStringLiteral("فقط منوي گزارشات");
}
inline QString rightsNew() {
    return QStringLiteral("كاربر جديد F5");
}
inline QString rightsDelete() {
    return QStringLiteral("حذف كاربر F7");
}
inline QString rightsSave() {
    return QStringLiteral("ذخيره F2");
}
inline QString rightsMenuNew() {
    return QStringLiteral("كاربر جديد");
}
inline QString rightsMenuDelete() {
    return QStringLiteral("حذف كاربر");
}
inline QString rightsMenuSave() {
    return QStringLiteral("ذخيره");
}
inline QString toggleInsert() {
    return QStringLiteral("ايجاد كند");
}
inline QString toggleRead() {
    return QStringLiteral("بخواند  ");
}
inline QString toggleAll() {
    return QStringLiteral("تمامي موارد");
}
inline QString deleteUserQuestion() {
    return QStringLiteral("آيا كاربر مورد نظر حذف شود ؟");
}
inline QString enterCode() {
    return QStringLiteral("رمز عبور را وارد كنيد");
}
inline QString currentPassword() {
    return QStringLiteral("رمز فعلي را وارد كنيد");
}
inline QString newPassword() {
    return QStringLiteral("رمز جديد را وارد كنيد");
}
inline QString newPasswordPrompt() {
    return QStringLiteral(": رمز عبور جديد");
}
inline QString newPasswordAgain() {
    return QStringLiteral("رمز جديد را دوباره وارد كنيد");
}
inline QString newPasswordAgainPrompt() {
    return QStringLiteral(": تكرار رمز عبور جديد");
}
inline QString passwordsDiffer() {
    return QStringLiteral("رمز جديد و تكرار آن يكسان نيستند؛ رمز تغيير نكرد");
}
inline QString passwordRejected() {
    return QStringLiteral("رمز مورد قبول نيست");
}
inline QString passwordChanged() {
    return QStringLiteral("تغيير رمز عبور با موفقيت انجام شد");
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
inline QString deptCheques() {
    return QStringLiteral("صدور چك");
}
inline QString deptPms() {
    return QStringLiteral("PMS");
}
inline QString deptComptroller() {
    return QStringLiteral("ذيحساب");
}
inline QString deptArchive() {
    return QStringLiteral("بايگاني");
}
inline QString signInCaptionHelp() {
    return QStringLiteral("F1 : راهنما");
}

} // namespace vartash::frame::texts
