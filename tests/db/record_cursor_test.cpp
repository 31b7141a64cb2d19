/*
 * Runs a RecordCursor against real tables and checks what ends up in the database as well as what
 * the cursor reports. The first test is a table of cases sharing one loop: each resets the county
 * rows, opens a fresh cursor, runs its steps, then compares stored titles, position, state and
 * dropped-change signals. The later tests cover the signals bound widgets rely on, a detail cursor
 * that follows its master, and a table whose rows can be identical. Stored results are read back
 * with plain queries, so a cursor that merely shows the right value doesn't pass.
 */
#include "db_fixture.h"

#include "db/condition.h"
#include "db/record_cursor.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <functional>

using namespace vartash::db;
using State = RecordCursor::State;

namespace {

// Titles of the counties in the database, in ID order.
QStringList storedTitles(const QSqlDatabase &db) {
    QSqlQuery q(db);
    // The order matters because callers compare whole lists: a row added through the cursor is
    // expected last, after the three that resetCounties inserts.
    q.exec(QStringLiteral("SELECT \"Shahr\" FROM \"shahr\" ORDER BY \"ID\""));
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

// Puts the table back to three known rows, with Cod 1, 2 and 3 in insertion order. Cases pick rows
// by Cod, title or position, so they don't depend on which ID values the new rows receive.
void resetCounties(const QSqlDatabase &db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("DELETE FROM \"shahr\""));
    int code = 1;
    // These spellings must stay letter for letter the same as kUrmia, kKhoy and kMahabad below,
    // since titles are compared exactly.
    for (const QString &t : {QStringLiteral("اروميه"), QStringLiteral("خوي"), QStringLiteral("مهاباد")})
        insertRow(db, QStringLiteral("shahr"), {{QStringLiteral("Cod"), code++}, {QStringLiteral("Shahr"), t}});
}

// One scenario: what to do with an open cursor, and what must hold afterwards. The loop at the end
// of the test supplies the setup and the common checks, so steps only needs expectations for what
// happens along the way.
struct CursorCase {
    const char *name;
    // Receives the cursor already open on its first row, plus the connection, which lets a case
    // change rows behind the cursor's back as another user would.
    std::function<void(RecordCursor &, const QSqlDatabase &)> steps;
    QStringList stored; // titles in the database afterwards
    // Counted from 0; -1 once the cursor is closed.
    int position;       // cursor position afterwards
    State state;
    // Cases that leave this out expect no signal, so an unexpected drop fails them too.
    int dropped = 0; // pendingDropped signals
};

const QString kUrmia = QStringLiteral("اروميه"), kKhoy = QStringLiteral("خوي"), kMahabad = QStringLiteral("مهاباد");
const QString kSalmas = QStringLiteral("سلماس");

} // namespace

