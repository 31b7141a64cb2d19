// The save of an expense line without its window: the copies it takes, the split lines, the refusals before any
// write, the warning after it, and the hand-off of the payment to the tracking table.
#include "db/record_cursor.h"
#include "expenses/entry/expense_entry_save.h"
#include "expenses/expense_entry_texts.h"
#include "expenses/tracking/tracking_hand_off.h"
#include "expenses_fixture.h"
#include "db/connections.h"
#include "db/transaction.h"
#include "write_lock_holder.h"

#include <QTemporaryDir>

using namespace expenses_test;
using namespace vartash::expenses;

namespace {

// A fixed stamp makes the user and date columns of the saved rows predictable, so the tests can
// compare them with exact values.
const AuditStamp kStamp{QStringLiteral("رضايي"), QStringLiteral("96/07/15"), QTime(10, 20, 30)};

// Holds a cursor on the per-year table that stands in for the entry window: a test types a line
// into it, passes it to the save and then reads the table back with a query of its own.
class ExpenseEntrySaveTest : public ExpenseDatabases {
protected:
    void SetUp() override {
        ExpenseDatabases::SetUp();
        lines = std::make_unique<db::RecordCursor>(perYear, QStringLiteral("zir_form_sabt_hazina"));
        lines->setOrderBy({QStringLiteral("ID")});
        ASSERT_TRUE(lines->open());
    }

    // A fresh line of 1,000,000 in chapter 10100 with heading 11, a date, a remittance and a document number.
    void typeLine(const Values &more = {}) {
        // The append opens a new line in the cursor only. The table gets no row until the save,
        // which is why a refusal test can expect a count of 0 after typing.
        ASSERT_TRUE(lines->append());
        Values values{{"riz_fasl", "10100"},
                      {"tarikh", "96/07/15"},
                      {"cod", 11.0},
                      {"mablag", 1000000},
                      {"havala", "H1"},
                      {"t_havale", "96/07/10"},
                      {"sharh", "D1"},
                      {"sorat_vazyat", "S1"},
                      {"cod_hazine", "C7"},
                      {"sharh_pardakht", "desc"},
                      {"noe_pardakht", "نقدي"},
                      {"kharaj_shomol", "K"}};
        // The overrides go after the defaults and are set in that order, so for a column named
        // twice the later value wins: {"cod", QVariant()} empties the heading that was first set
        // to 11.
        for (const auto &[column, value] : more) values << qMakePair(column, value);
        for (const auto &[column, value] : values) lines->setValue(column, value);
    }

    EntrySaveInput input(const SplitLines &splits = {}) const {
        EntrySaveInput in;
        // The placement picked in the browser: project P and source 1. The save puts it on the
        // line unless placementChanged is set, and it also decides which credit row supplies the
        // plan and county.
        in.placement = {"P", "project P", "1", "source one", "G7", "company", "contractor"};
        in.splits = splits;
        in.stamp = kStamp;
        return in;
    }

    // Reads the table rather than the cursor, so it shows what was really written. Ordered by ID,
    // the typed line comes first and its splits follow in the order they were saved.
    QList<QSqlRecord> rows() {
        QSqlQuery q(perYear);
        EXPECT_TRUE(q.exec("SELECT * FROM zir_form_sabt_hazina ORDER BY ID"));
        QList<QSqlRecord> all;
        while (q.next()) all << q.record();
        return all;
    }

