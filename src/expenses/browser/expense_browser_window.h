#pragma once
// The expense browser: the lines of one project and credit source (optionally one contract) with the live balance
// panel; from it the entry window, deletes, the document number, the bulk plan change, the cover sheets, the
// reports and the notes are reached.
#include "expenses/balance_rule.h"
#include "expenses/expense_browser.h"
#include "expenses/expenses_context.h"
#include "ui/grid_form.h"
#include "ui/window_catalogue.h"

#include <QKeySequence>
#include <QList>

#include <optional>

class QAction;
class QActionGroup;
class QBoxLayout;
class QGridLayout;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vartash::ui {
class SlideInNotice;
} // namespace vartash::ui

namespace vartash::expenses {

class BalancePanel;

// Names of the windows the browser opens, and the keys of the values it hands them.
namespace windows {
inline const QString kEntry = ui::windowName(ui::WindowId::ExpenseEntry);
inline const QString kSearch = ui::windowName(ui::WindowId::ExpenseSearch);
inline const QString kContractSearch = ui::windowName(ui::WindowId::ContractSearch);
inline const QString kContractRegister = ui::windowName(ui::WindowId::ContractRegister);
inline const QString kDepositRefund = ui::windowName(ui::WindowId::DepositRefund);
inline const QString kYearlyAnalysis = ui::windowName(ui::WindowId::YearlyAnalysis);
inline const QString kPaymentDetail = ui::windowName(ui::WindowId::PaymentDetail);
inline const QString kByChapter = ui::windowName(ui::WindowId::ChapterRepresentative);
inline const QString kContractualCover = ui::windowName(ui::WindowId::ContractualCover);
inline const QString kTrustCover = ui::windowName(ui::WindowId::TrustCover);
inline const QString kTemporaryCover = ui::windowName(ui::WindowId::TemporaryCover);
inline const QString kNotes = ui::windowName(ui::WindowId::Notes);
inline const QString kExpenseCoding = ui::windowName(ui::WindowId::ExpenseCoding);
} // namespace windows
namespace handover {
inline const QString kCaller = QStringLiteral("caller"); // TForm53
inline const QString kMode = QStringLiteral("mode");     // the entry window: "new" or "edit"
inline const QString kBy = QStringLiteral("by");         // the yearly analysis: "project" or "contract"
inline const QString kProject = QStringLiteral("proje");
inline const QString kProjectTitle = QStringLiteral("onvan_proje");
inline const QString kSource = QStringLiteral("manb");
inline const QString kPlan = QStringLiteral("barname");
inline const QString kPlanTitle = QStringLiteral("onvan_barname");
inline const QString kContract = QStringLiteral("garardad");
inline const QString kContractCode = QStringLiteral("k_g");
inline const QString kRemittance = QStringLiteral("havala");
inline const QString kRemittanceDate = QStringLiteral("t_havala");
inline const QString kStatementType = QStringLiteral("noe_sorat_vaziyat");
inline const QString kAmount = QStringLiteral("mablag");
inline const QString kDescription = QStringLiteral("sharh_pardakht");
inline const QString kChapter = QStringLiteral("fasl_pardakhti");
inline const QString kCode = QStringLiteral("cod");
inline const QString kSearchMode = QStringLiteral("searchMode"); // the contract search's mode: kExpensesMode
inline const QString kExpensesMode = QStringLiteral("hazine");
inline const QString kBySource = QStringLiteral("bySource");     // the payment-detail report: CheckBox2
inline const QString kOneProject = QStringLiteral("oneProject"); // the report by chapter: CheckBox3
} // namespace handover

class ExpenseBrowserWindow : public ui::GridForm, public ExpenseBrowser {
    Q_OBJECT
public:
    explicit ExpenseBrowserWindow(ExpensesContext context, QWidget *parent = nullptr);
    ~ExpenseBrowserWindow() override;

