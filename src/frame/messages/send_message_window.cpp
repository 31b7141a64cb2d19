/*
 * Lets the user pick a signed-in user from a grid, type a short text and store it as a message.
 * Each showing reloads the recipients and resets the form; send() then takes the chosen row,
 * composes the message and writes it to the same database the list came from. The dialog ends
 * accepted once the message is stored, and rejected when the user goes back. Grid row numbers are
 * used as indexes into m_recipients, so the two must be filled together and in the same order.
 */
#include "frame/messages/send_message_window.h"

#include "common/persian_date.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/startup/session.h"
#include "frame/messages/signed_in_users_window.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vartash::frame {

SendMessageWindow::SendMessageWindow(Session &session, QWidget *parent)
    : CommandWindow(ui::WindowId::SendMessage, parent, kClosableDialog), m_session(session), m_clock(&systemClock()),
      m_grid(makeSignedInUsersGrid(this)), m_text(new QLineEdit(this)), m_sender(new QLabel(this)),
      m_date(new QLabel(this)), m_time(new QLabel(this)), m_progress(new QProgressBar(this)) {
    resize(560, 420);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto *form = new QFormLayout;
    m_text->setObjectName(QStringLiteral("DBMemo1"));
    // The column holds 50 characters; the box takes no more, so nothing typed is lost at saving.
    m_text->setMaxLength(kMessageTextLimit);
    m_sender->setObjectName(QStringLiteral("SenderValue"));
    m_date->setObjectName(QStringLiteral("DateValue"));
    m_time->setObjectName(QStringLiteral("TimeValue"));
    // Date and time read left to right but stand next to their captions, as the sender's name does.
    for (QLabel *value : {m_sender, m_date, m_time})
        value->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    form->addRow(mainwin::kMessageText, m_text);
    form->addRow(mainwin::kMessageSender, m_sender);
    form->addRow(mainwin::kMessageDate, m_date);
    form->addRow(mainwin::kMessageTime, m_time);
    layout->addLayout(form);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    layout->addWidget(m_progress);

    auto *buttons = new QHBoxLayout;
    auto *send = new QPushButton(mainwin::kSendMessage, this);
    send->setObjectName(QStringLiteral("BitBtn4"));
    auto *back = new QPushButton(mainwin::kMessageBack, this);
    back->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(send);
    buttons->addStretch(1);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    // `this->` is needed because the local button `send` hides the method of that name; the lambda
    // also drops the returned bool.
    connect(send, &QPushButton::clicked, this, [this] { this->send(); });
    // Leaving discards the unsent message.
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void SendMessageWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    QString error;
    const auto rows = readSignedInUsers(m_session.perYear(), &error);
    // A failed read is reported and then treated as an empty list, so the window still opens but
    // send() finds no recipient.
    if (!rows) ui::showWarning(this, error);
    m_recipients = rows.value_or(QList<SignedInUserRow>{});
    fillSignedInUsersGrid(m_grid, m_recipients);
    m_progress->setValue(0);
    m_text->clear();
    m_sender->setText(m_session.userName());
    m_date->setText(m_session.dateOfDay());
    // Taken once at each showing; the stored message gets the time at which it is sent.
    m_time->setText(m_clock->timeOfDay().toString(QStringLiteral("HH:mm:ss")));
    m_text->setFocus();
}

void SendMessageWindow::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // ActivationChange also comes when the window loses activation; the second test limits the
    // keyboard switch to gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keyboard::activate(ui::keyboard::kPersianLayout);
}

bool SendMessageWindow::send() {
    // Without a current row the first user is taken. With an empty list, row 0 is not below size
    // 0, so the warning follows and nothing is written.
    const int row = m_grid->currentRow() >= 0 ? m_grid->currentRow() : 0;
    if (row >= m_recipients.size()) {
        ui::showWarning(this, mainwin::kNoRecipient);
        return false;
    }
    // The bar fills before the write and does not follow it, so a full bar does not show that the
    // message was stored.
    for (int step = 0; step <= 100; ++step) m_progress->setValue(step);
    QString error;
    const MessageRow message = composeMessage(m_session, *m_clock, m_text->text(), m_recipients.at(row));
    if (!writeMessage(m_session.perYear(), message, &error)) {
        // The window stays open with the text, so the user can shorten it and send again.
        ui::showWarning(this, error);
        return false;
    }
    accept();
    return true;
}

} // namespace vartash::frame

#include "moc_send_message_window.cpp"