    std::unique_ptr<db::RecordCursor> lines;
};

TEST_F(ExpenseEntrySaveTest, ALineWithTwoSplitsWritesThreeStampedRowsSharingTheDocument) {
    // The save finds this row by project P and source 1, the placement given by input(). It takes
    // barname and onvan_barname from it, and shahrstan ends up in the line's giranda.
    insert(perYear, "atbar_ablagi",
           {{"proje", "P"}, {"cod_manb", "1"}, {"barname", "T1"}, {"onvan_barname", "plan"}, {"shahrstan", "county"}});
    typeLine();
    // One amount has a thousands separator and the other has none; both must be read as whole
    // numbers, 200000 and 300000. The third split is empty and must add no row.
    const SplitLines splits{{{"12", "heading 12", "200,000", "چك"}, {"13", "heading 13", "300000", "نقدي"}, {}}};

    const EntrySaveResult result = ExpenseEntrySave::save(*lines, input(splits));
    ASSERT_TRUE(result.saved) << result.message.toStdString();
    // Counts the split rows alone, so it is 2 while the table holds 3 rows with the line itself.
    EXPECT_EQ(result.splitRows, 2);

    const QList<QSqlRecord> all = rows();
    ASSERT_EQ(all.size(), 3);
    // Heading, amount and payment type are what a split has of its own, listed here per row: the
    // typed line first, then the two splits.
    const QList<std::tuple<double, qint64, QString>> own{
        {11, 1000000, "نقدي"}, {12, 200000, "چك"}, {13, 300000, "نقدي"}};
    for (int i = 0; i < 3; ++i) {
        const QSqlRecord &r = all[i];
        SCOPED_TRACE(i);
        // The document, placement and payment columns are compared with row 0, so the fixed values
        // checked on row 0 after the loop hold for the split rows too.
        for (const char *shared : {"tarikh", "havala", "t_havale", "riz_fasl", "sharh", "sorat_vazyat", "proje", "manb",
                                   "onvan_manb", "barname", "onvan_barname", "giranda", "gharardad", "sherkat",
                                   "peymankar", "cod_hazine", "sharh_pardakht"})
            EXPECT_EQ(r.value(shared).toString(), all[0].value(shared).toString()) << shared;
        EXPECT_DOUBLE_EQ(r.value("cod").toDouble(), std::get<0>(own[i]));
        EXPECT_EQ(r.value("mablag").toLongLong(), std::get<1>(own[i]));
        EXPECT_EQ(r.value("noe_pardakht").toString(), std::get<2>(own[i]));
        EXPECT_EQ(r.value("user_sabt").toString(), kStamp.user);
        EXPECT_EQ(r.value("date_sabt").toString(), kStamp.date);
        EXPECT_TRUE(r.value("chek").isNull());
    }
    EXPECT_EQ(all[0].value("barname").toString(), "T1");
    EXPECT_EQ(all[0].value("giranda").toString(), "county");
    EXPECT_EQ(all[0].value("gharardad").toString(), "G7"); // the browser's contract fills an empty one
    EXPECT_EQ(all[0].value("sherkat").toString(), "company");
    EXPECT_EQ(all[0].value("kharaj_shomol").toString(), "K");
    // Unlike the shared columns, this one stays with the typed line and is not copied to its
    // splits.
    EXPECT_EQ(all[1].value("kharaj_shomol").toString(), "");
    EXPECT_EQ(all[1].value("sarfasl").toString(), "heading 12");
}

// A split needs both a code and an amount, and the first incomplete one ends the list. With split
// 2 lacking its amount, a complete split 3 is not written either, leaving the line and split 1.
TEST_F(ExpenseEntrySaveTest, OnlyCompleteSplitsInOrderAreWritten) {
    const SplitLine full{"12", "t", "5", "x"};
    const struct {
        const char *name;
        SplitLines splits;
        // Rows in the table after the save, the typed line included: 1 means no split was written,
        // 4 means three were.
        int rows;
    } cases[] = {
        {"split 2 without split 1", {{{}, full, {}}}, 1},
        {"a code without amount", {{{"12", "t", "", "x"}, {}, {}}}, 1},
        {"an amount without code", {{{"", "t", "5", "x"}, {}, {}}}, 1},
        {"split 3 after an incomplete split 2", {{full, {"13", "t", "", "x"}, full}}, 2},
        {"all three", {{full, full, full}}, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The delete goes past the cursor, so the refresh below has to bring the cursor back in
        // step with the empty table before the next line is typed.
        QSqlQuery(perYear).exec("DELETE FROM zir_form_sabt_hazina");
        ASSERT_TRUE(lines->refresh());
        typeLine();
        ASSERT_TRUE(ExpenseEntrySave::save(*lines, input(c.splits)).saved);
        EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), c.rows);
    }
}

// The seventh month of the solar calendar has 30 days, so 96/07/31 does not exist. An empty
// chapter and a null heading share one message.
TEST_F(ExpenseEntrySaveTest, ABadDateOrAMissingChapterOrHeadingRefusesBeforeAnyWrite) {
    const struct {
        Values values;
        QString message;
    } cases[] = {
        {{{"tarikh", "96/07/31"}}, QStringLiteral("روز 31 با اين ماه مطابقت نميكند")},
        {{{"riz_fasl", ""}}, entry_texts::kIncompleteLine},
        {{{"cod", QVariant()}}, entry_texts::kIncompleteLine},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        typeLine(c.values);
        // The split passed here is complete, so the count of 0 below shows that a refused line
        // holds back its splits as well.
        const EntrySaveResult result = ExpenseEntrySave::save(*lines, input({{{"12", "t", "5", "x"}, {}, {}}}));
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 0);
        // A refused line stays open in the cursor; dropping it lets the next case start from a
        // fresh one.
        lines->cancel();
    }
}

// No credit row is inserted for project P and source 1, so the lookup finds nothing. The old plan
// and county must then be cleared, not left over from an earlier placement.
TEST_F(ExpenseEntrySaveTest, WithoutACreditRowThePlanAndCountyAreEmptied) {
    typeLine({{"barname", "OLD"}, {"onvan_barname", "old plan"}, {"giranda", "old county"}});
    ASSERT_TRUE(ExpenseEntrySave::save(*lines, input()).saved);
    const QSqlRecord r = rows().value(0);
    for (const char *column : {"barname", "onvan_barname", "giranda"}) EXPECT_EQ(r.value(column).toString(), "");
}

TEST_F(ExpenseEntrySaveTest, APickedPlacementKeepsTheLinesOwnPlacementForItAndItsSplits) {
    insert(perYear, "atbar_ablagi", {{"proje", "Q"}, {"cod_manb", "2"}, {"barname", "T2"}});
    typeLine({{"proje", "Q"}, {"onvan_proje", "project Q"}, {"manb", "2"}, {"onvan_manb", "source two"}});
    EntrySaveInput in = input({{{"12", "t", "5", "x"}, {}, {}}});
    // With this set, the line's own project Q and source 2 win over the P and 1 in the input. The
    // credit lookup follows them too, hence T2, and the split row gets the same placement.
    in.placementChanged = true;
    ASSERT_TRUE(ExpenseEntrySave::save(*lines, in).saved);
    for (const QSqlRecord &r : rows()) {
        EXPECT_EQ(r.value("proje").toString(), "Q");
        EXPECT_EQ(r.value("manb").toString(), "2");
        EXPECT_EQ(r.value("barname").toString(), "T2");
        EXPECT_EQ(r.value("cod_hazine").toString(), "C7");
        EXPECT_EQ(r.value("sharh_pardakht").toString(), "desc");
    }
}

// Only the contracts of the given project lose their mark, which becomes null rather than 0; the
// row of project Q keeps its 1.
TEST_F(ExpenseEntrySaveTest, TheContractMarksOfTheProjectAreEmptied) {
    insert(contracts, "gharardadha", {{"proje", "P"}, {"chek", 1}});
    insert(contracts, "gharardadha", {{"proje", "Q"}, {"chek", 1}});
    ASSERT_TRUE(ExpenseEntrySave::clearContractMarks(contracts, "P", nullptr));
    EXPECT_TRUE(read(contracts, "gharardadha", "chek", 1).isNull());
    EXPECT_EQ(read(contracts, "gharardadha", "chek", 2).toInt(), 1);
}

