// The credit notification register of one plan, source and project: the lookups of the three codes, the grid of
// the selection with its Enter chain, the save with the row sums and the selection totals, and delete.
#pragma once

#include "notifications/register/notification_register.h"
#include "ui/window_context.h"
#include "ui/grid_form.h"
#include "ui/window_catalogue.h"

#include <QList>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPushButton;

namespace vartash::notifications {

inline const QString kNotificationWindow = ui::windowName(ui::WindowId::Notification);

class NotificationWindow : public ui::GridForm {
    Q_OBJECT
public:
    explicit NotificationWindow(ui::WindowContext context, QWidget *parent = nullptr);

    // The steps of the keys and pick lists.
    void lookUpPlan();    // Enter in the plan box
    void lookUpSource();  // Enter in the source box
    void chooseProject(); // Enter in the project box
    void enterInGrid();   // Enter in the grid: the next column of the chain, or the save
    bool saveRow();       // the save at the end of the chain
    void deleteRow();     // F7 in the grid
    void pickPlan();      // F1 in the plan box
    void pickProject();   // F1 in the project box

    // The column the chain stands on.
    QString chainColumn() const;
    db::RecordCursor *rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The save path's steps: keys, titles and row sums into the row, the selection totals with it.
    bool validate() override;
    void beforePost() override;
    bool writeExtraRows(const QSqlDatabase &db, QString *error) override;
    void afterSave() override;

private:
    QLineEdit *box(const QString &name, bool readOnly);
    QPushButton *button(const QString &name, const QString &caption);
    bool storeRow(bool explicitSave);
    void closeSelection();
    void fillKeysAndTitles(bool fromBoxes);
    void fillRowSums();
    std::optional<QString> changedDate() const;
    QString typedSource() const;
    void showTotals(const SelectionTotals &totals);
    void refreshTotals(bool write);
    void offerEmptyRow();
    void dropBlankRow();
    void focusChainColumn(int step);
    bool mayWrite(ui::Right right, bool tell);

    ui::WindowContext m_context;
    db::RecordCursor *m_rows;
    SelectionKey m_key;
    QStringList m_keyTitles; // plan, project and source titles of the open selection
    bool m_selectionOpen = false;
    bool m_explicitSave = false; // the save running is the chain's own (the boxes give the keys)
    int m_chainStep = 0;
    QLineEdit *m_plan;
    QLineEdit *m_planTitle;
    QLineEdit *m_source;
    QLineEdit *m_sourceTitle;
    QLineEdit *m_project;
    QLineEdit *m_projectTitle;
    QList<QLineEdit *> m_totals; // Edit9, Edit10, Edit11, Edit12, Edit15, Edit14, Edit13, Edit16
    ui::GridEditor *m_grid;
};

} // namespace vartash::notifications
