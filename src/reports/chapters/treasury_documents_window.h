// Treasury documents by plan or by project: a source title, a document type and, by project, a plan, each typed
// or picked.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::reports::chapters {

inline const QString kTreasuryDocumentsWindow = ui::windowName(ui::WindowId::TreasuryDocuments);

class TreasuryDocumentsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TreasuryDocumentsWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    void showPlanBox(bool byProject);

    QRadioButton *m_byPlan;
    QRadioButton *m_byProject;
    QLineEdit *m_documentType;
    QLabel *m_planLabel;
    QLineEdit *m_plan;
    QPushButton *m_pickPlan;
};

} // namespace vartash::reports::chapters
