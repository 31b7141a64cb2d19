// The representative-by-chapter window: four optional criteria (source, plan, project, county) with their pick
// lists; accept computes every chapter and previews the one template.
#pragma once

#include "reports/counties_years/chapter_representative_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QCheckBox;
class QLineEdit;

namespace vartash::reports {

inline const QString kChapterRepresentativeWindow = ui::windowName(ui::WindowId::ChapterRepresentative);

class ChapterRepresentativeWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit ChapterRepresentativeWindow(ui::WindowContext context, QWidget *parent = nullptr);

    ChapterCriteria criteria() const;
    // The expense browser's way in: shows the window with the project criterion ticked and filled.
    void showForProject(const QString &code, const QString &title);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    struct Criterion {
        QCheckBox *box = nullptr;
        QLineEdit *code = nullptr;
        QLineEdit *title = nullptr;
        QWidget *pick = nullptr;
    };
    // The code box reads as `column` of the credit rows reads a typed text.
    Criterion addCriterion(QWidget *panel, int row, const char *box, const QString &label, const char *code,
                           const char *column, const char *pickName, const char *title, const QString &mode);
    // Show, new and cancel start the plan and project afresh and empty the source boxes.
    void clearCriteria();
    void pick(const QString &mode);

    Criterion m_source, m_plan, m_project, m_county;
};

} // namespace vartash::reports
