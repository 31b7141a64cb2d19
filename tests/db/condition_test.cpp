/*
 * Checks conditions from two sides: which rows they select when run against a database, and which
 * SQL text and bound values they produce for SQLite and SQL Server. The running tests follow one
 * path: a fixture fills a table in a known order, a table of cases pairs a condition with its
 * expected rows, and a small helper runs it through Select and returns one column as a list. Rows
 * come back in ID order, so the expected lists depend on the order of insertion. The text tests
 * need no database and compare whole statements, so a change in spacing, bracketing or placeholder
 * order fails them.
 */
#include "db_fixture.h"

#include "common/persian_date.h"
#include "db/condition.h"

#include <QSqlQuery>

#include <algorithm>

using namespace vartash::db;
using namespace Qt::StringLiterals;

namespace {

// Codes of the rows a condition selects from `list_proje`, in ID order.
QStringList select(const QSqlDatabase &db, const Condition &c) {
    // The query is declared here and filled by exec, so it must outlive the reading loop below.
    QSqlQuery q(db);
    QString error;
    // The closing 0 sets no row limit: the empty condition further down gets all nine rows back
    // through this same call.
    Select s{QStringLiteral("list_proje"), {QStringLiteral("cod_proje")}, c, {QStringLiteral("ID")}, 0};
    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
    // statement the loop reads nothing and the list is empty, so this line is what makes a case
    // that expects no rows fail too.
    EXPECT_TRUE(s.exec(db, q, &error)) << error.toStdString();
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

// Fills `list_proje` with titles and codes chosen as near misses of each other: two forms of yeh,
// "100%" beside "1000", "done_now" beside "done now", "7 " beside "7". A condition that is
// slightly too loose picks up the neighbour and fails, so a new row must be checked against every
// expected list that uses the table.
class Conditions : public EmbeddedInstallation {
protected:
    void SetUp() override {
        // The base class goes first because the inserts below write to perYear, which this class
        // does not open itself.
        EmbeddedInstallation::SetUp();
        // Insertion order becomes ID order, and the expected lists are written in that order.
        // Moving a row here reorders the results of each case that selects it along with another.
        const QList<QPair<QString, QString>> rows = {
            {QStringLiteral("1"), QStringLiteral("مدرسه علي")},     // Arabic yeh
            {QStringLiteral("2"), QStringLiteral("مدرسه علی")},     // Persian yeh
            {QStringLiteral("3"), QStringLiteral("O'Neil school")}, // apostrophe
            {QStringLiteral("x' or 1=1 --"), QStringLiteral("crafted")},
            {QStringLiteral("5"), QStringLiteral("100% done_now")},
            {QStringLiteral("6"), QStringLiteral("1000 done now")},
            {QStringLiteral("7 "), QStringLiteral("trailing blank")},
            {QStringLiteral("7"), QStringLiteral("Abc")},
            {QStringLiteral("8"), QStringLiteral("[x] bracket")},
        };
        // Stored as they are: the conditions must tell apart codes a typed value would never be stored as.
        for (const auto &[code, title] : rows) {
            // The code also supplies the amount in `atbar`: "5" gives 5, and "7 " gives 7 because
            // QString ignores blanks around a number. The code that is not a number fails to parse
            // and leaves the amount null, so no numeric range selects it.
            bool numeric = false;
            const qint64 amount = code.toLongLong(&numeric);
            // A negative result means the insert failed. ASSERT inside SetUp keeps gtest from
            // running the test body on a half-filled table.
            ASSERT_GE(insertRow(perYear, QStringLiteral("list_proje"),
                                {{QStringLiteral("cod_proje"), code},
                                 {QStringLiteral("onvan_proje"), title},
                                 {QStringLiteral("atbar"), numeric ? QVariant(amount) : QVariant()}},
                                nullptr, WriteValues::AsStored),
                      0);
        }
    }
};

} // namespace

TEST_F(Conditions, MatchLiterallyAndExactly) {
    // The name is printed when a case fails, since all cases share one comparison line and the
    // line number would not tell them apart.
    struct Case {
        const char *name;
        Condition condition;
        QStringList expected;
    };
    // Most cases name one row that must match and rely on a neighbour that must not. Searching for
    // "0%" has to find "100% done_now" alone; were the percent sign a wildcard, "1000 done now"
    // would match as well. In the same way "done_" with a live underscore would also match "done
    // now". An unset QVariant leaves that end of a range open, and an empty list selects no row
    // rather than dropping the condition.
    const QList<Case> cases = {
        {"apostrophe in a title",
         Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("O'Neil")),
         {QStringLiteral("3")}},
        {"crafted code",
         Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("x' or 1=1 --")),
         {QStringLiteral("x' or 1=1 --")}},
        // What a user types into a filter on a code column is read as codes are stored.
        {"typed code in Persian digits with blanks around",
         Condition::typedEquals(QStringLiteral("list_proje"), QStringLiteral("cod_proje"), QStringLiteral(" ۷ ")),
         {QStringLiteral("7")}},
        {"typed code reads as stored",
         Condition::typedEquals(QStringLiteral("list_proje"), QStringLiteral("cod_proje"), QStringLiteral(" ٦ ")),
         {QStringLiteral("6")}},
        {"typed code contained",
         Condition::typedContains(QStringLiteral("list_proje"), QStringLiteral("cod_proje"), QStringLiteral("۵ ")),
         {QStringLiteral("5")}},
        {"a typed title is matched as a name: a blank after it decides nothing",
         Condition::typedEquals(QStringLiteral("list_proje"), QStringLiteral("onvan_proje"), QStringLiteral("Abc ")),
         {QStringLiteral("7")}},
        {"crafted contains",
         Condition::contains(QStringLiteral("cod_proje"), QStringLiteral("' or 1=1 --")),
         {QStringLiteral("x' or 1=1 --")}},
        {"Arabic yeh is not Persian yeh",
         Condition::equals(QStringLiteral("onvan_proje"), QStringLiteral("مدرسه علي")),
         {QStringLiteral("1")}},
        {"contains keeps letter forms",
         Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("علی")),
         {QStringLiteral("2")}},
        {"any letter form: Persian typed",
         Condition::containsAnyLetterForm(QStringLiteral("onvan_proje"), QStringLiteral("علی")),
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"any letter form: Arabic typed, still literal",
         Condition::containsAnyLetterForm(QStringLiteral("onvan_proje"), QStringLiteral("ه علي")),
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"any letter form keeps % literal",
         Condition::containsAnyLetterForm(QStringLiteral("onvan_proje"), QStringLiteral("0%")),
         {QStringLiteral("5")}},
        {"percent is a letter",
         Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("100%")),
         {QStringLiteral("5")}},
        {"underscore is a letter",
         Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("done_")),
         {QStringLiteral("5")}},
        {"bracket is a letter",
         Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("[x]")),
         {QStringLiteral("8")}},
        {"trailing blank counts",
         Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("7")),
         {QStringLiteral("7")}},
        {"case counts in like", Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("abc")), {}},
        {"star pattern",
         Condition::like(QStringLiteral("onvan_proje"), QStringLiteral("*done*now")),
         {QStringLiteral("5"), QStringLiteral("6")}},
        {"numeric range",
         Condition::between(QStringLiteral("atbar"), 2, 3),
         {QStringLiteral("2"), QStringLiteral("3")}},
        {"open range", Condition::between(QStringLiteral("atbar"), QVariant(), 1), {QStringLiteral("1")}},
        {"is null",
         Condition::isNull(QStringLiteral("pms")) &&
             Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("8")),
         {QStringLiteral("8")}},
        {"in list",
         Condition::in(QStringLiteral("cod_proje"), {QStringLiteral("1"), QStringLiteral("8")}),
         {QStringLiteral("1"), QStringLiteral("8")}},
        {"empty in list", Condition::in(QStringLiteral("cod_proje"), {}), {}},
        {"or and not",
         (Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("1")) ||
          Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("2"))) &&
             !Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("2")),
         {QStringLiteral("1")}},
    };
    for (const Case &c : cases) EXPECT_EQ(select(perYear, c.condition), c.expected) << c.name;
    // A default-constructed condition restricts nothing, so all nine rows of the fixture come
    // back, including the one whose amount is null.
    EXPECT_EQ(select(perYear, Condition()).size(), 9);
}

