#include "frame/rights/rights_editor_window.h"

#include "db/record_cursor.h"
#include "db/settings.h"
#include "frame/frame_texts.h"
#include "frame/rights/rights_editor_rules.h"
#include "frame/signin/password_change.h"
#include "frame/signin/user_store.h"
#include "frame/startup/session_context.h"
#include "ui/confirmation_prompt.h"
#include "ui/data_grid.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/window_timer.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::frame {

using db::RecordCursor;

RightsEditorWindow::RightsEditorWindow(Session &session, QWidget *parent)
    : GridForm(makeWindowContext(session), users::kUsersTable, parent), m_session(session) {
    setObjectName(kName);
    setWindowTitle(texts::kRightsCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(760, 420);

    // The editor is opened by its own passwords, not by the session's rights, and `user_pas` keeps no audit stamp.
    setRightsRequest(Command::Save, std::nullopt);
    setRightsRequest(Command::Delete, std::nullopt);
    setStamp(Stamp::None);
    RecordCursor *cursor = recordCursor();
    cursor->setColumns(rights_editor::editedColumns());

    QList<ui::GridColumn> columns;
    for (const rights_editor::GridColumn &column : rights_editor::gridColumns())
        columns.append({.field = column.field, .title = column.title, .choices = column.choices});
    grid()->setColumns(columns);
    grid()->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid()->horizontalHeader()->setStretchLastSection(true);

    auto *heading = new QLabel(texts::kRightsHeading, this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_reducedMenu = new QCheckBox(texts::kReducedMenu, this);
    m_reducedMenu->setObjectName(QStringLiteral("DBCheckBox5"));

    auto button = [this](const char *name, const QString &caption, std::function<void()> command) {
        return addButton(QLatin1String(name), caption, std::move(command));
    };
    QPushButton *newButton = button("BitBtn2", texts::kRightsNew, [this] { newUser(); });
    QPushButton *deleteButton = button("BitBtn3", texts::kRightsDelete, [this] { deleteUser(); });
    QPushButton *saveButton = button("BitBtn8", texts::kRightsSave, [this] { saveUser(); });
    QPushButton *exitButton = button("BitBtn1", texts::kExitEsc, [this] { exitEditor(); });
    m_toggleInsert = button("BitBtn6", texts::kToggleInsert, [this] { toggle(users::column::insert); });
    m_toggleRead = button("BitBtn4", texts::kToggleRead, [this] { toggle(users::column::read); });
    m_toggleDelete = button("BitBtn5", texts::kColumnDelete, [this] { toggle(users::column::delet); });
    m_toggleAll = button("BitBtn7", texts::kToggleAll, [this] { toggle(users::column::all); });
    QPushButton *passwordButton = button("BitBtn9", texts::kRightsSetPassword, [this] { setNewPassword(); });

    auto *toggles = new QHBoxLayout;
    for (QPushButton *b : {m_toggleInsert, m_toggleRead, m_toggleDelete, m_toggleAll}) toggles->addWidget(b);
    toggles->addStretch();
    toggles->addWidget(m_reducedMenu);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {newButton, deleteButton, saveButton, passwordButton}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grid());
    layout->addLayout(toggles);
    layout->addLayout(buttons);

    // F2 saves, F7 deletes and Esc leaves through the base's commands; F5 starts a new user here, the rows being
    // read again at every opening.
    setCommandHandler(Command::Save, [this] { saveUser(); });
    setCommandHandler(Command::Delete, [this] { deleteUser(); });
    setCommandHandler(Command::Close, [this] { exitEditor(); });
    setCommandKey(Command::Close, QKeySequence(Qt::Key_Escape));
    setCommandKey(Command::Refresh, QKeySequence());
    auto *newAction = new QAction(texts::kRightsMenuNew, this);
    newAction->setObjectName(QStringLiteral("N4"));
    newAction->setShortcut(QKeySequence(Qt::Key_F5));
    newAction->setShortcutContext(Qt::WindowShortcut);
    addAction(newAction);
    connect(newAction, &QAction::triggered, this, &RightsEditorWindow::newUser);
    auto *menu = new QMenu(this);
    menu->addAction(newAction);
    menu->addAction(commandAction(Command::Delete, QStringLiteral("N3"), texts::kRightsMenuDelete));
    menu->addAction(commandAction(Command::Save, QStringLiteral("N2"), texts::kRightsMenuSave));
    menu->addAction(commandAction(Command::Close, QStringLiteral("N1"), texts::kMenuExit));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(mapToGlobal(at)); });

    connect(m_reducedMenu, &QCheckBox::clicked, this, [this](bool checked) {
        if (currentRow() < 0) return;
        recordCursor()->setValue(users::column::menu, checked ? QStringLiteral("True") : QStringLiteral("False"));
    });
    connect(cursor, &RecordCursor::currentChanged, this, &RightsEditorWindow::updateButtons);
    connect(cursor, &RecordCursor::rowsReloaded, this, &RightsEditorWindow::updateButtons);
    connect(cursor, &RecordCursor::stateChanged, this, &RightsEditorWindow::updateButtons);
    connect(cursor, &RecordCursor::fieldChanged, this, &RightsEditorWindow::updateButtons);
    connect(cursor, &RecordCursor::posted, this, &RightsEditorWindow::updateButtons);
    // A row left with a change the table did not take went back to what was read; once the move is over, the
    // rows are read again so that the grid shows what the table now holds.
    connect(cursor, &RecordCursor::pendingDropped, this, [this] {
        ui::runLaterWhileShown(this, 0, [this] {
            if (recordCursor()->state() == RecordCursor::State::Browse) reread();
        });
    });
    updateButtons();
}

