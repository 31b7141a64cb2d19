// The consolidated review computation: the latest review documents, the contract selection, the debt, and a run
// over a small installation that writes the report columns and hands back one line per contract.
#include "common/bidi_text.h"
#include "consolidated_review_fixture.h"
#include "contracts/review/consolidated_review_rules.h"
#include "contracts/review/consolidated_review_texts.h"

using namespace review_test;
using namespace vartash::contracts;
namespace rt = vartash::contracts::review_texts;

namespace {

// An approved amount of 0 stands for a document nobody has approved yet.
ReviewDocument doc(const QString &type, const QString &finality, const QString &entry, qint64 supervisor,
                   qint64 approved = 0) {
    return {type, finality, entry, supervisor, approved};
}

} // namespace

TEST(LatestReviewDocuments, StatementPrefersTheLastFinalThenTheLastProvisional) {
    // Two entries of the title list are used, since documents may carry the same title in
    // different letters; both must be recognised.
    const QString statement = rt::kStatementTitles.at(0);
    const QString statementPersianYeh = rt::kStatementTitles.at(3);
    struct Case {
        const char *what;
        QList<ReviewDocument> documents;
        std::optional<qint64> supervisor;
    };
    // Finality outranks entry, and entry decides only among documents of the same finality: final
    // entry 1 with 100 beats provisional entry 2 with 200. Entries compare as text, so "9" comes
    // after "10" because its first character is greater, and the expected amount is 9.
    const QList<Case> cases = {
        {"final beats a later provisional",
         {doc(statement, rt::kFinalDocuments.at(0), u"1"_s, 100),
          doc(statement, rt::kProvisionalDocuments.at(0), u"2"_s, 200)},
         100},
        {"only provisional: the last by entry, read out of order",
         {doc(statement, rt::kProvisionalDocuments.at(0), u"1"_s, 100),
          doc(statement, rt::kProvisionalDocuments.at(1), u"3"_s, 300),
          doc(statement, rt::kProvisionalDocuments.at(0), u"2"_s, 200)},
         300},
        {"entries order as text",
         {doc(statement, rt::kFinalDocuments.at(2), u"10"_s, 10), doc(statement, rt::kFinalDocuments.at(3), u"9"_s, 9)},
         9},
        {"the title with Persian yeh counts", {doc(statementPersianYeh, rt::kFinalDocuments.at(1), u"1"_s, 50)}, 50},
        {"other finality texts are not taken", {doc(statement, u"نامعلوم"_s, u"1"_s, 50)}, std::nullopt},
        {"other documents are not statements",
         {doc(rt::kAdjustmentTitles.at(0), rt::kFinalDocuments.at(0), u"1"_s, 50)},
         std::nullopt},
    };
    for (const Case &c : cases) {
        const LatestReviewDocuments latest = latestReviewDocuments(c.documents);
        // Comparing optionals lets one check cover both outcomes: no statement found equals
        // nullopt, and a found one is compared by its supervisor's amount.
        EXPECT_EQ(latest.statement ? std::optional(latest.statement->supervisor) : std::nullopt, c.supervisor)
            << c.what;
    }
}

TEST(LatestReviewDocuments, OtherKindsTakeTheirLastDocumentAndReviewedFallsBackToTheSupervisor) {
    // The second adjustment has no finality and still wins over the final one, because its entry
    // is 3 against 2; unlike statements, these kinds go by entry alone. The currency document has
    // -5 approved, which counts as nothing approved, so its reviewed amount is the supervisor's 7.
    const LatestReviewDocuments latest = latestReviewDocuments({
        doc(rt::kAdjustmentTitles.at(0), rt::kFinalDocuments.at(0), u"2"_s, 20, 15),
        doc(rt::kAdjustmentTitles.at(0), u""_s, u"3"_s, 30, 0),
        doc(rt::kSubsidyTitles.at(1), u""_s, u"1"_s, 40, 35),
        doc(rt::kCurrencyTitles.at(0), u""_s, u"1"_s, 7, -5),
    });
    ASSERT_TRUE(latest.adjustment && latest.subsidy && latest.currency);
    // No material document was given, so that slot stays empty without affecting the others.
    EXPECT_FALSE(latest.material);
    EXPECT_EQ(latest.adjustment->supervisor, 30);
    EXPECT_EQ(latest.adjustment->reviewed(), 30); // nothing approved: the supervisor's amount
    EXPECT_EQ(latest.subsidy->reviewed(), 35);
    EXPECT_EQ(latest.currency->reviewed(), 7);
}

