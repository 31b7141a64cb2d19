/*
 * Lists the contracts, narrows them by criteria and hands the chosen one to the window that asked.
 * `definitionFor` describes the columns, criteria and two modes; `applyOpenOptions` keeps the
 * caller's project, and `modeChosen` then sets the first filter and the visible buttons. A choice
 * goes through `handBack` to the mode's own function, which opens the register or gives the
 * expense browser its contract. The shared cursor supplies the grid, the register's identity and
 * the printed list, so print follows the current filter and order.
 */
#include "contracts/search/contract_search_window.h"

#include "contracts/contract_lists.h"
#include "contracts/contract_report.h"
#include "contracts/contract_texts.h"
#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "ui/data_grid.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"
#include "ui/window_catalogue.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

const QString kRegisterName = ui::windowName(ui::WindowId::ContractRegister);

} // namespace

// Runs while the base class is still being initialised, so `window` is not yet a finished object.
// It is only stored in the mode functions here and must not be called through before construction
// ends. The two date boxes test the same column, `t_garardad`, one for each end of the range.
ui::SearchDefinition ContractSearchWindow::definitionFor(ContractSearchWindow *window) {
    using M = ui::CriterionMatch;
    ui::SearchDefinition d;
    d.windowName = ContractSearchWindow::kName;
    d.caption = texts::kSearchCaption;
    d.table = u"gharardadha"_s;
    // These are the grid's columns, not the limit of what can be searched: the supervisor and
    // handover criteria below use `onvan_nazer` and `onvan_vagozari`, which have no column here.
    d.columns = {{u"proje"_s, texts::kColProject},
                 {u"barname"_s, texts::kColPlan},
                 {u"sharkat"_s, texts::kColCompanyCode},
                 {u"onvan_sharkat"_s, texts::kColCompany},
                 {u"onvan_paymankar"_s, texts::kColContractor},
                 {u"manb"_s, texts::kColSourceCode},
                 {u"onvan_manb"_s, texts::kColSourceTitle},
                 {u"k_g"_s, texts::kColCode},
                 {u"garardad"_s, texts::kColContract},
                 {u"t_garardad"_s, texts::kColContractDate},
                 {u"onvan_barname"_s, texts::kColPlanTitle},
                 {u"onvan_proje"_s, texts::kColProjectTitle},
                 {u"mozo"_s, texts::kColSubject},
                 {u"m_1peyman"_s, texts::kColInitial, u"#,"_s},
                 {u"azafekar"_s, texts::kColExtraWork, u"#,"_s},
                 {u"jam_kol"_s, texts::kColGrandTotal, u"#,"_s},
                 {u"onvan_shahrestan"_s, texts::kColPlace}};
    // Plain rows of criteria, every one narrowing the rows as it changes.
    d.groups = {
        {{}, {}, {{u"Edit1"_s, u"proje"_s, texts::kCritProject}, {u"Edit2"_s, u"onvan_proje"_s, {}, M::ContainsTitle}}},
        {{},
         {},
         {{u"Edit3"_s, u"barname"_s, texts::kCritPlan}, {u"Edit4"_s, u"onvan_barname"_s, {}, M::ContainsTitle}}},
        {{},
         {},
         {{u"Edit5"_s, u"onvan_manb"_s, texts::kCritSource, M::ContainsTitle},
          {u"Edit6"_s, u"mozo"_s, texts::kCritSubject, M::ContainsTitle}}},
        {{},
         {},
         {{u"Edit7"_s, u"garardad"_s, texts::kCritContract},
          {u"Edit8"_s, u"t_garardad"_s, texts::kCritFrom, M::DateRangeFrom},
          {u"Edit9"_s, u"t_garardad"_s, texts::kCritTo, M::DateRangeTo}}},
        {{},
         {},
         {{u"Edit10"_s, u"m_1peyman"_s, texts::kCritInitial, M::WholeNumberEquals},
          {u"Edit11"_s, u"azafekar"_s, texts::kCritExtraWork, M::WholeNumberEquals},
          {u"Edit12"_s, u"jam_kol"_s, texts::kCritGrandTotal, M::WholeNumberEquals}}},
        {{},
         {},
         {{u"Edit13"_s, u"onvan_sharkat"_s, texts::kCritCompany, M::ContainsTitle},
          {u"Edit16"_s, u"sharkat"_s, {}, M::WholeNumberAsText},
          {u"Edit14"_s, u"onvan_paymankar"_s, texts::kCritContractor, M::ContainsTitle}}},
        {{},
         {},
         {{u"Edit15"_s, u"onvan_nazer"_s, texts::kCritSupervisor, M::ContainsTitle},
          {u"Edit36"_s, u"onvan_vagozari"_s, texts::kCritHandover, M::EqualsText}}}};
    d.captions = {texts::kFindButton, {}, texts::kShowButton, texts::kCancelButton};
    // Each mode hands the chosen contract over in its own way; "normal" serves an opening that names none.
    d.modes = {{searchopen::kNormal, kRegisterName, std::nullopt,
                [window](const QVariantMap &) { window->handOverToRegister(); }},
               {searchopen::kExpenses, expenses::kExpenseBrowserName, std::nullopt,
                [window](const QVariantMap &row) { window->handOverToBrowser(row); }}};
    return d;
}

