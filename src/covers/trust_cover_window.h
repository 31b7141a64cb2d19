#pragma once
// The trust cover sheet window ("TForm86"): one row of `rokesh_amani` per remittance of a project the directorate
// executes itself. A cover is found or started by project, remittance number and date; its four typed deductions
// give the total deductions and the net; the print first stores the credit status of the project and its plan.
#include "covers/sheet_cover_window.h"

namespace vartash::covers {

inline const QString kTrustCoverWindow = QStringLiteral("TForm86");

class TrustCoverWindow : public SheetCoverWindow {
    Q_OBJECT
public:
    explicit TrustCoverWindow(CoverContext context, QWidget *parent = nullptr);

    // "Button8": the cover of the three entry boxes, else a new one for that project.
    void lookUpOrAppend();
    // "کسورات": the deductions panel after a save.
    void showDeductionsPanel() override;
    void openContracts() override;

protected:
    bool validate() override;
    void beforePost() override;
    SheetCreditStatusResult computeStatus() const override;
    QList<QPair<QString, QVariant>> statusColumns(const SheetCreditStatus &status) const override;
    QVariantMap letterValues() const override;
    void startNewCover() override;
    void resetEntry() override { showEntryBoxes(false); }
    // A started cover that never got its project is dropped rather than stored.
    bool dropsOnPrevious() const override { return m_covers->text(QStringLiteral("manb")).isEmpty(); }

private:
    void showEntryBoxes(bool shown);
    bool lookUpProject();

    QLineEdit *m_entryProject, *m_entryRemittance, *m_entryDate;
};

void registerTrustCoverWindow(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
