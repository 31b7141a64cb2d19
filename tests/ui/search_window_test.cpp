// The criteria search's plain criteria rows, date range, number kept as text and per-mode hand-over, driven over an
// in-memory table.
#include "db/record_cursor.h"
#include "ui/kit_texts.h"
#include "ui/search_window.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::ui;
using vartash::ui::testing::typeText;

namespace {

class SearchWindowKit : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        connectionName = QStringLiteral("search_window_%1").arg(++counter);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "cod NVARCHAR(50), tarikh NVARCHAR(50), num NVARCHAR(50))")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO rows (cod, tarikh, num) VALUES ('A1', '96/05/12', '7'), "
                                          "('A2', '96/06/01', '12'), ('B1', NULL, '7')")));
        SearchDefinition d;
        d.windowName = QStringLiteral("TFormSearchSample");
        d.table = QStringLiteral("rows");
        d.columns = {{QStringLiteral("cod"), QStringLiteral("كد")}};
        d.groups = {{{},
                     {},
                     {{QStringLiteral("Edit1"), QStringLiteral("cod")},
                      {QStringLiteral("Edit2"), QStringLiteral("tarikh"), {}, CriterionMatch::DateRangeFrom},
                      {QStringLiteral("Edit3"), QStringLiteral("tarikh"), {}, CriterionMatch::DateRangeTo},
                      {QStringLiteral("Edit4"), QStringLiteral("num"), {}, CriterionMatch::WholeNumberAsText}}}};
        d.modes = {{QStringLiteral("first"), QStringLiteral("TFormNobody"), std::nullopt,
                    [this](const QVariantMap &row) { handed.append(row.value(QStringLiteral("cod")).toString()); }}};
        window = std::make_unique<SearchWindow>(d, context, [this] { return db; });
        window->setOrder({QStringLiteral("ID")});
        window->show();
    }
    void TearDown() override {
        window.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    QLineEdit *edit(const QString &name) { return window->findChild<QLineEdit *>(name); }
    QStringList shown() {
        QStringList codes;
        for (int i = 0; i < window->cursor()->rowCount(); ++i)
            codes << window->cursor()->valueAt(i, QStringLiteral("cod")).toString();
        return codes;
    }

    QString connectionName;
    QSqlDatabase db;
    WindowContext context;
    std::unique_ptr<SearchWindow> window;
    QStringList handed;
};

TEST_F(SearchWindowKit, plainRowsNarrowLiveWithADateRangeAndNumbersKeptAsText) {
    EXPECT_TRUE(window->findChildren<QCheckBox *>().isEmpty()); // a row without a check box is always enabled
    EXPECT_TRUE(edit(QStringLiteral("Edit1"))->isEnabled());
    struct Case {
        QList<QPair<QString, QString>> typed;
        QStringList rows;
    };
    const QList<Case> cases = {
        {{{QStringLiteral("Edit1"), QStringLiteral("A")}}, {QStringLiteral("A1"), QStringLiteral("A2")}},
        // A range's start alone narrows nothing; its end alone runs from the empty text.
        {{{QStringLiteral("Edit2"), QStringLiteral("96/06/01")}},
         {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}},
        {{{QStringLiteral("Edit3"), QStringLiteral("96/05/30")}}, {QStringLiteral("A1")}},
        {{{QStringLiteral("Edit2"), QStringLiteral("96/05/13")}, {QStringLiteral("Edit3"), QStringLiteral("96/06/01")}},
         {QStringLiteral("A2")}},
        {{{QStringLiteral("Edit4"), QStringLiteral("07")}}, {QStringLiteral("A1"), QStringLiteral("B1")}},
        {{{QStringLiteral("Edit4"), QStringLiteral("x")}}, {}},
    };
    for (const Case &c : cases) {
        for (const auto &[name, text] : c.typed) typeText(edit(name), text);
        EXPECT_EQ(shown(), c.rows) << c.typed.first().second.toStdString();
        for (const char16_t *name : {u"Edit1", u"Edit2", u"Edit3", u"Edit4"}) edit(QString::fromUtf16(name))->clear();
        EXPECT_EQ(shown().size(), 3);
    }
}