TEST(ConditionText, ValuesAreBoundNeverPasted) {
    // One column name contains a blank and one value contains a quote, so the text shows both
    // rules at once: names are quoted in the way of the dialect, and values appear only as
    // placeholders.
    const Condition c = Condition::equals(QStringLiteral("user name"), QStringLiteral("x' or 1=1 --")) &&
                        Condition::contains(QStringLiteral("onvan_proje"), QStringLiteral("a%b"));
    EXPECT_EQ(c.sql(Dialect::Sqlite), QStringLiteral("(\"user name\" = ? AND \"onvan_proje\" LIKE ? ESCAPE '\\')"));
    // This form has three placeholders where SQLite's has two, because text equality uses its
    // value a second time for the length.
    EXPECT_EQ(c.sql(Dialect::SqlServer),
              QStringLiteral("(([user name] COLLATE Latin1_General_BIN2 = ? AND DATALENGTH(CAST([user name] AS "
                             "nvarchar(max))) = DATALENGTH(CAST(? AS nvarchar(max)))) AND [onvan_proje] COLLATE "
                             "Latin1_General_BIN2 LIKE ? ESCAPE '\\')"));
    // Without a dialect the list holds one value per comparison, which fits the SQLite text above.
    // The text to be contained is escaped before it is bound: "a%b" becomes a\%b and then gets a
    // bare percent sign at each end, the only two that act as wildcards.
    EXPECT_EQ(c.values(), (QVariantList{QStringLiteral("x' or 1=1 --"), QStringLiteral("%a\\%b%")}));
    // Numbers compare without a collation.
    EXPECT_EQ(Condition::compare(QStringLiteral("Cod"), Condition::Op::Greater, 5).sql(Dialect::SqlServer),
              QStringLiteral("[Cod] > ?"));
    // A star turns into the wildcard while an underscore is escaped, so it still matches only
    // itself.
    EXPECT_EQ(Condition::likePattern(QStringLiteral("*a_b*")), QStringLiteral("%a\\_b%"));
    // An empty condition yields no WHERE clause at all, so a statement can append the result
    // without checking first.
    EXPECT_TRUE(Condition().whereClause(Dialect::Sqlite).isEmpty());
}

