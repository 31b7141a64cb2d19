// The projects-in-one-chapter window: chapter, plan and source typed or picked; one template a chapter.
#pragma once

#include "reports/projects/chapter_projects_rules.h"
#include "reports/projects/source_inputs.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QComboBox;

namespace vartash::reports {

inline const QString kChapterProjectsWindow = ui::windowName(ui::WindowId::ChapterProjects);

class ChapterProjectsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit ChapterProjectsWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *m_chapter;
    SourceInputs m_source;
};

} // namespace vartash::reports
