#pragma once
// The temporary cover sheet window (TForm87): one row of `rokesh_movaghat` per remittance of a prepayment,
// on-account payment or petty-cash grant made against a contract. A sheet is started by contract code and number,
// filled from the contract register; its total and the prepayment's percentage of the initial contract amount are
// kept as the amounts are typed; the print first stores the credit status of the contract's project and plan.
#include "covers/sheet/sheet_cover_window.h"
#include "ui/window_catalogue.h"

namespace vartash::covers {

inline const QString kTemporaryCoverWindow = ui::windowName(ui::WindowId::TemporaryCover);

class TemporaryCoverWindow : public SheetCoverWindow {
    Q_OBJECT
public:
    explicit TemporaryCoverWindow(CoverContext context, QWidget *parent = nullptr);

    // "Button5": the stored sheet of the entry boxes' contract after asking, else a new one filled from the register.
    void checkExistingSheet();
    // "Button4": the total and the percentage written into the row being edited.
    void recompute();
    void showDeductionsPanel() override;
    void openContracts() override;
    // Fills a sheet from an expense line (the keys of `linekeys`); false when nothing was stored.
    bool fillFromExpenseLine(const QVariantMap &line) override;

protected:
    bool validate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    SheetCreditStatusResult computeStatus() const override;
    QList<QPair<QString, QVariant>> statusColumns(const SheetCreditStatus &status) const override;
    QVariantMap letterValues() const override;
    void startNewCover() override;

private:
    TemporaryTotals typedTotals() const; // the total and percentage of the amounts in the row
    // Fills the row from the contract register; false after telling that the contract is not registered.
    bool fillFromContract(const QString &contract, const QString &contractCode, const QString &notFound);

    QLineEdit *m_entryCode, *m_entryContract;
};

void registerTemporaryCoverWindow(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
