// The plans of one source by chapter: a source code typed or picked, paid figures or credit by chapter.
#pragma once

#include "reports/chapters/source_key_window.h"
#include "ui/window_catalogue.h"

namespace vartash::reports::chapters {

inline const QString kPlansByChapterWindow = ui::windowName(ui::WindowId::PlansByChapter);

class PlansByChapterWindow : public SourceKeyWindow {
    Q_OBJECT
public:
    explicit PlansByChapterWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::reports::chapters
