// Every figure is summed exactly, whatever order its lines come in: a sum that passes the 64-bit range on the way but
// not at the end comes out right in every pass and streamed; one that does not fit is refused and named.
#include "year_fixture.h"

#include "absorption/absorption.h"
#include "absorption/balance_sums.h"
#include "db/condition.h"

#include <QSqlQuery>
#include <limits>

using namespace vartash;
using namespace vartash::absorption;
using db::Condition;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
constexpr qint64 kFiveQuintillion = 5'000'000'000'000'000'000;

struct SumLine {
    const char *project;
    double code;
    QVariant amount;
};

// 14 is on-account, 18 petty cash paid and 19 petty cash returned.
const SumLine kExactLines[] = {
    {"A", 14, qint64(300)},
    {"A", 18, qint64(20)},
    // 9,223,372,036,854,775,000 + 807 beside a line of 12.9, which reads 0: on-account reaches the end of the range.
    {"PX", 14, qint64(9'223'372'036'854'775'000)},
    {"PX", 14, qint64(807)},
    {"PX", 14, 12.9},
    // On-account at the end of the range with petty cash at -5, the 5 paid counted before the 10 returned.
    {"PY", 18, qint64(5)},
    {"PY", 14, kLargest},
    {"PY", 19, qint64(10)},
    {"Z", 19, qint64(7)},
};

class ExactSums : public YearFile {
protected:
    void SetUp() override {
        YearFile::SetUp();
        insert(kExactLines);
    }

    template <size_t N> void insert(const SumLine (&lines)[N]) {
        for (const SumLine &l : lines)
            insertExpenseLine(db, {{u"proje"_s, QString::fromLatin1(l.project)},
                                   {u"manb"_s, u"1"_s},
                                   {u"cod"_s, l.code},
                                   {u"mablag"_s, l.amount},
                                   {u"tarikh"_s, u"96/02/01"_s}});
    }

    static AbsorptionRequest byProject() {
        AbsorptionRequest r;
        r.keyColumns = {u"proje"_s};
        r.measures = {Measure::paid()};
        r.edgeColumns = {u"cod"_s};
        return r;
    }
};

// Each way of summing: per code, in the database, per code first there, with the categories there too.
struct SumPass {
    const char *name;
    bool inDatabase, codesFirst, categories;
};
const SumPass kSumPasses[] = {{"per code", false, false, true},
                              {"in the database", true, false, false},
                              {"in the database, codes first", true, true, false},
                              {"in the database with categories", true, false, true}};

AbsorptionRequest shaped(AbsorptionRequest r, const SumPass &pass) {
    r.sumInDatabase = pass.inDatabase;
    r.codesFirst = pass.codesFirst;
    r.categoriesInDatabase = pass.categories;
    return r;
}

} // namespace

TEST_F(ExactSums, ASumPastTheRangeOnTheWayButNotAtTheEndIsExactComputedAndStreamed) {
    const QHash<QString, PaidAmounts> expected = {
        {u"A"_s, {.t_p = 20, .a_h = 300}},
        {u"PX"_s, {.a_h = kLargest}},
        {u"PY"_s, {.t_p = -5, .a_h = kLargest}},
        {u"Z"_s, {.t_p = -7}},
    };
    // Without edge columns the database hands the keys over as it sums them, the keys before the refusal among
    // them; with them it sums every key before the first comes.
    for (const bool edges : {false, true})
        for (const SumPass &pass : kSumPasses) {
            SCOPED_TRACE(pass.name);
            SCOPED_TRACE(edges ? "with the first line" : "without edge columns");
            AbsorptionRequest r = shaped(byProject(), pass);
            if (!edges) r.edgeColumns.clear();
            const AbsorptionResult whole = computeAbsorption(db, r);
            ASSERT_TRUE(whole.ok()) << whole.error().toStdString();
            ASSERT_EQ(whole.byKey().size(), expected.size());
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const MeasureFigures &m = whole.at(Key{it.key()}).measures[0];
                EXPECT_EQ(m.total, it->jam_pardakht()) << it.key().toStdString();
                if (pass.categories) {
                    EXPECT_EQ(m.paid(), *it) << it.key().toStdString();
                }
            }
            EXPECT_EQ(whole.at(Key{u"PX"_s}).firstLine, edges ? QVariantList{14.0} : QVariantList());

            // Streamed: every key once, in order, with the same figures, though the database refused the first read
            // after handing over the keys before the refusal.
            QStringList handed;
            const QString failed = streamAbsorption(db, r, [&](const Key &key, const KeyFigures &f) {
                handed << key.text(0);
                EXPECT_EQ(f.measures[0].total, expected.value(key.text(0)).jam_pardakht()) << key.text(0).toStdString();
                EXPECT_EQ(f.firstLine, whole.at(key).firstLine);
            });
            EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
            if (!pass.inDatabase) handed.sort(); // computed whole first, the keys come in no stated order
            EXPECT_EQ(handed, (QStringList{u"A"_s, u"PX"_s, u"PY"_s, u"Z"_s}));
        }
}

