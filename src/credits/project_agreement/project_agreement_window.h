// The project credit agreement window: the credit, allocation and received amounts of one project in one plan and
// source, chapter by chapter, with the running totals of the row and the distributed totals of its plan and
// source. The same window serves with the paid column (what the expense lines have paid per chapter).
#pragma once

#include "credits/credit_windows.h"
#include "credits/project_agreement/paid_column.h"
#include "credits/project_agreement/plan_paid_job.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vartash::ui {
class AmountEdit;
}

namespace vartash::credits {

inline const QString kAgreementName = ui::windowName(ui::WindowId::ProjectAgreement);
inline const QString kPaidAgreementName = ui::windowName(ui::WindowId::PaidProjectAgreement);

// How the two windows differ: their names, the pick-list modes they ask in, the search mode, the paid column.
struct AgreementVariant {
    QString windowName;
    bool paidColumn = false;
    QString planPickMode;
    QString sourcePickMode;
    QString projectPickMode;
    QString searchMode;
    int width = 803;

    static AgreementVariant withoutPaidColumn();
    static AgreementVariant withPaidColumn();
};

class ProjectAgreementWindow : public ui::RecordForm {
    Q_OBJECT
public:
    enum class Entry { None, NewRow, Find };

    ProjectAgreementWindow(AgreementVariant variant, ui::WindowContext context);

    const AgreementVariant &variant() const { return m_variant; }
    Entry entry() const { return m_entry; }

    // Asks the pick list of a mode; the choice goes where the mode says, and a source chosen during an entry
    // completes it.
    void askPickList(const QString &mode);

    // The commands of the keys and buttons, callable as the menus do.
    void startNewRowEntry();  // F5
    void startFindEntry();    // F9
    bool storeWithChecks();   // F2
    void storeNow();          // F8: the same checks, whatever the mode
    void nextRow();           // F3
    void previousRow();       // F4
    void firstRow();          // Shift+F3
    void lastRow();           // Shift+F4
    void deleteRow();         // F7
    void reorganise();        // F11
    void exitWithRollUp();    // the exit button: the close command, which rolls up as every way out does
    void openPlanAgreement(); // roll-up, then the plan agreement window
    void openSearch();
    void print();
    void computePlanPaidSum(); // a click on the paid head: shown at once when known, else worked out in the background
    void cancelPlanPaidSum();  // the cancel beside the gauge of that computation
    bool computingPlanPaidSum() const { return m_planPaidJob.isRunning(); }
    // Whether a read of the sum is still at work, a cancelled or dropped one included.
    bool planPaidReadLeft() const { return m_planPaidJob.anyThreadLeft(); }
    const PaidColumnFigures &paidFigures() const { return m_paid; }

protected:
    bool validate() override;
    void afterSave() override;
    bool leaving() override;
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    bool isAvailable(Command command) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayout();
    QPushButton *button(const QString &name, const QString &caption, void (ProjectAgreementWindow::*slot)());
    void addKey(const QKeySequence &key, void (ProjectAgreementWindow::*slot)());
    QLineEdit *keyField(const QString &name, const QString &column);
    void keyFieldEntered(QLineEdit *field);
    void entryFieldEntered(QLineEdit *field);
    void completeNewRow();
    void completeFind();
    void showKeyFields();
    void setEntry(Entry entry);
    bool lookUpPlan();
    bool lookUpProject();
    bool lookUpSource(const QString &code);
    bool keyTakenElsewhere(const QString &project, const QString &plan, const QString &source, QString *error) const;
    // A pending edit left by a move, a find, a print or the search goes through the save path; a refused one is
    // dropped and the user told.
    void settlePending();
    void cancelPending();
    void afterMove();
    void refreshPlanTotals();
    void refreshRecordCount();
    void refreshPaidColumn();
    void planPaidSumArrived(const QString &plan, const QString &source, qint64 paid);
    void showPlanPaidGauge(bool shown);
    QString keyText(const QString &column) const;

    AgreementVariant m_variant;
    ui::WindowContext m_credits;
    db::RecordCursor *m_rows = nullptr;
    Entry m_entry = Entry::None;
    bool m_keyRefused = false;

    QLineEdit *m_project = nullptr; // DBEdit6
    QLineEdit *m_plan = nullptr;    // DBEdit1
    QLineEdit *m_source = nullptr;  // DBEdit2
    QLineEdit *m_projectTitle = nullptr;
    QLineEdit *m_planTitle = nullptr;
    QLineEdit *m_sourceTitle = nullptr;
    QLineEdit *m_entryProject = nullptr;    // Edit14
    QLineEdit *m_entryPlan = nullptr;       // Edit19
    QLineEdit *m_entrySourceNew = nullptr;  // Edit25
    QLineEdit *m_entrySourceFind = nullptr; // Edit7
    QList<QCheckBox *> m_ticks;
    QList<QList<ui::AmountEdit *>> m_amounts; // per slot: credit, allocation, received
    QLineEdit *m_notes = nullptr;
    QList<QLineEdit *> m_planTotals; // Edit12, Edit10, Edit8
    QLabel *m_recordCount = nullptr;
    QList<QPushButton *> m_pickButtons;
    QList<QLineEdit *> m_paidCells;   // Edit26 .. Edit35, by slot
    QLineEdit *m_paidTotal = nullptr; // Edit36
    QLineEdit *m_planPaid = nullptr;  // Edit37
    QLabel *m_paidHead = nullptr;     // Label24
    PaidColumnFigures m_paid;
    PlanPaidJob m_planPaidJob;
    QProgressBar *m_planPaidGauge = nullptr;
    QPushButton *m_planPaidCancel = nullptr;
};

} // namespace vartash::credits
