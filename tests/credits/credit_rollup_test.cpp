/*
 * Checks that rolling up credits sums the project rows of atbar_ablagi into the plan rows of
 * sabt_takhsis, one plan row per pair of barname and cod_manb. The tests seed both tables through
 * the fixture's database, run the roll-up and read the rows back, so the tables are the only state
 * a test and the roll-up share. They cover the sums, the appending of plan rows, the exact
 * comparison of pairs, the optional clean-up and the refusal of sums too large for a column. A
 * refused run must report an error and leave both tables as they were.
 */
#include "credits/credit_rollup.h"

#include "credits/credit_texts.h"
#include "credits/project_agreement/agreement_lookups.h"
#include "credits_db.h"
#include "sums_in_any_order.h"

using namespace Qt::StringLiterals;
using namespace vartash;
using credits_test::Values;
using vartash::testing::everyOrder;
using vartash::testing::SumInAnyOrder;
using vartash::testing::sumsInAnyOrder;

namespace {

class RollUp : public credits_test::CreditsDb {
protected:
    // Builds a new CreditRollUp for each call, so what a second run finds comes from the tables
    // and not from the object. The default step leaves rows without keys in place.
    credits::RollUpOutcome run(credits::CreditRollUp::Steps steps = credits::CreditRollUp::RollUpOnly) {
        return credits::CreditRollUp(db).run(steps);
    }
    // Every stored value of both tables with its storage class, to show that a refused roll-up changed nothing.
    QStringList stored() {
        QStringList out;
        for (const QString &table : {u"atbar_ablagi"_s, u"sabt_takhsis"_s})
            for (const QSqlRecord &row : rows(table)) {
                QStringList values;
                // The type name goes in front of the value, so an amount rewritten from text to a
                // number shows as a change even when both read the same, such as a text 5 and an
                // integer 5.
                for (int i = 0; i < row.count(); ++i)
                    values << QString::fromLatin1(row.value(i).typeName()) + u':' + row.value(i).toString();
                out << table + u' ' + values.join(u'|');
            }
        return out;
    }
    // Expects exactly one row for the pair, so a duplicate plan row fails here too. When none is
    // found, value(0) gives an empty record instead of reading past the list, and the test goes on
    // with the failure noted.
    QSqlRecord planRow(const QString &plan, const QString &source) {
        const auto found = rows(u"sabt_takhsis"_s, u"barname = ? AND cod_manb = ?"_s, {plan, source});
        EXPECT_EQ(found.size(), 1) << plan.toStdString() << "/" << source.toStdString();
        return found.value(0);
    }
};

TEST_F(RollUp, sumsEachPairsProjectsSlotBySlotWithoutTheNotes) {
    // Pair 12 and 3 gets atbar1 100 + 250 = 350, takhsis4 70 + 30 = 100, and daryafti10 5 from the
    // first project alone.
    project(u"1"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 100}, {u"takhsis4"_s, 70}, {u"daryafti10"_s, 5}});
    project(u"2"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 250}, {u"takhsis4"_s, 30}});
    // Notes count in the project's own credit total, never in the plan's.
    project(u"3"_s, u"12"_s, u"4"_s,
            {{u"atbar2"_s, 600}, {u"atbar9"_s, 400}, {u"tozihat"_s, u"500"_s}, {u"jam_atabr"_s, 1500}});
    // The 9 already stored must be replaced, not added to: the sum expected below is 350, not 359.
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"atbar1"_s, 9}});
    // This plan row has no project behind it, and its amounts start above zero so that the reset
    // can be seen.
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"77"_s},
                               {u"cod_manb"_s, u"3"_s},
                               {u"atbar5"_s, 40},
                               {u"jam_atabr"_s, 40},
                               {u"jam_daryafti"_s, 8}});

    const credits::RollUpOutcome done = run();
    ASSERT_TRUE(done.ok()) << done.error.toStdString();
    // Only the pair 12 and 4 lacks a plan row, so one is appended; all three plan rows are then
    // written, including the one without projects.
    EXPECT_EQ(done.planRowsAppended, 1);
    EXPECT_EQ(done.planRowsWritten, 3);

    const QSqlRecord a = planRow(u"12"_s, u"3"_s);
    EXPECT_EQ(a.value(u"atbar1"_s).toLongLong(), 350);
    EXPECT_EQ(a.value(u"takhsis4"_s).toLongLong(), 100);
    EXPECT_EQ(a.value(u"daryafti10"_s).toLongLong(), 5);
    EXPECT_EQ(a.value(u"jam_atabr"_s).toLongLong(), 350);
    EXPECT_EQ(a.value(u"jam_tajhsis"_s).toLongLong(), 100);
    EXPECT_EQ(a.value(u"jam_daryafti"_s).toLongLong(), 5);

    const QSqlRecord b = planRow(u"12"_s, u"4"_s);
    // 600 + 400 from the slots, without the 500 in tozihat. The project's own total must stay at
    // 1500 after the run.
    EXPECT_EQ(b.value(u"jam_atabr"_s).toLongLong(), 1000);
    EXPECT_EQ(rows(u"atbar_ablagi"_s, u"proje = '3'"_s).value(0).value(u"jam_atabr"_s).toLongLong(), 1500);

    // A plan row whose pair has no projects is set to zero in all 33 columns.
    const QSqlRecord empty = planRow(u"77"_s, u"3"_s);
    // Compared as text, because toLongLong would also read NULL as 0 and hide a column that was
    // left unwritten.
    for (const QString &stem : {u"atbar"_s, u"takhsis"_s, u"daryafti"_s})
        for (int slot = 1; slot <= 10; ++slot)
            EXPECT_EQ(empty.value(stem + QString::number(slot)).toString(), u"0"_s) << stem.toStdString() << slot;
    for (const QString &total : {u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s})
        EXPECT_EQ(empty.value(total).toString(), u"0"_s);
}

