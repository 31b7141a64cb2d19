// The texts of the plan, project and company editors, exactly as their users know them.
#pragma once

#include <QString>

namespace vartash::basedata::definitions::texts {

// Caption of the plan editor.
inline const QString kPlanCaption = QStringLiteral("معرفي طرح ها");
// Caption of the project editor.
inline const QString kProjectCaption = QStringLiteral("معرفي پروژه ها");
// Plan number column and order option.
inline const QString kPlanNumberTitle = QStringLiteral("شماره طرح");
// Plan title column and order option.
inline const QString kPlanTitleTitle = QStringLiteral("عنوان طرح");
// Plan source column.
inline const QString kPlanSourceTitle = QStringLiteral("منبع");
// Project number column and order option.
inline const QString kProjectNumberTitle = QStringLiteral("شماره پروژه");
// Project title column and order option.
inline const QString kProjectTitleTitle = QStringLiteral("عنوان پروژه");
// County column and order option.
inline const QString kCountyTitle = QStringLiteral("محل اجرا");
// PMS code column.
inline const QString kPmsTitle = QStringLiteral("كد Pms");
// PMS code order option.
inline const QString kPmsOrderOption = QStringLiteral("كد PMS");
// Order option by the identity column: the order in which the rows were entered.
inline const QString kIdOrderOption = QStringLiteral("ترتيب ثبت");
// Search button.
inline const QString kSearchButton = QStringLiteral("جستجو F9  ");
// Pop-up entry that orders nothing.
inline const QString kSortEntry = QStringLiteral("مرتب سازي");
// Heading of the order options.
inline const QString kOrderHeading = QStringLiteral("مرتب سازي براساس");
// Project title filter.
inline const QString kTitleFilterLabel = QStringLiteral("فيلتر براساس عنوان پروژه");
// New plan box.
inline const QString kNewPlanCaption = QStringLiteral("شماره طرح را وارد كنيد");
// Prompt of the plan number boxes.
inline const QString kPlanNumberPrompt = QStringLiteral(": شماره طرح");
// New project box.
inline const QString kNewProjectCaption = QStringLiteral("لطفا شماره پروژه را وارد كنيد");
// Prompt of the project number boxes.
inline const QString kProjectNumberPrompt = QStringLiteral(": شماره پروژه");
// New plan number already held.
inline const QString kPlanTaken = QStringLiteral("شماره طرح تكراري ميباشد");
// New project number already held.
inline const QString kProjectTaken = QStringLiteral("شماره پروژه تكراري ميباشد");
// Plan search box.
inline const QString kSearchPlanCaption = QStringLiteral("جستجو براساس شماره طرح");
// Project search box.
inline const QString kSearchProjectCaption = QStringLiteral("جستجو براساس شماره پروژه");
// Plan search miss.
inline const QString kPlanNotFound = QStringLiteral("چنين شماره طرحي وجود ندارد");
// Project search miss.
inline const QString kProjectNotFound = QStringLiteral("چنين پروژه اي ثبت نشده است");
// Plan list printout.
inline const QString kPlanListTitle = QStringLiteral("ليست طرح ها");
// Project list printout.
inline const QString kProjectListTitle = QStringLiteral("ليست پروژه ها");
// Running line number column of the project list.
inline const QString kLineNumberTitle = QStringLiteral("رديف");
// PMS column of the project list.
inline const QString kPmsPrintTitle = QStringLiteral("Pms كد");
// Saved-row notice of a project.
inline const QString kProjectSaved = QStringLiteral("ركورد مورد نظر ثبت شد");
// Caption of both company editors.
inline const QString kCompaniesCaption = QStringLiteral("شركت ها");
// Heading of both company editors and title of their list.
inline const QString kCompaniesHeading = QStringLiteral("ليست شركت ها");
// Code column of the company grids.
inline const QString kCompanyCodeGridTitle = QStringLiteral("کد");
// Company name.
inline const QString kCompanyNameTitle = QStringLiteral("نام شركت");
// Status.
inline const QString kStatusTitle = QStringLiteral("وضعيت");
// The one status offered.
inline const QString kStatusValue = QStringLiteral("اجرائيات");
// Company code for the public services.
inline const QString kPortalCodeTitle = QStringLiteral("كد شركت");
// User name for the public services.
inline const QString kPortalUserTitle = QStringLiteral("نام كاربري");
// Password for the public services.
inline const QString kPortalPasswordTitle = QStringLiteral("رمز عبور");
// Code label of the filter and of the printed list.
inline const QString kCompanyCodeTitle = QStringLiteral("كد");
// Print menu: the list.
inline const QString kPrintCompanyList = QStringLiteral("&ليست شركتها");
// Print menu: the sheet of the current company.
inline const QString kPrintCurrentSheet = QStringLiteral("&شناسه شركت خاص");
// Print menu: the sheets of every company.
inline const QString kPrintAllSheets = QStringLiteral("&شناسه شركت كلي");
// Pop-up entry that opens the credentials panel.
inline const QString kShowCredentials = QStringLiteral("&نمايش رمز");
// Save button of the credentials panel.
inline const QString kCredentialsSave = QStringLiteral("ثبت ");
// Exit button of the credentials panel.
inline const QString kCredentialsClose = QStringLiteral("خروج  ");
// Pop-up entry that draws a random code.
inline const QString kRandomEntry = QStringLiteral("&بصورت تصادفي");
// Heading of the filter boxes.
inline const QString kFilterHeading = QStringLiteral("فيلتر سازي");
// Company name filter box.
inline const QString kCompanyFilterLabel = QStringLiteral("شركت");
// Company code held by another company.
inline const QString kPortalCodeTaken = QStringLiteral("كد شركت قبلآ ثبت شده است");
// User name held by another company.
inline const QString kPortalUserTaken = QStringLiteral("نام كاربري قبلا ثبت شده است");
// User name of a wrong length.
inline const QString kPortalUserLength = QStringLiteral("تعداد كاراكترهاي نام كاربري بايد 8 كاراكتر باشد");
// Password of a wrong length.
inline const QString kPortalPasswordLength = QStringLiteral("تعداد كاراكترهاي رمز عبور بايد 8 كاراكتر باشد");
// Empty signature column of the printed list.
inline const QString kSignatureTitle = QStringLiteral("امضاء");
// Title of the A4 login sheet.
inline const QString kKioskSheetTitle = QStringLiteral(" مشخصات شركت جهت ورود به سيستم هاي كيوسك و پايگاه اينترنتي");
// Issue date label of the sheets.
inline const QString kIssueDateLabel = QStringLiteral(": تاريخ صدور");
// User name label of the sheets.
inline const QString kSheetUserLabel = QStringLiteral("نام كاربر");
// Title of the A5 login sheet.
inline const QString kInformationSheetTitle = QStringLiteral(" مشخصات شركت جهت ورود به سيستم اطلاع رساني");
// Label over the repeated code and password.
inline const QString kInLatinLabel = QStringLiteral("به لاتين");
// Signature caption.
inline const QString kSealAndSignature = QStringLiteral("مهر و امضاء");
// Signature caption.
inline const QString kTreasuryCredits = QStringLiteral("اعتبارات ذيحسابي");
// A typed text that is no whole number (%1: the text).
inline const QString kNotANumber = QStringLiteral("«%1» عدد نيست");

} // namespace vartash::basedata::definitions::texts