TEST(ReviewDebt, CountsAPairOnlyWhenItsReviewedAmountIsAboveZero) {
    const QVariantMap row = {
        {u"r_last_residegi_s_vaziyat"_s, u"1000"_s},
        {u"r_last_pardakhti"_s, u"400"_s},
        {u"r_last_residegi_tadil"_s, u"0"_s},
        {u"r_last_tadil"_s, u"300"_s},
        {u"r_last_residegi_arz"_s, u"-5"_s},
        {u"r_last_arz"_s, u"2"_s},
        {u"r_last_residegi_tafavot"_s, u"50"_s},
        {u"r_last_tafavot"_s, u"80"_s},
        {u"r_last_hadaf"_s, u"9"_s}, // no reviewed amount at all
    };
    // The first pair gives 1000 - 400 = 600 and the last full pair 50 - 80 = -30, so a pair may
    // lower the debt. The pairs with 0 and -5 reviewed are skipped with their payments, as is the
    // payment that has no reviewed amount, which leaves 570.
    EXPECT_EQ(reviewDebt(row), 600 - 30);
}

TEST_F(ReviewReports, FiltersChooseTheirContractsAndRefuseOpenCombinations) {
    // Three contracts that differ in plan, and partly in county and company, so each filter has
    // its own count. The quotes in O'Neil and P'3 would break a condition that pasted the text
    // into its SQL.
    contract({{u"garardad"_s, u"A"_s},
              {u"barname"_s, u"30146306"_s},
              {u"proje"_s, u"P1"_s},
              {u"onvan_shahrestan"_s, u"اراك"_s},
              {u"onvan_sharkat"_s, u"O'Neil"_s}});
    contract({{u"garardad"_s, u"B"_s},
              {u"barname"_s, u"30508073"_s},
              {u"proje"_s, u"P2"_s},
              {u"onvan_shahrestan"_s, u"ساوه"_s},
              {u"onvan_sharkat"_s, u"شركت ب"_s}});
    contract({{u"garardad"_s, u"C"_s},
              {u"barname"_s, u"999"_s},
              {u"proje"_s, u"P'3"_s},
              {u"onvan_shahrestan"_s, u"اراك"_s},
              {u"onvan_sharkat"_s, u"شركت ب"_s}});
    using Box = ReviewFilter::Box;
    struct Case {
        const char *what;
        ReviewFilter filter;
        // How many contracts the condition must match.
        qint64 chosen; // -1: refused
    };
    // A ticked project decides alone: plan "1" and county "x" match nothing, yet P'3 finds its
    // contract. Without a project, plan with county is refused, while county with company uses the
    // county. Choice 5 takes what the listed plans leave over, here the contract with plan 999.
    const QList<Case> cases = {
        {"default without a plan choice takes every contract", {}, 3},
        {"default first plan", {.planChoice = 0}, 1},
        {"default fifth plan", {.planChoice = 4}, 1},
        {"default provincial: every other plan", {.planChoice = 5}, 1},
        {"default ignores the boxes", {.planChoice = 0, .company = Box{true, u"شركت ب"_s}}, 1},
        {"custom nothing ticked", {.custom = true}, 3},
        {"custom project with a quote, the others ticked too",
         {.custom = true, .plan = Box{true, u"1"_s}, .county = Box{true, u"x"_s}, .project = Box{true, u"P'3"_s}},
         1},
        {"custom plan alone", {.custom = true, .plan = Box{true, u"30508073"_s}}, 1},
        {"custom county alone", {.custom = true, .county = Box{true, u"اراك"_s}}, 2},
        {"custom company with a quote", {.custom = true, .company = Box{true, u"O'Neil"_s}}, 1},
        {"custom county takes precedence over company",
         {.custom = true, .county = Box{true, u"ساوه"_s}, .company = Box{true, u"O'Neil"_s}},
         1},
        {"custom plan and county together",
         {.custom = true, .plan = Box{true, u"1"_s}, .county = Box{true, u"x"_s}},
         -1},
        {"custom ticked but empty", {.custom = true, .plan = Box{true, u""_s}}, -1},
        {"custom company ticked but empty", {.custom = true, .company = Box{true, u""_s}}, -1},
    };
    for (const Case &c : cases) {
        // No condition means the filter was refused. That is different from a condition that
        // restricts nothing, which takes every contract.
        const std::optional<db::Condition> condition = reviewContractCondition(c.filter);
        if (c.chosen < 0) {
            EXPECT_FALSE(condition) << c.what;
            continue;
        }
        // Must stop the test here, since the condition is dereferenced below.
        ASSERT_TRUE(condition) << c.what;
        QString error;
        EXPECT_EQ(db::countRows(contracts, u"gharardadha"_s, *condition, &error), c.chosen)
            << c.what << " " << error.toStdString();
    }
    // The county is matched as a name: typed in other digits or with a joiner, it finds the name stored in Persian
    // digits.
    contract({{u"garardad"_s, u"D"_s}, {u"proje"_s, u"P4"_s}, {u"onvan_shahrestan"_s, u"ناحيه ۲ اروميه"_s}});
    // Contract D joins only after the loop above, whose counts rely on three contracts. One text
    // has a Latin 2, the other an Arabic-Indic 2 and a zero-width non-joiner in place of the
    // space; both must find the stored Persian digit.
    for (const QString &typed : {u"ناحيه 2 اروميه"_s, u"ناحيه"_s + QChar(0x200C) + u" ٢ اروميه"_s}) {
        const std::optional<db::Condition> condition =
            reviewContractCondition({.custom = true, .county = Box{true, typed}});
        ASSERT_TRUE(condition);
        EXPECT_EQ(db::countRows(contracts, u"gharardadha"_s, *condition), 1) << typed.toStdString();
    }
}