TEST_F(RollUp, appendsOnePlanRowPerMissingPairWithTheFirstProjectsCodesAndTitles) {
    project(u"1"_s, u"12"_s, u"3"_s,
            {{u"onvan_barname"_s, u"طرح اول"_s}, {u"onvan_manb"_s, u"ملی"_s}, {u"atbar3"_s, 10}});
    // The same pair under other titles, so the appended row shows which project its titles were
    // taken from.
    project(u"2"_s, u"12"_s, u"3"_s, {{u"onvan_barname"_s, u"عنوان دیگر"_s}, {u"onvan_manb"_s, u"دیگر"_s}});
    // An existing plan row keeps its titles.
    project(u"3"_s, u"15"_s, u"3"_s, {{u"onvan_barname"_s, u"تازه"_s}});
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"15"_s},
                               {u"cod_manb"_s, u"3"_s},
                               {u"onvan_barname"_s, u"قدیم"_s},
                               {u"tozihat"_s, 7},
                               {u"user_sabt"_s, u"x"_s}});

    ASSERT_TRUE(run().ok());
    const QSqlRecord appended = planRow(u"12"_s, u"3"_s);
    EXPECT_EQ(appended.value(u"onvan_barname"_s).toString(), u"طرح اول"_s);
    EXPECT_EQ(appended.value(u"onvan_manb"_s).toString(), u"ملی"_s);
    EXPECT_EQ(appended.value(u"jam_atabr"_s).toLongLong(), 10);
    EXPECT_TRUE(appended.value(u"user_sabt"_s).isNull());
    const QSqlRecord kept = planRow(u"15"_s, u"3"_s);
    EXPECT_EQ(kept.value(u"onvan_barname"_s).toString(), u"قدیم"_s);
    EXPECT_EQ(kept.value(u"tozihat"_s).toLongLong(), 7);
    EXPECT_EQ(kept.value(u"user_sabt"_s).toString(), u"x"_s);

    // A second run finds every pair planned.
    const credits::RollUpOutcome again = run();
    // Both pairs have their plan row after the first run; appending again would leave more than
    // the two rows counted next.
    EXPECT_EQ(again.planRowsAppended, 0);
    EXPECT_EQ(count(u"sabt_takhsis"_s), 2);
}

