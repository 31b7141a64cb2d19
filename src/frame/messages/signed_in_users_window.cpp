/*
 * Shows who is signed in and lets the operator message or warn one of them. Showing the window and
 * pressing refresh both go through reload, which reads the rows into m_rows and fills the grid
 * from them in the same order. A grid row number is therefore also an index into m_rows, and
 * recordWarning depends on that. The grid is built and filled by free functions, so that another
 * window can show the same list.
 */
#include "frame/messages/signed_in_users_window.h"

#include "common/persian_date.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/startup/session.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vartash::frame {

QTableWidget *makeSignedInUsersGrid(QWidget *parent) {
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setColumnCount(4);
    grid->setHorizontalHeaderLabels(
        {mainwin::kColumnComputer, mainwin::kColumnUser, mainwin::kColumnDate, mainwin::kColumnTime});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setVisible(false);
    return grid;
}

// setRowCount drops surplus rows of a longer earlier list, and setItem deletes the item it
// replaces, so the grid can be refilled without clearing it first.
void fillSignedInUsersGrid(QTableWidget *grid, const QList<SignedInUserRow> &rows) {
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const SignedInUserRow &row = rows.at(i);
        const QString cells[4] = {row.computerName, row.user, row.date, row.time};
        for (int column = 0; column < 4; ++column) grid->setItem(i, column, new QTableWidgetItem(cells[column]));
    }
    // Starts with the first user selected; an empty list has no current cell.
    if (!rows.isEmpty()) grid->setCurrentCell(0, 0);
}

// The session, the registry and the clock are only referred to, not owned, so they must outlive
// the window. The system clock serves until setClock replaces it.
SignedInUsersWindow::SignedInUsersWindow(Session &session, ui::WindowRegistry &registry, QWidget *parent)
    : CommandWindow(ui::WindowId::SignedInUsers, parent, kClosableDialog), m_session(session), m_registry(registry),
      m_clock(&systemClock()), m_grid(makeSignedInUsersGrid(this)) {
    resize(560, 360);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    auto *refreshButton = new QPushButton(mainwin::kRefresh, this);
    refreshButton->setObjectName(QStringLiteral("BitBtn1"));
    refreshButton->setDefault(true);
    auto *send = new QPushButton(mainwin::kSendMessage, this);
    send->setObjectName(QStringLiteral("BitBtn3"));
    auto *disconnect = new QPushButton(mainwin::kDisconnect, this);
    disconnect->setObjectName(QStringLiteral("BitBtn4"));
    auto *exit = new QPushButton(mainwin::kExit, this);
    exit->setObjectName(QStringLiteral("BitBtn2"));
    // Enter always means the refresh button, never the button pressed last (a second warning).
    for (QPushButton *button : {send, disconnect, exit}) button->setAutoDefault(false);
    buttons->addWidget(refreshButton);
    buttons->addWidget(send);
    buttons->addWidget(disconnect);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    connect(refreshButton, &QPushButton::clicked, this, &SignedInUsersWindow::refresh);
    connect(send, &QPushButton::clicked, this, [this] {
        ui::OpenOptions options;
        options.modal = true;
        options.opener = this;
        m_registry.open(ui::WindowId::SendMessage, options);
    });
    connect(disconnect, &QPushButton::clicked, this, [this] { recordWarning(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void SignedInUsersWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    reload();
}

// A failed read leaves m_rows and the grid as they were, so the two still match.
bool SignedInUsersWindow::reload() {
    QString error;
    const auto rows = readSignedInUsers(m_session.perYear(), &error);
    if (!rows) {
        ui::showWarning(this, error);
        return false;
    }
    m_rows = *rows;
    fillSignedInUsersGrid(m_grid, m_rows);
    return true;
}

// The result of reload can be ignored here, because it has already shown its own warning.
void SignedInUsersWindow::refresh() {
    ui::showPleaseWait(&m_registry, this);
    reload();
}

bool SignedInUsersWindow::recordWarning() {
    // currentRow is -1 without a selection, which falls back to row 0. With an empty list, 0 >= 0
    // then stops at the missing recipient before m_rows is indexed.
    const int row = m_grid->currentRow() >= 0 ? m_grid->currentRow() : 0;
    if (row >= m_rows.size()) {
        ui::showWarning(this, mainwin::kNoRecipient);
        return false;
    }
    QString error;
    const MessageRow warning = composeWarning(m_session, *m_clock, m_rows.at(row));
    if (!writeMessage(m_session.perYear(), warning, &error)) {
        ui::showWarning(this, error);
        return false;
    }
    // The notice says what happened, then gets its own caption back for the next save.
    if (QWidget *notice = m_registry.window(ui::kPleaseWaitName)) {
        // exec returns only when the notice is closed, so the caption must be set before it and
        // restored after it. Without a notice window the result is still true, since the message
        // is already written.
        const QString caption = notice->windowTitle();
        notice->setWindowTitle(mainwin::kWarningCaption);
        if (auto *dialog = qobject_cast<QDialog *>(notice)) dialog->exec();
        notice->setWindowTitle(caption);
    }
    return true;
}

} // namespace vartash::frame

#include "moc_signed_in_users_window.cpp"
