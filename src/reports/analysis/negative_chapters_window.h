// The negative chapter balances: a small please-wait panel whose run (started by the data checks) computes,
// previews the flagged projects and closes.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

namespace vartash::reports::analysis {

inline const QString kNegativeChaptersWindow = ui::windowName(ui::WindowId::NegativeChapters);
inline const QString kNegativeChaptersRun = QStringLiteral("BitBtn3");

class NegativeChaptersWindow : public ui::ReportWindow, public ui::CommandReceiver {
    Q_OBJECT
public:
    explicit NegativeChaptersWindow(ui::WindowContext context, QWidget *parent = nullptr);

    // "BitBtn3": shows the panel, computes, previews, closes.
    bool runCommand(const QString &command) override;

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::reports::analysis
