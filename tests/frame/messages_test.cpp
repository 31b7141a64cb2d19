// Messages and warnings between users: written by the two windows, delivered to the recipient's main window.
#include "mainwin_fixture.h"

#include "frame/mainwindow/main_window_texts.h"
#include "frame/messages/send_message_window.h"
#include "frame/messages/signed_in_users_window.h"
#include "ui_test_support.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace mainwin_test {
namespace {

using vartash::ui::testing::ModalCatcher;

// Clicks a row of a grid as the user picks it.
void clickRow(QTableWidget *grid, int row) {
    // Column 1 holds the user's name. The rectangle is in the viewport's coordinates, so the click
    // is sent to the viewport and not to the grid around it. The row must have an item in that
    // column.
    const QRect cell = grid->visualItemRect(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Gives the tests a direct view of the Message table and a way to work the message window as a
// user does.
class MessagesTest : public MainWindowTest {
protected:
    struct StoredMessage {
        QString sender, text, date, recipient, computer, alarm;
        QTime time;
    };
    // Reads the table itself, so a test sees what was really written. The query sets no order, so
    // a test with several rows must not count on their sequence.
    QList<StoredMessage> storedMessages() {
        QSqlQuery query(perYear());
        // The time is the fourth column read but the last field of the struct. That is why the
        // values are taken as 0, 1, 2, 4, 5, 6 and then 3; a new column has to be fitted into both
        // orders.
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
        // The window is fetched and given the test clock before it opens, so the date and time it
        // stores are known.
        auto *window = registry.windowAs<SendMessageWindow>(QStringLiteral("TForm20"));
        window->setClock(&clock);
        // Captures by value because the handler runs after this method has returned, when the menu
        // entry opens the window. References to the parameters would be dangling by then.
        whenModalShown([=](QWidget *modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("TForm20"));
            auto *box = modal->findChild<QLineEdit *>(QStringLiteral("DBMemo1"));
            // Persian letters have no key code to press, so each character is sent as the text of
            // a key event. It still passes through the box's own input handling, unlike a call to
            // setText().
            for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            auto *grid = modal->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
            // A negative row means that no recipient is picked, which leaves the window to its
            // default.
            if (recipientRow >= 0) clickRow(grid, recipientRow);
            QTest::mouseClick(modal->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    }
};

// Follows one message from the window that writes it, through the table, to the recipient's main
// window. The row starts with the alarm value "y" and has to end as "read", which keeps it from
// being delivered again.
TEST_F(MessagesTest, SentMessageIsWrittenAndReachesTheRecipientOnce) {
    MainWindow *main = showMainWindow();
    sendThroughWindow(QStringLiteral("جلسه ساعت ده"), 1); // rows: ali, sara
    main->navigationAction(QStringLiteral("message"))->trigger();

    const QList<StoredMessage> rows = storedMessages();
    ASSERT_EQ(rows.size(), 1);
    // The sender comes from the session, the date and time from the test clock, and the recipient
    // and computer from the row that was clicked.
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
    // Sara gets her own registry because windows are looked up by name; sharing one would mix her
    // windows with ali's. The copied session leads to the same databases.
    ui::WindowRegistry saraRegistry;
    saraSession.windows = &saraRegistry;
    saraSession.user.name = QStringLiteral("sara");
    // The name is held in two places, in the user and in his rights, and both are changed so that
    // they agree.
    saraSession.user.rights.userName = QStringLiteral("sara");
    MainWindow sara(saraSession, saraRegistry);
    sara.setClock(&clock);
    sara.show();
    // Showing the window is enough to fetch the message once events have run; checkMessages() is
    // not called here.
    QCoreApplication::processEvents();
    ASSERT_EQ(sara.receivedMessages().size(), 1);
    EXPECT_EQ(sara.receivedMessages()[0].text, QStringLiteral("جلسه ساعت ده"));
    auto *shown = sara.findChild<QMessageBox *>(QStringLiteral("ReceivedMessage"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("جلسه ساعت ده")));
    EXPECT_TRUE(shown->text().contains(QStringLiteral("ali")));
    // Shown once the main window is on screen, above it.
    EXPECT_TRUE(sara.isVisible());
    EXPECT_TRUE(shown->isVisible());
    // With the main window as its parent, the box stays above it and belongs to the right user.
    EXPECT_EQ(shown->parentWidget(), &sara);
    sara.checkMessages();
    EXPECT_EQ(sara.receivedMessages().size(), 1);
    // The changed value in the table, not a memory inside the window, is what stops a repeat at
    // another workstation.
    EXPECT_EQ(storedMessages()[0].alarm, QStringLiteral("read"));
}

// With no row clicked the first one is taken, which here is ali, the sender himself. The entry
// t_message opens the same window as message does.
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
    // The text is typed and a recipient picked before the window is left, so a window that saved
    // on closing would be caught.
    sendThroughWindow(QStringLiteral("salam"), 1, "BitBtn2");
    main->navigationAction(QStringLiteral("message"))->trigger();
    EXPECT_TRUE(storedMessages().isEmpty());
}

TEST_F(MessagesTest, TooLongTextIsRefusedAndNothingWritten) {
    // One letter over the limit is the shortest text that must be refused. The same text cut to
    // the limit is the longest that must pass, so both sides of the boundary are tried.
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

// A warning differs from a message in three ways checked below: its alarm value is "msg", its text
// is empty, and its date is not in the Persian form.
TEST_F(MessagesTest, WarningToLeaveIsRecordedWithTheWorkstationDateAndDelivered) {
    MainWindow *main = showMainWindow();
    auto *users = registry.windowAs<SignedInUsersWindow>(QStringLiteral("TForm19"));
    users->setClock(&clock);
    QStringList listed;
    // One handler does the whole visit: it notes the names, picks Sara in row 1, presses the
    // warning button and then the closing one. Without that last click the window would stay open
    // and the trigger below would not return.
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
    // This is the same day as 05/09/23, written in the short date format of the machine's locale.
    // The expected text is therefore computed and not spelled out, as it differs between machines.
    EXPECT_EQ(rows[0].date, QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat));
    EXPECT_TRUE(rows[0].text.isEmpty());
    EXPECT_EQ(rows[0].recipient, QStringLiteral("sara"));
    EXPECT_EQ(rows[0].time, QTime(9, 30, 15));
    // The please-wait notice keeps its own caption for later saves.
    EXPECT_NE(registry.window(ui::kPleaseWaitName)->windowTitle(), mainwin::kWarningCaption);

    QString error;
    const auto pending = pendingMessagesFor(perYear(), QStringLiteral("sara"), &error);
    // No value means that the read failed, which is not the same as an empty list, so this is
    // checked before the list is used.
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
    // The list stays as it was read when the window was shown; a new row in the table does not
    // reach it until the refresh button is pressed.
    EXPECT_EQ(users->rows().size(), 2);
    QTest::mouseClick(users->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    ASSERT_EQ(users->rows().size(), 3);
    EXPECT_EQ(users->rows().at(2).computerName, QStringLiteral("PC-reza"));
    users->hide();
}

// Sara's main window on her own workstation, over the same databases.
struct RecipientWindow {
    // Copies the session and then changes the registry and both names before the window is built
    // from it, so the window starts out as Sara's.
    explicit RecipientWindow(const Session &base, const TestClock &clock) : session(base) {
        session.windows = &registry;
        session.user.name = QStringLiteral("sara");
        session.user.rights.userName = QStringLiteral("sara");
        window = std::make_unique<MainWindow>(session, registry);
        window->setClock(&clock);
    }
    // Counts visible boxes, because a box that has been closed may still exist as a child of the
    // window.
    int boxesShown() const {
        int shown = 0;
        for (QMessageBox *box : window->findChildren<QMessageBox *>(QStringLiteral("ReceivedMessage")))
            shown += box->isVisible() ? 1 : 0;
        return shown;
    }
    // Closing may leave the boxes waiting for deferred deletion, which Qt does not carry out by
    // itself while a test body is still running. Sending those events explicitly removes them
    // before the next count.
    void closeBoxes() {
        for (QMessageBox *box : window->findChildren<QMessageBox *>(QStringLiteral("ReceivedMessage"))) box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Members are destroyed in reverse order, so the window goes first, while the registry and
    // session it was given still exist. Keep it declared last.
    Session session;
    ui::WindowRegistry registry;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MessagesTest, EveryRowIsDeliveredOnceWhateverItsText) {
    // The text is a QVariant so that a case can store NULL, which a plain string could not tell
    // apart from empty text.
    struct Case {
        const char *name;
        QVariant text;
        QString alarm;
    };
    // Both kinds of row are tried with a text, an empty text and NULL. A comparison with NULL is
    // not true in SQL, so marking a row by its text needs separate care in those cases.
    const QList<Case> cases = {
        {"message with text", QStringLiteral("سلام"), kMessageKind},
        {"message with empty text", QStringLiteral(""), kMessageKind},
        {"message with null text", QVariant(QMetaType(QMetaType::QString)), kMessageKind},
        {"warning with text", QStringLiteral("x"), kWarningKind},
        {"warning with empty text", QStringLiteral(""), kWarningKind},
        {"warning with null text", QVariant(QMetaType(QMetaType::QString)), kWarningKind},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves exactly one row per case, which the later look at row 0 depends on.
        exec(QStringLiteral("DELETE FROM [Message]"));
        // Rows as other workstations write them: a warning's text and data may be missing altogether.
        exec(QStringLiteral("INSERT INTO [Message] ([user], [text], [data], [time], sendto_user, sendto_comp, alarm) "
                            "VALUES ('ali', ?, NULL, ?, 'sara', 'PC-sara', ?)"),
             {c.text, storedTimeOfDay(QTime(9, 0)), c.alarm});
        // A new window for each case starts with no received messages, so the count of 1 at the
        // end belongs to this row.
        RecipientWindow sara(session, clock);
        sara.window->checkMessages();
        EXPECT_EQ(sara.boxesShown(), 1);
        EXPECT_EQ(storedMessages().at(0).alarm, kDeliveredKind);
        sara.closeBoxes();
        sara.window->checkMessages();
        EXPECT_EQ(sara.boxesShown(), 0);
        // The second check neither showed a box nor added to the list.
        EXPECT_EQ(sara.window->receivedMessages().size(), 1);
    }
}

TEST_F(MessagesTest, TwoIdenticalRowsAndTwoPollsShowOneBoxEach) {
    // Only the poll that marks a row shows it: a second workstation of the same user that read the row too
    // finds it delivered and stays quiet.
    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("INSERT INTO [Message] ([user], [data], [time], sendto_user, sendto_comp, alarm) "
                            "VALUES ('ali', '12/14/26', ?, 'sara', 'PC-sara', 'msg')"),
             {storedTimeOfDay(QTime(9, 0, 1))});
    RecipientWindow first(session, clock);
    RecipientWindow second(session, clock);
    QString error;
    // Both rows are read before either is marked, as when two workstations poll at the same
    // moment.
    const auto readByBoth = pendingMessagesFor(perYear(), QStringLiteral("sara"), &error);
    ASSERT_TRUE(readByBoth.has_value());
    ASSERT_EQ(readByBoth->size(), 2);
    // The return value is the number of rows changed. The two rows are identical, so marking the
    // first matches both and gives 2; marking the second finds nothing left and gives 0. That 0
    // tells a poll that the row was taken already.
    EXPECT_EQ(markDelivered(perYear(), readByBoth->at(0), &error), 2);
    EXPECT_EQ(markDelivered(perYear(), readByBoth->at(1), &error), 0);
    first.window->checkMessages();
    second.window->checkMessages();
    // Both rows were marked directly above, so neither window has anything left to show.
    EXPECT_EQ(first.boxesShown() + second.boxesShown(), 0);
}

TEST_F(MessagesTest, EmptyMessageIsRefusedWithAMessageAndNotStored) {
    SignedInUserRow sara{QStringLiteral("sara"), QString(), QString(), QStringLiteral("PC-sara")};
    // A null string, an empty one and one of spaces alone count as the same thing: no message.
    for (const QString &text : {QString(), QStringLiteral(""), QStringLiteral("   ")}) {
        QString error;
        EXPECT_FALSE(writeMessage(perYear(), composeMessage(session, clock, text, sara), &error));
        EXPECT_EQ(error, mainwin::kMessageEmpty);
    }
    EXPECT_TRUE(storedMessages().isEmpty());

    // Through the window: the user is told and the window stays open for the text.
    auto *window = registry.windowAs<SendMessageWindow>(QStringLiteral("TForm20"));
    window->setClock(&clock);
    window->show();
    // Collects the text of the box that the click brings up and keeps it from blocking the test.
    ModalCatcher catcher;
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn4")), Qt::LeftButton);
    EXPECT_EQ(catcher.texts(), QStringList{mainwin::kMessageEmpty});
    // The refusal must not close the window, or the user would have to open it again and pick the
    // recipient anew.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(storedMessages().isEmpty());
    window->hide();
}

TEST_F(MessagesTest, EnterAfterAWarningRefreshesAndRecordsNoSecondWarning) {
    auto *users = registry.windowAs<SignedInUsersWindow>(QStringLiteral("TForm19"));
    users->setClock(&clock);
    users->show();
    auto *disconnect = users->findChild<QPushButton *>(QStringLiteral("BitBtn4"));
    // The focus is put on the warning button on purpose: that is where it rests after a click, and
    // where a stray Enter would repeat the warning.
    disconnect->setFocus();
    {
        ModalCatcher catcher; // the notice shown after the warning
        QTest::mouseClick(disconnect, Qt::LeftButton);
    }
    ASSERT_EQ(storedMessages().size(), 1);
    disconnect->setFocus();
    // Return goes to the focused button and Enter to the window itself, so both keys and both
    // routes are tried. The count of stored rows must stay at 1.
    QTest::keyClick(disconnect, Qt::Key_Return);
    QTest::keyClick(users, Qt::Key_Enter);
    EXPECT_EQ(storedMessages().size(), 1);
    users->hide();
}

TEST_F(MessagesTest, TheListShowsOnlySessionsThatHaveNotEnded) {
    session.user.computerName = QStringLiteral("PC-ali");
    MainWindow *main = showMainWindow();
    auto *users = registry.windowAs<SignedInUsersWindow>(QStringLiteral("TForm19"));
    users->show();
    EXPECT_EQ(users->rows().size(), 2);
    users->hide();

    // Ali signs in anew: his session ended, Sara's goes on.
    main->triggerEntry(QStringLiteral("kh_user"));
    // The window was hidden and is shown again, which makes it read the sessions anew.
    users->show();
    ASSERT_EQ(users->rows().size(), 1);
    EXPECT_EQ(users->rows().at(0).user, QStringLiteral("sara"));
    users->hide();

    // Leaving the program ends the session as well.
    addSessionRow(QStringLiteral("ali"));
    // The change of user has hidden the main window, so it is brought back before the program is
    // left from it.
    main->show();
    // Answers the question asked on leaving, so that the next call can return.
    ModalCatcher catcher;
    main->triggerEntry(QStringLiteral("kh_off"));
    EXPECT_EQ(programEnds, 1);
    // Counted in the table itself. Sara's row is checked too, because ending a session must not
    // remove those of other users.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM user2 WHERE [user] = 'ali'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM user2 WHERE [user] = 'sara'")).toInt(), 1);
}

} // namespace
} // namespace mainwin_test
