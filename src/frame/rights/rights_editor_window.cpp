#include "frame/rights/rights_editor_window.h"

#include "db/settings.h"
#include "frame/frame_texts.h"
#include "ui/message_box.h"
#include "frame/rights/rights_editor_model.h"
#include "ui/data_grid.h"
#include "frame/signin/password_change.h"
#include "frame/signin/user_store.h"
#include "ui/confirmation_prompt.h"
#include "ui/keyboard_layout.h"
#include "ui/window_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vartash::frame {

RightsEditorWindow::RightsEditorWindow(Session &session, QWidget *parent) : QDialog(parent), m_session(session) {
    setObjectName(kName);
    setWindowTitle(texts::kRightsCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(760, 420);

    auto *heading = new QLabel(texts::kRightsHeading, this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_model = new RightsEditorModel(this);
    m_grid = new ui::DataGrid(this);
    m_grid->setModel(m_model);
    QList<ui::GridColumn> columns;
    for (int c = 0; c < RightsEditorModel::ColumnCount; ++c)
        columns.append({.field = RightsEditorModel::columnName(c),
                        .title = m_model->headerData(c, Qt::Horizontal).toString(),
                        .choices = RightsEditorModel::pickList(c)});
    m_grid->setColumns(columns);
    m_grid->setEditable(true);
    m_grid->setReadOnly(false);
    m_grid->setRowCountShown(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    m_reducedMenu = new QCheckBox(texts::kReducedMenu, this);
    m_reducedMenu->setObjectName(QStringLiteral("DBCheckBox5"));

    auto makeButton = [this](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        return button;
    };
    QPushButton *newButton = makeButton("BitBtn2", texts::kRightsNew);
    QPushButton *deleteButton = makeButton("BitBtn3", texts::kRightsDelete);
    QPushButton *saveButton = makeButton("BitBtn8", texts::kRightsSave);
    QPushButton *exitButton = makeButton("BitBtn1", texts::kExitEsc);
    m_toggleInsert = makeButton("BitBtn6", texts::kToggleInsert);
    m_toggleRead = makeButton("BitBtn4", texts::kToggleRead);
    m_toggleDelete = makeButton("BitBtn5", texts::kColumnDelete);
    m_toggleAll = makeButton("BitBtn7", texts::kToggleAll);
    QPushButton *passwordButton = makeButton("BitBtn9", texts::kRightsSetPassword);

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
    layout->addWidget(m_grid);
    layout->addLayout(toggles);
    layout->addLayout(buttons);

    auto *menu = new QMenu(this);
    auto addItem = [this, menu](const char *name, const QString &caption, const QKeySequence &key) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    connect(addItem("N4", texts::kRightsMenuNew, QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
            &RightsEditorWindow::newUser);
    connect(addItem("N3", texts::kRightsMenuDelete, QKeySequence(Qt::Key_F7)), &QAction::triggered, this,
            &RightsEditorWindow::deleteUser);
    connect(addItem("N2", texts::kRightsMenuSave, QKeySequence(Qt::Key_F2)), &QAction::triggered, this,
            &RightsEditorWindow::save);
    connect(addItem("N1", texts::kMenuExit, QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &RightsEditorWindow::exitEditor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(mapToGlobal(at)); });

    connect(newButton, &QPushButton::clicked, this, &RightsEditorWindow::newUser);
    connect(deleteButton, &QPushButton::clicked, this, &RightsEditorWindow::deleteUser);
    connect(saveButton, &QPushButton::clicked, this, &RightsEditorWindow::save);
    connect(exitButton, &QPushButton::clicked, this, &RightsEditorWindow::exitEditor);
    connect(passwordButton, &QPushButton::clicked, this, &RightsEditorWindow::setNewPassword);
    connect(m_toggleInsert, &QPushButton::clicked, this, [this] { toggle(users::column::insert); });
    connect(m_toggleRead, &QPushButton::clicked, this, [this] { toggle(users::column::read); });
    connect(m_toggleDelete, &QPushButton::clicked, this, [this] { toggle(users::column::delet); });
    connect(m_toggleAll, &QPushButton::clicked, this, [this] { toggle(users::column::all); });
    connect(m_reducedMenu, &QCheckBox::clicked, this, [this](bool checked) {
        m_model->setValue(currentRow(), users::column::menu,
                          checked ? QStringLiteral("True") : QStringLiteral("False"));
    });
    connect(m_grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                currentRowChanged(current.row(), previous.row());
            });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &RightsEditorWindow::updateButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &RightsEditorWindow::updateButtons);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &RightsEditorWindow::updateButtons);
    updateButtons();
}

QTableView *RightsEditorWindow::grid() const {
    return m_grid->view();
}

int RightsEditorWindow::currentRow() const {
    return m_grid->currentRow();
}

void RightsEditorWindow::setCurrentRow(int row) {
    const QModelIndex current = grid()->currentIndex();
    grid()->setCurrentIndex(grid()->model()->index(row, current.isValid() ? current.column() : 0));
}

void RightsEditorWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    QString error;
    m_model->setSignedInUser(m_session.user.rights.userName);
    m_model->setAdministratorTest([settings = m_session.settings](const QString &name) {
        return settings && !name.isEmpty() && settings->matchesSecret(db::Secret::AdminSignInName, name);
    });
    if (!m_model->load(m_session.perYear(), &error)) ui::showWarning(this, error);
    if (m_model->rowCount() > 0) setCurrentRow(0);
    grid()->setFocus();
    updateButtons();
}

