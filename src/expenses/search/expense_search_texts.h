/*
 * Holds the wording of the expense search as shared constants: captions, criteria, column
 * headings, questions and notices. As inline constants they can be included from several source
 * files and remain one object each. The texts mix Arabic and Persian forms of the letters kaf and
 * yeh, so a word looked up in one spelling can miss the same word in the other.
 */
#pragma once
// The texts of the expense search, exactly as the office knows them.
#include <QString>

namespace vartash::expenses::search_texts {

inline const QString kCaption = QStringLiteral("جستجو رکورد خاص");
inline const QString kPrintButton = QStringLiteral("چاپ اطلاعات");
inline const QString kShowButton = QStringLiteral("نمايش فرم");
inline const QString kRepairButton = QStringLiteral("اصلاح پروژه");
inline const QString kCriteriaHeading = QStringLiteral("شرط مورد نظر را انتخاب کنيد ؟");
// A caption alone; the key itself has to be bound where the button is made. The same holds for F9
// and Esc in the button texts below.
inline const QString kPickButton = QStringLiteral("F1");
inline const QString kEmptyRecordsHint = QStringLiteral("ليست ركوردهاي خالي");
// These two captions correspond to the fields of SearchTotals. The totals can differ, because a
// line whose code the paid-amount rule leaves out still counts in the plain sum.
inline const QString kByHeadings = QStringLiteral("محاسبه سرفصلها");
inline const QString kByLines = QStringLiteral("جمع سطري");
// The space at the end belongs to the text, so a comparison with the caption has to include it.
inline const QString kFindButton = QStringLiteral("جستجو F9 ");
inline const QString kCancelButton = QStringLiteral("انصراف Esc");
inline const QString kNegativeAndMultiSource = QStringLiteral("وضعيت پروژه هاي مانده منفي و چند منبعي");
// Names a list of projects; kNoAgreement below is the notice about a single project.
inline const QString kWithoutAgreement = QStringLiteral("پروژه هاي فاقد موافقتنامه");
inline const QString kCritProject = QStringLiteral("شماره پروژه");
inline const QString kCritPlan = QStringLiteral("شماره طرح");
inline const QString kCritAmount = QStringLiteral("مبلغ");
inline const QString kCritRemittance = QStringLiteral("شماره حواله");
inline const QString kCritChapter = QStringLiteral("فصل");
inline const QString kCritSource = QStringLiteral("منبع");
inline const QString kCritDocument = QStringLiteral("شماره سند");
inline const QString kCritCounty = QStringLiteral("شهرستان");
inline const QString kCritCompany = QStringLiteral("شركت");
inline const QString kCritStatement = QStringLiteral("صورت وضعيت");
inline const QString kCritOutsideScope = QStringLiteral("خارج شمول");
inline const QString kCritRemittanceDate = QStringLiteral("تاريخ حواله");
inline const QString kCritDescription = QStringLiteral("شرح");
inline const QString kCritProjectTitle = QStringLiteral("عنوان پروژه");
inline const QString kCritContract = QStringLiteral("شماره قرارداد");
inline const QString kCritExpenseCode = QStringLiteral("كد هزينه");
inline const QString kCritHeadingCode = QStringLiteral("كد سرفصل");
inline const QString kCritPaymentDate = QStringLiteral("تاريخ پرداخت");
inline const QString kCritPaymentType = QStringLiteral("نوع پرداخت");
inline const QString kUntil = QStringLiteral("لغايت");
// Several headings repeat the wording of a criterion, here kCritPlan. They are separate constants,
// so rewording one leaves the other as it was.
inline const QString kColPlan = QStringLiteral("شماره طرح");
inline const QString kColSourceCode = QStringLiteral("كد منبع");
inline const QString kColSource = QStringLiteral("منبع");
inline const QString kColProject = QStringLiteral("پروژه");
// Spelled with the Arabic kaf, while kSortCompany writes the same word with the Persian one; the
// two words do not compare equal.
inline const QString kColCompany = QStringLiteral("شركت");
inline const QString kColCounty = QStringLiteral("شهرستان");
inline const QString kColChapter = QStringLiteral("فصل");
inline const QString kColDate = QStringLiteral("تاريخ");
inline const QString kColAmount = QStringLiteral("مبلغ");
inline const QString kColContract = QStringLiteral("قرارداد");
inline const QString kColPaymentType = QStringLiteral("نوع پرداخت");
inline const QString kColIdCode = QStringLiteral("ID Cod");
inline const QString kColCode = QStringLiteral("كد");
inline const QString kColHeading = QStringLiteral("سرفصل");
// A shortened form of kCritOutsideScope, so the heading and the criterion do not match as texts.
inline const QString kColOutsideScope = QStringLiteral("خ شمول");
inline const QString kColDocument = QStringLiteral("شماره سند");
inline const QString kColStatement = QStringLiteral("صورت وضعيت");
inline const QString kColRemittance = QStringLiteral("حواله");
inline const QString kColRemittanceDate = QStringLiteral("تاريخ حواله");
inline const QString kColDescription = QStringLiteral("شرح");
inline const QString kColPlanTitle = QStringLiteral("عنوان طرح");
inline const QString kColProjectTitle = QStringLiteral("عنوان پروژه");
inline const QString kColExpenseCode = QStringLiteral("كد هزينه");
inline const QString kColExpenseTitle = QStringLiteral("عنوان هزينه");
inline const QString kColContractor = QStringLiteral("پیمانکار");
// The spaces at both ends separate it from the texts it is joined between; trimming them would run
// the words together.
inline const QString kInCounty = QStringLiteral(" در شهرستان ");
inline const QString kReportTitle = QStringLiteral("ليست ريز پرداختي");
// In Qt menu and button texts the ampersand marks the next letter as the shortcut and is not
// displayed. Two entries in the same menu that mark the same letter would compete for it.
inline const QString kEditPage = QStringLiteral("&ويرايش صفحه");
inline const QString kWrongCode = QStringLiteral("كد مورد تائيد نيست");
inline const QString kDeleteLine = QStringLiteral("&حذف ركورد");
// Tells the user that the page must be in edit mode before a record can be deleted. It uses the
// word of kEditPage, so the two should be reworded together.
inline const QString kDeleteNeedsEdit = QStringLiteral("براي حذف ركورد بايد صفحه در حالت ويرايش قرار گيرد");
inline const QString kDeleteQuestion = QStringLiteral("آيا رکورد فعلي حذف شود ؟");
// The other sort entries are the browser's too and stand in expense_texts.h; this one is the search's alone.
inline const QString kSortCompany = QStringLiteral("&مرتب سازی - شرکت");
inline const QString kRepairCaption = QStringLiteral("شماره پروژه را وارد كنيد");
// The colon is stored first. In a left-to-right paragraph it then appears at the left edge, which
// is the end of the phrase for a right-to-left reader.
inline const QString kRepairPrompt = QStringLiteral(": شماره پروژه");
inline const QString kNoSuchProject = QStringLiteral("چنين شماره پروژه اي موجود نمي باشد");
// Its wording fits the outcome NoAgreement of repairProjectPlans, which also covers a project
// without any lines.
inline const QString kNoAgreement = QStringLiteral("موافقتنامه پروژه ثبت نشده است");
inline const QString kRepaired = QStringLiteral("اصلاح پروژه هاي فاقد طرح با موفقيت انجام شد");

} // namespace vartash::expenses::search_texts
