#pragma once

#include "db/dialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace vartash::db {

// A filter built from typed parts whose values are always bound, never pasted into the SQL text. Text values
// compare exactly, code point by code point (binary collation on SQL Server, BINARY and case-sensitive LIKE on
// SQLite), so Arabic and Persian letter forms and trailing blanks count.
//
//   auto c = Condition::equals("proje", project) && Condition::contains("onvan_proje", typed);
//   QSqlQuery q(db); q.prepare("SELECT * FROM t" + c.whereClause(dialect)); c.bind(q); q.exec();
class Condition {
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    // How a value compares: by its own type (a QString is text), or as the column's type says, for values read
    // back from the database (SQL Server's driver hands decimals over as text, which must not get a collation).
    enum class ValueKind { ByValue, Text, Number };

    Condition(); // the empty condition: no restriction

    // column = value (a null value gives IS NULL). A QString value is a text comparison, any other type numeric.
    // On SQL Server, where "=" ignores trailing blanks even under a binary collation, text equality also compares
    // the lengths (DATALENGTH), except on fixed-width char columns, whose stored values are padded.
    static Condition equals(const QString &column, const QVariant &value);
    static Condition equals(const QString &column, const QVariant &value, ValueKind kind);
    static Condition notEquals(const QString &column, const QVariant &value);
    static Condition compare(const QString &column, Op op, const QVariant &value);
    // lo <= column <= hi, both bounds inclusive; a null bound is left open.
    static Condition between(const QString &column, const QVariant &lo, const QVariant &hi);
    // Date texts ("yy/mm/dd") in century order, through the SQL form of dateOrderKey; the bound values are the
    // order keys of the given dates. dateBetween takes both ends inclusive, each compared as given (an empty text
    // is an end too, the first of all, as it always compared). A range whose ends lie in one century is a plain
    // text range on the column (the same rows, since every stored date has the "yy/mm/dd" form), so an index on
    // the column still serves it; only a range across the century, or with another end, compares order keys.
    static Condition dateCompare(const QString &column, Op op, const QString &date);
    static Condition dateBetween(const QString &column, const QString &from, const QString &to);
    // The same with an empty end left open: no restriction on that side (none at all when both are empty).
    static Condition dateWithin(const QString &column, const QString &from, const QString &to);
    // The filters' "Like" with `*` wildcards: `*` matches any run of characters, everything else literally
    // (% _ [ and \ are escaped and an ESCAPE clause is given).
    static Condition like(const QString &column, const QString &patternWithStars);
    // The usual "Like '*text*'" of the pick lists and searches: the text anywhere in the column, literally.
    static Condition contains(const QString &column, const QString &text);
    static Condition startsWith(const QString &column, const QString &text);
    // The contains-match for a free text: Arabic and Persian yeh (ي/ی) and kaf (ك/ک) count as one letter on both
    // sides, while the stored text stays as it is.
    static Condition containsAnyLetterForm(const QString &column, const QString &text);
    // The same for what a user typed into a filter or lookup on `column` of `table`: the text is read by what the
    // column holds (db/column_contents.h), so a code typed in Persian digits or with blanks around finds what its
    // stored form finds.
    // A name column's text is matched as a name (nameEquals, nameContains), whichever of the two contains-matches is
    // asked for.
    static Condition typedEquals(const QString &table, const QString &column, const QString &typed);
    static Condition typedContains(const QString &table, const QString &column, const QString &typed);
    static Condition typedContainsAnyLetterForm(const QString &table, const QString &column, const QString &typed);
    // A name of `column` of `table` (db/column_contents.h) equal to the typed one, or holding it: both compared in
    // their matched form (nameAsMatched: letter forms, the digits of every script, invisible marks and blanks
    // decide nothing, on either side). The stored names stay as they are: the database folds them while it
    // compares. On SQLite the fold is the program's own SQL function, worked once per value; where an index leads
    // with the column, each distinct stored name is folded once and the rows are taken by the stored names found,
    // through the index. SQL Server spells the same fold out in REPLACEs. The condition must be read in a statement
    // over `table` itself.
    static Condition nameEquals(const QString &table, const QString &column, const QString &typed);
    static Condition nameContains(const QString &table, const QString &column, const QString &typed);
    static Condition isNull(const QString &column);
    static Condition isNotNull(const QString &column);
    // Null or the empty text.
    static Condition isNullOrEmpty(const QString &column);
    static Condition in(const QString &column, const QVariantList &values); // empty list matches nothing

    static Condition allOf(const QList<Condition> &parts);
    static Condition anyOf(const QList<Condition> &parts);

    Condition operator&&(const Condition &other) const;
    Condition operator||(const Condition &other) const;
    Condition operator!() const;
    Condition &operator&=(const Condition &other);

    bool isEmpty() const;
    // The text every row it selects holds in `column`, when it is an exact text equality on the column or an AND
    // with one among its parts; none otherwise.
    std::optional<QString> fixedText(const QString &column) const;
    // The columns it reads, each once.
    QStringList columns() const;
    // SQL text with "?" placeholders, names quoted for the dialect; "" for the empty condition.
    QString sql(Dialect dialect) const;
    // " WHERE <sql>" or "" for the empty condition.
    QString whereClause(Dialect dialect) const;
    // The bound values, in the placeholder order of sql(dialect) (SQL Server's exact text equality binds its
    // value twice).
    QVariantList values(Dialect dialect = Dialect::Sqlite) const;
    // Adds the values to a prepared query (addBindValue, in order), for the dialect of the query's driver.
    void bind(QSqlQuery &query) const;

