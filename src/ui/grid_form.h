// Use this when a window edits the rows of one table by typing straight into a grid: the lookup tables, the
// companies, the plans and projects, the notifications of a selection. Use RecordForm when a window shows one row at
// a time in bound fields with a view and an edit mode; a grid form may still show the current row in a few boxes
// beside its grid (bindBox), typed into like the grid's cells.
//
// The base holds the grid (a GridEditor named "DBGrid1") over its record cursor and gives every grid window:
// - one save path, the record form's (src/ui/save_transaction.h): every write of a typed row, the ones the cursor
//   makes when the user moves to another row or starts a new one as well as F2, runs the rights test, the window's
//   checks and preparations and the audit stamp, then in one transaction the next free code, the window's checks
//   against the database, the row and the window's extra rows; a busy database is waited for, and a failure shows
//   its message and leaves the typed row on screen as it was;
// - modes: browse, insert and edit follow the cursor; read-only as the opener says (the guarded table read-only,
//   the guest); the grid's lock (opened with the confirmation code in most of these windows) apart from them;
// - the commands and their keys: F2 save, F5 re-read, F7 delete, F9 search, F10 sort by the current column, Esc
//   close, each with its rights test before the window's work.
//
//   class SourcesWindow : public ui::GridForm {
//   public:
//       explicit SourcesWindow(ui::WindowContext context) : GridForm(std::move(context), "Manb") {
//           grid()->setColumns({{"Cod", "کد"}, {"Manb", "عنوان منبع"}});
//           setNextCode("Cod");                                      // largest + 1, read in the save's transaction
//           setCommandHandler(Command::Search, [this] { search(); }); // F9
//       }
//   protected:
//       bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) override; // unique titles
//   };
#pragma once

#include "db/record_cursor.h"
#include "ui/row_totals.h"
#include "ui/save_transaction.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace vartash::ui {

class GridEditor;

// Boxes bound to the current row of a grid form's cursor: they show its values, write what the user types into
// the row being typed (like a cell of the grid, through the same save path; a code column's text read as the code
// is stored), and walk on Enter from box to box, running the group's end step after the last.
class RowBoxes : public QObject {
    Q_OBJECT
public:
    explicit RowBoxes(db::RecordCursor *cursor, QObject *parent = nullptr);

    // Binds a box to a column; the boxes form the Enter walk in the order bound.
    void bind(QLineEdit *box, const QString &column);
    void bind(QComboBox *box, const QString &column);
    // Runs when Enter is pressed in the last box of the walk.
    void setWalkEnd(std::function<void()> end) { m_walkEnd = std::move(end); }
    // Runs for Enter in the given box before stepping on; false keeps the focus there.
    void setEnterCheck(QWidget *box, std::function<bool()> check);
    // A line edit is made read-only (its text can still be selected and copied), other boxes are disabled.
    void setEditable(QWidget *box, bool editable);
    void setAllEditable(bool editable);
    bool isEditable(QWidget *box) const;
    // Shows the current row's values again.
    void showRow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> box;
        QString column;
        std::function<bool()> check;
    };
    void write(const QString &column, const QString &text);
    void enter(int index);

    db::RecordCursor *m_cursor;
    QList<Binding> m_bindings;
    std::function<void()> m_walkEnd;
    bool m_showing = false;
};

class GridForm : public QDialog, public OpenOptionsReceiver {
    Q_OBJECT
public:
    enum class Mode { Browse, Insert, Edit, ReadOnly };
    Q_ENUM(Mode)
    enum class Command { Save, Refresh, Delete, Search, Sort, Close };
    Q_ENUM(Command)
    // The date the audit stamp writes: the date of the day, the calendar's Gregorian date (the tables that always
    // held it), or no stamp at all.
    enum class Stamp { None, DateOfDay, Gregorian };

    // The form's cursor reads `table`; it is opened by the window once its database is known.
    GridForm(WindowContext context, const QString &table, QWidget *parent = nullptr);
    ~GridForm() override;

    const WindowContext &context() const { return m_context; }
    db::RecordCursor *recordCursor() const { return m_cursor; }
    GridEditor *grid() const { return m_grid; }

