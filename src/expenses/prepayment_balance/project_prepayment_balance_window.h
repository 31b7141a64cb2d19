// The prepayment balance by project: the window that asks for the credit source (its code typed or written by the
// source list, with its title beside it). No balance by project is computed yet; accepting a source says so.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::expenses {

inline const QString kProjectPrepaymentBalanceWindowName = ui::windowName(ui::WindowId::ProjectPrepaymentBalance);

class ProjectPrepaymentBalanceWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit ProjectPrepaymentBalanceWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::expenses