// Each project's amount is a different power of two, so a sum shows exactly which projects went
// into it.
TEST_F(RollUp, pairsCompareExactlyAndAMissingPartIsAPairOfItsOwn) {
    project(u"1"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 1}});
    // A trailing space makes another pair, and so do the Arabic and Persian forms of yeh in the
    // next two rows.
    project(u"2"_s, u"12 "_s, u"3"_s, {{u"atbar1"_s, 2}});
    project(u"3"_s, u"ي12"_s, u"3"_s, {{u"atbar1"_s, 4}});
    project(u"4"_s, u"ی12"_s, u"3"_s, {{u"atbar1"_s, 8}});
    // Without cod_manb the source is NULL. This project and the next must share one plan row, 16 +
    // 32 = 48.
    insert(u"atbar_ablagi"_s, {{u"proje"_s, u"5"_s}, {u"barname"_s, u"12"_s}, {u"atbar1"_s, 16}});
    insert(u"atbar_ablagi"_s, {{u"proje"_s, u"6"_s}, {u"barname"_s, u"12"_s}, {u"atbar1"_s, 32}});

    ASSERT_TRUE(run().ok());
    // The second run matters for the NULL source: in SQL, = does not match NULL to NULL, so a
    // lookup written that way would append a sixth plan row here.
    ASSERT_TRUE(run().ok());
    const auto plans = rows(u"sabt_takhsis"_s);
    ASSERT_EQ(plans.size(), 5);
    // toString gives an empty text for NULL, so NULL gets its own mark in the key to stay apart
    // from an empty source.
    QMap<QString, qint64> byPair;
    for (const QSqlRecord &plan : plans)
        byPair.insert(plan.value(u"barname"_s).toString() + u'|' +
                          (plan.value(u"cod_manb"_s).isNull() ? u"<null>"_s : plan.value(u"cod_manb"_s).toString()),
                      plan.value(u"jam_atabr"_s).toLongLong());
    EXPECT_EQ(byPair.value(u"12|3"_s), 1);
    EXPECT_EQ(byPair.value(u"12 |3"_s), 2);
    EXPECT_EQ(byPair.value(u"ي12|3"_s), 4);
    EXPECT_EQ(byPair.value(u"ی12|3"_s), 8);
    EXPECT_EQ(byPair.value(u"12|<null>"_s), 48);
}

TEST_F(RollUp, cleanUpRemovesRowsWithoutKeysOnlyWhenAsked) {
    // This row has no proje, yet the plain run still counts it: 900 + 100 = 1000.
    insert(u"atbar_ablagi"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"atbar1"_s, 900}});
    project(u"1"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 100}});
    insert(u"sabt_takhsis"_s, {{u"cod_manb"_s, u"3"_s}});

    ASSERT_TRUE(run().ok());
    EXPECT_EQ(count(u"atbar_ablagi"_s), 2);
    EXPECT_EQ(planRow(u"12"_s, u"3"_s).value(u"atbar1"_s).toLongLong(), 1000);

    // The clean-up has to come before the summing: with the row of 900 gone, the same plan row
    // drops from 1000 to 100.
    const credits::RollUpOutcome done = run(credits::CreditRollUp::CleanUpFirst);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.projectRowsRemoved, 1);
    EXPECT_EQ(done.planRowsRemoved, 1);
    EXPECT_EQ(count(u"atbar_ablagi"_s), 1);
    EXPECT_EQ(count(u"sabt_takhsis"_s), 1);
    EXPECT_EQ(planRow(u"12"_s, u"3"_s).value(u"atbar1"_s).toLongLong(), 100);
}

TEST_F(RollUp, aFailureLeavesEveryRowAsItWas) {
    project(u"1"_s, u"12"_s, u"3"_s, {{u"atbar1"_s, 100}});
    // Pair 99 and 3 has no plan row yet, so the trigger can only fire once the roll-up has
    // appended one and goes on to update it.
    project(u"2"_s, u"99"_s, u"3"_s, {{u"atbar1"_s, 5}});
    insert(u"atbar_ablagi"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}});
    insert(u"sabt_takhsis"_s, {{u"barname"_s, u"12"_s}, {u"cod_manb"_s, u"3"_s}, {u"atbar1"_s, 1}});
    QSqlQuery trigger(db);
    ASSERT_TRUE(trigger.exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON sabt_takhsis WHEN NEW.barname = '99' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));

    const credits::RollUpOutcome done = run(credits::CreditRollUp::CleanUpFirst);
    EXPECT_FALSE(done.ok());
    EXPECT_TRUE(done.error.contains(u"refused"_s)) << done.error.toStdString();
    // Three rows again means that the clean-up's removal of the row without proje did not outlast
    // the failure.
    EXPECT_EQ(count(u"atbar_ablagi"_s), 3);
    // The plan row appended for 99 must be gone as well, and the old row must still hold 1, not
    // 100.
    EXPECT_EQ(count(u"sabt_takhsis"_s), 1);
    EXPECT_EQ(planRow(u"12"_s, u"3"_s).value(u"atbar1"_s).toLongLong(), 1);
}

