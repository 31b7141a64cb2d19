// The plans of a source by chapter: the paid run's clearing and writes, the credit run, printing by sort key, the
// printed totals against the chapters, and the figures against a line-by-line evaluation.
#include "chapters_fixture.h"
#include "common/amount.h"
#include "reports/chapters/chapter_split.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/chapters/plans_by_chapter_rules.h"
#include "reports/chapters/plans_by_chapter_window.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>

using namespace vartash;
using namespace vartash::reports::chapters;
using namespace vartash::reports::chapters::testing;

namespace {

// Checks the report that splits the payments of each plan over eight chapters, both through the
// window as a user drives it and directly through the rules behind it. A test stores plan rows and
// payment lines in an SQLite database, runs for one source, then compares the stored columns, the
// print and the messages. A paid run reads the lines from zir_form_sabt_hazina and writes its
// results back into the plan rows of sabt_takhsis, so most checks read that table again. SetUp
// registers sources 1 and 2; the window refuses other codes, so a test that expects a print must
// use one of these.
class PlansByChapter : public ChaptersDatabase {
protected:
    void SetUp() override {
        ChaptersDatabase::SetUp();
        addSource(1, QStringLiteral("ملي"));
        addSource(2, QStringLiteral("استاني"));
    }
    // With credit set, the window's second choice is clicked before the key is typed; otherwise
    // the paid run starts, which clears and fills the chapter columns.
    void runWindow(const QString &key, bool credit = false) { runOnKey<PlansByChapterWindow>(key, credit); }
    // The project is a fixed x because lines are matched to a plan by plan number and source. The
    // chapter is taken as UTF-8 bytes so that plain literals can be passed.
    void line(const QString &plan, const QString &source, const char *chapter, const QVariant &cod, qint64 amount) {
        addChapterLine({QStringLiteral("x"), source, QString::fromUtf8(chapter), cod, amount, plan});
    }
};

} // namespace

