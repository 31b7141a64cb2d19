// Texts of the start-up, sign-in, organisation record and rights windows, exactly as the system shows them.
#pragma once

#include <QString>

namespace vartash::frame::texts {

// The inline constants give every including source the same string object, and QStringLiteral
// builds the text data at compile time. The spelling is not uniform: kaf is U+06A9 in
// kSignInNameLabel but U+0643 in kColumnUserName, so the same visible word does not compare equal
// between the two. Copy a constant instead of retyping its text.
inline const QString kApplicationTitle = QStringLiteral("ورتاش");
inline const QString kAdministratorLabel = QStringLiteral("مدير سيستم");
// The stretched letter (tatweel) and the two spaces at each end belong to the text, so this string
// is not equal to kMenuExit although both read as the same word.
inline const QString kStartupExit = QStringLiteral("  خـروج  ");
inline const QString kAbout = QStringLiteral("درباره نرم افزار");
inline const QString kMenuMute = QStringLiteral("قطع صدا");
inline const QString kMenuSound = QStringLiteral("پخش صدا");
inline const QString kMenuPersianKeyboard = QStringLiteral("صفحه کليد - فارسي");
inline const QString kMenuEnglishKeyboard = QStringLiteral("صفحه کليد - انگليسي");
inline const QString kMenuHelp = QStringLiteral("راهنما");
inline const QString kMenuExit = QStringLiteral("خروج");
inline const QString kOrgCaption = QStringLiteral("مشخصات مسئولين");
// The key named in a caption is plain text and binds nothing. Changing a shortcut means changing
// both the caption and the key handling. Keys also differ between windows: saving is F8 here and
// F2 in kRightsSave.
inline const QString kOrgEdit = QStringLiteral("ويرايش F6");
inline const QString kOrgSave = QStringLiteral("اصلاح F8");
inline const QString kOrgCancel = QStringLiteral("انصراف Esc");
inline const QString kOrgMenuEdit = QStringLiteral("ويرايش");
inline const QString kOrgMenuSave = QStringLiteral("اصلاح");
inline const QString kOrgSettings = QStringLiteral("تنضيمات");
inline const QString kOrgPicture = QStringLiteral("تصوير سازمان :");
inline const QString kOrgSendSms = QStringLiteral("ارسال SMS");
inline const QString kOrgFiscalYear = QStringLiteral("سال مالي :");
// The message asks for exactly two digits with the leading zero kept, so 05 fits and a bare 5 does
// not. Keep the text and the check that shows it in step.
inline const QString kOrgFiscalYearInvalid = QStringLiteral("سال مالي بايد دو رقم باشد؛ مثلا 05");
inline const QString kOrgSmsPhone = QStringLiteral("شماره جهت اطلاع از کم شدن حجم ترافیک ( ریالی ) SMS :");
// Description and pattern are joined by a bar. QFileDialog's own form is "name (*.jpg)", so this
// string has to go through code that splits it at the bar.
inline const QString kOrgPictureFilter = QStringLiteral("( .JPG ) تصوير با فرمت|*.jpg");
inline const QString kSignInVersion = QStringLiteral("Version 2.5 - 97/04/21");
// The year is written into the literal and not computed, so it reads 96 whatever fiscal year is in
// use.
inline const QString kSignInYear = QStringLiteral("سال 96");
// The colon is the first character here, which puts it to the left of the words in a left-to-right
// paragraph. kOrgNameLabel and its neighbours end with the colon instead, which gives the same
// look in a right-to-left paragraph.
inline const QString kSignInNameLabel = QStringLiteral(": نام کاربر");
inline const QString kPasswordPrompt = QStringLiteral(": رمز عبور");
inline const QString kSignInOk = QStringLiteral("قبول Enter");
inline const QString kExitEsc = QStringLiteral("خروج Esc");
// In an action or button text Qt takes the letter after the ampersand as the Alt mnemonic. The
// three sign-in actions start with different letters, so their mnemonics do not clash.
inline const QString kSignInActionEnter = QStringLiteral("&ورود");
inline const QString kSignInActionExit = QStringLiteral("&خرج");
inline const QString kSignInActionHelp = QStringLiteral("&راهنما");
inline const QString kNoSuchUser = QStringLiteral("چنين کاربري موجود نمي باشد");
// Followed by ": " and the reason (libsodium failed to initialise).
inline const QString kPasswordNotChecked = QStringLiteral("رمز عبور بررسی نشد");
// Tells the user that no access level is defined for them, unlike kNoSuchUser, which says the name
// itself is unknown.
inline const QString kNoAccessToSystem = QStringLiteral("سطح دسترسي شما براي اعتبارات تعريف نشده است");
inline const QString kRightsCaption = QStringLiteral("سطح دستيابي كاربران");
inline const QString kRightsHeading = QStringLiteral("تغيير و ايجاد سطح دسترسي كاربران ؟");
inline const QString kColumnUserName = QStringLiteral("نام كاربر");
inline const QString kColumnPassword = QStringLiteral("رمز عبور");
inline const QString kColumnInsert = QStringLiteral("اضافه كند");
inline const QString kColumnRead = QStringLiteral("بخواند");
inline const QString kColumnDelete = QStringLiteral("حذف كند");
inline const QString kColumnAll = QStringLiteral("دسترسي كامل");
inline const QString kColumnDepartment = QStringLiteral("نام واحد");
inline const QString kReducedMenu = QStringLiteral("فقط منوي گزارشات");
inline const QString kRightsNew = QStringLiteral("كاربر جديد F5");
inline const QString kRightsDelete = QStringLiteral("حذف كاربر F7");
inline const QString kRightsSave = QStringLiteral("ذخيره F2");
inline const QString kRightsMenuNew = QStringLiteral("كاربر جديد");
inline const QString kRightsMenuDelete = QStringLiteral("حذف كاربر");
inline const QString kRightsMenuSave = QStringLiteral("ذخيره");
inline const QString kToggleInsert = QStringLiteral("ايجاد كند");
// The two trailing spaces make this differ from kColumnRead, so neither constant can stand in for
// the other in a comparison.
inline const QString kToggleRead = QStringLiteral("بخواند  ");
inline const QString kToggleAll = QStringLiteral("تمامي موارد");
inline const QString kDeleteUserQuestion = QStringLiteral("آيا كاربر مورد نظر حذف شود ؟");
inline const QString kEnterCode = QStringLiteral("رمز عبور را وارد كنيد");
inline const QString kCurrentPassword = QStringLiteral("رمز فعلي را وارد كنيد");
inline const QString kNewPassword = QStringLiteral("رمز جديد را وارد كنيد");
inline const QString kNewPasswordPrompt = QStringLiteral(": رمز عبور جديد");
inline const QString kNewPasswordAgain = QStringLiteral("رمز جديد را دوباره وارد كنيد");
inline const QString kNewPasswordAgainPrompt = QStringLiteral(": تكرار رمز عبور جديد");
// The second half says the password was not changed, so this text is true only if it is shown
// before anything is stored.
inline const QString kPasswordsDiffer = QStringLiteral("رمز جديد و تكرار آن يكسان نيستند؛ رمز تغيير نكرد");
inline const QString kPasswordRejected = QStringLiteral("رمز مورد قبول نيست");
inline const QString kPasswordChanged = QStringLiteral("تغيير رمز عبور با موفقيت انجام شد");
inline const QString kDeptSecretariat = QStringLiteral("دبيرخانه");
inline const QString kDeptReview = QStringLiteral("رسيدگي");
inline const QString kDeptCredits = QStringLiteral("اعتبارات");
inline const QString kDeptAccounts = QStringLiteral("تنظيم حساب");
inline const QString kDeptCheques = QStringLiteral("صدور چك");
inline const QString kDeptPms = QStringLiteral("PMS");
inline const QString kDeptComptroller = QStringLiteral("ذيحساب");
inline const QString kDeptArchive = QStringLiteral("بايگاني");
inline const QString kSignInCaptionHelp = QStringLiteral("F1 : راهنما");
inline const QString kOrgNameLabel = QStringLiteral("نام سازمان :");
inline const QString kOrgDirectorLabel = QStringLiteral("مديركل :");
inline const QString kOrgOfficerLabel = QStringLiteral("مسئول :");
inline const QString kOrgAccountantLabel = QStringLiteral("ذيحساب :");
// The picture filter goes by the .jpg ending alone, so a file can match it and still hold
// something else. This text tells the user so.
inline const QString kOrgNotAJpeg = QStringLiteral("فايل انتخاب شده تصوير JPEG نيست");
inline const QString kRightsSetPassword = QStringLiteral("تعيين رمز");
inline const QString kRightsUserWithoutPassword = QStringLiteral("كاربر بدون رمز عبور ثبت نشد");

} // namespace vartash::frame::texts
