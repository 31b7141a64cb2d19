/*
 * Registers one factory per analysis window, keyed by the window's name. A factory runs when the
 * registry opens that name, and builds a new window from a copy of the context whose registry
 * pointer is set to the registry that called it. Nothing is constructed during registration
 * itself.
 */
#include "reports/analysis/analysis_reports.h"

#include "reports/analysis/contract_remainders_window.h"
#include "reports/analysis/expense_codes_window.h"
#include "reports/analysis/negative_chapters_window.h"
#include "reports/analysis/project_checks_window.h"
#include "reports/analysis/yearly_analysis_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

void registerAnalysisReports(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    using namespace analysis;
    // Captures the context by value because the factories outlive this call; a reference to the
    // parameter could dangle by the time a window is opened. The copy's registry is replaced on
    // each opening, so the caller's context stays unchanged.
    auto withRegistry = [context](ui::WindowRegistry &r) {
        ui::WindowContext own = context;
        own.registry = &r;
        return own;
    };
    // The window is created without a parent, so whoever calls the factory receives it and decides
    // its lifetime.
    registry.registerWindow(kYearlyAnalysisWindow, [withRegistry](ui::WindowRegistry &r) -> QWidget * {
        return new YearlyAnalysisWindow(withRegistry(r));
    });
    registry.registerWindow(kWithoutAgreementWindow, [withRegistry](ui::WindowRegistry &r) -> QWidget * {
        return new WithoutAgreementWindow(withRegistry(r));
    });
    registry.registerWindow(kProjectChecksWindow, [withRegistry](ui::WindowRegistry &r) -> QWidget * {
        return new ProjectChecksWindow(withRegistry(r));
    });
    registry.registerWindow(kNegativeChaptersWindow, [withRegistry](ui::WindowRegistry &r) -> QWidget * {
        return new NegativeChaptersWindow(withRegistry(r));
    });
    registry.registerWindow(kContractRemaindersWindow, [withRegistry](ui::WindowRegistry &r) -> QWidget * {
        return new ContractRemaindersWindow(withRegistry(r));
    });
    registry.registerWindow(kExpenseCodesWindow, [withRegistry](ui::WindowRegistry &r) -> QWidget * {
        return new ExpenseCodesWindow(withRegistry(r));
    });
}

} // namespace vartash::reports
