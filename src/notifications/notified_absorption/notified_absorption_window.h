// The report of absorption in notified credits: the date window and one print.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::notifications {

inline const QString kNotifiedAbsorptionWindow = ui::windowName(ui::WindowId::NotifiedAbsorption);

class NotifiedAbsorptionWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit NotifiedAbsorptionWindow(ui::ReportWindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::notifications