// The context is copied for the base class and into the connection function first, and moved into
// `m_contracts` last. The copy in that function lets the connection be asked for later without
// relying on the constructor's argument.
ContractSearchWindow::ContractSearchWindow(ContractsContext context, QWidget *parent)
    : ui::SearchWindow(
          definitionFor(this), context, [context] { return context.contracts(); }, parent),
      m_contracts(std::move(context)) {
    cursor()->setReadOnly(true);
    // Key presses in the table reach `eventFilter` before the table handles them; without this,
    // Enter would follow the view's own handling.
    grid()->view()->installEventFilter(this);
    // Each menu action keeps its own copy of the column name, since the list of tuples is gone
    // once the loop ends.
    for (const auto &[name, caption, column] :
         {std::tuple{u"N3"_s, texts::kSortContract, u"garardad"_s},
          std::tuple{u"N4"_s, texts::kSortProject, u"proje"_s}, std::tuple{u"N5"_s, texts::kSortCompany, u"sharkat"_s}})
        addGridMenuItem(name, caption, [this, column] { sortBy(column); });

    criteriaPanel()->setObjectName(u"Panel1"_s);
    // Freed by hand in the destructor, so it must not be handed to another owner.
    m_pickTarget = new ui::WidgetPickTarget(this);
    auto *handoverPick = new QPushButton(u"F1"_s, criteriaPanel());
    handoverPick->setObjectName(u"BitBtn14"_s);
    handoverPick->setAutoDefault(false);
    connect(handoverPick, &QPushButton::clicked, this, [this] {
        // The pick list needs the registry to open; without one the click does nothing.
        if (m_contracts.registry)
            ui::askPickList(*m_contracts.registry, {.mode = u"TForm84.Button2"_s, .target = m_pickTarget});
    });
    // Both positions are read before the button is added. With 8 rows and 6 columns in the layout,
    // it lands at row index 7, column index 6: the last row, just past the existing columns, where
    // the handover criterion's group was defined last.
    criteriaLayout()->addWidget(handoverPick, criteriaLayout()->rowCount() - 1, criteriaLayout()->columnCount());

    addButton(u"BitBtn1"_s, texts::kPrintButton, [this] { print(); });
}

// Defined in this file because the header only forward-declares `WidgetPickTarget`, and deleting
// it properly needs the full type. The body runs before the base class destroys the child widgets,
// so the target goes first.
ContractSearchWindow::~ContractSearchWindow() {
    delete m_pickTarget;
}

// The project is stored before the base class handles the options, so a mode chosen during that
// call filters by this opening's project and not the last one's. An opening without the key leaves
// it empty.
void ContractSearchWindow::applyOpenOptions(const ui::OpenOptions &options) {
    m_project = options.values.value(searchopen::kProject).toString();
    ui::SearchWindow::applyOpenOptions(options);
}

// Switches between two ways of working. For the expense browser the criteria and the find button
// are hidden, the rows start at one project and handing back is the default button; otherwise the
// filter is built from the criteria and find is the default. Both default flags are set each time,
// so a reused window does not keep the other mode's button.
void ContractSearchWindow::modeChosen(const ui::SearchMode &mode) {
    const bool expenses = mode.name == searchopen::kExpenses;
    // The browser's search starts with the contracts of its project, until a criterion changes.
    if (expenses)
        applyFilter(db::Condition::equals(u"proje"_s, m_project));
    else
        rebuildFilter();
    criteriaPanel()->setVisible(!expenses);
    findButton()->setVisible(!expenses);
    findButton()->setDefault(!expenses);
    handBackButton()->setDefault(expenses);
}

