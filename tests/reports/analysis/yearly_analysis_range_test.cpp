// The yearly analysis adds its figures exactly and writes none that its 18-digit columns cannot hold.
#include "analysis_fixture.h"
#include "reports/analysis/yearly_analysis_rules.h"

using namespace vartash;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

class YearlyAnalysisRange : public AnalysisDatabase {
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
TEST_F(YearlyAnalysisRange, AFigurePastItsColumnIsRefusedAndNothingWritten) {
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
