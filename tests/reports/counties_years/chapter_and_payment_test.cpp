// The representative by chapter (criteria, credit columns per chapter, payments per chapter code) and the payment
// detail of a project (criteria, order, the report's own net paid list).
#include "counties_fixture.h"
#include "reports/counties_years/chapter_representative_rules.h"
#include "reports/county_texts.h"
#include "reports/counties_years/payment_detail_rules.h"

#include <QRegularExpression>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// The fixture holds two credit rows and four payment lines, chosen so that each figure a test
// expects can be worked out by hand. The rules write their results back into Fosol as well as
// returning them, so the tests read both the stored table and the returned chapters.
class ChapterRepresentative : public CountiesDatabase {
protected:
    void SetUp() override {
        CountiesDatabase::SetUp();
        // The chapter code decides which numbered columns of a credit row count: 10200 takes
        // atbar2, takhsis2 and daryafti2, and 70100 takes atbar9 and daryafti9. 99999 matches no
        // numbered column, so it starts with figures of its own to show what a run leaves alone.
        insert("Fosol", {{"Cod", "10200"}, {"Fasl", "فصل دو"}});
        insert("Fosol", {{"Cod", "70100"}, {"Fasl", "فصل نه"}});
        insert("Fosol", {{"Cod", "99999"}, {"Fasl", "ديگر"}, {"atbar", 5}, {"takhsis", 6}, {"daryafti", 7}});
        addProjectRow("1", "p1", "شهر", "7", 0, 0, 0,
                      {{"atbar2", 100}, {"takhsis2", 50}, {"daryafti2", 20}, {"atbar9", 9}});
        addProjectRow("2", "p2", "ده", "8", 0, 0, 0, {{"atbar2", 1000}, {"daryafti9", 3}});
        // The barname and giranda of a line repeat the plan and county of its project's credit
        // row, so a plan or county criterion picks matching rows and lines. Code 18 counts under
        // t_p, 12 under p_p, and 176 is subtracted from h_g. The 5000 carries a chapter code that
        // Fosol does not hold and must not turn up in any sum.
        addProjectLine("p1", "7", 18, 10, {{"riz_fasl", "10200"}, {"barname", "1"}, {"giranda", "شهر"}});
        addProjectLine("p2", "8", 176, 4, {{"riz_fasl", "10200"}, {"barname", "2"}, {"giranda", "ده"}});
        addProjectLine("p2", "8", 12, 30, {{"riz_fasl", "70100"}, {"barname", "2"}, {"giranda", "ده"}});
        addProjectLine("p2", "8", 18, 5000, {{"riz_fasl", "12345"}, {"barname", "2"}, {"giranda", "ده"}});
    }
    // A refused run is reported as a test failure with its message, then an empty list is
    // returned, so the caller never dereferences an empty optional.
    QVector<ChapterFigures> run(const ChapterCriteria &criteria) {
        QString error;
        const auto out = ChapterRepresentativeRules::run(db, criteria, &error);
        EXPECT_TRUE(out.has_value()) << error.toStdString();
        return out.value_or(QVector<ChapterFigures>{});
    }
    // Reads what the last run wrote into Fosol. The column and the code are spliced into the SQL
    // text, so both must be plain literals from the test.
    qint64 stored(const QString &column, const QString &chapter) {
        return amount(QStringLiteral("SELECT %1 FROM Fosol WHERE Cod = '%2'").arg(column, chapter));
    }
};

} // namespace

