// The distribution of one plan's amount in one source over the fourteen counties, chapter by chapter: the grid of
// typed amounts with its running sums, the plan and source lookups, the find and new-row entry modes, navigation and
// the printout of the row. It stands on the record form, whose save path, rights tests and command keys it uses; the
// row is always open for typing. One class serves the credit and the allocation distribution; they differ only in
// the variant.
#pragma once

#include "notifications/distribution/distribution_sums.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"
#include "ui/window_context.h"

#include <QHash>
#include <QList>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {
class AmountEdit;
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

class DistributionWindow : public ui::RecordForm {
    Q_OBJECT
public:
    enum class EntryMode { Browse, Find, NewRow };

    DistributionWindow(DistributionVariant variant, ui::WindowContext context, QWidget *parent = nullptr);

    const DistributionVariant &variant() const { return m_variant; }
    EntryMode entryMode() const { return m_entry; }
    db::RecordCursor *rows() const { return m_rows; }
    // The cell of a column (inputs, sums, keys and titles).
    QLineEdit *cell(const QString &column) const { return m_cells.value(column); }

    // The window's own steps; save, new, delete, find, next, previous and exit are the form's commands.
    void firstRow();       // first; Shift+F3
    void lastRow();        // last; Shift+F4
    void print();          // the print button
    void lookUpPlan();     // Enter in the plan field
    void lookUpSource();   // Enter in the source field
    void locateOrCreate(); // Enter in the new-row source field, or a picked source
    void findRow();        // Enter in the find source field
    void pickPlan();       // F1 in a plan field
    void pickSource();     // F1 in a source field

    bool isAvailable(Command command) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool validate() override;
    void beforePost() override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void buildCommands();
    QLineEdit *makeCell(const QString &name, const QString &column);
    ui::AmountEdit *makeAmountCell(const QString &name, const QString &column, const QString &title);
    QPushButton *makeButton(const QString &name, const QString &caption);
    // The running sums of the amounts the cells show.
    DistributionSums cellSums() const;
    void declareStoredSums();
    // Says which cells' refused texts were not stored, as the row is left without them.
    void tellRefusedTextsDropped();
    void recomputeSums();
    void saveShownRow();
    void startNewRow();
    void startFind();
    void deleteRow();
    void setEntryMode(EntryMode mode);
    void showEntryFields(EntryMode mode);
    void leaveEntryMode();
    bool hasRow() const;
    bool amountsReadable();
    bool navigate(const std::function<bool()> &move);
    void colourEntryFields(bool confirmedPlan);
    void scrollToGridStart();
    void keepChaptersApart();
    void colourCell(ui::AmountEdit *cell, bool focused);
    void pickedSource();

    DistributionVariant m_variant;
    db::RecordCursor *m_rows;
    EntryMode m_entry = EntryMode::Browse;
    bool m_summing = false;
    QHash<QString, QLineEdit *> m_cells;
    QList<ui::AmountEdit *> m_inputs;   // in the Enter walk's order
    QLineEdit *m_plan = nullptr;        // DBEdit144
    QLineEdit *m_planTitle = nullptr;   // DBEdit147
    QLineEdit *m_source = nullptr;      // DBEdit145
    QLineEdit *m_sourceTitle = nullptr; // DBEdit146
    QLineEdit *m_planEntry = nullptr;   // Edit19
    QLineEdit *m_findSource = nullptr;  // Edit7
    QLineEdit *m_newSource = nullptr;   // Edit25
    QWidget *m_head = nullptr;          // the headline and the key fields
    QWidget *m_chapters = nullptr;      // the chapters column beside the grid
    QWidget *m_gridView = nullptr;      // the grid's own sideways view
    QWidget *m_gridPanel = nullptr;     // the grid of amounts in it
    QHBoxLayout *m_gridRow = nullptr;   // the chapters column and the grid's view side by side
};

} // namespace vartash::notifications
