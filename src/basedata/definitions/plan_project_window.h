// The plan editor and the project editor: the list of one master table whose row numbers the user types and the
// database keeps unique, the detail edits with their Enter walk, and for projects the credit rows and expense
// lines of the current project, the title filter, the county list and the push of title and county into them.
#pragma once

#include "basedata/definitions/definitions_context.h"
#include "basedata/definitions/plan_project_rules.h"
#include "ui/grid_form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace vartash::basedata::definitions {

class PlanProjectWindow : public ui::GridForm {
    Q_OBJECT
public:
    enum class Kind { Plans, Projects };

    PlanProjectWindow(Kind kind, DefinitionsContext context, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // The commands of the window's buttons, keys and pop-up entries.
    void newRow();
    void search();
    void deleteRow();
    void unlock();
    void reorganise();
    void print();
    void closeEditor();
    // Enter at the end of the detail walk: plans post the row, projects run the save of a project.
    void saveFromEdits();
    // The save of a project: post through the save path and push title and county into the copies, in one
    // transaction; the saved-row notice shows when it worked.
    bool saveProject();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The number against the rows every workstation saved, the row itself excepted.
    bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) override;
    // The save of a project pushes title and county into the copies.
    bool writeExtraRows(const QSqlDatabase &db, QString *error) override;

private:
    const NumberedTable &table() const;
    QSqlDatabase database() const;
    void buildLayout();
    QPushButton *addButton(const QString &objectName, const QString &caption, void (PlanProjectWindow::*command)());
    void addOrderOption(const QString &caption, const QString &column, bool checked);
    bool openTable();
    void purgeBlankRows();
    bool mayClean() const;
    bool storeRow(bool pushCopies);
    bool rightsAllow();
    void setDetailEditable(bool editable);
    void showStamp();
    void onGridEnter(const QString &field);
    void commitGridRow();
    void removeNullNumberRow();
    void applyTitleFilter();
    void showCountyList();
    void pickCounty(const QString &county);
    bool numberIsEmpty() const;

    Kind m_kind;
    DefinitionsContext m_context;
    db::RecordCursor *m_cursor;
    db::RecordCursor *m_creditRows = nullptr;
    db::RecordCursor *m_expenseLines = nullptr;
    ui::GridEditor *m_grid;
    ui::RowBoxes *m_edits;
    QList<QLineEdit *> m_detailEdits;
    QLineEdit *m_numberEdit = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    QLineEdit *m_pmsEdit = nullptr;
    QLineEdit *m_countyEdit = nullptr;
    QLineEdit *m_titleFilter = nullptr;
    QLineEdit *m_filterText = nullptr;
    QGroupBox *m_orderBox = nullptr;
    QPushButton *m_countyButton = nullptr;
    QListWidget *m_countyList = nullptr;
    QLabel *m_savedNotice = nullptr;
    QLabel *m_stampUser = nullptr;
    QLabel *m_stampDate = nullptr;
    QLabel *m_stampTime = nullptr;
    QMenu *m_menu = nullptr;
    QString m_order = QStringLiteral("ID");
    bool m_pushCopies = false; // the save running is a project's own save
};

} // namespace vartash::basedata::definitions