// A small installation whose figures can be added up by hand: three contracts in four rows, two
// projects, and credit for project P1 only. The tests start from this state and change it just
// where their case needs it.
class ReviewRun : public ReviewReports {
protected:
    void SetUp() override {
        ReviewReports::SetUp();
        // Q-1 is held in rows of two credit sources; share project P1; Q-3 has no review document.
        q1a = contract({{u"garardad"_s, u"Q-1"_s},
                        {u"proje"_s, u"P1"_s},
                        {u"manb"_s, u"1"_s},
                        {u"m_1peyman"_s, 1000},
                        {u"azafekar"_s, 200},
                        {u"onvan_vazeyat_proje"_s, rt::kStatusProvisionalHandover},
                        {u"t_vazyat"_s, u"1404/05/01"_s}});
        // Same number, project and amounts as the row above, with only the source different.
        // Writing must reach both rows, while printing must show one contract and must not add the
        // two sums of 1000.
        q1b = contract({{u"garardad"_s, u"Q-1"_s},
                        {u"proje"_s, u"P1"_s},
                        {u"manb"_s, u"2"_s},
                        {u"m_1peyman"_s, 1000},
                        {u"azafekar"_s, 200},
                        {u"onvan_vazeyat_proje"_s, rt::kStatusProvisionalHandover},
                        {u"t_vazyat"_s, u"1404/05/01"_s}});
        q2 = contract({{u"garardad"_s, u"Q-2"_s},
                       {u"proje"_s, u"P1"_s},
                       {u"onvan_vazeyat_proje"_s, rt::kStatusTermination},
                       {u"t_vazyat"_s, u"1404/06/02"_s}});
        // Holds report amounts from before the run. They show which columns a run without review
        // documents keeps and which it clears, and whether a stopped run left the row alone.
        q3 = contract({{u"garardad"_s, u"Q-3"_s},
                       {u"proje"_s, u"P2"_s},
                       {u"onvan_vazeyat_proje"_s, u"در حال اجرا"_s},
                       {u"t_vazyat"_s, u"1404/07/03"_s},
                       {u"r_last_nazer_s_vaziyat"_s, 999},
                       {u"r_last_residegi_s_vaziyat"_s, 990},
                       {u"r_last_nazer_tadil"_s, 77},
                       {u"r_last_residegi_tadil"_s, 70}});
        // Sets number, project, code and amount only. A null number makes a line that belongs to
        // the project but to no contract.
        const auto l = [this](const QString &number, const QString &project, double code, qint64 amount) {
            line({{u"gharardad"_s, number}, {u"proje"_s, project}, {u"cod"_s, code}, {u"mablag"_s, amount}});
        };
        l(u"Q-1"_s, u"P1"_s, 1, 1000);
        l(u"Q-1"_s, u"P1"_s, 70, 500);
        l(u"Q-1"_s, u"P1"_s, 3, 200);
        l(u"Q-1"_s, u"P1"_s, 8, 50);
        l(u"Q-1"_s, u"P1"_s, 12, 300);
        l(u"Q-2"_s, u"P1"_s, 174, 40);
        l(QString(), u"P1"_s, 176, 100); // taken off the project's definite expense
        l(QString(), u"P1"_s, 180, 7);   // left out of the project's paid amounts
        credit({{u"proje"_s, u"P1"_s},
                {u"cod_manb"_s, u"1"_s},
                {u"jam_atabr"_s, 5000},
                {u"jam_tajhsis"_s, 4000},
                {u"jam_daryafti"_s, 1000}});
        credit({{u"proje"_s, u"P1"_s}, {u"cod_manb"_s, u"2"_s}, {u"jam_atabr"_s, 3000}});
        const QString statement = rt::kStatementTitles.at(0);
        // The final document with 900 and 800 must win over the later provisional one with 2000.
        document(u"Q-1"_s, statement, rt::kFinalDocuments.at(0), u"1"_s, 900, 800);
        document(u"Q-1"_s, statement, rt::kProvisionalDocuments.at(0), u"2"_s, 2000, 0);
        // Approved is NULL here and 0 in the next document; in both cases the reviewed amount
        // falls back to the supervisor's.
        document(u"Q-1"_s, rt::kAdjustmentTitles.at(0), rt::kProvisionalDocuments.at(0), u"1"_s, 300, QVariant());
        document(u"Q-2"_s, statement, rt::kProvisionalDocuments.at(0), u"1"_s, 60, 0);
    }
    // The default condition restricts nothing, so the run covers all the contracts of the
    // installation.
    ConsolidatedReviewRun run(bool onlyWithCredit = false) {
        return runConsolidatedReview(contracts, year, connections->review(), db::Condition(), onlyWithCredit);
    }
    qint64 q1a = 0, q1b = 0, q2 = 0, q3 = 0;
};

