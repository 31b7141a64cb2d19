// Messages and warnings between users: written by the two windows, delivered to the recipient's main window.
#include "mainwin_fixture.h"

#include "frame/mainwindow/main_window_texts.h"
#include "frame/messages/send_message_window.h"
#include "frame/messages/signed_in_users_window.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace mainwin_test {
namespace {

// Clicks a row of a grid as the user picks it.
void clickRow(QTableWidget *grid, int row) {
    const QRect cell = grid->visualItemRect(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

class MessagesTest : public MainWindowTest {
protected:
    struct StoredMessage {
        QString sender, text, date, recipient, computer, alarm;
        QTime time;
    };
    QList<StoredMessage> storedMessages() {
        QSqlQuery query(perYear());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT [user], [text], [data], [time], sendto_user, sendto_comp, alarm "
                                              "FROM [Message]")));
        QList<StoredMessage> rows;
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(4).toString(), query.value(5).toString(), query.value(6).toString(),
                         timeOfDayFromColumn(query.value(3))});
        return rows;
    }

    // Types the text, picks the recipient's row and presses the send button of the open message window.
    void sendThroughWindow(const QString &text, int recipientRow, const char *button = "BitBtn4") {
        auto *window = registry.windowAs<SendMessageWindow>(QStringLiteral("TForm20"));
        window->setClock(&clock);
        whenModalShown([=](QWidget *modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("TForm20"));
            auto *box = modal->findChild<QLineEdit *>(QStringLiteral("DBMemo1"));
            for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            auto *grid = modal->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
            if (recipientRow >= 0) clickRow(grid, recipientRow);
            QTest::mouseClick(modal->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    }
};

TEST_F(MessagesTest, SentMessageIsWrittenAndReachesTheRecipientOnce) {
    MainWindow *main = showMainWindow();
    sendThroughWindow(QStringLiteral("جلسه ساعت ده"), 1); // rows: ali, sara
    main->navigationAction(QStringLiteral("message"))->trigger();

    const QList<StoredMessage> rows = storedMessages();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].sender, QStringLiteral("ali"));
    EXPECT_EQ(rows[0].text, QStringLiteral("جلسه ساعت ده"));
    EXPECT_EQ(rows[0].date, QStringLiteral("05/09/23"));
    EXPECT_EQ(rows[0].time, QTime(9, 30, 15));
    EXPECT_EQ(rows[0].recipient, QStringLiteral("sara"));
    EXPECT_EQ(rows[0].computer, QStringLiteral("PC-sara"));
    EXPECT_EQ(rows[0].alarm, QStringLiteral("y"));

    // The sender's own window gets nothing.
    main->checkMessages();
    EXPECT_TRUE(main->receivedMessages().isEmpty());

    // Sara's workstation: her main window picks the message up when shown, and only once.
    Session saraSession = session;
    ui::WindowRegistry saraRegistry;
    saraSession.windows = &saraRegistry;
    saraSession.user.name = QStringLiteral("sara");
    saraSession.user.rights.userName = QStringLiteral("sara");
    MainWindow sara(saraSession, saraRegistry);
    sara.setClock(&clock);
    sara.show();
    ASSERT_EQ(sara.receivedMessages().size(), 1);
    EXPECT_EQ(sara.receivedMessages()[0].text, QStringLiteral("جلسه ساعت ده"));
    auto *shown = sara.findChild<QMessageBox *>(QStringLiteral("ReceivedMessage"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("جلسه ساعت ده")));
    EXPECT_TRUE(shown->text().contains(QStringLiteral("ali")));
    sara.checkMessages();
    EXPECT_EQ(sara.receivedMessages().size(), 1);
    EXPECT_EQ(storedMessages()[0].alarm, QStringLiteral("read"));
}

TEST_F(MessagesTest, WithoutAChoiceTheFirstListedUserIsAddressed) {
    MainWindow *main = showMainWindow();
    sendThroughWindow(QStringLiteral("salam"), -1);
    main->navigationAction(QStringLiteral("t_message"))->trigger();
    const QList<StoredMessage> rows = storedMessages();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].recipient, QStringLiteral("ali"));
}

TEST_F(MessagesTest, LeavingTheWindowDiscardsTheMessage) {
    MainWindow *main = showMainWindow();
    sendThroughWindow(QStringLiteral("salam"), 1, "BitBtn2");
    main->navigationAction(QStringLiteral("message"))->trigger();
    EXPECT_TRUE(storedMessages().isEmpty());
}

TEST_F(MessagesTest, TooLongTextIsRefusedAndNothingWritten) {
    const QString longText(kMessageTextLimit + 1, QLatin1Char('x'));
    SignedInUserRow sara{QStringLiteral("sara"), QString(), QString(), QStringLiteral("PC-sara")};
    QString error;
    EXPECT_FALSE(writeMessage(perYear(), composeMessage(session, clock, longText, sara), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(storedMessages().isEmpty());
    EXPECT_TRUE(
        writeMessage(perYear(), composeMessage(session, clock, longText.left(kMessageTextLimit), sara), &error));
    EXPECT_EQ(storedMessages().size(), 1);

    // The window's box takes no more than the column holds.
    auto *window = registry.windowAs<SendMessageWindow>(QStringLiteral("TForm20"));
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("DBMemo1"))->maxLength(), kMessageTextLimit);
}

TEST_F(MessagesTest, WarningToLeaveIsRecordedWithTheWorkstationDateAndDelivered) {
    MainWindow *main = showMainWindow();
    auto *users = registry.windowAs<SignedInUsersWindow>(QStringLiteral("TForm19"));
    users->setClock(&clock);
    QStringList listed;
    whenModalShown([&listed](QWidget *modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("TForm19"));
        auto *grid = modal->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
        for (int row = 0; row < grid->rowCount(); ++row) listed << grid->item(row, 1)->text();
        clickRow(grid, 1);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn4")), Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    });
    main->navigationAction(QStringLiteral("network"))->trigger();
    EXPECT_EQ(listed, QStringList({"ali", "sara"}));

    const QList<StoredMessage> rows = storedMessages();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].alarm, QStringLiteral("msg"));
    EXPECT_EQ(rows[0].date, QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat));
    EXPECT_TRUE(rows[0].text.isEmpty());
    EXPECT_EQ(rows[0].recipient, QStringLiteral("sara"));
    EXPECT_EQ(rows[0].time, QTime(9, 30, 15));
    // The please-wait notice keeps its own caption for later saves.
    EXPECT_NE(registry.window(ui::kPleaseWaitName)->windowTitle(), mainwin::warningCaption());

    QString error;
    const auto pending = pendingMessagesFor(perYear(), QStringLiteral("sara"), &error);
    ASSERT_TRUE(pending.has_value());
    ASSERT_EQ(pending->size(), 1);
    EXPECT_EQ(pending->at(0).alarm, kWarningKind);
}

TEST_F(MessagesTest, RefreshShowsUsersWhoSignedInSince) {
    auto *users = registry.windowAs<SignedInUsersWindow>(QStringLiteral("TForm19"));
    users->show();
    EXPECT_EQ(users->rows().size(), 2);
    exec(QStringLiteral(
        "INSERT INTO user2 ([user], date_sabt, [computer-name]) VALUES ('reza', '05/09/23', 'PC-reza')"));
    EXPECT_EQ(users->rows().size(), 2);
    QTest::mouseClick(users->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    ASSERT_EQ(users->rows().size(), 3);
    EXPECT_EQ(users->rows().at(2).computerName, QStringLiteral("PC-reza"));
    users->hide();
}

} // namespace
} // namespace mainwin_test
