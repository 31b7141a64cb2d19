// The texts of the payment-document tracking windows, exactly as the users know them.
#pragma once

#include <QString>

namespace vartash::expenses::tracking_texts {

// `inline` gives the whole program one object per text, though several source files include this
// header. Spelling is part of each value: this caption is written with the Arabic yeh (ي), the
// next one with the Persian yeh (ی). The two letters look alike in many fonts but compare as
// different characters, so retyping a text on another keyboard layout can change it unseen.
inline const QString kMonitorCaption = QStringLiteral("مانيتورينگ");
inline const QString kRawEditorCaption = QStringLiteral("اطلاعات مانیتور");
inline const QString kDeptSecretariat = QStringLiteral("دبيرخانه");
inline const QString kDeptReview = QStringLiteral("رسيدگي");
inline const QString kDeptCredits = QStringLiteral("اعتبارات");
inline const QString kDeptAccounts = QStringLiteral("تنظيم حساب");
inline const QString kDeptChequeIssue = QStringLiteral("صدور چك");
inline const QString kDeptPms = QStringLiteral("PMS");
// Heads the PMS column of the grid, where the other department columns take their menu caption. It
// differs from kDeptPms in case alone, so a case-sensitive comparison of the two fails.
inline const QString kDeptPmsGrid = QStringLiteral("pms");
inline const QString kDeptComptroller = QStringLiteral("ذيحساب");
inline const QString kDeptArchive = QStringLiteral("بايگاني");
inline const QString kTypeStatement = QStringLiteral("وضعيت");
inline const QString kTypeFinal = QStringLiteral("قطعي");
inline const QString kTypePrepayment = QStringLiteral("پيش پرداخت");
inline const QString kTypeOnAccount = QStringLiteral("علي الحساب");
inline const QString kTypeDeposit = QStringLiteral("سپرده");
inline const QString kTypePettyCash = QStringLiteral("تنخواه");
inline const QString kTypeReducePrepaymentGuarantee = QStringLiteral("تقليل ضمانتنامه پيش پرداخت");
inline const QString kTypeSettlePrepaymentGuarantee = QStringLiteral("تسويه ضمانتنامه پيش پرداخت");
inline const QString kTypeReduceRetentionGuarantee = QStringLiteral("تقليل ضمانتنامه استرداد وجه الضمان");
inline const QString kTypeSettleRetentionGuarantee = QStringLiteral("تسويه ضمانتنامه استرداد وجه الضمان");
inline const QString kTypeEnforcement = QStringLiteral("اجرائيات");
inline const QString kTypeTender = QStringLiteral("شركت در مناقصه");
// A separate, shorter text, not a prefix test: a value equal to this one is not equal to
// kTypePrepayment, so code that treats both as one type has to name both.
inline const QString kTypePrepaymentShort = QStringLiteral("پيش پ");
inline const QString kTypeContract = QStringLiteral("قرارداد");
inline const QString kComment1 = QStringLiteral("تامين اعتبار شد");
inline const QString kComment2 = QStringLiteral("فاقد اعتبار ميباشد");
inline const QString kComment3 = QStringLiteral("اجرائيات دارد");
inline const QString kComment4 = QStringLiteral("اسناد منفي دارد");
inline const QString kComment5 = QStringLiteral("تشكيل پرونده - بايگاني");
inline const QString kComment6 = QStringLiteral("ثبت موافقتنامه");
inline const QString kComment7 = QStringLiteral("ثبت اصلاحيه موافقتنامه");
inline const QString kComment8 = QStringLiteral("فاقد تخصيص");
inline const QString kComment9 = QStringLiteral("فاقد نقدينگي");
inline const QString kComment10 = QStringLiteral("فاقد پرونده");
inline const QString kColRow = QStringLiteral("رديف");
// Used twice in the tracking window, as the heading of `sherkat` and as the label of the payee box
// in the filter bar. The remittance, comment and short contract headings are shared in the same
// way, so a new wording shows in both places.
inline const QString kColPayee = QStringLiteral("گيرنده وجه");
inline const QString kColSource = QStringLiteral("منبع");
inline const QString kColType = QStringLiteral("نوع سند");
inline const QString kColRemittance = QStringLiteral("حواله");
inline const QString kColYear = QStringLiteral("سال");
inline const QString kColPaymentDate = QStringLiteral("تاريخ پرداخت");
inline const QString kColComment = QStringLiteral("توضيحات");
// In menu captions the ampersand is not shown; it makes the next letter the access key. Entries of
// one menu may share a letter, as kMenuEditCompany and kMenuEditType do with noon; the key then
// moves between them instead of running one at once.
inline const QString kMenuEditContract = QStringLiteral("&قرارداد");
inline const QString kMenuEditSource = QStringLiteral("&منبع اعتباری");
inline const QString kMenuEditCompany = QStringLiteral("&نام شركت");
inline const QString kMenuEditType = QStringLiteral("&نوع سند");
// The space at the end belongs to the text. kAccept, kYearLabel, kMenuExit and kTreasuryBonds end
// in one too, and an equality test against a trimmed copy of them fails.
inline const QString kHandOffNotEntered = QStringLiteral("قبل از تائيد واحد بايد ورود به واحد ثبت شود ");
inline const QString kRangePanelTitle = QStringLiteral("لطفا بازه زماني را مشخص كنيد");
inline const QString kAccept = QStringLiteral("قبول ");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kMenuFilter = QStringLiteral("&فيلتر سازي");
inline const QString kFilterBarTitle = QStringLiteral("فيلتر سازي براساس :");
inline const QString kMenuNewDocument = QStringLiteral("&ورود گيرنده وجه");
inline const QString kNewDocumentTitle = QStringLiteral("لطفا گيرنده وجه را وارد كنيد");
inline const QString kPayeeLabel = QStringLiteral("گيرنده وجه :");
// Here the colon stands before the words, in kPayeeLabel after them. A colon has no direction of
// its own in mixed-direction text, so its place in the string and the direction of the widget
// decide together on which side it is drawn. Bringing the labels to one pattern would move it.
inline const QString kTypeLabel = QStringLiteral(": نوع سند");
inline const QString kNumberLabel = QStringLiteral(": شماره");
inline const QString kYearLabel = QStringLiteral(":سال ");
inline const QString kContractLabel = QStringLiteral(": قرارداد");
inline const QString kCommentLabel = QStringLiteral("توضيحات :");
inline const QString kMenuEnter = QStringLiteral("&ورود به واحد ها");
inline const QString kEnterBeforeReview = QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد رسيدگي رسيده باشد");
inline const QString kMenuApprove = QStringLiteral("&تائيد واحد ها");
inline const QString kApproveBeforeEnter = QStringLiteral("قبل از تائيد بايد ورود به واحد ثبت شود");
inline const QString kMenuWarning = QStringLiteral("&اخطار در واحد ها");
inline const QString kWarningPreviousNotApproved = QStringLiteral("واحد قبل تائيد نشده است");
inline const QString kWarningBeforeEnter = QStringLiteral("براي اخطار در واحد اول بايد ورود به واحد ثبت شود");
inline const QString kWarningNextApproved =
    QStringLiteral("حواله در واحد بعدي تائيد شده است . شما قادر به اخطار در واحد نيستيد");
inline const QString kWarningReasonTitle = QStringLiteral("علت توقف و مشكل حواله");
// Prompts for `tozihat` on two paths: the reason asked after a warning and the comment edit of the
// menu. Both replace the whole column value.
inline const QString kCommentPrompt = QStringLiteral(": توضيحات");
inline const QString kMenuReturn = QStringLiteral("&بازگشت سند");
inline const QString kReturnRefused = QStringLiteral("سند در واحد بعدي قرار گرفته است قابل بازگشت از واحد شما نميباشد");
inline const QString kMenuClear = QStringLiteral("&خالي كردن فيلدها");
inline const QString kTreasuryBonds = QStringLiteral("اسناد خزانه ");
inline const QString kPmsEnterBeforeCheque =
    QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد صدور چك رسيده باشد");
inline const QString kMenuEdit = QStringLiteral("&ويرايش");
inline const QString kMenuEditRemittance = QStringLiteral("&حواله");
inline const QString kEditRemittanceTitle = QStringLiteral("ويرايش شماره حواله");
inline const QString kEditRemittancePrompt = QStringLiteral(": شماره حواله");
inline const QString kMenuEditDate = QStringLiteral("&تاريخ");
inline const QString kEditDateTitle = QStringLiteral("ويرايش تاريخ");
inline const QString kEditDatePrompt = QStringLiteral(": تاريخ");
inline const QString kMenuEditComment = QStringLiteral("&توضيحات");
inline const QString kEditCommentTitle = QStringLiteral("ويرايش توضيحات");
inline const QString kMenuRefresh = QStringLiteral("&بروز رساني");
inline const QString kMenuDelete = QStringLiteral("&حذف ركورد");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد از زيرفرم حذف شود ؟");
// Not the same string as kMenuEdit without its ampersand: this one has the Persian yeh, that one
// the Arabic yeh.
inline const QString kRawEditButton = QStringLiteral("ویرایش");
inline const QString kCodeTitle = QStringLiteral("رمز عبور را وارد كنيد");
inline const QString kCodePrompt = QStringLiteral(": رمز عبور");
inline const QString kMenuExit = QStringLiteral("&خروج ");
// Yes stores the pending change and No drops it; after either answer the window goes on closing,
// unless the storing fails.
inline const QString kLeaveQuestion = QStringLiteral("آيا تغييرات ثبت شود ؟");
inline const QString kCompanyCodeColumn = QStringLiteral("کد");
inline const QString kCompanyNameColumn = QStringLiteral("نام شركت");
// Differs from kCompanyCodeColumn in two ways that are hard to see: the Arabic kaf (ك) in place of
// the Persian one (ک), and a space at the end.
inline const QString kCompanyCodeLabel = QStringLiteral("كد ");
// The ampersand makes E the access key of the button. Naming Enter in the caption does not bind
// the Enter key itself.
inline const QString kCompanyAccept = QStringLiteral("قبول &Enter");
inline const QString kCompanyCancel = QStringLiteral("انصراف &Esc");
// The kRaw headings have the Persian yeh where the kCol headings above have the Arabic one, so
// this text and kColRow are not equal.
inline const QString kRawColRow = QStringLiteral("ردیف");
inline const QString kRawColPayee = QStringLiteral("گیرنده وجه");
inline const QString kRawColContract = QStringLiteral("شماره قرارداد");
inline const QString kRawColRemittance = QStringLiteral("شماره حواله");
inline const QString kRawColDate = QStringLiteral("تاریخ");
inline const QString kRawSave = QStringLiteral("ثبت");
inline const QString kRawSaved = QStringLiteral("ثبت با موفقیت انجام شد");
inline const QString kRawDelete = QStringLiteral("حذف");
inline const QString kRawDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
inline const QString kRawExit = QStringLiteral("خروج");
// Copied from a constant above, as is the next one. Both must stay below their source, because
// these objects are initialised in the order they are written and a copy taken earlier would be
// empty.
inline const QString kColContractShort = kTypeContract;
inline const QString kCompaniesFilterName = kCompanyNameColumn;
// Our own: shown when an edition without tracking asks for the tracking database.
inline const QString kNoTrackingDatabase = QStringLiteral("پایگاه داده پیگیری اسناد در این نسخه در دسترس نیست");

} // namespace vartash::expenses::tracking_texts
