// Absorption by county: which rows take part and in what order, the payments of each row, the template choice
// and the printed rows.
#include "counties_fixture.h"
#include "reports/counties_years/chapter_representative_rules.h"
#include "reports/counties_years/county_absorption_rules.h"
#include "reports/county_texts.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// The tests on this fixture run the whole calculation against a database and check both ends of
// it: the rows that the run returns, for selection and order, and the atbar_ablagi table, for the
// figures it wrote back.
class CountyAbsorption : public CountiesDatabase {
protected:
    // A refused run is recorded as a failure with its message but does not stop the test; it
    // yields no rows. Callers therefore assert the row count before they index into the result.
    QVector<CountyCreditRow> run(const CountyChoices &choices) {
        QString error;
        const auto run = CountyAbsorptionRules::run(db, choices, {}, &error);
        EXPECT_TRUE(run.has_value()) << error.toStdString();
        return run ? run->rows : QVector<CountyCreditRow>{};
    }
    // Keeps the order of the rows, so one comparison of the list checks both which rows were
    // chosen and how they were sorted.
    static QStringList projects(const QVector<CountyCreditRow> &rows) {
        QStringList out;
        for (const CountyCreditRow &r : rows) out << r.proje;
        return out;
    }
    // Reads the table and not the returned rows, so it shows what the run has written. The column
    // name becomes part of the SQL text, since a name cannot be bound as a value; pass literal
    // column names.
    qint64 stored(const QString &column, qint64 id) {
        return amount(QStringLiteral("SELECT %1 FROM atbar_ablagi WHERE ID = %2").arg(column).arg(id));
    }
};

// Leans on the defaults of CountyChoices: the tests that call this expect every row to take part
// and no line to be held back by date or chapter. Changing a default there changes what those
// tests cover.
CountyChoices byProject() {
    return CountyChoices{};
}

} // namespace

TEST_F(CountyAbsorption, CountyAndSourceChooseTheRowsAndTheirOrder) {
    // The arguments are plan, project, county, source and credit. The rows go in out of order, so
    // that the order of insertion matches no expected list of all five.
    addProjectRow("1", "p4", "شهر ب", "7", 10);
    addProjectRow("2", "p1", "شهر الف", "7", 10);
    addProjectRow("1", "p2", "شهر ب", "8", 10);
    addProjectRow("1", "p3", "شهر الف", "8", 10);
    addProjectRow("3", "p0", "شهر الف", "7", 10);

    struct Case {
        QString county;
        QString source;
        bool countyTicked;
        QStringList expected;
    };
    // The plan is a sort key only once a county is chosen: without one, p0 (plan 3) precedes p1
    // (plan 2) by project, and with one p1 comes first. For a source alone the county is no key:
    // p2 of the later county comes before p3.
    const QList<Case> cases = {
        // Neither: every row, by source, county, project.
        {{}, {}, true, {"p0", "p1", "p4", "p3", "p2"}},
        // A county: its rows by source, plan, project.
        {"شهر الف", {}, true, {"p1", "p0", "p3"}},
        // County and source together.
        {"شهر الف", "7", true, {"p1", "p0"}},
        // A source alone: its rows in every county.
        {{}, "8", true, {"p2", "p3"}},
        // A county typed with its box off chooses nothing.
        {"شهر الف", {}, false, {"p0", "p1", "p4", "p3", "p2"}},
        // The county is matched as a name: a blank typed after it decides nothing, another county finds nothing.
        {"شهر الف ", {}, true, {"p1", "p0", "p3"}},
        {"شهر ج", {}, true, {}},
    };
    for (const Case &c : cases) {
        CountyChoices choices;
        choices.countyTicked = c.countyTicked;
        choices.county = c.county;
        // The source box stays ticked even where the code is empty, so those cases also show that
        // a ticked box with nothing typed filters nothing.
        choices.sourceTicked = true;
        choices.sourceCode = c.source;
        EXPECT_EQ(projects(run(choices)), c.expected) << c.county.toStdString() << "/" << c.source.toStdString();
    }
}

