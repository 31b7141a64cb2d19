// The company editors: the credentials editor, with the detail edits, the credentials panel behind the code and
// the checks of the portal credentials, and the plain editor, whose grid is typed into. Both print the list and
// the companies' login sheets.
#pragma once

#include "basedata/definitions/definitions_context.h"
#include "ui/grid_form.h"

#include <QSqlRecord>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vartash::basedata::definitions {

class CompaniesWindow : public ui::GridForm {
    Q_OBJECT
public:
    enum class Kind {
        Credentials, // the editions whose companies log into the public services
        Plain,       // every other edition
    };

    CompaniesWindow(Kind kind, DefinitionsContext context, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // The commands of the window's buttons, keys and pop-up entries.
    void newCompany();
    void unlock();
    void deleteCompany();
    void reorganise();
    void showCredentials();
    void hideCredentials();
    bool saveCredentials();
    void drawRandom(const QString &field);
    void printList();
    void printCurrentSheet();
    void printAllSheets();
    void closeEditor();

protected:
    void showEvent(QShowEvent *event) override;
    // The credential checks and the company code against the rows every workstation saved.
    bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) override;

private:
    QSqlDatabase database() const;
    void buildLayout();
    void buildCredentialsPanel();
    QPushButton *addButton(const QString &objectName, const QString &caption, void (CompaniesWindow::*command)());
    QLineEdit *addFilterBox(const QString &objectName, const QString &caption);
    bool rightsAllow();
    bool companyCodeAllowed(QString *error);
    bool saveRow();
    void applyFilter();
    void applyOrder(const QString &column);
    bool checkPortalCodeOnEnter();
    void onGridEnter(const QString &field);
    void printSheets(const QList<QSqlRecord> &companies);
    bool isCurrentRow() const;

    Kind m_kind;
    DefinitionsContext m_context;
    db::RecordCursor *m_cursor;
    ui::GridEditor *m_grid;
    ui::RowBoxes *m_edits = nullptr;
    ui::RowBoxes *m_panelEdits = nullptr;
    QWidget *m_panel = nullptr;
    QComboBox *m_statusBox = nullptr;
    QList<QLineEdit *> m_detailEdits; // the current company's line edits, from its code to its password
    QLineEdit *m_codeEdit = nullptr;
    QLineEdit *m_panelCode = nullptr;
    QLineEdit *m_panelUser = nullptr;
    QLineEdit *m_codeFilter = nullptr;
    QLineEdit *m_nameFilter = nullptr;
    QLineEdit *m_statusFilter = nullptr;
    QLineEdit *m_portalCodeFilter = nullptr;
    QLineEdit *m_userFilter = nullptr;
    QGroupBox *m_filterBox = nullptr;
    QRadioButton *m_codeOrder = nullptr;
    QMenu *m_menu = nullptr;
    QMenu *m_printMenu = nullptr;
    QString m_order = QStringLiteral("Cod");
    bool m_newRow = false; // the new-row flag: set by new, cleared by showing and by the panel's save
};

} // namespace vartash::basedata::definitions
