// The credit-source representative window: date window and the group of sources printed.
#pragma once

#include "reports/absorption/source_representative_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QRadioButton;

namespace vartash::reports {

// Being inline, the name is one object shared by every source file that includes this header.
inline const QString kSourceRepresentativeWindow = ui::windowName(ui::WindowId::SourceRepresentative);

class SourceRepresentativeWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit SourceRepresentativeWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    // Returns nullopt after showing the database error, so a failed run yields no print.
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    SourceRepresentativeRules::Group group() const;
    // The four buttons are created in the constructor and owned by their Qt parent, the choices
    // widget, so this class does not delete them.
    QRadioButton *m_all;
    QRadioButton *m_provincial;
    QRadioButton *m_notified;
    QRadioButton *m_other;
};

} // namespace vartash::reports
