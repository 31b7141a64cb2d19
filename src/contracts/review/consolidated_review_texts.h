#pragma once
// The texts of the consolidated review and tender reports, as the users know them.
#include <QHash>
#include <QString>
#include <QStringList>

namespace vartash::contracts::review_texts {

inline const QString kReviewPrompt = QStringLiteral("لطفا مشخصات مورد نظر را وارد كنيد ؟");
inline const QString kFormatLabel = QStringLiteral("فرمت گزارش : ");
inline const QString kFormatPaged = QStringLiteral("عادي");
inline const QString kFormatSheet = QStringLiteral("Excle");
inline const QString kDefaultFiltering = QStringLiteral("فيلتر سازي پيش فرض");
inline const QString kCustomFiltering = QStringLiteral("فيلتر سازي سفارشي");
inline const QString kPlanBox = QStringLiteral("شماره طرح :");
inline const QString kPick = QStringLiteral("F1");
inline const QString kCountyBox = QStringLiteral("شهرستان :");
inline const QString kProjectBox = QStringLiteral("شماره پروژه :");
inline const QString kCompanyBox = QStringLiteral("شركت :");
inline const QString kOnlyWithCredit = QStringLiteral("فقط پروژه هايي كه اعتبار دارند نمايش داده شوند");
inline const QString kAccept = QStringLiteral("قبول");
inline const QString kCancel = QStringLiteral("انصراف");
inline const QString kStatusProvisionalHandover = QStringLiteral("تحويل موقت");
inline const QString kStatusTermination = QStringLiteral("ماده48 پيمان");
inline const QString kReviewReportNumber = QStringLiteral("شماره گزارش : 15/12");
inline const QString kTenderCaption = QStringLiteral("گزارش مناقصه بریز قرارداد");
inline const QString kTenderPrompt = QStringLiteral("لطفا شماره پروژه را وارد کنید !");
inline const QString kTenderProjectLabel = QStringLiteral("شماره پروژه : ");
inline const QString kTenderAccept = QStringLiteral("قبول Enter");
inline const QString kTenderCancel = QStringLiteral("انصراف Esc");
inline const QString kFinalPaid = QStringLiteral("پرداخت شده");
inline const QString kFinalNotPaid = QStringLiteral("عدم پرداخت");
inline const QString kFinalMark = QStringLiteral("ق");
// The tender report's printed headings, which its refusals name the figures and lines by: the card's labels of the
// written figures, the card's contract number, the sources' title and remaining credit, and the paid amount of a
// source, which the print takes from the credit.
inline const QString kTenderStatements = QStringLiteral("صورت وضعیت");
inline const QString kTenderSubsidies = QStringLiteral("هدف مندی یارانه ها");
inline const QString kTenderCurrency = QStringLiteral("تفاوت نرخ ارز");
inline const QString kTenderAdjustment = QStringLiteral("تعدیل");
inline const QString kTenderMaterial = QStringLiteral("تفاوت مصالح");
inline const QString kTenderPrepaymentDebt = QStringLiteral("بدهی پیش پرداخت");
inline const QString kTenderContract = QStringLiteral("شماره قرارداد");
inline const QString kTenderProject = QStringLiteral("شماره پروژه");
inline const QString kTenderSource = QStringLiteral("منبع");
inline const QString kTenderRemaining = QStringLiteral("مانده اعتبار سال");
inline const QString kTenderPaid = QStringLiteral("پرداختي");
// The plan choices of the default filtering, in order; the last one takes every other plan.
inline const QStringList kPlanChoices = {
    QStringLiteral("30146306 تخريب و بازسازي"), QStringLiteral("30146005 ملي مردمي"),
    QStringLiteral("30147039 گرمايش و سرمايش"), QStringLiteral("30508072 ورزشي"),
    QStringLiteral("30508073 ورزشي"),           QStringLiteral("استاني")};
// The statement titles, each with both forms of the letter yeh.
inline const QStringList kStatementTitles = {
    QStringLiteral("صورت وضعيت"), QStringLiteral("صورت وضعيت زيربنايي"), QStringLiteral("صورت وضعيت فهرستي"),
    QStringLiteral("صورت وضعیت"), QStringLiteral("صورت وضعیت زیربنایی"), QStringLiteral("صورت وضعیت فهرستی")};
inline const QStringList kFinalDocuments = {QStringLiteral("قطعي"), QStringLiteral("قطعی"),
                                            QStringLiteral("مابقي قطعي"), QStringLiteral("مابقی قطعی")};
inline const QStringList kProvisionalDocuments = {QStringLiteral("موقت"), QStringLiteral("مابقي موقت"),
                                                  QStringLiteral("مابقی موقت")};
inline const QStringList kAdjustmentTitles = {QStringLiteral("تعديل")};
inline const QStringList kCurrencyTitles = {QStringLiteral("تغيير قيمت ارز")};
inline const QStringList kMaterialTitles = {QStringLiteral("ما به تفاوت مصالح")};
inline const QStringList kSubsidyTitles = {QStringLiteral("هدفمندي و ارز"), QStringLiteral("هدفمندي يارانه ها")};
// The printed headings a refusal names a contract's line and its written figures by (a heading of two lines with its
// lines joined by a space).
inline const QString kColProject = QStringLiteral("پروژه");
inline const QString kColContract = QStringLiteral("شماره قرارداد");
inline const QHash<QString, QString> kWrittenFigureHeadings = {
    {QStringLiteral("r_last_nazer_s_vaziyat"), QStringLiteral("آخرين مبلغ صورت وضعيت ناظر")},
    {QStringLiteral("r_last_residegi_s_vaziyat"), QStringLiteral("آخرين مبلغ صورت وضعيت رسيدگي")},
    {QStringLiteral("r_last_pardakhti"), QStringLiteral("آخرين صورت وضعيت پرداخت شده")},
    {QStringLiteral("r_last_nazer_tadil"), QStringLiteral("آخرين مبلغ تعديل - ناظر")},
    {QStringLiteral("r_last_residegi_tadil"), QStringLiteral("آخرين مبلغ تعديل - رسيدگي")},
    {QStringLiteral("r_last_tadil"), QStringLiteral("آخرين تعديل پرداخت شده")},
    {QStringLiteral("r_last_nazer_arz"), QStringLiteral("آخرين مبلغ ارز- ناظر")},
    {QStringLiteral("r_last_residegi_arz"), QStringLiteral("آخرين مبلغ ارز- رسيدگي")},
    {QStringLiteral("r_last_arz"), QStringLiteral("آخرين ارز پرداخت شده")},
    {QStringLiteral("r_last_nazer_tafavot"), QStringLiteral("آخرين مبلغ مابه تفاوت- ناظر")},
    {QStringLiteral("r_last_residegi_tafavot"), QStringLiteral("آخرين مبلغ مابه تفاوت- رسيدگي")},
    {QStringLiteral("r_last_tafavot"), QStringLiteral("آخرين مابه تفاوت پرداخت شده")},
    {QStringLiteral("r_last_nazer_hadaf"), QStringLiteral("آخرين مبلغ هدف مندي - ناظر")},
    {QStringLiteral("r_last_residegi_hadaf"), QStringLiteral("آخرين مبلغ هدف مندي - رسيدگي")},
    {QStringLiteral("r_last_hadaf"), QStringLiteral("آخرين هدف مندي پرداخت شده")},
    {QStringLiteral("r_karkard_peymankar"), QStringLiteral("جمع اسناد پرداختي پيمانكار")},
    {QStringLiteral("r_bedehi_pish_pardakht"), QStringLiteral("بدهي پيش پرداخت")},
    {QStringLiteral("r_hazine_ghati"), QStringLiteral("هزينه قطعي")},
    {QStringLiteral("r_jam_pardakhti"), QStringLiteral("جمع پرداختي")},
    {QStringLiteral("r_atbar"), QStringLiteral("اعتبار")},
    {QStringLiteral("r_takhsis"), QStringLiteral("تخصيص")},
    {QStringLiteral("r_daryafti"), QStringLiteral("دريافتي از خزانه")},
};
// After a contract the print leaves out (only projects with credit asked for) whose written figure is refused.
inline const QString kLeftOutWithoutCredit = QStringLiteral("كه اعتبار ندارد و چاپ نمي شود");
// Shown when the ticked filters make no single selection (two at once, or a ticked box left empty).
inline const QString kFilterRefused =
    QStringLiteral("فيلترهاي انتخاب شده با هم قابل اجرا نيستند؛ يك فيلتر را تيك بزنيد و مقدار آن را وارد كنيد");

} // namespace vartash::contracts::review_texts
