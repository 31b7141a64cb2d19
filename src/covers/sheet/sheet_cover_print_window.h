#pragma once
// The trust (TForm92) and temporary (TForm93) cover prints: remittance number and date, "نمايش" and "خروج Esc".
#include "covers/cover_preview.h"
#include "covers/sheet/sheet_cover_print.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QProgressBar;

namespace vartash::covers {

inline const QString kTrustCoverPrintWindow = ui::windowName(ui::WindowId::TrustCoverPrint);
inline const QString kTemporaryCoverPrintWindow = ui::windowName(ui::WindowId::TemporaryCoverPrint);

class SheetCoverPrintWindow : public QDialog, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    SheetCoverPrintWindow(SheetKind kind, std::function<QSqlDatabase()> perYear, QWidget *parent = nullptr);
    void setCover(const QString &remittance, const QString &date);
    // Open values "havala" and "t_havala" fill the two boxes.
    void applyOpenOptions(const ui::OpenOptions &options) override;
    void showCover();
    PreviewHook previewReport;

private:
    SheetKind m_kind;
    std::function<QSqlDatabase()> m_perYear;
    QLineEdit *m_remittance;
    QLineEdit *m_date;
    QProgressBar *m_progress;
};

void registerSheetCoverPrints(ui::WindowRegistry &registry, std::function<QSqlDatabase()> perYear);

} // namespace vartash::covers
