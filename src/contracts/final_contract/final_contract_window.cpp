/*
 * Ties each contract list window to a computation and supplies the two steps a self-running report
 * asks of it. Registration binds a window name to a named year and a run closure. When the window
 * is shown, showEvent settles which database the expense lines come from, and compute passes that
 * database to the closure. The closure returns a ContractListPrint whose error text decides
 * between a message and a print. m_lines and m_yearRead carry the choice from one step to the
 * other, so the window has to be shown before it computes.
 */
#include "contracts/final_contract/final_contract_window.h"

#include "contracts/final_contract/final_contract_rules.h"
#include "contracts/final_contract/final_contract_texts.h"
#include "contracts/final_contract/yearly_prepayment_rules.h"
#include "db/connections.h"
#include "ui/message_box.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "ui/window_timer.h"

#include <QTimer>

// Q_INIT_RESOURCE declares a function in the scope where it is expanded and cannot be used inside
// a namespace, so this wrapper must stay at global scope.
static void registerFinalContractTemplates() {
    Q_INIT_RESOURCE(final_contract_templates);
}

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

QString finalContractTemplate(FinalContractList list) {
    switch (list) {
    case FinalContractList::Provisional:
        return contractListTemplate(u"final_contract_provisional"_s);
    case FinalContractList::Final:
        return contractListTemplate(u"final_contract_final"_s);
    // Payments leaves the switch and takes the return below it, which also gives the function a
    // result for a value outside the enumerators.
    case FinalContractList::Payments:
        break;
    }
    return contractListTemplate(u"final_contract_payments"_s);
}

ContractListRun finalContractRun(FinalContractList list) {
    // The list is captured by value because the closure outlives this call: it is kept in the
    // registry's factory and copied into each window.
    return [list](const QSqlDatabase &contracts, const QSqlDatabase &lines, const QString &yearRead,
                  const ContractProgress &progress) {
        const FinalContractRun run = runFinalContractList(contracts, lines, list, progress);
        ContractListPrint print;
        // The other fields are filled even after a failed run, so a reader has to test error
        // before using them, as compute does.
        print.error = run.error;
        print.templatePath = finalContractTemplate(list);
        print.rows = contractDataset(run.rows, finalContractColumns());
        // The other two lists are registered without a named year and get no year label.
        if (list == FinalContractList::Payments) print.parameters.insert(u"year"_s, yearLabel(yearRead));
        return print;
    };
}

ContractListRun yearlyPrepaymentRun(const QString &year) {
    return [year](const QSqlDatabase &contracts, const QSqlDatabase &lines, const QString &yearRead,
                  const ContractProgress &progress) {
        // Two years meet here: year picks the contracts by their dates, while yearRead says which
        // database the lines came from and is the one printed.
        const YearlyPrepaymentRun run = runYearlyPrepayment(contracts, lines, year, progress);
        ContractListPrint print;
        print.error = run.error;
        print.templatePath = contractListTemplate(u"yearly_prepayment_list"_s);
        print.rows = contractDataset(run.rows, yearlyPrepaymentColumns());
        print.parameters = {{u"year"_s, yearLabel(yearRead)}};
        return print;
    };
}

} // namespace

QString contractListTemplate(const QString &name) {
    // The resources are registered before the path is handed out, so a caller can open it at once.
    // "final_contract_final" gives ":/contracts/templates/final_contract_final.json".
    registerFinalContractTemplates();
    return u":/contracts/templates/%1.json"_s.arg(name);
}

QString yearLabel(const QString &yearRead) {
    return texts::kYearPrefix + yearRead;
}

QString ContractListContext::mappedYear(const QString &namedYear, const QString &screenDefault) const {
    if (yearMap) return yearMap(namedYear, screenDefault);
    db::Connections *databases = this->databases();
    // Without connections there is no settings map to ask, so the screen default decides: the
    // current-year value becomes the empty text, which means the per-year database in use, and
    // "88" stays "88".
    if (!databases) return screenDefault == db::InstallationSettings::currentYearDatabase() ? QString() : screenDefault;
    return databases->settings().yearDatabase(namedYear, screenDefault);
}

