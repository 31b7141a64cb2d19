// The projects of one source by chapter: a source code typed or picked, and the A4 or the wide layout.
#pragma once

#include "reports/chapters/source_key_window.h"
#include "ui/window_catalogue.h"

namespace vartash::reports::chapters {

inline const QString kProjectsByChapterWindow = ui::windowName(ui::WindowId::ProjectsByChapter);

class ProjectsByChapterWindow : public SourceKeyWindow {
    Q_OBJECT
public:
    explicit ProjectsByChapterWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::reports::chapters
