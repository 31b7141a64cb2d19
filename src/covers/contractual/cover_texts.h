#pragma once
// The texts of the contractual cover window as the office knows them, copied code point by code point (the
// letter forms, blanks and typos count).
#include <QHash>
#include <QString>

namespace vartash::covers::texts {
using namespace Qt::StringLiterals;

inline const QString accept = u"قبول "_s;
inline const QString amount = u"مبلغ"_s;
inline const QString analysisCommand = u"آناليز سنواتي"_s;
inline const QString atFirst = u"اولين رکورد ! رکورد ديگري وجود ندارد"_s;
inline const QString atLast = u"آخرين رکورد ! رکورد ديگري وجود ندارد"_s;
inline const QString bondCaption = u"مبلغ سپرده نزد خزانه را وارد کنید"_s;
inline const QString bondPrompt = u": مبلغ سپرده"_s;
inline const QString bondsColumn = u"اسناد خزانه"_s;
inline const QString branchLabel = u"شعبه تامين اجتماعي"_s;
inline const QString cancel = u"انصراف"_s;
inline const QString cashColumn = u"نقدی"_s;
inline const QString clearanceCommand = u"مفاصا حساب"_s;
inline const QString codeCaption = u"رمز عبور را وارد كنيد"_s;
inline const QString codePrompt = u": رمز عبور"_s;
inline const QString contractMissing = u"چنين قراردادي موجود نمي باشد"_s;
inline const QString contractNotFound = u"! چنين قراردادي ثبت نشده است"_s;
inline const QString contractNotRegistered = u"چنين قراردادي در ثبت قراردادها ثبت نشده است !"_s;
inline const QString contractScope = u"قرارداد"_s;
inline const QString contractsCommand = u"قراردادها"_s;
inline const QString currentOnAccountLabel = u"علي الحساب سال جاري "_s;
inline const QString dateLabel = u"تاريخ :"_s;
inline const QString dateTooLong = u"تعداد اعداد زيادتر از استاندارد تاريخ مي باشد"_s;
inline const QString deductionsCommand = u"کسورات"_s;
inline const QString deductionsPanel = u"اطلاعات کسورات"_s;
inline const QString deleteCommand = u"حذف F7"_s;
inline const QString deleteQuestion = u"آيا رکورد فعلي حذف شود ؟"_s;
inline const QString downItem = u"پايين"_s;
inline const QString editCommand = u"ويرايش F6"_s;
inline const QString exitCommand = u"خروج Esc"_s;
inline const QString exitItem = u"خروج"_s;
inline const QString fillIn = u"لطفا اطلاعات را كامل كنيد"_s;
inline const QString findRecordItem = u"رکورد خاص"_s;
inline const QString inSource = u"در منبع"_s;
inline const QString initialAmountLabel = u"مبلغ اوليه پيمان "_s;
inline const QString insuranceBondCaption = u"مبلغ بیمه را وارد کنید"_s;
inline const QString insuranceBondPrompt = u": مبلغ بیمه"_s;
inline const QString interBankButton = u"بین بانکی"_s;
inline const QString lateCompensationLabel = u"جبران تاخیر"_s;
inline const QString newCommand = u"جديد F5"_s;
inline const QString nextCommand = u"بعد F3"_s;
inline const QString noOtherRecord = u"رکورد ديگري وجود ندارد"_s;
inline const QString noticeText = u"... لطفا چند لحظه صبر كنيد "_s;
inline const QString noticeTitle = u"ورتاش"_s;
inline const QString percentLabel = u"درصد"_s;
inline const QString prepaymentLabel = u"پيش پرداخت  "_s;
inline const QString previousCommand = u"قبل F4"_s;
inline const QString printButton = u"چاپ"_s;
inline const QString printCommand = u"چاپ روكش"_s;
inline const QString priorOnAccountLabel = u"علي الحساب سنواتي"_s;
inline const QString projectScope = u"پروژه"_s;
inline const QString recordCount = u"تعداد ركوردها :"_s;
inline const QString refreshCommand = u"بروز رساني"_s;
inline const QString saveCommand = u" ثبت  F2"_s;
inline const QString searchCommand = u"جستجو F9"_s;
inline const QString sheetExists = u"حواله براي اين قرارداد ثبت شده است آيا تصحيح شود ؟"_s;
inline const QString sourcesBox = u"كد منابع اعتباري"_s;
inline const QString splitPanel = u"تفكيك حواله در منابع مختلف"_s;
inline const QString taxApplies = u"دارد"_s;
inline const QString toolboxMenu = u"جعبه ابزار"_s;
inline const QString unlockItem = u"&ویرایش"_s;
inline const QString upItem = u"بالا"_s;
inline const QString windowCaption = u"روكش پيماني"_s;

// The label of a column on the window, "" for a column shown without one.
inline QString columnLabel(const QString &column) {
    static const QHash<QString, QString> labels = {
        {u"tarh"_s, u"شماره طرح :"_s},
        {u"proje"_s, u"شماره پروژه :"_s},
        {u"k_g"_s, u"1"_s},
        {u"garardad"_s, u"شماره قرارداد :"_s},
        {u"havale"_s, u"شماره حواله :"_s},
        {u"sorat_vazyat"_s, u"نوع صورت وضعيت :"_s},
        {u"shomare_sorat_vazyat"_s, u"شماره صورت وضعيت :"_s},
        {u"kol_karkard_vazyat"_s, u"کل کارکرد صورت وضيت :"_s},
        {u"kol_karkard_gabli"_s, u"کارکرد صورت وضعيت قبلي :"_s},
        {u"mablag_navije"_s, u"مبلغ ناويژه صورت وضعيت :"_s},
        {u"5beme_karfarma"_s, u"5% حق بيمه کارفرما :"_s},
        {u"jam_kol_sorat_vazyat"_s, u"جمع کل اين صورت وضعيت :"_s},
        {u"10vaj_zaman"_s, u"10% وجه الضمان :"_s},
        {u"5vaj_zaman"_s, u"5% وجه الضمان :"_s},
        {u"5malyat"_s, u"3% ماليات :"_s},
        {u"6beme"_s, u"6/6% بيمه :"_s},
        {u"pish_pardakht_sanavate"_s, u"پيش پرداخت سنواتي :"_s},
        {u"pish_pardakht_jary"_s, u"پيش پرداخت جاري :"_s},
        {u"tamin_ajtamai"_s, u"ماده 38 تامين اجتماعي :"_s},
        {u"jareme_dirkard"_s, u"موجودي جنسي ميلگرد :"_s},
        {u"seporde_movagat"_s, u"خالصی اسناد خزانه :"_s},
        {u"bedehi"_s, u"بدهي :"_s},
        {u"jam_kosorat"_s, u"جمع كسورات :"_s},
        {u"mablag_gabel_pardakht"_s, u"مبلغ قابل پرداخت :"_s},
        {u"shobe"_s, u"شعبه تامين اجتماعي"_s},
        {u"chek_bime"_s, u"شماره چک بيمه :"_s},
        {u"chek_maliat"_s, u"شماره چک ماليات :"_s},
        {u"bime_shahrstan"_s, u"شماره حساب بيمه شهرستان "_s},
        {u"kasr_p_sanavati"_s, u"کسر مي شود پيش پرداخت سنواتي"_s},
        {u"cod_manb1"_s, u"كد منابع اعتباري"_s},
        {u"fasl_pardakht"_s, u"فصل پرداخت :"_s},
        {u"cod_tamin_atbar"_s, u"محل تامين اعتبار كد "_s},
        {u"vaziat_proje"_s, u"وضعيت پروژه :"_s},
        {u"mande_e_p_feli"_s, u"مانده اعتبار با احتساب پيمانكار قبلي"_s},
        {u"mande_e_p_ghabli"_s, u"مانده با احتساب پيمانكار فعلي "_s},
        {u"alahesab_jary"_s, u"علي الحساب جاري :"_s},
        {u"alahesab_sanavati"_s, u"علي الحساب سنواتي :"_s},
        {u"user_sabt"_s, u"ثبت شده توسط :"_s},
        {u"date_sabt"_s, u"تاريخ ثبت :"_s},
        {u"time_sabt"_s, u"ساعت ثبت :"_s},
        {u"afzode"_s, u"ارزش افزوده :"_s},
        {u"darsad_pardakhti_p_p"_s, u"درصد پيش پرداخت جاري"_s},
        {u"darsad_pardakhti_p_p_s"_s, u"درصد پيش پرداخت سنواتي"_s},
        {u"shobe_bank"_s, u"شعبه بانك"_s},
        {u"tarikh"_s, u"تاريخ :"_s},
        {u"sanad"_s, u"شماره سند"_s},
        {u"chek_seporde"_s, u"شماره چك سپرده"_s},
        {u"manb_1_havale"_s, u"در منبع"_s},
        {u"mablagh_1_havale"_s, u"مبلغ"_s},
        {u"chek_khales"_s, u"شماره چک خالص : "_s},
        {u"shaba"_s, u"شماره شبا : "_s},
        {u"bank"_s, u"بانک : "_s},
        {u"sod"_s, u"جبران تاخیر"_s},
    };
    return labels.value(column);
}

// Shown when a treasury-bond part is not a whole amount.
inline const QString notAnAmount = u"مبلغ وارد شده عدد صحيح نيست"_s;

} // namespace vartash::covers::texts
