// Summing in the database gives every key the figures of the per-code pass: totals, line counts, first and last `ID`
// and the first line's columns, on a seeded year with odd amounts and sub-codes added; streamed key by key, too.
#include "year_fixture.h"
#include "year_generator.h"

#include "absorption/absorption.h"
#include "common/legacy_numbering.h"
#include "common/remittance_codes.h"
#include "db/condition.h"
#include "db/row_reader.h"
#include "db/schema.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

using namespace vartash;
using namespace vartash::absorption;
using namespace Qt::StringLiterals;

namespace {

class SummedInDatabase : public YearFile {
protected:
    void SetUp() override {
        YearFile::SetUp();
        QString error;
        ASSERT_TRUE(
            bench::generateYear(db, {.seed = 11, .plans = 8, .sources = 4, .projects = 60, .lines = 3000}, &error))
            << error.toStdString();
        const QVariant none(QMetaType::fromType<QString>());
        // Project ODD: amounts the house rule reads from text, and amounts it reads 0 whose cast is something else,
        // up to the end of the 64-bit range (a value past it: SQLite stores "99999999999999999999" as 1e20). Project
        // ZERO: odd amounts that all read 0, as they cast, beside whole amounts past the precision of a double.
        const struct {
            const char *project;
            QVariant code, amount;
        } odd[] = {
            {"ODD", 50.2, u"1,000"_s},
            {"ODD", 127.2, u"x"_s},
            {"ODD", none, 500},
            {"ODD", 5, u"۲۰۰"_s},
            {"ODD", 70, 12.5},
            {"ODD", 50.2, 30},
            {"ODD", 127.21, 40},
            {"ODD", 170, none},
            {"ODD", 1, u"7"_s},
            {"ODD", 176, u"99999999999999999999"_s},
            {"ODD", 176, 1e20},
            {"ODD", 50.2, -1e20},
            {"ODD", 176, u"99999999999999999999 ريال"_s},
            {"ODD", 176, u"-99999999999999999999x"_s},
            {"ODD", 176, u"۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹"_s},
            {"ODD", 176, 0.6},
            {"ODD", 176, u"-"_s},
            {"ZERO", 176, qint64(9'007'199'254'740'995)},
            {"ZERO", 176, 100},
            {"ZERO", 176, 0.6},
            {"ZERO", 50.2, -0.4},
            {"ZERO", 176, u"0.6"_s},
            {"ZERO", 176, u"بدون مبلغ"_s},
            {"ZERO", 1, u"-"_s},
        };
        for (const auto &line : odd)
            insertExpenseLine(db, {{u"proje"_s, QString::fromLatin1(line.project)},
                                   {u"tarikh"_s, u"96/05/05"_s},
                                   {u"cod"_s, line.code},
                                   {u"mablag"_s, line.amount},
                                   {u"giranda"_s, u"شهرستان 1"_s}});
    }

    // Summed line by line in the database, and per code first.
    void expectSame(AbsorptionRequest request, const std::string &what) {
        for (const bool codesFirst : {false, true}) {
            request.codesFirst = codesFirst;
            expectSameAsPerCode(request, what + (codesFirst ? " (codes first)" : ""));
        }
    }

    void expectSameAsPerCode(AbsorptionRequest request, const std::string &what) {
        request.sumInDatabase = false;
        const AbsorptionResult perCode = computeAbsorption(db, request);
        request.sumInDatabase = true;
        const AbsorptionResult inDatabase = computeAbsorption(db, request);
        ASSERT_TRUE(perCode.ok() && inDatabase.ok())
            << perCode.error().toStdString() << inDatabase.error().toStdString();
        ASSERT_EQ(perCode.byKey().size(), inDatabase.byKey().size()) << what;
        for (auto it = perCode.byKey().cbegin(); it != perCode.byKey().cend(); ++it) {
            const KeyFigures &a = it.value();
            const KeyFigures &b = inDatabase.at(it.key());
            const std::string key = what + " " + it.key().texts().join(u'|').toStdString();
            EXPECT_EQ(a.lineCount, b.lineCount) << key;
            // Spared identities stay 0, except the first line's that its columns need; without first lines, the
            // first identity is spared too.
            const bool firstId = request.firstLines && (request.lineIdentities || !request.edgeColumns.isEmpty());
            EXPECT_EQ(firstId ? a.firstId : 0, b.firstId) << key;
            EXPECT_EQ(request.lineIdentities ? a.lastId : 0, b.lastId) << key;
            EXPECT_EQ(request.firstLines ? a.firstLine : QVariantList(), b.firstLine) << key;
            if (request.lineIdentities) {
                EXPECT_EQ(a.lastLine, b.lastLine) << key;
            }
            for (int m = 0; m < a.measures.size(); ++m) {
                EXPECT_EQ(request.totalsInDatabase ? a.measures[m].total : 0, b.measures[m].total)
                    << key << " measure " << m;
                if (request.categoriesInDatabase) {
                    EXPECT_EQ(a.measures[m].categories, b.measures[m].categories) << key << " measure " << m;
                }
            }
        }
        // Streamed: each key once, with the figures the whole computation holds.
        QSet<Key> seen;
        const QString failed = streamAbsorption(db, request, [&](const Key &key, const KeyFigures &f) {
            EXPECT_FALSE(seen.contains(key)) << what;
            seen.insert(key);
            const KeyFigures &whole = inDatabase.at(key);
            EXPECT_EQ(whole.lineCount, f.lineCount) << what;
            EXPECT_EQ(whole.firstLine, f.firstLine) << what;
            for (int m = 0; m < f.measures.size(); ++m) EXPECT_EQ(whole.measures[m].total, f.measures[m].total) << what;
        });
        EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
        EXPECT_EQ(seen.size(), inDatabase.byKey().size()) << what;
    }
};

} // namespace

TEST_F(SummedInDatabase, EqualsThePerCodePassForEveryKeyShape) {
    const QList<QStringList> keyShapes = {{u"tarikh"_s, u"proje"_s}, {u"giranda"_s}, {}};
    // Lines with odd amounts of every kind, and lines whose odd amounts all read 0.
    const db::Condition selections[] = {db::Condition::between(u"tarikh"_s, u"96/02/01"_s, u"96/09/31"_s) ||
                                            db::Condition::equals(u"proje"_s, u"ODD"_s),
                                        db::Condition::equals(u"proje"_s, u"ZERO"_s)};
    for (const db::Condition &lines : selections)
        for (const QStringList &keys : keyShapes) {
            AbsorptionRequest r;
            r.keyColumns = keys;
            r.lines = lines;
            Measure work = Measure::codes(previousWorkRule());
            r.measures = {Measure::paid(), Measure::paid(PaidVariant::A | PaidVariant::F), work};
            r.edgeColumns = {u"proje"_s, u"mablag"_s, u"cod"_s};
            expectSame(r, lines.sql(db::Dialect::Sqlite).toStdString() + " by " + keys.join(u',').toStdString());
        }
}

// The amounts past 64 bits read 0 and the fractions and texts without digits 0 too: each pass sums exactly the whole
// amounts, in integers (a floating sum would lose the last rial past 2^53).
TEST_F(SummedInDatabase, AmountsThatReadZeroCountZeroInEveryPass) {
    const qint64 zero = -(9'007'199'254'740'995 + 100); // 176 is a prepayment deducted
    const qint64 odd = 1000 + 200 + 30 + 7;             // "1,000", "۲۰۰", 30 and "7"; 127.21 is in no set
    const auto project = [](const QString &name) { return db::Condition::equals(u"proje"_s, name); };
    // Project ZERO alone, whose odd amounts all read 0, and beside project ODD.
    const struct {
        db::Condition lines;
        QHash<QString, qint64> totals;
    } selections[] = {{project(u"ZERO"_s), {{u"ZERO"_s, zero}}},
                      {project(u"ZERO"_s) || project(u"ODD"_s), {{u"ZERO"_s, zero}, {u"ODD"_s, odd}}}};
    const struct { bool inDatabase, codesFirst; } passes[] = {{false, false}, {true, false}, {true, true}};
    for (const auto &selection : selections)
        for (const auto &pass : passes) {
            AbsorptionRequest r;
            r.keyColumns = {u"proje"_s};
            r.lines = selection.lines;
            r.measures = {Measure::paid()};
            r.sumInDatabase = pass.inDatabase;
            r.codesFirst = pass.codesFirst;
            const std::string what = selection.lines.sql(db::Dialect::Sqlite).toStdString() +
                                     (pass.inDatabase ? " in the database" : " per code") +
                                     (pass.codesFirst ? ", codes first" : "");
            const AbsorptionResult result = computeAbsorption(db, r);
            ASSERT_TRUE(result.ok()) << result.error().toStdString();
            QHash<QString, qint64> computed, streamed;
            for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it)
                computed.insert(it.key().text(0), it->measures[0].total);
            const QString failed = streamAbsorption(
                db, r, [&](const Key &key, const KeyFigures &f) { streamed.insert(key.text(0), f.measures[0].total); });
            EXPECT_TRUE(failed.isEmpty()) << what << ": " << failed.toStdString();
            EXPECT_EQ(computed, selection.totals) << what;
            EXPECT_EQ(streamed, selection.totals) << what;
        }
}

// A key column the lines are held to one text in (one source's projects) keeps that text in every key, as read.
TEST_F(SummedInDatabase, AKeyColumnHeldToOneTextByTheLinesAsThePerCodePass) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT manb FROM zir_form_sabt_hazina WHERE manb IS NOT NULL LIMIT 1"_s));
    ASSERT_TRUE(q.next());
    const QString source = q.value(0).toString();
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s, u"manb"_s, u"riz_fasl"_s};
    r.lines = db::Condition::equals(u"manb"_s, source) && db::Condition::equals(u"riz_fasl"_s, u"10100"_s);
    r.measures = {Measure::paid(), Measure::paid(PaidVariant::B)};
    r.edgeColumns = {u"barname"_s};
    r.categoriesInDatabase = true;
    expectSame(r, "held to one source and chapter");
    const AbsorptionResult perCode = computeAbsorption(db, r);
    ASSERT_FALSE(perCode.byKey().isEmpty());
    for (const Key &key : perCode.byKey().keys()) {
        EXPECT_EQ(key.text(1), source);
        EXPECT_EQ(key.text(2), u"10100"_s);
        EXPECT_FALSE(key.isNull(1));
    }
}

// Categories too, inside a date window with categories that ignore it, and the last line's columns.
TEST_F(SummedInDatabase, CategoriesAndTheDateWindowAsThePerCodePass) {
    // The odd lines lie on 96/05/05: inside the first window, outside the second.
    const QList<std::optional<DateWindow>> windows = {std::nullopt, DateWindow{u"96/03/01"_s, u"96/05/31"_s},
                                                      DateWindow{u"96/06/01"_s, u"96/09/31"_s}};
    for (const auto &window : windows) {
        AbsorptionRequest r;
        r.keyColumns = {u"proje"_s, u"manb"_s};
        Measure legacy = Measure::codes(legacyNumberingRule(LegacyVariant::NewerTwos));
        legacy.ignoringDateWindow(legacyUndatedCategories());
        r.measures = {legacy, Measure::paid()};
        r.dateWindow = window;
        r.edgeColumns = {u"barname"_s, u"mablag"_s};
        r.categoriesInDatabase = true;
        expectSame(r, window ? window->from.toStdString() : "whole year");
        // Read by their categories and last lines only: no totals, no first lines.
        r.totalsInDatabase = false;
        r.firstLines = false;
        expectSame(r, "categories only");
    }
}

// The first entry holding a code decides its sign, also where a single code comes after a range of the other sign
// or after an entry outside the total; a code listed twice counts once.
TEST_F(SummedInDatabase, TheFirstEntryHoldingACodeDecidesItsSign) {
    CodeRule rule;
    rule.add(CodeSet::closed(10, 15), 0, -1)
        .add(CodeSet::single(12), 0, +1) // inside the range before it: subtracts
        .add(CodeSet::single(2), 1, -1)  // outside the total: the next entry decides
        .add(CodeSet::single(2), 0, +1)
        .add(CodeSet::single(19), 0, +1)
        .add(CodeSet::textCode(u"50.2"_s), 0, -1)
        .add(CodeSet::single(50.2), 0, +1) // the text before it holds it: subtracts
        .add(CodeSet::single(19), 0, -1);  // listed before with the other sign: adds
    Measure measure = Measure::codes(rule);
    measure.totalCategories = {0};
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s};
    r.measures = {measure};
    expectSame(r, "shadowed singles");
}