// A key whose sum does not fit at the end is named in Persian, in every pass and streamed, and kept out; the keys
// around it keep their figures and are handed over once.
TEST_F(ExactSums, AKeyPastTheRangeAtTheEndIsNamedAndTheOthersHandedOverOnce) {
    const SumLine tooLarge[] = {{"Q", 14, kFiveQuintillion}, {"Q", 14, kFiveQuintillion}, {"Q", 19, qint64(1)}};
    insert(tooLarge);
    for (const SumPass &pass : kSumPasses) {
        SCOPED_TRACE(pass.name);
        AbsorptionRequest r = shaped(byProject(), pass);
        r.edgeColumns.clear();
        const AbsorptionResult whole = computeAbsorption(db, r);
        EXPECT_FALSE(whole.ok());
        EXPECT_EQ(whole.overflowedKeys(), QList<Key>{Key{u"Q"_s}});
        EXPECT_TRUE(whole.error().contains(u"«Q»"_s)) << whole.error().toStdString();
        EXPECT_EQ(whole.at(Key{u"PY"_s}).measures[0].total, kLargest - 5);
        QStringList handed;
        const QString failed =
            streamAbsorption(db, r, [&](const Key &key, const KeyFigures &) { handed << key.text(0); });
        EXPECT_TRUE(failed.contains(u"«Q»"_s)) << failed.toStdString();
        if (!pass.inDatabase) handed.sort();
        EXPECT_EQ(handed, (QStringList{u"A"_s, u"PX"_s, u"PY"_s, u"Z"_s}));
    }
}

// A line counted in two categories of a measure: each category fits, and the total counts the line once, but the
// categories together do not fit, so a caller adding them (as jam_pardakht adds the four paid ones) would pass the
// range. The key is refused.
TEST_F(ExactSums, CategoriesThatTogetherPassTheRangeRefuseTheirKey) {
    CodeRule twice;
    twice.add(CodeSet::single(77), 0, +1);
    twice.add(CodeSet::single(77), 1, +1);
    const SumLine both[] = {{"W", 77, kFiveQuintillion}};
    insert(both);
    AbsorptionRequest r = byProject();
    r.measures = {Measure::codes(twice)};
    const AbsorptionResult res = computeAbsorption(db, r);
    EXPECT_EQ(res.overflowedKeys(), QList<Key>{Key{u"W"_s}});
    EXPECT_FALSE(res.byKey().contains(Key{u"W"_s}));
    EXPECT_TRUE(res.byKey().contains(Key{u"A"_s}));
}