// Every stored amount is read as stored amounts are read everywhere: a text with separators or Persian digits as its
// number, a fraction, a word or a figure past 64 bits as 0. Only whole numbers are summed.
TEST_F(RollUp, readsEveryStoredAmountAsItsWholeNumber) {
    project(u"1"_s, u"12"_s, u"3"_s,
            {{u"atbar1"_s, 0.6},
             {u"atbar2"_s, u"1,000"_s},
             {u"atbar3"_s, u"۱۲۳"_s},
             {u"atbar4"_s, 1e20},
             {u"takhsis1"_s, u"x"_s},
             {u"daryafti1"_s, u" 42 "_s}});
    // Added to the first project's amounts this gives 0 + 7, 1000 + 5 = 1005, 123 + 7 = 130, 0 + 9
    // and 0 + 2. The 7 in atbar3 is an Arabic-Indic digit, while the first project's digits are
    // Persian.
    project(u"2"_s, u"12"_s, u"3"_s,
            {{u"atbar1"_s, 7}, {u"atbar2"_s, 5}, {u"atbar3"_s, u"٧"_s}, {u"atbar4"_s, 9}, {u"takhsis1"_s, 2}});

    const credits::RollUpOutcome done = run();
    ASSERT_TRUE(done.ok()) << done.error.toStdString();
    const QSqlRecord plan = planRow(u"12"_s, u"3"_s);
    // jam_atabr is 7 + 1005 + 130 + 9 = 1151, a sum of amounts already read as whole numbers, so
    // the 0.6 leaves no trace in it.
    const QList<QPair<QString, qint64>> expected{
        {u"atbar1"_s, 7},     {u"atbar2"_s, 1005},    {u"atbar3"_s, 130},    {u"atbar4"_s, 9},       {u"takhsis1"_s, 2},
        {u"daryafti1"_s, 42}, {u"jam_atabr"_s, 1151}, {u"jam_tajhsis"_s, 2}, {u"jam_daryafti"_s, 42}};
    for (const auto &[column, sum] : expected)
        EXPECT_EQ(plan.value(column).toString(), QString::number(sum)) << column.toStdString();
}

