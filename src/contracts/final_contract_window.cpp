/*
 * Runs one contract list inside a small waiting dialog and previews the result. Showing the dialog
 * picks the database for the expense lines and starts a single-shot timer, or queues a failure
 * message when an earlier year cannot be opened. The timer calls run, which has the bound closure
 * compute the list, reads the organisation data, fills the report data and opens the preview.
 * m_lines and m_yearRead are set at each showing and read by run. Each way out of run closes the
 * dialog.
 */
#include "contracts/final_contract_window.h"

#include "contracts/final_contract_rules.h"
#include "contracts/final_contract_texts.h"
#include "contracts/yearly_prepayment_rules.h"
#include "db/connections.h"
#include "report/report_preview.h"
#include "ui/message_box.h"
#include "ui/report_window.h"
#include "ui/window_registry.h"

#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// This must stay outside the namespaces, because Q_INIT_RESOURCE declares a function in the
// enclosing scope and would otherwise name one that does not exist.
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
    case FinalContractList::Payments:
        // Payments shares the return after the switch, so there is a template for each list and a
        // result on every path.
        break;
    }
    return contractListTemplate(u"final_contract_payments"_s);
}

ContractListRun finalContractRun(FinalContractList list) {
    // The closure is stored and called long after this function has returned, so it keeps its own
    // copy of list.
    return [list](const QSqlDatabase &contracts, const QSqlDatabase &lines, const QString &yearRead,
                  const ContractProgress &progress) {
        const FinalContractRun run = runFinalContractList(contracts, lines, list, progress);
        ContractListPrint print;
        // An error does not cut the filling short. run looks at error first and then leaves the
        // other fields alone.
        print.error = run.error;
        print.templatePath = finalContractTemplate(list);
        print.rows = contractDataset(run.rows, finalContractColumns());
        if (list == FinalContractList::Payments) print.parameters.insert(u"year"_s, yearLabel(yearRead));
        return print;
    };
}