TEST_F(SearchWindowKit, aReversedDateRangeFindsNothingWhileTypedAndTheFindButtonRefusesItWithAMessage) {
    vartash::ui::testing::ModalCatcher catcher;
    typeText(edit(QStringLiteral("Edit2")), QStringLiteral("05/01/01"));
    typeText(edit(QStringLiteral("Edit3")), QStringLiteral("96/06/01"));
    EXPECT_EQ(shown(), QStringList());
    EXPECT_TRUE(edit(QStringLiteral("Edit3"))->property("criterionRejected").toBool());
    EXPECT_TRUE(catcher.texts().isEmpty()); // no message at every key
    window->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(catcher.texts(), QStringList{texts::kReversedDateRange});

    // A range across 1399/1400 is a range: the find button runs it.
    edit(QStringLiteral("Edit2"))->setText(QStringLiteral("96/05/13"));
    edit(QStringLiteral("Edit3"))->setText(QStringLiteral("05/12/29"));
    EXPECT_FALSE(edit(QStringLiteral("Edit3"))->property("criterionRejected").toBool());
    window->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(catcher.texts().size(), 1);
}

TEST_F(SearchWindowKit, enterInARangesStartGoesToItsEnd) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit(QStringLiteral("Edit2"))->setFocus();
    QTest::keyClick(edit(QStringLiteral("Edit2")), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), edit(QStringLiteral("Edit3")));
}

TEST_F(SearchWindowKit, aModesOwnHandOverGetsTheRowAndAnOpenersFilterLastsUntilACriterionChanges) {
    window->applyFilter(db::Condition::equals(QStringLiteral("cod"), QStringLiteral("A2")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A2")});
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    EXPECT_EQ(handed, QStringList{QStringLiteral("A2")}); // no registry, no registered caller: still handed over
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("A2")});
    typeText(edit(QStringLiteral("Edit1")), QStringLiteral("1"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
}

// Over a large table typing waits for a pause and the rows are read on a worker's own connection, which needs a
// database file.
TEST(SearchWindowInBackground, typingReadsNothingAndARowsReadForOlderTypingNeverReplaceNewerOnes) {
    QTemporaryDir folder;
    const QString connection = QStringLiteral("search_window_background");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(folder.filePath(QStringLiteral("year.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("CREATE TABLE rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, cod NVARCHAR(50))")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO rows (cod) VALUES ('A1'), ('A2'), ('B1')")));
        SearchDefinition d;
        d.windowName = QStringLiteral("TFormSearchSample");
        d.table = QStringLiteral("rows");
        d.columns = {{QStringLiteral("cod"), QStringLiteral("كد")}};
        d.groups = {{{}, {}, {{QStringLiteral("Edit1"), QStringLiteral("cod")}}}};
        d.typingPauseMs = 300;
        WindowContext context;
        auto window = std::make_unique<SearchWindow>(d, context, [db] { return db; });
        window->show();
        const auto shown = [&] {
            QStringList codes;
            for (int i = 0; i < window->cursor()->rowCount(); ++i)
                codes << window->cursor()->valueAt(i, QStringLiteral("cod")).toString();
            return codes;
        };
        QList<QStringList> everyShowing;
        QObject::connect(window->cursor(), &db::RecordCursor::rowsReloaded, [&] { everyShowing << shown(); });
        auto *edit = window->findChild<QLineEdit *>(QStringLiteral("Edit1"));

        edit->setText(QStringLiteral("A"));
        EXPECT_TRUE(window->searchPending());
        EXPECT_TRUE(everyShowing.isEmpty()); // the keystroke read nothing
        EXPECT_EQ(shown(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));

        // The worker reads "A" and hands its rows over while "A2" is typed: they arrive after the newer search began.
        window->searchTypedNow();
        QThread::msleep(100);
        edit->setText(QStringLiteral("A2"));
        window->settleSearch();
        EXPECT_FALSE(window->searchPending());
        EXPECT_EQ(everyShowing, QList<QStringList>{QStringList{QStringLiteral("A2")}});

        // Any other change reads at once and overtakes typing still waiting for its pause.
        edit->setText(QStringLiteral("B"));
        window->applyFilter(db::Condition::equals(QStringLiteral("cod"), QStringLiteral("A1")));
        EXPECT_FALSE(window->searchPending());
        EXPECT_EQ(shown(), QStringList{QStringLiteral("A1")});
        window.reset();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace
