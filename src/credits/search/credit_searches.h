// The two searches over the credit rows, both on the kit's search with criteria: plan credit rows (`TForm57`) and
// project credit rows (`TForm58`), with their grid menus and the modes in which they hand a row back.
#pragma once

#include "ui/search_window.h"
#include "ui/window_catalogue.h"

namespace vartash::credits {

inline const QString kPlanSearchName = ui::windowName(ui::WindowId::PlanSearch);
inline const QString kProjectSearchName = ui::windowName(ui::WindowId::ProjectSearch);

// Modes of the project search: the agreement window without and with the paid column, and the contract window.
inline const QString kSearchForAgreement = QStringLiteral("TForm58.BitBtn1");
inline const QString kSearchForPaidAgreement = QStringLiteral("TForm58.Button12");
inline const QString kSearchForContract = QStringLiteral("TForm58.Button11");

ui::SearchDefinition planSearchDefinition();
ui::SearchDefinition projectSearchDefinition();

class PlanCreditSearch : public ui::SearchWindow {
    Q_OBJECT
public:
    PlanCreditSearch(ui::WindowContext context, std::function<QSqlDatabase()> database);
};

class ProjectCreditSearch : public ui::SearchWindow {
    Q_OBJECT
public:
    ProjectCreditSearch(ui::WindowContext context, std::function<QSqlDatabase()> database);

protected:
    void modeChosen(const ui::SearchMode &mode) override;
    void cancelled() override;

private:
    void convert();
    QPushButton *m_convert = nullptr;
};

} // namespace vartash::credits