namespace {

// The same save with the per-year tables in a file that a second workstation opens too.
class ExpenseEntrySaveOnSharedFileTest : public ExpenseEntrySaveTest {
protected:
    void SetUp() override {
        // Calls the grandparent's SetUp on purpose: the parent's would open a cursor on the
        // connection that is closed and pointed at another database just below.
        ExpenseDatabases::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Qt takes a new database name only before the connection is opened, so it is closed
        // first. The new file starts empty, which is why the tables are created again.
        perYear.close();
        perYear.setDatabaseName(folder.filePath(QStringLiteral("year.sqlite")));
        ASSERT_TRUE(perYear.open());
        ASSERT_TRUE(vartash::testing::createTables(perYear, {"zir_form_sabt_hazina", "atbar_ablagi"}).isEmpty());
        // In this mode readers are not blocked by a writer, but a transaction that has read cannot
        // go on to write once another connection has committed. The waiting test depends on that.
        ASSERT_TRUE(db::ensureJournalMode(perYear, db::JournalMode::WriteAheadLog, nullptr));
        // The retry policy lives outside the fixture, so the old one is kept here and TearDown
        // puts it back for the tests that follow.
        saved = db::writeRetryPolicy();
        db::setWriteRetryPolicy({2, 10});
        lines = std::make_unique<db::RecordCursor>(perYear, QStringLiteral("zir_form_sabt_hazina"));
        lines->setOrderBy({QStringLiteral("ID")});
        ASSERT_TRUE(lines->open());
    }
    void TearDown() override {
        db::setWriteRetryPolicy(saved);
        // The cursor works on the per-year connection and has to go before the base class takes
        // its databases down.
        lines.reset();
        ExpenseEntrySaveTest::TearDown();
    }

    // QTemporaryDir deletes the folder with the database file when the fixture is destroyed, which
    // happens after TearDown.
    QTemporaryDir folder;
    db::WriteRetryPolicy saved;
};

} // namespace

TEST_F(ExpenseEntrySaveOnSharedFileTest, ASaveWaitsForAnotherWorkstationsWriteThenSavesTheLineAndItsSplits) {
    typeLine();
    {
        // The other workstation saves a line of its own while this save waits: a save that read before taking the
        // write lock would now be refused at once, its reads out of date.
        vartash::testing::WriteLockHolder other(
            perYear.databaseName(), std::chrono::milliseconds(300), false,
            QStringLiteral("INSERT INTO zir_form_sabt_hazina (havala) VALUES ('X')"));
        // The lock must be in place before the save starts; otherwise the save could go through
        // without waiting and the test would prove nothing.
        ASSERT_TRUE(other.held());
        const EntrySaveResult result = ExpenseEntrySave::save(*lines, input({{{"12", "t", "5", "x"}, {}, {}}}));
        ASSERT_TRUE(result.saved) << result.message.toStdString();
    }
    // Three rows: the other workstation's X, the typed line and its one split.
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 3);
}

TEST_F(ExpenseEntrySaveOnSharedFileTest, ASaveThatCannotGetTheLockSaysSoAndKeepsTheTypedLineForTheNextTry) {
    // SQLite now waits at most 20 milliseconds for a lock on this connection, while the holder
    // below may keep it for 10 seconds, so the save gives up long before the lock is free.
    ASSERT_TRUE(QSqlQuery(perYear).exec(QStringLiteral("PRAGMA busy_timeout = 20")));
    typeLine();
    {
        vartash::testing::WriteLockHolder other(perYear.databaseName(), std::chrono::seconds(10));
        ASSERT_TRUE(other.held());
        const EntrySaveResult result = ExpenseEntrySave::save(*lines, input({{{"12", "t", "5", "x"}, {}, {}}}));
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, db::databaseBusyText());
        // The failed save leaves the cursor in insert state with its values, so the user can save
        // again without retyping.
        EXPECT_EQ(lines->state(), db::RecordCursor::State::Insert);
        EXPECT_EQ(lines->text(QStringLiteral("havala")), QStringLiteral("H1"));
        EXPECT_EQ(lines->amount(QStringLiteral("mablag")), 1000000);
        EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 0);
    }
    // Saving again once the other workstation is done writes the same typed line.
    const EntrySaveResult again = ExpenseEntrySave::save(*lines, input({{{"12", "t", "5", "x"}, {}, {}}}));
    ASSERT_TRUE(again.saved) << again.message.toStdString();
    // The line and its split, once each: the failed try left nothing behind that the second one
    // would have doubled.
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 2);
}

