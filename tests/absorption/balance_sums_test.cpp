#include "year_fixture.h"

#include "absorption/balance_sums.h"
#include "db/condition.h"

using namespace vartash;
using namespace vartash::absorption;
using namespace Qt::StringLiterals;

namespace {

struct PanelLine {
    QString barname, proje, manb, riz_fasl;
    double cod;
    qint64 mablag;
    QString gharardad;
};

class PanelLines : public YearFile {
protected:
    void SetUp() override {
        YearFile::SetUp();
        const QList<PanelLine> lines = {
            {u"T1"_s, u"P"_s, u"S"_s, u"10100"_s, 18, 1000, {}},
            {u"T1"_s, u"P"_s, u"S"_s, u"10200"_s, 14, 500, {}},
            {u"T2"_s, u"P"_s, u"S"_s, u"10100"_s, 12, 300, {}}, // the project under another plan
            {u"T2"_s, u"P"_s, u"S"_s, u"40100"_s, 18, 5, {}},   // a chapter without a paid cell
            {u"T1"_s, u"P"_s, u"S"_s, u"10100"_s, 37, 70, {}},  // previous years' credit
            {u"T1"_s, u"P"_s, u"S"_s, u"10100"_s, 46, 100, {}},
            {u"T1"_s, u"P"_s, u"S"_s, u"10100"_s, 46, 200, {}},
            {u"T1"_s, u"P"_s, u"S"_s, u"10100"_s, 48, 50, {}},    // lowers both paid sums
            {u"T1"_s, u"P"_s, u"S"_s, u"10100"_s, 159, 20, {}},   // lowers this year's, raises earlier years'
            {u"T1"_s, u"P"_s, u"S2"_s, u"10100"_s, 18, 9999, {}}, // another source
            {u"T1"_s, u"Q"_s, u"S"_s, u"10100"_s, 14, 700, {}},   // another project of the plan
            {u"T3"_s, u"Q"_s, u"S2"_s, u"10100"_s, 79, 400, u"G1"_s},
            {u"T3"_s, u"Q"_s, u"S2"_s, u"10100"_s, 110.5, 600, u"G1"_s},
            {u"T3"_s, u"Q"_s, u"S2"_s, u"10100"_s, 15, 100, u"G1"_s},
            {u"T3"_s, u"Q"_s, u"S2"_s, u"10100"_s, 79, 800, u"G1 "_s},
        };
        for (const PanelLine &l : lines) {
            QString error;
            ASSERT_GE(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                    {{u"barname"_s, l.barname},
                                     {u"proje"_s, l.proje},
                                     {u"manb"_s, l.manb},
                                     {u"riz_fasl"_s, l.riz_fasl},
                                     {u"cod"_s, l.cod},
                                     {u"mablag"_s, l.mablag},
                                     {u"gharardad"_s, l.gharardad.isEmpty() ? QVariant() : QVariant(l.gharardad)}},
                                    &error, db::WriteValues::AsStored),
                      0)
                << error.toStdString();
        }
    }
};

} // namespace

TEST_F(PanelLines, BalancePanelSumsEachRowOfThePanelFromItsOwnLines) {
    BalancePanelKey key{u"P"_s, u"S"_s, u"T1"_s, u"10100"_s, u"T1"_s, u"G1"_s};
    const BalancePanelSums s = balancePanelSums(db, key);
    ASSERT_TRUE(s.ok()) << s.error.toStdString();
    EXPECT_EQ(s.project, (PaidAmounts{1005, 300, 500, -70, 0}));
    EXPECT_EQ(s.projectOfCreditRow, (PaidAmounts{1000, 0, 500, -70, 0}));
    EXPECT_EQ(s.projectInChapter, (PaidAmounts{1000, 300, 0, -70, 0}));
    EXPECT_EQ(s.plan, (PaidAmounts{1000, 0, 1200, -70, 0}));
    EXPECT_EQ(s.planInChapter, (PaidAmounts{1000, 0, 700, -70, 0}));
    EXPECT_EQ(s.previousYears.credit, 70);
    EXPECT_EQ(s.previousYears.paid, 270);
    EXPECT_EQ(s.previousYears.remaining().value(), 200);
    EXPECT_EQ(s.contractPaid, 300); // 79 less 15; 110.5 is no contract payment; "G1 " is another contract

    key.creditRowPlan.reset();
    key.contract.reset();
    const BalancePanelSums bare = balancePanelSums(db, key);
    EXPECT_EQ(bare.projectOfCreditRow, PaidAmounts{});
    EXPECT_EQ(bare.contractPaid, 0);
}

TEST_F(PanelLines, PaidColumnSumsTheEightChaptersAndThePlanInItsSource) {
    const CreditRowPaid p = creditRowPaid(db, u"P"_s, u"S"_s);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.byChapter.value(u"10100"_s), 1230);
    EXPECT_EQ(p.byChapter.value(u"10200"_s), 500);
    EXPECT_EQ(p.byChapter.value(u"70200"_s), 0);
    EXPECT_FALSE(p.byChapter.contains(u"40100"_s));
    EXPECT_EQ(p.projectTotal, 1730);
    EXPECT_EQ(planSourcePaid(db, u"T1"_s, u"S"_s), 2130);
    EXPECT_EQ(planSourcePaid(db, u"T9"_s, u"S"_s), 0);
}