void RightsEditorWindow::reject() {
    exitEditor();
}

bool RightsEditorWindow::post(int row) {
    if (m_posting) return true;
    m_posting = true;
    QString error;
    auto result = m_model->postRow(row, &error);
    if (result == RightsEditorModel::PostResult::NeedsPassword) {
        // A new user gets his password before he is written, through the same prompts as the set-password button.
        const auto password = askNewPassword();
        if (password && m_model->setNewUserPassword(row, *password, &error)) {
            result = m_model->postRow(row, &error);
        } else {
            m_model->deleteRow(row, nullptr);
            if (error.isEmpty()) error = texts::kRightsUserWithoutPassword;
            result = RightsEditorModel::PostResult::Refused;
        }
    }
    m_posting = false;
    if (result == RightsEditorModel::PostResult::Refused) {
        ui::showWarning(this, error);
        return false;
    }
    return true;
}

void RightsEditorWindow::currentRowChanged(int current, int previous) {
    // Leaving a row writes it, as the grid always did.
    if (previous >= 0 && previous != current && m_model->isDirty(previous)) {
        const int rowsBefore = m_model->rowCount();
        post(previous);
        // A dropped or refused new row vanished; stay on a row that exists.
        if (m_model->rowCount() < rowsBefore && current > previous) setCurrentRow(current - 1);
    }
    updateButtons();
}

void RightsEditorWindow::updateButtons() {
    const int row = currentRow();
    auto exactlyTrue = [&](const QString &column) { return m_model->value(row, column) == QLatin1String("true"); };
    // A toggle only turns a right off; the grid's pick list turns it on again.
    m_toggleInsert->setEnabled(exactlyTrue(users::column::insert));
    m_toggleRead->setEnabled(exactlyTrue(users::column::read));
    m_toggleDelete->setEnabled(exactlyTrue(users::column::delet));
    m_toggleAll->setEnabled(exactlyTrue(users::column::all));
    m_reducedMenu->setEnabled(row >= 0);
    m_reducedMenu->setChecked(m_model->value(row, users::column::menu) == QLatin1String("True"));
}

void RightsEditorWindow::toggle(const QString &column) {
    const int row = currentRow();
    if (row < 0 || m_model->value(row, column) != QLatin1String("true")) return;
    m_model->setValue(row, column, QStringLiteral("False"));
    post(row);
    updateButtons();
}

void RightsEditorWindow::newUser() {
    const int row = currentRow();
    if (row >= 0 && m_model->isDirty(row) && !post(row)) return;
    const int added = m_model->appendRow();
    grid()->setCurrentIndex(grid()->model()->index(added, RightsEditorModel::UserName));
    grid()->setFocus();
}

void RightsEditorWindow::deleteUser() {
    const int row = currentRow();
    if (row < 0 || !ui::askYesNo(this, texts::kDeleteUserQuestion)) return;
    QString error;
    if (!m_model->deleteRow(row, &error)) ui::showWarning(this, error);
}

void RightsEditorWindow::save() {
    m_grid->commitTypedCell();
    const int row = currentRow();
    if (row < 0) return;
    // An appended row nobody filled is dropped, not ticked into existence.
    if (m_model->isNew(row) && !m_model->isDirty(row)) return;
    m_model->completeRow(row, RightsEditorModel::Completion::OnSave);
    post(row);
    updateButtons();
}

void RightsEditorWindow::exitEditor() {
    m_grid->commitTypedCell();
    const int row = currentRow();
    if (row >= 0) {
        m_model->completeRow(row, RightsEditorModel::Completion::OnExit);
        post(row);
    }
    m_model->clear();
    QDialog::reject();
}

void RightsEditorWindow::setNewPassword() {
    const int row = currentRow();
    if (row < 0) return;
    if (m_model->isDirty(row) && !post(row)) return;
    const QString name = m_model->value(row, users::column::userName);
    if (name.isEmpty()) return;
    const auto fresh = askNewPassword();
    if (!fresh) return;
    if (fresh->isEmpty()) {
        ui::showWarning(this, texts::kPasswordRejected);
        return;
    }
    QString error;
    if (!users::setPassword(m_model->database(), name, *fresh, &error)) {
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
