#pragma once
// The block of read-only cells that shows the balance of the current line's plan, project, previous years and
// contract; it renders the cells the balance rule wrote.
#include "expenses/balance_rule.h"

#include <QHash>
#include <QWidget>

class QLineEdit;

namespace vartash::expenses {

class BalancePanel : public QWidget {
    Q_OBJECT
public:
    explicit BalancePanel(QWidget *parent = nullptr);
    void render(const BalanceCells &cells);
    QLineEdit *cell(const QString &name) const { return m_cells.value(name); }

private:
    QHash<QString, QLineEdit *> m_cells;
};

} // namespace vartash::expenses
