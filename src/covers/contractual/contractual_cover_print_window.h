#pragma once
// The contractual cover print window: the remittance number and date of a cover, and "show" prints its office
// copy and then its contractor's copy. The window stays open for the next remittance.
#include "report/report_data.h"
#include "report/report_template.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QLineEdit;
class QProgressBar;

namespace vartash::covers {

class ContractualCoverPrintWindow : public QDialog {
    Q_OBJECT
public:
    ContractualCoverPrintWindow(std::function<QSqlDatabase()> perYear, std::function<QSqlDatabase()> contracts,
                                QWidget *parent = nullptr);

    // What the cover window hands over before showing this one.
    void setCover(const QString &remittance, const QString &date);
    // The cover window's sheet as it stands there, recomputed for the print but perhaps not stored: when the cover
    // found is that sheet, its total deductions and net payable print from here.
    void setSheetFigures(const QVariantMap &sheet) { m_sheet = sheet; }
    // "نمايش": finds the cover, computes its status and shows the two templates one after the other.
    void showCover();

    // Shows a print's preview; replaceable so that a test can see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> previewReport;

private:
    std::function<QSqlDatabase()> m_perYear;
    std::function<QSqlDatabase()> m_contracts;
    QLineEdit *m_remittance = nullptr;
    QLineEdit *m_date = nullptr;
    QProgressBar *m_progress = nullptr;
    QVariantMap m_sheet;
};

} // namespace vartash::covers
