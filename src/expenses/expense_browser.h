#pragma once
// What other windows use of the expense browser: its current line, where it stands, the filter of its lines and the
// balance cells, and the few steps they may start. They reach it by its name through the window registry and never
// touch its controls.
#include "db/condition.h"
#include "expenses/balance_rule.h"
#include "expenses/expense_line.h"
#include "ui/window_catalogue.h"

#include <optional>

class QWidget;

namespace vartash::db {
class RecordCursor;
}
namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::expenses {

inline const QString kExpenseBrowserName = ui::windowName(ui::WindowId::ExpenseBrowser);

class ExpenseBrowser {
public:
    virtual ~ExpenseBrowser() = default;

    // The line under the grid's cursor; none while no line is listed.
    virtual std::optional<ExpenseLine> currentLine() const = 0;
    // The project, source and contract chosen in the header.
    virtual ExpensePlacement placement() const = 0;
    // The condition the listed lines are selected by (empty while nothing is listed).
    virtual db::Condition linesFilter() const = 0;
    // The panel's cells as the last chain left them (shown and working cells).
    virtual const BalanceCells &balance() const = 0;
    // The browser's lines, whose current row the entry window edits.
    virtual db::RecordCursor *lines() = 0;
    // Whether the lines were opened read-only (for the rest of the run).
    virtual bool linesReadOnly() const = 0;

    // The search: shows a line by filling project, source and contract and running their checks, then stands on
    // the line of that identity when it is listed. False when a check stopped it.
    virtual bool showLine(const QString &project, const QString &source, const QString &contract, qint64 id) = 0;
    // The contract search's accept: fills the contract, company and contractor and runs the contract check; with
    // `linesReadOnly` the lines become read-only for the rest of the run.
    virtual void acceptContract(const QString &contract, const QString &company, const QString &contractor,
                                bool linesReadOnly) = 0;
    // The contract search's accept in the register's mode, when the delete right is refused: the lines become
    // read-only for the rest of the run.
    virtual void makeLinesReadOnly() = 0;
    // The contract search's cancel: the focus goes back to the contract number, and the keys to this window as the
    // user's closing of `closedSearch` asks (see ui::handKeysBack).
    virtual void focusContract(const QWidget *closedSearch) = 0;
    // A report fills project and source and runs the contract check without a contract, then the full refresh.
    virtual void fillProjectAndSource(const QString &project, const QString &source) = 0;
    // The full refresh of the balance panel (with the flagged-party check).
    virtual void refresh() = 0;
    // The recompute after a save of the entry window; re-reads the lines first.
    virtual void recompute() = 0;
};

// The registered browser, built on first use; nullptr when none is registered.
ExpenseBrowser *expenseBrowser(ui::WindowRegistry &registry);

} // namespace vartash::expenses
