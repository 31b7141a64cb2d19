/*
 * Checks the sums of computeAbsorption and streamAbsorption, and the storing done by writeBack,
 * against a database filled for the purpose. Two fixtures supply the data on top of YearFile:
 * HandLines with a few lines whose sums are worked out by hand, SeededYear with a generated year
 * of 4000 lines. Expected figures come from literals, from a second request put another way, or
 * from reference::compute, which expectEqualToReference runs on the same request as the engine.
 * One test computes on two connections while a third writes, and the last makes the database
 * refuse a store halfway.
 */
#include "reference.h"
#include "year_fixture.h"
#include "year_generator.h"

#include "absorption/absorption.h"
#include "db/condition.h"

#include <QSqlError>
#include <atomic>
#include <thread>

using namespace vartash;
using namespace vartash::absorption;
using db::Condition;
using namespace Qt::StringLiterals;

namespace {

// A null that still carries the text type, for a line whose date is absent; an empty string would
// be a value of its own.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// Code, amount and date are QVariant so that one column can hold a number in one line and text or
// null in the next, which the sums have to cope with. The default riz_fasl is the text that the
// column tests below look for.
struct Line {
    QString proje;
    QVariant cod;
    QVariant mablag;
    QVariant tarikh;
    QString riz_fasl = u"10100"_s;
};

// Stores the lines in list order, which the first-line check relies on, and AsStored so that odd
// values such as "1,000" reach the table as given. Plan "T1" and source "1" are the same for each
// line. A failed ASSERT leaves this function only: the calling test goes on with the lines stored
// so far.
void insertLines(const QSqlDatabase &db, const QList<Line> &lines) {
    for (const Line &l : lines) {
        QString error;
        ASSERT_GE(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"barname"_s, u"T1"_s},
                                 {u"proje"_s, l.proje},
                                 {u"manb"_s, u"1"_s},
                                 {u"riz_fasl"_s, l.riz_fasl},
                                 {u"cod"_s, l.cod},
                                 {u"mablag"_s, l.mablag},
                                 {u"tarikh"_s, l.tarikh}},
                                &error, db::WriteValues::AsStored),
                  0)
            << error.toStdString();
    }
}

// A dozen lines that each show one way of getting a sum wrong.
QList<Line> handLines() {
    // Typed as a number, like the codes around it, but null.
    const QVariant nullCode = QVariant(QMetaType::fromType<double>());
    return {
        {u"P1"_s, 170.5, qint64(1000), u"96/01/31"_s},    // only the closed range of variant B
        {u"P1"_s, 176, qint64(500), u"96/1/5"_s},         // prepayment, or definite expense in A
        {u"P1"_s, 110, qint64(700), u"96/02/01"_s},       // in no set
        {u"P1"_s, 110.5, qint64(300), u"96/01/01"_s},     // prepayment paid
        {u"P1"_s, 111.5, qint64(100), u"96/03/01"_s},     // prepayment deducted
        {u"P1"_s, 166, qint64(2000), u"96/06/31"_s},      // not in D, held apart in F
        {u"P1"_s, 50.2, qint64(400), u"96/12/29"_s},      // matched on its text
        {u"P1"_s, 50, qint64(150), u"96/01/31"_s},        // subtracted
        {u"P1"_s, nullCode, qint64(5000), u"96/01/20"_s}, // a null code counts nowhere
        {u"P1"_s, 171, u"1,000"_s, u"96/05/05"_s},        // an amount with separators
        {u"P1 "_s, 18, qint64(1000), u"96/01/31"_s},      // another key: a trailing blank
        {u"P1 "_s, 19, u"نامعلوم"_s, u"96/02/02"_s},      // an amount that is no number
        {u"پروژهي"_s, 12, qint64(800), u"96/01/15"_s},    // Arabic ye
        {u"پروژهی"_s, 12, qint64(900), kNull},            // Persian ye, no date
    };
}

// The common request of the hand-made lines: one key column, one measure, the first and last
// line's date and amount, and two credit columns. The window's bounds are dates that occur in the
// lines, so a bound wrongly left out changes a sum.
AbsorptionRequest byProject(const Measure &measure, bool window) {
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s};
    r.measures = {measure};
    if (window) r.dateWindow = DateWindow{u"96/01/31"_s, u"96/06/31"_s};
    r.edgeColumns = {u"tarikh"_s, u"mablag"_s};
    r.credit = CreditRequest{u"atbar_ablagi"_s, {u"proje"_s}, Condition(), {u"jam_atabr"_s, u"atbar1"_s}};
    return r;
}

