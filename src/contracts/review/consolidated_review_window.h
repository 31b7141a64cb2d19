#pragma once
// The consolidated review report window: a paged or spreadsheet print, default filtering by a fixed plan choice or
// custom filtering by plan, county, project or company, and an option that prints only contracts whose project has
// credit.
#include "contracts/review/consolidated_review_rules.h"
#include "contracts/contract_context.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::contracts {

class ConsolidatedReviewWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::ConsolidatedReview);

    explicit ConsolidatedReviewWindow(ContractsContext context, QWidget *parent = nullptr);

    // The selection the controls state now.
    ReviewFilter filter() const;

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    struct FilterRow {
        QCheckBox *box;
        QLineEdit *edit;
        QPushButton *pick;
    };
    FilterRow addFilterRow(QWidget *parent, const QString &boxName, const QString &caption, const QString &editName,
                           const QString &pickName);
    void switchRow(const FilterRow &row, bool on);
    void applyMode();

    ContractsContext m_contracts;
    QRadioButton *m_paged;
    QRadioButton *m_defaultMode;
    QRadioButton *m_customMode;
    QList<QRadioButton *> m_plans;
    FilterRow m_plan, m_county, m_project, m_company;
    QCheckBox *m_onlyWithCredit;
};

// Registers a contract report window built from the context, the registry handed on so its pick buttons find their
// lists.
template <class Window>
void registerContractReportWindow(ui::WindowRegistry &registry, const ContractsContext &context) {
    registry.registerWindow(Window::kName, [context](ui::WindowRegistry &r) -> QWidget * {
        ContractsContext own = context;
        own.registry = &r;
        return new Window(own);
    });
}

void registerConsolidatedReviewWindow(ui::WindowRegistry &registry, const ContractsContext &context);

} // namespace vartash::contracts