TEST_F(PlansByChapter, PaidRunWritesTheSplitClearsOtherSourcesAndPrintsBySortKey) {
    addPlanRow(QStringLiteral("400"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("12ض3"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("200"), QStringLiteral("1"), 10);
    // A plan with credit 0 still gets its figures computed and stored but is left out of the
    // print, so its line below must show up in the table only.
    addPlanRow(QStringLiteral("no-credit"), QStringLiteral("1"), 0);
    addPlanRow(QStringLiteral("200"), QStringLiteral("2"), 10);
    QSqlQuery query(db);
    // Source 2 starts with old chapter figures, so zeros found there after a run for source 1 can
    // only come from the clearing.
    ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET fasl_aval = 777, fasl_dovom_t = 5 WHERE cod_manb = '2'"));
    // The lines of plan 200 under source 1 give 1000 in fasl_aval, 20 in fasl_dovom_d and 4 in
    // fasl_shishom. Codes 20 and 166 both fall in h_g, which becomes 20 + 300 + 4 = 324. The total
    // paid adds the eight chapters only, 1000 + 20 + 4 = 1024, leaving out the 300 of chapter
    // 40100.
    line("200", "1", "10100", 18, 1000);
    line("200", "1", "70200", 20, 20);
    line("200", "1", "40100", 20, 300);   // counts in the split only
    line("200", "1", "10300", 166, 4);    // 166 counts in every chapter here
    line("200", "2", "10100", 18, 50000); // another source
    line("no-credit", "1", "20100", 14, 9);

    runWindow(QStringLiteral("1"));
    ASSERT_EQ(printed.size(), 1u);
    // The rows were added as 400, 12ض3, 200. The sort key puts the part after the letter first, so
    // 12ض3 becomes 312 and lands between 200 and 400.
    EXPECT_EQ(printedColumn("barname"), (QStringList{"200", "12ض3", "400"}));
    EXPECT_EQ(value("SELECT fasl_aval FROM sabt_takhsis WHERE barname = '200' AND cod_manb = '1'").toString(), "1000");
    EXPECT_EQ(value("SELECT fasl_dovom_d FROM sabt_takhsis WHERE barname = '200' AND cod_manb = '1'").toString(), "20");
    EXPECT_EQ(value("SELECT fasl_shishom FROM sabt_takhsis WHERE barname = '200' AND cod_manb = '1'").toString(), "4");
    // A chapter without lines is stored as 0, not left NULL.
    EXPECT_EQ(value("SELECT fasl_dovom_t FROM sabt_takhsis WHERE barname = '200' AND cod_manb = '1'").toString(), "0");
    EXPECT_EQ(value("SELECT h_g FROM sabt_takhsis WHERE barname = '200' AND cod_manb = '1'").toString(), "324");
    EXPECT_EQ(value("SELECT jam_pardakht FROM sabt_takhsis WHERE barname = '200' AND cod_manb = '1'").toString(),
              "1024");
    // Written but not printed; the other source's slots cleared, its other figures untouched.
    EXPECT_EQ(value("SELECT fasl_haftom FROM sabt_takhsis WHERE barname = 'no-credit'").toString(), "9");
    EXPECT_EQ(value("SELECT fasl_aval FROM sabt_takhsis WHERE cod_manb = '2'").toString(), "0");
    EXPECT_EQ(value("SELECT fasl_dovom_t FROM sabt_takhsis WHERE cod_manb = '2'").toString(), "0");
    // The clearing for the other source reaches the chapter slots only. Its total paid was NULL
    // before the run and has to stay NULL, even though source 2 has a line of 50000.
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis WHERE cod_manb = '2'").isNull());
    EXPECT_EQ(value("SELECT sort FROM sabt_takhsis WHERE barname = '12ض3'").toString(), "312");

    // The printed total paid of a row is its eight chapters, the summary's total the eight column totals.
    EXPECT_EQ(printedColumn("jam_pardakht"), (QStringList{"1024", "0", "0"}));
    EXPECT_TRUE(printedTexts(report::BandKind::Master).contains(QStringLiteral("1,024")));
    const QStringList summary = printedTexts(report::BandKind::Summary);
    EXPECT_TRUE(summary.contains(QStringLiteral("1,024")));
    // 1,324 would be the total if the 300 of chapter 40100 were added to the chapters.
    EXPECT_FALSE(summary.contains(QStringLiteral("1,324")));
    EXPECT_TRUE(printedTexts(report::BandKind::PageFooter).contains(QStringLiteral("شماره گزارش : 10/2")));
}

TEST_F(PlansByChapter, RunsRepeatTheirFiguresAndTheCreditRunChangesOnlySortKeys) {
    addPlanRow(QStringLiteral("9ض1"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("300"), QStringLiteral("1"), 10);
    line("9ض1", "1", "60100", 18, 70);
    line("300", "1", "70100", 12, 30);
    runWindow(QStringLiteral("1"));
    // This copy of the table is the reference for both later runs. A paid run that added to the
    // stored figures instead of replacing them would differ from it in the end.
    const QStringList afterFirst = dump("sabt_takhsis");
    QSqlQuery query(db);
    // The spoiled keys prove that the credit run computes the sort keys itself. All other columns
    // must come through it unchanged, or the comparison with the first copy fails.
    ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET sort = 'stale'"));
    runWindow(QStringLiteral("1"), true);
    EXPECT_EQ(dump("sabt_takhsis"), afterFirst);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].reportTemplate.name, QStringLiteral("plans_by_chapter_credit"));
    // 9ض1 sorts as 19 and so comes before 300.
    EXPECT_EQ(printedColumn("barname"), (QStringList{"9ض1", "300"}));
    runWindow(QStringLiteral("1"));
    EXPECT_EQ(dump("sabt_takhsis"), afterFirst);
}

TEST_F(PlansByChapter, SourceCheckGuardsTheClearing) {
    addPlanRow(QStringLiteral("1"), QStringLiteral("2"), 10);
    QSqlQuery query(db);
    // The row belongs to source 2, whose slots a paid run for any other source would clear. A 5
    // that survives shows that the check comes before the clearing.
    ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET fasl_aval = 5"));
    // An empty key ends the run without a message, which is why no answer is arranged for it and
    // only two messages are expected below.
    runWindow(QString());
    // The second key holds quotes that would turn a condition pasted into SQL text into one true
    // for every row. It has to be handled as an ordinary unknown code.
    for (const QString &unknown : {QStringLiteral("3"), QStringLiteral("1' OR '1'='1")}) {
        answerMessage();
        runWindow(unknown);
    }
    EXPECT_EQ(messages, QStringList(2, texts::kUnknownSource));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(value("SELECT fasl_aval FROM sabt_takhsis").toString(), "5");
}

TEST_F(PlansByChapter, ACodeWithALeadingZeroOrPersianDigitsComputesTheSameSource) {
    addPlanRow(QStringLiteral("200"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("300"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("200"), QStringLiteral("2"), 10);
    line("200", "1", "10100", 18, 1000);
    line("300", "1", "70200", 20, 20);
    line("200", "2", "10100", 18, 50000);
    runWindow(QStringLiteral("1"));
    // The figures of the plain key 1 are the reference. Source 2's slots are already 0 in it,
    // because this first run cleared them.
    const QList<QVariantList> rows = tableRows(QStringLiteral("sabt_takhsis"));
    const QStringList lines = printedTexts(report::BandKind::Master);
    ASSERT_EQ(printedColumn("jam_pardakht"), (QStringList{"1000", "20"}));
    // The stored code is 1 while the typed text differs from it. If the typed text were used to
    // find the lines or to choose the rows to clear, source 1 would end with zeros in its slots.
    for (const QString &typed : {QStringLiteral("01"), QStringLiteral("۱"), QStringLiteral("۰۱")}) {
        SCOPED_TRACE(typed.toStdString());
        QSqlQuery query(db);
        // All rows get wrong slots, as the run resets both sources: source 1 to its figures,
        // source 2 to 0. The wrong total goes to source 1 alone, since a run for source 1 does not
        // write source 2's total and would never repair it.
        ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET fasl_aval = 5, fasl_dovom_d = 5"));
        ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET jam_pardakht = 7 WHERE cod_manb = '1'"));
        runWindow(typed);
        // Source 1's slots are its own figures again, never the clearing's zeros beside a stale total.
        EXPECT_EQ(tableRows(QStringLiteral("sabt_takhsis")), rows);
        EXPECT_EQ(printedTexts(report::BandKind::Master), lines);
    }
}

TEST_F(PlansByChapter, DatabaseErrorLeavesEverySlotAsItWas) {
    addPlanRow(QStringLiteral("1"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("bad"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("1"), QStringLiteral("2"), 10);
    line("1", "1", "10100", 18, 5);
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET fasl_aval = 5"));
    // The trigger fires only for updates that set t_p, so a statement that sets just chapter slots
    // gets past it. The failure then comes when the figures of plan bad are written, and whatever
    // was done before must be undone.
    ASSERT_TRUE(query.exec("CREATE TRIGGER refuse BEFORE UPDATE OF t_p ON sabt_takhsis WHEN NEW.barname = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'plan bad is locked'); END"));
    answerMessage();
    runWindow(QStringLiteral("1"));
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("plan bad is locked")));
    // Three rows with 5 each make 15. This fails if the clearing of source 2 or the 5 paid on plan
    // 1 outlives the error.
    EXPECT_EQ(amount("SELECT SUM(fasl_aval) FROM sabt_takhsis"), 15);
    EXPECT_TRUE(value("SELECT t_p FROM sabt_takhsis WHERE barname = '1' AND cod_manb = '1'").isNull());
}

TEST_F(PlansByChapter, SeededLinesMatchTheStepByStepEvaluation) {
    // The last two names differ only in the form of their final letter, Arabic against Persian
    // yeh. They are separate plans, and their lines must not be merged.
    const QStringList plans = {"1", "2", "3", QStringLiteral("طرح ي"), QStringLiteral("طرح ی")};
    for (const QString &plan : plans) addPlanRow(plan, QStringLiteral("1"), 10);
    const QVariantList codes = {18, 19,   12,  13,   110.5, 111.5, 91,  14,    15,  5,
                                20, 64.5, 105, 141,  164,   166,   170, 170.5, 171, 176,
                                90, 48,   50,  50.2, 127.2, 159,   36,  0,     200, QVariant()};
    const QStringList chapters = {"10100", "10200", "10300", "20100", "30100", "40100",
                                  "50100", "60100", "70100", "70200", ""};
    // Half of the draws give source 1. The entry with a trailing blank is another text and must
    // not count.
    const QStringList sources = {"1", "1", "2", "1 "};
    quint32 state = 7;
    // A fixed start value makes the numbers repeatable. The low bits are shifted out because in a
    // generator that wraps at a power of two they repeat after short cycles.
    auto next = [&state](quint32 bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    // One transaction around all 1500 inserts spares SQLite a commit for each line.
    db.transaction();
    // The order in which the arguments of one call draw their numbers is left to the compiler. The
    // test does not depend on it, as the expected figures are computed from the stored lines.
    // Amounts run from -10000 to 89999; the draw is made signed before the subtraction so that it
    // can go below zero.
    for (int i = 0; i < 1500; ++i)
        line(plans.at(next(plans.size())), sources.at(next(sources.size())),
             chapters.at(next(chapters.size())).toUtf8().constData(), codes.at(next(codes.size())),
             qint64(next(100000)) - 10000);
    db.commit();

    QString error;
    const auto rows = PlansByChapterRules::run(db, QStringLiteral("1"), PlansByChapterRules::Mode::Paid, {}, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), plans.size());
    for (const PlanChapterRow &row : *rows) {
        PaidAmountAccumulator overall(PaidVariant::B);
        // All eight chapters use the same variant here, so code 166 counts in each of them. The
        // projects report differs for chapters 10300 and 30100.
        std::vector<PaidAmountAccumulator> byChapter(8, PaidAmountAccumulator(PaidVariant::B));
        QSqlQuery q(db);
        q.exec("SELECT barname, manb, riz_fasl, cod, mablag FROM zir_form_sabt_hazina ORDER BY ID");
        while (q.next()) {
            // Plan and source are compared as exact texts in C++, which keeps the reference free
            // of any collation or number conversion in SQL.
            if (q.value(0).toString() != row.barname || q.value(1).toString() != QStringLiteral("1")) continue;
            overall.addLine(q.value(3), q.value(4));
            for (int c = 0; c < 8; ++c)
                if (q.value(2).toString() == countedChapters().at(c))
                    byChapter[size_t(c)].addLine(q.value(3), q.value(4));
        }
        // The stored total is the sum of the eight chapters, while overall also covers lines
        // outside them, such as those of chapter 40100 or of an empty chapter.
        qint64 total = 0;
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(row.figures.chapters[size_t(c)], byChapter[size_t(c)].result().jam_pardakht());
            total += byChapter[size_t(c)].result().jam_pardakht();
        }
        EXPECT_EQ(row.figures.overall, overall.result()) << row.barname.toStdString();
        EXPECT_EQ(amount(QStringLiteral("SELECT jam_pardakht FROM sabt_takhsis WHERE barname = '%1'").arg(row.barname)),
                  total);
    }
}

// Plans whose chapter payments cannot be kept are all named, by plan number and source as the print shows them, in
// the print's order of plan sort keys ("2ض10" before "1ض30"), and nothing is written.
TEST_F(PlansByChapter, EveryRefusedPlanIsNamedInPrintOrder) {
    // Two payments of kHalfPastColumn make 1,800,000,000,000,000,000, which still fits 64 bits but
    // not the column, so the message can show the amount. For a sum past 64 bits only the heading
    // is checked. The escapes around the amount are the Unicode marks that keep digits left to
    // right within Persian text.
    const struct {
        const char *name;
        qint64 amount; // paid twice in chapter 10100 on every plan
        QString figure;
    } cases[] = {
        {"past the column", reports::testing::kHalfPastColumn,
         QStringLiteral("هزينه در فصل 10100 (\u20661,800,000,000,000,000,000\u2069)")},
        {"past 64 bits", reports::testing::kHalfPast64Bits, QStringLiteral("هزينه در فصل")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables({"sabt_takhsis", "zir_form_sabt_hazina"});
        // The plans are stored in an order unlike the expected one. Their sort keys are 301, 203
        // and 102, so the message must name them in reverse.
        for (const char *plan : {"1ض30", "3ض20", "2ض10"}) {
            addPlanRow(QString::fromUtf8(plan), QStringLiteral("1"), 10);
            for (int i = 0; i < 2; ++i) line(QString::fromUtf8(plan), QStringLiteral("1"), "10100", 18, c.amount);
        }
        const auto before = tableRows(QStringLiteral("sabt_takhsis"));
        QString error;
        EXPECT_FALSE(PlansByChapterRules::run(db, QStringLiteral("1"), PlansByChapterRules::Mode::Paid, {}, &error));
        QStringList keys;
        for (const char *plan : {"2ض10", "3ض20", "1ض30"})
            keys << QStringLiteral("شماره طرح «%1» منبع «منبع 1»").arg(QString::fromUtf8(plan));
        expectNamedInOrder(error, keys);
        // Three headings mean that each plan is named once, not once for every figure that fails.
        EXPECT_EQ(error.count(QStringLiteral("شماره طرح")), 3) << error.toStdString();
        EXPECT_TRUE(error.contains(c.figure)) << error.toStdString();
        // No Latin letter or underscore may appear, so column names cannot slip into the text the
        // user reads.
        EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]")))) << error.toStdString();
        EXPECT_EQ(tableRows(QStringLiteral("sabt_takhsis")), before);
    }
}

// Eleven plans whose credit and chapter payments each fit, but whose totals line passes 64 bits: each run is refused
// before it writes a slot or a sort key, naming the totals line's figures as its print heads them.
TEST_F(PlansByChapter, ATotalsLinePast64BitsIsRefusedBeforeAnythingIsWritten) {
    // Eleven times 900,000,000,000,000,000 is 9,900,000,000,000,000,000, above the signed 64-bit
    // limit of about 9.22 × 10^18. Ten plans would give 9.0 × 10^18 and still fit. The message
    // must show the exact sum although a 64-bit integer cannot hold it.
    const QString nine = QStringLiteral("(\u20669,900,000,000,000,000,000\u2069)");
    const struct {
        PlansByChapterRules::Mode mode;
        QStringList figures;
    } cases[] = {
        {PlansByChapterRules::Mode::Credit,
         {QStringLiteral("جمع اعتبار ") + nine, QStringLiteral("اعتبار در فصل 10200 ") + nine}},
        {PlansByChapterRules::Mode::Paid,
         {QStringLiteral("اعتبار ") + nine, QStringLiteral("هزينه در فصل 10200 ") + nine,
          QStringLiteral("جمع پرداختي ") + nine}},
    };
    // The numbers run from 11ض1 down to 1ض1. Each plan carries the same large amount as credit, in
    // atbar2 and as one payment in chapter 10200.
    for (int plan = 1; plan <= 11; ++plan) {
        const QString number = QStringLiteral("%1ض1").arg(12 - plan);
        const qint64 id = addPlanRow(number, QStringLiteral("1"), reports::testing::kHalfPastColumn);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE sabt_takhsis SET atbar2 = ? WHERE ID = ?"));
        query.addBindValue(reports::testing::kHalfPastColumn);
        query.addBindValue(id);
        ASSERT_TRUE(query.exec());
        line(number, QStringLiteral("1"), "10200", 18, reports::testing::kHalfPastColumn);
    }
    // One copy serves both modes, since a refused run leaves the table as it found it.
    const auto before = tableRows(QStringLiteral("sabt_takhsis"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode == PlansByChapterRules::Mode::Paid ? "paid" : "credit");
        QString error;
        EXPECT_FALSE(PlansByChapterRules::run(db, QStringLiteral("1"), c.mode, {}, &error));
        expectNamedInOrder(error, {QStringLiteral("«جمع»")});
        for (const QString &figure : c.figures) EXPECT_TRUE(error.contains(figure)) << error.toStdString();
        // Each refused figure brings one opening bracket. Equal counts show that no further figure
        // is named beyond those the print of this mode carries.
        EXPECT_EQ(error.count(u'('), c.figures.size()) << error.toStdString();
        EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]")))) << error.toStdString();
        EXPECT_EQ(tableRows(QStringLiteral("sabt_takhsis")), before);
    }
}