TEST_F(CountyAbsorption, CodesCountInTheirCategoriesAndAreWritten) {
    const qint64 row = addProjectRow("1", "p1", "شهر", "7", 1000);
    const qint64 empty = addProjectRow("1", "p2", "شهر", "7", 1000);
    const qint64 noPlan = addProjectRow("", "p3", "شهر", "7", 1000);
    // Each of these lines pays a million, far above the other figures, so one wrongly counted line
    // would show at once. The whole codes 110 and 111 count nowhere, while 110.5 and 111.5 below
    // do.
    for (double code : {110.0, 111.0, 29.0, 100.0}) addProjectLine("p1", "7", code, 1'000'000); // in no category
    addProjectLine("p1", "7", 110.5, 500);                                                      // prepayment
    addProjectLine("p1", "7", 111.5, 200);                                                      // taken from prepayment
    addProjectLine("p1", "7", 176, 30);   // lowers the definite expense
    addProjectLine("p1", "7", 170.5, 40); // definite expense
    addProjectLine("p1", "7", 18, 7);
    addProjectLine("p1", "7", 14, 9);
    // Source codes must match exactly, unlike county names, where a trailing blank is ignored. If
    // this line counted, t_p would be 5007 and not 7.
    addProjectLine("p1", "7 ", 18, 5000); // another source by its trailing blank
    addProjectLine("p3", "7", 18, 60);

    const auto rows = run(byProject());
    // Three rows: neither a row without payments nor one without a plan drops out of the run.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(stored("t_p", row), 7);
    EXPECT_EQ(stored("p_p", row), 300);
    EXPECT_EQ(stored("a_h", row), 9);
    EXPECT_EQ(stored("h_g", row), 10);
    // The total is the sum of the four categories after their deductions: 7 + (500 - 200) + 9 +
    // (40 - 30) = 326.
    EXPECT_EQ(stored("jam_pardakht", row), 326);
    // Compared as text because a NULL read as a number could pass for zero. The row without
    // payments must hold a written 0 in every one of these columns.
    for (const char *column : {"t_p", "p_p", "a_h", "h_g", "jam_pardakht"}) {
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM atbar_ablagi WHERE ID = %2").arg(column).arg(empty)).toString(),
                  QStringLiteral("0"))
            << column;
    }
    // A row without plan keeps its categories but pays nothing in total.
    EXPECT_EQ(stored("t_p", noPlan), 60);
    EXPECT_EQ(stored("jam_pardakht", noPlan), 0);
}

