// Use this when a window shows one row at a time in bound fields (the credit rows, expense lines, contracts, cover
// sheets): the row is looked at in view mode and changed after the edit command. Use GridForm when the rows are typed
// straight into a grid. Both save through the same path (src/ui/save_transaction.h).
//
// Base of the data windows: a record cursor shown in bound fields, view and edit modes, the F-key
// commands, buttons that follow the state, the Enter chain, running totals, and one save path that
// runs the rights test, the window's checks and the audit stamp, then writes the row, its detail rows and
// any extra rows in one transaction.
//
// A window built on it is mostly a field list and rules:
//
//   class ProjectCreditWindow : public ui::RecordForm {
//   public:
//       explicit ProjectCreditWindow(ui::WindowContext context) : RecordForm(std::move(context)) {
//           setObjectName(kName);
//           m_cursor = new db::RecordCursor(this->context().perYear(), "atbar_ablagi", this);
//           setRecordCursor(m_cursor);
//           auto *grid = buildFields({
//               {.objectName = "DBEdit1", .column = "proje", .label = "پروژه :", .required = true},
//               {.objectName = "DBEdit2", .column = "atbar1", .label = "اعتبار :", .kind = FieldKind::Amount},
//           });
//           addUniqueKey({"proje", "tarh"});                        // checked in the save's transaction
//           setNextCode("cod");                                     // largest + 1, read in that transaction
//           attachButton(Command::Save, saveButton);                // F2, enabled in edit mode only
//       }
//   protected:
//       bool validate() override;   // Persian message and false to stop the save
//       void beforePost() override; // copied titles and other computed columns
//   };
#pragma once

#include "common/money_arithmetic.h"
#include "db/column_contents.h"
#include "db/number_columns.h"
#include "db/record_cursor.h"
#include "ui/row_totals.h"
#include "ui/save_transaction.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QHash>
#include <QMap>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QGridLayout;
class QLineEdit;
class QMenu;

namespace vartash::ui {

class DataGrid;

// What a field list entry is shown in.
enum class FieldKind {
    Text,      // a line edit that accepts no more characters than its column holds
    Amount,    // the kit's amount box
    Date,      // the kit's Persian date box
    Check,     // a check box writing its checked / unchecked texts; the label is its caption
    ShownOnly, // a label showing the value
    Pick,      // a combo box of fixed choices
};

// One field of a record form: where its value lives and how it is shown.
struct FieldShape {
    QString objectName;
    QString column;
    QString label = {};
    FieldKind kind = FieldKind::Text;
    bool editable = true;           // false: stays disabled in edit mode too
    bool required = false;          // an empty value stops the save with a message naming the field
    QStringList choices = {};       // Pick: the texts offered
    bool besideThePrevious = false; // shown in the previous field's row, after it, without a label of its own
    QString title = {}; // the field's name in messages where its label alone does not tell it apart; default: label
    QString checkedText = QStringLiteral("True"); // Check: the texts it writes
    QString uncheckedText = QStringLiteral("False");
};

class RecordForm : public QDialog, public OpenOptionsReceiver, public CommandReceiver {
    Q_OBJECT
public:
    enum class Mode { View, Edit };
    Q_ENUM(Mode)
    enum class Command { Edit, Save, New, Delete, Search, Close, Next, Previous };
    Q_ENUM(Command)
    enum class ButtonStyle { DisableWhenUnavailable, HideWhenUnavailable };
    using SaveOutcome = ui::SaveOutcome;

    // An item of the window's pop-up menu: runs a form command (its key becomes the command's key) or an action.
    struct MenuItem {
        QString objectName;
        QString caption;
        std::optional<Command> command = std::nullopt;
        std::function<void()> action = {};
        QKeySequence key = {};
        bool shownInMenu = true; // false: only the key reaches it
    };

    struct FieldOptions {
        bool editable = true;                         // false: stays disabled in edit mode too
        QString checkedText = QStringLiteral("True"); // check boxes: the texts they write
        QString uncheckedText = QStringLiteral("False");
        // The text a stored value shows through the field's display pattern (a percentage at two decimals); empty:
        // the value's own text. Only what is shown changes: the row keeps its value until the user types.
        std::function<QString(const QVariant &)> shownText = {};
        // The field's name in messages (a date it refuses), where its label alone does not tell it apart; default:
        // a title the form already has for the column, else the column's name.
        QString title = {};
    };

