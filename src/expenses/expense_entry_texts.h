// The texts of the expense entry window, exactly as the users know them.
#pragma once

#include <QString>
#include <QStringList>

namespace vartash::expenses::entry_texts {

// The wordings mix Arabic yeh and kaf (ي ك) with Persian ones (ی ک), sometimes within one string.
// QString compares code units, so two texts that look alike on screen can be unequal. Retyping a
// text on another keyboard layout or normalising the file changes its value, and leading, trailing
// and double spaces are part of it too.
inline const QString kEntryCaption = QStringLiteral("عمليات");
// The colon is the first character, so its side depends on the paragraph direction: left to right
// it is drawn left of the word, where a Persian reader expects it, and right to left it lands in
// front of the word.
inline const QString kChapterLabel = QStringLiteral(": فصل ");
inline const QString kDateLabel = QStringLiteral(": تاريخ ");
inline const QString kHeadingLabel = QStringLiteral(": كد سرفصل");
inline const QString kAmountLabel = QStringLiteral(": مبلغ ");
inline const QString kKharajLabel = QStringLiteral(": خ شمول");
inline const QString kDocumentLabel = QStringLiteral(": شماره سند");
inline const QString kStatementLabel = QStringLiteral(":  صورت وضعيت");
inline const QString kRemittanceLabel = QStringLiteral(": حواله");
inline const QString kRemittanceDateLabel = QStringLiteral(": تاريخ حواله");
inline const QString kCostCodeLabel = QStringLiteral(": كد هزينه");
inline const QString kDescriptionLabel = QStringLiteral(": شرح");
inline const QString kContractLabel = QStringLiteral(": قرارداد");
inline const QString kContractCodeLabel = QStringLiteral("كد ق");
inline const QString kProjectLabel = QStringLiteral("شماره پروژه");
inline const QString kSourceLabel = QStringLiteral("كد منبع");
inline const QString kPlanLabel = QStringLiteral("شماره طرح");
inline const QString kPaymentTypeLabel = QStringLiteral("نوع پرداخت");
inline const QString kSumLabel = QStringLiteral(": جمع ");
// Captions over the columns of the split lines.
inline const QString kSplitCodeCaption = QStringLiteral("كد سرفصل");
inline const QString kSplitTitleCaption = QStringLiteral("عنوان سرفصل");
inline const QString kSplitAmountCaption = QStringLiteral("مبلغ");
inline const QString kTrackingQuestion = QStringLiteral("آيا گيرنده وجه مورد نظر به ليست مانيتور اضافه شود ؟");
// Here the colon comes last, the reverse of the entry field labels, so it follows the word only in
// a right-to-left paragraph. The year label below keeps the colon in front.
inline const QString kPayeeLabel = QStringLiteral("گيرنده وجه :");
inline const QString kTrackingRemittanceLabel = QStringLiteral("حواله :");
inline const QString kDocumentTypeLabel = QStringLiteral("نوع سند :");
inline const QString kTrackingContractLabel = QStringLiteral("قرارداد :");
inline const QString kYearLabel = QStringLiteral(":سال ");
inline const QString kRemarkLabel = QStringLiteral("توضيحات :");
inline const QString kAccept = QStringLiteral("قبول ");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kWarningCaption = QStringLiteral("اخطار");
inline const QString kWarningLine = QStringLiteral("با احتساب اين پرداختي ");
// The rows below are fragments with the figures placed between them. Each row carries its own
// number in its text, so a row shown alone still reads, for example, "3-".
inline const QString kRow1Start = QStringLiteral("1- مبلغ ");
inline const QString kRow1End = QStringLiteral("ريال در كل فصول پروژه منفي شده است");
inline const QString kRow2Start = QStringLiteral("2- مبلغ ");
// Row 2 takes two values: start, amount, middle, chapter, end. The other rows take only an amount
// between start and end.
inline const QString kRow2Middle = QStringLiteral("ريال درفصل ");
inline const QString kRow2End = QStringLiteral("منفي شده است");
inline const QString kRow3Start = QStringLiteral("3- مبلغ ");
inline const QString kRow3End = QStringLiteral("از سقف قرارداد اضافه پرداخت شده است");
inline const QString kRow4Start = QStringLiteral("4- مبلغ ");
// This ending brings its own leading space, while the endings of rows 1 and 3 have none and would
// touch the digits if joined to the amount directly.
inline const QString kRow4End = QStringLiteral(" از سقف قرارداد پروژه منفي شده است");
// The key names in these captions are plain text and bind nothing: without an ampersand Qt derives
// no shortcut from them. A key that is reassigned needs its caption changed as well.
inline const QString kSaveCaption = QStringLiteral("ثبت  F2");
inline const QString kNewCaption = QStringLiteral("ركورد جديد F5");
inline const QString kNextCaption = QStringLiteral("ركورد بعد F3");
inline const QString kPreviousCaption = QStringLiteral("ركورد قبل  F4");
inline const QString kDeleteCaption = QStringLiteral("حذف ركورد F7 ");
inline const QString kExitCaption = QStringLiteral("خروج Esc");
inline const QString kNoSuchChapter = QStringLiteral("چنين فصلي وجود ندارد");
inline const QString kNoSuchHeading = QStringLiteral("چنين سرفصلي وجود ندارد");
inline const QString kNoSuchSplitHeading = QStringLiteral("چنين رکوردي موجود نميباشد");
inline const QString kUnregisteredContract = QStringLiteral("چنين قراردادي ثبت نشده است");
// This text and the next three each name one missing entry of the tracking panel, so the user
// knows which to fill in. The one after them reports a remittance absent from the tracking list,
// not an empty field.
inline const QString kMissingPayee = QStringLiteral("لطفا گيرنده وجه را وارد كنيد");
inline const QString kMissingContract = QStringLiteral("لطفا قرارداد را وارد كنيد");
inline const QString kMissingDocumentType = QStringLiteral("لطفا نوع سند را مشخص كنيد");
inline const QString kMissingYear = QStringLiteral("لطفا سال مالي زا انتخاب كنيد");
inline const QString kMissingTrackingRow = QStringLiteral("حواله مورد نظر در ليست مانيتور موجود نميباشد");
inline const QString kEnterBeforeApproval = QStringLiteral("قبل از تائيد واحد بايد ورود به واحد ثبت شود ");
inline const QString kAnswerTrackingFirst = QStringLiteral("لطفا وضعيت ارسال شركت به مانيتور را مشخص كنيد");
inline const QString kRestrictedRecord = QStringLiteral("سطح دسترسی شما به رکورد محدود است");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد از زيرفرم حذف شود ؟");
// These nine titles are the two of heading 34 followed by those of heading 36, without the
// reduction of the retention guarantee. They are spelled with Persian yeh where the other two
// lists mostly use the Arabic one, so only the seventh equals its counterpart there; looking up
// any other across the lists by plain comparison finds nothing.
inline const QStringList kFirstTitles = {QStringLiteral("تسویه ضمانتنامه پیش پرداخت"),
                                         QStringLiteral("تقلیل ضمانتنامه پیش پرداخت"),
                                         QStringLiteral("تسویه 5% سپرده حسن انجام تعهدات نقدی"),
                                         QStringLiteral("تسویه 5% اول سپرده وجه الضمان"),
                                         QStringLiteral("تسویه 5% دوم سپرده وجه الضمان"),
                                         QStringLiteral("تضمین صورت وضعیت در قبال سپرده"),
                                         QStringLiteral("لاشه ضمانتنامه در قبال سپرده"),
                                         QStringLiteral("تسویه ضمانتنامه وجه الضمان"),
                                         QStringLiteral("سازمان تامین اجتماعی")};
inline const QStringList kTitles34 = {QStringLiteral("تسويه ضمانتنامه پيش پرداخت"),
                                      QStringLiteral("تقليل ضمانتنامه پيش پرداخت")};
// The dots are gaps for the amounts, not place markers: QString::arg would leave them as they are.
inline const QStringList kDescriptions34 = {
    QStringLiteral("لاشه ضمانتنامه پيش پرداخت از مبلغ   ...  به مبلغ  ... ريال تقليل يافت"),
    QStringLiteral("لاشه ضمانتنامه استرداد وجه الضمان از مبلغ  ...  به مبلغ  ...  ريال تقليل يافت")};
// The percent sign in the 5% titles is followed by a space, so QString::arg does not read it as a
// place marker.
inline const QStringList kTitles36 = {
    QStringLiteral("تسويه 5% سپرده حسن انجام تعهدات نقدي"), QStringLiteral("تسويه 5% اول سپرده وجه الضمان"),
    QStringLiteral("تسويه 5% دوم سپرده وجه الضمان"),        QStringLiteral("تقلیل ضمانتنامه استرداد وجه الضمان"),
    QStringLiteral("تضمين صورت وضعيت در قبال سپرده"),       QStringLiteral("لاشه ضمانتنامه در قبال سپرده"),
    QStringLiteral("تسويه ضمانتنامه وجه الضمان"),           QStringLiteral("سازمان تامين اجتماعي")};
// Only the wordings for heading 36 that need no setting are here. The deposit wording stands apart
// at the end because its account number has to be filled in for %1.
inline const QStringList kDescriptions36Fixed = {
    QStringLiteral("لاشه ضمانتنامه پیش پرداخت از مبلغ  ...  ریال به مبلغ  ...  ریال تقلیل یافت"),
    QStringLiteral("اجرائیه شماره ...  به مبلغ ...  ریال کسر گردید")};
// The order is payee, contract, remittance, year, date. Header labels are assigned by position, so
// moving a caption means moving the cells of its column too.
inline const QStringList kTrackingColumns = {QStringLiteral("گيرنده وجه"), QStringLiteral("قرارداد"),
                                             QStringLiteral("حواله"), QStringLiteral("سال"), QStringLiteral("تاريخ")};
// Names no field, unlike the tracking panel's messages, so the user is not told which entry is
// missing.
inline const QString kIncompleteLine = QStringLiteral("لطفا اطلاعات را كامل كنيد");
// A split line whose heading code is not a number: nothing of the payment is saved. %1 the line, %2 the text.
inline const QString kSplitCodeRefused = QStringLiteral("كد سرفصل سطر %1 («%2») عدد نيست؛ پرداخت ثبت نشد");
// A split line whose amount cannot be taken exactly. %1 the line, %2 the text, %3 why.
inline const QString kSplitAmountRefused = QStringLiteral("مبلغ سطر %1 («%2») پذيرفته نشد؛ %3. پرداخت ثبت نشد");
// A split line's amount box named in messages, as the refusal above names it. %1 the line.
inline const QString kSplitAmountName = QStringLiteral("مبلغ سطر %1");

// The deposit wording offered for heading 36, naming the social-security organisation's current account. %1 the account.
inline const QString kSocialSecurityDeposit = QStringLiteral("واريز به حساب جاري شماره %1 سازمان تامين اجتماعي");

} // namespace vartash::expenses::entry_texts
