// Contract remainders: the work done per contract into the selected lines, the selection and the six options.
#include "analysis_fixture.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/contract_remainders_rules.h"
#include "reports/analysis/contract_remainders_window.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

// Checks the contract remainders report both through its window and by calling its rules directly.
// Expense lines carry a contract number, and a contract's own row adds status, settlement and
// claims. A run sums the work done per contract, stores that sum in jam_gh of the selected lines
// and prints one row per contract, except that the claims option leaves jam_gh alone. The tests
// compare the printed rows with the values stored in the lines, and the last one uses a trigger to
// see which lines were really written.
class ContractRemainders : public AnalysisDatabase {
public:
    qint64 contractLine(const QString &contract, double code, qint64 amount, const QString &plan = "1") {
        return line({{"gharardad", contract}, {"proje", "P"}, {"cod", code}, {"mablag", amount}, {"barname", plan}});
    }
    void contract(const QString &number, const QString &status, const QString &settlement, qint64 claims) {
        insert("gharardadha", {{"garardad", number},
                               {"jam_kol", 1000},
                               {"onvan_vazeyat_proje", status},
                               {"v_gharardad", settlement},
                               {"mizan_motalebat", claims}});
    }
    void run(ContractRemaindersWindow &window, int option) {
        // The button name is built as a temporary byte array that lives until the end of this
        // statement, so its pointer must not be kept for later use. The option number is the
        // number in the object name, as 3 for RadioButton3.
        child<QRadioButton>(window, QStringLiteral("RadioButton%1").arg(option).toLatin1().constData())
            ->setChecked(true);
        click(window, "BitBtn3");
        // The results may be read only after the window is idle again. A failure here ends just
        // this helper, and the calling test carries on with its own checks.
        ASSERT_TRUE(waitIdle(window));
    }
};

} // namespace

TEST_F(ContractRemainders, WorkDoneCountsEveryLineOfTheContractOnceAndIsWrittenIntoTheSelection) {
    // C1 has four lines in two plans, and its work done is 100 + 50 + 20 = 170. The 30 under code
    // 48 is not part of it, while the 20 from plan 2 is, because the sum covers the contract
    // beyond the selected plan.
    const qint64 a = contractLine("C1", 1, 100, "1");
    const qint64 b = contractLine("C1", 134.2, 50, "1");
    const qint64 outside = contractLine("C1", 48, 30, "2");
    const qint64 outsideStatement = contractLine("C1", 134.2, 20, "2"); // outside the plan, still the contract's work
    // C2 has no row in the contracts table and is still printed by option 1.
    const qint64 seventy = contractLine("C2", 70, 40, "1");
    // A line with an empty contract number belongs to no contract, so its jam_gh must stay null in
    // both runs.
    const qint64 none = line({{"gharardad", ""}, {"cod", 1}, {"mablag", 5}, {"barname", "1"}});
    contract("C1", "", "", 0);
    ContractRemaindersWindow window(analysis);
    window.show();
    // The box turns the plan criterion on and Edit1 gives its value, so only lines of plan 1 are
    // selected and written.
    tick(window, "CheckBox2");
    setText(window, "Edit1", "1");
    run(window, 1);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", a, "jam_gh")), 170);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", b, "jam_gh")), 170);
    for (const qint64 id : {outside, outsideStatement})
        EXPECT_TRUE(storedIn("zir_form_sabt_hazina", id, "jam_gh").isNull()) << "outside the plan: summed, not written";
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", seventy, "jam_gh")), 40) << "70 counts once";
    EXPECT_TRUE(storedIn("zir_form_sabt_hazina", none, "jam_gh").isNull());
    // C1 has two selected lines but one printed row, since the report lists contracts and not
    // lines.
    EXPECT_EQ(printedColumn("gharardad"), QStringList({"C1", "C2"}));
    EXPECT_EQ(printedColumn("jam_gh"), QStringList({"170", "40"}));
    EXPECT_EQ(parameter("title"), texts::kTitleAll);
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("شماره گزارش : 15/5")));
    EXPECT_EQ(window.status(), QString());

    // No box: every line with a contract.
    tick(window, "CheckBox2", false);
    // With the criterion off the plan 2 lines are selected as well and receive the same 170 that
    // the first run left out of them.
    run(window, 1);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", outside, "jam_gh")), 170);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", outsideStatement, "jam_gh")), 170);
    EXPECT_TRUE(storedIn("zir_form_sabt_hazina", none, "jam_gh").isNull());
}

