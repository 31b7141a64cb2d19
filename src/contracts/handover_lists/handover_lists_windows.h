#pragma once
// The handover-status list windows: 15/6 (a choice of print or spreadsheet, then the run), 15/7 (runs itself and
// closes, ordered as the main window asks through `Edit1`) and 15/11 (works list of a typed date range).
#include "contracts/handover_lists/handover_lists_rules.h"
#include "contracts/handover_lists/thread_worker.h"
#include "ui/report_window.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>

#include <functional>

class QLineEdit;
class QRadioButton;

namespace vartash::contracts {

// What a contract report window needs: the report window's context (the per-year database, the preview) and the
// contracts database.
struct ContractReportContext {
    ui::ReportWindowContext report;
    std::function<QSqlDatabase()> contracts;
};

class UndeliveredListWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::UndeliveredList);
    explicit UndeliveredListWindow(ContractReportContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    ContractReportContext m_lists;
    QRadioButton *m_print;
    QRadioButton *m_sheet;
};

class PrepaymentDebtWindow : public ui::SelfRunningReport, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::PrepaymentDebt);
    static constexpr int kStartDelayMs = 400;
    explicit PrepaymentDebtWindow(ContractReportContext context, QWidget *parent = nullptr);

    void applyOpenOptions(const ui::OpenOptions &options) override;

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    ContractReportContext m_lists;
    QLineEdit *m_order;
};

class WorksListWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::WorksList);
    explicit WorksListWindow(ContractReportContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    ContractReportContext m_lists;
    QRadioButton *m_normal;
    QRadioButton *m_sheet;
    QLineEdit *m_from;
    QLineEdit *m_to;
};

} // namespace vartash::contracts
