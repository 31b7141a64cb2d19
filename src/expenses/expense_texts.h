// The texts of the expense windows, exactly as the users know them.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vartash::expenses::texts {

// Inline makes each constant one object shared by the files that include this header.
// QStringLiteral builds the characters into the program, so copying a caption shares them until a
// copy is changed.
inline const QString kBrowserCaption = QStringLiteral("ثبت هزينه");
// Stores a space and a colon after the words, while `kColProject` has the same words without them,
// so the two never compare equal.
inline const QString kProjectLabel = QStringLiteral("شماره پروژه :");
inline const QString kSourceLabel = QStringLiteral("منبع :");
inline const QString kContractLabel = QStringLiteral("قرارداد");
inline const QString kPlanLabel = QStringLiteral("شماره طرح :");
inline const QString kCountyLabel = QStringLiteral("شهرستان");
inline const QString kColProject = QStringLiteral("شماره پروژه");
inline const QString kColChapter = QStringLiteral("فصل");
inline const QString kColContractCode = QStringLiteral("كد ق");
inline const QString kColDate = QStringLiteral("تاريخ");
inline const QString kColAmount = QStringLiteral("مبلغ");
// Spelled with the Persian kaf, while `kColContractCode` and `kColExpenseCode` use the Arabic one.
// The letters look alike but are different characters, so a search for one form doesn't find the
// other.
inline const QString kColCode = QStringLiteral("کد");
inline const QString kColHeading = QStringLiteral("سرفصل");
inline const QString kColDocument = QStringLiteral("شماره سند");
inline const QString kColPaymentType = QStringLiteral("نوع پرداخت");
inline const QString kColReference = QStringLiteral("خ شمول");
inline const QString kColStatement = QStringLiteral("وضعيت");
inline const QString kColRemittance = QStringLiteral("حواله");
inline const QString kColExpenseCode = QStringLiteral("كد هزينه");
inline const QString kColExpenseTitle = QStringLiteral("عنوان هزينه");
inline const QString kColDescription = QStringLiteral("شرح");
// The six bulk-change labels read on from one another: contract number, from date, until, from
// source, change to plan number, and source. The last starts with "and" and makes sense only after
// the new plan's label, so a form has to keep these two in this order.
inline const QString kBulkContract = QStringLiteral("شماره قرارداد :");
inline const QString kBulkFromDate = QStringLiteral("از تاريخ :");
inline const QString kBulkToDate = QStringLiteral("لغايت :");
inline const QString kBulkFromSource = QStringLiteral("از منبع :");
inline const QString kBulkNewPlan = QStringLiteral("تبديل شود به شماره طرح :");
inline const QString kBulkToSource = QStringLiteral("و منبع :");
inline const QString kAccept = QStringLiteral("قبول");
inline const QString kCancel = QStringLiteral("انصراف");
// This caption and the next both say "operations" and differ only in the key they name, F5 for a
// new line and F4 for editing. The key is plain text here: Qt binds no function key from a
// caption, so a changed shortcut needs its caption changed too.
inline const QString kNewLineButton = QStringLiteral(" عمليات  F5");
inline const QString kEditButton = QStringLiteral(" عمليات  F4");
inline const QString kNewPage = QStringLiteral("صفحه جديد");
inline const QString kRefresh = QStringLiteral("بروزرساني");
inline const QString kSearchButton = QStringLiteral("جستجو  F9");
inline const QString kContractsButton = QStringLiteral("قراردادها");
inline const QString kReportsButton = QStringLiteral("گزارشات ");
inline const QString kNotesButton = QStringLiteral("پبام");
inline const QString kCoversButton = QStringLiteral("روكش حواله پرداختي");
// The expense-coding editor's button; the caption of its entry in the main window, without the access key.
inline const QString kExpenseCodingButton = QStringLiteral("كد بندي هزينه");
inline const QString kExitButton = QStringLiteral("خروج Esc");
inline const QString kMenuEdit = QStringLiteral("&ويرايش");
inline const QString kMenuNewLine = QStringLiteral("&ركورد جديد");
inline const QString kMenuDocumentNumber = QStringLiteral("&ورود شماره سند");
// Reads "yearly analysis by" and is completed by one of the next two captions, by project or by
// contract. `kRowByProject` and `kRowByContract` repeat those words without the ampersand.
inline const QString kMenuYearly = QStringLiteral("&آناليز سنواتي براساس");
inline const QString kMenuYearlyByProject = QStringLiteral("&براساس پروژه");
inline const QString kMenuYearlyByContract = QStringLiteral("&براساس قرارداد");
// In a Qt menu the ampersand makes the letter after it the access key. The sort captions mark the
// same letter, so that key alone doesn't tell them apart. They have to stay above `kLineSorts`,
// which copies them when it is initialised.
inline const QString kSortId = QStringLiteral("&مرتب سازي - ID");
inline const QString kSortProject = QStringLiteral("&مرتب سازي - شماره پروژه");
inline const QString kSortChapter = QStringLiteral("&مرتب سازي - فصل");
inline const QString kSortDate = QStringLiteral("&مرتب سازي - تاريخ");
inline const QString kSortAmount = QStringLiteral("&مرتب سازي - مبلغ");
// "Heading" means the `cod` column in `kLineSorts`, which can be null in a line.
inline const QString kSortHeading = QStringLiteral("&مرتب سازي - سرفصل");
// `kLineSorts` pairs this caption with `sorat_vazyat`, whereas `ExpenseLine::fromRecord` fills
// `document` from `sharh`.
inline const QString kSortDocument = QStringLiteral("&مرتب سازي - شماره سند");
inline const QString kSortRemittance = QStringLiteral("&مرتب سازي - حواله");
// The sort orders the expense lines' grid menus offer, caption and column, in menu order (browser and search).
inline const QList<QPair<QString, QString>> kLineSorts = {{kSortId, QStringLiteral("ID")},
                                                          {kSortProject, QStringLiteral("proje")},
                                                          {kSortChapter, QStringLiteral("riz_fasl")},
                                                          {kSortDate, QStringLiteral("tarikh")},
                                                          {kSortAmount, QStringLiteral("mablag")},
                                                          {kSortHeading, QStringLiteral("cod")},
                                                          {kSortDocument, QStringLiteral("sorat_vazyat")},
                                                          {kSortRemittance, QStringLiteral("havala")}};
