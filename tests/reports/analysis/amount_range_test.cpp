// The analysis reports add their figures exactly and write none that their 18-digit columns cannot hold.
#include "analysis_fixture.h"
#include "reports/analysis/expense_codes_rules.h"
#include "reports/analysis/yearly_analysis_rules.h"

using namespace vartash;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

class AnalysisAmountRange : public AnalysisDatabase {
public:
    std::optional<YearlyAnalysisResult> run(const QString &project, QString *error) {
        YearlyAnalysisRequest request;
        request.key = project;
        request.project = project;
        return YearlyAnalysisRules::run(db, db, request, error);
    }
    QString stored() {
        return value(QStringLiteral("SELECT sorat_s || '|' || sorat_j || '|' || sorat_jam || '|' || sum_sum "
                                    "FROM analiz_sanavati"))
            .toString();
    }
};

} // namespace

// Code 70 counts in this year's and earlier years' statements: two amounts of 18 digits fit their columns, their
// sum has 19 and is refused, named, with the row as the last run left it; one digit less is written.
TEST_F(AnalysisAmountRange, AFigurePastItsColumnIsRefusedAndNothingWritten) {
    const qint64 eighteenDigits = 600'000'000'000'000'000;
    line({{"proje", "P1"}, {"cod", 70}, {"mablag", 1000}});
    QString error;
    ASSERT_TRUE(run(QStringLiteral("P1"), &error)) << error.toStdString();
    const QString before = stored();
    EXPECT_EQ(before, QStringLiteral("1000|1000|2000|2000"));

    line({{"proje", "P2"}, {"cod", 70}, {"mablag", eighteenDigits}});
    EXPECT_FALSE(run(QStringLiteral("P2"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("sorat_jam")) && error.contains(QStringLiteral("P2")) &&
                error.contains(QStringLiteral("1,200,000,000,000,000,000")))
        << error.toStdString();
    EXPECT_EQ(stored(), before);

    line({{"proje", "P3"}, {"cod", 70}, {"mablag", eighteenDigits / 10}});
    ASSERT_TRUE(run(QStringLiteral("P3"), &error)) << error.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("60000000000000000|60000000000000000|120000000000000000|120000000000000000"));
}

// The expense codes' representative writes each code's paid total into `jam`: one of 19 digits is refused, named,
// and no code's `jam` changes.
TEST_F(AnalysisAmountRange, ExpenseCodesWriteNoTotalPastItsColumn) {
    const qint64 small = insert("cod_hazine", {{"cod_hazine", "A"}, {"onvan_hazine", "A"}, {"jam", 5}});
    const qint64 large = insert("cod_hazine", {{"cod_hazine", "B"}, {"onvan_hazine", "B"}, {"jam", 5}});
    line({{"cod_hazine", "A"}, {"cod", 1}, {"mablag", 7}, {"proje", "P1"}});
    for (int i = 0; i < 2; ++i)
        line({{"cod_hazine", "B"}, {"cod", 1}, {"mablag", qint64(600'000'000'000'000'000)}, {"proje", "P1"}});
    QString error;
    EXPECT_FALSE(ExpenseCodesRules::representative(db, {}, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("jam")) && error.contains(QStringLiteral("1,200,000,000,000,000,000")))
        << error.toStdString();
    EXPECT_EQ(amountFromVariant(storedIn("cod_hazine", small, "jam")), 5);
    EXPECT_EQ(amountFromVariant(storedIn("cod_hazine", large, "jam")), 5);
}
