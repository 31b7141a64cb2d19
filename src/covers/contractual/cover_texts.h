/*
 * Supplies the Persian texts of the cover window and its print dialog as shared constants, with
 * two tables that go from a database column name to a text. The computations use them too:
 * columnCaption in cover_sheet.cpp looks in kColumnLabels, then trims blanks and a closing colon,
 * and CoverSheet::source starts with kPrintCaption. Several texts are stored twice, as a constant
 * and as a table entry, and the two copies do not follow each other. Arabic and Persian forms of
 * yeh and kaf both occur, so a search typed with one form misses texts written with the other.
 */
#pragma once
// The texts of the contractual cover window as the office knows them, copied code point by code point (the
// letter forms, blanks and typos count).
#include <QHash>
#include <QString>

namespace vartash::covers::texts {

// The blank at the end belongs to the text, so an exact comparison with the bare word fails.
inline const QString kAccept = QStringLiteral("قبول ");
// The same word is the label of mablagh_1_havale in kColumnLabels. As it does not tell one amount
// box from another, kAmountNames gives that column a longer name for messages.
inline const QString kAmount = QStringLiteral("مبلغ");
inline const QString kAnalysisCommand = QStringLiteral("آناليز سنواتي");
// Differs from kAtLast only in its first word, first against last; the second half is also kept
// alone in kNoOtherRecord.
inline const QString kAtFirst = QStringLiteral("اولين رکورد ! رکورد ديگري وجود ندارد");
inline const QString kAtLast = QStringLiteral("آخرين رکورد ! رکورد ديگري وجود ندارد");
inline const QString kBondCaption = QStringLiteral("مبلغ سپرده نزد خزانه را وارد کنید");
// The colon is stored before the words. In a left-to-right paragraph it then appears at the left
// end, where a Persian reader expects it after the words; in a right-to-left paragraph it would
// come before them. kCodePrompt and kInsuranceBondPrompt are built the same way.
inline const QString kBondPrompt = QStringLiteral(": مبلغ سپرده");
// Takes two arguments: %1 is the amount inside the quotation marks and %2 the words after the
// semicolon. Passing both in one arg(a, b) call keeps a "%2" inside the first argument from being
// replaced by the second.
inline const QString kBondRefused = QStringLiteral("مبلغ «%1» پذيرفته نشد؛ %2");
inline const QString kBondsColumn = QStringLiteral("اسناد خزانه");
// The label of shobe in kColumnLabels has the same words; change both to keep them alike.
inline const QString kBranchLabel = QStringLiteral("شعبه تامين اجتماعي");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kCashColumn = QStringLiteral("نقدی");
inline const QString kClearanceCommand = QStringLiteral("مفاصا حساب");
inline const QString kCodeCaption = QStringLiteral("رمز عبور را وارد كنيد");
inline const QString kCodePrompt = QStringLiteral(": رمز عبور");
// Says that no such contract exists. The next two constants and kContractNotRecorded say that it
// is not registered, each with its own wording or punctuation, so they are not interchangeable
// where the exact text counts.
inline const QString kContractMissing = QStringLiteral("چنين قراردادي موجود نمي باشد");
// The exclamation mark is stored at the start here but at the end in kContractNotRegistered.
inline const QString kContractNotFound = QStringLiteral("! چنين قراردادي ثبت نشده است");
inline const QString kContractNotRegistered = QStringLiteral("چنين قراردادي در ثبت قراردادها ثبت نشده است !");
inline const QString kContractScope = QStringLiteral("قرارداد");
inline const QString kContractsCommand = QStringLiteral("قراردادها");
// This is the label of alal_jary, not of alahesab_jary, which has its own entry in kColumnLabels.
// columnCaption removes the blank at the end before a refusal shows it.
inline const QString kCurrentOnAccountLabel = QStringLiteral("علي الحساب سال جاري ");
// Equal to the label of tarikh in kColumnLabels, colon included.
inline const QString kDateLabel = QStringLiteral("تاريخ :");
inline const QString kDateTooLong = QStringLiteral("تعداد اعداد زيادتر از استاندارد تاريخ مي باشد");
inline const QString kDeductionsCommand = QStringLiteral("کسورات");
inline const QString kDeductionsPanel = QStringLiteral("اطلاعات کسورات");
// The key name is only part of the shown text. Giving a command another key means changing its
// text here as well as the place that handles the key; the same goes for the other texts ending in
// F2 to F9 or Esc.
inline const QString kDeleteCommand = QStringLiteral("حذف F7");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
inline const QString kDownItem = QStringLiteral("پايين");
inline const QString kEditCommand = QStringLiteral("ويرايش F6");
inline const QString kExitCommand = QStringLiteral("خروج Esc");
// The same word as kExitCommand but without the key name.
inline const QString kExitItem = QStringLiteral("خروج");
inline const QString kFillIn = QStringLiteral("لطفا اطلاعات را كامل كنيد");
inline const QString kFindRecordItem = QStringLiteral("رکورد خاص");
// Repeats the label of manb_1_havale in kColumnLabels.
inline const QString kInSource = QStringLiteral("در منبع");
inline const QString kInitialAmountLabel = QStringLiteral("مبلغ اوليه پيمان ");
inline const QString kInsuranceBondCaption = QStringLiteral("مبلغ بیمه را وارد کنید");
inline const QString kInsuranceBondPrompt = QStringLiteral(": مبلغ بیمه");
inline const QString kInterBankButton = QStringLiteral("بین بانکی");
// Repeats the label of sod in kColumnLabels.
inline const QString kLateCompensationLabel = QStringLiteral("جبران تاخیر");
inline const QString kNewCommand = QStringLiteral("جديد F5");
inline const QString kNextCommand = QStringLiteral("بعد F3");
inline const QString kNoOtherRecord = QStringLiteral("رکورد ديگري وجود ندارد");
// Starts with the dots and ends with a blank, which puts the dots after the sentence when it is
// laid out left to right.
inline const QString kNoticeText = QStringLiteral("... لطفا چند لحظه صبر كنيد ");
inline const QString kNoticeTitle = QStringLiteral("ورتاش");
inline const QString kPercentLabel = QStringLiteral("درصد");
// Two blanks close this text. columnCaption trims them, so a refusal about pish_pardakht shows the
// words alone.
inline const QString kPrepaymentLabel = QStringLiteral("پيش پرداخت  ");
inline const QString kPreviousCommand = QStringLiteral("قبل F4");
inline const QString kPrintButton = QStringLiteral("چاپ");
inline const QString kPrintCommand = QStringLiteral("چاپ روكش");
// This is the label of alal_sanavati. The entry for alahesab_sanavati in kColumnLabels has the
// same words plus a colon, so after trimming columnCaption returns one caption for both columns.
inline const QString kPriorOnAccountLabel = QStringLiteral("علي الحساب سنواتي");
inline const QString kProjectScope = QStringLiteral("پروژه");
// Ends in a colon and has no placeholder, so the number has to be appended or shown beside it.
inline const QString kRecordCount = QStringLiteral("تعداد ركوردها :");
inline const QString kRefreshCommand = QStringLiteral("بروز رساني");
// Has one blank at the start and two before the key name, unlike the other commands with a key.
inline const QString kSaveCommand = QStringLiteral(" ثبت  F2");
inline const QString kSearchCommand = QStringLiteral("جستجو F9");
inline const QString kSheetExists = QStringLiteral("حواله براي اين قرارداد ثبت شده است آيا تصحيح شود ؟");
// Equal to the label of cod_manb1 in kColumnLabels.
inline const QString kSourcesBox = QStringLiteral("كد منابع اعتباري");
inline const QString kSplitPanel = QStringLiteral("تفكيك حواله در منابع مختلف");
inline const QString kTaxApplies = QStringLiteral("دارد");
inline const QString kToolboxMenu = QStringLiteral("جعبه ابزار");
// In a Qt menu the ampersand is not shown but makes the next letter the item's access key. The
// word is the one in kEditCommand, spelled here with Persian yeh and there with Arabic yeh, so the
// two do not compare equal.
inline const QString kUnlockItem = QStringLiteral("&ویرایش");
inline const QString kUpItem = QStringLiteral("بالا");
// Has the same words as kPrintCaption but is a separate constant; changing one leaves the other as
// it was.
inline const QString kWindowCaption = QStringLiteral("روكش پيماني");

// The labels of the window's columns; a column missing here is shown without one.
inline const QHash<QString, QString> kColumnLabels = {
    {QStringLiteral("tarh"), QStringLiteral("شماره طرح :")},
    {QStringLiteral("proje"), QStringLiteral("شماره پروژه :")},
    {QStringLiteral("k_g"), QStringLiteral("1")},
    {QStringLiteral("garardad"), QStringLiteral("شماره قرارداد :")},
    {QStringLiteral("havale"), QStringLiteral("شماره حواله :")},
    {QStringLiteral("sorat_vazyat"), QStringLiteral("نوع صورت وضعيت :")},
    {QStringLiteral("shomare_sorat_vazyat"), QStringLiteral("شماره صورت وضعيت :")},
    {QStringLiteral("kol_karkard_vazyat"), QStringLiteral("کل کارکرد صورت وضيت :")},
    {QStringLiteral("kol_karkard_gabli"), QStringLiteral("کارکرد صورت وضعيت قبلي :")},
    {QStringLiteral("mablag_navije"), QStringLiteral("مبلغ ناويژه صورت وضعيت :")},
    {QStringLiteral("5beme_karfarma"), QStringLiteral("5% حق بيمه کارفرما :")},
    {QStringLiteral("jam_kol_sorat_vazyat"), QStringLiteral("جمع کل اين صورت وضعيت :")},
    {QStringLiteral("10vaj_zaman"), QStringLiteral("10% وجه الضمان :")},
    {QStringLiteral("5vaj_zaman"), QStringLiteral("5% وجه الضمان :")},
    {QStringLiteral("5malyat"), QStringLiteral("3% ماليات :")},
    {QStringLiteral("6beme"), QStringLiteral("6/6% بيمه :")},
    {QStringLiteral("pish_pardakht_sanavate"), QStringLiteral("پيش پرداخت سنواتي :")},
    {QStringLiteral("pish_pardakht_jary"), QStringLiteral("پيش پرداخت جاري :")},
    {QStringLiteral("tamin_ajtamai"), QStringLiteral("ماده 38 تامين اجتماعي :")},
    {QStringLiteral("jareme_dirkard"), QStringLiteral("موجودي جنسي ميلگرد :")},
    {QStringLiteral("seporde_movagat"), QStringLiteral("خالصی اسناد خزانه :")},
    {QStringLiteral("bedehi"), QStringLiteral("بدهي :")},
    {QStringLiteral("jam_kosorat"), QStringLiteral("جمع كسورات :")},
    {QStringLiteral("mablag_gabel_pardakht"), QStringLiteral("مبلغ قابل پرداخت :")},
    {QStringLiteral("shobe"), QStringLiteral("شعبه تامين اجتماعي")},
    {QStringLiteral("chek_bime"), QStringLiteral("شماره چک بيمه :")},
    {QStringLiteral("chek_maliat"), QStringLiteral("شماره چک ماليات :")},
    {QStringLiteral("bime_shahrstan"), QStringLiteral("شماره حساب بيمه شهرستان ")},
    {QStringLiteral("kasr_p_sanavati"), QStringLiteral("کسر مي شود پيش پرداخت سنواتي")},
    {QStringLiteral("cod_manb1"), QStringLiteral("كد منابع اعتباري")},
    {QStringLiteral("fasl_pardakht"), QStringLiteral("فصل پرداخت :")},
    {QStringLiteral("cod_tamin_atbar"), QStringLiteral("محل تامين اعتبار كد ")},
    {QStringLiteral("vaziat_proje"), QStringLiteral("وضعيت پروژه :")},
    {QStringLiteral("mande_e_p_feli"), QStringLiteral("مانده اعتبار با احتساب پيمانكار قبلي")},
    {QStringLiteral("mande_e_p_ghabli"), QStringLiteral("مانده با احتساب پيمانكار فعلي ")},
    {QStringLiteral("alahesab_jary"), QStringLiteral("علي الحساب جاري :")},
    {QStringLiteral("alahesab_sanavati"), QStringLiteral("علي الحساب سنواتي :")},
    {QStringLiteral("user_sabt"), QStringLiteral("ثبت شده توسط :")},
    {QStringLiteral("date_sabt"), QStringLiteral("تاريخ ثبت :")},
    {QStringLiteral("time_sabt"), QStringLiteral("ساعت ثبت :")},
    {QStringLiteral("afzode"), QStringLiteral("ارزش افزوده :")},
    {QStringLiteral("darsad_pardakhti_p_p"), QStringLiteral("درصد پيش پرداخت جاري")},
    {QStringLiteral("darsad_pardakhti_p_p_s"), QStringLiteral("درصد پيش پرداخت سنواتي")},
    {QStringLiteral("shobe_bank"), QStringLiteral("شعبه بانك")},
    {QStringLiteral("tarikh"), QStringLiteral("تاريخ :")},
    {QStringLiteral("sanad"), QStringLiteral("شماره سند")},
    {QStringLiteral("chek_seporde"), QStringLiteral("شماره چك سپرده")},
    {QStringLiteral("manb_1_havale"), QStringLiteral("در منبع")},
    {QStringLiteral("mablagh_1_havale"), QStringLiteral("مبلغ")},
    {QStringLiteral("chek_khales"), QStringLiteral("شماره چک خالص : ")},
    {QStringLiteral("shaba"), QStringLiteral("شماره شبا : ")},
    {QStringLiteral("bank"), QStringLiteral("بانک : ")},
    {QStringLiteral("sod"), QStringLiteral("جبران تاخیر")},
};

// The names in messages of the amount boxes whose label does not tell them apart: none shown, or one they share.
inline const QHash<QString, QString> kAmountNames = {
    {QStringLiteral("afzode_3"), QStringLiteral("ارزش افزوده 3%")},
    {QStringLiteral("afzode_4"), QStringLiteral("ارزش افزوده 4%")},
    {QStringLiteral("afzode2"), QStringLiteral("ارزش افزوده 5%")},
    {QStringLiteral("afzode_6"), QStringLiteral("ارزش افزوده 6%")},
    {QStringLiteral("afzode_8"), QStringLiteral("ارزش افزوده 8%")},
    {QStringLiteral("afzode_9"), QStringLiteral("ارزش افزوده 9%")},
    {QStringLiteral("10vajh_zaman_asnad"), QStringLiteral("10% وجه الضمان اسناد خزانه")},
    {QStringLiteral("5vajh_zaman_asnad"), QStringLiteral("5% وجه الضمان اسناد خزانه")},
    {QStringLiteral("6beme_asnad"), QStringLiteral("6/6% بيمه اسناد خزانه")},
    {QStringLiteral("bedehi2"), QStringLiteral("بدهي 2")},
    {QStringLiteral("bedehi3"), QStringLiteral("بدهي 3")},
    {QStringLiteral("mablagh_1_havale"), QStringLiteral("مبلغ منبع 1")},
    {QStringLiteral("mablagh_2_havale"), QStringLiteral("مبلغ منبع 2")},
};

// Shown when a treasury-bond part is not a whole amount.
inline const QString kNotAnAmount = QStringLiteral("مبلغ وارد شده عدد صحيح نيست");
// Also opens the text of CoverSheet::source, so a new wording here changes the refusals of
// computed amounts as well.
inline const QString kPrintCaption = QStringLiteral("روكش پيماني");
inline const QString kPrintPrompt = QStringLiteral("لطفا شماره حواله و تاريخ را وارد كنيد ؟");
// Equal to the label of havale in kColumnLabels.
inline const QString kPrintRemittanceLabel = QStringLiteral("شماره حواله :");
inline const QString kPrintDateLabel = QStringLiteral("در تاريخ :");
inline const QString kPrintShow = QStringLiteral("نمايش");
// kLineSheetMissing below is initialised from this constant, so this one has to stay above it, and
// a new wording reaches both.
inline const QString kPrintNotFound = QStringLiteral("چنين ركوردي وجود ندارد");
// The sheet of the expense browser's line is not among the sheets.
inline const QString kLineSheetMissing = kPrintNotFound;
// The ampersand marks the access key, as in kUnlockItem. The item below puts it before the same
// letter, so the two share one key if they stand in the same menu.
inline const QString kByContractItem = QStringLiteral("&براساس قرارداد");
inline const QString kByProjectItem = QStringLiteral("&براساس پروژه");
// The words of kContractNotFound without the exclamation mark and blank in front.
inline const QString kContractNotRecorded = QStringLiteral("چنين قراردادي ثبت نشده است");

} // namespace vartash::covers::texts