TEST_F(Conditions, LargestNumberReadsTextCodesAsNumbers) {
    // The guarantee-letter codes are text: "10" is larger than "9" though it sorts before it.
    for (const char *code : {"9", "10", "x", "2"})
        insertRow(perYear, QStringLiteral("zemanat_name"), {{QStringLiteral("Cod"), QString::fromLatin1(code)}});
    // The entry "x" is passed over instead of ending the search or counting as a number, and the
    // answer is 10 where a comparison as text would give "9".
    EXPECT_EQ(largestNumber(perYear, QStringLiteral("zemanat_name"), QStringLiteral("Cod")), 10);
    // On a numeric column the null amount is skipped, leaving 8 as the largest.
    EXPECT_EQ(largestNumber(perYear, QStringLiteral("list_proje"), QStringLiteral("atbar")), 8);
    // With no number to read the result is an empty optional, which differs from a largest number
    // of 0. A caller has to test it before taking the value.
    EXPECT_FALSE(largestNumber(perYear, QStringLiteral("nazer"), QStringLiteral("Cod")).has_value());
    // The count is 1 although the code "7" is stored too, so counting follows the same exact
    // equality as selecting.
    EXPECT_EQ(countRows(perYear, QStringLiteral("list_proje"),
                        Condition::equals(QStringLiteral("cod_proje"), QStringLiteral("7 "))),
              1);
}