// A category counts a code once for every entry of it that holds the code, whether its entries lie apart (category 0:
// ranges meeting at an open bound, a text beside a range) or overlap (a single inside a range, ranges sharing a
// bound, a text and its code, a text inside a range).
TEST_F(SummedInDatabase, CategoriesCountEveryEntryHoldingACode) {
    CodeRule rule;
    rule.add(CodeSet::closedOpen(10, 15), 0, +1)
        .add(CodeSet::closed(15, 20), 0, -1)
        .add(CodeSet::textCode(u"50.2"_s), 0, +1)
        .add(CodeSet::closed(51, 60), 0, +1)
        .add(CodeSet::closed(10, 15), 1, +1)
        .add(CodeSet::single(12), 1, +1)
        .add(CodeSet::closed(1, 5), 2, +1)
        .add(CodeSet::closed(5, 9), 2, -1)
        .add(CodeSet::textCode(u"50.2"_s), 3, +1)
        .add(CodeSet::single(50.2), 3, +1)
        .add(CodeSet::closed(49, 51), 4, -1)
        .add(CodeSet::textCode(u"50.2"_s), 4, +1);
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s};
    r.measures = {Measure::codes(rule)};
    r.categoriesInDatabase = true;
    expectSame(r, "categories");
}

// The first line's columns read beside the sums from an index that carries them, as joined by `ID` without it; a
// file that still holds the index of the key columns alone gets the carried one in its place.
TEST_F(SummedInDatabase, FirstLinesCarriedByAnIndexAsJoined) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"UPDATE zir_form_sabt_hazina SET havala = CAST(ID % 7 AS TEXT), sherkat = "
                       "CASE WHEN ID % 11 = 0 THEN NULL ELSE 'شركت ' || (ID % 5) END"_s));
    AbsorptionRequest r;
    r.keyColumns = {u"tarikh"_s, u"havala"_s};
    r.lines = db::Condition::between(u"tarikh"_s, u"96/02/01"_s, u"96/09/31"_s);
    r.measures = {Measure::paid()};
    r.edgeColumns = {u"sherkat"_s, u"gharardad"_s, u"onvan_proje"_s, u"proje"_s};
    r.lineIdentities = false;
    const QString carried = u"ix_zir_form_sabt_hazina_tarikh_havala_cod_mablag_sherkat_gharardad_onvan_proje_proje"_s;
    ASSERT_TRUE(q.exec(u"EXPLAIN QUERY PLAN SELECT tarikh, havala, MIN(ID), sherkat, gharardad, onvan_proje, proje, "
                       "SUM(mablag), COUNT(cod) FROM zir_form_sabt_hazina WHERE tarikh BETWEEN 'a' AND 'b' "
                       "GROUP BY tarikh, havala"_s));
    QString plan;
    while (q.next()) plan += q.value(3).toString();
    EXPECT_TRUE(plan.contains(u"COVERING INDEX "_s + carried)) << plan.toStdString();
    expectSame(r, "carried");

    // An older file: the index of the key columns alone, no carried one; the join reads the same lines.
    ASSERT_TRUE(q.exec(u"DROP INDEX "_s + carried));
    ASSERT_TRUE(q.exec(u"CREATE INDEX ix_zir_form_sabt_hazina_tarikh_havala_cod_mablag ON zir_form_sabt_hazina "
                       "(tarikh, havala, cod, mablag)"_s));
    expectSame(r, "joined");
    const db::SchemaResult upgraded = db::ensureIndexes(db, db::DatabaseRole::PerYear);
    ASSERT_TRUE(upgraded.ok()) << upgraded.error.toStdString();
    EXPECT_EQ(upgraded.createdIndexes, QStringList{carried});
    ASSERT_TRUE(q.exec(u"SELECT name FROM sqlite_master WHERE name LIKE 'ix_zir_form_sabt_hazina_tarikh%'"_s));
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    EXPECT_EQ(names, QStringList{carried});
}