TEST_F(CountyAbsorption, DatesAndChapterApplyOnlyByProject) {
    addProjectRow("1", "p1", "شهر", "7", 1000);
    // The three lines pay 1, 10 and 100, so each expected sum tells which lines were counted: 101
    // is the first and the third, 11 the first two.
    addProjectLine("p1", "7", 18, 1, {{"tarikh", "93/01/10"}, {"riz_fasl", "10200"}});
    addProjectLine("p1", "7", 18, 10, {{"tarikh", "93/02/01"}, {"riz_fasl", "10300"}});
    addProjectLine("p1", "7", 18, 100, {{"tarikh", "93/10/01"}, {"riz_fasl", "10200"}});

    struct Case {
        CountyMode mode;
        bool dateBox;
        QString from, to;
        std::optional<QString> chapter;
        qint64 expected;
    };
    // With "93/1/5" as the from-date, the fourth character decides against "93/01/10" and
    // "93/02/01", as "1" is above "0". "93/10/01" stays in, because "/" sorts below "0" at the
    // next character, which leaves 100. In the last two cases the date range and the chapter
    // together would leave 0, so 111 shows that neither is applied.
    const QList<Case> cases = {
        {CountyMode::ByProject, false, "93/1/5", "93/12/29", std::nullopt, 111},
        // Compared as text: "93/1/5" is above "93/01/10".
        {CountyMode::ByProject, true, "93/1/5", "93/12/29", std::nullopt, 100},
        {CountyMode::ByProject, true, "93/01/01", "93/06/31", std::nullopt, 11},
        // An empty to-date counts every date.
        {CountyMode::ByProject, true, "93/05/01", "", std::nullopt, 111},
        {CountyMode::ByProject, false, "", "", QStringLiteral("10200"), 101},
        {CountyMode::ByProject, true, "93/01/01", "93/06/31", QStringLiteral("10200"), 1},
        // A chapter of no template still narrows the lines.
        {CountyMode::ByProject, false, "", "", QStringLiteral("40100"), 0},
        {CountyMode::Ungrouped, true, "93/01/01", "93/01/31", QStringLiteral("10300"), 111},
        {CountyMode::Representatives, true, "93/01/01", "93/01/31", QStringLiteral("10300"), 111},
    };
    for (const Case &c : cases) {
        CountyChoices choices;
        choices.mode = c.mode;
        choices.dates = {c.dateBox, c.from, c.to};
        choices.chapterTicked = c.chapter.has_value();
        // Where no chapter is meant, 10200 is still filled in with its box off. The expected 111
        // would be 101 if the text counted without the tick.
        choices.chapter = c.chapter.value_or(QStringLiteral("10200"));
        const auto rows = run(choices);
        // The row stays in the result even when no line passes the filters and it pays 0; the
        // assertion also guards the index below.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].paid.t_p, c.expected) << int(c.mode) << " " << c.from.toStdString();
    }
}

TEST_F(CountyAbsorption, RepresentativesReadEveryRowWhateverTheFilters) {
    // The row starts with an old t_p of 55. The run must replace it with the sum of the lines, 5,
    // neither keeping it nor adding to it.
    addProjectRow("1", "p1", "شهر ب", "7", 10, 0, 0, {{"t_p", 55}});
    addProjectRow("1", "p2", "شهر الف", "8", 20);
    addProjectLine("p1", "7", 18, 5);
    CountyChoices choices;
    choices.mode = CountyMode::Representatives;
    choices.countyTicked = true;
    // By these filters p2 alone would take part. Both rows are expected, so this mode reads
    // neither the county nor the source choice.
    choices.county = "شهر الف";
    choices.sourceTicked = true;
    choices.sourceCode = "8";
    // The county leads the order here, which puts p2 first; sorted by source below, p1 (source 7)
    // comes before p2 (source 8).
    EXPECT_EQ(projects(run(choices)), (QStringList{"p2", "p1"}));
    choices.representativesBySource = true;
    EXPECT_EQ(projects(run(choices)), (QStringList{"p1", "p2"}));
    EXPECT_EQ(amount("SELECT t_p FROM atbar_ablagi WHERE proje = 'p1'"), 5);
}

