#pragma once
// The contractual cover sheet window (TForm85): one row of `rokesh_peymani` per remittance against a statement
// of a contract. It ties a sheet to its contract, locks the row against typing until the edit or new command, runs
// the statement computations in their fixed sequences and writes the row through the form's one save path, so that
// every write (the save command, a computation, the split panel) passes the rights test on `insert`.
#include "covers/contractual/contract_payments.h"
#include "covers/cover_context.h"
#include "covers/contractual/cover_sequences.h"
#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QHash>
#include <QMenu>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::covers {

class SlidingNotice;

inline const QString kContractualCoverWindow = ui::windowName(ui::WindowId::ContractualCover);

// The expense line from which the expense browser opens the window.
struct ExpenseLineKey {
    QString contractCode;  // `k_g`
    QString contract;      // `gharardad`
    QString project;       // `proje`
    QString remittance;    // `havala`
    QString statementType; // `noe_sorat_vaziyat`
};

class ContractualCoverWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit ContractualCoverWindow(CoverContext context, QWidget *parent = nullptr);
    ~ContractualCoverWindow() override;

    // The expense browser's command: shows the sheet of the line's contract and project with the project's other
    // remittances selected; false (nothing shown) when a key is empty or no such sheet exists.
    bool showForExpenseLine(const ExpenseLineKey &line);
    // The source-title lookup, which the source pick list runs after writing the funding source.
    void lookUpSourceTitle();
    // "بین بانکی": the inter-bank payment order of the sheet, its net payable recomputed first.
    void printPaymentOrder();
    // "قراردادها": the contract register at this sheet's contract, or a warning when the contract is not there.
    void openContractRegister();
    // "آناليز سنواتي": the yearly analysis by this sheet's contract or by its project.
    void openYearlyAnalysis(bool byContract);
    // "چاپ" of the deductions panel: the deduction letters of this sheet.
    void openDeductionLetters();
    // "مفاصا حساب": the clearance sheet of this sheet's contract, found or started.
    void openClearance();
    // Chooses from the analysis pop-up; replaceable so that a test can choose.
    std::function<QAction *(QMenu &menu)> analysisChoice;

    // State a caller or a test reads.
    bool isLocked() const { return m_locked; }
    LineScope lineScope() const;
    const db::Condition &expenseSelection() const { return m_selection; }
    db::RecordCursor *sheets() const { return m_sheets; }
    // Asks a typed amount (the treasury-bond split); replaceable so that a caller can answer it.
    std::function<std::optional<QString>(const QString &caption, const QString &prompt)> askAmount;
    // Shows a print's preview; replaceable so that a test can see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> previewReport;

signals:
    void printRequested(); // "چاپ روكش", after the deductions were recomputed
    void searchWindowRequested();