inline const QString kSearch = QStringLiteral("جستجو");
inline const QString kBack = QStringLiteral("بازگشت");
inline const QString kMenuDelete = QStringLiteral("&حذف ركورد");
inline const QString kMenuBulkChange = QStringLiteral("&تبدیل شماره طرح");
// Unlike `kMenuDelete`, the four window captions from here on hold no ampersand and so set no
// access key.
inline const QString kWindowDelete = QStringLiteral("حذف");
inline const QString kWindowNew = QStringLiteral("ايجاد");
inline const QString kWindowExit = QStringLiteral("خروج");
inline const QString kWindowNextField = QStringLiteral("فيلد بعد");
inline const QString kPrint = QStringLiteral("چاپ");
inline const QString kCoverContractual = QStringLiteral("&روكش حواله پيماني");
inline const QString kCoverTrust = QStringLiteral("روكش حواله اماني&");
inline const QString kCoverTemporary = QStringLiteral("روكش حواله موقت&");
inline const QString kReportPaymentDetail = QStringLiteral("&گزارش ريز پرداختي پروژه");
inline const QString kReportDepositRefund = QStringLiteral("&برگ استرداد سپرده");
inline const QString kReportByChapter = QStringLiteral("&نماينده جذب بريز فصل");
inline const QString kNoSuchRecord = QStringLiteral("چنين رکوردي موجود نمي باشد");
// Reads "Article 48 of the contract", and the next text is the same but for the number 46, so
// mixing up the two names would show a plausible but different article.
inline const QString kArticle48 = QStringLiteral("ماده48 پيمان");
inline const QString kArticle46 = QStringLiteral("ماده46 پيمان");
// The contract's status belongs between this text and the suffix. The gap before the status comes
// from the trailing spaces here; the suffix starts with no space of its own.
inline const QString kContractStatusPrefix = QStringLiteral("وضعیت قرارداد   ");
inline const QString kContractStatusSuffix = QStringLiteral("میباشد");
inline const QString kNoSuchContract = QStringLiteral("چنين قراردادي وجود ندارد");
inline const QString kAdministrator = QStringLiteral("مدير سيستم");
// Asks for the project number and the source, while the next message asks for the plan number and
// the source. The sentences are otherwise nearly identical, so choose by the field that is
// required.
inline const QString kEnterProjectAndSource = QStringLiteral("لطفا شماره پروژه و منبع را وارد كنيد");
inline const QString kEnterPlanAndSource = QStringLiteral("لطفا شماره طرح و منبع را وارد كنيد !");
inline const QString kCodeCaption = QStringLiteral("رمز عبور را وارد كنيد");
// The colon is stored before the words, as in `kDocumentPrompt`, while the field labels store it
// after them. With right-to-left text, moving it can change the side on which it is drawn.
inline const QString kCodePrompt = QStringLiteral(": رمز عبور");
// Speaks of removing the record from the subform, while `kDeleteNoteQuestion` asks about the
// current record, so the two questions are not interchangeable.
inline const QString kDeleteLineQuestion = QStringLiteral("آيا رکورد از زيرفرم حذف شود ؟");
inline const QString kDocumentCaption = QStringLiteral("شماره سند را وارد كنيد");
inline const QString kDocumentPrompt = QStringLiteral(": شماره سند");
inline const QString kEnterBulkInput = QStringLiteral("اطلاعات ورودی را وارد کنید");
inline const QString kBulkChanged = QStringLiteral("اطلاعات با موفقیت تغییر یافت");
// Says that the data for linking to the cover is incomplete and sends the user to the main menu to
// open it there, so the wording holds only while the main menu offers that way in.
inline const QString kCoverIncomplete =
    QStringLiteral("اطلاعات براي اتصال به روكش ناقص ميباشند جهت ورود به روكش از منوي اصلي وارد شويد");