TEST_F(ReviewRun, WritesEveryRowOfAContractAndPrintsItOnce) {
    const ConsolidatedReviewRun result = run();
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Counts database rows, not contracts: Q-1 has two, Q-2 and Q-3 one each.
    EXPECT_EQ(result.rowsWritten, 4);
    for (qint64 id : {q1a, q1b}) {
        EXPECT_EQ(amount(id, u"r_last_nazer_s_vaziyat"_s), 900);
        EXPECT_EQ(amount(id, u"r_last_residegi_s_vaziyat"_s), 800);
        // 1000 under code 1 and 500 under code 70.
        EXPECT_EQ(amount(id, u"r_last_pardakhti"_s), 1500); // 70 once
        EXPECT_EQ(amount(id, u"r_last_nazer_tadil"_s), 300);
        EXPECT_EQ(amount(id, u"r_last_residegi_tadil"_s), 300); // nothing approved: the supervisor's
        EXPECT_EQ(amount(id, u"r_last_tadil"_s), 200);
        // 1000 + 500 + 200 + 50; the 300 under code 12 is not part of it and shows up in the next
        // figure.
        EXPECT_EQ(amount(id, u"r_karkard_peymankar"_s), 1750);
        EXPECT_EQ(amount(id, u"r_bedehi_pish_pardakht"_s), 300);
        // Without a currency document the column must be NULL, so it is checked with isNull(),
        // because amount() would read NULL as 0.
        EXPECT_TRUE(contractColumn(id, u"r_last_nazer_arz"_s).isNull());
        EXPECT_EQ(contractColumn(id, u"r_t_tahvil_movaghat"_s).toString(), u"1404/05/01"_s);
        EXPECT_TRUE(contractColumn(id, u"r_t_khateme_peyman"_s).isNull());
    }
    // The status decides which date column receives t_vazyat: provisional handover fills one,
    // termination the other, and the column not chosen is NULL.
    EXPECT_TRUE(contractColumn(q2, u"r_t_tahvil_movaghat"_s).isNull());
    EXPECT_EQ(contractColumn(q2, u"r_t_khateme_peyman"_s).toString(), u"1404/06/02"_s);
    EXPECT_EQ(amount(q2, u"r_last_arz"_s), 40);
    // Two contracts of one project carry the same project figures.
    for (qint64 id : {q1a, q2}) {
        EXPECT_EQ(amount(id, u"r_hazine_ghati"_s), 1000 + 500 + 200 + 50 - 100);
        // The definite expense of 1650 plus the 300 under code 12. The 40 under code 174 and the 7
        // under code 180 are in neither figure.
        EXPECT_EQ(amount(id, u"r_jam_pardakhti"_s), 1650 + 300);
        // 5000 and 3000 from the project's two credit sources; the second source has no allocation
        // or receipt, so the next two figures come from the first alone.
        EXPECT_EQ(amount(id, u"r_atbar"_s), 8000);
        EXPECT_EQ(amount(id, u"r_takhsis"_s), 4000);
        EXPECT_EQ(amount(id, u"r_daryafti"_s), 1000);
    }
    // A contract without statement documents keeps its stored statement amounts; its other documents are cleared.
    EXPECT_EQ(amount(q3, u"r_last_nazer_s_vaziyat"_s), 999);
    EXPECT_EQ(amount(q3, u"r_last_residegi_s_vaziyat"_s), 990);
    EXPECT_TRUE(contractColumn(q3, u"r_last_nazer_tadil"_s).isNull());
    EXPECT_TRUE(contractColumn(q3, u"r_last_residegi_tadil"_s).isNull());
    // Q-3's status is neither handover nor termination, so its date is not copied.
    EXPECT_TRUE(contractColumn(q3, u"r_t_tahvil_movaghat"_s).isNull());
    EXPECT_EQ(amount(q3, u"r_atbar"_s), 0);

    const report::ReportDataset printed = consolidatedReviewDataset(result.rows);
    // Three lines from four rows, because Q-1's two rows are merged.
    ASSERT_EQ(printed.rowCount(), 3);
    EXPECT_EQ(printed.value(0, u"garardad"_s).toString(), u"Q-1"_s);
    // 1000 + 200 from one row of Q-1; adding both rows would give 2400.
    EXPECT_EQ(printed.value(0, u"jam_peyman"_s).toString(), u"1200"_s);
    EXPECT_EQ(printed.value(0, u"bedehi_residegi"_s).toString(), u"-600"_s); // (800-1500) + (300-200)
    // Credit of 8000 less the 1950 paid in the project.
    EXPECT_EQ(printed.value(0, u"mande_atbar"_s).toString(), u"6050"_s);
    // The 40 paid in currency does not lower this debt, because no currency amount has been
    // reviewed.
    EXPECT_EQ(printed.value(1, u"bedehi_residegi"_s).toString(), u"60"_s); // reviewed 60, no statement paid
    // and prints them, with the debt they make.
    EXPECT_EQ(printed.value(2, u"garardad"_s).toString(), u"Q-3"_s);
    EXPECT_EQ(printed.value(2, u"r_last_nazer_s_vaziyat"_s).toLongLong(), 999);
    // The 990 kept in the row, with no payment against it. The adjustment of 70 was cleared by the
    // run and adds nothing.
    EXPECT_EQ(printed.value(2, u"bedehi_residegi"_s).toString(), u"990"_s);
}