    // --- modes ---
    Mode mode() const;
    // The table read-only: nothing is typed or written. Set by the opener (see applyOpenOptions) or the window.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // --- commands ---
    // Replaces what a command does; its rights test (when set) runs first, except for Close, and for Save, whose
    // test the save path runs.
    void setCommandHandler(Command command, std::function<void()> handler);
    void setCommandKey(Command command, const QKeySequence &key);
    // The key works while the focus is in `scope` only (a grid's own keys), instead of in the whole window.
    void setCommandScope(Command command, QWidget *scope);
    // The command's action, named and captioned for the window's pop-up menu; its key stays the command's.
    QAction *commandAction(Command command, const QString &objectName, const QString &caption);
    // The rights test run before a command; nullopt runs none. Defaults: Save asks `insert`, Delete asks `delet`,
    // both variant 1; the others none.
    void setRightsRequest(Command command, std::optional<RightsRequest> request);
    // Runs a command as its key would; false when it was refused or did nothing.
    bool run(Command command);
    // The rights test; a refusal shows the access-restricted notice.
    bool rightsAllow(const std::optional<RightsRequest> &request);
    // The same without a word: whether the rights test would let the write go on.
    bool rightsGranted(const RightsRequest &request) const;

    // --- the save path ---
    // The row being typed (if any) through the save path; Saved when there was nothing to write.
    SaveOutcome save();
    void setStamp(Stamp stamp) { m_stamp = stamp; }
    // A new row whose `column` is empty, or still holds the number proposeNextCode() put there, takes the largest
    // number of the table + 1 (among rows whose `scopeColumns` equal the new row's), read in the save's transaction.
    void setNextCode(const QString &column, const QStringList &scopeColumns = {});
    // A figure the row stores, worked out again from the row's own columns every time a row is saved (after
    // beforePost), in the order declared (ui/row_totals.h); one its column cannot hold refuses the save naming it.
    void addRowTotal(const RowTotal &total) { m_rowTotals.append(total); }
    const QList<RowTotal> &rowTotals() const { return m_rowTotals; }
    // Shows the next free number in the new row being typed; false with a message when it cannot be read.
    bool proposeNextCode();

    // --- steps the grid windows share ---
    // Re-reads the rows (others' saves appear) and stands on the same row again by its identity.
    bool reread();
    // Enter after the last column: stores the row and moves to the next one; the table is read again and the
    // cursor returns to that row, and after the last row a new blank row starts.
    bool stepToNextRow();
    // A push button that Enter in the window does not press, running `command` when clicked.
    QPushButton *addButton(const QString &objectName, const QString &caption, std::function<void()> command = {},
                           QWidget *parent = nullptr);

    // Boxes showing the current row beside the grid, one Enter walk per group (see RowBoxes).
    RowBoxes *addBoxes();
    // The row count line under the grid: the kit's caption and the number of rows the cursor holds, in a label
    // named `valueName`, kept current as rows are read, added and deleted.
    QHBoxLayout *addRowCountLine(const QString &valueName);

    // OpenOptionsReceiver: the grid locked ("gridReadOnly"), the guarded table read-only, the guest, and the
    // controls the opener makes read-only, disables or hides.
    void applyOpenOptions(const OpenOptions &options) override;

signals:
    void modeChanged(vartash::ui::GridForm::Mode mode);
    void saved();

protected:
    // Hooks of the save path, in their order.
    virtual bool validate() { return true; } // show its own message and return false to stop
    virtual void beforePost() {}             // computed columns into the row
    // Checks against the rows every workstation saved, inside the save's transaction before the row is written;
    // false with *error (or with a message shown and *refused set) stops the save.
    virtual bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused);
    // Rows written with the row, inside its transaction; false with *error rolls everything back.
    virtual bool writeExtraRows(const QSqlDatabase &db, QString *error);
    virtual void afterSave() {}
    virtual void receiveOpenValues(const QVariantMap &values) { Q_UNUSED(values); }

    // Esc: the Close command.
    void reject() override;
    // The Close command's own work: drops the row being typed, closes the table and the window.
    void closeTable();

private:
    // `explicitSave`: the user's own save (F2, the end of a row), not a store the cursor makes on a move.
    SaveOutcome runSave(bool explicitSave);
    bool takeNextCode(const QSqlDatabase &db, QString *error);
    void runDefault(Command command);
    void announceMode();

    WindowContext m_context;
    db::RecordCursor *m_cursor;
    GridEditor *m_grid;
    QMap<Command, QAction *> m_actions;
    QMap<Command, std::function<void()>> m_handlers;
    QMap<Command, std::optional<RightsRequest>> m_rights;
    Stamp m_stamp = Stamp::DateOfDay;
    QString m_nextCodeColumn;
    QStringList m_nextCodeScope;
    std::optional<qint64> m_proposedCode;
    QList<RowTotal> m_rowTotals;
    bool m_saving = false;
    Mode m_lastMode = Mode::Browse;
};

} // namespace vartash::ui