TEST_F(YearFile, DeclaredIndexesExistAndEnsuringThemAgainChangesNothing) {
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix\\_%' ESCAPE '\\'"_s));
    ASSERT_TRUE(q.next());
    qsizetype declared = 0; // the indexes of the per-year tables; the other databases have their own
    for (const db::Index &ix : db::allIndexes())
        for (const db::Table *t : db::tablesOf(db::DatabaseRole::PerYear)) declared += t->name == ix.table;
    EXPECT_EQ(q.value(0).toInt(), declared);
    const db::SchemaResult again = db::ensureIndexes(db, db::DatabaseRole::PerYear);
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.createdIndexes.isEmpty());
    // The balance panel's lookups use them rather than reading the whole table.
    ASSERT_TRUE(q.exec(u"EXPLAIN QUERY PLAN SELECT * FROM zir_form_sabt_hazina WHERE proje = 'P' AND manb = 'S'"_s));
    QString plan;
    while (q.next()) plan += q.value(3).toString();
    EXPECT_TRUE(plan.contains(u"ix_zir_form_sabt_hazina_proje_manb_cod_mablag"_s)) << plan.toStdString();
}

// The engine's grouped reads for the year's largest reports, in the shape it writes them: each reads its columns
// from one index alone, in the index's order, rather than a million table rows.
TEST_F(YearFile, LargestReportsReadTheirLinesFromACoveringIndex) {
    const QString engineRead =
        u"SELECT k0, k1, c, SUM(a), COUNT(*), MIN(i), MAX(i) FROM (SELECT %1 AS k0, %2 AS k1, cod AS c, "
        "CASE WHEN typeof(mablag) = 'integer' THEN mablag ELSE 0 END AS a, ID AS i FROM zir_form_sabt_hazina%3) x "
        "GROUP BY k0, k1, c"_s;
    const struct {
        QString sql;
        QString index;
        bool inOrder = true; // read in the index's order, without a sort
    } cases[] = {
        {engineRead.arg(u"barname"_s, u"manb"_s, u" WHERE manb <> '2'"_s),
         u"ix_zir_form_sabt_hazina_barname_manb_cod_mablag"_s}, // plans in all sources
        {engineRead.arg(u"proje"_s, u"riz_fasl"_s, QString()),
         u"ix_zir_form_sabt_hazina_proje_riz_fasl_cod_mablag"_s}, // negative chapters
        // the monthly county absorption: a recipient's lines of two chapters, summed in and out of a month
        {u"SELECT k0, c, SUM(a), COUNT(*), SUM(CASE WHEN v0 = 1 THEN a ELSE 0 END) FROM (SELECT giranda AS k0, "
         "cod AS c, CASE WHEN tarikh >= '96/01/01' AND tarikh <= '96/01/31' THEN 1 ELSE 0 END AS v0, "
         "CASE WHEN typeof(mablag) = 'integer' THEN mablag ELSE 0 END AS a, ID AS i FROM zir_form_sabt_hazina "
         "WHERE (riz_fasl = '10200' OR riz_fasl = '10300')) x GROUP BY k0, c"_s,
         u"ix_zir_form_sabt_hazina_giranda_cod_riz_fasl_tarikh_mablag"_s},
        // the odd amounts of the expense codes, read apart: a few lines, sorted, but none looked up in the table
        {u"SELECT cod_hazine, giranda, goroh, noe_pardakht, onvan_manb, cod, mablag FROM zir_form_sabt_hazina "
         "INDEXED BY %1 WHERE %2 ORDER BY cod_hazine"_s.arg(db::oddAmountsIndex().name, db::oddAmountCondition()),
         db::oddAmountsIndex().name, false},
    };
    for (const auto &c : cases) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"EXPLAIN QUERY PLAN "_s + c.sql)) << c.sql.toStdString();
        QString plan;
        while (q.next()) plan += q.value(3).toString() + u'\n';
        EXPECT_TRUE(plan.contains(u"COVERING INDEX "_s + c.index)) << plan.toStdString();
        if (c.inOrder) {
            EXPECT_FALSE(plan.contains(u"TEMP B-TREE"_s)) << plan.toStdString();
        }
    }
}

TEST_F(YearFile, AnIndexANewerOneHoldsAsItsLeadingColumnsIsDropped) {
    const struct {
        QString wider;
        QString narrower;
        QString narrowerColumns;
    } cases[] = {
        {u"ix_zir_form_sabt_hazina_barname_manb_cod_mablag"_s, u"ix_zir_form_sabt_hazina_barname_manb"_s,
         u"(barname, manb)"_s},
        // the odd amounts' partial index of an earlier edition, without the columns added since
        {db::oddAmountsIndex().name, u"ix_zir_form_sabt_hazina_odd_amounts"_s,
         u"(cod, mablag, proje, manb, barname, riz_fasl, tarikh, havala, gharardad) WHERE "_s +
             db::oddAmountCondition()},
    };
    for (const auto &c : cases) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"DROP INDEX "_s + c.wider));
        ASSERT_TRUE(q.exec(u"CREATE INDEX %1 ON zir_form_sabt_hazina %2"_s.arg(c.narrower, c.narrowerColumns)));
        const db::SchemaResult again = db::ensureIndexes(db, db::DatabaseRole::PerYear);
        ASSERT_TRUE(again.ok()) << again.error.toStdString();
        EXPECT_EQ(again.createdIndexes, QStringList{c.wider});
        db::Index narrower;
        narrower.table = u"zir_form_sabt_hazina"_s;
        narrower.name = c.narrower;
        EXPECT_FALSE(db::indexExists(db, narrower)) << c.narrower.toStdString();
    }
}