void ContractSearchWindow::showEvent(QShowEvent *event) {
    // Only a showing asked for by the program resets the order. A spontaneous one, such as
    // restoring a minimised window, keeps the user's sort and focus.
    if (!event->spontaneous()) setOrder({u"ID"_s});
    ui::SearchWindow::showEvent(event);
    if (!event->spontaneous()) grid()->view()->setFocus();
}

// The column replaces the whole order and is not added to it, so rows with the same value have no
// second sort key. The next program showing goes back to `ID`.
void ContractSearchWindow::sortBy(const QString &column) {
    setOrder({column});
}

bool ContractSearchWindow::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses on the table itself are taken. Returning true ends the event there, so
    // Enter reaches neither the table nor a default button; both the main key and the keypad's key
    // count.
    if (watched == grid()->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter chooses only for the expense browser; in the register's search it does nothing.
            if (mode() == searchopen::kExpenses) handBack();
            return true;
        }
    }
    return ui::SearchWindow::eventFilter(watched, event);
}

// Accepting means handing the chosen contract back; the base class's own accept is not called.
void ContractSearchWindow::accept() {
    handBack();
}

// The delete right decides whether expense lines may be changed, and both handovers ask this same
// question so that they agree.
bool ContractSearchWindow::linesReadOnly() const {
    return !ui::allowsWrite(m_contracts.rights({ui::Right::Delete, ui::RightsVariant::Common}));
}

// Works from the row's values alone, so `row` must carry the three fields named here; one that is
// absent arrives as an empty string. Without a registry or a browser nothing is handed over.
void ContractSearchWindow::handOverToBrowser(const QVariantMap &row) {
    ui::WindowRegistry *registry = m_contracts.registry;
    if (!registry) return;
    if (expenses::ExpenseBrowser *browser = expenses::expenseBrowser(*registry))
        browser->acceptContract(row.value(u"garardad"_s).toString(), row.value(u"onvan_sharkat"_s).toString(),
                                row.value(u"onvan_paymankar"_s).toString(), linesReadOnly());
}

// Unlike the browser's handover, this takes the contract from the cursor and not from the mode's
// row, so the cursor must still stand on the chosen contract when it runs.
void ContractSearchWindow::handOverToRegister() {
    ui::WindowRegistry *registry = m_contracts.registry;
    if (!registry) return;
    // A refused delete right leaves the expense lines read-only whichever window asked.
    if (linesReadOnly())
        if (expenses::ExpenseBrowser *browser = expenses::expenseBrowser(*registry)) browser->makeLinesReadOnly();
    registry->open(kRegisterName, {false, false, {{u"ID"_s, cursor()->identity()}}, this});
}

// The search is dismissed first, then the focus goes back to the browser, and only in the
// browser's mode. The browser is looked up only if it is already built, as a cancelled search has
// nothing to hand to a new one.
void ContractSearchWindow::reject() {
    ui::SearchWindow::reject();
    if (mode() != searchopen::kExpenses || !m_contracts.registry) return;
    ui::WindowRegistry *registry = m_contracts.registry;
    if (!registry->isBuilt(expenses::kExpenseBrowserName)) return;
    if (expenses::ExpenseBrowser *browser = expenses::expenseBrowser(*registry)) browser->focusContract(this);
}

void ContractSearchWindow::print() {
    // An empty list would print a page of headings only: the user is told nothing was found to print.
    if (cursor()->rowCount() == 0) {
        ui::showWarning(this, texts::kNoContractToPrint);
        return;
    }
    QList<QVariantMap> rows;
    for (int i = 0; i < cursor()->rowCount(); ++i) {
        QVariantMap row;
        // Takes every field of the cursor, not just the grid's columns. Values are read by row
        // index, with no call here that moves the cursor off the chosen contract.
        for (const QString &field : cursor()->fieldNames()) row.insert(field, cursor()->valueAt(i, field));
        rows << row;
    }
    report::ReportData data;
    data.setDataset(u"rows"_s, contractDataset(rows));
    ui::printReport(this, m_contracts, contractTemplate(u"contract_list"_s), data);
}

} // namespace vartash::contracts

#include "moc_contract_search_window.cpp"
