// The project data checks: the projects paid for without a credit row (a list on screen), and the multi-source
// and negative-remainder checks (printed), which also run the negative chapter balances.
#pragma once

#include "reports/analysis/project_checks_rules.h"
#include "ui/command_window.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QRadioButton;

namespace vartash::reports::analysis {

inline const QString kWithoutAgreementWindow = ui::windowName(ui::WindowId::WithoutAgreement);
inline const QString kProjectChecksWindow = ui::windowName(ui::WindowId::ProjectChecks);

class WithoutAgreementWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit WithoutAgreementWindow(ui::WindowContext context, QWidget *parent = nullptr);
    // Lists again from the first line.
    void check();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::WindowContext m_context;
    QListWidget *m_list;
    QProgressBar *m_gauge;
};

class ProjectChecksWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit ProjectChecksWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    CheckMode mode() const;
    QList<QRadioButton *> m_modes;
};

} // namespace vartash::reports::analysis
