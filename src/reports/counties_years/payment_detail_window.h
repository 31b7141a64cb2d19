// The payment detail window of a project: project, source, chapter and payee criteria, the sort choice; accept
// prints the lines with their net paid and the project's status strip.
#pragma once

#include "reports/counties_years/payment_detail_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vartash::reports {

inline const QString kPaymentDetailWindow = ui::windowName(ui::WindowId::PaymentDetail);

// The status strip of a project and source as the expense browser's balance panel shows it: credit, allocation,
// received, paid, remainder, petty-cash remainder and county, by their `masolin` names.
using ProjectStatus = QVariantMap;
using ProjectStatusSource = std::function<ProjectStatus(const QString &project, const QString &source)>;

class PaymentDetailWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    // `status` is the expense browser's balance for the project; without it the strip prints empty.
    PaymentDetailWindow(ui::WindowContext context, ProjectStatusSource status = {}, QWidget *parent = nullptr);

    PaymentCriteria criteria() const;
    // The typed source as its stored code text (the text as typed when it is no whole number).
    QString sourceKey() const;
    // The browser's way in: its project and source, the source criterion ticked.
    void setProjectAndSource(const QString &project, const QString &source);
    // The browser hands its balance each time it opens this window; an empty source prints the strip empty.
    void setStatusSource(ProjectStatusSource status);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    ProjectStatusSource m_status;
    QLineEdit *m_project;
    QCheckBox *m_sourceBox, *m_chapterBox, *m_payeeBox;
    QLineEdit *m_source, *m_chapter, *m_payee;
    QRadioButton *m_byDate, *m_byOrder;
};

} // namespace vartash::reports
