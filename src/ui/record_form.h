// Base of the data windows: a record cursor shown in bound fields, view and edit modes, the F-key
// commands, buttons that follow the state, the Enter chain, running totals, and one save path that
// runs the rights test, the window's checks and the audit stamp before anything is written.
//
// A window built on it is mostly layout, fields and rules:
//
//   class ProjectCreditWindow : public ui::RecordForm {
//   public:
//       ProjectCreditWindow(ui::FormContext context, QSqlDatabase db) : RecordForm(std::move(context)) {
//           setObjectName("Tform51");
//           m_cursor = new db::RecordCursor(db, "atbar_ablagi", this);
//           setRecordCursor(m_cursor);
//           bindField(projectEdit, "proje");                       // Enter chain in bind order
//           bindField(credit1Edit, "atbar1");                      // an AmountEdit
//           addRunningTotal({.sources = {credit1Edit, credit2Edit}, .display = totalEdit,
//                            .column = "jam_atabr"});
//           attachButton(Command::Save, saveButton);               // F2, enabled in edit mode only
//           setDeleteNeedsCode(true);
//       }
//   protected:
//       bool validate() override;   // Persian message and false to stop the save
//       void beforePost() override; // copied titles and other computed columns
//   };
#pragma once

#include "db/record_cursor.h"
#include "ui/form_context.h"
#include "ui/window_registry.h"

#include <QDialog>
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

namespace vartash::ui {

class RecordForm : public QDialog, public OpenOptionsReceiver {
    Q_OBJECT
public:
    enum class Mode { View, Edit };
    Q_ENUM(Mode)
    enum class Command { Edit, Save, New, Delete, Search, Close, Next, Previous };
    Q_ENUM(Command)
    enum class ButtonStyle { DisableWhenUnavailable, HideWhenUnavailable };

    struct FieldOptions {
        bool editable = true;                       // false: stays disabled in edit mode too
        QString checkedText = QStringLiteral("True");    // check boxes: the texts they write
        QString uncheckedText = QStringLiteral("False");
    };

    // A figure recomputed whenever one of its sources changes: shown in `display` with `format`
    // and, in edit mode, written into `column` so the row keeps the figure of the moment it is saved.
    struct RunningTotal {
        QList<QWidget *> sources;   // bound or plain edits whose texts are read as amounts (unreadable = 0)
        QWidget *display = nullptr; // a QLineEdit or QLabel; may be null
        QString column = {};        // may be empty
        QString format = QStringLiteral("#,");
        std::function<qint64(const QList<qint64> &)> combine = {};  // default: the sum
    };

    explicit RecordForm(FormContext context, QWidget *parent = nullptr);
    ~RecordForm() override;

    // --- data ---
    // The cursor shown; the form does not own it. With `closeOnExit`, the form opens it when shown
    // and closes it when the window closes (datasets live while their window is shown).
    void setRecordCursor(db::RecordCursor *cursor, bool closeOnExit = true);
    db::RecordCursor *recordCursor() const { return m_cursor; }
    const FormContext &context() const { return m_context; }

    // Binds an editor to a column: QLineEdit (and the kit's date and amount boxes), QPlainTextEdit,
    // QCheckBox (writes checkedText/uncheckedText), QComboBox (its text) or QLabel (shown only).
    // Bound fields form the default Enter chain in the order bound.
    void bindField(QWidget *editor, const QString &column, const FieldOptions &options);
    void bindField(QWidget *editor, const QString &column) { bindField(editor, column, FieldOptions{}); }
    void setFieldEditable(QWidget *editor, bool editable);
    QWidget *fieldFor(const QString &column) const;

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
    // Delete asks this Yes/No question before deleting; empty asks nothing.
    void setDeleteQuestion(const QString &question) { m_deleteQuestion = question; }
    // Esc closes the window after dropping unsaved edits; off keeps the window open in view mode.
    void setCloseOnEscape(bool close) { m_closeOnEscape = close; }

    // --- keyboard flow and figures ---
    // Enter in a field moves to the next one of this list; Enter in the last saves when `lastSaves`.
    void setEnterChain(const QList<QWidget *> &chain, bool lastSaves = true);
    // A check run by Enter in `editor` (and before every save); false keeps the focus there.
    void setFieldCheck(QWidget *editor, std::function<bool()> check);
    void addRunningTotal(const RunningTotal &total);
    void recomputeTotals();

    // --- the save path ---
    // Rights test, checks, window's preparations, audit stamp, post. Every write of a pending edit
    // goes through here, also the ones the cursor makes when it moves or appends.
    bool save();

    // OpenOptionsReceiver: read-only openings and values handed over by the opener.
    void applyOpenOptions(const OpenOptions &options) override;

signals:
    void modeChanged(vartash::ui::RecordForm::Mode mode);
    void commandStatesChanged();
    void saved();
    void searchRequested();

protected:
    // Hooks for the windows built on the form.
    virtual bool validate() { return true; }          // show its own message and return false to stop
    virtual void beforePost() {}                      // copies and computed columns into the buffer
    virtual void afterSave() {}
    virtual void afterOpen();                         // default: stand on the first row
    virtual void receiveOpenValues(const QVariantMap &values) { Q_UNUSED(values); }
    bool rightsAllow(const std::optional<RightsRequest> &request);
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
    bool savePath(bool explicitSave);
    void dropPending();
    void loadFields();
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
    qint64 computeTotal(const RunningTotal &total) const;

    FormContext m_context;
    QPointer<db::RecordCursor> m_cursor;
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
    QList<QPair<QPointer<QWidget>, std::function<bool()>>> m_stateRules;
    Mode m_mode = Mode::View;
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_saving = false;
    bool m_stayInEditAfterSave = false;
    bool m_pleaseWaitOnSave = false;
    bool m_stampEnabled = true;
    bool m_deleteNeedsCode = false;
    bool m_closeOnEscape = true;
    bool m_closing = false;
    bool m_droppingOnPurpose = false;
    QString m_deleteQuestion;
    QString m_stampUser = QStringLiteral("user_sabt");
    QString m_stampDate = QStringLiteral("date_sabt");
    QString m_stampTime = QStringLiteral("time_sabt");
};

} // namespace vartash::ui
