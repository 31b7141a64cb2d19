// Monthly county absorption: three date ranges, filled from the date of the day when shown and typed over at will.
#pragma once

#include "reports/counties/monthly_absorption_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QLineEdit;

namespace vartash::reports {

inline const QString kMonthlyAbsorptionWindow = ui::windowName(ui::WindowId::MonthlyAbsorption);

class MonthlyAbsorptionWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit MonthlyAbsorptionWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    bool acceptChoices() override;
    void showEvent(QShowEvent *event) override;

private:
    std::array<DateRange, 3> ranges() const;
    QList<QLineEdit *> m_boxes; // Edit7, Edit8, Edit1, Edit2, Edit3, Edit4
};

} // namespace vartash::reports