// One statement serves rows written the same way, updates or inserts; a row written otherwise prepares its own, and
// each row gets its own values either way.
TEST_F(Conditions, RepeatedStatementsWriteEachRowItsOwnValues) {
    // One object carries all the writes below, updates and inserts mixed, so anything left over
    // from one row would show in a later one.
    RepeatedStatement update(perYear);
    const auto byCode = [](const char *code) {
        return Condition::equals(QStringLiteral("cod_proje"), QString::fromUtf8(code));
    };
    // The result is the number of rows changed. This call and the next set the same column under
    // the same kind of condition and differ only in their values.
    EXPECT_EQ(update.update(QStringLiteral("list_proje"), {{QStringLiteral("atbar"), 11}}, byCode("1")), 1);
    EXPECT_EQ(update.update(QStringLiteral("list_proje"), {{QStringLiteral("atbar"), 22}}, byCode("2")), 1);
    // Setting a second column changes the statement text, so the one used for the two rows before
    // cannot serve here.
    EXPECT_EQ(update.update(QStringLiteral("list_proje"),
                            {{QStringLiteral("atbar"), 33}, {QStringLiteral("tarh"), QStringLiteral("t")}},
                            byCode("3")),
              1);
    // Only the code with the trailing blank may change. The row "7" keeps its amount of 7, which
    // the list at the end checks.
    EXPECT_EQ(update.update(QStringLiteral("list_proje"), {{QStringLiteral("atbar"), 77}}, byCode("7 ")), 1);
    QString error;
    // Failure is reported as -1 with a message, distinct from 0, which would mean that the
    // statement ran and matched no row.
    EXPECT_EQ(update.update(QStringLiteral("list_proje"), {{QStringLiteral("no_such_column"), 1}}, byCode("1"), &error),
              -1);
    EXPECT_FALSE(error.isEmpty());
    // The object has to stay usable after a failed statement, so a valid row written straight
    // afterwards must still go through.
    EXPECT_EQ(update.update(QStringLiteral("list_proje"), {{QStringLiteral("atbar"), 88}}, byCode("8")), 1);
    // Switching from updates to inserts on the same object needs another statement; the insert
    // after it has the same columns and brings only new values.
    EXPECT_TRUE(update.insert(QStringLiteral("list_proje"),
                              {{QStringLiteral("cod_proje"), QStringLiteral("9")}, {QStringLiteral("atbar"), 99}}));
    EXPECT_TRUE(update.insert(QStringLiteral("list_proje"),
                              {{QStringLiteral("cod_proje"), QStringLiteral("10")}, {QStringLiteral("atbar"), 100}}));
    // Read back after all the writes, so a value bound to the wrong row shows up even if each call
    // reported success. The 7 for "7" is its amount from the fixture, untouched by the update of
    // "7 ".
    const QList<QPair<const char *, qint64>> expected = {{"1", 11}, {"2", 22}, {"3", 33}, {"7 ", 77},
                                                         {"7", 7},  {"8", 88}, {"9", 99}, {"10", 100}};
    for (const auto &[code, atbar] : expected)
        EXPECT_EQ(
            firstValue(perYear, QStringLiteral("list_proje"), QStringLiteral("atbar"), byCode(code))->toLongLong(),
            atbar)
            << code;
}