// The lines whose amount is no whole number are read apart, from the partial index that holds them or, in a file
// made before it, from the table; a selection without any sums the amounts as they are. Each gives the per-code
// pass's figures.
TEST_F(SummedInDatabase, OddAmountsReadApartWithOrWithoutTheirIndexAndNoneAtAll) {
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s, u"riz_fasl"_s};
    Measure legacy = Measure::codes(legacyNumberingRule(LegacyVariant::NewerTwos));
    legacy.ignoringDateWindow(legacyUndatedCategories());
    r.measures = {legacy, Measure::paid()};
    r.dateWindow = DateWindow{u"96/03/01"_s, u"96/05/31"_s};
    r.edgeColumns = {u"barname"_s};
    r.categoriesInDatabase = true;
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM zir_form_sabt_hazina INDEXED BY "_s + db::oddAmountsIndex().name +
                       u" WHERE "_s + db::oddAmountCondition()));
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 6); // the fixture's odd lines at least
    expectSame(r, "odd lines from their index");

    ASSERT_TRUE(q.exec(u"DROP INDEX "_s + db::oddAmountsIndex().name));
    expectSame(r, "odd lines from the table");

    ASSERT_TRUE(q.exec(u"DELETE FROM zir_form_sabt_hazina WHERE "_s + db::oddAmountCondition()));
    ASSERT_TRUE(db::ensureIndexes(db, db::DatabaseRole::PerYear).ok());
    expectSame(r, "no odd line");
    r.keyOrder = false;
    expectSame(r, "no odd line, any order");
}

