// The company list of the tracking window: the companies of the fiscal year, filtered by code and name as the user
// types; its accept hands the chosen company's name (or the typed one) to the tracking window.
#pragma once

#include "expenses/expenses_context.h"
#include "ui/grid_form.h"

class QLineEdit;

namespace vartash::expenses {

class TrackingCompaniesWindow : public ui::GridForm {
    Q_OBJECT
public:
    explicit TrackingCompaniesWindow(ExpensesContext context, QWidget *parent = nullptr);

    // The name the last accept chose.
    QString chosenName() const { return m_chosen; }
    db::RecordCursor *cursor() const { return m_cursor; }

protected:
    void showEvent(QShowEvent *event) override;
    void receiveOpenValues(const QVariantMap &values) override;

private:
    void removeUnnamed();
    void applyFilter();
    void choose();

    ExpensesContext m_context;
    db::RecordCursor *m_cursor;
    ui::GridEditor *m_grid;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QString m_token;
    QString m_chosen;
};

} // namespace vartash::expenses