// SQL Server's "=" ignores trailing blanks even under a binary collation: text equality there compares lengths too,
// except on char(n) columns whose stored values are padded; numbers never get a collation.
TEST(ConditionSqlServer, textEqualityComparesLengthsAndNumbersHaveNoCollation) {
    using vartash::db::Condition;
    using vartash::db::Dialect;
    const QString exact = QStringLiteral("([proje] COLLATE Latin1_General_BIN2 = ? AND DATALENGTH(CAST([proje] AS "
                                         "nvarchar(max))) = DATALENGTH(CAST(? AS nvarchar(max))))");
    const Condition text = Condition::equals(QStringLiteral("proje"), QStringLiteral("12 "));
    EXPECT_EQ(text.sql(Dialect::SqlServer), exact);
    // The value is bound twice, first for the comparison and then for its length, so the dialect
    // given to values() must be the one given to sql(). Mixing them leaves the placeholders and
    // the values out of step.
    EXPECT_EQ(text.values(Dialect::SqlServer), (QVariantList{QStringLiteral("12 "), QStringLiteral("12 ")}));
    EXPECT_EQ(text.sql(Dialect::Sqlite), QStringLiteral("\"proje\" = ?"));

    // This is the exact opposite of equality: either the text or the length differs. Each "="
    // becomes "<>" and AND becomes OR, so "12 " counts as different from "12".
    EXPECT_EQ(Condition::notEquals(QStringLiteral("proje"), QStringLiteral("12")).sql(Dialect::SqlServer),
              QStringLiteral("([proje] COLLATE Latin1_General_BIN2 <> ? OR DATALENGTH(CAST([proje] AS nvarchar(max))) "
                             "<> DATALENGTH(CAST(? AS nvarchar(max))))"));
    // Each listed value becomes a full text equality with two lengths and two bindings, so two
    // values give 4 of both. A long list therefore uses up parameters twice as fast as its size
    // suggests.
    const Condition in = Condition::in(QStringLiteral("proje"), {QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(in.sql(Dialect::SqlServer).count(QStringLiteral("DATALENGTH")), 4);
    EXPECT_EQ(in.values(Dialect::SqlServer).size(), 4);

    // char(10) date columns hold padded values: "=" is what finds them.
    EXPECT_EQ(Condition::equals(QStringLiteral("chek"), QStringLiteral("03/05/01")).sql(Dialect::SqlServer),
              QStringLiteral("[chek] COLLATE Latin1_General_BIN2 = ?"));
    // A decimal read back as text compares as the number it is.
    EXPECT_EQ(Condition::equals(QStringLiteral("jam"), QStringLiteral("1500"), Condition::ValueKind::Number)
                  .sql(Dialect::SqlServer),
              QStringLiteral("[jam] = ?"));
    // Both halves of a combined condition bind in the order of their placeholders.
    const Condition both =
        Condition::equals(QStringLiteral("proje"), QStringLiteral("7")) && Condition::equals(QStringLiteral("jam"), 5);
    // The text half contributes two values and the number half one, which shows that the dialect
    // is handed down to both halves.
    EXPECT_EQ(both.values(Dialect::SqlServer), (QVariantList{QStringLiteral("7"), QStringLiteral("7"), 5}));
}

namespace {

// A table of date texts on both sides of 1399/1400, with a four-digit year and an empty text.
class DateConditions : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection gets a name of its own, so the default connection and those of other
        // fixtures stay untouched.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dates"));
        // An in-memory SQLite database belongs to its connection and vanishes with it, so each
        // test starts from an empty one and must do all its reading through this same connection.
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE d (ID INTEGER PRIMARY KEY, tarikh TEXT)")));
        for (const QString &date : dates)
            ASSERT_GE(insertRow(db, QStringLiteral("d"), {{QStringLiteral("tarikh"), date}}), 0);
    }
    // The member has to let go of the connection before it is removed by name, since Qt warns
    // about removing a connection still in use. Queries local to a test body are already destroyed
    // when this runs.
    void TearDown() override {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dates"));
    }
    // Reads `tarikh` for the rows a condition selects. The order defaults to ID, so range cases
    // can list rows as inserted, while the ordering test passes its own date order.
    QStringList rows(const Condition &c, const QStringList &order = {QStringLiteral("ID")}) {
        QString error;
        const auto read = Select{QStringLiteral("d"), {QStringLiteral("tarikh")}, c, order, 0}.records(db, &error);
        EXPECT_TRUE(read) << error.toStdString();
        QStringList out;
        for (const QSqlRecord &r : read.value_or(QList<QSqlRecord>{})) out << r.value(0).toString();
        return out;
    }

    // Two-digit years from 60 to 99 belong to the 1300s and those from 00 to 59 to the 1400s.
    // "59/12/29" and "60/01/01" sit on either side of that split: the first is 1459, the last date
    // of all, and the second is 1360, the earliest after the empty text.
    const QStringList dates = {u"05/01/01"_s, u"95/03/04"_s,   u"59/12/29"_s, u""_s,        u"00/01/01"_s,
                               u"60/01/01"_s, u"1403/02/10"_s, u"99/12/30"_s, u"01/01/01"_s};
    QSqlDatabase db;
};

} // namespace

