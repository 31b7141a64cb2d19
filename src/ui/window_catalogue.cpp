// The window table; rows stand in the order of WindowId so that a row is found by its id's position.
#include "ui/window_catalogue.h"

#include <QHash>

namespace vartash::ui {

using namespace Qt::StringLiterals;

// Builds the table once, on the first call, and hands out a reference to that same vector on later
// calls. The other lookups here rest on it: windowRow() indexes it by position, windowName() goes
// through windowRow(), and windowIdNamed() builds its hash from it. The vector is const and lives
// as long as the program's statics, so a caller may keep a reference or pointer to a row without
// copying it. kitBaseClass() alone does not read the table; it works from the kind that a row
// carries.
const std::vector<WindowRow> &windowCatalogue() {
    // A new window needs an enumerator in WindowId and a row here at the same position. Were a row
    // added just before Chapters with no matching enumerator, Chapters (position 12) would get the
    // new row, CreditSources (13) the row of Chapters, and so on down the table. Each row is
    // filled in field order: id, objectName, title, owner, kind. The objectName and the title are
    // both strings, so the compiler does not notice if they are swapped. Initialising a
    // function-local static is thread-safe in C++, so a first call from two threads still builds
    // one table.
    static const std::vector<WindowRow> rows = {
        {WindowId::PleaseWait, u"TForm3"_s, u"ثبت اطلاعات"_s, Subsystem::Kit, WindowKind::Notice},
        {WindowId::AccessRestricted, u"TForm34"_s, u"محدوديت سرويس"_s, Subsystem::Kit, WindowKind::Notice},
        {WindowId::MainWindow, u"TForm1"_s, u"كامپيوتر شخصي"_s, Subsystem::Frame, WindowKind::Frame},
        {WindowId::SignIn, u"TForm16"_s, u"ورتاش                    F1 : راهنما"_s, Subsystem::Frame,
         WindowKind::Frame},
        {WindowId::Startup, u"TForm17"_s, u"ورتاش"_s, Subsystem::Frame, WindowKind::Frame},
        {WindowId::RightsEditor, u"TForm18"_s, u"سطح دستيابي كاربران"_s, Subsystem::Frame, WindowKind::GridForm},
        {WindowId::SignedInUsers, u"TForm19"_s, u"ليست كاربران متصل به شبكه"_s, Subsystem::Frame,
         WindowKind::CommandWindow},
        {WindowId::SendMessage, u"TForm20"_s, u"ارسال پيام"_s, Subsystem::Frame, WindowKind::CommandWindow},
        {WindowId::OrganisationRecord, u"TForm23"_s, u"مشخصات مسئولين"_s, Subsystem::Frame, WindowKind::RecordForm},
        {WindowId::SystemInfo, u"TForm24"_s, u"مشخصات سيستم"_s, Subsystem::Frame, WindowKind::Frame},
        {WindowId::About, u"TForm25"_s, u"درباره ورتاش"_s, Subsystem::Frame, WindowKind::Frame},
        {WindowId::BackgroundPicture, u"TForm60"_s, u"تصوير پس زمينه"_s, Subsystem::Frame, WindowKind::CommandWindow},
        {WindowId::Chapters, u"Tform2"_s, u"فصول هزينه"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::CreditSources, u"Tform4"_s, u"منابع اعتباري"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Headings, u"Tform5"_s, u"سرفصل ها"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Counties, u"Tform6"_s, u"شهرستان ها"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::ProjectStates, u"Tform7"_s, u"وضعيت پروژه"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::ExpenseCoding, u"Tform14"_s, u""_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Plans, u"Tform48"_s, u"معرفي طرح ها"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Projects, u"Tform49"_s, u"معرفي پروژه ها"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Contractors, u"Tform72"_s, u"پيمانكاران"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::CompanyCredentials, u"Tform73"_s, u"شركت ها"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Supervisors, u"Tform74"_s, u"ناظرين"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::ContractExecutions, u"Tform75"_s, u"نحوه اجراي پيمان"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::ProjectAssignments, u"Tform76"_s, u"نوع واگذاري پروژه"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::Companies, u"Tform136"_s, u"شركت ها"_s, Subsystem::BaseData, WindowKind::GridForm},
        {WindowId::TreasuryDocumentKinds, u"Tform156"_s, u"لیست اسناد خزانه"_s, Subsystem::BaseData,
         WindowKind::GridForm},
        {WindowId::PlanList, u"TForm9"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::SourceList, u"TForm10"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::CountyList, u"TForm11"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::HeadingList, u"TForm12"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ProjectList, u"TForm13"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ChapterList, u"TForm15"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::UnitList, u"TForm36"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::SeizureCodeList, u"TForm38"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ExpenseCodeList, u"TForm56"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::CompanyList, u"TForm77"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ContractorList, u"TForm78"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ContractExecutionList, u"TForm80"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::GuaranteeLetterList, u"TForm81"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::SupervisorList, u"TForm82"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ProjectStateList, u"TForm83"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ProjectAssignmentList, u"TForm84"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ContractCompanyList, u"TForm123"_s, u"ليست قراردادها"_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::ContractContractorList, u"TForm146"_s, u"ليست قراردادها"_s, Subsystem::BaseData,
         WindowKind::PickList},
        {WindowId::DocumentList, u"TForm157"_s, u""_s, Subsystem::BaseData, WindowKind::PickList},
        {WindowId::PlanAgreement, u"Tform50"_s, u"ثبت اعتبار , تخصيص و دريافتي"_s, Subsystem::Credits,
         WindowKind::RecordForm},
        {WindowId::ProjectAgreement, u"Tform51"_s, u"معرفي پروژه ها"_s, Subsystem::Credits, WindowKind::RecordForm},
        {WindowId::PaidProjectAgreement, u"Tform131"_s, u"معرفي پروژه ها"_s, Subsystem::Credits,
         WindowKind::RecordForm},
        {WindowId::Renumber, u"TForm55"_s, u"تغيير اطلاعات - طرح ها"_s, Subsystem::Credits, WindowKind::CommandWindow},
        {WindowId::PlanSearch, u"TForm57"_s, u"جستجو ركورد خاص"_s, Subsystem::Credits, WindowKind::SearchWindow},
        {WindowId::ProjectSearch, u"TForm58"_s, u"جستجو ركورد خاص"_s, Subsystem::Credits, WindowKind::SearchWindow},
        {WindowId::TitleRefresh, u"TForm62"_s, u"بروز رساني اطلاعات"_s, Subsystem::Credits, WindowKind::CommandWindow},
        {WindowId::Conversion, u"TForm130"_s, u"تبديل موافقتنامه"_s, Subsystem::Credits, WindowKind::CommandWindow},
        {WindowId::SourceMove, u"TForm134"_s, u"تبديل منبع اعتباري پروژه"_s, Subsystem::Credits,
         WindowKind::CommandWindow},
        {WindowId::ExpenseSearch, u"TForm39"_s, u"جستجو رکورد خاص"_s, Subsystem::Expenses, WindowKind::SearchWindow},
        {WindowId::PettyCash, u"TForm41"_s, u"تنخواه واگذاري و تسويه تنخواه"_s, Subsystem::Expenses,
         WindowKind::ReportWindow},
        {WindowId::ExpenseBrowser, u"TForm53"_s, u"ثبت هزينه"_s, Subsystem::Expenses, WindowKind::GridForm},
        {WindowId::ExpenseEntry, u"TForm54"_s, u"عمليات"_s, Subsystem::Expenses, WindowKind::RecordForm},
        {WindowId::Notes, u"TForm88"_s, u"پيام"_s, Subsystem::Expenses, WindowKind::RecordForm},
        {WindowId::FlaggedPartyWarning, u"TForm97"_s, u"ورتاش"_s, Subsystem::Expenses, WindowKind::Notice},
        {WindowId::FundRequest, u"TForm110"_s, u"درخواست وجه از خزانه"_s, Subsystem::Expenses,
         WindowKind::ReportWindow},
        {WindowId::Tracking, u"TForm111"_s, u"مانيتورينگ"_s, Subsystem::Expenses, WindowKind::GridForm},
        {WindowId::ProjectPrepaymentBalance, u"TForm116"_s, u"مانده پيش پرداخت براساس پروژه"_s, Subsystem::Expenses,
         WindowKind::ReportWindow},
        {WindowId::TrackingTypeChanger, u"TForm128"_s, u"تغيير نوع سند"_s, Subsystem::Expenses,
         WindowKind::CommandWindow},
        {WindowId::TrackingCompanies, u"TForm132"_s, u""_s, Subsystem::Expenses, WindowKind::GridForm},
        {WindowId::PrepaymentBalance, u"TForm133"_s, u"مانده پيش پرداخت براساس قرارداد"_s, Subsystem::Expenses,
         WindowKind::ReportWindow},
        {WindowId::TrackingRawEditor, u"TForm155"_s, u"اطلاعات مانیتور"_s, Subsystem::Expenses, WindowKind::GridForm},
        {WindowId::ContractRegister, u"TForm42"_s, u"قراردادها"_s, Subsystem::Contracts, WindowKind::RecordForm},
        {WindowId::ContractSearch, u"TForm65"_s, u"جستجو ركورد خاص"_s, Subsystem::Contracts, WindowKind::SearchWindow},
        {WindowId::DepositRefund, u"TForm101"_s, u"برگ استرداد سپرده"_s, Subsystem::Contracts,
         WindowKind::ReportWindow},
        {WindowId::InKind, u"TForm105"_s, u"حساب موجودي جنسي"_s, Subsystem::Contracts, WindowKind::ReportWindow},
        {WindowId::ProvisionalContracts, u"TForm117"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PaymentsOf89, u"TForm118"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PaymentsOf88, u"TForm119"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PaymentsOf87, u"TForm120"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::FinalContracts, u"TForm121"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PrepaymentsOf89, u"TForm124"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PrepaymentsOf88, u"TForm125"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PrepaymentsOf87, u"TForm126"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::PartyStatement, u"TForm141"_s, u"صورت پرداخت قراردادها"_s, Subsystem::Contracts,
         WindowKind::ReportWindow},
        {WindowId::InsuranceStatement, u"TForm143"_s, u"صورت پرداخت قراردادها"_s, Subsystem::Contracts,
         WindowKind::ReportWindow},
        {WindowId::UndeliveredList, u"TForm147"_s, u""_s, Subsystem::Contracts, WindowKind::ReportWindow},
        {WindowId::WorksList, u"TForm148"_s, u"ليست مقاطع كار"_s, Subsystem::Contracts, WindowKind::ReportWindow},
        {WindowId::PrepaymentDebt, u"TForm150"_s, u"لطفا چند لحظه صبر كنيد ..."_s, Subsystem::Contracts,
         WindowKind::SelfRunningReport},
        {WindowId::ConsolidatedReview, u"TForm151"_s, u""_s, Subsystem::Contracts, WindowKind::ReportWindow},
        {WindowId::TenderReport, u"TForm159"_s, u"گزارش مناقصه بریز قرارداد"_s, Subsystem::Contracts,
         WindowKind::ReportWindow},
        {WindowId::ContractualCover, u"TForm85"_s, u"روكش پيماني"_s, Subsystem::Covers, WindowKind::RecordForm},
        {WindowId::TrustCover, u"TForm86"_s, u"روکش اماني"_s, Subsystem::Covers, WindowKind::RecordForm},
        {WindowId::TemporaryCover, u"TForm87"_s, u"روكش موقت"_s, Subsystem::Covers, WindowKind::RecordForm},
        {WindowId::DeductionLetters, u"TForm90"_s, u"كسورات"_s, Subsystem::Covers, WindowKind::PrintWindow},
        {WindowId::ContractualCoverPrint, u"TForm91"_s, u"روكش پيماني"_s, Subsystem::Covers, WindowKind::PrintWindow},
        {WindowId::TrustCoverPrint, u"TForm92"_s, u"روكش اماني"_s, Subsystem::Covers, WindowKind::PrintWindow},
        {WindowId::TemporaryCoverPrint, u"TForm93"_s, u"روكش موقت"_s, Subsystem::Covers, WindowKind::PrintWindow},
        {WindowId::ContractualCoverSearch, u"TForm94"_s, u"جستجو ركورد خاص"_s, Subsystem::Covers,
         WindowKind::SearchWindow},
        {WindowId::TrustCoverSearch, u"TForm99"_s, u"جستجو ركورد خاص"_s, Subsystem::Covers, WindowKind::SearchWindow},
        {WindowId::TemporaryCoverSearch, u"TForm100"_s, u"جستجو ركورد خاص"_s, Subsystem::Covers,
         WindowKind::SearchWindow},
        {WindowId::Clearance, u"TForm102"_s, u"وضعيت مفاصا حساب"_s, Subsystem::Covers, WindowKind::RecordForm},
        {WindowId::ClearanceSearch, u"TForm103"_s, u"جستجو ركورد خاص"_s, Subsystem::Covers, WindowKind::SearchWindow},
        {WindowId::TrustLetters, u"TForm139"_s, u""_s, Subsystem::Covers, WindowKind::CommandWindow},
        {WindowId::ContractPaymentStatement, u"TForm140"_s, u"صورت پرداخت قراردادها"_s, Subsystem::Covers,
         WindowKind::PrintWindow},
        {WindowId::Notification, u"TForm64"_s, u"فرم ابلاغ اعتبار و دريافتي"_s, Subsystem::Notifications,
         WindowKind::GridForm},
        {WindowId::CreditDistribution, u"TForm67"_s, u"توزيع اعتبار"_s, Subsystem::Notifications,
         WindowKind::RecordForm},
        {WindowId::NotifiedAbsorption, u"TForm68"_s, u"جذب كليه پروژه ها در منابع اعتباري - ابلاغي"_s,
         Subsystem::Notifications, WindowKind::ReportWindow},
        {WindowId::AllocationDistribution, u"TForm70"_s, u""_s, Subsystem::Notifications, WindowKind::RecordForm},
        {WindowId::SourceRepresentative, u"TForm27"_s, u"نماينده جذب منابع اعتباري"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::PlansInSource, u"TForm28"_s, u"وضعيت جذب كليه طرح ها در منبع اعتباري "_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::PlansInAllSources, u"TForm29"_s, u"جذب طرح در كل منابع"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::PlanSourcesByChapter, u"TForm96"_s, u"ريز منابع اعتباري يك طرح"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::PaymentDetail, u"TForm33"_s, u"گزارش ريز پرداختي پروژه"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::ChapterRepresentative, u"TForm69"_s, u"نماينده جذب  بريز فصل"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::CountyAbsorption, u"TForm71"_s, u"جذب پروژه ها بريز شهرستان"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::CountyBalance, u"TForm129"_s, u"نماينده شهرستان ها به فصل براساس مانده"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::GroupAbsorption, u"TForm149"_s, u"نماينده شهرستان ها به فصل براساس مانده"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::MonthlyAbsorption, u"TForm153"_s, u""_s, Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::SourceProjects, u"TForm30"_s, u"وضعيت جذب كليه پروژهها در منبع اعتباري "_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::AllProjects, u"TForm31"_s, u"جذب كليه پروژه ها در منابع اعتباري - استاني"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::PlanProjects, u"TForm32"_s, u"جذب پروژه هاي يك طرح در كل منابع"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::TreasuryAbsorption, u"TForm79"_s, u"جذب ارسالي به خزانه"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::ChapterProjects, u"TForm107"_s, u"وضعيت پروژه ها در فصل"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::PmsProjects, u"TForm108"_s, u"جذب پروژه هاي يك طرح در كل منابع"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::YearlyAnalysis, u"TForm89"_s, u"آناليز سنواتي"_s, Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::ExpenseCodes, u"TForm95"_s, u"گزارش كد هاي هزينه"_s, Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::WithoutAgreement, u"TForm112"_s, u"ليست پروژه هاي فاقد موافقتنامه"_s, Subsystem::Reports,
         WindowKind::CommandWindow},
        {WindowId::ProjectChecks, u"TForm113"_s, u"پروژه ها چند منبعي"_s, Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::NegativeChapters, u"TForm114"_s, u"ليست پروژه هاي مانده منفي"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::ContractRemainders, u"TForm145"_s, u"مانده از قرارداد پروژه ها"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::ProjectsByChapter, u"TForm104"_s, u"وضعيت جذب كليه پروژهها در منبع اعتباري بريز فصل"_s,
         Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::PlansByChapter, u"TForm115"_s, u"وضعيت جذب كليه طرح ها در منبع اعتباري بريز فصل"_s,
         Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::TwoProgrammes, u"TForm152"_s, u"مانده اعتبار و تخصیص تخریب و بازسازی و بهسازی لرزه ای"_s,
         Subsystem::Reports, WindowKind::SelfRunningReport},
        {WindowId::TreasuryDocuments, u"TForm158"_s, u"اسناد خزانه - بریز طرح و پروژه"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::LetterRegister, u"TForm8"_s, u""_s, Subsystem::Reports, WindowKind::RecordForm},
        {WindowId::OutputChooser, u"TForm26"_s, u"گزارش شماره 1"_s, Subsystem::Reports, WindowKind::CommandWindow},
        {WindowId::WorkBalance, u"TForm40"_s, u"بيلان كار در روزهاي مشخص"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
        {WindowId::VatList, u"TForm135"_s, u"ليست ارزش افزده"_s, Subsystem::Reports, WindowKind::ReportWindow},
        {WindowId::RawRemittance, u"TForm137"_s, u"حواله هاي خام"_s, Subsystem::Reports, WindowKind::RecordForm},
        {WindowId::ContractList, u"TForm138"_s, u""_s, Subsystem::Reports, WindowKind::PickList},
        {WindowId::CompanyPayments, u"TForm154"_s, u"لیست پرداخت های شرکت در بازه زمانی خاص"_s, Subsystem::Reports,
         WindowKind::ReportWindow},
    };
    // Returned by reference, so no caller pays for copying the vector, and the addresses of the
    // rows stay the same between calls.
    return rows;
}

// Maps a kind to a class name spelt as the meta-object system reports it, namespace included,
// because QObject::inherits compares whole names: "RecordForm" without "vartash::ui::" would not
// match. The compiler does not check these strings against the classes, so renaming or moving a
// kit base means changing its string here too. The results are string literals: they stay valid
// for the whole run and the caller must not free them. A caller working from a row's kind has to
// test for null before using the result as text.
const char *kitBaseClass(WindowKind kind) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added to WindowKind. A default would silence that warning, and the new
    // kind would quietly get null as Frame does.
    switch (kind) {
    case WindowKind::RecordForm:
        return "vartash::ui::RecordForm";
    case WindowKind::GridForm:
        return "vartash::ui::GridForm";
    case WindowKind::ReportWindow:
        return "vartash::ui::ReportWindow";
    case WindowKind::SelfRunningReport:
        return "vartash::ui::SelfRunningReport";
    case WindowKind::SearchWindow:
        return "vartash::ui::SearchWindow";
    // The one kind whose class name is not simply the enumerator's name: PickList is built on
    // PickListDialog. For that reason the string cannot be derived from the enumerator by a
    // general rule.
    case WindowKind::PickList:
        return "vartash::ui::PickListDialog";
    case WindowKind::PrintWindow:
        return "vartash::ui::PrintWindow";
    case WindowKind::CommandWindow:
        return "vartash::ui::CommandWindow";
    case WindowKind::Notice:
        return "vartash::ui::Notice";
    // Frame windows share no kit base, so this case is listed only to leave the switch and reach
    // the null below. Keeping it explicit shows that null is the intended answer for it, and keeps
    // the switch complete for the compiler's check. MainWindow, SignIn and About are rows of this
    // kind.
    case WindowKind::Frame:
        break;
    }
    // Reached for Frame, and also for a value cast to WindowKind that matches no enumerator.
    // Without this return, such a value would run off the end of a function that must return a
    // pointer.
    return nullptr;
}

// Finds a row in constant time, without a search, because the number behind an id is also its
// row's position. WindowId gives its enumerators no explicit values, so they count up from 0:
// PleaseWait is 0, MainWindow is 2 and Chapters is 12, which picks the row holding "Tform2".
// Giving an enumerator a value of its own, or reordering the enum without the table, would break
// this. The reference points into the static table and stays valid after the call.
const WindowRow &windowRow(WindowId id) {
    // The cast is needed because an enum class does not convert to an index by itself. at() checks
    // the range, so an id made by casting a number past the last row throws std::out_of_range
    // where operator[] would read beyond the vector; a negative number becomes a huge index and
    // throws as well. Only the range is checked: the id stored in the row is not compared with the
    // one asked for, so the right answer depends on the row order.
    return windowCatalogue().at(static_cast<std::size_t>(id));
}

// The inverse of windowIdNamed(): Chapters gives "Tform2", and "Tform2" gives Chapters back. The
// round trip needs each objectName to stand in one row only. The name is returned by value;
// QString shares its data, so the copy is cheap, and a caller that changes its copy leaves the
// table as it was. An id outside the table throws, as in windowRow().
QString windowName(WindowId id) {
    return windowRow(id).objectName;
}

// Turns a name met at run time back into an id, reporting an unknown one through an empty optional
// instead of an exception. The match is exact, including case, and the table uses both spellings:
// "Tform2" is Chapters, while "TForm2" finds nothing. The empty string finds nothing either, since
// every row has a name. Titles would not serve as keys, because several are empty and some are
// shared, such as the one that CompanyCredentials and Companies both carry.
std::optional<WindowId> windowIdNamed(const QString &objectName) {
    // Built once, on the first lookup, by a lambda called on the spot, so that the hash can be
    // const after it is filled. Later calls cost one hash lookup instead of a walk through the
    // table. The hash is not refreshed afterwards, which is sound because the table it comes from
    // is const too.
    static const QHash<QString, WindowId> byName = [] {
        QHash<QString, WindowId> all;
        // The id is taken from the row itself, not from its position, so this direction does not
        // depend on the row order as windowRow() does. QHash::insert replaces the value of a key
        // already present: if two rows had the same objectName, the later one would win and the
        // earlier window could no longer be found by name.
        for (const WindowRow &row : windowCatalogue()) all.insert(row.objectName, row.id);
        return all;
    }();
    // constFind looks the name up without adding it. The result has to be compared with constEnd()
    // before it is dereferenced, since for an unknown name there is no entry behind it.
    const auto found = byName.constFind(objectName);
    if (found == byName.constEnd()) return std::nullopt;
    // Dereferencing a QHash iterator gives the value, here the WindowId, not the key. It is copied
    // into the optional, so the caller holds nothing that points into the hash.
    return *found;
}

} // namespace vartash::ui
