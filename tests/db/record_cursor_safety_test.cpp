// Edits are never lost: not to another workstation's save, not to a reopen, not to a database error.
#include "db_fixture.h"

#include "db/condition.h"
#include "db/record_cursor.h"

#include <QSignalSpy>
#include <QSqlField>
#include <QSqlQuery>

using namespace vartash::db;
using State = RecordCursor::State;

namespace {

const QString kTable = QStringLiteral("shahr");
const QString kTitle = QStringLiteral("Shahr");
const QString kCode = QStringLiteral("Cod");
const QString kChangedElsewhere = QStringLiteral("اين ركورد توسط كاربر ديگري تغيير كرده يا حذف شده است");
const QString A = QStringLiteral("اروميه"), B = QStringLiteral("خوي");
const QString X = QStringLiteral("سلماس"), Y = QStringLiteral("مياندوآب");

QString storedTitle(const QSqlDatabase &db, int code) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT \"Shahr\" FROM \"shahr\" WHERE \"Cod\" = ?"));
    q.addBindValue(code);
    q.exec();
    return q.next() ? q.value(0).toString() : QStringLiteral("<gone>");
}

qint64 storedCode(const QSqlDatabase &db, const QString &title) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT \"Cod\" FROM \"shahr\" WHERE \"Shahr\" = ?"));
    q.addBindValue(title);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : -1;
}

// A second workstation: its own connection to the same database file.
class TwoWorkstations : public EmbeddedInstallation {
protected:
    void SetUp() override {
        EmbeddedInstallation::SetUp();
        QSqlQuery q(perYear);
        q.exec(QStringLiteral("DELETE FROM \"shahr\""));
        insertRow(perYear, kTable, {{kCode, 1}, {kTitle, A}});
        insertRow(perYear, kTable, {{kCode, 2}, {kTitle, B}});
        other = QSqlDatabase::cloneDatabase(perYear, QStringLiteral("second_workstation"));
        ASSERT_TRUE(other.open());
    }
    void TearDown() override {
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("second_workstation"));
        EmbeddedInstallation::TearDown();
    }
    // Makes every update of the table fail in the database, as a full disk or a lost server would.
    void failUpdates() {
        QSqlQuery q(perYear);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON \"shahr\" "
                                          "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
    }
    QSqlDatabase other;
};

} // namespace

TEST_F(TwoWorkstations, theSecondSaveOfOneRowIsRefusedKeptAndCanBeReRead) {
    RecordCursor first(perYear, kTable), second(other, kTable);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    QSignalSpy errors(&second, &RecordCursor::errorOccurred);
    QSignalSpy dropped(&second, &RecordCursor::pendingDropped);

    first.setValue(kTitle, X);
    second.setValue(kTitle, Y);
    ASSERT_TRUE(first.post());
    EXPECT_FALSE(second.post());
    EXPECT_EQ(storedTitle(perYear, 1), X);  // the first save stands
    EXPECT_EQ(second.state(), State::Edit); // the second edit is kept
    EXPECT_EQ(second.text(kTitle), Y);
    EXPECT_TRUE(second.changedElsewhere());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().at(0).toString(), kChangedElsewhere);
    // A move does not write it either, and does not happen.
    EXPECT_FALSE(second.next());
    EXPECT_EQ(second.position(), 0);
    EXPECT_EQ(storedTitle(perYear, 1), X);

    // Re-reading shows what the other user saved, and says that the edit went.
    EXPECT_TRUE(second.refresh());
    EXPECT_EQ(second.state(), State::Browse);
    EXPECT_EQ(second.text(kTitle), X);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.first().at(0).toString(), kChangedElsewhere);
}

TEST_F(TwoWorkstations, aRolledBackSaveGivesTheCursorBackItsOriginalValuesAndItsLastPost) {
    RecordCursor cursor(perYear, kTable);
    ASSERT_TRUE(cursor.open());
    cursor.setValue(kTitle, X);
    const RecordCursor::Snapshot beforeSave = cursor.snapshot();
    ASSERT_TRUE(perYear.transaction());
    ASSERT_TRUE(cursor.post());
    ASSERT_TRUE(perYear.rollback());
    cursor.restore(beforeSave);
    EXPECT_EQ(cursor.state(), State::Edit);
    EXPECT_EQ(cursor.text(kTitle), X);
    // The row is found again by the values the rollback left in the database.
    ASSERT_TRUE(cursor.post());
    EXPECT_EQ(storedTitle(perYear, 1), X);

    // A save that met another user's change stays known as such when it is put back.
    RecordCursor elsewhere(other, kTable);
    ASSERT_TRUE(elsewhere.open());
    elsewhere.setValue(kTitle, B);
    ASSERT_TRUE(elsewhere.post());
    cursor.setValue(kTitle, Y);
    EXPECT_FALSE(cursor.post());
    EXPECT_TRUE(cursor.changedElsewhere()) << cursor.lastError().toStdString();
    const RecordCursor::Snapshot refused = cursor.snapshot();
    cursor.cancel();
    EXPECT_FALSE(cursor.changedElsewhere());
    cursor.restore(refused);
    EXPECT_TRUE(cursor.changedElsewhere());
    EXPECT_EQ(cursor.text(kTitle), Y);
    EXPECT_FALSE(cursor.post());
    EXPECT_EQ(storedTitle(perYear, 1), B);
}

