// The deduction letters' own choices: paying account, deposit retention and default copies.
#include "cover_fixture.h"
#include "covers/deduction_letters/deduction_letters.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// The code is compared as a whole text: a leading or trailing space or a decimal part, as in 38.5,
// already leads to account 2, and so does an empty code.
TEST(DeductionLetters, OnlyTheFourExactSourceCodesTakeTheFirstAccount) {
    const struct {
        QString code;
        int account;
    } cases[] = {{u"38"_s, 1},   {u"52"_s, 1},  {u"46"_s, 1}, {u"57"_s, 1}, {u" 38"_s, 2},
                 {u"38.5"_s, 2}, {u"38 "_s, 2}, {u""_s, 2},   {u"1"_s, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(DeductionLetters::payingAccountFor(c.code), c.account) << c.code.toStdString();
}

TEST(DeductionLetters, TheTenPercentRetentionWinsAndNoneLeavesTheLetterEmpty) {
    // The ten percent amount is taken if it is above zero, else the five percent one. Null, zero,
    // negative and non-numeric values count as no retention, and then percent and amount are both
    // empty texts, not "0".
    const struct {
        QVariant ten, five;
        QString percent, amount;
    } cases[] = {{500, 250, u"10"_s, u"500"_s},
                 {0, 250, u"5"_s, u"250"_s},
                 {QVariant(), u"abc"_s, u""_s, u""_s},
                 {0, 0, u""_s, u""_s},
                 {-10, -5, u""_s, u""_s}};
    for (const auto &c : cases) {
        const DeductionLetters::Retention r = DeductionLetters::retention(c.ten, c.five);
        EXPECT_EQ(r.percent, c.percent);
        EXPECT_EQ(r.amount, c.amount);
    }
}

TEST(DeductionLetters, DefaultCopies) {
    // The transfer letter's number depends on the cover: two for a contractual one, three for a
    // trust one.
    EXPECT_EQ(DeductionLetters::defaultCopies(CoverKind::Contractual, LetterKind::Transfer), 2);
    EXPECT_EQ(DeductionLetters::defaultCopies(CoverKind::Trust, LetterKind::Transfer), 3);
    EXPECT_EQ(DeductionLetters::defaultCopies(CoverKind::Contractual, LetterKind::PaymentId), 2);
    EXPECT_EQ(DeductionLetters::defaultCopies(CoverKind::Contractual, LetterKind::SalaryPaymentId), 2);
    EXPECT_EQ(DeductionLetters::defaultCopies(CoverKind::Contractual, LetterKind::Deposit), 1);
    for (LetterKind k : {LetterKind::Insurance, LetterKind::Tax, LetterKind::SalaryInsurance})
        EXPECT_EQ(DeductionLetters::defaultCopies(CoverKind::Temporary, k), 3);
}

// A suite of its own is needed because GoogleTest does not let TEST and TEST_F share one suite
// name, and the tests above need no database.
class DeductionLetterSource : public CoverYear {};

TEST_F(DeductionLetterSource, TrustAndTemporaryCoversTakeTheSourceOfTheProjectsFirstCreditRow) {
    // P1 gets two rows, 52 and then 7, so the result shows that the earlier one counts.
    for (const auto &[project, code] :
         {std::pair{u"P1"_s, u"52"_s}, std::pair{u"P1"_s, u"7"_s}, std::pair{u"P2"_s, u"38.5"_s}})
        ASSERT_GT(db::insertRow(db, u"atbar_ablagi"_s, {{u"proje"_s, project}, {u"cod_manb"_s, code}}), 0);
    // P3 has no credit row. That is no error: its code comes back empty and so leads to account 2.
    const struct {
        QString project;
        QString code;
        int account;
    } cases[] = {{u"P1"_s, u"52"_s, 1}, {u"P2"_s, u"38.5"_s, 2}, {u"P3"_s, u""_s, 2}};
    for (const auto &c : cases) {
        const DeductionLetters::SourceCode s = DeductionLetters::projectSourceCode(db, c.project);
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(DeductionLetters::payingAccountFor(s.code), c.account);
    }
}