// How the lines are read changes no figure: a request over few lines (one project, or one plan in one source) reads
// their odd amounts from the index that finds the lines, not from the partial index of the year; one over a large
// share of the year reads the table through. Odd lines or none, the figures are the usual pass's.
TEST_F(SummedInDatabase, FewLinesAndTheTableReadThroughGiveTheUsualFigures) {
    const QSqlDatabase year = db;
    enum class Read { Usual, FewLines, TableThrough };
    const auto figures = [&year](const db::Condition &lines, const QStringList &keys, Read read) {
        AbsorptionRequest r;
        r.keyColumns = keys;
        r.lines = lines;
        r.measures = {Measure::paid(), Measure::paid().where(u"riz_fasl"_s, u"10100"_s)};
        r.lineIdentities = false;
        r.fewLines = read == Read::FewLines;
        r.readTableThrough = read == Read::TableThrough;
        return computeAbsorption(year, r);
    };
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT barname, manb FROM zir_form_sabt_hazina WHERE barname IS NOT NULL LIMIT 1"_s));
    ASSERT_TRUE(q.next());
    const struct {
        db::Condition lines;
        QStringList keys;
    } cases[] = {
        {db::Condition::equals(u"proje"_s, u"ODD"_s), {u"riz_fasl"_s}},
        {db::Condition::equals(u"proje"_s, u"ZERO"_s), {u"riz_fasl"_s}},
        {db::Condition::equals(u"barname"_s, q.value(0)) && db::Condition::equals(u"manb"_s, q.value(1)), {}},
        {db::Condition::equals(u"manb"_s, q.value(1)), {u"proje"_s, u"manb"_s}},
    };
    for (const auto &c : cases) {
        const AbsorptionResult usual = figures(c.lines, c.keys, Read::Usual);
        ASSERT_TRUE(usual.ok()) << usual.error().toStdString();
        for (const Read read : {Read::FewLines, Read::TableThrough}) {
            const AbsorptionResult other = figures(c.lines, c.keys, read);
            ASSERT_TRUE(other.ok()) << other.error().toStdString();
            ASSERT_EQ(usual.byKey().size(), other.byKey().size());
            for (auto it = usual.byKey().cbegin(); it != usual.byKey().cend(); ++it) {
                const std::string key = it.key().texts().join(u'|').toStdString();
                EXPECT_EQ(it.value().lineCount, other.at(it.key()).lineCount) << key;
                for (int m = 0; m < 2; ++m) {
                    EXPECT_EQ(it.value().measures[m].categories, other.at(it.key()).measures[m].categories) << key;
                    EXPECT_EQ(it.value().measures[m].total, other.at(it.key()).measures[m].total) << key;
                }
            }
        }
    }
    // The project whose every line has an odd amount is counted, not read as zeros.
    EXPECT_NE(figures(cases[0].lines, {}, Read::FewLines).sum().measures[0].total, 0);
}

