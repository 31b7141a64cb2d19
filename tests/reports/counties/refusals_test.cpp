// A report whose figures cannot be kept names every refused key in its own words (plan and source, source, group,
// county, the totals line), in the order its print lists them, and no table or column of the database; a run
// refused before writing leaves every table as it was.
#include "counties_fixture.h"
#include "reports/absorption/plan_sources_by_chapter_rules.h"
#include "reports/absorption/plans_in_all_sources_rules.h"
#include "reports/absorption/source_representative_rules.h"
#include "reports/counties/balance_by_chapter_rules.h"
#include "reports/counties/group_absorption_rules.h"
#include "reports/counties/monthly_absorption_rules.h"

#include <QRegularExpression>

#include <functional>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Fits a signed 64-bit number, whose limit is 9,223,372,036,854,775,807, but twice this amount
// does not.
constexpr qint64 kNineWhole = 9'000'000'000'000'000'000;

// The helpers are public because the free functions and the lambdas of the case table reach them
// through a Refusals reference, which protected access would not allow even from inside a test
// body.
class Refusals : public CountiesDatabase {
public:
    // Every row of the tables the reports write into, to see that a refused run wrote none: their figures, and the
    // group numbers the county groups stamp into credit rows and expense lines with theirs.
    QList<QList<QVariantList>> written() {
        return {tableRows(QStringLiteral("sabt_takhsis")), tableRows(QStringLiteral("Manb")),
                tableRows(QStringLiteral("shahr")), tableRows(QStringLiteral("atbar_ablagi")),
                tableRows(QStringLiteral("zir_form_sabt_hazina"))};
    }

    // Three plans whose sort keys order them otherwise than their numbers, each in three sources whose codes as text
    // order them otherwise than as numbers; each key's petty cash comes to `amount` twice.
    void nineKeys(qint64 amount) {
        // Table order here is 1, 3, 2 by leading number, while the sort key gives 2ض10, 3ض20,
        // 1ض30. Sources stand as 5, 47, 12 but sort as text to 12, 47, 5. Each possible order
        // therefore gives a different message.
        for (const char *plan : {"1ض30", "3ض20", "2ض10"})
            for (const char *source : {"5", "47", "12"}) {
                // A credit of 1 gives the key its plan row; the two lines of kind 18 then bring
                // its petty cash to twice the amount.
                addPlanRow(QString::fromUtf8(plan), QString::fromLatin1(source), 1);
                for (int i = 0; i < 2; ++i) addLine(QString::fromUtf8(plan), QString::fromLatin1(source), 18, amount);
            }
    }
    // Plan and source keys as the plan prints name them, plans and sources in the given orders, `sourcesFirst`
    // making the source the outer order.
    static QStringList planKeys(const QStringList &plans, const QStringList &sources, bool sourcesFirst) {
        QStringList keys;
        const auto key = [](const QString &plan, const QString &source) {
            return QStringLiteral("شماره طرح «%1» منبع «منبع %2»").arg(plan, source);
        };
        // The outer list changes slowest, as in the print. The key text itself names the plan
        // first in both orders, hence the swapped arguments when the source is outer.
        for (const QString &outer : sourcesFirst ? sources : plans)
            for (const QString &inner : sourcesFirst ? plans : sources)
                keys << (sourcesFirst ? key(inner, outer) : key(outer, inner));
        return keys;
    }
    // Sources 40, 3 and 100 in that table order.
    void threeSources() {
        // Neither sorted by number (3, 40, 100) nor as text (100, 3, 40), so the expected order
        // cannot come out by chance.
        for (qint64 code : {40, 3, 100}) addSource(code, QStringLiteral("منبع %1").arg(code));
    }
    // Hands back the rules' own result: no value means the run was refused and the error holds the
    // message.
    std::optional<QVector<SourceFigures>> sources(QString *error) {
        return SourceRepresentativeRules::run(db, {}, {}, error);
    }
};

