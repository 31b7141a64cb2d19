#pragma once
// The contractual cover print window: the remittance number and date of a cover, and "show" prints its office
// copy and then its contractor's copy. The window stays open for the next remittance.
#include "ui/print_window.h"

#include <QSqlDatabase>
#include <functional>

class QLineEdit;

namespace vartash::covers {

class ContractualCoverPrintWindow : public ui::PrintWindow {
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
    void showCover() { print(); }

protected:
    void runPrint() override;

private:
    std::function<QSqlDatabase()> m_perYear;
    std::function<QSqlDatabase()> m_contracts;
    QLineEdit *m_remittance = nullptr;
    QLineEdit *m_date = nullptr;
    QVariantMap m_sheet;
};

} // namespace vartash::covers