// Both passes read their rows straight from SQLite: the figures are those they read through Qt, null keys, text
// codes and odd amounts included; without line identities the last line is not read.
TEST_F(SummedInDatabase, RowsReadStraightFromSqliteGiveWhatQtReads) {
    // Where the driver keeps SQLite to itself (or another copy is loaded), the rows come through Qt: nothing to compare.
    if (!db::RowReader::readsDirectly(db)) GTEST_SKIP() << "the driver's SQLite is not the program's own";
    AbsorptionRequest perCode;
    perCode.keyColumns = {u"proje"_s, u"manb"_s};
    perCode.measures = {Measure::paid(), Measure::paid(PaidVariant::B).where(u"riz_fasl"_s, u"10100"_s),
                        Measure::codes(previousWorkRule())};
    perCode.dateWindow = DateWindow{u"96/03/01"_s, u"96/07/30"_s};
    perCode.edgeColumns = {u"barname"_s, u"cod"_s, u"mablag"_s};
    AbsorptionRequest inDatabase = perCode;
    inDatabase.measures = {Measure::paid(), Measure::codes(previousWorkRule())};
    inDatabase.sumInDatabase = true;
    inDatabase.categoriesInDatabase = true;
    for (AbsorptionRequest r : {perCode, inDatabase})
        for (const bool identities : {true, false}) {
            r.lineIdentities = identities;
            const std::string what = std::string(r.sumInDatabase ? "in the database" : "per code") +
                                     (identities ? "" : ", no line identities");
            const AbsorptionResult direct = computeAbsorption(db, r);
            const db::RowReader::ThroughQtOnly qtOnly;
            const AbsorptionResult throughQt = computeAbsorption(db, r);
            ASSERT_TRUE(direct.ok() && throughQt.ok()) << direct.error().toStdString();
            ASSERT_EQ(direct.byKey().size(), throughQt.byKey().size()) << what;
            EXPECT_TRUE(direct.byKey().contains(Key::fromValues({u"ODD"_s, QVariant()}))) << what;
            for (auto it = throughQt.byKey().cbegin(); it != throughQt.byKey().cend(); ++it) {
                const KeyFigures &a = it.value(), &b = direct.at(it.key());
                const std::string key = what + " " + it.key().texts().join(u'|').toStdString();
                EXPECT_EQ(a.lineCount, b.lineCount) << key;
                EXPECT_EQ(a.firstId, b.firstId) << key;
                EXPECT_EQ(a.lastId, b.lastId) << key;
                EXPECT_EQ(a.firstLine, b.firstLine) << key;
                EXPECT_FALSE(b.firstLine.isEmpty()) << key;
                EXPECT_EQ(a.lastLine, b.lastLine) << key;
                EXPECT_EQ(identities, !b.lastLine.isEmpty()) << key;
                for (int m = 0; m < a.measures.size(); ++m) {
                    EXPECT_EQ(a.measures[m].categories, b.measures[m].categories) << key << " measure " << m;
                    EXPECT_EQ(a.measures[m].total, b.measures[m].total) << key << " measure " << m;
                }
            }
        }
}

TEST_F(SummedInDatabase, StreamedKeysComeInTheirColumnsOrder) {
    AbsorptionRequest r;
    r.keyColumns = {u"tarikh"_s, u"proje"_s};
    r.measures = {Measure::paid()};
    r.edgeColumns = {u"sherkat"_s};
    r.sumInDatabase = true;
    QList<QStringList> keys;
    const QString failed = streamAbsorption(db, r, [&](const Key &key, const KeyFigures &) { keys << key.texts(); });
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    ASSERT_GT(keys.size(), 100);
    EXPECT_TRUE(std::is_sorted(keys.cbegin(), keys.cend()));
}

TEST_F(SummedInDatabase, AnEmptySelectionGivesNoKey) {
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s};
    r.lines = db::Condition::equals(u"proje"_s, u"هيچ"_s);
    r.measures = {Measure::paid()};
    r.sumInDatabase = true;
    const AbsorptionResult result = computeAbsorption(db, r);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.byKey().isEmpty());
}