TEST_F(ContractRemainders, OptionsSelectByStatusSettlementAndClaims) {
    // Each of the first three contracts has one property that sets it apart, and PLAIN has none,
    // so the list an option prints shows which properties it filters on.
    contractLine("A48", 1, 10);
    contract("A48", texts::kArticle48, "", 0);
    contractLine("PAID", 1, 10);
    contract("PAID", "", texts::kFullyPaid, 0);
    contractLine("CLAIM", 1, 10);
    contract("CLAIM", "", "", 25);
    contractLine("PLAIN", 1, 10);
    contract("PLAIN", "", "", 0);
    ContractRemaindersWindow window(analysis);
    window.show();
    // Option 2 drops the article 48 contract and the one with claims, option 4 drops the fully
    // paid one and the one with claims, and option 6 drops all three. Option 5 is run separately
    // below because it must not write jam_gh. The expected lists are in order of contract number,
    // not of insertion.
    const QList<QPair<int, QStringList>> cases = {{1, {"A48", "CLAIM", "PAID", "PLAIN"}},
                                                  {2, {"PAID", "PLAIN"}},
                                                  {3, {"A48"}},
                                                  {4, {"A48", "PLAIN"}},
                                                  {6, {"PLAIN"}}};
    for (const auto &[option, expected] : cases) {
        run(window, option);
        EXPECT_EQ(printedColumn("gharardad"), expected) << option;
    }
    // The claims list keeps `jam_gh` as it stands.
    QSqlQuery(db).exec("UPDATE zir_form_sabt_hazina SET jam_gh = 7");
    // Every contract here has a single line of 10, so the 7 just stored cannot come from a
    // computed sum.
    run(window, 5);
    EXPECT_EQ(printedColumn("gharardad"), QStringList{"CLAIM"});
    EXPECT_EQ(amount("SELECT MIN(jam_gh) FROM zir_form_sabt_hazina"), 7);
    EXPECT_EQ(parameter("title"), texts::kTitleClaims);
}

TEST_F(ContractRemainders, ADatabaseErrorSaysSoInTheStatusLine) {
    contractLine("C1", 1, 10);
    ContractRemaindersWindow window(analysis);
    window.show();
    // The table is dropped after the window is built and shown, so the error arises in the run
    // itself and not while opening.
    QSqlQuery(db).exec("DROP TABLE zir_form_sabt_hazina");
    // The answer has to be arranged before the run, which reports the error in a message.
    answerMessage();
    run(window, 1);
    EXPECT_EQ(window.status(), texts::kRunFailed);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(printed.empty());
}

// A repeated run writes only the lines that do not hold the work done yet: nothing, a figure below or above it, a
// text. A line that holds it is not written again, and a second run writes nothing at all.
TEST_F(ContractRemainders, OnlyLinesNotHoldingTheWorkDoneAreWritten) {
    // The work done for C1 is 100 + 50 = 150. The three lines under code 48 add nothing to it but
    // belong to the contract, so they must receive it too.
    const qint64 holding = contractLine("C1", 1, 100);
    const qint64 empty = contractLine("C1", 1, 50);
    const qint64 below = contractLine("C1", 48, 30); // outside the statement: not in the work done
    const qint64 above = contractLine("C1", 48, 30);
    const qint64 text = contractLine("C1", 48, 30);
    // C2 already holds its own sum of 7, so it must come back in the result without being written.
    const qint64 otherContract = contractLine("C2", 1, 7);
    QSqlQuery q(db);
    // The line called empty is left out here and keeps a null. The others get the right figure,
    // one below, one above, and a text that is no number.
    for (const auto &[id, stored] :
         QList<QPair<qint64, QVariant>>{{holding, 150}, {below, 149}, {above, 151}, {text, "x"}, {otherContract, 7}}) {
        q.prepare("UPDATE zir_form_sabt_hazina SET jam_gh = ? WHERE ID = ?");
        q.addBindValue(stored);
        q.addBindValue(id);
        ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(q.exec("CREATE TABLE written (line INTEGER)"));
    // SQLite fires this trigger for every row an UPDATE sets jam_gh on, even when the value stays
    // the same, so a needless rewrite is noted too. It is created after the values above are
    // stored, or those updates would be logged as well.
    ASSERT_TRUE(q.exec("CREATE TRIGGER noted AFTER UPDATE OF jam_gh ON zir_form_sabt_hazina "
                       "BEGIN INSERT INTO written VALUES (new.ID); END"));
    const auto writtenLines = [this] {
        QList<qint64> ids;
        QSqlQuery read(db);
        EXPECT_TRUE(read.exec("SELECT line FROM written ORDER BY line"));
        while (read.next()) ids << read.value(0).toLongLong();
        // The log is emptied on reading, so the next call returns only what was written since this
        // one.
        QSqlQuery(db).exec("DELETE FROM written");
        return ids;
    };

    QString error;
    const auto lines = ContractRemaindersRules::run(db, db, {}, {}, &error);
    ASSERT_TRUE(lines) << error.toStdString();
    ASSERT_EQ(lines->size(), 2);
    EXPECT_EQ(lines->at(0).jamGh, 150);
    // The IDs are read in ascending order, which is the order the lines were inserted in.
    EXPECT_EQ(writtenLines(), (QList<qint64>{empty, below, above, text}));
    for (const qint64 id : {holding, empty, below, above, text})
        EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", id, "jam_gh")), 150) << id;

    ASSERT_TRUE(ContractRemaindersRules::run(db, db, {}, {}, &error)) << error.toStdString();
    EXPECT_TRUE(writtenLines().isEmpty());
}
