// The plans-in-all-sources window: date window and the three prints.
#pragma once

#include "reports/absorption/plans_in_all_sources_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QRadioButton;

namespace vartash::reports {

inline const QString kPlansInAllSourcesWindow = ui::windowName(ui::WindowId::PlansInAllSources);

// One run of compute() serves whichever of the three prints is checked.
class PlansInAllSourcesWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit PlansInAllSourcesWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    // Returns nullopt once the error has been shown to the user.
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    PlansInAllSourcesRules::Print print() const;
    // The three buttons are created in the constructor and belong to their parent widget, which
    // deletes them; these are plain observers.
    QRadioButton *m_bySource;
    QRadioButton *m_allSources;
    QRadioButton *m_provincial;
};

} // namespace vartash::reports