TEST(CountyTemplateChoice, MembersFollowModeBasisChapterCountyAndSpreadsheet) {
    using B = RemainderBasis;
    struct Case {
        CountyMode mode;
        B basis;
        std::optional<QString> chapter;
        bool county;
        bool spreadsheet;
        int member; // 0: nothing printed
        int chapterIndex;
    };
    // By project, each chapter shown has a block of six members: two for each basis in the order
    // received, credit, allocation, the second of each pair being for a chosen county. For 20100
    // the block starts at 19, so credit with a county gives 19 + 2 + 1 = 22. Member 45 stands
    // outside the blocks: it is the spreadsheet by credit, for no chapter or 10200, with or
    // without a county.
    const QList<Case> cases = {
        {CountyMode::ByProject, B::Received, {}, false, false, 1, 0},
        {CountyMode::ByProject, B::Received, {}, true, false, 2, 0},
        {CountyMode::ByProject, B::Credit, {}, false, false, 3, 0},
        {CountyMode::ByProject, B::Credit, {}, true, false, 4, 0},
        {CountyMode::ByProject, B::Allocation, {}, false, false, 5, 0},
        {CountyMode::ByProject, B::Allocation, {}, true, true, 6, 0},
        {CountyMode::ByProject, B::Received, {}, false, true, 1, 0}, // spreadsheet only with credit
        {CountyMode::ByProject, B::Credit, {}, false, true, 45, 0},
        {CountyMode::ByProject, B::Credit, {}, true, true, 45, 0},
        {CountyMode::ByProject, B::Received, "10200", false, false, 7, 2},
        {CountyMode::ByProject, B::Allocation, "10200", true, false, 12, 2},
        {CountyMode::ByProject, B::Credit, "10200", true, true, 45, 2},
        {CountyMode::ByProject, B::Credit, "10200", false, true, 45, 2},
        {CountyMode::ByProject, B::Credit, "10300", false, true, 15, 3}, // spreadsheet not read
        {CountyMode::ByProject, B::Credit, "20100", true, false, 22, 4},
        {CountyMode::ByProject, B::Received, "70100", false, false, 31, 9},
        {CountyMode::ByProject, B::Allocation, "70200", true, false, 42, 10},
        {CountyMode::ByProject, B::Received, "30100", false, false, 46, 5},
        {CountyMode::ByProject, B::Credit, "60100", true, false, 55, 8},
        {CountyMode::ByProject, B::Received, "40100", false, false, 0, 0},
        {CountyMode::ByProject, B::Received, "10100", true, false, 0, 0},
        {CountyMode::Ungrouped, B::Allocation, "10200", true, false, 58, 0},
        {CountyMode::Ungrouped, B::Allocation, {}, false, true, 59, 0},
        {CountyMode::Representatives, B::Received, "10200", false, true, 44, 0},
    };
    for (const Case &c : cases) {
        CountyChoices choices;
        choices.mode = c.mode;
        choices.basis = c.basis;
        choices.chapterTicked = c.chapter.has_value();
        choices.chapter = c.chapter.value_or(QString());
        choices.countyTicked = c.county;
        choices.county = c.county ? QStringLiteral("شهر") : QString();
        choices.spreadsheet = c.spreadsheet;
        const auto choice = CountyAbsorptionRules::chooseTemplate(choices);
        const std::string where = std::to_string(c.member);
        // A chapter without a template gives no choice at all, not a choice with member 0, so
        // there is nothing further to compare.
        if (c.member == 0) {
            EXPECT_FALSE(choice.has_value()) << where;
            continue;
        }
        ASSERT_TRUE(choice.has_value()) << where;
        EXPECT_EQ(choice->member, c.member);
        EXPECT_EQ(choice->chapterIndex, c.chapterIndex) << where;
    }
}

TEST(CountyTemplateChoice, TitlesNameTheCountyAndTheChapter) {
    namespace t = county_texts;
    // One set of choices is built up step by step, and each expected title depends on what the
    // steps before it left set; keep their order.
    CountyChoices choices;
    choices.basis = RemainderBasis::Credit;
    EXPECT_EQ(CountyAbsorptionRules::chooseTemplate(choices)->title, t::kTitleByCounties);
    choices.basis = RemainderBasis::Received;
    // The same choices get another title once the basis is no longer the credit: it names the
    // chapters, and says all of them while none is ticked.
    EXPECT_EQ(CountyAbsorptionRules::chooseTemplate(choices)->title, t::kTitleByCountiesInChapter + t::kAllChapters);
    choices.countyTicked = true;
    choices.county = QStringLiteral("شهر");
    EXPECT_EQ(CountyAbsorptionRules::chooseTemplate(choices)->title, t::kTitleInCounty + "شهر");
    choices.chapterTicked = true;
    choices.chapter = QStringLiteral("10300");
    EXPECT_EQ(CountyAbsorptionRules::chooseTemplate(choices)->title,
              t::kTitleInCounty + "شهر" + t::kTitleInChapter + "10300");
    const QVariantMap p = CountyAbsorptionRules::parameters(choices, *CountyAbsorptionRules::chooseTemplate(choices));
    EXPECT_EQ(p.value("t").toString(), QString()); // no date typed: no century printed on its own
    EXPECT_EQ(p.value("t3").toString(), QStringLiteral("10300"));
}