// Thirteen of the 64 sets these six flags allow: none, each alone, and six combinations. A new
// variant has to be added here, or the comparisons with the reference will not reach it.
QList<PaidVariants> everyVariant() {
    using V = PaidVariant;
    return {{},
            V::A,
            V::B,
            V::C,
            V::D,
            V::E,
            V::F,
            V::A | V::B,
            V::B | V::C,
            V::B | V::D,
            V::A | V::B | V::D,
            V::A | V::E,
            V::A | V::B | V::F};
}

// Runs the engine and the reference on one request and reports at most ten differences, headed by
// `what`, so that a failure inside a loop tells its case. The ASSERTs end this helper only, so a
// loop around it goes on to its next case.
void expectEqualToReference(const QSqlDatabase &db, const AbsorptionRequest &r, const std::string &what) {
    const AbsorptionResult engine = computeAbsorption(db, r);
    ASSERT_TRUE(engine.ok()) << engine.error().toStdString();
    QHash<Key, KeyFigures> expected;
    QString error;
    ASSERT_TRUE(reference::compute(db, r, &expected, &error)) << error.toStdString();
    const QStringList diff = reference::differences(expected, engine);
    EXPECT_TRUE(diff.isEmpty()) << what << ": " << diff.mid(0, 10).join(u'\n').toStdString();
}

} // namespace

// The credit rows carry their own traps: P1 has 7000 as a number and 3000 as text, which must add
// up to 10000; "P1 " has an amount that is no number and must count 0; P9 has credit and no line.
class HandLines : public YearFile {
protected:
    void SetUp() override {
        YearFile::SetUp();
        insertLines(db, handLines());
        QString error;
        // Two credit rows of one key, and a master row whose project has no line.
        for (const auto &[project, atbar] : QList<QPair<QString, QVariant>>{
                 {u"P1"_s, qint64(7000)}, {u"P1"_s, u"3000"_s}, {u"P9"_s, qint64(10)}, {u"P1 "_s, u"x"_s}})
            ASSERT_GE(db::insertRow(db, u"atbar_ablagi"_s,
                                    {{u"proje"_s, project}, {u"cod_manb"_s, u"1"_s}, {u"jam_atabr"_s, atbar}}, &error,
                                    db::WriteValues::AsStored),
                      0);
    }
};

// Each variant's effect can be followed on P1. A moves the 500 of code 176 from prepayment (-300
// becomes 200) to definite expense (3250 becomes 2750). B adds the 1000 of code 170.5, giving
// 4250. D drops the 2000 of code 166, giving 1250, while F takes the same 2000 out but shows it in
// the last figure.
TEST_F(HandLines, SumsEachKeyExactlyUnderTheBaseRuleAndItsVariants) {
    struct Case {
        PaidVariants variants;
        PaidAmounts p1;
    };
    using V = PaidVariant;
    // P1 by the base rule: prepayment -500 + 300 - 100, definite expense 2000 + 400 - 150 + 1000.
    const Case cases[] = {
        {{}, {0, -300, 0, 3250, 0}},   {V::A, {0, 200, 0, 2750, 0}},     {V::B, {0, -300, 0, 4250, 0}},
        {V::D, {0, -300, 0, 1250, 0}}, {V::F, {0, -300, 0, 1250, 2000}}, {V::A | V::B, {0, 200, 0, 3750, 0}},
    };
    for (const Case &c : cases) {
        const AbsorptionResult res = computeAbsorption(db, byProject(Measure::paid(c.variants), false));
        ASSERT_TRUE(res.ok()) << res.error().toStdString();
        EXPECT_EQ(res.at(Key{u"P1"_s}).measures[0].paid(), c.p1) << int(c.variants.toInt());
        // The total the engine keeps beside the categories must agree with the one derived from
        // the expected categories.
        EXPECT_EQ(res.at(Key{u"P1"_s}).measures[0].total, c.p1.jam_pardakht());
    }

    const AbsorptionResult res = computeAbsorption(db, byProject(Measure::paid(), false));
    const KeyFigures &p1 = res.at(Key{u"P1"_s});
    // The count takes in lines that reach no category: code 110, the null code, and 170.5, which
    // the base rule leaves out.
    EXPECT_EQ(p1.lineCount, 10);
    EXPECT_EQ(p1.credit, (std::vector<qint64>{10000, 0})); // two rows of one key add up
    // The first line is the one stored first. By date it would be the line of 96/01/01 with 300.
    EXPECT_EQ(p1.firstLine, (QVariantList{u"96/01/31"_s, qint64(1000)}));
    EXPECT_EQ(res.at(Key{u"P1 "_s}).measures[0].paid().t_p, 1000); // the unreadable 19 takes nothing off
    // The credit "x" is no number and adds nothing; it does not make the request fail.
    EXPECT_EQ(res.at(Key{u"P1 "_s}).credit[0], 0);
    // The two spellings of the project differ only in their last letter and must stay two keys;
    // folded into one they would read 1700.
    EXPECT_EQ(res.at(Key{u"پروژهي"_s}).measures[0].paid().p_p, 800);
    EXPECT_EQ(res.at(Key{u"پروژهی"_s}).measures[0].paid().p_p, 900);
    // A master row without lines reads zeros, with its credit.
    EXPECT_EQ(res.at(Key{u"P9"_s}).lineCount, 0);
    EXPECT_EQ(res.at(Key{u"P9"_s}).measures[0].paid(), PaidAmounts{});
    EXPECT_EQ(res.at(Key{u"P9"_s}).credit[0], 10);
    // P2 has neither line nor credit; asking for such a key gives zeros.
    EXPECT_EQ(res.at(Key{u"P2"_s}).measures[0].paid(), PaidAmounts{});
}