    // A figure recomputed whenever one of its sources changes: shown in `display` with `format`
    // and, in edit mode, written into `column` so the row keeps the figure of the moment it is saved.
    struct RunningTotal {
        // Bound or plain edits whose texts are read as amounts (unreadable = 0); an amount box counts what it holds
        // after its check (AmountEdit::checkedValue), never a text it refuses.
        QList<QWidget *> sources;
        QWidget *display = nullptr; // a QLineEdit or QLabel; may be null
        QString column = {};        // may be empty
        QString format = QStringLiteral("#,");
        // Default: the sum. Worked out in 128 bits and shown exactly; a figure the column cannot hold is not
        // put into it, and the save is refused naming it.
        std::function<WideAmount(const QList<qint64> &)> combine = {};
        QString title = {}; // the figure's name in that refusal; default: the column's field title
    };

    explicit RecordForm(WindowContext context, QWidget *parent = nullptr);
    ~RecordForm() override;

    // --- data ---
    // The cursor shown; the form does not own it. With `closeOnExit`, the form opens it when shown
    // and closes it when the window closes (datasets live while their window is shown).
    void setRecordCursor(db::RecordCursor *cursor, bool closeOnExit = true);
    db::RecordCursor *recordCursor() const { return m_cursor; }
    const WindowContext &context() const { return m_context; }

    // Binds an editor to a column: QLineEdit (and the kit's date and amount boxes), QPlainTextEdit,
    // QCheckBox (writes checkedText/uncheckedText), QComboBox (its text) or QLabel (shown only).
    // Bound fields form the default Enter chain in the order bound. A line edit is read by what its column holds
    // (db/column_contents.h): a code column's box becomes a code box, and a date column's box stores the date rule's
    // form or refuses the save naming the box, whatever kind of box the window built.
    void bindField(QWidget *editor, const QString &column, const FieldOptions &options);
    void bindField(QWidget *editor, const QString &column) { bindField(editor, column, FieldOptions{}); }
    // Builds, names and binds the editors of a field list and lays them out right to left, label then editor, one
    // row a field; returns the layout for the window to place. Text boxes take no more characters than their
    // columns hold in the schema registry.
    QGridLayout *buildFields(const QList<FieldShape> &fields);
    // The field's name as users see it in messages: its label in the field list without the colon, else the caption
    // the window shows beside its box (ui/box_caption.h), else its column.
    QString fieldTitle(const QString &column) const;
    void setFieldEditable(QWidget *editor, bool editable);
    QWidget *fieldFor(const QString &column) const;
    // The columns of the bound fields, in bind order.
    QStringList boundColumns() const;

