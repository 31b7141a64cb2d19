#pragma once
// The notes of a project: free text kept per project, opened from the expense browser for the project of its
// current line. A project without a note gets a new one, ready to type; an existing note is read until edited.
#include "expenses/expenses_context.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

class QPlainTextEdit;

namespace vartash::expenses {

inline const QString kNotesWindowName = ui::windowName(ui::WindowId::Notes);

class NotesWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit NotesWindow(ExpensesContext context, QWidget *parent = nullptr);

protected:
    void receiveOpenValues(const QVariantMap &values) override;
    void afterOpen() override;
    bool validate() override;
    void showEvent(QShowEvent *event) override;

private:
    ExpensesContext m_expenses;
    db::RecordCursor *m_notes;
    QPlainTextEdit *m_note;
    QString m_project;
    QString m_projectTitle;
};

} // namespace vartash::expenses