TEST_F(ReviewRun, OnlyWithCreditNarrowsThePrintNotTheWrite) {
    const ConsolidatedReviewRun result = run(true);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // All four rows are still written, Q-3's included; only the returned rows leave out the
    // contract whose project has no credit.
    EXPECT_EQ(result.rowsWritten, 4);
    QStringList numbers;
    for (const QVariantMap &row : result.rows) numbers << row.value(u"garardad"_s).toString();
    EXPECT_EQ(numbers, (QStringList{u"Q-1"_s, u"Q-2"_s}));
    // The next run without the option walks and prints every contract again.
    EXPECT_EQ(run().rows.size(), 3);
}

TEST_F(ReviewRun, AnUnreachableReviewDatabaseWritesNothing) {
    // Dropping the table makes reading the documents fail while the contracts and the year's data
    // still work. The run must report this, not treat it as a review without documents, which
    // would clear the stored amounts.
    ASSERT_TRUE(QSqlQuery(reviewWriter()).exec(u"DROP TABLE asnad"_s));
    const ConsolidatedReviewRun result = run();
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(u"asnad"_s)) << result.error.toStdString();
    // No row of Q-1 was touched, so the run does not write the figures it could have worked out
    // without the documents.
    EXPECT_TRUE(contractColumn(q1a, u"r_last_pardakhti"_s).isNull());
    EXPECT_EQ(amount(q3, u"r_last_nazer_s_vaziyat"_s), 999);
}