// Keys each of whose figures fit, summed together: exact whatever order the keys are summed in, refused with the
// figure named when the sum does not fit.
TEST_F(ExactSums, SummingKeysIsExactAndRefusedPastTheRange) {
    const SumLine keys[] = {{"K1", 14, kFiveQuintillion}, {"K2", 14, kFiveQuintillion}, {"K3", 15, kFiveQuintillion}};
    insert(keys);
    AbsorptionRequest r = byProject();
    r.lines = Condition::in(u"proje"_s, {u"K1"_s, u"K2"_s, u"K3"_s});
    const AbsorptionResult res = computeAbsorption(db, r);
    ASSERT_TRUE(res.ok()) << res.error().toStdString();

    const SummedFigures all = res.sum();
    ASSERT_TRUE(all.ok()) << all.error.toStdString();
    EXPECT_EQ(all.measures[0].total, kFiveQuintillion);
    EXPECT_EQ(all.measures[0].paid(), (PaidAmounts{.a_h = kFiveQuintillion}));
    EXPECT_EQ(all.lineCount, 3);

    const SummedFigures twoPositive = res.sum([](const Key &k) { return k.text(0) != u"K3"_s; });
    EXPECT_FALSE(twoPositive.ok());
    EXPECT_TRUE(twoPositive.error.contains(u"10,000,000,000,000,000,000"_s)) << twoPositive.error.toStdString();
    EXPECT_EQ(twoPositive.measures[0].total, 0);

    // Two keys' figures added: refused with nothing changed.
    KeyFigures k1 = res.at(Key{u"K1"_s});
    const KeyFigures before = k1;
    EXPECT_FALSE(k1.add(res.at(Key{u"K2"_s})).isEmpty());
    EXPECT_EQ(k1.measures[0].total, before.measures[0].total);
    EXPECT_EQ(k1.lineCount, before.lineCount);
    EXPECT_TRUE(k1.add(res.at(Key{u"K3"_s})).isEmpty());
    EXPECT_EQ(k1.measures[0].total, 0);
    EXPECT_EQ(k1.lineCount, 2);
}

// An amount with more digits than its decimal(18,0) column holds is refused before anything is written, naming the
// column and the row; the stored columns stay as they were.
TEST_F(ExactSums, WriteBackRefusesAnAmountPastItsColumnAndWritesNothing) {
    QString error;
    for (const char *code : {"1", "2"})
        ASSERT_GE(
            db::insertRow(db, u"Manb"_s, {{u"Cod"_s, QString::fromLatin1(code)}, {u"jam_pardakht"_s, u"5"_s}}, &error),
            0)
            << error.toStdString();
    const auto stored = [&] {
        QStringList out;
        QSqlQuery q(db);
        q.exec(u"SELECT Cod, jam_pardakht, t_p FROM Manb ORDER BY ID"_s);
        while (q.next()) out << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        return out;
    };
    const QStringList before = stored();
    const qint64 nineteenDigits = 1'000'000'000'000'000'000;
    const QList<WriteBackRow> rows = {
        {Condition::equals(u"Cod"_s, u"1"_s), {{u"t_p"_s, storedAmount(1)}}},
        {Condition::equals(u"Cod"_s, u"2"_s),
         {{u"t_p"_s, storedAmount(2)}, {u"jam_pardakht"_s, storedAmount(nineteenDigits)}}},
    };
    const WriteBackResult refused = writeBack(db, u"Manb"_s, rows);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.rowsChanged, 0);
    // A row its caller leaves unnamed is told by its figure, never by the table's or the column's name.
    EXPECT_TRUE(refused.error.contains(u"رقم محاسبه شده"_s) && refused.error.contains(u"1,000,000,000,000,000,000"_s) &&
                refused.error.contains(u"18"_s) && !refused.error.contains(u"Manb"_s) &&
                !refused.error.contains(u"jam_pardakht"_s))
        << refused.error.toStdString();
    EXPECT_EQ(stored(), before);

    // Named by its caller, each refused row is told by its name and each figure by the caption given its column, in
    // the rows' order.
    QList<WriteBackRow> named = rows;
    named[0].values = {{u"t_p"_s, storedAmount(nineteenDigits)}};
    named[0].named = {{u"منبع"_s, u"1"_s}};
    named[1].named = {{u"منبع"_s, u"2"_s}};
    const WriteBackResult told =
        writeBack(db, u"Manb"_s, named, {{u"t_p"_s, u"تنخواه"_s}, {u"jam_pardakht"_s, u"جمع پرداختي"_s}});
    EXPECT_FALSE(told.ok());
    const qsizetype first = told.error.indexOf(u"تنخواه"_s), firstName = told.error.indexOf(u"منبع «1»"_s),
                    second = told.error.indexOf(u"جمع پرداختي"_s), secondName = told.error.indexOf(u"منبع «2»"_s);
    EXPECT_TRUE(first >= 0 && first < firstName && firstName < second && second < secondName &&
                !told.error.contains(u"jam_pardakht"_s) && !told.error.contains(u"رقم محاسبه شده"_s))
        << told.error.toStdString();
    EXPECT_EQ(stored(), before);

    // The widest amount the column holds is written as it is.
    const WriteBackResult done =
        writeBack(db, u"Manb"_s,
                  {{Condition::equals(u"Cod"_s, u"2"_s), {{u"jam_pardakht"_s, storedAmount(nineteenDigits - 1)}}}});
    ASSERT_TRUE(done.ok()) << done.error.toStdString();
    EXPECT_EQ(stored().at(1), u"2|999999999999999999|"_s);
}

