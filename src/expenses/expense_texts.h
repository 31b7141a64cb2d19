// The texts of the expense windows, exactly as the users know them.
#pragma once

#include <QString>

namespace vartash::expenses::texts {

inline QString browserCaption() {
    return QStringLiteral("ثبت هزينه");
}
inline QString projectLabel() {
    return QStringLiteral("شماره پروژه :");
}
inline QString sourceLabel() {
    return QStringLiteral("منبع :");
}
inline QString contractLabel() {
    return QStringLiteral("قرارداد");
}
inline QString planLabel() {
    return QStringLiteral("شماره طرح :");
}
inline QString countyLabel() {
    return QStringLiteral("شهرستان");
}
inline QString colProject() {
    return QStringLiteral("شماره پروژه");
}
inline QString colChapter() {
    return QStringLiteral("فصل");
}
inline QString colContractCode() {
    return QStringLiteral("كد ق");
}
inline QString colDate() {
    return QStringLiteral("تاريخ");
}
inline QString colAmount() {
    return QStringLiteral("مبلغ");
}
inline QString colCode() {
    return QStringLiteral("کد");
}
inline QString colHeading() {
    return QStringLiteral("سرفصل");
}
inline QString colDocument() {
    return QStringLiteral("شماره سند");
}
inline QString colPaymentType() {
    return QStringLiteral("نوع پرداخت");
}
inline QString colReference() {
    return QStringLiteral("خ شمول");
}
inline QString colStatement() {
    return QStringLiteral("وضعيت");
}
inline QString colRemittance() {
    return QStringLiteral("حواله");
}
inline QString colExpenseCode() {
    return QStringLiteral("كد هزينه");
}
inline QString colExpenseTitle() {
    return QStringLiteral("عنوان هزينه");
}
inline QString colDescription() {
    return QStringLiteral("شرح");
}
inline QString bulkContract() {
    return QStringLiteral("شماره قرارداد :");
}
inline QString bulkFromDate() {
    return QStringLiteral("از تاريخ :");
}
inline QString bulkToDate() {
    return QStringLiteral("لغايت :");
}
inline QString bulkFromSource() {
    return QStringLiteral("از منبع :");
}
inline QString bulkNewPlan() {
    return QStringLiteral("تبديل شود به شماره طرح :");
}
inline QString bulkToSource() {
    return QStringLiteral("و منبع :");
}
inline QString accept() {
    return QStringLiteral("قبول");
}
inline QString cancel() {
    return QStringLiteral("انصراف");
}
inline QString newLineButton() {
    return QStringLiteral(" عمليات  F5");
}
inline QString editButton() {
    return QStringLiteral(" عمليات  F4");
}
inline QString newPage() {
    return QStringLiteral("صفحه جديد");
}
inline QString refresh() {
    return QStringLiteral("بروزرساني");
}
inline QString searchButton() {
    return QStringLiteral("جستجو  F9");
}
inline QString contractsButton() {
    return QStringLiteral("قراردادها");
}
inline QString reportsButton() {
    return QStringLiteral("گزارشات ");
}
inline QString notesButton() {
    return QStringLiteral("پبام");
}
inline QString coversButton() {
    return QStringLiteral("روكش حواله پرداختي");
}
// The expense-coding editor's button; the caption of its entry in the main window, without the access key.
inline QString expenseCodingButton() {
    return QStringLiteral("كد بندي هزينه");
}
inline QString exitButton() {
    return QStringLiteral("خروج Esc");
}
inline QString menuEdit() {
    return QStringLiteral("&ويرايش");
}
inline QString menuNewLine() {
    return QStringLiteral("&ركورد جديد");
}
inline QString menuDocumentNumber() {
    return QStringLiteral("&ورود شماره سند");
}
inline QString menuYearly() {
    return QStringLiteral("&آناليز سنواتي براساس");
}
inline QString menuYearlyByProject() {
    return QStringLiteral("&براساس پروژه");
}
inline QString menuYearlyByContract() {
    return QStringLiteral("&براساس قرارداد");
}
inline QString sortId() {
    return QStringLiteral("&مرتب سازي - ID");
}
inline QString sortProject() {
    return QStringLiteral("&مرتب سازي - شماره پروژه");
}
inline QString sortChapter() {
    return QStringLiteral("&مرتب سازي - فصل");
}
inline QString sortDate() {
    return QStringLiteral("&مرتب سازي - تاريخ");
}
inline QString sortAmount() {
    return QStringLiteral("&مرتب سازي - مبلغ");
}
inline QString sortHeading() {
    return QStringLiteral("&مرتب سازي - سرفصل");
}
inline QString sortDocument() {
    return QStringLiteral("&مرتب سازي - شماره سند");
}
inline QString sortRemittance() {
    return QStringLiteral("&مرتب سازي - حواله");
}
inline QString search() {
    return QStringLiteral("جستجو");
}
inline QString back() {
    return QStringLiteral("بازگشت");
}
inline QString menuDelete() {
    return QStringLiteral("&حذف ركورد");
}
inline QString menuBulkChange() {
    return QStringLiteral("&تبدیل شماره طرح");
}
inline QString windowDelete() {
    return QStringLiteral("حذف");
}
inline QString windowNew() {
    return QStringLiteral("ايجاد");
}
inline QString windowExit() {
    return QStringLiteral("خروج");
}
inline QString windowNextField() {
    return QStringLiteral("فيلد بعد");
}
inline QString print() {
    return QStringLiteral("چاپ");
}
inline QString coverContractual() {
    return QStringLiteral("&روكش حواله پيماني");
}
inline QString coverTrust() {
    return QStringLiteral("روكش حواله اماني&");
}
inline QString coverTemporary() {
    return QStringLiteral("روكش حواله موقت&");
}
inline QString reportPaymentDetail() {
    return QStringLiteral("&گزارش ريز پرداختي پروژه");
}
inline QString reportDepositRefund() {
    return QStringLiteral("&برگ استرداد سپرده");
}
inline QString reportByChapter() {
    return QStringLiteral("&نماينده جذب بريز فصل");
}
inline QString noSuchRecord() {
    return QStringLiteral("چنين رکوردي موجود نمي باشد");
}
inline QString article48() {
    return QStringLiteral("ماده48 پيمان");
}
inline QString article46() {
    return QStringLiteral("ماده46 پيمان");
}
inline QString contractStatusPrefix() {
    return QStringLiteral("وضعیت قرارداد   ");
}
inline QString contractStatusSuffix() {
    return QStringLiteral("میباشد");
}
inline QString noSuchContract() {
    return QStringLiteral("چنين قراردادي وجود ندارد");
}
inline QString administrator() {
    return QStringLiteral("مدير سيستم");
}
inline QString enterProjectAndSource() {
    return QStringLiteral("لطفا شماره پروژه و منبع را وارد كنيد");
}
inline QString enterPlanAndSource() {
    return QStringLiteral("لطفا شماره طرح و منبع را وارد كنيد !");
}
inline QString codeCaption() {
    return QStringLiteral("رمز عبور را وارد كنيد");
}
inline QString codePrompt() {
    return QStringLiteral(": رمز عبور");
}
inline QString deleteLineQuestion() {
    return QStringLiteral("آيا رکورد از زيرفرم حذف شود ؟");
}
inline QString documentCaption() {
    return QStringLiteral("شماره سند را وارد كنيد");
}
inline QString documentPrompt() {
    return QStringLiteral(": شماره سند");
}
inline QString enterBulkInput() {
    return QStringLiteral("اطلاعات ورودی را وارد کنید");
}
inline QString bulkChanged() {
    return QStringLiteral("اطلاعات با موفقیت تغییر یافت");
}
inline QString coverIncomplete() {
    return QStringLiteral("اطلاعات براي اتصال به روكش ناقص ميباشند جهت ورود به روكش از منوي اصلي وارد شويد");
}
inline QString programTitle() {
    return QStringLiteral("ورتاش");
}
inline QString pleaseWaitNotice() {
    return QStringLiteral("... لطفا چند لحظه صبر كنيد ");
}
inline QString colCredit() {
    return QStringLiteral("اعتبار");
}
inline QString colAllocation() {
    return QStringLiteral("تخصيص");
}
inline QString colReceived() {
    return QStringLiteral("دريافتي");
}
inline QString colPaid() {
    return QStringLiteral("پرداختي ");
}
inline QString colRemaining() {
    return QStringLiteral("مانده از اعتبار");
}
inline QString rowPlan() {
    return QStringLiteral("وضعيت كلي طرح :");
}
inline QString rowPlanChapter() {
    return QStringLiteral("يك فصل طرح :");
}
inline QString rowProject() {
    return QStringLiteral("وضعيت كلي پروژه:");
}
inline QString rowProjectChapter() {
    return QStringLiteral("يك فصل پروژه :");
}
inline QString rowPreviousYears() {
    return QStringLiteral("سنوات در فصل :");
}
inline QString colContractTotal() {
    return QStringLiteral("جمع كل پيمان ");
}
inline QString colContractRemaining() {
    return QStringLiteral("مانده از قرارداد ");
}
inline QString rowByContract() {
    return QStringLiteral("براساس قرارداد");
}
inline QString rowByProject() {
    return QStringLiteral("براساس پروژه");
}
inline QString pettyCashCaption() {
    return QStringLiteral("مانده تنخواه");
}
inline QString pettyCashProject() {
    return QStringLiteral("پروژه :");
}
inline QString notesCaption() {
    return QStringLiteral("پيام");
}
inline QString warningHeading() {
    return QStringLiteral("اخطار");
}
inline QString warningProject() {
    return QStringLiteral("پروژه ");
}
inline QString partyCompany() {
    return QStringLiteral("مربوط به شركت");
}
inline QString partyContractor() {
    return QStringLiteral("مربوط به پيمانكار");
}
inline QString notesNew() {
    return QStringLiteral("جديد F5");
}
inline QString notesEdit() {
    return QStringLiteral("ويرايش F6");
}
inline QString notesSave() {
    return QStringLiteral(" ثبت  F2");
}
inline QString notesDelete() {
    return QStringLiteral("حذف F7");
}
inline QString deleteNoteQuestion() {
    return QStringLiteral("آيا رکورد فعلي حذف شود ؟");
}
inline QString colProjectTitle() {
    return QStringLiteral("عنوان پروژه");
}
inline QString noCreditRowPlan() {
    return QStringLiteral("چنين پروژه اي در ثبت موافقتنامه پروژه ثبت نشده است");
}
// Texts of this program's own, for cases the office's screens never reached.
inline QString bulkCannotLeave() {
    return QStringLiteral("طرح و منبع جدید با طرح و منبع فعلی یکی است؛ تغییری انجام نشد");
}

} // namespace vartash::expenses::texts
