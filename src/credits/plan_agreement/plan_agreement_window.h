// The plan credit agreement viewer: the plan credit rows one at a time, with their ten chapter lines, the totals
// of the row and the stamp, browsed forward and back, printed, deleted and searched. Nothing in it is editable: it
// is a record form held read-only whatever its opener asks, and its delete goes by the row's identity.
#pragma once

#include "credits/credit_windows.h"
#include "ui/record_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vartash::credits {

class PlanAgreementWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit PlanAgreementWindow(ui::WindowContext context, QWidget *parent = nullptr);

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
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    bool isAvailable(Command command) const override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void buildMenu();
    QLineEdit *dataField(const QString &name, const QString &column, const QString &style, bool amount = false);
    QPushButton *addButton(const QString &name, const QString &caption, void (PlanAgreementWindow::*slot)());
    void countRows();
    void locatePending();

    db::RecordCursor *m_rows = nullptr;
    bool m_atBegin = true;
    bool m_atEnd = true;
    QVariant m_pendingId; // the row a search asked for, found once the rows are open
    QLabel *m_count = nullptr;
};

} // namespace vartash::credits
