// The plan credit agreement viewer: the plan credit rows one at a time, with their ten chapter lines, the totals
// of the row and the stamp, browsed forward and back, printed, deleted and searched. Nothing in it is editable.
#pragma once

#include "credits/credit_windows.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::credits {

class PlanAgreementWindow : public QDialog, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    explicit PlanAgreementWindow(CreditsContext context, QWidget *parent = nullptr);

    db::RecordCursor *rows() const { return m_rows; }
    // The begin and end flags of the rows: set by opening (begin) and by a move past either end.
    bool atBegin() const { return m_atBegin; }
    bool atEnd() const { return m_atEnd; }

    void nextRow();     // F3
    void previousRow(); // F4
    void deleteRow();   // the delete button
    void reRead();      // F8
    void reorganise();  // F11
    void print();
    void openSearch();
    void exitWindow(); // the exit button

    void applyOpenOptions(const ui::OpenOptions &options) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void openRows();
    void showRow();
    void countRows();
    void refreshButtons();
    void locatePending();
    QPushButton *addButton(const QString &name, const QString &caption, void (PlanAgreementWindow::*slot)());

    CreditsContext m_context;
    db::RecordCursor *m_rows = nullptr;
    bool m_atBegin = true;
    bool m_atEnd = true;
    QVariant m_pendingId;                        // the row a search asked for, found once the rows are open
    QList<QPair<QLineEdit *, QString>> m_fields; // every data field and its column
    QList<QLineEdit *> m_totals;                 // Edit3, Edit4, Edit5
    QList<QLabel *> m_stamp;
    QLabel *m_count = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
};

} // namespace vartash::credits
