#pragma once
// The trust (TForm92) and temporary (TForm93) cover prints: remittance number and date, "نمايش" and "خروج Esc".
#include "covers/sheet/sheet_cover_print.h"
#include "ui/print_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <functional>

class QLineEdit;

namespace vartash::covers {

inline const QString kTrustCoverPrintWindow = ui::windowName(ui::WindowId::TrustCoverPrint);
inline const QString kTemporaryCoverPrintWindow = ui::windowName(ui::WindowId::TemporaryCoverPrint);

class SheetCoverPrintWindow : public ui::PrintWindow, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    SheetCoverPrintWindow(SheetKind kind, std::function<QSqlDatabase()> perYear, QWidget *parent = nullptr);
    void setCover(const QString &remittance, const QString &date);
    // Open values "havala" and "t_havala" fill the two boxes.
    void applyOpenOptions(const ui::OpenOptions &options) override;
    void showCover() { print(); }

protected:
    void runPrint() override;

private:
    SheetKind m_kind;
    std::function<QSqlDatabase()> m_perYear;
    QLineEdit *m_remittance;
    QLineEdit *m_date;
};

void registerSheetCoverPrints(ui::WindowRegistry &registry, std::function<QSqlDatabase()> perYear);

} // namespace vartash::covers