TEST(NegativeBalanceWarningTest, RowsFollowTheNegativeRemaindersAndTheContractRowsNeedAContract) {
    BalanceCells cells;
    // Edit24 and Edit25 carry the same texts as Edit55 and Edit56, but they stay negative to the
    // end of the test, where no warning is shown. They do not decide on their own whether a row
    // appears.
    for (const auto &[name, text] : QList<QPair<QString, QString>>{
             {"Edit55", "-900"}, {"Edit24", "-900"}, {"Edit56", "-400"}, {"Edit25", "-400"}, {"Edit37", "-5"}})
        cells.set(name, text);
    ExpenseLine line;
    line.chapter = "10100";
    NegativeBalanceWarning w = negativeBalanceWarning(cells, line);
    EXPECT_TRUE(w.shown());
    EXPECT_EQ(w.projectRemaining, "-900");
    EXPECT_EQ(w.chapterRemaining, "-400");
    EXPECT_EQ(w.chapter, "10100");
    EXPECT_EQ(w.contractRemaining, "");
    EXPECT_EQ(w.contractProjectRemaining, "");

    // Edit37 was -5 from the start, yet its row appears only now that the line names a contract.
    line.contract = "G1";
    EXPECT_EQ(negativeBalanceWarning(cells, line).contractRemaining, "-5");

    // Zero and a positive number are not negative, and a text that is no number counts as not
    // negative either, so the warning disappears even with a contract set.
    cells.set("Edit55", "0");
    cells.set("Edit56", "12");
    cells.set("Edit37", "x");
    EXPECT_FALSE(negativeBalanceWarning(cells, line).shown());
}

class TrackingHandOffTest : public ExpenseDatabases {
protected:
    void SetUp() override {
        ExpenseDatabases::SetUp();
        // The counter gives each test its own connection name, since Qt keeps connections in a
        // registry by name. It is static because googletest builds a new fixture object for each
        // test.
        tracking = open(QStringLiteral("entry_tracking_%1").arg(++counter), {"monitor"});
    }
    void TearDown() override {
        // The name is read first because the handle is emptied next. Qt wants no handle left on a
        // connection when removeDatabase is called.
        const QString name = tracking.connectionName();
        tracking = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        ExpenseDatabases::TearDown();
    }
    qint64 row(const Values &values) { return insert(tracking, "monitor", values); }
    QVariant at(const QString &column, qint64 id) {
        QSqlQuery q(tracking);
        // A column name cannot be bound as a value, so it is put into the text in quotes; the id
        // is bound.
        q.prepare(QStringLiteral("SELECT \"%1\" FROM monitor WHERE id = ?").arg(column));
        q.addBindValue(id);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0);
    }
    // An input with every required item present, so a test can clear one item and see the effect
    // of that alone.
    HandOffInput ready(qint64 id) const {
        return {"payee", "G1", "وضعيت", "96", "H1", id, "remark", "source one", "رضايي", "96/07/05", QTime(9, 8, 7)};
    }

    static inline int counter = 0;
    QSqlDatabase tracking;
};

TEST_F(TrackingHandOffTest, MissingItemsAreAllReportedInOrderAndNothingIsWritten) {
    // State "1" is the one a complete input gets approved from, so finding it unchanged at the end
    // shows that the incomplete input stopped the write.
    const qint64 id = row({{"havale", "H1"}, {"etebarat", "1"}});
    const HandOffOutcome outcome = handOff(tracking, HandOffInput{});
    EXPECT_EQ(outcome.kind, HandOffOutcome::Kind::Missing);
    EXPECT_EQ(outcome.messages,
              (QStringList{entry_texts::kMissingPayee, entry_texts::kMissingContract, entry_texts::kMissingDocumentType,
                           entry_texts::kMissingYear, entry_texts::kMissingTrackingRow}));
    // With a single item cleared only its own message comes back, so the list names just what is
    // absent.
    HandOffInput noDocumentType = ready(id);
    noDocumentType.documentType.clear();
    EXPECT_EQ(handOff(tracking, noDocumentType).messages, QStringList{entry_texts::kMissingDocumentType});
    EXPECT_EQ(at("etebarat", id).toString(), "1");
}

