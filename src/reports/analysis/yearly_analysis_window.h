// The yearly analysis of the project or contract its opener hands over: computed and stored at every showing,
// shown row by row with negatives in maroon, printed by project or by contract.
#pragma once

#include "reports/analysis/analysis_context.h"
#include "reports/analysis/yearly_analysis_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QHash>

class QLineEdit;

namespace vartash::reports::analysis {

inline const QString kYearlyAnalysisWindow = ui::windowName(ui::WindowId::YearlyAnalysis);

// Keys of the open options the openers hand over.
namespace yearlykeys {
inline const QString kMode = QStringLiteral("mode"); // "project" or "contract" (the cover sheets)
inline const QString kBy = QStringLiteral("by");     // the same, from the expense browser
inline const QString kContract = QStringLiteral("garardad");
inline const QString kContractAlt = QStringLiteral("gharardad");
inline const QString kProject = QStringLiteral("proje");
inline const QString kProjectTitle = QStringLiteral("onvan_proje");
inline const QString kPlan = QStringLiteral("tarh");
inline const QString kPlanTitle = QStringLiteral("onvan_tarh");
inline const QString kPlanAlt = QStringLiteral("barname");
inline const QString kPlanTitleAlt = QStringLiteral("onvan_barname");
inline const QString kContractMode = QStringLiteral("contract");
} // namespace yearlykeys

class YearlyAnalysisWindow : public ui::ReportWindow, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    explicit YearlyAnalysisWindow(ui::WindowContext context, QWidget *parent = nullptr);

    void applyOpenOptions(const ui::OpenOptions &options) override;
    // The analysis of what was handed over; public so a test can run it without showing.
    bool analyse();
    bool byContract() const { return m_request.byContract; }
    // The edit that shows a column of the row.
    QLineEdit *edit(const QString &column) const { return m_edits.value(column); }

protected:
    void showEvent(QShowEvent *event) override;
    // The print of the row shown, by project or by contract.
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    void showRow();

    YearlyAnalysisRequest m_request;
    std::optional<YearlyAnalysisResult> m_result;
    QHash<QString, QLineEdit *> m_edits;
    QLineEdit *m_project;
    QLineEdit *m_projectTitle;
};

} // namespace vartash::reports::analysis
