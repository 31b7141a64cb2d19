// The lookup-table editor: one grid over a whole lookup table in which the user types rows directly, configured
// per member (table, columns, texts, new-row, delete, stamp and extras) by a LookupMember.
#pragma once

#include "ui/window_context.h"
#include "basedata/lookup/lookup_member.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QVariant>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {
class GridEditor;
}

namespace vartash::basedata {

class LookupEditorWindow : public QDialog, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    LookupEditorWindow(LookupMember member, ui::WindowContext context, QWidget *parent = nullptr);

    const LookupMember &member() const { return m_member; }
    db::RecordCursor *recordCursor() const { return m_cursor; }
    ui::GridEditor *grid() const { return m_grid; }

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
    void reject() override;

private:
    void buildLayout();
    QPushButton *addButton(const QString &objectName, const QString &caption);
    void addCommand(const QString &objectName, const QString &caption, const QKeySequence &key,
                    void (LookupEditorWindow::*command)());
    bool openTable();
    void count();
    void onEnter();
    void commitRow();
    void cleanBlankCodes();
    void applySort(const QString &column);
    void applyFilter();
    void showStamp();
    bool storeRow(db::RecordCursor &cursor);
    bool writeStamp(db::RecordCursor &cursor);
    bool proposeCode();
    void startBlankRow();
    bool codeIsEmpty() const;
    ui::RightsOutcome rightsOutcome(ui::RightsVariant variant) const;
    bool rightsAllow(ui::RightsVariant variant);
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
    int m_enterStep = 0;                  // 0: code column, then the further columns of the walk
    std::optional<qint64> m_proposedCode; // the code the new-row command proposed, taken again when written
    QString m_order;
};

} // namespace vartash::basedata