void RightsEditorWindow::applyOpenOptions(const ui::OpenOptions &options) {
    Q_UNUSED(options);
}

int RightsEditorWindow::currentRow() const {
    const RecordCursor *cursor = recordCursor();
    if (!cursor->isOpen()) return -1;
    return cursor->state() == RecordCursor::State::Insert ? cursor->rowCount() : cursor->position();
}

void RightsEditorWindow::setCurrentRow(int row) {
    if (row != currentRow()) recordCursor()->moveTo(row);
}

void RightsEditorWindow::showEvent(QShowEvent *event) {
    GridForm::showEvent(event);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    RecordCursor *cursor = recordCursor();
    // Every showing reads the table again; the cursor reports a failed read itself.
    if (cursor->isOpen()) cursor->close();
    cursor->setDatabase(m_session.perYear());
    cursor->open();
    grid()->setFocus();
    updateButtons();
}

// ---------------------------------------------------------------- the save path

bool RightsEditorWindow::validate() {
    m_newUserPassword.clear();
    RecordCursor *cursor = recordCursor();
    // A new row in which nothing was typed has nothing to write; the cursor drops it.
    if (rights_editor::isEmptyNewRow(*cursor)) return false;
    if (const std::optional<QString> refusal = rights_editor::rowRefusal(cursor->database(), *cursor)) {
        ui::showWarning(this, *refusal);
        return false;
    }
    if (cursor->state() != RecordCursor::State::Insert) return true;
    // A user is never created without a password: it is asked before his row is written, through the same prompts
    // as the set-password button.
    const std::optional<QString> password = askNewPassword();
    if (!password || password->isEmpty()) {
        ui::showWarning(this, password ? texts::kPasswordRejected : texts::kRightsUserWithoutPassword);
        return false;
    }
    m_newUserPassword = *password;
    return true;
}

bool RightsEditorWindow::checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) {
    Q_UNUSED(refused);
    return rights_editor::stillAsRead(db, *recordCursor(), error);
}

bool RightsEditorWindow::writeExtraRows(const QSqlDatabase &db, QString *error) {
    if (m_newUserPassword.isEmpty()) return true;
    // Written with the new row in its transaction: a user never exists without his password.
    return users::setPassword(db, recordCursor()->text(users::column::userName), m_newUserPassword, error);
}

void RightsEditorWindow::afterSave() {
    m_newUserPassword.clear();
}

bool RightsEditorWindow::store() {
    RecordCursor *cursor = recordCursor();
    if (rights_editor::isEmptyNewRow(*cursor)) {
        cursor->cancel();
        return true;
    }
    const ui::SaveOutcome outcome = save();
    m_newUserPassword.clear();
    if (outcome == ui::SaveOutcome::Saved) return true;
    // A row the table did not take returns to what the table holds, a change another administrator saved
    // meanwhile included.
    cursor->cancel();
    reread();
    updateButtons();
    return false;
}

// ---------------------------------------------------------------- commands