TEST(CountyPrintRows, MemberColumnsRemaindersAndCountyLines) {
    CountyCreditRow a;
    a.proje = "p1";
    a.shahrstan = "الف";
    a.cod_manb = "7";
    a.jam_atabr = 1000;
    a.jam_tajhsis = 800;
    a.jam_daryafti = 600;
    // The arrays count from 0 and chapterIndex from 1, so element 1 belongs to chapterIndex 2.
    // Index 0 means the whole amounts, jam_atabr and its companions.
    a.atbar[1] = 100;
    a.takhsis[1] = 80;
    a.daryafti[1] = 60;
    a.paid.t_p = 50;
    a.jamPardakht = 50;
    CountyCreditRow b = a;
    b.proje = "p2";
    b.cod_manb = "8";
    CountyCreditRow c = a;
    c.shahrstan = "ب";

    CountyTemplateChoice chapter;
    chapter.chapterIndex = 2;
    chapter.basis = RemainderBasis::Allocation;
    QString error;
    auto rows = *CountyAbsorptionRules::printRows({a}, chapter, &error);
    EXPECT_EQ(rows.value(0, "atbar").toLongLong(), 100);
    // The remainder follows the chosen basis within the chapter: allocation 80 less 50 paid. The
    // received remainder is printed beside it whatever the basis, 60 - 50 = 10.
    EXPECT_EQ(rows.value(0, "mande").toLongLong(), 30);
    EXPECT_EQ(rows.value(0, "mande_daryafti").toLongLong(), 10);

    CountyTemplateChoice counties;
    counties.family = CountyTemplateFamily::Representatives;
    counties.basis = RemainderBasis::Credit;
    // Rows a and b share a county and differ in source, so they merge into one line with credit
    // 1000 + 1000 and remainder 2000 - 100 = 1900. Split by source, they stay apart and the count
    // is 3.
    rows = *CountyAbsorptionRules::printRows({a, b, c}, counties, &error);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, "atbar").toLongLong(), 2000);
    EXPECT_EQ(rows.value(0, "mande").toLongLong(), 1900);
    counties.family = CountyTemplateFamily::RepresentativesBySource;
    EXPECT_EQ(CountyAbsorptionRules::printRows({a, b, c}, counties, &error)->rowCount(), 3);
}