// Of P1's base figures the window keeps the deducted 100 in prepayment, so -100, and 2000 - 150 +
// 1000 = 2850 in definite expense. The 400 of 96/12/29 falls out.
TEST_F(HandLines, DateWindowComparesTextsWithBothBoundsIn) {
    const AbsorptionResult res = computeAbsorption(db, byProject(Measure::paid(), true));
    ASSERT_TRUE(res.ok()) << res.error().toStdString();
    // In: 96/01/31 (from bound, twice), 96/02/01, 96/03/01, 96/06/31 (to bound), 96/05/05. "96/1/5" sorts after
    // "96/06/31" and stays out, as do 96/01/01, 96/12/29 and the line without a date.
    EXPECT_EQ(res.at(Key{u"P1"_s}).measures[0].paid(), (PaidAmounts{0, -100, 0, 2850, 0}));
    EXPECT_EQ(res.at(Key{u"P1 "_s}).measures[0].paid().t_p, 1000);
    EXPECT_EQ(res.at(Key{u"پروژهی"_s}).measures[0].paid().p_p, 0);
    // The line count and the credit ignore the window; a category may be told to ignore it too.
    EXPECT_EQ(res.at(Key{u"P1"_s}).lineCount, 10);
    const AbsorptionResult undated =
        computeAbsorption(db, byProject(Measure::paid().ignoringDateWindow({Prepayment}), true));
    // Prepayment gets its full -500 + 300 - 100 back, while definite expense stays at the 2850
    // inside the window.
    EXPECT_EQ(undated.at(Key{u"P1"_s}).measures[0].paid(), (PaidAmounts{0, -300, 0, 2850, 0}));
    // The total follows each category's own dates: -300 + 2850.
    EXPECT_EQ(undated.at(Key{u"P1"_s}).measures[0].total, 2550);
}

