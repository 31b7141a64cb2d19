// Which credit rows a sort-key refresh rewrites: the credit windows and the reports decide it with this one rule.
#include "common/plan_sort_key.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vartash;

namespace {

struct Stored {
    QString barname;
    QVariant stored;
    std::optional<QString> written;
};

TEST(PlanSortKeyToStore, WritesOnlyAMissingOrStaleKey) {
    const Stored cases[] = {
        {u"12ض34"_s, QVariant(), u"3412"_s},   // never stored
        {u"12ض34"_s, u"1234"_s, u"3412"_s},    // stale
        {u"12ض34"_s, u"3412"_s, std::nullopt}, // holds: a repeated refresh writes nothing
        {u"12ض34"_s, 3412, std::nullopt},      // stored as a number by another workstation
        {QString(), QVariant(), QString()},    // an empty plan number still gets its empty key
        {QString(), u""_s, std::nullopt},
        {u"ض12"_s, u"ض12"_s, std::nullopt},                            // a number that is its own key
        {u"ض12"_s, QVariant(QMetaType(QMetaType::QString)), u"ض12"_s}, // a null text is missing, not empty
    };
    for (const Stored &c : cases)
        EXPECT_EQ(planSortKeyToStore(c.barname, c.stored), c.written)
            << c.barname.toStdString() << " / " << c.stored.toString().toStdString();
}

} // namespace
