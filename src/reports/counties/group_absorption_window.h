// County-group absorption by source: the per-source or the cumulative report.
#pragma once

#include "reports/counties/group_absorption_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

#include <functional>

class QRadioButton;

namespace vartash::reports {

inline const QString kGroupAbsorptionWindow = ui::windowName(ui::WindowId::GroupAbsorption);

class GroupAbsorptionWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    // `parentMinistry` gives the heading of the fourth source column, the installation's parent ministry.
    GroupAbsorptionWindow(ui::WindowContext context, std::function<QString()> parentMinistry,
                          QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    std::function<QString()> m_parentMinistry;
    QRadioButton *m_perSource;
    QRadioButton *m_cumulative;
};

} // namespace vartash::reports