void RightsEditorWindow::updateButtons() {
    const RecordCursor *cursor = recordCursor();
    const bool onRow = currentRow() >= 0;
    auto exactlyTrue = [&](const QString &column) { return onRow && cursor->text(column) == QLatin1String("true"); };
    // A toggle only turns a right off; the grid's pick list turns it on again.
    m_toggleInsert->setEnabled(exactlyTrue(users::column::insert));
    m_toggleRead->setEnabled(exactlyTrue(users::column::read));
    m_toggleDelete->setEnabled(exactlyTrue(users::column::delet));
    m_toggleAll->setEnabled(exactlyTrue(users::column::all));
    m_reducedMenu->setEnabled(onRow);
    m_reducedMenu->setChecked(onRow && cursor->text(users::column::menu) == QLatin1String("True"));
}

void RightsEditorWindow::toggle(const QString &column) {
    if (currentRow() < 0 || recordCursor()->text(column) != QLatin1String("true")) return;
    recordCursor()->setValue(column, QStringLiteral("False"));
    store();
    updateButtons();
}

void RightsEditorWindow::newUser() {
    RecordCursor *cursor = recordCursor();
    if (!cursor->isOpen()) return;
    grid()->commitCell();
    const bool pending = cursor->state() == RecordCursor::State::Insert || cursor->state() == RecordCursor::State::Edit;
    if (pending && !store()) return;
    if (!cursor->append()) return;
    grid()->focusField(users::column::userName);
    grid()->setFocus();
}

void RightsEditorWindow::deleteUser() {
    if (currentRow() < 0 || !ui::askYesNo(this, texts::kDeleteUserQuestion)) return;
    RecordCursor *cursor = recordCursor();
    grid()->commitCell();
    // A row not yet written just goes.
    if (cursor->state() == RecordCursor::State::Insert) {
        cursor->cancel();
        return;
    }
    const QString storedName = cursor->valueAt(cursor->position(), users::column::userName).toString();
    const std::optional<QString> refusal = rights_editor::deletionRefusal(
        storedName, m_session.user.rights.userName, [settings = m_session.settings](const QString &name) {
            return settings && !name.isEmpty() && settings->matchesSecret(db::Secret::AdminSignInName, name);
        });
    if (refusal) {
        ui::showWarning(this, *refusal);
        return;
    }
    cursor->remove(); // the cursor reports a failed delete itself
}

void RightsEditorWindow::saveUser() {
    grid()->commitCell();
    if (currentRow() < 0) return;
    RecordCursor *cursor = recordCursor();
    // An appended row nobody filled is dropped when it is left, not ticked into existence.
    if (rights_editor::isEmptyNewRow(*cursor)) return;
    rights_editor::completeRow(*cursor, rights_editor::Completion::OnSave);
    store();
    updateButtons();
}

void RightsEditorWindow::exitEditor() {
    grid()->commitCell();
    if (currentRow() >= 0) {
        rights_editor::completeRow(*recordCursor(), rights_editor::Completion::OnExit);
        store();
    }
    closeTable();
}

void RightsEditorWindow::setNewPassword() {
    if (currentRow() < 0) return;
    RecordCursor *cursor = recordCursor();
    grid()->commitCell();
    const bool pending = cursor->state() == RecordCursor::State::Insert || cursor->state() == RecordCursor::State::Edit;
    if (pending && !store()) return;
    const QString name = cursor->text(users::column::userName);
    if (name.isEmpty()) return;
    const auto fresh = askNewPassword();
    if (!fresh) return;
    if (fresh->isEmpty()) {
        ui::showWarning(this, texts::kPasswordRejected);
        return;
    }
    QString error;
    if (!users::setPassword(cursor->database(), name, *fresh, &error)) {
        ui::showWarning(this, error);
        return;
    }
    ui::showInformation(this, texts::kPasswordChanged);
}

std::optional<QString> RightsEditorWindow::askNewPassword() {
    // Guarded by the same code that once revealed the column; a wrong code ends it without a message.
    const auto code = ui::askPassword(this, texts::kEnterCode, texts::kPasswordPrompt);
    if (!code || !m_session.settings->matchesSecret(db::Secret::ConfirmationCode, *code)) return std::nullopt;
    auto fresh = ui::askPassword(this, texts::kNewPassword, texts::kNewPasswordPrompt);
    // An empty answer is refused by the caller with its own message, before any second question.
    if (fresh && !fresh->isEmpty() && !confirmNewPassword(this, *fresh)) return std::nullopt;
    return fresh;
}

} // namespace vartash::frame

#include "moc_rights_editor_window.cpp"