// A slot sum or a total past the column's 18 digits (or past 64 bits on the way) is refused naming the figure, the
// plan and the source, and nothing is written: not the clean-up, not an appended plan row, not another pair's sums.
TEST_F(RollUp, aSumPastTheColumnIsRefusedByNameAndNothingIsWritten) {
    // The first three cases come to 1,000,000,000,000,000,000, one more than 18 digits can hold:
    // in one slot, in a slot with a text amount, and only in the total of two slots that fit on
    // their own. In the last case each amount fits 64 bits, but their sum of 10 quintillion passes
    // the limit of about 9.22 quintillion.
    const struct {
        const char *what;
        Values first, second;
        QString named; // the figure the message names
    } cases[] = {
        {"slot",
         {{u"atbar3"_s, Q_INT64_C(600000000000000000)}},
         {{u"atbar3"_s, Q_INT64_C(400000000000000000)}},
         u"جمع اعتبار فصل 10300"_s},
        {"text slot",
         {{u"takhsis10"_s, u"999,999,999,999,999,999"_s}},
         {{u"takhsis10"_s, 1}},
         u"جمع تخصيص فصل 70200"_s},
        {"total",
         {{u"daryafti1"_s, Q_INT64_C(500000000000000000)}},
         {{u"daryafti2"_s, Q_INT64_C(500000000000000000)}},
         u"جمع کل دريافتي"_s},
        {"64 bits",
         {{u"atbar1"_s, Q_INT64_C(5000000000000000000)}},
         {{u"atbar1"_s, Q_INT64_C(5000000000000000000)}},
         u"جمع اعتبار فصل 10100"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so rows left by the case before would change the sums.
        QSqlQuery clear(db);
        ASSERT_TRUE(clear.exec(u"DELETE FROM atbar_ablagi"_s) && clear.exec(u"DELETE FROM sabt_takhsis"_s));
        // This pair could be rolled up without trouble: its plan row would go from 1 to 5, which
        // would betray sums written before the refusal.
        project(u"1"_s, u"10"_s, u"3"_s, {{u"atbar1"_s, 5}});
        insert(u"sabt_takhsis"_s, {{u"barname"_s, u"10"_s}, {u"cod_manb"_s, u"3"_s}, {u"atbar1"_s, 1}});
        insert(u"sabt_takhsis"_s, {{u"cod_manb"_s, u"3"_s}}); // the clean-up would remove it
        insert(u"atbar_ablagi"_s, {{u"barname"_s, u"10"_s}}); // and this one
        project(u"2"_s, u"12"_s, u"3"_s, c.first);            // a pair without a plan row yet
        project(u"3"_s, u"12"_s, u"3"_s, c.second);
        const QStringList before = stored();

        const credits::RollUpOutcome done = run(credits::CreditRollUp::CleanUpFirst);
        EXPECT_FALSE(done.ok());
        // The message must open with the figure, which tells a slot from a total; the plan, the
        // source and the digit limit may stand anywhere in it.
        EXPECT_TRUE(done.error.startsWith(c.named)) << done.error.toStdString();
        for (const QString &part : {u"«12»"_s, u"«3»"_s, u"18 رقم"_s})
            EXPECT_TRUE(done.error.contains(part)) << done.error.toStdString();
        EXPECT_EQ(stored(), before);
    }
}

// The slot sums of a pair's projects, and the distributed totals the agreement window shows for the pair, come to
// the same figure in every order of the project rows: written or shown when it fits the column, refused by name when
// it does not, never decided by the row on which a sum passes 64 bits.
TEST_F(RollUp, aPairsSumsAreTheSameInEveryOrderOfItsProjectRows) {
    // Order matters to a running 64-bit sum: 9, 9 and -9 quintillion pass the limit on the second
    // term, while 9, -9 and 9 do not, although both end at 9.
    for (const SumInAnyOrder &c : sumsInAnyOrder())
        for (const QList<qint64> &order : everyOrder(c.terms)) {
            QStringList terms;
            for (qint64 term : order) terms << QString::number(term);
            SCOPED_TRACE(u"%1: %2"_s.arg(QLatin1String(c.what), terms.join(u' ')).toStdString());
            QSqlQuery clear(db);
            ASSERT_TRUE(clear.exec(u"DELETE FROM atbar_ablagi"_s) && clear.exec(u"DELETE FROM sabt_takhsis"_s));
            // Slots and totals get the same term, so the agreement totals and the roll-up are
            // checked against one expected sum.
            for (qsizetype i = 0; i < order.size(); ++i)
                project(QString::number(i + 1), u"12"_s, u"3"_s,
                        {{u"atbar1"_s, order[i]},
                         {u"takhsis5"_s, order[i]},
                         {u"daryafti10"_s, order[i]},
                         {u"jam_atabr"_s, order[i]},
                         {u"jam_tajhsis"_s, order[i]},
                         {u"jam_daryafti"_s, order[i]}});
            const bool fits = fitsAmountColumn(c.sum);

            QString error;
            // Asked for before the roll-up, while sabt_takhsis is still empty, so the totals
            // cannot come from a plan row.
            const auto shown = credits::AgreementLookups(db).distributedTotals(u"12"_s, u"3"_s, &error);
            const credits::RollUpOutcome done = run();
            if (!fits) {
                EXPECT_FALSE(shown);
                EXPECT_TRUE(error.startsWith(u"جمع کل اعتبار پروژه هاي توزيع شده طرح «12» منبع «3» از 18 رقم"_s))
                    << error.toStdString();
                EXPECT_FALSE(done.ok());
                // All three filled slots are too large here, and the credit slot is the one named.
                EXPECT_TRUE(done.error.startsWith(u"جمع اعتبار فصل 10100 پروژه هاي طرح «12» منبع «3» از 18 رقم"_s))
                    << done.error.toStdString();
                EXPECT_EQ(count(u"sabt_takhsis"_s), 0);
                // shown holds no value in this branch, so the checks below must not read it.
                continue;
            }
            // Narrowed only after the fit check: a sum within 18 digits also fits 64 bits.
            const qint64 sum = qint64(c.sum);
            ASSERT_TRUE(shown) << error.toStdString();
            EXPECT_EQ(*shown, (std::array<qint64, 3>{sum, sum, sum}));
            ASSERT_TRUE(done.ok()) << done.error.toStdString();
            const QSqlRecord plan = planRow(u"12"_s, u"3"_s);
            // One slot of each kind is filled, so each total must equal its slot.
            for (const QString &column :
                 {u"atbar1"_s, u"takhsis5"_s, u"daryafti10"_s, u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s})
                EXPECT_EQ(plan.value(column).toLongLong(), sum) << column.toStdString();
        }
}

} // namespace