// A window across 1399/1400 sums the lines of both years, in century order, alone and as a measure's own window;
// one inside a century keeps the other century's lines out.
TEST_F(YearFile, DateWindowAcross1400SumsTheLinesOfBothYears) {
    // Each amount fills decimal places of its own, so a sum shows which lines went into it:
    // 1'234'000'000'000 is the 1, 2, 3 and 4 lines together, without the 9 before them or the 5
    // after.
    insertLines(db, {{u"P1"_s, 1, qint64(9'000'000'000'000), u"98/12/29"_s},
                     {u"P1"_s, 1, qint64(1'000'000'000'000), u"99/01/01"_s},
                     {u"P1"_s, 1, qint64(200'000'000'000), u"99/12/30"_s},
                     {u"P1"_s, 1, qint64(30'000'000'000), u"00/01/01"_s},
                     {u"P1"_s, 1, qint64(4'000'000'000), u"05/04/22"_s},
                     {u"P1"_s, 1, qint64(500'000'000), u"05/12/30"_s},
                     {u"P1"_s, 1, qint64(60'000'000), u"59/12/29"_s}});
    // Two-digit years run from 60 up to 99 and on from 00 to 59. The first window therefore goes
    // from 99 to 05 and stops one day before 05/12/30; the third begins after 59/12/29 in text but
    // leaves that line out, since 59 belongs to the later century.
    const struct {
        DateWindow window;
        qint64 sum;
    } cases[] = {
        {{u"99/01/01"_s, u"05/12/29"_s}, 1'234'000'000'000},
        {{u"99/06/01"_s, u"00/01/01"_s}, 230'000'000'000},
        {{u"60/01/01"_s, u"99/12/30"_s}, 10'200'000'000'000},
        {{u"00/01/01"_s, u"59/12/29"_s}, 34'560'000'000},
        {{u"05/01/01"_s, u"95/12/29"_s}, 0}, // reversed in century order
    };
    for (const auto &c : cases) {
        AbsorptionRequest r = byProject(Measure::paid(), true);
        // The same window is set on the request and on a second measure, since the two are given
        // separately and must both follow century order.
        r.dateWindow = c.window;
        r.measures << Measure::paid().within(c.window);
        const AbsorptionResult res = computeAbsorption(db, r);
        ASSERT_TRUE(res.ok()) << res.error().toStdString();
        EXPECT_EQ(res.at(Key{u"P1"_s}).measures[0].total, c.sum) << c.window.from.toStdString();
        EXPECT_EQ(res.at(Key{u"P1"_s}).measures[1].total, c.sum) << c.window.from.toStdString();
        expectEqualToReference(db, r, "window from " + c.window.from.toStdString());
    }
}

// A measure's own window takes the place of the request's and is not narrowed by it. With the
// request set to 96/01/31 - 96/06/31, the measure for 96/01/01 - 96/01/31 must still find the 300
// of 96/01/01. The last window, in 97, holds no line and must give zeros.
TEST_F(HandLines, MeasuresWithTheirOwnWindowsEqualOneRequestPerWindow) {
    const QList<DateWindow> windows = {{u"96/01/31"_s, u"96/06/31"_s},
                                       {u"96/01/01"_s, u"96/01/31"_s},
                                       {u"96/12/29"_s, u"96/12/29"_s},
                                       {u"97/01/01"_s, u"97/12/29"_s}};
    for (const bool requestWindow : {false, true}) {
        // Measure 0 has no window of its own, measures 1 to 4 follow `windows` in order, and
        // measure 5 repeats windows[1].
        AbsorptionRequest r = byProject(Measure::paid(PaidVariant::A), requestWindow);
        for (const DateWindow &w : windows) r.measures << Measure::paid(PaidVariant::A).within(w);
        r.measures << Measure::paid(PaidVariant::A).within(windows[1]); // a window asked twice
        const AbsorptionResult res = computeAbsorption(db, r);
        ASSERT_TRUE(res.ok()) << res.error().toStdString();
        // The request without the added measures: they must leave measure 0 as it was.
        const AbsorptionResult plain = computeAbsorption(db, byProject(Measure::paid(PaidVariant::A), requestWindow));
        for (const QString &project : {u"P1"_s, u"P1 "_s, u"پروژهي"_s, u"پروژهی"_s}) {
            const KeyFigures &f = res.at(Key{project});
            EXPECT_EQ(f.measures[0].paid(), plain.at(Key{project}).measures[0].paid());
            for (int i = 0; i < windows.size(); ++i) {
                // The yardstick for one window: a request of its own, with the dates on the
                // request and a single measure.
                AbsorptionRequest one = byProject(Measure::paid(PaidVariant::A), false);
                one.dateWindow = windows[i];
                const AbsorptionResult alone = computeAbsorption(db, one);
                EXPECT_EQ(f.measures[i + 1].paid(), alone.at(Key{project}).measures[0].paid())
                    << project.toStdString() << " window " << i;
                EXPECT_EQ(f.measures[i + 1].total, alone.at(Key{project}).measures[0].total);
            }
            // Measures 2 and 5 share a window; neither may take lines away from the other.
            EXPECT_EQ(f.measures[5].paid(), f.measures[2].paid());
        }
    }
}

TEST_F(HandLines, EngineEqualsReferenceForEveryVariantWithAndWithoutDates) {
    for (const PaidVariants v : everyVariant())
        for (bool window : {false, true})
            expectEqualToReference(db, byProject(Measure::paid(v), window),
                                   "variants " + std::to_string(v.toInt()) + (window ? " dated" : ""));
}

// For the project with code 12 both columns must read 800 and the total 800, where adding up the
// columns would give 1600.
TEST_F(HandLines, ColumnTestsAndOwnListsCountALineOnceInTheTotal) {
    // A screen's list that puts 12 into two categories: each column shows it, the total counts it once.
    CodeRule own;
    own.add(CodeSet::single(12), 0, +1);
    own.add(CodeSet::single(12), 1, +1);
    own.add(CodeSet::single(18), 1, +1);
    AbsorptionRequest r = byProject(Measure::codes(own), false);
    r.measures << Measure::paid().where(u"riz_fasl"_s, u"10100"_s) << Measure::paid().where(u"riz_fasl"_s, u"10100 "_s);
    const AbsorptionResult res = computeAbsorption(db, r);
    ASSERT_TRUE(res.ok()) << res.error().toStdString();
    const KeyFigures &ye = res.at(Key{u"پروژهي"_s});
    EXPECT_EQ(ye.measures[0].category(0), 800);
    EXPECT_EQ(ye.measures[0].category(1), 800);
    EXPECT_EQ(ye.measures[0].total, 800);
    EXPECT_EQ(ye.measures[1].paid().p_p, 800);
    EXPECT_EQ(ye.measures[2].paid().p_p, 0); // a trailing blank in the tested text matches nothing
    expectEqualToReference(db, r, "own list");
}

// After an error the result holds no keys at all, so a caller cannot take partial sums for
// figures.
TEST_F(HandLines, AFailingQueryReportsTheDriversMessageAndNoFigures) {
    AbsorptionRequest r = byProject(Measure::paid(), false);
    r.table = u"no_such_table"_s;
    const AbsorptionResult res = computeAbsorption(db, r);
    EXPECT_FALSE(res.ok());
    EXPECT_TRUE(res.byKey().isEmpty());
    // A misspelt column is refused before SQLite could take its quoted name for a text constant.
    AbsorptionRequest misspelt = byProject(Measure::paid(), false);
    misspelt.keyColumns = {u"projee"_s};
    EXPECT_FALSE(computeAbsorption(db, misspelt).ok());
}

// Two amounts of one project whose sum passes the 64-bit range (a corrupt line): the request names that project and
// keeps every other key's figures, whether the database or the engine sums them.
TEST_F(HandLines, AKeyWhoseSumPassesTheRangeIsNamedAndTheOthersKept) {
    AbsorptionRequest r = byProject(Measure::paid(), false);
    // Taken before the corrupt lines are stored, as the picture the other keys must still show
    // afterwards.
    const AbsorptionResult before = computeAbsorption(db, r);
    ASSERT_TRUE(before.ok()) << before.error().toStdString();
    // One such amount fits in 64 bits, whose limit is about 9.22e18; two make 1e19 and do not.
    const qint64 huge = 5'000'000'000'000'000'000;
    insertLines(db, {{u"P8"_s, 176, huge, u"96/02/01"_s}, {u"P8"_s, 176, huge, u"96/03/01"_s}});
    for (const bool inDatabase : {false, true}) {
        SCOPED_TRACE(inDatabase ? "summed in the database" : "summed per code");
        r.sumInDatabase = inDatabase;
        const AbsorptionResult res = computeAbsorption(db, r);
        EXPECT_FALSE(res.ok());
        EXPECT_EQ(res.overflowedKeys(), QList<Key>{Key{u"P8"_s}});
        EXPECT_TRUE(res.error().contains(u"P8"_s)) << res.error().toStdString();
        // The key is left out of the figures, not kept with a wrapped sum. The size check that
        // follows then proves that no other key went missing with it.
        EXPECT_FALSE(res.byKey().contains(Key{u"P8"_s}));
        ASSERT_EQ(res.byKey().size(), before.byKey().size());
        for (auto it = before.byKey().cbegin(); it != before.byKey().cend(); ++it) {
            const KeyFigures &kept = res.at(it.key());
            EXPECT_EQ(kept.measures.at(0).total, it->measures.at(0).total) << it.key().text(0).toStdString();
            EXPECT_EQ(kept.measures.at(0).categories, it->measures.at(0).categories);
            EXPECT_EQ(kept.lineCount, it->lineCount);
            EXPECT_EQ(kept.credit, it->credit);
        }
    }
    // With a measure of its own date window, which holds one of the two amounts: the whole sum still passes the range.
    AbsorptionRequest windowed = byProject(Measure::paid(), false);
    // This window takes in the amount of 96/02/01 and leaves out that of 96/03/01. The measure's
    // own sum fits, but measure 0 still adds both, and one failing measure is enough to drop the
    // key.
    windowed.measures << Measure::paid().within({u"96/02/01"_s, u"96/02/31"_s});
    const AbsorptionResult res = computeAbsorption(db, windowed);
    EXPECT_EQ(res.overflowedKeys(), QList<Key>{Key{u"P8"_s}});
    ASSERT_EQ(res.byKey().size(), before.byKey().size());
    for (auto it = before.byKey().cbegin(); it != before.byKey().cend(); ++it)
        EXPECT_EQ(res.at(it.key()).measures.at(0).total, it->measures.at(0).total) << it.key().text(0).toStdString();
}

// Streamed, a key whose sum passes the range once its amounts stored as text are added is not handed over with a
// wrong sum: the stream fails and names it, as the whole computation does.
TEST_F(HandLines, AStreamedKeyWhoseSumPassesTheRangeIsNamedNotHandedOver) {
    // The second amount is stored as text with separators, so adding up the plain numbers alone
    // stays within range at 5e18; the overflow shows only when the text amount joins them.
    const qint64 huge = 5'000'000'000'000'000'000;
    insertLines(db,
                {{u"P9"_s, 176, huge, u"96/02/01"_s}, {u"P9"_s, 176, u"5,000,000,000,000,000,000"_s, u"96/03/01"_s}});
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s};
    r.measures = {Measure::paid()};
    r.sumInDatabase = true;
    // Collects the keys in the order they arrive, so the checks can tell a key that was held back
    // from one already handed over when the stream failed.
    QStringList handed;
    const QString failed = streamAbsorption(db, r, [&](const Key &key, const KeyFigures &) { handed << key.text(0); });
    EXPECT_TRUE(failed.contains(u"P9"_s)) << failed.toStdString();
    EXPECT_FALSE(handed.contains(u"P9"_s));
    EXPECT_TRUE(handed.contains(u"P1"_s)) << "the keys before it are handed over as they come";
    EXPECT_EQ(computeAbsorption(db, r).overflowedKeys(), QList<Key>{Key{u"P9"_s}});
}

// The seed is fixed, like the sizes, so that a difference found here can be looked for again on
// the same settings. With 120 projects and 4000 lines, many lines share a key.
class SeededYear : public YearFile {
protected:
    void SetUp() override {
        YearFile::SetUp();
        bench::YearShape shape;
        shape.seed = 7;
        shape.plans = 12;
        shape.sources = 6;
        shape.projects = 120;
        shape.lines = 4000;
        QString error;
        ASSERT_TRUE(bench::generateYear(db, shape, &error)) << error.toStdString();
    }
};

// Compares sums by three key columns, with a filter on the lines and three measures that differ in
// variant, column test and dates. Source "2" is left out of the lines and of the credit alike;
// left in the credit alone, its rows would give keys with credit and no lines.
TEST_F(SeededYear, EngineEqualsReferenceByPlanProjectAndSource) {
    for (const PaidVariants v : everyVariant()) {
        for (bool window : {false, true}) {
            AbsorptionRequest r;
            r.keyColumns = {u"barname"_s, u"proje"_s, u"manb"_s};
            r.lines = Condition::notEquals(u"manb"_s, u"2"_s);
            r.measures = {Measure::paid(v), Measure::paid(v | PaidVariant::D).where(u"riz_fasl"_s, u"10300"_s),
                          Measure::paid(v).where(u"riz_fasl"_s, u"70100"_s).ignoringDateWindow({DefiniteExpense})};
            if (window) r.dateWindow = DateWindow{u"96/03/01"_s, u"96/09/15"_s};
            r.edgeColumns = {u"barname"_s, u"mablag"_s, u"cod"_s};
            // Credit columns pair with the key columns by position, so cod_manb stands third,
            // where manb does.
            r.credit = CreditRequest{u"atbar_ablagi"_s,
                                     {u"barname"_s, u"proje"_s, u"cod_manb"_s},
                                     Condition::notEquals(u"cod_manb"_s, u"2"_s),
                                     {u"jam_atabr"_s, u"jam_tajhsis"_s, u"atbar3"_s}};
            expectEqualToReference(db, r, "variants " + std::to_string(v.toInt()) + (window ? " dated" : ""));
        }
    }
}

// The empty key list asks for one sum over all the chosen lines. The window's bounds are unpadded
// on purpose of the text comparison: "96/1/1" sorts after "96/09/30" and before "96/10/01", so
// padded dates of months 10 to 12 lie inside and those of months 01 to 09 do not.
TEST_F(SeededYear, EngineEqualsReferenceByCountyWithoutKeysAndByChapter) {
    for (const QStringList &keys :
         {QStringList{u"giranda"_s}, QStringList{}, QStringList{u"riz_fasl"_s, u"tarikh"_s}}) {
        AbsorptionRequest r;
        r.keyColumns = keys;
        r.lines = Condition::equals(u"noe_pardakht"_s, u"اسناد خزانه"_s) || Condition::isNull(u"gharardad"_s);
        r.measures = {Measure::paid(PaidVariant::A | PaidVariant::B)};
        r.dateWindow = DateWindow{u"96/1/1"_s, u"96/9/9"_s};
        expectEqualToReference(db, r, keys.join(u',').toStdString());
    }
}

TEST_F(SeededYear, TwoComputationsWhileLinesAreInsertedEachSeeOneSnapshot) {
    // The writer adds one petty-cash line of 1 rial numbered n and sets the key's credit to n, in one
    // transaction; a computation that mixed two states of the data would see count, sum, credit and the last
    // line's number disagree.
    const Key key{u"SNAP"_s};
    QString error;
    // The writer only updates this credit row, so it must exist first. At 0 it also agrees with a
    // computation made before the first save: no line, sum 0, credit 0.
    ASSERT_GE(db::insertRow(db, u"atbar_ablagi"_s, {{u"proje"_s, u"SNAP"_s}, {u"jam_atabr"_s, 0}}, &error), 0);

    // The writer keeps saving until the readers have computed several times over its saves, however fast either
    // side is.
    std::atomic<bool> writing{true};
    // `written` holds the number of the last save that was committed; `computations` counts the
    // finished computations of both readers together.
    std::atomic<int> written{0};
    std::atomic<int> computations{0};
    // Each thread opens its own connection, as Qt allows a connection to be used only in the
    // thread that created it.
    std::thread writer([&] {
        QSqlDatabase w = openYearFile(path, name + u"_writer"_s);
        // At least 150 saves, then more until the readers have finished six computations; the
        // upper limit ends the loop should they stop counting.
        for (int n = 1; n <= 100000 && (n <= 150 || computations < 6); ++n) {
            w.transaction();
            db::insertRow(w, u"zir_form_sabt_hazina"_s,
                          {{u"proje"_s, u"SNAP"_s}, {u"cod"_s, 18}, {u"mablag"_s, 1}, {u"t"_s, QString::number(n)}});
            db::updateWhere(w, u"atbar_ablagi"_s, {{u"jam_atabr"_s, n}}, Condition::equals(u"proje"_s, u"SNAP"_s));
            if (w.commit())
                written = n;
            else
                w.rollback();
        }
        w.close();
        writing = false;
    });

    // One list per reader, so they need no lock; the main thread looks at them only after the
    // joins.
    std::vector<std::string> failures[2];
    auto reader = [&](int r) {
        QSqlDatabase rd = openYearFile(path, name + u"_reader"_s + QString::number(r));
        AbsorptionRequest req;
        req.keyColumns = {u"proje"_s};
        req.lines = Condition::equals(u"proje"_s, u"SNAP"_s);
        req.measures = {Measure::paid()};
        req.edgeColumns = {u"t"_s};
        req.credit =
            CreditRequest{u"atbar_ablagi"_s, {u"proje"_s}, Condition::equals(u"proje"_s, u"SNAP"_s), {u"jam_atabr"_s}};
        // The test stands at the end, so a reader computes at least once even if the writer has
        // already finished.
        do {
            const AbsorptionResult res = computeAbsorption(rd, req);
            if (!res.ok()) {
                failures[r].push_back(res.error().toStdString());
                computations = 1 << 20; // lets the writer stop
                break;
            }
            const KeyFigures &f = res.at(key);
            const qint64 n = f.credit[0];
            // Before the first save the key has no last line, which counts as number 0.
            const qint64 last = f.lastLine.isEmpty() ? 0 : f.lastLine[0].toLongLong();
            // In the state after save 3 there are 3 lines of 1 rial, credit 3 and a last line
            // numbered 3. A line read from save 4 beside the credit of save 3 would show up here
            // as 4 against 3.
            if (f.lineCount != n || f.measures[0].paid().t_p != n || last != n)
                failures[r].push_back("count " + std::to_string(f.lineCount) + " credit " + std::to_string(n) +
                                      " last " + std::to_string(last));
            ++computations;
        } while (writing);
        rd.close();
    };
    // Both readers must be running before the writer is joined: it waits for their computations,
    // and they run until it clears `writing`.
    std::thread r0(reader, 0), r1(reader, 1);
    writer.join();
    r0.join();
    r1.join();
    // Done after the joins, when the threads' own connection objects are gone; Qt warns when a
    // connection is removed while still in use. The list of names is a copy, so removing during
    // the loop is fine.
    for (const QString &c : QSqlDatabase::connectionNames())
        if (c.startsWith(name + u"_"_s)) QSqlDatabase::removeDatabase(c);

    EXPECT_GE(written.load(), 150);
    EXPECT_GT(computations.load(), 2);
    for (const auto &f : failures) EXPECT_TRUE(f.empty()) << f.front();
}

// Writes the figures back once with a fault and once without: the first run must leave the column
// as it was, the second must change each row.
TEST_F(SeededYear, WriteBackStoresEveryRowOrNoneWhenAStoreFails) {
    AbsorptionRequest r;
    r.keyColumns = {u"barname"_s, u"proje"_s, u"manb"_s};
    r.measures = {Measure::paid()};
    const AbsorptionResult res = computeAbsorption(db, r);
    ASSERT_TRUE(res.ok());

    // One row per credit row, found by its ID, with its key's figures.
    QList<WriteBackRow> rows;
    // Filled in the order of ID, as `stored` reads the column, so the two lists can be compared by
    // index.
    QList<QPair<qint64, qint64>> expected; // ID, jam_pardakht
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT ID, barname, proje, cod_manb FROM atbar_ablagi ORDER BY ID"_s));
    while (q.next()) {
        // The values must come in the order of keyColumns, with cod_manb in the place of manb. A
        // credit row without lines finds no sums and gets zeros.
        const Key key = Key::fromValues({q.value(1), q.value(2), q.value(3)});
        const PaidAmounts p = res.at(key).measures[0].paid();
        rows << WriteBackRow{Condition::equals(u"ID"_s, q.value(0).toLongLong()),
                             {{u"t_p"_s, storedAmount(p.t_p)},
                              {u"p_p"_s, storedAmount(p.p_p)},
                              {u"a_h"_s, storedAmount(p.a_h)},
                              {u"h_g"_s, storedAmount(p.h_g)},
                              {u"jam_pardakht"_s, storedAmount(p.jam_pardakht())}}};
        expected << qMakePair(q.value(0).toLongLong(), p.jam_pardakht());
    }
    ASSERT_GT(rows.size(), 100);
    const auto stored = [&] {
        QList<QVariant> out;
        QSqlQuery s(db);
        s.exec(u"SELECT jam_pardakht FROM atbar_ablagi ORDER BY ID"_s);
        while (s.next()) out << s.value(0);
        return out;
    };
    const QList<QVariant> before = stored();

    // A fault on a row in the middle: the database refuses that store.
    const qint64 faultyId = expected[expected.size() / 2].first;
    // SQLite's ABORT undoes only the statement that failed and leaves the transaction open with
    // the earlier updates in it. The rows before the middle one are therefore back at their old
    // values only if writeBack rolls them back itself.
    ASSERT_TRUE(q.exec(u"CREATE TRIGGER injected_fault BEFORE UPDATE ON atbar_ablagi WHEN NEW.ID = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"_s.arg(faultyId)));
    const WriteBackResult failed = writeBack(db, u"atbar_ablagi"_s, rows);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error.contains(u"injected fault"_s)) << failed.error.toStdString();
    EXPECT_EQ(stored(), before);

    ASSERT_TRUE(q.exec(u"DROP TRIGGER injected_fault"_s));
    const WriteBackResult done = writeBack(db, u"atbar_ablagi"_s, rows);
    ASSERT_TRUE(done.ok()) << done.error.toStdString();
    // Each condition names one ID, so the count of changed rows must equal the number of rows
    // handed in.
    EXPECT_EQ(done.rowsChanged, rows.size());
    const QList<QVariant> after = stored();
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(after[i].toLongLong(), expected[i].second);
    // A zero is stored as the text "0", not as null or an empty text.
    EXPECT_EQ(storedAmount(0), QVariant(u"0"_s));
}
