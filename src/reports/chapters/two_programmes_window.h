// The two-programme balance: a window with only a gauge that runs one second after it is shown, previews the
// balance and closes when the preview is closed.
#pragma once

#include "reports/chapters/two_programmes_rules.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"

namespace vartash::reports::chapters {

inline const QString kTwoProgrammesWindow = ui::windowName(ui::WindowId::TwoProgrammes);

class TwoProgrammesWindow : public ui::SelfRunningReport {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 1000;

    TwoProgrammesWindow(ui::WindowContext context, SettingReader settings, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    SettingReader m_settings;
};

} // namespace vartash::reports::chapters
