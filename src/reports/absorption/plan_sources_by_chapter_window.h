// The credit sources of one plan by chapter: a plan number typed or picked, with its title.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::reports {

inline const QString kPlanSourcesByChapterWindow = ui::windowName(ui::WindowId::PlanSourcesByChapter);

class PlanSourcesByChapterWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit PlanSourcesByChapterWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::reports
