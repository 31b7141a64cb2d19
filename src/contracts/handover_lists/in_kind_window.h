#pragma once
// The in-kind account's computing window: never shown, it runs the account when the main window asks by name
// ("Button1": all projects, "Button6": the projects with a remaining debt) and previews the printout.
#include "contracts/handover_lists/handover_lists_windows.h"
#include "contracts/handover_lists/in_kind_account.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

namespace vartash::contracts {

class InKindAccountWindow : public ui::ReportWindow, public ui::CommandReceiver {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::InKind);
    static inline const QString kAllProjects = QStringLiteral("Button1");
    static inline const QString kRemaining = QStringLiteral("Button6");

    explicit InKindAccountWindow(ui::WindowContext context, QWidget *parent = nullptr);

    // Runs the account without showing the window; false when nothing was printed.
    bool runCommand(const QString &command) override;

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    InKindRun m_which = InKindRun::AllProjects;
    bool m_printed = false;
};

} // namespace vartash::contracts