    // ExpenseBrowser
    std::optional<ExpenseLine> currentLine() const override;
    ExpensePlacement placement() const override;
    db::Condition linesFilter() const override { return m_filter; }
    const BalanceCells &balance() const override { return m_cells; }
    db::RecordCursor *lines() override { return m_lines; }
    bool linesReadOnly() const override { return m_readOnlyLines; }
    bool showLine(const QString &project, const QString &source, const QString &contract, qint64 id) override;
    void acceptContract(const QString &contract, const QString &company, const QString &contractor,
                        bool linesReadOnly) override;
    void makeLinesReadOnly() override { setLinesReadOnly(); }
    void focusContract(const QWidget *closedSearch) override;
    void fillProjectAndSource(const QString &project, const QString &source) override;
    void refresh() override;
    void recompute() override;

    void applyOpenOptions(const ui::OpenOptions &options) override;

    // The steps behind the keys and buttons, as a user starts them.
    bool projectLookup();
    bool sourceConfirmation();
    bool contractCheck();
    void newLine();
    void editLine();
    void editWithConfirmation();
    void deleteLine();
    void deleteWithConfirmation();
    void documentNumber();
    void newPage();
    void openBulkPanel();
    void acceptBulkChange();
    void sortBy(const QString &column);
    void exitWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The colouring of the choice fields follows the application's focus; it is let go before the window's own
    // members go, since the dialog's own teardown still moves the focus.
    QMetaObject::Connection m_fieldColouring;
    struct KeyItem {
        QKeySequence key;
        QAction *action;
    };
    void buildHeader(QGridLayout *layout);
    void buildGrid();
    void buildBulkPanel();
    void buildButtons(QBoxLayout *layout);
    void buildMenus();
    QAction *addItem(QMenu *menu, const QString &objectName, const QString &caption, const QKeySequence &key,
                     void (ExpenseBrowserWindow::*slot)(), QList<KeyItem> *keys);
    bool runKey(const QList<KeyItem> &items, const QKeySequence &key);
    bool lookUpSource();
    bool allowed(ui::Right right);
    bool mayWriteLines(ui::Right right);
    bool mayActOnOwnLine();
    void runDelete(bool asksCode);
    void removeCurrentLine();
    bool focusInGrid() const;
    void applyGridFilter(bool withContract);
    void runChain(BalanceChain chain);
    void renderCells();
    void showLineFields();
    void askProjectList();
    void askSourceList();
    void askBulkSource(const QString &mode);
    void openContractSearch();
    void openEntry(const QString &mode);
    void openNotes();
    void openExpenseCoding();
    void openContractRegister();
    void openSearch();
    void openYearlyAnalysis(const QString &by);
    void openPaymentDetail();
    void openDepositRefund();
    void openByChapter();
    void openContractualCover();
    void openTrustCover();
    void openTemporaryCover();
    void popUpMenu(QMenu *menu, QWidget *under);
    void refocusAfterEntry();
    void setLinesReadOnly();
    int openWindow(const QString &name, const QVariantMap &values, bool modal);
    QVariantMap lineValues(const ExpenseLine &line) const;

    ExpensesContext m_context;
    db::RecordCursor *m_lines;
    db::Condition m_filter;
    QString m_order = QStringLiteral("tarikh");
    BalanceCells m_cells;
    bool m_readOnlyLines = false;

    // Set while a menu item runs the delete command: whether it asks the code first (the grid's item does); the
    // key alone asks it when the focus is in the grid.
    std::optional<bool> m_deleteAsksCode;

    BalancePanel *m_panel;
    ui::GridEditor *m_grid;
    QLineEdit *m_project, *m_projectTitle, *m_source, *m_sourceTitle, *m_contract, *m_company, *m_contractor;
    QLineEdit *m_plan, *m_planTitle, *m_county;
    QFrame *m_bulk;
    QLineEdit *m_bulkPlan, *m_bulkContract, *m_bulkFrom, *m_bulkTo, *m_bulkFromSource, *m_bulkFromCode, *m_bulkNewPlan,
        *m_bulkToSource, *m_bulkToCode;
    QMenu *m_gridMenu, *m_windowMenu, *m_coversMenu, *m_reportsMenu;
    QPushButton *m_reportsButton = nullptr; // the reports menu opens under it, from F12 too
    QActionGroup *m_sorts;
    QList<KeyItem> m_gridKeys, m_windowKeys, m_actionKeys;
    ui::SlideInNotice *m_notice;
};

} // namespace vartash::expenses