TEST_F(EmbeddedInstallation, CursorKeepsTheDataLayerRules) {
    const QList<CursorCase> cases = {
        {"edit and post write the row",
         [](RecordCursor &c, const QSqlDatabase &) {
             // The explicit edit() is optional: other cases call setValue straight from Browse,
             // and that starts the edit by itself.
             c.edit();
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_TRUE(c.post());
         },
         {kSalmas, kKhoy, kMahabad},
         0,
         State::Browse},
        {"cancel restores the stored values",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_EQ(c.text(QStringLiteral("Shahr")), kSalmas);
             c.cancel();
             EXPECT_EQ(c.text(QStringLiteral("Shahr")), kUrmia);
         },
         {kUrmia, kKhoy, kMahabad},
         0,
         State::Browse},
        {"append stores a changed current row first",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             // Position 3 with only three stored rows is the new, still unsaved row: append has
             // written the change to row 0 and moved past the end, leaving the state at Insert.
             EXPECT_TRUE(c.append());
             EXPECT_TRUE(c.text(QStringLiteral("Shahr")).isEmpty());
         },
         {kSalmas, kKhoy, kMahabad},
         3,
         State::Insert},
        {"a posted new row gets its identity and becomes current",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.append();
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             c.setValue(QStringLiteral("Cod"), 9);
             EXPECT_TRUE(c.post());
             EXPECT_EQ(c.rowCount(), 4);
             // The steps never set an identity, so a positive value here must have been picked up
             // when the row was posted.
             EXPECT_GT(c.identity().toLongLong(), 0);
             EXPECT_EQ(c.amount(QStringLiteral("Cod")), 9);
         },
         {kUrmia, kKhoy, kMahabad, kSalmas},
         3,
         State::Browse},
        {"moving stores the pending row",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_TRUE(c.next());
         },
         {kSalmas, kKhoy, kMahabad},
         1,
         State::Browse},
        {"moving drops the pending row when the window says so",
         [](RecordCursor &c, const QSqlDatabase &) {
             // Under Drop, the move succeeds without writing: the title stays as stored and one
             // pendingDropped tells of the loss.
             c.setPendingPolicy(RecordCursor::PendingPolicy::Drop);
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_TRUE(c.last());
         },
         {kUrmia, kKhoy, kMahabad},
         2,
         State::Browse,
         1},
        {"a refusing save path drops the change and the move goes on",
         [](RecordCursor &c, const QSqlDatabase &) {
             // A handler that returns false doesn't block the move, unlike a failed write with no
             // handler set, where next() returns false and the edit stays open.
             c.setSaveHandler([](RecordCursor &) { return false; });
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_TRUE(c.next());
         },
         {kUrmia, kKhoy, kMahabad},
         1,
         State::Browse,
         1},
        {"the save path is what stores on a move",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setSaveHandler([](RecordCursor &cur) {
                 // Setting a field inside the handler is allowed and goes out with the same post,
                 // so title and stamp are stored together.
                 cur.setValue(QStringLiteral("user_sabt"), QStringLiteral("admin")); // the stamp of the save path
                 return cur.post();
             });
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_TRUE(c.next());
             // Goes back to row 0 to read the stamp. Row 1 has no change pending, so this second
             // move has nothing to save.
             EXPECT_TRUE(c.previous());
             EXPECT_EQ(c.text(QStringLiteral("user_sabt")), QStringLiteral("admin"));
         },
         {kSalmas, kKhoy, kMahabad},
         0,
         State::Browse},
        {"an untouched new row is not stored by a move",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.next();
             // No field is set after append, so leaving the row discards it: three titles remain
             // stored, and no pendingDropped is expected because no input was lost.
             c.append();
             EXPECT_TRUE(c.first());
         },
         {kUrmia, kKhoy, kMahabad},
         0,
         State::Browse},
        {"refresh stores the pending row, reads others' changes and stays on the row",
         [](RecordCursor &c, const QSqlDatabase &db) {
             c.next();
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             // Cod 3 is the third row, not the one being edited, so the pending change on row 1
             // and this outside change don't collide.
             updateWhere(db, QStringLiteral("shahr"), {{QStringLiteral("Shahr"), QStringLiteral("مركز")}},
                         Condition::equals(QStringLiteral("Cod"), 3));
             EXPECT_TRUE(c.refresh());
             EXPECT_EQ(c.text(QStringLiteral("Shahr")), kSalmas);
             // valueAt reads another row without moving; the expected position is still 1.
             EXPECT_EQ(c.valueAt(2, QStringLiteral("Shahr")).toString(), QStringLiteral("مركز"));
         },
         {kUrmia, kSalmas, QStringLiteral("مركز")},
         1,
         State::Browse},
        {"locate on several fields, exact letters",
         [](RecordCursor &c, const QSqlDatabase &) {
             // The title here ends in the Persian yeh, while the stored one ends in the Arabic
             // yeh. They look alike but are different characters, so the search must fail and
             // leave the cursor where it was.
             EXPECT_FALSE(c.locate({{QStringLiteral("Cod"), 2}, {QStringLiteral("Shahr"), QStringLiteral("خوی")}}));
             EXPECT_EQ(c.position(), 0);
             EXPECT_TRUE(c.locate({{QStringLiteral("Cod"), 2}, {QStringLiteral("Shahr"), kKhoy}}));
             // With PartialKey the first letters are enough: this matches the third title and
             // moves the cursor to position 2.
             EXPECT_TRUE(c.locate(QStringLiteral("Shahr"), QStringLiteral("مها"), RecordCursor::PartialKey));
         },
         {kUrmia, kKhoy, kMahabad},
         2,
         State::Browse},
        {"remove deletes the current row",
         [](RecordCursor &c, const QSqlDatabase &) {
             // Removing the middle row shows where the cursor lands: position stays 1, which now
             // holds the row that followed.
             c.next();
             EXPECT_TRUE(c.remove());
             EXPECT_EQ(c.rowCount(), 2);
             EXPECT_EQ(c.text(QStringLiteral("Shahr")), kMahabad);
         },
         {kUrmia, kMahabad},
         1,
         State::Browse},
        {"a row deleted by another user cannot be posted",
         [](RecordCursor &c, const QSqlDatabase &db) {
             deleteWhere(db, QStringLiteral("shahr"), Condition::equals(QStringLiteral("Shahr"), kUrmia));
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             // The row is gone from the table, so the update finds nothing to change. That counts
             // as a failure, and the cursor stays at position 0 in Edit with the typed value not
             // stored.
             EXPECT_FALSE(c.post());
             EXPECT_FALSE(c.lastError().isEmpty());
         },
         {kKhoy, kMahabad},
         0,
         State::Edit},
        {"a failing move keeps the edit",
         [](RecordCursor &c, const QSqlDatabase &db) {
             deleteWhere(db, QStringLiteral("shahr"), Condition::equals(QStringLiteral("Shahr"), kUrmia));
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             EXPECT_FALSE(c.next());
         },
         {kKhoy, kMahabad},
         0,
         State::Edit},
        {"several rows change in one transaction",
         [](RecordCursor &c, const QSqlDatabase &) {
             // Starts at a value no successful update would give, so the 2 below must come from
             // updateRows.
             int changed = -1;
             // Both bounds are included: Cod 1 and 2 match, Cod 3 doesn't, giving two changed
             // rows. The current row shows the new value without a refresh call in the steps.
             EXPECT_TRUE(c.updateRows({{QStringLiteral("onvan_goroh"), QStringLiteral("شمال")}},
                                      Condition::between(QStringLiteral("Cod"), 1, 2), &changed));
             EXPECT_EQ(changed, 2);
             EXPECT_EQ(c.text(QStringLiteral("onvan_goroh")), QStringLiteral("شمال"));
         },
         {kUrmia, kKhoy, kMahabad},
         0,
         State::Browse},
        {"close stores a pending change as a move would",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             c.close();
         },
         {kSalmas, kKhoy, kMahabad},
         -1,
         State::Inactive},
        {"close under the drop policy drops a pending change and says so",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setPendingPolicy(RecordCursor::PendingPolicy::Drop);
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             // Closing follows the same policy as moving, so this change is lost and signalled
             // once.
             c.close();
         },
         {kUrmia, kKhoy, kMahabad},
         -1,
         State::Inactive,
         1},
        {"close with a save path that refuses says the change was dropped",
         [](RecordCursor &c, const QSqlDatabase &) {
             c.setSaveHandler([](RecordCursor &) { return false; });
             c.setValue(QStringLiteral("Shahr"), kSalmas);
             c.close();
         },
         {kUrmia, kKhoy, kMahabad},
         -1,
         State::Inactive,
         1},
        {"a failing multi-row write leaves nothing half done",
         [](RecordCursor &c, const QSqlDatabase &db) {
             const bool ok = c.inTransaction([&](QString *error) {
                 // On its own this would rename all three counties. The next update fails on a
                 // missing column, the callback returns false, and the original titles expected
                 // below show that the first update was undone as well.
                 updateWhere(db, QStringLiteral("shahr"), {{QStringLiteral("Shahr"), kSalmas}}, Condition(), error);
                 return updateWhere(db, QStringLiteral("shahr"), {{QStringLiteral("no_such_column"), 1}}, Condition(),
                                    error) >= 0;
             });
             EXPECT_FALSE(ok);
             EXPECT_FALSE(c.lastError().isEmpty());
         },
         {kUrmia, kKhoy, kMahabad},
         0,
         State::Browse},
    };

    for (const CursorCase &tc : cases) {
        SCOPED_TRACE(tc.name);
        // All cases run against the same database, so each must start by clearing what the
        // previous one left.
        resetCounties(perYear);
        RecordCursor cursor(perYear, QStringLiteral("shahr"));
        // Attached before the steps run, so that drops during a move or a close are counted.
        QSignalSpy dropped(&cursor, &RecordCursor::pendingDropped);
        // A failed ASSERT leaves the whole test, not just this case; the EXPECT checks below let
        // the remaining cases run.
        ASSERT_TRUE(cursor.open());
        ASSERT_EQ(cursor.rowCount(), 3);
        tc.steps(cursor, perYear);
        // Read while the cursor is still alive, since some cases end in Edit or Insert; the result
        // then reflects the steps and not the cursor's destruction.
        EXPECT_EQ(storedTitles(perYear), tc.stored);
        EXPECT_EQ(cursor.position(), tc.position);
        EXPECT_EQ(cursor.state(), tc.state);
        EXPECT_EQ(dropped.count(), tc.dropped);
    }
}