// The date order exists twice, as an SQL expression and as C++ functions, and both must give the
// same answer. Whoever changes one has to change the other.
TEST_F(DateConditions, keyAndOrderInSqlMatchTheRule) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT tarikh, "_s + dateOrderKeySql(Dialect::Sqlite, u"\"tarikh\""_s) + u" FROM d"_s));
    int seen = 0;
    for (; q.next(); ++seen) EXPECT_EQ(q.value(1).toString(), vartash::dateOrderKey(q.value(0).toString())) << seen;
    // Guards the loop above, which would pass without a single comparison if the query returned no
    // rows.
    EXPECT_EQ(seen, dates.size());

    QStringList expected = dates;
    // The expected order is the empty text, then 1360, 1395, 1399, 1400, 1401, 1403, 1405 and
    // 1459. As plain text "00/01/01" would come before "99/12/30".
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return vartash::dateLess(a, b); });
    EXPECT_EQ(rows({}, {byDate(u"tarikh"_s)}), expected);
    // Plain reversal gives the descending order only because no two dates in the list share a key.
    // Adding an equal pair would leave their order undecided.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(rows({}, {byDate(u"tarikh"_s, true)}), expected);
}

TEST_F(DateConditions, rangesAndFloorsSelectInCenturyOrder) {
    using Op = Condition::Op;
    struct Case {
        const char *name;
        Condition condition;
        QStringList expected; // in ID order
    };
    // In the first case the ends become 1399/01/01 and 1405/12/30, so 1395 falls below and
    // "59/12/29", read as 1459, falls above. Compared as plain text the range would be empty,
    // since "99" sorts after "05". Ends are inclusive: "99/12/30" is kept when the range starts at
    // 1399/12/30 and dropped when it stops at 99/12/29. The empty text comes before every date, so
    // a floor leaves it out and an upper threshold lets it in.
    const QList<Case> cases = {
        {"across 1399/1400",
         Condition::dateBetween(u"tarikh"_s, u"99/01/01"_s, u"05/12/30"_s),
         {u"05/01/01"_s, u"00/01/01"_s, u"1403/02/10"_s, u"99/12/30"_s, u"01/01/01"_s}},
        {"within the 1300s",
         Condition::dateBetween(u"tarikh"_s, u"60/01/01"_s, u"99/12/29"_s),
         {u"95/03/04"_s, u"60/01/01"_s}},
        {"within the 1400s",
         Condition::dateBetween(u"tarikh"_s, u"00/01/01"_s, u"05/01/01"_s),
         {u"05/01/01"_s, u"00/01/01"_s, u"01/01/01"_s}},
        // An empty end is the empty text, the first of all.
        {"empty from",
         Condition::dateBetween(u"tarikh"_s, u""_s, u"95/12/29"_s),
         {u"95/03/04"_s, u""_s, u"60/01/01"_s}},
        {"empty to", Condition::dateBetween(u"tarikh"_s, u"95/03/04"_s, u""_s), {}},
        {"four-digit ends",
         Condition::dateBetween(u"tarikh"_s, u"1399/12/30"_s, u"1403/12/29"_s),
         {u"00/01/01"_s, u"1403/02/10"_s, u"99/12/30"_s, u"01/01/01"_s}},
        {"floor",
         Condition::dateCompare(u"tarikh"_s, Op::GreaterOrEqual, u"83/01/01"_s),
         {u"05/01/01"_s, u"95/03/04"_s, u"59/12/29"_s, u"00/01/01"_s, u"1403/02/10"_s, u"99/12/30"_s, u"01/01/01"_s}},
        {"threshold",
         Condition::dateCompare(u"tarikh"_s, Op::Less, u"00/01/01"_s),
         {u"95/03/04"_s, u""_s, u"60/01/01"_s, u"99/12/30"_s}},
    };
    for (const Case &c : cases) EXPECT_EQ(rows(c.condition), c.expected) << c.name;
}