// The base class is initialised before the members, so it reads context before the move into
// m_context empties it.
ContractListWindow::ContractListWindow(const QString &windowName, ContractListContext context, NamedYear namedYear,
                                       ContractListRun run, QWidget *parent)
    : ui::SelfRunningReport(windowName, context, kStartDelayMs, texts::kWaitCaption, parent),
      m_context(std::move(context)), m_namedYear(std::move(namedYear)), m_run(std::move(run)) {}

void ContractListWindow::showEvent(QShowEvent *event) {
    // A window can be shown again, so the database and year of the last showing are dropped before
    // new ones are chosen.
    m_lines = QSqlDatabase();
    m_yearRead.clear();
    QString error;
    const QString mapped =
        m_namedYear.year.isEmpty() ? QString() : m_context.mappedYear(m_namedYear.year, m_namedYear.screenDefault);
    if (mapped.isEmpty()) {
        m_lines = m_context.perYear();
        m_yearRead = m_context.fiscalYear();
    } else {
        m_lines = m_context.earlierYear(mapped, &error);
        m_yearRead = mapped;
    }
    // The base class gets the event after m_lines and m_yearRead are set, so what it starts from
    // here finds them ready.
    ui::SelfRunningReport::showEvent(event);
    // The year's server could not be reached: its message is shown as the window opens, and nothing runs.
    if (!m_lines.isValid() || !m_lines.isOpen())
        ui::runLaterWhileShown(this, 0, [this, error] { stopWithMessage(error); });
}

std::optional<ui::ReportPrint> ContractListWindow::compute(const ui::ReportProgress &progress) {
    const ContractListPrint print = m_run(m_context.contracts(), m_lines, m_yearRead, progress);
    if (!print.error.isEmpty()) {
        // The message replaces the print, and the empty optional tells the base class that there
        // is nothing to lay out.
        stopWithMessage(print.error);
        return std::nullopt;
    }
    return makePrint(print.templatePath, print.rows, print.parameters);
}

void registerFinalContractWindows(ui::WindowRegistry &registry, const ContractListContext &context) {
    const QString current = db::InstallationSettings::currentYearDatabase();
    struct Entry {
        QString name;
        NamedYear year;
        ContractListRun run;
    };
    // The windows of 89 fall back to the current database, those of 88 and 87 to a database of
    // their own year. A prepayment entry names its year twice: in NamedYear for the lines, and in
    // the run for the contract dates. Both must agree.
    const QList<Entry> entries = {
        {ui::windowName(ui::WindowId::ProvisionalContracts), {}, finalContractRun(FinalContractList::Provisional)},
        {ui::windowName(ui::WindowId::FinalContracts), {}, finalContractRun(FinalContractList::Final)},
        {ui::windowName(ui::WindowId::PaymentsOf89), {u"89"_s, current}, finalContractRun(FinalContractList::Payments)},
        {ui::windowName(ui::WindowId::PaymentsOf88), {u"88"_s, u"88"_s}, finalContractRun(FinalContractList::Payments)},
        {ui::windowName(ui::WindowId::PaymentsOf87), {u"87"_s, u"87"_s}, finalContractRun(FinalContractList::Payments)},
        {ui::windowName(ui::WindowId::PrepaymentsOf89), {u"89"_s, current}, yearlyPrepaymentRun(u"89"_s)},
        {ui::windowName(ui::WindowId::PrepaymentsOf88), {u"88"_s, u"88"_s}, yearlyPrepaymentRun(u"88"_s)},
        {ui::windowName(ui::WindowId::PrepaymentsOf87), {u"87"_s, u"87"_s}, yearlyPrepaymentRun(u"87"_s)},
    };
    for (const Entry &e : entries)
        registry.registerWindow(e.name, [context, e](ui::WindowRegistry &) {
            // The factory holds copies of context and the entry, since the local list is gone by
            // the time a window is opened. Each call makes a new window without a parent.
            return new ContractListWindow(e.name, context, e.year, e.run);
        });
}

} // namespace vartash::contracts

#include "moc_final_contract_window.cpp"
