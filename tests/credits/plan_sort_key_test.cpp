// The plan sort key: the examples users rely on.
#include "common/plan_sort_key.h"

#include "credit_window_fixture.h"

using namespace Qt::StringLiterals;
using namespace vartash;

namespace {

// Compares planSortKey with a table of plans and expected keys; a mismatch names its plan and the
// remaining examples still run.
struct Example {
    QString plan;
    QString key;
};

// 12ض345 becomes 345 followed by 12; with two letters only the first splits.
const Example kExamples[] = {
    {u"12ض345"_s, u"34512"_s}, {u"4ض1"_s, u"14"_s},    {u"12ض3ض4"_s, u"3ض412"_s}, {u"1ض"_s, u"1"_s},
    {u"ض12"_s, u"ض12"_s},      {u"2345"_s, u"2345"_s}, {QString(), QString()},    {u"۱ض2"_s, u"۱ض2"_s},
};

TEST(PlanSortKey, splitsAtTheFirstLetterOnlyWhenTheNumberStartsWithALatinDigit) {
    for (const Example &example : kExamples)
        EXPECT_EQ(planSortKey(example.plan), example.key) << example.plan.toStdString();
}

} // namespace
