// The treasury absorption window: the date window, then the general print or, in the treasury's edition, its form.
#pragma once

#include "reports/projects/treasury_absorption_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

#include <functional>

namespace vartash::db {
class InstallationSettings;
}

namespace vartash::reports {

inline const QString kTreasuryAbsorptionWindow = ui::windowName(ui::WindowId::TreasuryAbsorption);

// What the window needs of the installation: the edition id and the treasury form's texts.
struct TreasuryEdition {
    std::function<QString()> editionId;
    std::function<TreasuryFormTexts()> formTexts;
};

// The treasury form's texts as the installation's settings hold them (empty until the office fills them in).
TreasuryFormTexts treasuryFormTexts(const db::InstallationSettings &settings, const QString &editionId);

class TreasuryAbsorptionWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    TreasuryAbsorptionWindow(ui::WindowContext context, TreasuryEdition edition, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    TreasuryEdition m_edition;
};

} // namespace vartash::reports