// One refused run: `data` fills the emptied tables, `run` starts the report, and the remaining
// fields say what its message must hold. Both functions take the fixture as an argument, so the
// table can be built before any data exists.
struct Case {
    const char *name;
    std::function<void(Refusals &)> data;
    // The refusal, empty when the run was taken.
    std::function<QString(Refusals &)> run;
    QStringList keys; // in the order the print lists them
    QString caption;  // the caption of each key but the totals line: the message names it once a key
    // Counted as plain text, so it may be a column caption alone or a caption with its amount.
    // Amounts stand between U+2066 and U+2069, the Unicode marks that isolate left-to-right text,
    // so that digits and a minus sign keep their order inside a Persian sentence.
    QString figure;   // a figure every named key carries, once
};

// Turns a refusal into its message and an accepted run into an empty text, which the loop below
// then reports as a failure.
QString planRun(Refusals &t, PlansInAllSourcesRules::Print print) {
    QString error;
    return PlansInAllSourcesRules::run(t.db, {}, {}, &error, print) ? QString() : error;
}

// Two plans in two sources each, whose credits fit each row but not a plan's sum.
void plansPastTogether(Refusals &t) {
    // Each row holds 5,000,000,000,000,000,000, which fits 64 bits. A plan's two sources come to
    // 10,000,000,000,000,000,000 and all four rows to 20,000,000,000,000,000,000, and neither sum
    // fits. By plan both plans and the totals line are named; by source the totals line alone is.
    for (const char *plan : {"1ض30", "2ض10"})
        for (const char *source : {"5", "47"})
            t.addPlanRow(QString::fromUtf8(plan), QString::fromLatin1(source), kHalfPast64Bits);
}

} // namespace

