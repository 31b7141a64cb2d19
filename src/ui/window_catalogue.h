// Every window of the program in one table: its id, the objectName the registry, navigation and tests know it by,
// its title, the subsystem that owns it and its kind, which names the kit base it is built on. Openers name a window by its id, so a misspelt name is a compile error
// instead of a window that silently never opens.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vartash::ui {

enum class WindowId {
    // the kit's notices
    PleaseWait,
    AccessRestricted,
    // start-up, sign-in, main window, rights, messages
    MainWindow,
    SignIn,
    Startup,
    RightsEditor,
    SignedInUsers,
    SendMessage,
    OrganisationRecord,
    SystemInfo,
    About,
    BackgroundPicture,
    // base data: lookup editors, definitions, pick lists
    Chapters,
    CreditSources,
    Headings,
    Counties,
    ProjectStates,
    ExpenseCoding,
    Plans,
    Projects,
    Contractors,
    CompanyCredentials,
    Supervisors,
    ContractExecutions,
    ProjectAssignments,
    Companies,
    TreasuryDocumentKinds,
    PlanList,
    SourceList,
    CountyList,
    HeadingList,
    ProjectList,
    ChapterList,
    UnitList,
    SeizureCodeList,
    ExpenseCodeList,
    CompanyList,
    ContractorList,
    ContractExecutionList,
    GuaranteeLetterList,
    SupervisorList,
    ProjectStateList,
    ProjectAssignmentList,
    ContractCompanyList,
    ContractContractorList,
    DocumentList,
    // credits
    PlanAgreement,
    ProjectAgreement,
    PaidProjectAgreement,
    Renumber,
    PlanSearch,
    ProjectSearch,
    TitleRefresh,
    Conversion,
    SourceMove,
    // expenses
    ExpenseSearch,
    PettyCash,
    ExpenseBrowser,
    ExpenseEntry,
    Notes,
    FlaggedPartyWarning,
    FundRequest,
    Tracking,
    ProjectPrepaymentBalance,
    TrackingTypeChanger,
    TrackingCompanies,
    PrepaymentBalance,
    TrackingRawEditor,
    // contracts
    ContractRegister,
    ContractSearch,
    DepositRefund,
    InKind,
    ProvisionalContracts,
    PaymentsOf89,
    PaymentsOf88,
    PaymentsOf87,
    FinalContracts,
    PrepaymentsOf89,
    PrepaymentsOf88,
    PrepaymentsOf87,
    PartyStatement,
    InsuranceStatement,
    UndeliveredList,
    WorksList,
    PrepaymentDebt,
    ConsolidatedReview,
    TenderReport,
    // cover sheets and clearances
    ContractualCover,
    TrustCover,
    TemporaryCover,
    DeductionLetters,
    ContractualCoverPrint,
    TrustCoverPrint,
    TemporaryCoverPrint,
    ContractualCoverSearch,
    TrustCoverSearch,
    TemporaryCoverSearch,
    Clearance,
    ClearanceSearch,
    TrustLetters,
    ContractPaymentStatement,
    // credit notification and distribution
    Notification,
    CreditDistribution,
    NotifiedAbsorption,
    AllocationDistribution,
    // reports
    SourceRepresentative,
    PlansInSource,
    PlansInAllSources,
    PlanSourcesByChapter,
    PaymentDetail,
    ChapterRepresentative,
    CountyAbsorption,
    CountyBalance,
    GroupAbsorption,
    MonthlyAbsorption,
    SourceProjects,
    AllProjects,
    PlanProjects,
    TreasuryAbsorption,
    ChapterProjects,
    PmsProjects,
    YearlyAnalysis,
    ExpenseCodes,
    WithoutAgreement,
    ProjectChecks,
    NegativeChapters,
    ContractRemainders,
    ProjectsByChapter,
    PlansByChapter,
    TwoProgrammes,
    TreasuryDocuments,
    LetterRegister,
    OutputChooser,
    WorkBalance,
    VatList,
    RawRemittance,
    ContractList,
    CompanyPayments,
};

enum class Subsystem { Kit, Frame, BaseData, Credits, Expenses, Contracts, Covers, Notifications, Reports };

// The shape of a window; each but Frame has one kit base that every window of the kind derives from.
enum class WindowKind {
    RecordForm,        // one record at a time in bound fields (ui::RecordForm)
    GridForm,          // rows edited in a grid (ui::GridForm)
    ReportWindow,      // an input panel, a computation and a preview (ui::ReportWindow)
    SelfRunningReport, // a report that runs once on showing (ui::SelfRunningReport)
    SearchWindow,      // criteria narrowing a grid, the chosen row handed back (ui::SearchWindow)
    PickList,          // a list to pick a code or title from (ui::PickListDialog)
    PrintWindow,       // which stored paper to print, and its print (ui::PrintWindow)
    CommandWindow,     // a few values asked and one command run (ui::CommandWindow)
    Notice,            // a message that at most asks for an acknowledgement (ui::Notice)
    Frame,             // the program's own frame: main window, sign-in, start-up, about; no data window
};

struct WindowRow {
    WindowId id;
    QString objectName; // the name the window is registered and found under
    QString title;      // the window's caption as users know it
    Subsystem owner;
    WindowKind kind;
};

// Every row, in subsystem order.
const std::vector<WindowRow> &windowCatalogue();
const WindowRow &windowRow(WindowId id);
// The class name (as QObject::inherits takes it) of the kit base of a kind; null for Frame, which has none.
const char *kitBaseClass(WindowKind kind);
// The objectName of the window; what the registry keys it by.
QString windowName(WindowId id);
// The id of a registered name; nullopt for a name the catalogue does not hold.
std::optional<WindowId> windowIdNamed(const QString &objectName);

} // namespace vartash::ui