    // --- modes and commands ---
    Mode mode() const { return m_mode; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    void setCommandKey(Command command, const QKeySequence &key);
    // A button that runs the command and follows its availability.
    void attachButton(Command command, QAbstractButton *button,
                      ButtonStyle style = ButtonStyle::DisableWhenUnavailable);
    // Replaces what a command does (the rights test of the command still runs first when set).
    void setCommandHandler(Command command, std::function<void()> handler);
    // The rights test run before a command; nullopt runs none. Defaults: Edit, New and Save ask
    // `insert`, Delete asks `delet`, all variant 1.
    void setRightsRequest(Command command, std::optional<RightsRequest> request);
    // Enables `widget` while `enabledWhen` holds, re-evaluated whenever the row, its values, the
    // cursor's state or the mode change (for a window's own buttons, such as toggles).
    void addStateRule(QWidget *widget, std::function<bool()> enabledWhen);
    // Runs a command as its key or button would; false when it was refused or did nothing.
    bool run(Command command);
    // Whether the command can run now (the state its button shows).
    virtual bool isAvailable(Command command) const;

    // Save keeps the window in edit mode (for windows that save again and again); default off.
    void setStayInEditAfterSave(bool stay) { m_stayInEditAfterSave = stay; }
    // Shows the please-wait notice after a save; default off.
    void setPleaseWaitOnSave(bool show) { m_pleaseWaitOnSave = show; }
    // Writes user_sabt/date_sabt/time_sabt (where the table has them) on every save; default on.
    void setAuditStampEnabled(bool enabled) { m_stampEnabled = enabled; }
    void setAuditStampColumns(const QString &user, const QString &date, const QString &time);
    // Delete first asks the confirmation code; default off.
    void setDeleteNeedsCode(bool needsCode) { m_deleteNeedsCode = needsCode; }
    // Edit first asks the confirmation code; default off.
    void setEditNeedsCode(bool needsCode) { m_editNeedsCode = needsCode; }
    // The window's pop-up menu, shown on a right click anywhere in the window; the items' keys work without it.
    QMenu *setPopupMenu(const QString &objectName, const QList<MenuItem> &items);
    // A grid of the window: made read-only when the opener asks for the grid DBGrid1 read-only, and its typed
    // edits are saved with F2 and never dropped without a word when the window closes.
    void addGrid(DataGrid *grid);
    // A command other windows may run by name without showing this one (see WindowRegistry::runCommand).
    void setNamedCommand(const QString &name, std::function<bool()> command);
    bool runCommand(const QString &name) override;
    // Delete asks this Yes/No question before deleting; empty asks nothing.
    void setDeleteQuestion(const QString &question) { m_deleteQuestion = question; }
    // Esc closes the window after dropping unsaved edits; off keeps the window open in view mode.
    void setCloseOnEscape(bool close) { m_closeOnEscape = close; }
    // Closing in edit mode with typed changes asks save / discard / stay; off drops them without a question, for a
    // window whose exit is itself the cancel of the edit.
    void setAskBeforeDroppingEdits(bool ask) { m_askBeforeDropping = ask; }

    // --- keyboard flow and figures ---
    // Enter in a field moves to the next one of this list; Enter in the last saves when `lastSaves`.
    void setEnterChain(const QList<QWidget *> &chain, bool lastSaves = true);
    // A check run by Enter in `editor` (and before every save); false keeps the focus there.
    void setFieldCheck(QWidget *editor, std::function<bool()> check);
    void addRunningTotal(const RunningTotal &total);
    void recomputeTotals();
    // A figure the row stores, worked out from the row's own columns (ui/row_totals.h), in the order declared: again
    // whenever one of its parts changes while the row is edited, so that its box follows the keys, and every time the
    // row is saved (after beforePost), whatever way the save came; one its column cannot hold refuses the save
    // naming it.
    void addRowTotal(const RowTotal &total);
    const QList<RowTotal> &rowTotals() const { return m_rowTotals; }

    // --- the save path ---
    // Rights test, checks, window's preparations, audit stamp, then in one transaction: the next code, the unique
    // keys, the row, the detail rows and the extra rows. Every write of a pending edit goes through here, also the
    // ones the cursor makes when it moves or appends.
    bool save();
    SaveOutcome saveWithOutcome();
    // Keys checked against the database inside the save's transaction; a collision stops the save naming it.
    void addUniqueKey(const QStringList &columns);
    // A new row whose `column` is empty gets the largest number of the table + 1 (among rows whose
    // `scopeColumns` equal the new row's), read inside the save's transaction.
    void setNextCode(const QString &column, const QStringList &scopeColumns = {});
    // A detail cursor (setMaster on this form's cursor) whose pending row is written with the main row, its link
    // fields taking the main row's values, in the same transaction.
    void addDetailCursor(db::RecordCursor *detail);

    // OpenOptionsReceiver: read-only openings and values handed over by the opener.
    void applyOpenOptions(const OpenOptions &options) override;

signals:
    void modeChanged(vartash::ui::RecordForm::Mode mode);
    void commandStatesChanged();
    void saved();
    void searchRequested();

protected:
    // Hooks for the windows built on the form.
    virtual bool validate() { return true; } // show its own message and return false to stop
    virtual void beforePost() {}             // copies and computed columns into the buffer
    virtual void afterSave() {}
    // What the window does on its way out, however it is left (its close command, Esc, the title bar's close), after
    // the typed edits were settled; false stays open.
    virtual bool leaving() { return true; }
    // Rows written with the main row, inside its transaction (after the row and its detail rows); false with
    // *error rolls everything back.
    virtual bool writeExtraRows(const QSqlDatabase &db, QString *error) {
        Q_UNUSED(db);
        Q_UNUSED(error);
        return true;
    }
    // The other databases writeExtraRows writes: their write locks are taken with the form's own before anything is
    // written, and the save keeps all of them or none.
    virtual QList<QSqlDatabase> otherDatabasesWritten() const { return {}; }
    virtual void afterOpen(); // default: stand on the first row
    virtual void receiveOpenValues(const QVariantMap &values) { Q_UNUSED(values); }
    bool rightsAllow(const std::optional<RightsRequest> &request);
    // Shows the current row's values in the bound fields again.
    void loadFields();
    // The declared figures (addRowTotal) worked out again into the row being edited, and shown.
    void followRowTotals();
    void setMode(Mode mode);
    void updateCommandStates();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> editor;
        QString column;
        FieldOptions options;
        bool required = false;
    };
    struct AttachedButton {
        Command command;
        QPointer<QAbstractButton> button;
        ButtonStyle style;
    };