// The paid column's eight chapters each fit, their total does not: the row is refused with the total named.
TEST_F(ExactSums, ThePaidColumnRefusesARowWhoseChaptersPassTheRangeTogether) {
    for (const char *chapter : {"10100", "10200"})
        insertExpenseLine(db, {{u"proje"_s, u"P"_s},
                               {u"manb"_s, u"S"_s},
                               {u"riz_fasl"_s, QString::fromLatin1(chapter)},
                               {u"cod"_s, 14},
                               {u"mablag"_s, kFiveQuintillion}});
    const CreditRowPaid row = creditRowPaid(db, u"P"_s, u"S"_s);
    EXPECT_FALSE(row.ok());
    EXPECT_TRUE(row.error.contains(u"10,000,000,000,000,000,000"_s) && row.error.contains(u"پروژه P"_s))
        << row.error.toStdString();
    EXPECT_TRUE(row.byChapter.isEmpty());
}

// Several keys past the range are named and listed in the order reports print them, the same in every pass and
// streamed: whole numbers by their values before texts, dates in century order; never in the order of a hash table
// or of the read.
TEST_F(ExactSums, KeysPastTheRangeAreListedInPrintOrder) {
    const struct {
        QString column;
        QStringList keys; // as the lines are stored
        QStringList listed;
    } cases[] = {
        {u"proje"_s,
         {u"9"_s, u"11"_s, u"B"_s, u"2"_s, u"20"_s, u"A"_s, u"3"_s, u"010"_s, u"1"_s},
         {u"1"_s, u"2"_s, u"3"_s, u"9"_s, u"010"_s, u"11"_s, u"20"_s, u"A"_s, u"B"_s}},
        {u"tarikh"_s,
         {u"01/02/03"_s, u"99/12/29"_s, u"00/01/05"_s, u"95/01/01"_s, u"00/01/04"_s},
         {u"95/01/01"_s, u"99/12/29"_s, u"00/01/04"_s, u"00/01/05"_s, u"01/02/03"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        ASSERT_TRUE(QSqlQuery(db).exec(u"DELETE FROM zir_form_sabt_hazina"_s));
        for (const QString &key : c.keys)
            for (int line = 0; line < 2; ++line)
                insertExpenseLine(db, {{u"proje"_s, c.column == u"proje"_s ? key : u"P"_s},
                                       {u"tarikh"_s, c.column == u"tarikh"_s ? key : u"96/02/01"_s},
                                       {u"manb"_s, u"1"_s},
                                       {u"cod"_s, 14},
                                       {u"mablag"_s, kFiveQuintillion}});
        QList<Key> listed;
        QStringList named;
        for (const QString &key : c.listed) {
            listed << Key{key};
            named << u"«%1»"_s.arg(key);
        }
        const QString message = u"جمع مبالغ %1 از بزرگترين"_s.arg(named.join(u"، "_s));
        for (const SumPass &pass : kSumPasses) {
            SCOPED_TRACE(pass.name);
            AbsorptionRequest r = shaped(byProject(), pass);
            r.keyColumns = {c.column};
            r.edgeColumns.clear();
            const AbsorptionResult whole = computeAbsorption(db, r);
            EXPECT_EQ(whole.overflowedKeys(), listed);
            EXPECT_TRUE(whole.error().startsWith(message)) << whole.error().toStdString();
            const QString failed = streamAbsorption(db, r, [](const Key &, const KeyFigures &) {});
            EXPECT_TRUE(failed.startsWith(message)) << failed.toStdString();
        }
    }
}