// State "2" is reported as already approved, without a message; an empty state and "3" are refused
// with one. In none of these cases is the row touched.
TEST_F(TrackingHandOffTest, TheCreditsStateDecidesWhatIsWritten) {
    const struct {
        const char *state;
        HandOffOutcome::Kind kind;
        QStringList messages;
        const char *stateAfter;
    } cases[] = {
        {"2", HandOffOutcome::Kind::AlreadyApproved, {}, "2"},
        {"", HandOffOutcome::Kind::Refused, {entry_texts::kEnterBeforeApproval}, ""},
        {"3", HandOffOutcome::Kind::Refused, {entry_texts::kEnterBeforeApproval}, "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // An approval would replace "before" with the payee, so this column reveals a write even
        // where the state itself looks unchanged.
        const qint64 id = row({{"havale", "H1"}, {"etebarat", c.state}, {"sherkat", "before"}});
        const HandOffOutcome outcome = handOff(tracking, ready(id));
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.messages, c.messages);
        EXPECT_EQ(at("etebarat", id).toString(), c.stateAfter);
        EXPECT_EQ(at("sherkat", id).toString(), "before");
    }
}

TEST_F(TrackingHandOffTest, ApprovalStampsTheRowWithTheRemittancesLargestNumberPlusOne) {
    row({{"havale", "H1"}, {"radif", 10}});
    row({{"havale", "OTHER"}, {"radif", 50}});
    const qint64 id = row({{"havale", "H1"}, {"radif", 3}, {"etebarat", "1"}, {"vaziyat_gh", "1"}, {"chek", 4}});
    const HandOffOutcome outcome = handOff(tracking, ready(id));
    ASSERT_EQ(outcome.kind, HandOffOutcome::Kind::Approved);
    // The largest radif among the rows of H1 is 10, giving 11. The 50 belongs to another
    // remittance and does not count, and the row's own 3 is replaced.
    EXPECT_EQ(at("radif", id).toInt(), 11);
    // The same date is stored in two forms: date_sabt keeps the short year 96, while date_etebarat
    // gets 1396. The time is padded to two digits, so 9:8:7 becomes 09:08:07.
    const QList<QPair<QString, QString>> expected{
        {"etebarat", "2"},
        {"user_etebarat", "رضايي"},
        {"date_sabt", "96/07/05"},
        {"date_etebarat", "1396/07/05"},
        {"time_etebarat", "09:08:07"},
        {"sherkat", "payee"},
        {"noe_sanad", "وضعيت"},
        {"sal", "96"},
        {"tozihat", "remark"},
        {"t2", "source one"},
        {"gharardad", ""}}; // the row's contract state "1" keeps the contract out
    for (const auto &[column, value] : expected) EXPECT_EQ(at(column, id).toString(), value) << column.toStdString();
    // Approval also empties the mark, which was 4 before.
    EXPECT_TRUE(at("chek", id).isNull());
}

// H'1 has a row of 96, so only that one is returned. H2 has rows of 95 and 94 but none of 96, so
// the year is dropped and both come back.
TEST_F(TrackingHandOffTest, TheRowsOfARemittanceNarrowToTheFiscalYearOnlyWhenThatFindsAny) {
    row({{"havale", "H'1"}, {"sal", "95"}});
    row({{"havale", "H'1"}, {"sal", "96"}});
    row({{"havale", "H2"}, {"sal", "95"}});
    row({{"havale", "H2"}, {"sal", "94"}});
    QString error;
    // The apostrophe would end a quoted SQL text early, so finding the row shows that the number
    // reaches the query unchanged.
    EXPECT_EQ(trackingRowsOfRemittance(tracking, "H'1", "96", &error)->size(), 1);
    EXPECT_EQ(trackingRowsOfRemittance(tracking, "H2", "96", &error)->size(), 2);
    // The number must match as a whole: "H" is the start of the stored ones but equals none.
    // Finding nothing still gives a result, one of size 0.
    EXPECT_EQ(trackingRowsOfRemittance(tracking, "H", "96", &error)->size(), 0);
}

} // namespace