TEST_F(ChapterRepresentative, WithoutCriteriaEachChapterSumsEveryRowAndLineOfItsCode) {
    const auto chapters = run({});
    ASSERT_EQ(chapters.size(), 3);
    EXPECT_EQ(stored("atbar", "10200"), 1100);
    EXPECT_EQ(stored("takhsis", "10200"), 50);
    EXPECT_EQ(stored("daryafti", "10200"), 20);
    EXPECT_EQ(stored("t_p", "10200"), 10);
    EXPECT_EQ(stored("h_g", "10200"), -4); // 176 lowers the definite expense
    EXPECT_EQ(stored("p_p", "10200"), 0);
    // The total paid is the signed sum of the parts: 10 for t_p, -4 for h_g and 0 for p_p give 6.
    EXPECT_EQ(stored("jam_pardakht", "10200"), 6);
    EXPECT_EQ(stored("atbar", "70100"), 9);
    EXPECT_EQ(stored("daryafti", "70100"), 3);
    EXPECT_EQ(stored("p_p", "70100"), 30);
    // A code of no credit column keeps its stored credit; a line of a code no chapter has counts nowhere.
    EXPECT_EQ(stored("atbar", "99999"), 5);
    EXPECT_EQ(stored("jam_pardakht", "99999"), 0);
    QString error;
    // The print rows are built from the returned chapters, not read again from the table. They
    // keep the order of the codes, so row 0 is 10200 and row 2 is 99999.
    const auto rows = ChapterRepresentativeRules::printRows(chapters, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    EXPECT_EQ(rows->value(2, "daryafti").toLongLong(), 7);
    // The remainder is what was received less what was paid: 20 - 6 = 14.
    EXPECT_EQ(rows->value(0, "mande").toLongLong(), 14);
}

// The cases run one after another on the same tables, so each run must replace the figures the
// previous one stored. The case that expects 0 and 0 depends on this: source 8 and plan 1 never
// meet in one row or line, and a leftover 1000 or -4 would show.
TEST_F(ChapterRepresentative, EachCriterionNarrowsCreditRowsAndLinesByItsOwnColumns) {
    struct Case {
        ChapterCriteria criteria;
        qint64 atbar;
        qint64 paid;
    };
    // The five strings are, in order, source code, source title, plan, project and county. An
    // empty string narrows nothing, which is why the last case returns to the full 1100 and 6.
    const QList<Case> cases = {
        {{"7", "", "", "", ""}, 100, 10},   {{"", "", "2", "", ""}, 1000, -4}, {{"", "", "", "p1", ""}, 100, 10},
        {{"", "", "", "", "ده"}, 1000, -4}, {{"8", "", "1", "", ""}, 0, 0},    {{"", "", "", "", ""}, 1100, 6},
    };
    for (const Case &c : cases) {
        run(c.criteria);
        EXPECT_EQ(stored("atbar", "10200"), c.atbar) << c.criteria.sourceCode.toStdString();
        EXPECT_EQ(stored("jam_pardakht", "10200"), c.paid) << c.criteria.sourceCode.toStdString();
    }
}

TEST(ChapterSubtitle, NamesTheSourceByTitleAndTheOthersByCode) {
    namespace t = county_texts;
    EXPECT_EQ(ChapterRepresentativeRules::subtitle({}), QString());
    // A source code without a title gives the bare prefix: the code itself is not printed in its
    // place.
    EXPECT_EQ(ChapterRepresentativeRules::subtitle({"7", "", "", "", ""}), t::kSubSource);
    EXPECT_EQ(ChapterRepresentativeRules::subtitle({"7", "ملي", "12", "", ""}),
              t::kSubSource + "ملي" + t::kSubAndPlan + "12");
    // The first criterion present takes the plain prefix and a later one takes the "and" form, so
    // a county reads differently after a project than it does alone in the next check.
    EXPECT_EQ(ChapterRepresentativeRules::subtitle({"", "", "", "p1", "شهر"}),
              t::kSubProject + "p1" + t::kSubAndCounty + "شهر");
    EXPECT_EQ(ChapterRepresentativeRules::subtitle({"", "", "", "", "شهر"}), t::kSubCounty + "شهر");
}

namespace {

class PaymentDetails : public CountiesDatabase {
protected:
    // On a refusal the failure is recorded and a default detail is returned, so the calling test
    // can go on to its other checks.
    vartash::reports::PaymentDetail run(const PaymentCriteria &criteria) {
        QString error;
        const auto out = PaymentDetailRules::run(db, criteria, &error);
        EXPECT_TRUE(out.has_value()) << error.toStdString();
        return out.value_or(vartash::reports::PaymentDetail{});
    }
};

} // namespace

TEST_F(PaymentDetails, NetPaidByTheReportsOwnList) {
    // Each pair is an expense code and the sign with which its amount enters the net paid.
    // Fractions matter: 11 adds while 11.5 counts for nothing, so codes must not be rounded or cut
    // to whole numbers. A null code is a valid case too and counts for nothing.
    const QList<QPair<QVariant, qint64>> cases = {{11, 1},   {170.5, 1}, {11.5, 0},  {113.5, -1}, {160, 0},
                                                  {175, 0},  {88.1, 1},  {16, 1},    {125, 1},    {141.5, 0},
                                                  {176, -1}, {50.2, 0},  {110.5, 1}, {0, 0},      {QVariant(), 0}};
    for (const auto &[code, sign] : cases) {
        // Each case needs the table to itself. Without the delete, earlier amounts would still be
        // in the sum and the row count would grow past 1.
        db.exec("DELETE FROM zir_form_sabt_hazina");
        addProjectLine("p1", "7", code, 100);
        const auto detail = run({"p1"});
        // The line is listed even when its sign is 0: being printed and being summed are separate
        // matters.
        EXPECT_EQ(detail.lines.rowCount(), 1) << code.toString().toStdString();
        EXPECT_EQ(detail.netPaid, 100 * sign) << code.toString().toStdString();
    }
}

// The totals line adds up every chapter's figures: past 64 bits there the run is refused before any chapter is
// written, naming the totals line and its figures.
TEST_F(ChapterRepresentative, ATotalsLinePast64BitsIsRefusedBeforeAnyChapterIsWritten) {
    // Ten chapters of one payment each within its column, which together pass 64 bits.
    for (int c = 0; c < 10; ++c) {
        // Ten payments of 950,000,000,000,000,000 make 9.5e18, above the 64-bit limit of about
        // 9.22e18, while nine would make 8.55e18 and still fit. The codes 90000 to 90009 stay
        // clear of the three chapters set up by the fixture.
        const QString code = QString::number(90000 + c);
        insert("Fosol", {{"Cod", code}, {"Fasl", QStringLiteral("فصل %1").arg(c)}});
        addProjectLine("p1", "7", 18, QVariant(qint64(950'000'000'000'000'000)), {{"riz_fasl", code}});
    }
    QString error;
    EXPECT_FALSE(ChapterRepresentativeRules::run(db, {}, &error));
    expectNamedInOrder(error,
                       {QStringLiteral("تنخواه گردان ("), QStringLiteral("جمع پرداختي ("),
                        QStringLiteral("مانده از دريافتي ("), QStringLiteral("«جمع»"), QStringLiteral("چيزي ثبت نشد")});
    // The message is meant for the user, so no Latin letter or underscore, as in a column name,
    // may slip into it.
    EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]")))) << error.toStdString();
    // No chapter was inserted with a jam_pardakht, so a single non-null value would mean that some
    // chapter had been written before the totals were checked.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Fosol WHERE jam_pardakht IS NOT NULL")).toInt(), 0);
}

// A net paid past 64 bits is refused under the total the print heads it by, named by the project when one is
// chosen, in the report's own words; the detail is not shown.
TEST_F(PaymentDetails, ANetPaidPast64BitsIsRefusedInTheReportsWords) {
    // Code 11 enters the net paid with a plus sign, so the two amounts add up instead of
    // cancelling. The project is numbered 12 because the message quotes it, and a name such as p1
    // would trip the check against Latin letters below.
    for (int i = 0; i < 2; ++i) addProjectLine("12", "7", 11, QVariant(kHalfPast64Bits));
    const struct {
        const char *name;
        PaymentCriteria criteria;
        QString told;
    } cases[] = {{"one project", {"12"}, QStringLiteral("جمع در شماره پروژه «12»")},
                 {"every project", {}, QStringLiteral(": جمع. ")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(PaymentDetailRules::run(db, c.criteria, &error));
        EXPECT_TRUE(error.contains(c.told) && error.contains(QStringLiteral("گزارش نشان داده نشد")) &&
                    !error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]"))))
            << error.toStdString();
    }
}

TEST_F(PaymentDetails, CriteriaSelectTheLinesAndTheSortChoiceOrdersThem) {
    // The amounts 1, 10, 100 and 1000 are powers of ten, so a net paid tells exactly which lines
    // were summed: 11 can only be the first two. The star and the apostrophe in this payee are
    // ordinary characters that the search must find as typed.
    addProjectLine(
        "p1", "7", 18, 1,
        {{"riz_fasl", "10200"}, {"havala", "3"}, {"tarikh", "93/01/02"}, {"sharh_pardakht", "شركت *الف' و پسران"}});
    addProjectLine("p1", "7", 18, 10,
                   {{"riz_fasl", "10300"}, {"havala", "1"}, {"tarikh", "93/01/03"}, {"sharh_pardakht", "شركت الف"}});
    addProjectLine("p1", "8", 18, 100, {{"riz_fasl", "10200"}, {"havala", "2"}, {"tarikh", "93/01/01"}});
    addProjectLine("p2", "7", 18, 1000, {{"riz_fasl", "10200"}, {"havala", "0"}});
    addProjectLine("p1", "7", 200, 5000, {{"riz_fasl", "10200"}, {"havala", "9"}}); // printed, not summed

    struct Case {
        PaymentCriteria criteria;
        qint64 net;
        int lines;
    };
    // After the project come three pairs of a text and its tick, for source, chapter and payee,
    // and then the sort choice.
    PaymentCriteria all{"p1", "7", true, "10200", true, "*الف'", true, true};
    PaymentCriteria unticked = all;
    unticked.chapterTicked = false;
    unticked.payeeTicked = false;
    PaymentCriteria emptyBoxes{"", "", true, "", true, "", true, true};
    PaymentCriteria payeeLiteral{"", "", false, "", false, "الف", true, true};
    const QList<Case> cases = {
        {all, 1, 1},
        {unticked, 11, 3},
        {emptyBoxes, 1111, 5}, // ticked but empty boxes narrow nothing
        {payeeLiteral, 11, 2},
    };
    for (const Case &c : cases) {
        const auto detail = run(c.criteria);
        EXPECT_EQ(detail.netPaid, c.net);
        EXPECT_EQ(detail.lines.rowCount(), c.lines);
    }
    // The two orders must put different lines first. By order number havala 1 leads, dated
    // 93/01/03; by date the line of 93/01/02 leads, which is havala 3. The line with havala 9
    // keeps the fixture's default date 93/05/01 and comes first in neither.
    PaymentCriteria byDate = unticked;
    byDate.byOrderNumber = false;
    auto detail = run(unticked);
    EXPECT_EQ(detail.lines.value(0, "havala").toString(), QStringLiteral("1"));
    detail = run(byDate);
    EXPECT_EQ(detail.lines.value(0, "tarikh").toString(), QStringLiteral("93/01/02"));

    QString error;
    // The project must match whole: "p" begins both p1 and p2 and still does not exist. The
    // optional keeps an answer of false apart from having no answer at all.
    EXPECT_EQ(PaymentDetailRules::projectExists(db, "p2", &error), std::optional<bool>(true));
    EXPECT_EQ(PaymentDetailRules::projectExists(db, "p", &error), std::optional<bool>(false));
    EXPECT_EQ(PaymentDetailRules::projectExists(db, "", &error), std::optional<bool>(false));
}