// Printed figures near the top of the range: a contract sum, a debt or a remaining credit past 64 bits stops the
// report with the figure and the contract named, and no contract row is written. A contract the print leaves out
// does not stop it.
TEST_F(ReviewRun, APrintedFigurePastSixtyFourBitsStopsTheReportAndWritesNothing) {
    // Fits in 64 bits alone, but two of them make 10,000,000,000,000,000,000, above the maximum of
    // about 9.22 times ten to the 18.
    constexpr qint64 kHalf = 5'000'000'000'000'000'000;
    const auto q3Holds = [this](const QList<QPair<QString, QVariant>> &values) {
        db::updateWhere(contracts, u"gharardadha"_s, values, db::Condition::equals(u"ID"_s, q3));
    };
    // Each case pushes one printed figure of Q-3 past the range and then takes its data back, so
    // the next case fails for its own reason. The figure is the heading expected in the error.
    const struct {
        std::function<void()> make, undo;
        QString figure;
    } cases[] = {
        {[&] {
             q3Holds({{u"m_1peyman2"_s, kHalf}, {u"azafekar3"_s, kHalf}});
         },
         [&] {
             q3Holds({{u"m_1peyman2"_s, QVariant()}, {u"azafekar3"_s, QVariant()}});
         },
         u"مبلغ پيمان و ابلاغ"_s},
        {[&] {
             // Q-3 has no statement document, so this stored amount is kept and enters the debt.
             // The adjustment below has a supervisor's amount of only 1 but the same half
             // approved, and the two reviewed amounts together pass the limit.
             q3Holds({{u"r_last_residegi_s_vaziyat"_s, kHalf}});
             document(u"Q-3"_s, rt::kAdjustmentTitles.at(0), rt::kProvisionalDocuments.at(0), u"1"_s, 1, kHalf);
         },
         [&] {
             q3Holds({{u"r_last_residegi_s_vaziyat"_s, 990}});
             QSqlQuery(reviewWriter()).exec(u"DELETE FROM asnad WHERE gharardad = 'Q-3'"_s);
         },
         u"بدهي"_s},
        {[&] {
             // The remaining credit is credit less payments: minus one half less another half
             // falls below the smallest 64-bit value.
             credit({{u"proje"_s, u"P2"_s}, {u"cod_manb"_s, u"1"_s}, {u"jam_atabr"_s, -kHalf}});
             line({{u"proje"_s, u"P2"_s}, {u"cod"_s, 1}, {u"mablag"_s, kHalf}});
         },
         [&] {
             // Project P2 had no credit or expense lines before this case, so deleting by project
             // restores the starting state. The last check of the test relies on P2 being without
             // credit again.
             QSqlQuery(year).exec(u"DELETE FROM atbar_ablagi WHERE proje = 'P2'"_s);
             QSqlQuery(year).exec(u"DELETE FROM zir_form_sabt_hazina WHERE proje = 'P2'"_s);
         },
         u"مانده از اعتبار"_s},
    };
    for (const auto &c : cases) {
        c.make();
        const ConsolidatedReviewRun result = run();
        EXPECT_TRUE(result.error.contains(c.figure) && result.error.contains(u"Q-3"_s)) << result.error.toStdString();
        EXPECT_TRUE(result.rows.isEmpty());
        // Q-1's own figures are fine, yet its column is still NULL: the figures are checked before
        // the first write, not contract by contract.
        EXPECT_TRUE(contractColumn(q1a, u"r_last_pardakhti"_s).isNull());
        EXPECT_TRUE(contractColumn(q3, u"r_last_pardakhti"_s).isNull());
        // A run that writes would clear this adjustment, so the old 77 shows that the row was left
        // alone.
        EXPECT_EQ(amount(q3, u"r_last_nazer_tadil"_s), 77);
        c.undo();
    }
    // Q-3's project has no credit above 0: with the option it is not printed, and the run goes on.
    q3Holds({{u"m_1peyman2"_s, kHalf}, {u"azafekar3"_s, kHalf}});
    const ConsolidatedReviewRun withCredit = run(true);
    EXPECT_TRUE(withCredit.ok()) << withCredit.error.toStdString();
}