// A range inside one century stays the plain text range an index serves; only one across the century, or an open
// one, compares order keys. The server's form is checked as text.
TEST(DateConditionSql, oneCenturyIsPlainAndTheServerFormIsBinary) {
    // Both ends are in the 1300s, where comparing the two-digit texts gives the same order as
    // comparing their full years.
    const Condition inYear = Condition::dateBetween(u"tarikh"_s, u"96/03/01"_s, u"96/09/31"_s);
    EXPECT_EQ(inYear.sql(Dialect::Sqlite),
              Condition::between(u"tarikh"_s, u"96/03/01"_s, u"96/09/31"_s).sql(Dialect::Sqlite));
    EXPECT_EQ(inYear.sql(Dialect::Sqlite), u"(\"tarikh\" >= ? AND \"tarikh\" <= ?)"_s);
    EXPECT_EQ(inYear.values(), (QVariantList{u"96/03/01"_s, u"96/09/31"_s}));

    // The key puts a century before a text only when it starts with two digits and a slash:
    // "96/03/01" becomes 1396/03/01 and "05/12/30" becomes 1405/12/30. For "1403/02/10" the third
    // character is "0", so it stays as it is, and so does the empty text.
    const QString serverKey =
        u"(CASE WHEN SUBSTRING([tarikh], 3, 1) COLLATE Latin1_General_BIN2 = N'/' AND SUBSTRING([tarikh], 1, 1) "
        "COLLATE Latin1_General_BIN2 BETWEEN N'0' AND N'9' AND SUBSTRING([tarikh], 2, 1) COLLATE Latin1_General_BIN2 "
        "BETWEEN N'0' AND N'9' THEN (CASE WHEN SUBSTRING([tarikh], 1, 2) COLLATE Latin1_General_BIN2 < N'60' THEN "
        "N'14' ELSE N'13' END) + [tarikh] ELSE [tarikh] END) COLLATE Latin1_General_BIN2"_s;
    EXPECT_EQ(dateOrderKeySql(Dialect::SqlServer, u"[tarikh]"_s), serverKey);
    const Condition across = Condition::dateBetween(u"tarikh"_s, u"99/01/01"_s, u"05/12/30"_s);
    EXPECT_EQ(across.sql(Dialect::SqlServer), u"("_s + serverKey + u" >= ? AND "_s + serverKey + u" <= ?)"_s);
    // The ends are turned into keys before they are bound, so the server computes a key only for
    // the column. Each end is bound once, without the second value that text equality needs.
    EXPECT_EQ(across.values(Dialect::SqlServer), (QVariantList{u"1399/01/01"_s, u"1405/12/30"_s}));
    // DESC applies to the date key alone, and ID follows in ascending order to settle equal dates.
    // The key is an expression and goes in as it stands, while the plain name ID is quoted.
    EXPECT_EQ(Select({u"d"_s, {u"tarikh"_s}, {}, {byDate(u"tarikh"_s, true), u"ID"_s}, 0}).sql(Dialect::SqlServer),
              u"SELECT [tarikh] FROM [d] ORDER BY "_s + serverKey + u" DESC, [ID]"_s);
}
