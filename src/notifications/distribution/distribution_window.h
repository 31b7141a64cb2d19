// The distribution of one plan's amount in one source over the fourteen counties, chapter by chapter: the grid of
// typed amounts with its running sums, the plan and source lookups, find and new-row modes, save, delete,
// navigation, the printout of the row, and the keys of the window. One class serves the credit and the allocation
// distribution; they differ only in the variant.
#pragma once

#include "ui/window_context.h"
#include "ui/window_catalogue.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QLineEdit;
class QMenu;
class QPushButton;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::notifications {

inline const QString kCreditDistributionWindow = ui::windowName(ui::WindowId::CreditDistribution);
inline const QString kAllocationDistributionWindow = ui::windowName(ui::WindowId::AllocationDistribution);

struct DistributionVariant {
    QString windowName;
    QString table;
    QString windowTitle;
    QString headline;
    QString printTitle;
    QString planPickMode;
    QString sourcePickMode;
    bool stayOnTop = false;
    bool focusPlanOnShow = false;

    static DistributionVariant credit();
    static DistributionVariant allocation();
};

class DistributionWindow : public QDialog {
    Q_OBJECT
public:
    enum class EntryMode { Browse, Find, NewRow };

    DistributionWindow(DistributionVariant variant, ui::WindowContext context, QWidget *parent = nullptr);

    const DistributionVariant &variant() const { return m_variant; }
    EntryMode entryMode() const { return m_entry; }
    db::RecordCursor *rows() const { return m_rows; }
    // The cell of a column (inputs, sums, keys and titles).
    QLineEdit *cell(const QString &column) const { return m_cells.value(column); }

    // The operations of the buttons and keys.
    void save();           // F2
    void startNewRow();    // F5
    void startFind();      // F9
    void deleteRow();      // F7
    void firstRow();       // first; Shift+F3
    void previousRow();    // F4; Alt+F4
    void nextRow();        // F3; Alt+F3
    void lastRow();        // last; Shift+F4
    void print();          // the print button
    void exitWindow();     // Esc
    void lookUpPlan();     // Enter in the plan field
    void lookUpSource();   // Enter in the source field
    void locateOrCreate(); // Enter in the new-row source field, or a picked source
    void findRow();        // Enter in the find source field
    void pickPlan();       // F1 in a plan field
    void pickSource();     // F1 in a source field

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildLayout();
    void buildKeys();
    QLineEdit *makeCell(const QString &name, const QString &column, bool input);
    QPushButton *makeButton(const QString &name, const QString &caption);
    void loadRow();
    void cellEdited(const QString &column, const QString &text);
    void recomputeSums();
    void updateButtons();
    void setEntryMode(EntryMode mode);
    void showEntryFields(EntryMode mode);
    void leaveEntryMode();
    bool amountsReadable();
    bool storeImplicitly();
    bool navigate(const std::function<bool()> &move);
    void colourEntryFields(bool confirmedPlan);
    void pickedSource();
    bool mayWrite(bool deleteRight, bool tell);

    DistributionVariant m_variant;
    ui::WindowContext m_context;
    db::RecordCursor *m_rows;
    EntryMode m_entry = EntryMode::Browse;
    bool m_loading = false;
    QHash<QString, QLineEdit *> m_cells;
    QList<QLineEdit *> m_inputs;       // in the Enter walk's order
    QLineEdit *m_planEntry = nullptr;  // Edit19
    QLineEdit *m_findSource = nullptr; // Edit7
    QLineEdit *m_newSource = nullptr;  // Edit25
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    QMenu *m_popup = nullptr;
};

} // namespace vartash::notifications
