// The raw editor of the tracking table: every document with its general fields, filtered as the user types, made
// editable on request, saved or deleted row by row through the grid windows' save path.
#pragma once

#include "expenses/expenses_context.h"
#include "ui/grid_form.h"

class QLineEdit;

namespace vartash::expenses {

class TrackingRawEditor : public ui::GridForm {
    Q_OBJECT
public:
    explicit TrackingRawEditor(ExpensesContext context, QWidget *parent = nullptr);
    db::RecordCursor *cursor() const { return m_cursor; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyFilter();
    void unlock();
    void saveRow();
    void remove();
    bool allowed(bool deleting);

    ExpensesContext m_context;
    db::RecordCursor *m_cursor;
    ui::GridEditor *m_grid;
    QLineEdit *m_payee;
    QLineEdit *m_remittance;
    QLineEdit *m_contract;
};

} // namespace vartash::expenses
