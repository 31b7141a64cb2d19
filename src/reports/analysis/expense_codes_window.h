// Payments by expense coding: the representative of every expense code, or the lines of one code, narrowed by
// source, plan, project and dates, each typed or picked.
#pragma once

#include "reports/analysis/expense_codes_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::reports::analysis {

inline const QString kExpenseCodesWindow = ui::windowName(ui::WindowId::ExpenseCodes);

class ExpenseCodesWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit ExpenseCodesWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    void chooseRepresentative(bool on);
    void chooseDetail(bool on);
    void pickInto(const QString &list, QLineEdit *code, QLineEdit *title);
    ExpenseCodesRequest request() const;
    QString subtitle() const;

    QRadioButton *m_representative;
    QRadioButton *m_detail;
    QCheckBox *m_sourceBox, *m_planBox, *m_projectBox, *m_dateBox;
    QLineEdit *m_sourceCode, *m_sourceTitle, *m_plan, *m_planTitle, *m_project, *m_projectTitle;
    QLabel *m_codeLabel;
    QLineEdit *m_code, *m_codeTitle;
    QPushButton *m_pickCode;
    QLineEdit *m_from, *m_to;
};

} // namespace vartash::reports::analysis