TEST_F(Refusals, EveryRefusedKeyIsNamedInPrintOrderInTheReportsWords) {
    // The orders the messages must follow: printing by plan sorts plans by key and leaves sources
    // in table order; printing by source sorts sources as text and leaves plans in table order.
    const QStringList plansBySortKey = {"2ض10", "3ض20", "1ض30"};
    const QStringList plansInTable = {"1ض30", "3ض20", "2ض10"};
    const QStringList sourcesInTable = {"5", "47", "12"};
    const QStringList sourcesAsText = {"12", "47", "5"};
    // This and the next two lambdas follow planRun's convention: an empty text for a run that was
    // taken, the refusal otherwise.
    const auto monthly = [](Refusals &t) {
        QString error;
        return MonthlyAbsorptionRules::run(t.db, MonthlyAbsorptionRules::defaultRanges(QStringLiteral("93/05/20")), {},
                                           &error)
                   ? QString()
                   : error;
    };
    const auto group = [](Refusals &t) {
        QString error;
        return GroupAbsorptionRules::run(t.db, GroupReport::Cumulative, {}, &error) ? QString() : error;
    };
    const auto representative = [](Refusals &t) {
        QString error;
        return t.sources(&error) ? QString() : error;
    };
    // Each report writes its keys in its own spelling, and the texts are compared by code point:
    // the Persian ک and ی here are different characters from the Arabic ك and ي in the two below.
    // Retyping a caption with the other letter makes its case fail.
    const auto county = [](qint64 code) { return QStringLiteral("کد «%1» نام شهرستان «شهر %1»").arg(code); };
    const auto groupKey = [](qint64 number) { return QStringLiteral("رديف «%1» شهرستان «گروه %1»").arg(number); };
    const auto source = [](qint64 code) { return QStringLiteral("كد «%1» منابع اعتباري «منبع %1»").arg(code); };
    // Two amounts drive most cases. 900,000,000,000,000,000 fits a figure's column once but not
    // doubled to 1,800,000,000,000,000,000; 5,000,000,000,000,000,000 fits 64 bits once but not
    // doubled. A message gives the amount in the first kind of case where the expected figure
    // includes it.
    const QList<Case> cases = {
        {"plans in all sources by source: paid past the column", [](Refusals &t) { t.nineKeys(kHalfPastColumn); },
         [](Refusals &t) { return planRun(t, PlansInAllSourcesRules::Print::BySource); },
         Refusals::planKeys(plansInTable, sourcesAsText, true), QStringLiteral("شماره طرح"),
         QStringLiteral("تنخواه گردان (\u20661,800,000,000,000,000,000\u2069) و جمع پرداختي")},
        {"plans in all sources by plan: paid past the column", [](Refusals &t) { t.nineKeys(kHalfPastColumn); },
         [](Refusals &t) { return planRun(t, PlansInAllSourcesRules::Print::AllSources); },
         Refusals::planKeys(plansBySortKey, sourcesInTable, false), QStringLiteral("شماره طرح"),
         QStringLiteral("جمع پرداختي")},
        {"plans in the provincial sources: the rows the print leaves out are named too, by plan",
         [](Refusals &t) { t.nineKeys(kHalfPastColumn); },
         [](Refusals &t) { return planRun(t, PlansInAllSourcesRules::Print::Provincial); },
         Refusals::planKeys(plansBySortKey, sourcesInTable, false), QStringLiteral("شماره طرح"),
         QStringLiteral("جمع پرداختي")},
        {"plans in all sources by plan: paid past 64 bits", [](Refusals &t) { t.nineKeys(kHalfPast64Bits); },
         [](Refusals &t) { return planRun(t, PlansInAllSourcesRules::Print::AllSources); },
         Refusals::planKeys(plansBySortKey, sourcesInTable, false), QStringLiteral("شماره طرح"),
         QStringLiteral("پرداختي")},
        {"plans in all sources by plan: a plan's credit over its sources past 64 bits stops the print",
         plansPastTogether,
         [](Refusals &t) { return planRun(t, PlansInAllSourcesRules::Print::AllSources); },
         {QStringLiteral("شماره طرح «2ض10»"), QStringLiteral("شماره طرح «1ض30»"), QStringLiteral("«جمع»")},
         QStringLiteral("شماره طرح"),
         QStringLiteral("اعتبار (")},
        {"plans in all sources by source: only the totals line passes 64 bits",
         plansPastTogether,
         [](Refusals &t) { return planRun(t, PlansInAllSourcesRules::Print::BySource); },
         {QStringLiteral("«جمع»")},
         QStringLiteral("شماره طرح"),
         QStringLiteral("اعتبار (\u206620,000,000,000,000,000,000\u2069)")},
        {"source representative: credit past the column",
         [](Refusals &t) {
             // The rows go in as 40, 3, 100 and two credits per source pass the column, so all
             // three are named, by number: 3, 40, 100.
             t.threeSources();
             for (const char *code : {"40", "3", "100"})
                 for (int i = 0; i < 2; ++i)
                     t.addPlanRow(QStringLiteral("7"), QString::fromLatin1(code), kHalfPastColumn);
         },
         representative,
         {source(3), source(40), source(100)},
         QStringLiteral("منابع اعتباري"),
         QStringLiteral("اعتبار (\u20661,800,000,000,000,000,000\u2069)")},
        {"source representative: paid past 64 bits",
         [](Refusals &t) {
             // Source 40 gets no expense lines and must therefore be missing from the message,
             // while 3 and 100 are named by number although 100 was added first.
             t.threeSources();
             for (const char *code : {"100", "3"})
                 for (int i = 0; i < 2; ++i)
                     t.addLine(QStringLiteral("7"), QString::fromLatin1(code), 18, kHalfPast64Bits);
         },
         representative,
         {source(3), source(100)},
         QStringLiteral("منابع اعتباري"),
         QStringLiteral("پرداختي")},
        {"source representative: a percentage of credit allocated past 64 bits stops the print",
         [](Refusals &t) {
             // The amounts themselves fit; the percentage does not: 100,000,000,000,000,000
             // allocated against a credit of 1 is 10,000,000,000,000,000,000 percent. The totals
             // line has 200,000,000,000,000,000 against 2, the same percentage, so it is named as
             // well. Source 3 has no row and is not.
             t.threeSources();
             for (const char *code : {"100", "40"})
                 t.addPlanRow(QStringLiteral("7"), QString::fromLatin1(code), 1, 100'000'000'000'000'000);
         },
         representative,
         {source(40), source(100), QStringLiteral("«جمع»")},
         QStringLiteral("منابع اعتباري"),
         QStringLiteral("درصد ت به اعتبار")},
        {"a plan's sources by chapter: a chapter's credit past the column",
         [](Refusals &t) {
             // atbar3 is the credit of chapter 10300, the chapter the message has to name. The
             // rows go in from 100 down to 3, but the sources are expected by number.
             t.threeSources();
             for (const char *code : {"100", "40", "3"})
                 for (int i = 0; i < 2; ++i)
                     t.insert(QStringLiteral("atbar_ablagi"), {{"barname", QStringLiteral("7")},
                                                               {"cod_manb", QString::fromLatin1(code)},
                                                               {"atbar3", kHalfPastColumn}});
         },
         [](Refusals &t) {
             QString error;
             return PlanSourcesByChapterRules::run(t.db, QStringLiteral("7"), &error) ? QString() : error;
         },
         {QStringLiteral("منبع اعتباري «منبع 3»"), QStringLiteral("منبع اعتباري «منبع 40»"),
          QStringLiteral("منبع اعتباري «منبع 100»")},
         QStringLiteral("منبع اعتباري"),
         QStringLiteral("فصل 10300 (\u20661,800,000,000,000,000,000\u2069)")},
        {"a plan's sources by chapter: only the totals line passes 64 bits",
         [](Refusals &t) {
             // Eleven is the smallest count that works: ten sources of 900,000,000,000,000,000
             // give 9,000,000,000,000,000,000, which still fits 64 bits, and the eleventh brings
             // 9,900,000,000,000,000,000, which does not. Each source alone fits its column, so no
             // source may be named, and the message gives both the chapter and the sum.
             for (qint64 code = 1; code <= 11; ++code) {
                 t.addSource(code, QStringLiteral("منبع %1").arg(code));
                 t.insert(QStringLiteral("atbar_ablagi"), {{"barname", QStringLiteral("7")},
                                                           {"cod_manb", QString::number(code)},
                                                           {"atbar3", kHalfPastColumn}});
             }
         },
         [](Refusals &t) {
             QString error;
             return PlanSourcesByChapterRules::run(t.db, QStringLiteral("7"), &error) ? QString() : error;
         },
         {QStringLiteral("«جمع»")},
         QStringLiteral("منبع اعتباري"),
         QStringLiteral(
             "فصل 10300 (\u20669,900,000,000,000,000,000\u2069) و جمع (\u20669,900,000,000,000,000,000\u2069)")},
        {"county balances: remainders past 64 bits, counties as the print lists them",
         [](Refusals &t) {
             // County 9 is added before 2 and is expected first, so a sort by number would fail
             // this case.
             for (qint64 code : {9, 2}) {
                 const QString name = QStringLiteral("شهر %1").arg(code);
                 t.addCounty(code, name);
                 // Credit and paid each fit 64 bits, but the remainder is
                 // -9,000,000,000,000,000,000 - 9,000,000,000,000,000,000 =
                 // -18,000,000,000,000,000,000, below the negative limit.
                 t.addCredit(name, QStringLiteral("1"), {{"jam_atabr", -kNineWhole}});
                 t.addCountyLine(name, QStringLiteral("1"), 5, kNineWhole);
             }
         },
         [](Refusals &t) {
             QString error;
             return BalanceByChapterRules::runChapters(t.db, BalanceBase::Credit, std::nullopt, {}, &error) ? QString()
                                                                                                            : error;
         },
         {QStringLiteral("رديف «9» شهرستان «شهر 9»"), QStringLiteral("رديف «2» شهرستان «شهر 2»")},
         QStringLiteral("شهرستان"),
         QStringLiteral("مانده در كل (\u2066-18,000,000,000,000,000,000\u2069)")},
        {"county groups: credit past the column",
         [](Refusals &t) {
             // Each county is alone in a group of the same number, so a group's sum is its
             // county's. The groups go in as 3, 1, 2 and are expected as 1, 2, 3.
             for (qint64 number : {3, 1, 2}) {
                 const QString name = QStringLiteral("شهر %1").arg(number);
                 t.addCounty(number, name, number, QStringLiteral("گروه %1").arg(number));
                 for (int i = 0; i < 2; ++i) t.addCredit(name, QStringLiteral("1"), {{"jam_atabr", kHalfPastColumn}});
             }
         },
         group,
         {groupKey(1), groupKey(2), groupKey(3)},
         QStringLiteral("رديف"),
         QStringLiteral("اعتبار (\u20661,800,000,000,000,000,000\u2069)")},
        {"county groups: paid past 64 bits",
         [](Refusals &t) {
             for (qint64 number : {3, 1, 2}) {
                 const QString name = QStringLiteral("شهر %1").arg(number);
                 t.addCounty(number, name, number, QStringLiteral("گروه %1").arg(number));
                 // Group 2 has nothing paid, which shows that a group within the limits is not
                 // named along with its neighbours.
                 if (number != 2)
                     for (int i = 0; i < 2; ++i) t.addCountyLine(name, QStringLiteral("1"), 18, kHalfPast64Bits);
             }
         },
         group,
         {groupKey(1), groupKey(3)},
         QStringLiteral("رديف"),
         QStringLiteral("پرداختی")},
        {"monthly county absorption: credit past the column",
         [](Refusals &t) {
             // By number the codes run 4, 12, 30; sorted as text, 4 would come last.
             for (qint64 code : {30, 4, 12}) {
                 const QString name = QStringLiteral("شهر %1").arg(code);
                 t.addCounty(code, name);
                 // One row is enough here, because the report's credit is the sum of these two
                 // columns: 1,800,000,000,000,000,000.
                 t.addCredit(name, QStringLiteral("1"), {{"atbar2", kHalfPastColumn}, {"atbar3", kHalfPastColumn}});
             }
         },
         monthly,
         {county(4), county(12), county(30)},
         QStringLiteral("نام شهرستان"),
         QStringLiteral("اعتبار پیمانی+ امانی (\u20661,800,000,000,000,000,000\u2069)")},
        {"monthly county absorption: paid past 64 bits",
         [](Refusals &t) {
             for (qint64 code : {30, 4, 12}) {
                 const QString name = QStringLiteral("شهر %1").arg(code);
                 t.addCounty(code, name);
                 // County 4 gets no lines and stays out of the message, leaving 12 and 30.
                 if (code != 4)
                     for (int i = 0; i < 2; ++i) t.addCountyLine(name, QStringLiteral("1"), 18, kHalfPast64Bits);
             }
         },
         monthly,
         {county(12), county(30)},
         QStringLiteral("نام شهرستان"),
         QStringLiteral("پرداختی پیمانی+ امانی")},
        {"monthly county absorption: a remainder's percentage past 64 bits",
         [](Refusals &t) {
             for (qint64 code : {7, 2}) {
                 const QString name = QStringLiteral("شهر %1").arg(code);
                 t.addCounty(code, name);
                 // A credit of 1 makes the percentage huge while the amounts fit. Paid is
                 // -900,000,000,000,000,000, so the remainder is 900,000,000,000,000,001, about
                 // 90,000,000,000,000,000,000 percent of the credit. The totals line doubles both
                 // sides and comes to about the same percentage, so it is named too.
                 t.addCredit(name, QStringLiteral("1"), {{"atbar2", 1}});
                 t.addCountyLine(name, QStringLiteral("1"), 19, kHalfPastColumn); // returned petty cash: paid below 0
             }
         },
         monthly,
         {county(2), county(7), QStringLiteral("«جمع»")},
         QStringLiteral("نام شهرستان"),
         QStringLiteral("درصد مانده")},
    };
    // The database's tables and columns are named in Latin letters and underscores while the
    // messages are Persian, so a single match means that such a name, or an English error text,
    // has leaked through.
    const QRegularExpression latin(QStringLiteral("[A-Za-z_]"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so rows left by the previous case would add to this one's
        // sums and keys.
        emptyTables({"shahr", "atbar_ablagi", "zir_form_sabt_hazina", "sabt_takhsis", "Manb"});
        c.data(*this);
        // Taken after the data is in and before the run, so the comparison at the end sees what
        // the run alone changed.
        const auto before = written();
        const QString error = c.run(*this);
        // An accepted run ends the whole test here, since the checks below have no message to
        // read.
        ASSERT_FALSE(error.isEmpty());
        SCOPED_TRACE(error.toStdString());
        expectNamedInOrder(error, c.keys);
        // The totals line has no caption of its own, so it is taken off: two counties and the
        // totals line make three keys but two captions. The figure is counted for all three.
        EXPECT_EQ(error.count(c.caption), c.keys.size() - c.keys.count(QStringLiteral("«جمع»")));
        EXPECT_EQ(error.count(c.figure), c.keys.size());
        EXPECT_FALSE(error.contains(latin));
        // Whole rows are compared, so a refusal that came after even one written figure or group
        // number would show.
        EXPECT_EQ(written(), before);
    }
}
