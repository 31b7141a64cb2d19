// The plan sort key: the examples users rely on, stored on both credit tables, and the order it gives.
#include "common/plan_sort_key.h"
#include "credits/title_refresh/plan_sort_keys.h"

#include "credit_window_fixture.h"

using namespace Qt::StringLiterals;
using namespace vartash;

namespace {

struct Example {
    QString plan;
    QString key;
};

const Example kExamples[] = {
    {u"12ض345"_s, u"34512"_s}, {u"4ض1"_s, u"14"_s},    {u"12ض3ض4"_s, u"3ض412"_s}, {u"1ض"_s, u"1"_s},
    {u"ض12"_s, u"ض12"_s},      {u"2345"_s, u"2345"_s}, {QString(), QString()},    {u"۱ض2"_s, u"۱ض2"_s},
};

TEST(PlanSortKey, splitsAtTheFirstLetterOnlyWhenTheNumberStartsWithALatinDigit) {
    for (const Example &example : kExamples)
        EXPECT_EQ(planSortKey(example.plan), example.key) << example.plan.toStdString();
}

class StoredSortKeys : public credits_test::CreditWindows {};

TEST_F(StoredSortKeys, everyRowOfBothTablesGetsItsKeyAndPlansThenOrderByIt) {
    for (const Example &example : kExamples) {
        insert(u"sabt_takhsis"_s, {{u"barname"_s, example.plan}, {u"sort"_s, u"stale"_s}});
        project(u"1"_s, example.plan, u"3"_s);
    }
    // The hidden window's two commands, as the reports fire them.
    ASSERT_TRUE(registry->runCommand(credits::kSortKeysName, u"Button2"_s));
    ASSERT_TRUE(registry->runCommand(credits::kSortKeysName, u"Button3"_s));
    for (const QString &table : {u"sabt_takhsis"_s, u"atbar_ablagi"_s}) {
        const auto stored = rows(table);
        ASSERT_EQ(stored.size(), qsizetype(std::size(kExamples)));
        for (int i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i].value(u"sort"_s).toString(), kExamples[i].key) << table.toStdString() << i;
    }

    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"1ض3"_s}});
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"2ض1"_s}});
    QString error;
    ASSERT_TRUE(credits::storePlanSortKeys(db, credits::SortKeyTable::PlanRows, &error)) << error.toStdString();
    QSqlQuery ordered(db);
    ASSERT_TRUE(ordered.exec(u"SELECT barname FROM sabt_takhsis WHERE barname IN ('1ض3', '2ض1') ORDER BY sort"_s));
    QStringList order;
    while (ordered.next()) order << ordered.value(0).toString();
    EXPECT_EQ(order, (QStringList{u"2ض1"_s, u"1ض3"_s}));
}

TEST_F(StoredSortKeys, aFailedRunKeepsEveryOldKey) {
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"1ض2"_s}, {u"sort"_s, u"old"_s}});
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"3ض4"_s}, {u"sort"_s, u"old"_s}});
    QSqlQuery trigger(db);
    ASSERT_TRUE(trigger.exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON sabt_takhsis WHEN NEW.barname = '3ض4' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    QString error;
    EXPECT_FALSE(credits::storePlanSortKeys(db, credits::SortKeyTable::PlanRows, &error));
    EXPECT_TRUE(error.contains(u"refused"_s)) << error.toStdString();
    for (const QSqlRecord &row : rows(u"sabt_takhsis"_s)) EXPECT_EQ(row.value(u"sort"_s).toString(), u"old"_s);
}

} // namespace