ContractListRun yearlyPrepaymentRun(const QString &year) {
    return [year](const QSqlDatabase &contracts, const QSqlDatabase &lines, const QString &yearRead,
                  const ContractProgress &progress) {
        // The captured year limits the contracts by date, and yearRead does not affect the
        // selection: it only becomes the printed label.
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
    // Registration comes first because the path below points into those resources.
    registerFinalContractTemplates();
    return u":/contracts/templates/%1.json"_s.arg(name);
}

QString yearLabel(const QString &yearRead) {
    return texts::kYearPrefix + yearRead;
}

QString ContractListContext::mappedYear(const QString &namedYear, const QString &screenDefault) const {
    // A map supplied in the context wins over the session's settings.
    if (yearMap) return yearMap(namedYear, screenDefault);
    db::Connections *databases = contracts.form.databases();
    // With no connections to ask, the current-year default turns into the empty text, the sign for
    // the per-year database, and an earlier year such as "87" is returned as it is.
    if (!databases) return screenDefault == db::InstallationSettings::currentYearDatabase() ? QString() : screenDefault;
    return databases->settings().yearDatabase(namedYear, screenDefault);
}

QSqlDatabase ContractListContext::earlierYearDatabase(const QString &year, QString *error) const {
    if (earlierYear) return earlierYear(year, error);
    db::Connections *databases = contracts.form.databases();
    // An invalid database is how the caller learns that the year cannot be read; showEvent tests
    // for it.
    if (!databases) return QSqlDatabase();
    QSqlDatabase db = databases->earlierYear(year);
    // The message is written through the pointer without a test, so the caller has to pass a
    // string. The database is returned even when it did not open.
    if (!db.isValid() || !db.isOpen()) *error = databases->lastError();
    return db;
}

// CustomizeWindowHint with the title hint alone leaves the title bar without a close button, so
// the dialog offers none while the list is computed.
ContractListWindow::ContractListWindow(const QString &windowName, ContractListContext context, NamedYear namedYear,
                                       ContractListRun run, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_context(std::move(context)),
      m_namedYear(std::move(namedYear)), m_run(std::move(run)) {
    setObjectName(windowName);
    setWindowTitle(texts::kWaitCaption);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(u"Gauge1"_s);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    // The size is taken after the gauge is in the layout, so the hint includes it. The width is at
    // least 320 and the height follows the hint: a hint of 200 by 40 becomes 320 by 40.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    // One showing leads to one run. The delay returns control to the event loop, so the dialog can
    // be painted before run occupies the thread.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kStartDelayMs);
    connect(m_timer, &QTimer::timeout, this, &ContractListWindow::run);
}

void ContractListWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A range of 0 to 1 shows an empty gauge, where 0 to 0 would make QProgressBar show its busy
    // animation. Setting it here also clears what an earlier showing left.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_lines = QSqlDatabase();
    m_yearRead.clear();
    const QString mapped =
        m_namedYear.year.isEmpty() ? QString() : m_context.mappedYear(m_namedYear.year, m_namedYear.screenDefault);
    if (mapped.isEmpty()) {
        // An empty mapped year means the per-year database in use, and the label then comes from
        // the session's fiscal year.
        m_lines = m_context.contracts.perYear();
        m_yearRead = m_context.contracts.form.fiscalYear();
        m_timer->start();
        return;
    }
    QString error;
    m_lines = m_context.earlierYearDatabase(mapped, &error);
    m_yearRead = mapped;
    if (!m_lines.isValid() || !m_lines.isOpen()) {
        // The year's server could not be reached: its message is shown as the window opens, and nothing runs.
        QTimer::singleShot(0, this, [this, error] { fail(error); });
        // m_timer is not started on this path, so run does not follow. The queued call holds its
        // own copy of the message, as the local one ends with this function.
        return;
    }
    m_timer->start();
}

void ContractListWindow::fail(const QString &message) {
    // The dialog is the message's parent, so the message comes before the close.
    ui::showWarning(this, message);
    close();
}

void ContractListWindow::run() {
    const ContractProgress progress = [this](qint64 done, qint64 total) {
        // A total of 0 is raised to 1 to keep the gauge out of its busy state, and totals beyond
        // the int range are cut to INT_MAX, because the gauge takes int while the counts are
        // 64-bit.
        m_gauge->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
        m_gauge->setValue(int(std::clamp<qint64>(done, 0, INT_MAX)));
        // repaint draws at once. An update() would wait for the event loop, which gets no turn
        // while the list is computed.
        m_gauge->repaint();
    };
    const ContractListPrint print = m_run(m_context.contracts.contracts(), m_lines, m_yearRead, progress);
    if (!print.error.isEmpty()) {
        fail(print.error);
        return;
    }
    QString error;
    // The organisation data comes from the per-year database even when the lines came from an
    // earlier year. It is read after m_run, so a failure here stops the preview and not the
    // computation.
    const auto organisation = ui::organisationDataset(m_context.contracts.perYear(), {}, &error);
    if (!organisation) {
        fail(error);
        return;
    }
    const report::ReportTemplate reportTemplate = ui::loadReportTemplate(print.templatePath);
    report::ReportData data;
    // The rows must go under the name the template iterates over; "rows" serves templates that
    // name no master dataset.
    data.setDataset(reportTemplate.masterDataset.isEmpty() ? u"rows"_s : reportTemplate.masterDataset, print.rows);
    data.setDataset(u"masolin"_s, *organisation);
    for (auto it = print.parameters.cbegin(); it != print.parameters.cend(); ++it)
        data.setParameter(it.key(), it.value());
    // A presenter in the context takes the place of the built-in preview and gets the same
    // template and data.
    if (m_context.preview)
        m_context.preview(reportTemplate, data, this);
    else
        report::ReportPreview::preview(reportTemplate, data, this);
    // The close comes after the preview call, which was given this dialog as its parent.
    close();
}

void registerFinalContractWindows(ui::WindowRegistry &registry, const ContractListContext &context) {
    const QString current = db::InstallationSettings::currentYearDatabase();
    struct Entry {
        QString name;
        NamedYear year;
        ContractListRun run;
    };
    // For 89 the fallback is the current database, for 88 and 87 the year itself. The prepayment
    // entries repeat the year in the run, where it limits the contract dates, so a changed entry
    // needs both changed.
    const QList<Entry> entries = {
        {u"TForm117"_s, {}, finalContractRun(FinalContractList::Provisional)},
        {u"TForm121"_s, {}, finalContractRun(FinalContractList::Final)},
        {u"TForm118"_s, {u"89"_s, current}, finalContractRun(FinalContractList::Payments)},
        {u"TForm119"_s, {u"88"_s, u"88"_s}, finalContractRun(FinalContractList::Payments)},
        {u"TForm120"_s, {u"87"_s, u"87"_s}, finalContractRun(FinalContractList::Payments)},
        {u"TForm124"_s, {u"89"_s, current}, yearlyPrepaymentRun(u"89"_s)},
        {u"TForm125"_s, {u"88"_s, u"88"_s}, yearlyPrepaymentRun(u"88"_s)},
        {u"TForm126"_s, {u"87"_s, u"87"_s}, yearlyPrepaymentRun(u"87"_s)},
    };
    for (const Entry &e : entries)
        registry.registerWindow(e.name, [context, e](ui::WindowRegistry &) {
            // The window is built from the factory's own copies, because entries and e no longer
            // exist when it is called.
            return new ContractListWindow(e.name, context, e.year, e.run);
        });
}

} // namespace vartash::contracts
