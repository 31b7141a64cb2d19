// The raw editor of the tracking table: every document with its general fields, filtered as the user types, made
// editable on request, saved or deleted row by row.
#pragma once

#include "expenses/expenses_context.h"

#include <QDialog>

class QLineEdit;

namespace vartash::db {
class RecordCursor;
}
namespace vartash::ui {
class DataGrid;
}

namespace vartash::expenses {

class TrackingRawEditor : public QDialog {
    Q_OBJECT
public:
    explicit TrackingRawEditor(ExpensesContext context, QWidget *parent = nullptr);
    db::RecordCursor *cursor() const { return m_cursor; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyFilter();
    void unlock();
    void save();
    void remove();
    bool allowed(bool deleting);

    ExpensesContext m_context;
    db::RecordCursor *m_cursor;
    ui::DataGrid *m_grid;
    QLineEdit *m_payee;
    QLineEdit *m_remittance;
    QLineEdit *m_contract;
};

} // namespace vartash::expenses