TEST_F(TwoWorkstations, changesToOtherColumnsAndDeletedRows) {
    RecordCursor first(perYear, kTable), second(other, kTable);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    // Another column changed meanwhile: both changes are kept, neither overwrites the other.
    first.setValue(kCode, 7);
    ASSERT_TRUE(first.post());
    second.setValue(kTitle, Y);
    EXPECT_TRUE(second.post()) << second.lastError().toStdString();
    EXPECT_EQ(storedCode(perYear, Y), 7);

    // The row was deleted meanwhile: the save is refused, not turned into nothing.
    ASSERT_TRUE(first.next());
    ASSERT_TRUE(second.next());
    ASSERT_TRUE(first.remove());
    second.setValue(kTitle, X);
    EXPECT_FALSE(second.post());
    EXPECT_EQ(second.lastError(), kChangedElsewhere);
    EXPECT_EQ(second.text(kTitle), X);
}

TEST_F(TwoWorkstations, reopeningStoresOrTellsAndNeverDropsSilently) {
    {
        RecordCursor cursor(perYear, kTable);
        ASSERT_TRUE(cursor.open());
        cursor.setValue(kTitle, X);
        EXPECT_TRUE(cursor.open());
        EXPECT_EQ(storedTitle(perYear, 1), X);
        EXPECT_EQ(cursor.text(kTitle), X);
    }
    {
        RecordCursor cursor(perYear, kTable);
        cursor.setPendingPolicy(RecordCursor::PendingPolicy::Drop);
        QSignalSpy dropped(&cursor, &RecordCursor::pendingDropped);
        ASSERT_TRUE(cursor.open());
        cursor.setValue(kTitle, Y);
        EXPECT_TRUE(cursor.open());
        EXPECT_EQ(dropped.count(), 1);
        EXPECT_EQ(storedTitle(perYear, 1), X);
    }
    {
        failUpdates();
        RecordCursor cursor(perYear, kTable);
        QSignalSpy errors(&cursor, &RecordCursor::errorOccurred);
        ASSERT_TRUE(cursor.open());
        cursor.setValue(kTitle, Y);
        EXPECT_FALSE(cursor.open());
        EXPECT_EQ(cursor.state(), State::Edit);
        EXPECT_EQ(cursor.text(kTitle), Y);
        ASSERT_EQ(errors.count(), 1);
        EXPECT_TRUE(errors.first().at(0).toString().contains(QStringLiteral("disk I/O error")));
    }
}

// Through the window's save path: a database error keeps the edit and stops the move; a refusal of the window's
// own checks drops the edit and says so.
TEST_F(TwoWorkstations, aSavePathThatFailsOnTheDatabaseKeepsTheEditAndStopsTheMove) {
    failUpdates();
    RecordCursor cursor(perYear, kTable);
    cursor.setSaveHandler([](RecordCursor &c) { return c.post(); });
    QSignalSpy dropped(&cursor, &RecordCursor::pendingDropped);
    QSignalSpy errors(&cursor, &RecordCursor::errorOccurred);
    ASSERT_TRUE(cursor.open());
    cursor.setValue(kTitle, Y);
    for (const auto &move :
         {std::function<bool()>([&] { return cursor.next(); }), std::function<bool()>([&] { return cursor.last(); }),
          std::function<bool()>([&] { return cursor.locate(kCode, 2); }),
          std::function<bool()>([&] { return cursor.append(); })}) {
        EXPECT_FALSE(move());
        EXPECT_EQ(cursor.position(), 0);
        EXPECT_EQ(cursor.state(), State::Edit);
        EXPECT_EQ(cursor.text(kTitle), Y);
    }
    EXPECT_EQ(dropped.count(), 0);
    EXPECT_EQ(errors.count(), 4);
    EXPECT_TRUE(cursor.lastError().contains(QStringLiteral("disk I/O error")));

    cursor.setSaveHandler([](RecordCursor &) { return false; }); // a check of the window says no
    EXPECT_TRUE(cursor.next());
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(cursor.position(), 1);
    EXPECT_EQ(storedTitle(perYear, 1), A);
}

// What SQL Server is sent to find a row again: a decimal the driver handed over as text compares as a number
// (SQL Server refuses a collation on it), and text compares exactly, trailing blanks included.
TEST(RowLocatorText, numbersReadBackAsTextGetNoCollationAndTextComparesItsLength) {
    QSqlRecord original;
    QSqlField code(QStringLiteral("Cod"), QMetaType(QMetaType::Double));
    code.setValue(QStringLiteral("1500"));
    QSqlField title(QStringLiteral("Shahr"), QMetaType(QMetaType::QString));
    title.setValue(QStringLiteral("خوي "));
    QSqlField picture(QStringLiteral("image"), QMetaType(QMetaType::QByteArray));
    picture.setValue(QByteArray("\xff\xd8"));
    original.append(code);
    original.append(title);
    original.append(picture);
    const Condition c = RecordCursor::originalValuesCondition(
        original, {QStringLiteral("Cod"), QStringLiteral("Shahr"), QStringLiteral("image")});
    EXPECT_EQ(c.sql(Dialect::SqlServer),
              QStringLiteral("([Cod] = ? AND ([Shahr] COLLATE Latin1_General_BIN2 = ? AND "
                             "DATALENGTH(CAST([Shahr] AS nvarchar(max))) = DATALENGTH(CAST(? AS nvarchar(max)))))"));
    EXPECT_EQ(c.values(Dialect::SqlServer),
              (QVariantList{QStringLiteral("1500"), QStringLiteral("خوي "), QStringLiteral("خوي ")}));
    EXPECT_EQ(c.sql(Dialect::Sqlite), QStringLiteral("(\"Cod\" = ? AND \"Shahr\" = ?)"));
    EXPECT_EQ(c.values(Dialect::Sqlite), (QVariantList{QStringLiteral("1500"), QStringLiteral("خوي ")}));
}
