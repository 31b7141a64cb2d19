#pragma once
// The search over the expense lines: nineteen criteria narrow the lines live; the found lines are printed with
// their total, shown in the expense browser, edited or deleted in the grid after the confirmation code, sorted;
// one project's lines take the plan of their credit rows; two data checks are opened from here.
#include "expenses/expenses_context.h"
#include "ui/search_window.h"
#include "ui/window_catalogue.h"

#include <QString>

class QLineEdit;
class QRadioButton;

namespace vartash::ui {
class WidgetPickTarget;
}

namespace vartash::expenses {

inline const QString kExpenseSearchName = ui::windowName(ui::WindowId::ExpenseSearch);

class ExpenseSearchWindow : public ui::SearchWindow {
    Q_OBJECT
public:
    static inline const QString kNegativeAndMultiSourceName = ui::windowName(ui::WindowId::ProjectChecks);
    static inline const QString kWithoutAgreementName = ui::windowName(ui::WindowId::WithoutAgreement);

    explicit ExpenseSearchWindow(ExpensesContext context, QWidget *parent = nullptr);
    ~ExpenseSearchWindow() override;

    // The steps behind the buttons and the grid's menu, as a user starts them.
    void listEmpty(const QString &buttonName);
    void print();
    void unlockGrid();
    void deleteLine();
    void repairProject();
    bool gridUnlocked() const { return m_unlocked; }
    // The figure the last print totalled (the rule's or the plain sum, as chosen).
    qint64 lastTotal() const { return m_lastTotal; }

    // Opened from the main window or the browser alike: it keeps its own place and hand-over.
    void applyOpenOptions(const ui::OpenOptions &options) override { Q_UNUSED(options); }
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    struct EmptyButton {
        QString objectName;
        QString column;
        QList<QLineEdit *> clears; // the edits emptied first
    };
    static ui::SearchDefinition definitionFor(ExpenseSearchWindow *window);
    void buildCriteriaButtons();
    void showInBrowser(const QVariantMap &row);
    void openCheck(const QString &name);

    ExpensesContext m_expenses;
    ui::WidgetPickTarget *m_pickTarget = nullptr;
    QList<EmptyButton> m_emptyButtons;
    QRadioButton *m_byHeadings = nullptr;
    QLineEdit *m_county = nullptr; // the criteria the print names
    QLineEdit *m_fromDate = nullptr;
    QLineEdit *m_toDate = nullptr;
    bool m_unlocked = false;
    qint64 m_lastTotal = 0;
};

} // namespace vartash::expenses
