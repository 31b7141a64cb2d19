// The lookup-table editor: one grid over a whole lookup table in which the user types rows directly, configured
// per member (table, columns, texts, new-row, delete, stamp and extras) by a LookupMember. A grid form: its rows
// are written through the kit's save path.
#pragma once

#include "ui/window_context.h"
#include "basedata/lookup/lookup_member.h"
#include "ui/grid_form.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vartash::basedata {

class LookupEditorWindow : public ui::GridForm {
    Q_OBJECT
public:
    LookupEditorWindow(LookupMember member, ui::WindowContext context, QWidget *parent = nullptr);

    const LookupMember &member() const { return m_member; }

    // The commands of the window's buttons, keys and pop-up entries.
    void newRow();
    void unlockEdit();
    void unlockPage();
    void reorganise();
    void deleteWithCode(); // the generation-B delete button: the confirmation code first
    void deleteRow();      // F7 and the generation-A delete button
    void search();
    void sortByCurrentColumn();
    void print();
    void closeEditor();

    // ui::OpenOptionsReceiver: the main window's and the expense browser's openings.
    void applyOpenOptions(const ui::OpenOptions &options) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) override;

private:
    void buildLayout();
    void addCommand(Command command, const QString &objectName, const QString &caption,
                    void (LookupEditorWindow::*run)());
    bool openTable();
    void count();
    void onEnter();
    void commitRow();
    void cleanBlankCodes();
    void applySort(const QString &column);
    void applyFilter();
    void showStamp();
    void startBlankRow();
    bool codeIsEmpty() const;
    QStringList walkFields() const;
    QSqlDatabase database() const;

    LookupMember m_member;
    ui::WindowContext m_context;
    db::RecordCursor *m_cursor;
    ui::GridEditor *m_grid;
    QLabel *m_countLabel = nullptr;
    QLabel *m_stampUser = nullptr;
    QLabel *m_stampDate = nullptr;
    QLabel *m_stampTime = nullptr;
    QLineEdit *m_codeFilter = nullptr;
    QLineEdit *m_nameFilter = nullptr;
    QMenu *m_menu = nullptr;
    int m_enterStep = 0; // 0: code column, then the further columns of the walk
    QString m_order;
};

} // namespace vartash::basedata
