#pragma once
// The balance panel of the expense browser without widgets: from the current line, the typed project and source,
// the credit rows and the contract rows it writes every cell of the panel, in the order of the three chains (the
// short chain after the source is chosen, the recompute after a save, the full refresh). The panel widget only
// shows the cells. Every sum of lines comes from the absorption engine.
#include "absorption/balance_sums.h"
#include "expenses/expense_line.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vartash::expenses {

enum class CellColour { Plain, Green, Maroon };

struct Cell {
    QString text;
    CellColour colour = CellColour::Plain;
    bool operator==(const Cell &) const = default;
};

// The panel's cells by name ("Edit16" ...): the shown cells (grouped amounts) and the working cells (plain digits)
// that the remaining computations and the entry window read. A cell no step writes keeps what it held.
class BalanceCells {
public:
    QString text(const QString &name) const { return m_cells.value(name).text; }
    CellColour colour(const QString &name) const { return m_cells.value(name).colour; }
    // A plain working cell as a number: empty or unreadable text is 0.
    qint64 amount(const QString &name) const;
    void set(const QString &name, const QString &text) { m_cells[name].text = text; }
    void setColour(const QString &name, CellColour colour) { m_cells[name].colour = colour; }
    // Empties the shown cells; the working cells keep their amounts.
    void clearShown();
    const QMap<QString, Cell> &all() const { return m_cells; }
    bool operator==(const BalanceCells &) const = default;

private:
    QMap<QString, Cell> m_cells;
};

// The shown cells of the panel, and the working cells with their plain amounts.
const QStringList &shownCellNames();
const QStringList &workingCellNames();

// A credit row (`atbar_ablagi` or `sabt_takhsis`); a missing row reads as empty fields.
struct CreditRow {
    QVariantMap values;
    bool exists() const { return !values.isEmpty(); }
    QString text(const QString &column) const { return values.value(column).toString(); }
    qint64 amount(const QString &column) const;
};

enum class BalanceChain {
    Short,     // project and source chosen: the typed codes' credit row and the project's paid
    Recompute, // after a save of the entry window
    Full       // the refresh button, a double-click in the grid
};

struct BalanceInputs {
    std::optional<ExpenseLine> line; // none when the grid has no current line
    QString typedProject;
    QString typedSource;
};

// What a chain reads, from one snapshot of the databases.
struct BalanceData {
    CreditRow projectRow;                // the first credit row of the line's project and source
    CreditRow typedRow;                  // the credit row of the typed project and source
    CreditRow planRow;                   // the plan credit row of the line's plan and source
    std::optional<qint64> contractTotal; // `jam_kol` of the line's contract row; none when no row matches
    absorption::BalancePanelSums sums;
};

struct BalanceOutcome {
    QStringList messages; // what the user is told (a credit row without a plan number)
    // The driver's message (the cells written before it keep their texts), or the refusal of a figure past 64 bits
    // (its cells and the remainders read from them are left empty, every other cell is written)
    QString error;
    bool ok() const { return error.isEmpty(); }
};

class BalanceRule {
public:
    BalanceRule(QSqlDatabase perYear, QSqlDatabase contracts) : m_perYear(perYear), m_contracts(contracts) {}

    // Reads what the chain needs and writes its cells.
    BalanceOutcome run(BalanceChain chain, const BalanceInputs &inputs, BalanceCells &cells) const;
    // The reading alone.
    std::optional<BalanceData> load(BalanceChain chain, const BalanceInputs &inputs, QString *error) const;
    // The writing alone, from data already read; returns the refusal of a figure past 64 bits (empty when none).
    static QString apply(BalanceChain chain, const BalanceInputs &inputs, const BalanceData &data, BalanceCells &cells,
                         QStringList *messages);

private:
    QSqlDatabase m_perYear;
    QSqlDatabase m_contracts;
};

// The colour rule of the remaining cells: maroon when the text sorts before "0" (a minus sign, or empty).
CellColour remainingColour(const QString &text);
// "#," as the panel shows amounts: thousands grouped, "0" for zero.
QString groupedAmount(qint64 value);

} // namespace vartash::expenses