    void runDefault(Command command);
    bool startEdit();
    bool startNew();
    bool deleteCurrent();
    void closeWindow();
    bool moveBy(int step);
    bool savePath(bool explicitSave) { return runSave(explicitSave) == SaveOutcome::Saved; }
    SaveOutcome runSave(bool explicitSave);
    SaveOutcome writeInTransaction();
    bool fillNextCode(const QSqlDatabase &db, QString *error);
    bool checkUniqueKeys(const QSqlDatabase &db, QString *error, bool *collision);
    bool postDetails(QString *error);
    bool checkRequiredFields();
    bool checkColumnWidths();
    bool hasPendingEdit() const;
    bool hasEditableGrid() const;
    bool closeWithPendingGridEdit();
    bool settleTypedEdits();
    void applyColumnLimits();
    // What the column of the cursor's table holds, by the schema's declaration.
    db::ColumnContents contentsOf(const QString &column) const;
    void applyContentReaders();
    // The column's value as the current row holds it in its table (not what is pending); empty on a new row.
    QString heldText(const QString &column) const;
    // Reads a date typed into a plain box by the date rule: shown in its stored form, or refused naming the box.
    bool checkTypedDate(QLineEdit *edit, const QString &column);
    // How a plain box of the column reads a typed number: None for a column that holds no numbers or holds codes.
    db::NumberKind typedNumberKind(const QString &column) const;
    // Reads a number typed into a plain box: taken, or refused naming the box.
    bool checkTypedNumber(QLineEdit *edit, const QString &column);
    void applyNavigationRules(const QVariantMap &values);
    void dropPending();
    void loadField(const Binding &binding);
    void writeField(const Binding &binding);
    void applyFieldStates();
    void watchEditor(QWidget *editor);
    void onEditorChanged(QWidget *editor);
    void connectCursor();
    QVariant editorValue(const Binding &binding) const;
    QList<QPointer<QWidget>> chainOrBindings() const;
    void focusChainStart();
    bool runFieldCheck(QWidget *editor);
    WideAmount computeTotal(const RunningTotal &total) const;
    bool checkRunningTotals();
    bool writeStoredTotals();
    void showRowTotals();

    WindowContext m_context;
    QPointer<db::RecordCursor> m_cursor;
    // The save path the cursor had before this form took it (a grid window lending its rows to an entry window),
    // given back when the form lets the cursor go.
    std::function<bool(db::RecordCursor &)> m_cursorsOwnSaveHandler;
    QList<QMetaObject::Connection> m_cursorConnections;
    bool m_closeCursorOnExit = true;
    QList<Binding> m_bindings;
    QList<AttachedButton> m_buttons;
    QMap<Command, QAction *> m_actions;
    QMap<Command, std::function<void()>> m_handlers;
    QMap<Command, std::optional<RightsRequest>> m_rights;
    QList<QPointer<QWidget>> m_chain;
    bool m_lastEnterSaves = true;
    QHash<QWidget *, std::function<bool()>> m_checks;
    QList<RunningTotal> m_totals;
    QList<RowTotal> m_rowTotals;
    bool m_followingTotals = false;
    QList<QPair<QPointer<QWidget>, std::function<bool()>>> m_stateRules;
    Mode m_mode = Mode::View;
    bool m_readOnly = false;
    bool m_loading = false;
    QWidget *m_writingEditor = nullptr; // the box whose text is being written into the row
    bool m_saving = false;
    bool m_stayInEditAfterSave = false;
    bool m_pleaseWaitOnSave = false;
    bool m_stampEnabled = true;
    bool m_deleteNeedsCode = false;
    bool m_editNeedsCode = false;
    QHash<QString, QString> m_titles; // column -> field title
    QList<QStringList> m_uniqueKeys;
    QString m_nextCodeColumn;
    QStringList m_nextCodeScope;
    QList<QPointer<db::RecordCursor>> m_details;
    QList<QPointer<DataGrid>> m_grids;
    QHash<QString, std::function<bool()>> m_namedCommands;
    QList<QPointer<QWidget>> m_forcedDisabled; // disabled by the opener whatever the mode
    bool m_closeOnEscape = true;
    bool m_askBeforeDropping = true;
    bool m_closing = false;
    bool m_droppingOnPurpose = false;
    QString m_deleteQuestion;
    QString m_stampUser = QStringLiteral("user_sabt");
    QString m_stampDate = QStringLiteral("date_sabt");
    QString m_stampTime = QStringLiteral("time_sabt");
};

} // namespace vartash::ui