    // The escaped LIKE pattern for a `*` pattern, and a text escaped to match literally (exposed for tests).
    static QString likePattern(const QString &patternWithStars);
    static QString likeLiteral(const QString &text);

    struct Node; // internal tree of the condition

private:
    std::shared_ptr<const Node> m_node;
    explicit Condition(std::shared_ptr<const Node> node);
};

// The SQL of `operand` (an expression) in its matched form as a name (nameAsMatched), for a statement that groups,
// joins or sets rows by a name: the program's own function on SQLite, the fold spelt out in REPLACEs elsewhere.
QString nameAsMatchedSql(Dialect dialect, const QString &operand);

// A SELECT built with quoted names and a Condition; run() prepares, binds and executes it.
struct Select {
    QString table;
    QStringList columns; // empty = all
    Condition where;
    QStringList orderBy; // column names; a trailing " DESC" is kept; byDate(column) orders dates in century order
    int limit = 0;       // 0 = none

    QString sql(Dialect dialect) const;
    // Prepares the query (made on db), binds and executes it; false with *error = the driver's message.
    bool exec(const QSqlDatabase &db, QSqlQuery &query, QString *error = nullptr) const;
    // Every row it selects; nullopt with *error = the driver's message.
    std::optional<QList<QSqlRecord>> records(const QSqlDatabase &db, QString *error = nullptr) const;
    // The first row it selects, its columns by name; an empty map when there is none; nullopt with *error on a
    // database error.
    std::optional<QVariantMap> firstRow(const QSqlDatabase &db, QString *error = nullptr) const;
};

// An order term for Select::orderBy and RecordCursor::setOrderBy that sorts a date column in century order.
QString byDate(const QString &column, bool descending = false);
// The SQL of one order term: "col", "col DESC", or a byDate() term (the order key of the column). Given the table the
// statement reads, a column it declares a name (db/column_contents.h) orders by its matched form (nameAsMatchedSql), so
// that the spellings of one name sit together and apart from every other name.
QString orderTermSql(Dialect dialect, const QString &term, const QString &table = {});

// The value of `column` in the first row by `ID` that `where` finds in `table`; nullopt when there is none, or on a
// database error (*error set then).
std::optional<QVariant> firstValue(const QSqlDatabase &db, const QString &table, const QString &column,
                                   const Condition &where, QString *error = nullptr);

// The organisation record `masolin` (its first row by ID; its columns without values when the table has no row), as reports
// print it in their headings; nullopt with *error on a database error.
std::optional<QSqlRecord> organisationRecord(const QSqlDatabase &db, QString *error = nullptr);

// Runs a statement with bound values (text uses "?" placeholders); false with *error = the driver's message.
bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error = nullptr);

// How a write takes its values. A value is read by its column's declaration on the way in (db/column_contents.h):
// a code in Latin digits without blanks around, a date by the date rule, or the write refused naming the column and
// nothing written. Only a rule that copies stored values from row to row (a year's rows copied, a work table filled
// from the rows it stands for) writes them as they are, so that a row stored in an older shape is copied unchanged.
enum class WriteValues { ByDeclaration, AsStored };

// UPDATE table SET col = ? ... WHERE condition; DELETE FROM table WHERE condition. Return the rows changed, or -1
// with *error set.
// firstOnly limits the change to one row on SQL Server (rows of tables without a key are found by their values).
int updateWhere(const QSqlDatabase &db, const QString &table, const QList<QPair<QString, QVariant>> &values,
                const Condition &where, QString *error = nullptr, bool firstOnly = false,
                WriteValues how = WriteValues::ByDeclaration);
int deleteWhere(const QSqlDatabase &db, const QString &table, const Condition &where, QString *error = nullptr,
                bool firstOnly = false);
// The same statement for many rows one after another (each credit row by its `ID`, the rows of a rebuilt work
// table): it is prepared again only when its text changes.
class RepeatedStatement {
public:
    explicit RepeatedStatement(const QSqlDatabase &db, WriteValues how = WriteValues::ByDeclaration);
    // As updateWhere.
    int update(const QString &table, const QList<QPair<QString, QVariant>> &values, const Condition &where,
               QString *error = nullptr);
    // As insertRow, without reading the new row's identity; false with *error.
    bool insert(const QString &table, const QList<QPair<QString, QVariant>> &values, QString *error = nullptr);

private:
    bool run(const QString &sql, const QVariantList &values, QString *error);

    QSqlQuery m_query;
    Dialect m_dialect;
    WriteValues m_how;
    QString m_prepared;
};
// INSERT INTO table (cols) VALUES (?...); returns the new identity (or 0 when the table has none), -1 on error.
qint64 insertRow(const QSqlDatabase &db, const QString &table, const QList<QPair<QString, QVariant>> &values,
                 QString *error = nullptr, WriteValues how = WriteValues::ByDeclaration);

// SELECT COUNT(*) ... WHERE condition: for the save-time checks of unique keys. -1 with *error on failure.
qint64 countRows(const QSqlDatabase &db, const QString &table, const Condition &where, QString *error = nullptr);

// The largest value of a column read as a whole number (text codes included; unreadable values are skipped), for
// "last + 1" codes; call it inside the transaction of the insert. nullopt when no row has a number, or on an error
// (then *error is set).
std::optional<qint64> largestNumber(const QSqlDatabase &db, const QString &table, const QString &column,
                                    const Condition &where = Condition(), QString *error = nullptr);
// Its statement: on SQL Server the read takes an update lock held to the end of the transaction.
QString largestNumberSql(Dialect dialect, const QString &table, const QString &column, const Condition &where);

} // namespace vartash::db
