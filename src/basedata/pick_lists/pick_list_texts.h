// Fixed texts of the pick lists, copied from the system's own screens character by character.
#pragma once

#include <QString>

namespace vartash::basedata::texts {

// TForm11: title of its grid column `Cod`.
inline const QString kTForm11Column1 = QStringLiteral("کد");
// TForm11: title of its grid column `Shahr`.
inline const QString kTForm11Column2 = QStringLiteral("شهرستان");
// TForm12: title of its grid column `Cod`.
inline const QString kTForm12Column1 = QStringLiteral("کد");
// TForm12: title of its grid column `Sarfasl`.
inline const QString kTForm12Column2 = QStringLiteral("عنوان سرفصل");
// TForm15: title of its grid column `Cod`.
inline const QString kTForm15Column1 = QStringLiteral("كد فصل");
// TForm15: title of its grid column `Fasl`.
inline const QString kTForm15Column2 = QStringLiteral("عنوان فصل");
// TForm56: title of its grid column `cod_hazine`.
inline const QString kTForm56Column1 = QStringLiteral("کد");
// TForm56: title of its grid column `onvan_hazine`.
inline const QString kTForm56Column2 = QStringLiteral("عنوان هزينه");
// TForm157: title of its grid column `onvan_asnad`.
inline const QString kTForm157Column1 = QStringLiteral("عنوان اسناد");
// TForm77: title of its grid column `Cod`.
inline const QString kTForm77Column1 = QStringLiteral("کد");
// TForm77: title of its grid column `sharkat`.
inline const QString kTForm77Column2 = QStringLiteral("نام شركت");
// TForm78: title of its grid column `Cod`.
inline const QString kTForm78Column1 = QStringLiteral("کد");
// TForm78: title of its grid column `paymankar`.
inline const QString kTForm78Column2 = QStringLiteral("نام پيمانكار");
// TForm80: title of its grid column `Cod`.
inline const QString kTForm80Column1 = QStringLiteral("کد");
// TForm80: title of its grid column `ajra_pay`.
inline const QString kTForm80Column2 = QStringLiteral("عنوان");
// TForm81: title of its grid column `Cod`.
inline const QString kTForm81Column1 = QStringLiteral("کد");
// TForm81: title of its grid column `zamanat`.
inline const QString kTForm81Column2 = QStringLiteral("عنوان");
// TForm82: title of its grid column `Cod`.
inline const QString kTForm82Column1 = QStringLiteral("کد");
// TForm82: title of its grid column `nazer`.
inline const QString kTForm82Column2 = QStringLiteral("ناظر");
// TForm83: title of its grid column `Cod`.
inline const QString kTForm83Column1 = QStringLiteral("کد");
// TForm83: title of its grid column `vazyat`.
inline const QString kTForm83Column2 = QStringLiteral("عنوان");
// TForm84: title of its grid column `Cod`.
inline const QString kTForm84Column1 = QStringLiteral("کد");
// TForm84: title of its grid column `vagozari_proje`.
inline const QString kTForm84Column2 = QStringLiteral("عنوان");
// TForm123: title of its grid column `garardad`.
inline const QString kTForm123Column1 = QStringLiteral("قرارداد");
// TForm123: title of its grid column `onvan_sharkat`.
inline const QString kTForm123Column2 = QStringLiteral("نام شركت");
// TForm146: title of its grid column `garardad`.
inline const QString kTForm146Column1 = QStringLiteral("قرارداد");
// TForm146: title of its grid column `onvan_paymankar`.
inline const QString kTForm146Column2 = QStringLiteral("نام پيمانكار");
// TForm9: title of its grid column `tarh`.
inline const QString kTForm9Column1 = QStringLiteral("شماره طرح");
// TForm9: title of its grid column `Nam`.
inline const QString kTForm9Column2 = QStringLiteral("عنوان طرح");
// TForm10: title of its grid column `Cod`.
inline const QString kTForm10Column1 = QStringLiteral("كد منبع");
// TForm10: title of its grid column `Manb`.
inline const QString kTForm10Column2 = QStringLiteral("عنوان منبع");
// TForm13: title of its grid column `cod_proje`.
inline const QString kTForm13Column1 = QStringLiteral("كد پروژه");
// TForm13: title of its grid column `onvan_proje`.
inline const QString kTForm13Column2 = QStringLiteral("عنوان پروژه");
// TForm13: title of its grid column `shahrstan`.
inline const QString kTForm13Column3 = QStringLiteral("شهرستان");
// TForm12: label of the code filter.
inline const QString kTForm12CodeLabel = QStringLiteral("كد");
// TForm12: label of the title filter.
inline const QString kTForm12TitleLabel = QStringLiteral("سرفصل");
// TForm77: label of the first filter edit.
inline const QString kTForm77FirstLabel = QStringLiteral("كد ");
// TForm77: label of the second filter edit.
inline const QString kTForm77SecondLabel = QStringLiteral("نام شركت");
// TForm78: label of the first filter edit.
inline const QString kTForm78FirstLabel = QStringLiteral("كد ");
// TForm78: label of the second filter edit.
inline const QString kTForm78SecondLabel = QStringLiteral("نام پيمانكار");
// TForm123: label of the first filter edit.
inline const QString kTForm123FirstLabel = QStringLiteral("نام شركت");
// TForm123: label of the second filter edit.
inline const QString kTForm123SecondLabel = QStringLiteral("شماره قرارداد");
// TForm146: label of the first filter edit.
inline const QString kTForm146FirstLabel = QStringLiteral("نام پيمانكار");
// TForm146: label of the second filter edit.
inline const QString kTForm146SecondLabel = QStringLiteral("شماره قرارداد");
// TForm9: label of filter edit 1.
inline const QString kTForm9FilterLabel1 = QStringLiteral("شماره طرح");
// TForm9: label of filter edit 2.
inline const QString kTForm9FilterLabel2 = QStringLiteral("عنوان طرح");
// TForm13: label of filter edit 1.
inline const QString kTForm13FilterLabel1 = QStringLiteral("كد پروژه");
// TForm13: label of filter edit 2.
inline const QString kTForm13FilterLabel2 = QStringLiteral("عنوان پروژه");
// TForm13: label of filter edit 3.
inline const QString kTForm13FilterLabel3 = QStringLiteral("شهرستان");
// Caption of the two contract lists.
inline const QString kContractListsCaption = QStringLiteral("ليست قراردادها");
// Contractor list: heading of the sort choice.
inline const QString kContractorSortCaption = QStringLiteral("مرتب سازي براساس :");
// Contractor list: sort by code.
inline const QString kContractorSortByCode = QStringLiteral("كد");
// Contractor list: sort by name.
inline const QString kContractorSortByName = QStringLiteral("پيمانكار");
// Guarantee-letter list: the button that adds a letter.
inline const QString kGuaranteeEditCaption = QStringLiteral("ویرایش");
// Guarantee-letter edit grid: title of `Cod`.
inline const QString kGuaranteeEditColumn1 = QStringLiteral("کد");
// Guarantee-letter edit grid: title of `zamanat`.
inline const QString kGuaranteeEditColumn2 = QStringLiteral("عنوان");

// TForm36: title of its grid column `cod_vahed`.
inline const QString kTForm36Column1 = kTForm11Column1;
// TForm36: title of its grid column `vahed` (the label of the unit type in the window it serves).
inline const QString kTForm36Column2 = QStringLiteral("نوع واحد");
// TForm38: title of its grid column `cod_zabt`.
inline const QString kTForm38Column1 = kTForm11Column1;
// TForm38: title of its grid column `zabt` (the label of the criterion in the window it serves).
inline const QString kTForm38Column2 = QStringLiteral("کد و ضابطه");

} // namespace vartash::basedata::texts
