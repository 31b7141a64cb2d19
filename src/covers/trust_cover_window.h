#pragma once
// The trust cover sheet window ("TForm86"): one row of `rokesh_amani` per remittance of a project the directorate
// executes itself. A cover is found or started by project, remittance number and date; its four typed deductions
// give the total deductions and the net; the print first stores the credit status of the project and its plan.
#include "covers/cover_context.h"
#include "report/report_data.h"
#include "ui/record_form.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace vartash::covers {

inline const QString kTrustCoverWindow = QStringLiteral("TForm86");

class TrustCoverWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit TrustCoverWindow(CoverContext context, QWidget *parent = nullptr);

    db::RecordCursor *covers() const { return m_covers; }
    // "Button8": the cover of the three entry boxes, else a new one for that project.
    void lookUpOrAppend();
    // "چاپ روكش": credit status, save, then the print window with the remittance number and date.
    void print();
    // "کسورات": the deductions panel after a save.
    void showDeductionsPanel();
    void openLetters();
    void openContracts();
    void openYearlyAnalysis();
    void move(int how); // 0 first, 1 last, 2 next, 3 previous

protected:
    bool validate() override;
    void beforePost() override;
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edit(const QString &column, bool amount, const QString &objectName = {});
    void startNewCover();
    void showEntryBoxes(bool shown);
    bool lookUpProject();
    void deleteCover();
    void editCommand();
    void refreshCount();
    void loadStatusBlock();

    CoverContext m_cover;
    db::RecordCursor *m_covers;
    QLineEdit *m_entryProject, *m_entryRemittance, *m_entryDate;
    QLabel *m_count;
    QGroupBox *m_deductions;
    QHash<QString, QLabel *> m_status;
    qint64 m_chosenId = 0;
};

void registerTrustCoverWindow(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
