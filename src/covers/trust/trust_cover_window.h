#pragma once
// The trust cover sheet window (TForm86): one row of `rokesh_amani` per remittance of a project the directorate
// executes itself. A cover is found or started by project, remittance number and date; its four typed deductions
// give the total deductions and the net; the print first stores the credit status of the project and its plan.
#include "covers/sheet/sheet_cover_window.h"
#include "ui/window_catalogue.h"

namespace vartash::covers {

inline const QString kTrustCoverWindow = ui::windowName(ui::WindowId::TrustCover);

class TrustCoverWindow : public SheetCoverWindow {
    Q_OBJECT
public:
    explicit TrustCoverWindow(CoverContext context, QWidget *parent = nullptr);

    // "Button8": the cover of the three entry boxes, else a new one for that project; false when the project has
    // no credit row.
    bool lookUpOrAppend();
    // "کسورات": the deductions panel after a save.
    void showDeductionsPanel() override;
    void openContracts() override;
    // The expense browser's line (the keys of `linekeys`): its project's first cover is shown, else a cover is
    // started from the line and saved; false when nothing was stored.
    bool fillFromExpenseLine(const QVariantMap &line) override;

protected:
    bool validate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void beforePost() override;
    SheetCreditStatusResult computeStatus() const override;
    QList<QPair<QString, QVariant>> statusColumns(const SheetCreditStatus &status) const override;
    QVariantMap letterValues() const override;
    void startNewCover() override;
    // A started cover that never got its project is dropped rather than stored.
    bool dropsOnPrevious() const override { return m_covers->text(QStringLiteral("manb")).isEmpty(); }

private:
    QLineEdit *dateBox();
    bool lookUpProject();
    // Enter in the project number of a cover: the project's plan and titles, or the refusal of an unknown project.
    bool projectNumberEntered();

    QLineEdit *m_entryProject, *m_entryRemittance, *m_entryDate;
};

void registerTrustCoverWindow(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