protected:
    bool validate() override;
    void beforePost() override;
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    void showEvent(QShowEvent *event) override;
    bool isAvailable(Command command) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building.
    void buildWindow();
    QWidget *field(const QString &column, bool amount = true);
    QLineEdit *lineFor(const QString &column) const;
    QPushButton *button(const QString &objectName, const QString &caption);
    void buildEnterOrder();

    // Commands.
    void openingSteps();
    void setLocked(bool locked);
    void startNewSheet();
    void contractCodeEntered();
    void contractNumberEntered();
    void createSheetFor(const QString &code, const QString &contract, bool appendFirst);
    void headerContractEntered();
    void saveCommand();
    // The remittance date is there (or typed and read), else refused naming its box, the focus on it.
    bool remittanceDateGiven();
    void editCommand();
    void deleteCommand();
    void move(int how); // 0 first, 1 last, 2 next, 3 previous
    void refreshCommand();
    void statementTypeChosen();
    // The line scope ticked: the figures read from the expense lines are made again under it.
    void lineScopeChosen();
    // The figures whose inputs changed since they were made made again; false when a run stopped. With `intoTheWrite`
    // the runs leave the row to the write under way rather than writing it themselves.
    bool remakeFigures(bool intoTheWrite = false);
    // The focus moved from `left` to `now`: an input left, however it was left (Tab, a click, Enter), shows the figures
    // made from it at once.
    void inputLeft(QWidget *left, QWidget *now);
    void unlockPreviousWork();
    void showDeductionsPanel();
    void splitToBonds(const QString &cashColumn, const QString &bondColumn, bool insurance);
    void acceptSplit();
    void pickFundingSource();
    void pickSplitSource(const QString &column, const QString &mode);
    void completeDate(const QString &column, const QString &nextColumn);
    void recolourFocus(QWidget *now);
    void updateNavigation();

    // The sequences.
    // The steps over the current sheet; what they compute goes into the row, or into `computed` when one is given.
    bool runSequence(const QList<Step> &given, QVariantMap *computed = nullptr);
    // A figure of the deductions panel: as the panel computed it, or as the row holds it.
    qint64 panelAmount(const QString &column) const;
    // The current sheet with total deductions and net payable recomputed for a print: written into the row where
    // the user may write, otherwise kept for the print only; nothing when there is no sheet or the write failed.
    std::optional<QVariantMap> sheetForPrint();
    bool windowStep(Step step);
    bool post();
    // The user and the moment of the save, into the sheet's row.
    void stampSheet();
    void selectLines();
    // The lines the computations read: the browser's selection while it stands, else those of the line scope.
    db::Condition computationLines(const CoverSheet &sheet) const;
    ContractFacts contractOf(const QString &contract, const QString &code);
    void showHeaderBoxes(bool entryBoxes);
    void setColumn(const QString &column, const QVariant &value);
    QString columnText(const QString &column) const;

    CoverContext m_cover;
    db::RecordCursor *m_sheets;
    db::RecordCursor *m_contracts;
    ChainState m_chain;
    db::Condition m_selection;
    // The expense browser's selection stands, on the sheet it was made for, until a computation selects the lines by
    // the line scope.
    bool m_selectionFromBrowser = false;
    qint64 m_browserSheetId = 0;
    bool m_locked = true;
    bool m_atBeginning = true;
    bool m_posting = false;
    bool m_stampOnPost = false; // the save command's post stamps the row once its checks passed
    bool m_lastSaveOk = false;
    bool m_settingScope = false; // the opening steps select the project scope; no figure is made again for it
    bool m_intoTheWrite = false; // the runs' figures go with a write under way (see remakeFigures)
    // Inputs of the computed figures that are no part of a declared figure (the line scope, the statement type, the
    // cumulative and previous work beyond the gross, the value added tax mark, the project status, the prepayment
    // percentages), changed since the figures were last made from them: each is made again where its change is
    // complete (a tick, a pick, Enter, the box left) and, whatever is left, before the sheet is saved.
    enum StaleInput {
        StaleScope = 1,
        StaleType = 2,
        StaleValueAddedTax = 4,
        StaleStatus = 8,
        StaleGross = 16,
        StaleRates = 32
    };
    int m_staleInputs = 0;
    bool m_leaving = false;          // the figures of an input left are being made
    bool m_dateRefused = false;      // the last write asked for the remittance date
    qint64 m_chosenId = 0;           // a search's choice waiting for the sheets to open
    CoverSheet *m_running = nullptr; // the sheet of the sequence being run
    QHash<QString, QWidget *> m_fields;
    QList<QWidget *> m_lockSet;
    QList<QWidget *> m_colourSet;
    struct EnterAction {
        QString next;                 // the field that gets the focus ("" keeps it)
        std::function<void()> before; // run before moving on
        std::function<void()> after;  // run after moving on
    };
    QHash<QWidget *, EnterAction> m_enter;
    QStringList m_deductionOrder; // the deduction amounts top to bottom, as Up and Down move along them
    QLineEdit *m_newCode = nullptr;
    QLineEdit *m_newContract = nullptr;
    QRadioButton *m_projectScope = nullptr;
    QRadioButton *m_contractScope = nullptr;
    QLabel *m_count = nullptr;
    QComboBox *m_statementType = nullptr;
    QGroupBox *m_splitPanel = nullptr;
    QGroupBox *m_deductionsPanel = nullptr;
    QLineEdit *m_initialAmount = nullptr;
    QLineEdit *m_prepaymentShown = nullptr;
    QLineEdit *m_percentShown = nullptr;
    QLineEdit *m_currentOnAccountShown = nullptr;
    QLineEdit *m_priorOnAccountShown = nullptr;
    // What the deductions panel computed over a sheet the user had not changed: kept for the sheet's next save rather
    // than made a change of the row, so that looking at the panel asks no question on leaving.
    QVariantMap m_panelFigures;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    SlidingNotice *m_notice = nullptr;
    QMetaObject::Connection m_focusWatch;
};

// Registers the window under its name.
void registerCoverWindows(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