inline const QString kProgramTitle = QStringLiteral("ورتاش");
inline const QString kPleaseWaitNotice = QStringLiteral("... لطفا چند لحظه صبر كنيد ");
// The five balance headings run credit, allocation, received, paid and remaining. The last one
// says "remaining of the credit", so a figure under it has to be measured against the credit, not
// the allocation.
inline const QString kColCredit = QStringLiteral("اعتبار");
inline const QString kColAllocation = QStringLiteral("تخصيص");
inline const QString kColReceived = QStringLiteral("دريافتي");
inline const QString kColPaid = QStringLiteral("پرداختي ");
inline const QString kColRemaining = QStringLiteral("مانده از اعتبار");
// The rows go from wide to narrow twice, the whole plan and one chapter of it, then the whole
// project and one chapter of it. The fifth covers previous years within the chapter.
inline const QString kRowPlan = QStringLiteral("وضعيت كلي طرح :");
inline const QString kRowPlanChapter = QStringLiteral("يك فصل طرح :");
inline const QString kRowProject = QStringLiteral("وضعيت كلي پروژه:");
inline const QString kRowProjectChapter = QStringLiteral("يك فصل پروژه :");
inline const QString kRowPreviousYears = QStringLiteral("سنوات در فصل :");
// The trailing space is part of this heading and of the next, so a lookup by heading text must
// include it.
inline const QString kColContractTotal = QStringLiteral("جمع كل پيمان ");
inline const QString kColContractRemaining = QStringLiteral("مانده از قرارداد ");
inline const QString kRowByContract = QStringLiteral("براساس قرارداد");
inline const QString kRowByProject = QStringLiteral("براساس پروژه");
inline const QString kPettyCashBalanceCaption = QStringLiteral("مانده تنخواه");
inline const QString kPettyCashProject = QStringLiteral("پروژه :");
inline const QString kNotesCaption = QStringLiteral("پيام");
inline const QString kWarningHeading = QStringLiteral("اخطار");
inline const QString kWarningProject = QStringLiteral("پروژه ");
// `checkFlaggedParties` passes this text or the next as the warning's kind, so the wording reaches
// the user as it stands: "relating to the company" or "relating to the contractor".
inline const QString kPartyCompany = QStringLiteral("مربوط به شركت");
inline const QString kPartyContractor = QStringLiteral("مربوط به پيمانكار");
// The notes captions name F5 for new, F6 for edit, F2 for save and F7 for delete. Editing is F4 in
// the browser's caption, so the two sets can't be shared.
inline const QString kNotesNew = QStringLiteral("جديد F5");
inline const QString kNotesEdit = QStringLiteral("ويرايش F6");
inline const QString kNotesSave = QStringLiteral(" ثبت  F2");
inline const QString kNotesDelete = QStringLiteral("حذف F7");
inline const QString kDeleteNoteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
inline const QString kColProjectTitle = QStringLiteral("عنوان پروژه");
// Says that the project isn't registered in the project agreement entry, which is narrower than
// `kNoSuchRecord`.
inline const QString kNoCreditRowPlan = QStringLiteral("چنين پروژه اي در ثبت موافقتنامه پروژه ثبت نشده است");
// Texts of this program's own, for cases the office's screens never reached.
inline const QString kBulkCannotLeave = QStringLiteral("طرح و منبع جدید با طرح و منبع فعلی یکی است؛ تغییری انجام نشد");

} // namespace vartash::expenses::texts