// A written figure past its column stops the report before anything is written, named by the heading the print gives
// it and the contract's line (its project and number); a contract the print leaves out for want of credit is told as
// such.
TEST_F(ReviewRun, AFigurePastItsColumnIsNamedByTheContractsPrintedLine) {
    // Fits in 64 bits but has 19 digits, one more than the 18 the error text names. This reaches
    // the column limit without setting off the 64-bit check.
    constexpr qint64 kPastColumn = 2'000'000'000'000'000'000;
    // Only the supervisor's amount is too large; the approved 5 keeps the reviewed amount and the
    // debt small, so the error can only be about the supervisor's column.
    document(u"Q-3"_s, rt::kAdjustmentTitles.at(0), rt::kProvisionalDocuments.at(0), u"1"_s, kPastColumn, 5);
    // The amount is wrapped in left-to-right marks as in the real message; without them the texts
    // would not compare equal inside the Persian sentence.
    const QString figure = u"آخرين مبلغ تعديل - ناظر (%1) در پروژه «P2» شماره قرارداد «Q-3»"_s.arg(
        leftToRight(u"2,000,000,000,000,000,000"_s));
    // The first text ends right after the contract and the second goes on to say that it has no
    // credit and is not printed, so neither message would pass for the other. Unlike a printed
    // figure past 64 bits, a written one stops the run even for a contract that is not printed.
    for (const auto &[onlyWithCredit, says] :
         {std::pair{false, figure + u". "_s}, std::pair{true, figure + u" كه اعتبار ندارد و چاپ نمي شود. "_s}}) {
        const ConsolidatedReviewRun result = run(onlyWithCredit);
        EXPECT_TRUE(result.error.contains(says)) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(u"18 رقم"_s)) << result.error.toStdString();
        EXPECT_TRUE(contractColumn(q1a, u"r_last_pardakhti"_s).isNull());
        EXPECT_EQ(amount(q3, u"r_last_nazer_tadil"_s), 77);
    }
}

TEST(ReviewPrintedFigures, TheContractSumDebtAndRemainingCreditAreExact) {
    // The three contract amounts reach 12 times ten to the 18 before the additions of -3 and -4
    // bring the sum back to 5, so adding them in plain 64-bit integers would overflow on the way.
    const QVariantMap row = {{u"garardad"_s, u"Q-9"_s},
                             {u"m_1peyman"_s, u"4000000000000000000"_s},
                             {u"m_1peyman2"_s, u"4000000000000000000"_s},
                             {u"m_1peyman3"_s, u"4000000000000000000"_s},
                             {u"azafekar"_s, u"-3000000000000000000"_s},
                             {u"azafekar2"_s, u"-4000000000000000000"_s},
                             {u"r_last_residegi_s_vaziyat"_s, u"9000000000000000000"_s},
                             {u"r_last_pardakhti"_s, u"-9000000000000000000"_s},
                             {u"r_atbar"_s, u"-9000000000000000000"_s},
                             {u"r_jam_pardakhti"_s, u"-9000000000000000000"_s}};
    // 9 less -9 is 18 times ten to the 18, which no 64-bit integer holds; reviewDebt() therefore
    // returns a wide amount and leaves the range check to reviewPrintedFigures().
    EXPECT_EQ(reviewDebt(row), WideAmount(9'000'000'000'000'000'000) * 2);
    const ReviewPrintedFigures f = reviewPrintedFigures(row);
    EXPECT_TRUE(f.error.contains(u"بدهي"_s) && f.error.contains(u"Q-9"_s)) << f.error.toStdString();
    QVariantMap fits = row;
    // Without a reviewed amount the statement pair no longer counts, so its large negative payment
    // drops out as well and the debt becomes 0.
    fits.remove(u"r_last_residegi_s_vaziyat"_s);
    const ReviewPrintedFigures g = reviewPrintedFigures(fits);
    ASSERT_TRUE(g.ok()) << g.error.toStdString();
    EXPECT_EQ(g.contractSum, 5'000'000'000'000'000'000); // the middle sum passes 64 bits, the whole does not
    EXPECT_EQ(g.debt, 0);
    // Credit and payments are both -9 times ten to the 18, and their difference is exactly 0.
    EXPECT_EQ(g.remainingCredit, 0);
}