TEST_F(EmbeddedInstallation, CursorSignalsForBoundWidgets) {
    resetCounties(perYear);
    RecordCursor cursor(perYear, QStringLiteral("shahr"));
    QSignalSpy current(&cursor, &RecordCursor::currentChanged);
    QSignalSpy state(&cursor, &RecordCursor::stateChanged);
    QSignalSpy field(&cursor, &RecordCursor::fieldChanged);
    ASSERT_TRUE(cursor.open());
    // Opening must announce a current row at least once; the exact number of signals isn't fixed.
    EXPECT_GE(current.count(), 1);
    cursor.setValue(QStringLiteral("Shahr"), kSalmas);
    // An ASSERT because the next line reads the first recorded signal, which must exist.
    ASSERT_EQ(field.count(), 1);
    EXPECT_EQ(field.first().at(0).toString(), QStringLiteral("Shahr"));
    EXPECT_EQ(state.last().at(0).value<State>(), State::Edit);
    cursor.setValue(QStringLiteral("Shahr"), kSalmas); // the same value again is no change
    EXPECT_EQ(field.count(), 1);
    cursor.post();
    EXPECT_EQ(state.last().at(0).value<State>(), State::Browse);
}

TEST_F(EmbeddedInstallation, DetailCursorFollowsItsMaster) {
    for (const QString &p : {QStringLiteral("1001"), QStringLiteral("1002")})
        insertRow(perYear, QStringLiteral("list_proje"), {{QStringLiteral("cod_proje"), p}});
    for (const auto &[p, s] : QList<QPair<QString, QString>>{{QStringLiteral("1001"), QStringLiteral("1")},
                                                             {QStringLiteral("1001"), QStringLiteral("2")},
                                                             {QStringLiteral("1002"), QStringLiteral("1")}})
        insertRow(perYear, QStringLiteral("atbar_ablagi"),
                  {{QStringLiteral("proje"), p}, {QStringLiteral("cod_manb"), s}});

    RecordCursor projects(perYear, QStringLiteral("list_proje"));
    RecordCursor credits(perYear, QStringLiteral("atbar_ablagi"));
    // Each pair names the detail's field first and the master's second: credits whose proje equals
    // the current project's cod_proje.
    credits.setMaster(&projects, {{QStringLiteral("proje"), QStringLiteral("cod_proje")}});
    ASSERT_TRUE(projects.open());
    ASSERT_TRUE(credits.open());
    // Project 1001 is current after opening and has two credits; 1002 has one.
    EXPECT_EQ(credits.rowCount(), 2);
    projects.next();
    EXPECT_EQ(credits.rowCount(), 1);
    EXPECT_EQ(credits.text(QStringLiteral("proje")), QStringLiteral("1002"));
    // A new detail row takes the master's key.
    credits.append();
    EXPECT_EQ(credits.text(QStringLiteral("proje")), QStringLiteral("1002"));
    credits.setValue(QStringLiteral("cod_manb"), QStringLiteral("3"));
    ASSERT_TRUE(credits.post());
    // Leaving and returning makes the detail load again: 1001 still has its two credits, and 1002
    // now has two, the original and the one just posted.
    projects.previous();
    EXPECT_EQ(credits.rowCount(), 2);
    projects.next();
    EXPECT_EQ(credits.rowCount(), 2);
}

TEST_F(EmbeddedInstallation, CursorOnATableWithoutIdentity) {
    insertRow(perYear, QStringLiteral("user2"),
              {{QStringLiteral("user"), QStringLiteral("a")}, {QStringLiteral("vahed"), QStringLiteral("1")}});
    // Deliberately identical to the first row, so no column value can tell the two apart.
    insertRow(perYear, QStringLiteral("user2"),
              {{QStringLiteral("user"), QStringLiteral("a")}, {QStringLiteral("vahed"), QStringLiteral("1")}});
    RecordCursor sessions(perYear, QStringLiteral("user2"));
    ASSERT_TRUE(sessions.open());
    sessions.setValue(QStringLiteral("vahed"), QStringLiteral("2"));
    ASSERT_TRUE(sessions.post());
    // Only the current row changed, though both rows held the same values.
    QSqlQuery q(perYear);
    // SQLite's implicit rowid keeps the two rows in insertion order, so the edited first row is
    // expected to read 2 and the untouched second one 1.
    q.exec(QStringLiteral("SELECT vahed FROM user2 ORDER BY rowid"));
    QStringList values;
    while (q.next()) values << q.value(0).toString();
    EXPECT_EQ(values, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}