// A representative's merged figures and every printed remainder are added exactly: past 64 bits (they used to wrap
// to the other sign) the print stops, naming the figure and the county or credit row.
TEST(CountyAbsorptionPrint, FiguresPast64BitsAreRefused) {
    // Fits in a signed 64-bit number, whose limit is about 9.22 × 10^18, but twice this amount
    // does not. Wrapped, the sum of two would read -446,744,073,709,551,616.
    const qint64 nine = 9'000'000'000'000'000'000;
    CountyCreditRow a;
    a.proje = "p1";
    a.shahrstan = "الف";
    a.cod_manb = "7";
    a.jam_atabr = nine;
    // Each stored figure fits on its own; the overflow arises only in the subtraction, -9 × 10^18
    // less 9 × 10^18 paid.
    CountyCreditRow owing = a;
    owing.jam_atabr = -nine;
    owing.jam_daryafti = -nine;
    owing.jamPardakht = nine;
    CountyTemplateChoice representatives;
    representatives.family = CountyTemplateFamily::Representatives;
    // With the allocation left unset, the remainder of the basis is -9 × 10^18 and still fits, so
    // the refusal has to come from the remainder of the credit.
    CountyTemplateChoice byAllocation = representatives;
    byAllocation.basis = RemainderBasis::Allocation;
    CountyTemplateChoice received; // the by-counties print, remainder of the received amount
    const struct {
        const char *name;
        QVector<CountyCreditRow> rows;
        CountyTemplateChoice choice;
        QStringList named;
    } cases[] = {
        {"a county's credit rows merged",
         {a, a},
         representatives,
         {"اعتبار", "شهرستان «الف»", "18,000,000,000,000,000,000"}},
        {"the remainder of the basis",
         {owing},
         received,
         {"مانده", "شماره پروژه «p1» منبع «7»", "-18,000,000,000,000,000,000"}},
        {"the remainder of the credit",
         {owing},
         byAllocation,
         {"مانده از اعتبار", "شهرستان «الف»", "-18,000,000,000,000,000,000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(CountyAbsorptionRules::printRows(c.rows, c.choice, &error));
        for (const QString &part : c.named) EXPECT_TRUE(error.contains(part)) << error.toStdString();
    }

    // The same rule holds for the representatives by chapter, where the message names the row by
    // its chapter code.
    ChapterFigures chapter;
    chapter.cod = "20100";
    chapter.daryafti = -nine;
    chapter.paid.t_p = nine;
    QString error;
    EXPECT_FALSE(ChapterRepresentativeRules::printRows({chapter}, &error));
    for (const QString &part : {QStringLiteral("مانده از دريافتي"), QStringLiteral("كد فصل «20100»"),
                                QStringLiteral("-18,000,000,000,000,000,000")})
        EXPECT_TRUE(error.contains(part)) << error.toStdString();
}

// The group footers and the totals line add the printed lines up exactly: a source's footer past 64 bits stops the
// print though the totals line, where another source offsets it, holds; the flat layout's totals line likewise.
TEST(CountyAbsorptionPrint, GroupsAndTotalsPast64BitsAreRefused) {
    // One such amount fits in 64 bits, two add up to 10 × 10^18 and do not.
    const qint64 half = 5'000'000'000'000'000'000;
    const CountyCreditRow received{
        .barname = "7", .proje = "p1", .shahrstan = "الف", .cod_manb = "1", .onvan_manb = "ملي", .jam_daryafti = half};
    // The negative twin under a second source: two of each make the overall total 0, while each
    // source's own footer reaches 10 × 10^18, above or below zero.
    CountyCreditRow owed = received;
    owed.proje = "p2";
    owed.cod_manb = "2";
    owed.onvan_manb = "استاني";
    owed.jam_daryafti = -half;
    CountyCreditRow credit = received;
    credit.jam_daryafti = 0;
    credit.jam_atabr = half;
    CountyTemplateChoice byCounties; // grouped by source, county and plan
    CountyTemplateChoice flat;
    flat.family = CountyTemplateFamily::FlatProjects;
    CountyTemplateChoice representatives;
    representatives.family = CountyTemplateFamily::Representatives;
    // The two escapes are the Unicode left-to-right isolate and its end mark. They keep the number
    // and its sign in reading order inside right-to-left text, and the message must hold them
    // around the number.
    const QString ten = QStringLiteral("(\u206610,000,000,000,000,000,000\u2069)");
    const struct {
        const char *name;
        QVector<CountyCreditRow> rows;
        CountyTemplateChoice choice;
        QStringList named;
        bool totals; // the totals line is named
    } cases[] = {
        {"each source's footer, inner groups first",
         {received, received, owed, owed},
         byCounties,
         {QStringLiteral("كد منبع «1» «ملي» شهرستان «الف» طرح «7»"), QStringLiteral("كد منبع «1» «ملي» شهرستان «الف»"),
          QStringLiteral("دريافتي ") + ten, QStringLiteral("كد منبع «2» «استاني»"), QStringLiteral("-10,000")},
         false},
        {"the flat layout's totals line", {credit, credit}, flat, {QStringLiteral("اعتبار ") + ten}, true},
        {"the representatives' totals line over counties",
         {credit,
          [&] {
              // A second county keeps the two rows from merging: each printed line holds 5 × 10^18
              // and fits, so only the totals line can overflow.
              CountyCreditRow other = credit;
              other.shahrstan = "ب";
              return other;
          }()},
         representatives,
         {QStringLiteral("اعتبار ") + ten},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(CountyAbsorptionRules::printRows(c.rows, c.choice, &error));
        for (const QString &part : c.named) EXPECT_TRUE(error.contains(part)) << error.toStdString();
        // Checked both ways: the totals line must be named where it overflows, and must not be
        // where the sources offset each other.
        EXPECT_EQ(error.contains(QStringLiteral("«جمع»")), c.totals) << error.toStdString();
    }
    QString error;
    // One row of each source passes: the footers are 5 × 10^18 and its negative, and the total is
    // 0. Large amounts alone are no reason to refuse.
    EXPECT_TRUE(CountyAbsorptionRules::printRows({received, owed}, byCounties, &error)) << error.toStdString();
}

// Project rows whose payments cannot be kept are all named, by project number and source as the prints show them, in
// the order the rows are printed (by source, county, project), and nothing is written.
TEST_F(CountyAbsorption, EveryRefusedProjectRowIsNamedInPrintOrder) {
    // Two different limits: the first sum, 1.8 × 10^18, still fits in 64 bits but is more than the
    // column may hold, so the message can show it; the second cannot be added up in 64 bits at
    // all.
    const struct {
        const char *name;
        qint64 amount; // paid twice on every row
        QString figure;
    } cases[] = {
        {"past the column", kHalfPastColumn, QStringLiteral("جمع پرداختي (\u20661,800,000,000,000,000,000\u2069)")},
        {"past 64 bits", kHalfPast64Bits, QStringLiteral("پرداختي")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would also find the rows and lines of the first, and
        // neither the count of four nor the list of names would hold.
        emptyTables({"atbar_ablagi", "zir_form_sabt_hazina"});
        addProjectRow("1", "p4", "شهر ب", "7", 10);
        addProjectRow("2", "p1", "شهر الف", "7", 10);
        addProjectRow("1", "p2", "شهر ب", "8", 10);
        addProjectRow("1", "p3", "شهر الف", "8", 10);
        // Each line must carry the source of its project's credit row, 7 for p1 and p4 and 8 for
        // the others, or it would not count towards that row.
        for (const char *project : {"p1", "p2", "p3", "p4"})
            for (int i = 0; i < 2; ++i)
                addProjectLine(QString::fromLatin1(project),
                               QLatin1String(project) == QLatin1String("p1") ||
                                       QLatin1String(project) == QLatin1String("p4")
                                   ? QStringLiteral("7")
                                   : QStringLiteral("8"),
                               18, c.amount);
        const auto before = tableRows(QStringLiteral("atbar_ablagi"));
        QString error;
        EXPECT_FALSE(CountyAbsorptionRules::run(db, byProject(), {}, &error));
        // The expected order is p1, p4, p3, p2, while the rows were added as p4, p1, p2, p3. The
        // source appears by its title, not by its bare code.
        expectNamedInOrder(error, {QStringLiteral("شماره پروژه «p1» منبع «منبع 7»"),
                                   QStringLiteral("شماره پروژه «p4» منبع «منبع 7»"),
                                   QStringLiteral("شماره پروژه «p3» منبع «منبع 8»"),
                                   QStringLiteral("شماره پروژه «p2» منبع «منبع 8»")});
        // Exactly one figure for each of the four projects: the run does not stop at the first row
        // it refuses.
        EXPECT_EQ(error.count(c.figure), 4) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("atbar_ablagi")) || error.contains(QStringLiteral("t_p")));
        // The whole table is compared with its copy from before the run, so a single row written
        // ahead of the refusal would fail here.
        EXPECT_EQ(tableRows(QStringLiteral("atbar_ablagi")), before);
    }
}
