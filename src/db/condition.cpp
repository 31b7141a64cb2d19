/*
 * Builds row conditions as trees of shared, unchanging nodes and turns them into SQL Server or
 * SQLite text with question marks for the values. Static builders and operators make the nodes;
 * render walks a tree, writing the text and collecting the values in the order of their marks, so
 * text and values must be asked for in the same dialect. Select and the write functions set that
 * text into whole statements, which run through execBound or RepeatedStatement with the written
 * values bound ahead of the condition's. An empty Condition restricts nothing: its statement
 * carries no WHERE clause.
 */
#include "db/condition.h"

#include "common/amount.h"
#include "common/persian_date.h"
#include "db/column_contents.h"
#include "db/name_function.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSet>
#include <QSqlRecord>
#include <functional>

namespace vartash::db {

// One node of the tree. Conditions hold nodes as pointers to const, so copies of a Condition and
// the larger conditions built from it can share the same subtree; a change means building a new
// node, as nameContains does.
struct Condition::Node {
    enum class Kind {
        Compare,
        Between,
        DateCompare,
        DateBetween,
        Like,
        LikeAnyLetterForm,
        NameEquals,
        IsNull,
        IsNotNull,
        IsNullOrEmpty,
        In,
        And,
        Or,
        Not,
        False
    };
    Kind kind = Kind::Compare;
    QString table; // NameEquals and a Like that folds names: the table whose names are folded
    QString column;
    bool foldsName = false; // Like: the column is compared in its matched form
    Op op = Op::Equal;
    // ByValue lets the type of the bound value decide whether the comparison is one of text; Text
    // and Number settle it whatever the value's type.
    ValueKind valueKind = ValueKind::ByValue;
    // How many there are depends on the kind: one for Compare, two for Between and DateBetween
    // (low, then high), none for the null tests. A Like that folds names holds two, the LIKE
    // pattern first and the plain matched text last, and render picks one by dialect.
    QVariantList values;
    // Two or more for And and Or, exactly one for Not, none for the other kinds.
    QList<std::shared_ptr<const Node>> children;
};

namespace {

bool isText(const QVariant &v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar;
}

QString opText(Condition::Op op) {
    switch (op) {
    case Condition::Op::Equal:
        return QStringLiteral("=");
    case Condition::Op::NotEqual:
        return QStringLiteral("<>");
    case Condition::Op::Less:
        return QStringLiteral("<");
    case Condition::Op::LessOrEqual:
        return QStringLiteral("<=");
    case Condition::Op::Greater:
        return QStringLiteral(">");
    case Condition::Op::GreaterOrEqual:
        return QStringLiteral(">=");
    }
    return QStringLiteral("=");
}

// Names of the char(n) columns of the system's tables: their stored values are padded with blanks.
bool isFixedWidthColumnName(const QString &column) {
    // Gathered once, on the first call, from the whole schema. A condition on a plain column does
    // not know its table, so the test goes by column name alone: a name that is fixed-width in one
    // table counts as fixed-width in every table.
    static const QSet<QString> names = [] {
        QSet<QString> out;
        for (const Table &table : allTables())
            for (const Column &c : table.columns)
                if (c.type == ColumnType::FixedText) out.insert(c.name);
        return out;
    }();
    return names.contains(column);
}

// Decides whether the binary collation and the length check apply. With ByValue, a QString or
// QChar makes it a text comparison and a number or date does not.
bool comparesAsText(const Condition::Node &n, const QVariant &value) {
    if (n.valueKind == Condition::ValueKind::Number) return false;
    return n.valueKind == Condition::ValueKind::Text || isText(value);
}

// Finds a text the column must equal for the condition to hold. It goes down through And, where
// every child must hold, and stops at Or and Not, since an equality inside those does not bind
// every row. For (a = 'x' AND (b = 'y' OR c = 'z')) it gives 'x' for a and nothing for b. The
// first match in child order wins.
std::optional<QString> fixedTextOf(const Condition::Node *n, const QString &column) {
    if (!n) return std::nullopt;
    using K = Condition::Node::Kind;
    if (n->kind == K::Compare && n->op == Condition::Op::Equal && n->column == column &&
        n->valueKind != Condition::ValueKind::Number && isText(n->values.first()))
        return n->values.first().toString();
    if (n->kind == K::And)
        for (const auto &child : n->children)
            if (auto text = fixedTextOf(child.get(), column)) return text;
    return std::nullopt;
}

} // namespace

Condition::Condition() = default;
Condition::Condition(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

// In SQL "= NULL" and "<> NULL" hold for no row, so a null value turns these two operators into IS
// NULL and IS NOT NULL. The ordering operators keep the null as a bound value and so match
// nothing.
Condition Condition::compare(const QString &column, Op op, const QVariant &value) {
    if (value.isNull() && (op == Op::Equal || op == Op::NotEqual))
        return op == Op::Equal ? isNull(column) : isNotNull(column);
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Compare;
    n->column = column;
    n->op = op;
    n->values = {value};
    return Condition(n);
}

Condition Condition::equals(const QString &column, const QVariant &value) {
    return compare(column, Op::Equal, value);
}

// Same as the plain equals, null included, but the caller says whether the column compares as text
// or as a number instead of leaving it to the value's type.
Condition Condition::equals(const QString &column, const QVariant &value, ValueKind kind) {
    if (value.isNull()) return isNull(column);
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Compare;
    n->column = column;
    n->op = Op::Equal;
    n->valueKind = kind;
    n->values = {value};
    return Condition(n);
}
Condition Condition::notEquals(const QString &column, const QVariant &value) {
    return compare(column, Op::NotEqual, value);
}

// Both ends are inclusive, and a null end leaves that side open: (null, 5) becomes "<= 5", (5,
// null) becomes ">= 5", and two nulls restrict nothing.
Condition Condition::between(const QString &column, const QVariant &lo, const QVariant &hi) {
    if (lo.isNull() && hi.isNull()) return Condition();
    if (lo.isNull()) return compare(column, Op::LessOrEqual, hi);
    if (hi.isNull()) return compare(column, Op::GreaterOrEqual, lo);
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Between;
    n->column = column;
    n->values = {lo, hi};
    return Condition(n);
}

namespace {

// The bound order key of a date; a null text is the empty text, so that it compares as typed and never as null.
QString boundDateKey(const QString &date) {
    const QString key = vartash::dateOrderKey(date);
    return key.isNull() ? QStringLiteral("") : key;
}

} // namespace

// The date is turned into its order key here, once, while the column is turned into its key by SQL
// in render; both sides must follow the same key rule for the comparison to hold.
Condition Condition::dateCompare(const QString &column, Op op, const QString &date) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::DateCompare;
    n->column = column;
    n->op = op;
    n->values = {boundDateKey(date)};
    return Condition(n);
}

Condition Condition::dateBetween(const QString &column, const QString &from, const QString &to) {
    // Both ends of one century: the stored texts of that century sort as their keys do, and those of the other
    // century fall outside the text range as well.
    if (vartash::isOneCenturyDateRange(from, to)) return between(column, from, to);
    // The texts themselves do not sort by date across the two centuries, so both ends are bound as
    // order keys and render computes the key of the column as well.
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::DateBetween;
    n->column = column;
    n->values = {boundDateKey(from), boundDateKey(to)};
    return Condition(n);
}

// An empty or null end means no limit on that side, which is why the open ends are handled here:
// dateBetween would take an empty text as a real bound.
Condition Condition::dateWithin(const QString &column, const QString &from, const QString &to) {
    if (from.isEmpty() && to.isEmpty()) return Condition();
    if (from.isEmpty()) return dateCompare(column, Op::LessOrEqual, to);
    if (to.isEmpty()) return dateCompare(column, Op::GreaterOrEqual, from);
    return dateBetween(column, from, to);
}

// Turns the user's star into the LIKE wildcard and escapes what LIKE would otherwise read as
// special, the backslash included, so that "50%*" becomes "50\%%": a literal percent sign, then
// anything. The escape works only together with the ESCAPE '\' that render writes after each LIKE.
QString Condition::likePattern(const QString &patternWithStars) {
    QString out;
    out.reserve(patternWithStars.size() + 4);
    for (const QChar c : patternWithStars) {
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    return out;
}

Condition Condition::like(const QString &column, const QString &patternWithStars) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Like;
    n->column = column;
    n->values = {likePattern(patternWithStars)};
    return Condition(n);
}

// Escapes like likePattern but leaves a star as an ordinary character, since the callers add their
// own wildcards: contains with "a_b" binds "%a\_b%".
QString Condition::likeLiteral(const QString &text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

Condition Condition::contains(const QString &column, const QString &text) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Like;
    n->column = column;
    n->values = {QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%')};
    return Condition(n);
}

namespace {

const QChar kArabicYeh(0x064A), kPersianYeh(0x06CC), kArabicKaf(0x0643), kPersianKaf(0x06A9);

} // namespace

// Folds the typed text here and leaves the column to render, which applies the same two letter
// replacements in SQL. Both sides must fold in the same direction, Arabic form to Persian form, or
// texts that differ only in these letters would not meet.
Condition Condition::containsAnyLetterForm(const QString &column, const QString &text) {
    QString folded = text;
    folded.replace(kArabicYeh, kPersianYeh).replace(kArabicKaf, kPersianKaf);
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::LikeAnyLetterForm;
    n->column = column;
    n->values = {QLatin1Char('%') + likeLiteral(folded) + QLatin1Char('%')};
    return Condition(n);
}

Condition Condition::startsWith(const QString &column, const QString &text) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Like;
    n->column = column;
    n->values = {likeLiteral(text) + QLatin1Char('%')};
    return Condition(n);
}

// Chooses by what the schema says the column holds: a name is compared in its matched form on both
// sides, other contents by plain equality with the text lookupText makes of the typed one.
Condition Condition::typedEquals(const QString &table, const QString &column, const QString &typed) {
    if (columnContents(table, column) == ColumnContents::Name) return nameEquals(table, column, typed);
    return equals(column, lookupText(table, column, typed));
}

Condition Condition::typedContains(const QString &table, const QString &column, const QString &typed) {
    if (columnContents(table, column) == ColumnContents::Name) return nameContains(table, column, typed);
    return contains(column, lookupText(table, column, typed));
}

// Unlike typedContains, the typed text goes on without lookupText, because containsAnyLetterForm
// folds the letters of both sides itself.
Condition Condition::typedContainsAnyLetterForm(const QString &table, const QString &column, const QString &typed) {
    if (columnContents(table, column) == ColumnContents::Name) return nameContains(table, column, typed);
    return containsAnyLetterForm(column, typed);
}

// The typed name is folded once here; the stored names are folded in SQL, which needs the table as
// well as the column to see whether an index can serve the search.
Condition Condition::nameEquals(const QString &table, const QString &column, const QString &typed) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::NameEquals;
    n->table = table;
    n->column = column;
    n->values = {nameAsMatched(typed)};
    return Condition(n);
}

Condition Condition::nameContains(const QString &table, const QString &column, const QString &typed) {
    const QString matched = nameAsMatched(typed);
    // Copies the node that contains made, as nodes are const once inside a Condition, then adds
    // the table and the folding mark. Searching for "ab" leaves the values "%ab%" and "ab", in
    // this order; render relies on it by taking the first or the last.
    auto n = std::make_shared<Node>(*contains(column, matched).m_node);
    n->table = table;
    n->foldsName = true;
    // SQLite looks for the matched text itself (instr), SQL Server for the LIKE pattern.
    n->values << matched;
    return Condition(n);
}

Condition Condition::isNull(const QString &column) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::IsNull;
    n->column = column;
    return Condition(n);
}

Condition Condition::isNotNull(const QString &column) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::IsNotNull;
    n->column = column;
    return Condition(n);
}

Condition Condition::isNullOrEmpty(const QString &column) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::IsNullOrEmpty;
    n->column = column;
    return Condition(n);
}

Condition Condition::in(const QString &column, const QVariantList &values) {
    auto n = std::make_shared<Node>();
    // "IN ()" is not valid on SQL Server, and render reads the first value of an In node, so an
    // empty list becomes a condition that no row meets.
    n->kind = values.isEmpty() ? Node::Kind::False : Node::Kind::In;
    n->column = column;
    n->values = values;
    return Condition(n);
}

// Joins the parts pairwise from the left: a, b, c gives ((a AND b) AND c). Empty parts drop out,
// and an empty list gives the empty condition, which lets every row through.
Condition Condition::allOf(const QList<Condition> &parts) {
    Condition out;
    for (const Condition &p : parts) out &= p;
    return out;
}

// Empty parts are skipped here, unlike in operator||, where one empty side makes the whole result
// unrestricted. So anyOf with an empty part and X gives X, and with no part left it restricts
// nothing. A single part is handed back as it is, without an Or around it.
Condition Condition::anyOf(const QList<Condition> &parts) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    for (const Condition &p : parts)
        if (!p.isEmpty()) n->children << p.m_node;
    if (n->children.isEmpty()) return Condition();
    if (n->children.size() == 1) return Condition(n->children.first());
    return Condition(n);
}

// An empty side adds no restriction, so the other side is returned unchanged. This lets callers
// start from an empty Condition and add parts in a loop.
Condition Condition::operator&&(const Condition &other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::And;
    n->children = {m_node, other.m_node};
    return Condition(n);
}

Condition Condition::operator||(const Condition &other) const {
    if (isEmpty() || other.isEmpty()) return Condition(); // "anything or X" restricts nothing
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    n->children = {m_node, other.m_node};
    return Condition(n);
}

// Everything negated is nothing, so an empty condition becomes one that matches no row. For the
// rest SQL's three-valued logic applies: where the inner test gives NULL, as with a comparison on
// a null column, NOT gives NULL too and the row matches neither the condition nor its negation.
Condition Condition::operator!() const {
    auto n = std::make_shared<Node>();
    if (isEmpty()) {
        n->kind = Node::Kind::False;
        return Condition(n);
    }
    n->kind = Node::Kind::Not;
    n->children = {m_node};
    return Condition(n);
}

Condition &Condition::operator&=(const Condition &other) {
    *this = *this && other;
    return *this;
}

// Walks the tree depth first and keeps each name once, in the order first met. The column of an In
// with no values is listed too, because its node keeps the name.
QStringList Condition::columns() const {
    QStringList found;
    const std::function<void(const Node *)> walk = [&](const Node *n) {
        if (!n) return;
        if (!n->column.isEmpty() && !found.contains(n->column)) found << n->column;
        for (const auto &child : n->children) walk(child.get());
    };
    walk(m_node.get());
    return found;
}

std::optional<QString> Condition::fixedText(const QString &column) const {
    return fixedTextOf(m_node.get(), column);
}

bool Condition::isEmpty() const {
    return !m_node;
}

namespace {

// Declared ahead because sql() and values() come before its definition; the unnamed namespace
// opened again further down is the same one, so both name one function.
void render(const Condition::Node &n, Dialect d, QString &sql, QVariantList &values);

} // namespace

// Gives the bare condition without WHERE, and a null string for an empty one. The collected values
// are dropped here, just as values() drops the text: both run the same render, which keeps marks
// and values in step.
QString Condition::sql(Dialect dialect) const {
    if (!m_node) return QString();
    QString s;
    QVariantList v;
    render(*m_node, dialect, s, v);
    return s;
}

// Starts with a blank so that it can be put straight after a table name or a SET list; an empty
// condition adds nothing at all.
QString Condition::whereClause(Dialect dialect) const {
    const QString s = sql(dialect);
    return s.isEmpty() ? QString() : QStringLiteral(" WHERE ") + s;
}

QVariantList Condition::values(Dialect dialect) const {
    if (!m_node) return {};
    QString s;
    QVariantList v;
    render(*m_node, dialect, s, v);
    return v;
}

// Appends to what is already bound on the query, so the values of marks that stand earlier in the
// statement must be added before this call. A driver that does not report itself as SQLite gets
// the values in SQL Server's order and number.
void Condition::bind(QSqlQuery &query) const {
    const bool sqlite = query.driver() && query.driver()->dbmsType() == QSqlDriver::SQLite;
    for (const QVariant &v : values(sqlite ? Dialect::Sqlite : Dialect::SqlServer)) query.addBindValue(v);
}

namespace {

// SQL Server's "=" ignores trailing blanks even under a binary collation: equal texts must also be equally long.
bool needsLengthCheck(const Condition::Node &n, Dialect d) {
    return d == Dialect::SqlServer && !isFixedWidthColumnName(n.column);
}

// Counts bytes, trailing blanks included, which LEN would not. The cast gives both sides two bytes
// per code unit, so a varchar column and an nvarchar parameter measure alike: 'ab' is 4 and 'ab '
// is 6.
QString dataLength(const QString &operand) {
    return QStringLiteral("DATALENGTH(CAST(%1 AS nvarchar(max)))").arg(operand);
}

// The code units a name's matched form rewrites, read from the one rule that folds names (nameAsMatched): each
// with what it becomes, an invisible mark with nothing.
const QList<QPair<char16_t, QString>> &nameFolds() {
    static const QList<QPair<char16_t, QString>> folds = [] {
        QList<QPair<char16_t, QString>> out;
        // Asks nameAsMatched about each 16-bit code unit on its own, passing over the surrogates,
        // which are no characters by themselves. The walk over some 65,000 units is done once and
        // its result kept, so the SQL folding follows the C++ rule without a second table to
        // maintain.
        for (char32_t u = 1; u <= 0xFFFF; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const QChar c{char16_t(u)};
            const QString matched = nameAsMatched(QStringView(&c, 1));
            if (matched != QString(c)) out.append({char16_t(u), matched});
        }
        return out;
    }();
    return folds;
}

} // namespace

// The SQL of a text in its matched form: a REPLACE of each folded code unit, the characters written by number
// (char() on SQLite, NCHAR() on SQL Server) so that the statement holds no text of its own and binds nothing. The
// replacements nest a dozen deep at most (SQLite's parser refuses a deeper nesting): each dozen works on the text the
// one before left, passed on through a derived table of one row.
QString nameAsMatchedSql(Dialect d, const QString &operand) {
    // SQLite folds through the program's own function, once per value.
    if (d == Dialect::Sqlite && nameFunctionUsable())
        return QString::fromLatin1(kNameFunction) + QLatin1Char('(') + operand + QLatin1Char(')');
    constexpr int kPerStage = 12;
    const bool server = d == Dialect::SqlServer;
    const auto character = [server](char16_t u) {
        return QStringLiteral("%1(%2)").arg(server ? QStringLiteral("NCHAR") : QStringLiteral("char")).arg(int(u));
    };
    const QList<QPair<char16_t, QString>> &folds = nameFolds();
    QString sql;
    // With 30 folds there are three stages, of 12, 12 and 6 replacements. Stage 0 works on the
    // operand, and each later one reads column f of the stage before: SELECT REPLACE(f, ...) AS f
    // FROM (...) s1, then s2. The operand appears once, in the innermost stage, where it also gets
    // the binary collation that makes REPLACE tell the letter forms apart.
    for (int first = 0, stage = 0; first < folds.size(); first += kPerStage, ++stage) {
        QString replaced = stage == 0 ? operand + binaryCollation(d) : QStringLiteral("f");
        for (int i = first; i < std::min<int>(first + kPerStage, folds.size()); ++i) {
            const auto &[from, to] = folds.at(i);
            const QString replacement =
                to.isEmpty() ? (server ? QStringLiteral("N''") : QStringLiteral("''")) : character(to.at(0).unicode());
            replaced = QStringLiteral("REPLACE(%1, %2, %3)").arg(replaced, character(from), replacement);
        }
        sql = stage == 0 ? replaced : QStringLiteral("SELECT %1 AS f FROM (%2) s%3").arg(replaced, sql).arg(stage);
        // Only when another stage follows does the first one need to be a SELECT with a column
        // named f; with a dozen folds or fewer the nested REPLACE stays a plain expression.
        if (stage == 0 && first + kPerStage < folds.size()) sql = QStringLiteral("SELECT %1 AS f").arg(sql);
    }
    // More than one stage makes a SELECT, which needs parentheses to stand as a single value
    // inside a larger expression.
    return folds.size() > kPerStage ? QLatin1Char('(') + sql + QLatin1Char(')') : sql;
}

namespace {

// Whether `column` of `table` is the first column of one of its indexes over every row: its distinct values are
// then found by one seek each.
bool leadsAnIndex(const QString &table, const QString &column) {
    // An index with a filter holds only part of the rows, so a search by it could miss names; it
    // does not count here.
    for (const Index &ix : allIndexes())
        if (ix.where.isEmpty() && ix.table == table && ix.columns.first() == column) return true;
    return false;
}

// SQLite: the rows of `table` whose name in `col` (quoted) meets `test`, SQL over the folded name given as "%1" with
// one "?" bound by the caller. Where an index leads with the column, each distinct stored name is found by one seek
// and folded once, and the rows are taken by the names that met the test, through the index: a text found in no name
// reads no row (`testFolds`: the test folds the name itself, given as it is stored). The term is marked unlikely, so that the planner takes the rows by the index even where the statement
// orders them otherwise (a grid's rows by `ID`), rather than read every row in that order to test each. Elsewhere
// each row's name is folded once.
QString namesMeetingSql(const QString &table, const QString &column, const QString &col, const QString &test,
                        bool testFolds = false) {
    const auto operand = [testFolds](const QString &name) {
        return testFolds ? name : nameAsMatchedSql(Dialect::Sqlite, name);
    };
    if (!leadsAnIndex(table, column)) return test.arg(operand(col));
    // The recursive query starts at the smallest name and steps to the next larger one until MIN
    // finds none. Stored names A, A, B give v = A, B and a closing NULL, which ends the recursion
    // and meets no test. The three texts go in with a single arg call, so a percent sign in one of
    // them is not taken for a place to fill.
    return QStringLiteral("unlikely(%1 IN (WITH RECURSIVE names_held(v) AS (SELECT MIN(%1) FROM %2 UNION ALL SELECT "
                          "(SELECT MIN(%1) FROM %2 WHERE %1 > names_held.v) FROM names_held WHERE names_held.v IS NOT "
                          "NULL) SELECT v FROM names_held WHERE %3))")
        .arg(col, quoteIdentifier(Dialect::Sqlite, table), test.arg(operand(QStringLiteral("v"))));
}

// col = ? for text, exactly.
void renderTextEquality(const Condition::Node &n, Dialect d, const QString &col, const QVariant &value, QString &sql,
                        QVariantList &values) {
    const QString equal = col + binaryCollation(d) + QStringLiteral(" = ?");
    values << value;
    if (!needsLengthCheck(n, d)) {
        sql += equal;
        return;
    }
    // The value is bound twice, once for the comparison and once for its length, so this branch
    // adds two marks and two values where the plain one adds one of each.
    sql += QLatin1Char('(') + equal + QStringLiteral(" AND ") + dataLength(col) + QStringLiteral(" = ") +
           dataLength(QStringLiteral("?")) + QLatin1Char(')');
    values << value;
}

// Appends the SQL of one node and its values to what the caller has gathered. Each case must add
// its values in the order its question marks appear, since binding goes by position alone; a new
// case that breaks this shifts every value after it.
void render(const Condition::Node &n, Dialect d, QString &sql, QVariantList &values) {
    using K = Condition::Node::Kind;
    const QString col = n.column.isEmpty() ? QString() : quoteIdentifier(d, n.column);
    switch (n.kind) {
    case K::Compare: {
        const bool text = comparesAsText(n, n.values.first());
        if (text && n.op == Condition::Op::Equal) {
            renderTextEquality(n, d, col, n.values.first(), sql, values);
            break;
        }
        // On SQL Server 'ab' <> 'ab ' is false because trailing blanks are ignored, so a
        // difference in length alone must count as well. It is the exact opposite of the test in
        // renderTextEquality.
        if (text && n.op == Condition::Op::NotEqual && needsLengthCheck(n, d)) {
            sql += QLatin1Char('(') + col + binaryCollation(d) + QStringLiteral(" <> ? OR ") + dataLength(col) +
                   QStringLiteral(" <> ") + dataLength(QStringLiteral("?")) + QLatin1Char(')');
            values << n.values.first() << n.values.first();
            break;
        }
        sql += col + (text ? binaryCollation(d) : QString()) + QLatin1Char(' ') + opText(n.op) + QStringLiteral(" ?");
        values << n.values.first();
        break;
    }
    case K::Between: {
        // One text end is enough to compare the column under the binary collation, which must then
        // be the same at both ends.
        const bool text = comparesAsText(n, n.values.first()) || comparesAsText(n, n.values.last());
        const QString c = col + (text ? binaryCollation(d) : QString());
        sql += QLatin1Char('(') + c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" <= ?)");
        values << n.values.first() << n.values.last();
        break;
    }
    case K::DateCompare:
        sql += dateOrderKeySql(d, col) + QLatin1Char(' ') + opText(n.op) + QStringLiteral(" ?");
        values << n.values.first();
        break;
    case K::DateBetween: {
        const QString key = dateOrderKeySql(d, col);
        sql += QLatin1Char('(') + key + QStringLiteral(" >= ? AND ") + key + QStringLiteral(" <= ?)");
        values << n.values.first() << n.values.last();
        break;
    }
    case K::Like:
        if (n.foldsName && d == Dialect::Sqlite) {
            // With the program's own function at hand, the function folds the stored name and
            // searches it in one call, so it is given the name unfolded; without it the name is
            // folded by SQL and searched with instr. Either way one value is bound, the plain
            // matched text, where no LIKE wildcard or escape plays a part.
            sql += nameFunctionUsable()
                       ? namesMeetingSql(n.table, n.column, col,
                                         QString::fromLatin1(kNameHoldsFunction) + QStringLiteral("(%1, ?)"), true)
                       : namesMeetingSql(n.table, n.column, col, QStringLiteral("instr(%1, ?) > 0"));
            values << n.values.last();
            break;
        }
        sql +=
            (n.foldsName ? nameAsMatchedSql(d, col) : col) + binaryCollation(d) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        values << n.values.first();
        break;
    case K::LikeAnyLetterForm:
        // The letters to fold are bound too, so no text of the pattern is written into the statement.
        sql += QStringLiteral("REPLACE(REPLACE(") + col + binaryCollation(d) + QStringLiteral(", ?, ?), ?, ?)") +
               binaryCollation(d) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        values << QString(kArabicYeh) << QString(kPersianYeh) << QString(kArabicKaf) << QString(kPersianKaf)
               << n.values.first();
        break;
    case K::NameEquals: {
        if (d == Dialect::Sqlite) {
            sql += namesMeetingSql(n.table, n.column, col, QStringLiteral("%1 = ?"));
            values << n.values.first();
            break;
        }
        // The folding SQL stands in the text twice when lengths are checked, but it binds nothing
        // itself, so the typed name is the only value to repeat.
        const QString folded = nameAsMatchedSql(d, col);
        // SQL Server's "=" ignores trailing blanks even under a binary collation: the folded texts' lengths count too.
        sql += QLatin1Char('(') + folded + QStringLiteral(" = ?");
        values << n.values.first();
        if (needsLengthCheck(n, d)) {
            sql +=
                QStringLiteral(" AND ") + dataLength(folded) + QStringLiteral(" = ") + dataLength(QStringLiteral("?"));
            values << n.values.first();
        }
        sql += QLatin1Char(')');
        break;
    }
    case K::IsNull:
        sql += col + QStringLiteral(" IS NULL");
        break;
    case K::IsNotNull:
        sql += col + QStringLiteral(" IS NOT NULL");
        break;
    case K::IsNullOrEmpty:
        sql += QLatin1Char('(') + col + QStringLiteral(" IS NULL OR ") + col + QStringLiteral(" = '')");
        break;
    case K::In: {
        // The first value decides for the whole list whether it compares as text, so a list should
        // hold values of one kind.
        const bool text = comparesAsText(n, n.values.first());
        if (text && needsLengthCheck(n, d)) {
            // Each value exactly, lengths included.
            sql += QLatin1Char('(');
            // An IN list cannot carry a length for each value, so the test is spelled out as (a OR
            // b OR c), with two bound values for each text.
            for (int i = 0; i < n.values.size(); ++i) {
                if (i) sql += QStringLiteral(" OR ");
                renderTextEquality(n, d, col, n.values[i], sql, values);
            }
            sql += QLatin1Char(')');
            break;
        }
        QStringList marks;
        for (const QVariant &v : n.values) {
            marks << QStringLiteral("?");
            values << v;
        }
        sql += col + (text ? binaryCollation(d) : QString()) + QStringLiteral(" IN (") +
               marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        break;
    }
    case K::And:
    case K::Or: {
        // The parentheses keep the tree's grouping whatever surrounds it; without them an Or
        // inside an And would be read by SQL's own precedence, where AND binds tighter.
        sql += QLatin1Char('(');
        for (int i = 0; i < n.children.size(); ++i) {
            if (i) sql += n.kind == K::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            render(*n.children[i], d, sql, values);
        }
        sql += QLatin1Char(')');
        break;
    }
    case K::Not:
        sql += QStringLiteral("NOT (");
        render(*n.children.first(), d, sql, values);
        sql += QLatin1Char(')');
        break;
    case K::False:
        sql += QStringLiteral("1 = 0");
        break;
    }
}

} // namespace

QString Select::sql(Dialect dialect) const {
    QStringList cols;
    for (const QString &c : columns) cols << quoteIdentifier(dialect, c);
    QString s = QStringLiteral("SELECT ");
    // The row limit stands in a different place for each dialect: TOP before the columns on SQL
    // Server, LIMIT at the very end on SQLite. Zero or less means no limit.
    if (limit > 0 && dialect == Dialect::SqlServer) s += QStringLiteral("TOP %1 ").arg(limit);
    s += cols.isEmpty() ? QStringLiteral("*") : cols.join(QStringLiteral(", "));
    s += QStringLiteral(" FROM ") + quoteIdentifier(dialect, table) + where.whereClause(dialect);
    if (!orderBy.isEmpty()) {
        QStringList parts;
        for (const QString &o : orderBy) parts << orderTermSql(dialect, o, table);
        s += QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
    }
    if (limit > 0 && dialect == Dialect::Sqlite) s += QStringLiteral(" LIMIT %1").arg(limit);
    return s;
}

namespace {

const QLatin1String kByDate(" BY DATE");
const QLatin1String kDescending(" DESC");

} // namespace

// Writes the small notation that orderTermSql reads back: a column X, descending, becomes "X BY
// DATE DESC". The order of the two endings matters, as they are taken off from the right.
QString byDate(const QString &column, bool descending) {
    return column + kByDate + (descending ? QString(kDescending) : QString());
}

QString orderTermSql(Dialect dialect, const QString &term, const QString &table) {
    // The direction comes off first, in any letter case, and then the date mark, which must match
    // exactly. What is left is quoted as a column name, so an order term can name a column but not
    // hold an expression.
    const bool desc = term.endsWith(kDescending, Qt::CaseInsensitive);
    QString name = desc ? term.left(term.size() - kDescending.size()) : term;
    const bool date = name.endsWith(kByDate);
    if (date) name.chop(kByDate.size());
    const QString column = quoteIdentifier(dialect, name);
    // Names sort by their matched form, so that spellings the search treats as equal also stand
    // together. Without a table the contents of the column are unknown, and it sorts as stored.
    const bool aName = !date && !table.isEmpty() && columnContents(table, name) == ColumnContents::Name;
    return (date    ? dateOrderKeySql(dialect, column)
            : aName ? nameAsMatchedSql(dialect, column)
                    : column) +
           (desc ? QStringLiteral(" DESC") : QString());
}

bool Select::exec(const QSqlDatabase &db, QSqlQuery &query, QString *error) const {
    QVariantList bound = where.values(dialectOf(db));
    return execBound(query, sql(dialectOf(db)), bound, error);
}

std::optional<QList<QSqlRecord>> Select::records(const QSqlDatabase &db, QString *error) const {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(db, query, error)) return std::nullopt;
    QList<QSqlRecord> rows;
    while (query.next()) rows << query.record();
    return rows;
}

// Tells failure from absence: nullopt when the statement fails, an empty map when no row matches.
// Set a limit of 1 on the Select to spare the server the rest, as only the first row is read here.
std::optional<QVariantMap> Select::firstRow(const QSqlDatabase &db, QString *error) const {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(db, query, error)) return std::nullopt;
    QVariantMap row;
    if (query.next()) {
        const QSqlRecord record = query.record();
        // Named as asked, whatever letter case the driver reports.
        for (int i = 0; i < record.count(); ++i)
            row.insert(i < columns.size() ? columns[i] : record.fieldName(i), record.value(i));
    }
    return row;
}

// The row with the smallest ID wins when several match, so the table needs an ID column. Both a
// failed statement and no matching row give nullopt, but only a failure sets *error; a stored NULL
// comes back as a null QVariant.
std::optional<QVariant> firstValue(const QSqlDatabase &db, const QString &table, const QString &column,
                                   const Condition &where, QString *error) {
    const Select select{table, {column}, where, {QStringLiteral("ID")}, 1};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error) || !query.next()) return std::nullopt;
    return query.value(0);
}

std::optional<QSqlRecord> organisationRecord(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const Select select{.table = QStringLiteral("masolin"), .orderBy = {QStringLiteral("ID")}};
    if (!select.exec(db, query, error)) return std::nullopt;
    if (query.next()) return query.record();
    // With no row the caller still gets a record that has the table's columns, all of them null,
    // so it can look up fields by name without a separate case for an empty table.
    QSqlRecord columnsOnly = query.record();
    columnsOnly.clearValues();
    return columnsOnly;
}

// Values are bound by position and must match the question marks in order and number. *error is
// written only on failure, and may be null when the caller does not need the text.
bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error) {
    if (!query.prepare(sql)) {
        if (error) *error = sqlErrorText(query.lastError());
        return false;
    }
    for (const QVariant &v : values) query.addBindValue(v);
    if (!query.exec()) {
        if (error) *error = sqlErrorText(query.lastError());
        return false;
    }
    return true;
}

namespace {

// The SET marks come before those of the WHERE clause, so the callers bind the written values
// first and add the condition's after them.
QString updateSql(Dialect d, const QString &table, const QList<QPair<QString, QVariant>> &values,
                  const Condition &where, bool firstOnly) {
    QStringList sets;
    for (const auto &[column, value] : values) sets << quoteIdentifier(d, column) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + (firstOnly && d == Dialect::SqlServer ? QStringLiteral("TOP (1) ") : QString()) +
           quoteIdentifier(d, table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where.whereClause(d);
}

QString insertSql(Dialect d, const QString &table, const QList<QPair<QString, QVariant>> &values) {
    QStringList cols, marks;
    for (const auto &[column, value] : values) {
        cols << quoteIdentifier(d, column);
        marks << QStringLiteral("?");
    }
    // Without columns, "() VALUES ()" would not be valid SQL, so the row is made from the table's
    // defaults.
    return cols.isEmpty()
               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(d, table))
               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoteIdentifier(d, table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The values bound for a write, read as `how` says; nullopt with *error when a value is refused.
std::optional<QVariantList> boundValues(const QString &table, const QList<QPair<QString, QVariant>> &values,
                                        WriteValues how, QString *error) {
    QVariantList bound;
    bound.reserve(values.size());
    for (const auto &[column, value] : values) {
        if (how == WriteValues::AsStored) {
            bound << value;
            continue;
        }
        // The first refused value ends the read before any statement is run, so a write with one
        // bad value changes nothing.
        const std::optional<QVariant> stored = valueToStore(table, column, value, error);
        if (!stored) return std::nullopt;
        bound << *stored;
    }
    return bound;
}

} // namespace

// Returns the number of rows changed, 0 without touching the database when there is nothing to
// set, and -1 when a value is refused or the statement fails. A result of 0 therefore does not
// mean an error, only that no row was written.
int updateWhere(const QSqlDatabase &db, const QString &table, const QList<QPair<QString, QVariant>> &values,
                const Condition &where, QString *error, bool firstOnly, WriteValues how) {
    if (values.isEmpty()) return 0;
    const Dialect d = dialectOf(db);
    std::optional<QVariantList> read = boundValues(table, values, how, error);
    if (!read) return -1;
    QVariantList bound = std::move(*read);
    bound << where.values(d);
    QSqlQuery q(db);
    if (!execBound(q, updateSql(d, table, values, where, firstOnly), bound, error)) return -1;
    return q.numRowsAffected();
}

RepeatedStatement::RepeatedStatement(const QSqlDatabase &db, WriteValues how)
    : m_query(db), m_dialect(dialectOf(db)), m_how(how) {}

bool RepeatedStatement::run(const QString &sql, const QVariantList &values, QString *error) {
    if (sql != m_prepared) {
        // Forgotten before the new text is prepared: if prepare fails, a later call with the old
        // text must prepare it again rather than run a query that no longer holds it.
        m_prepared.clear();
        if (!m_query.prepare(sql)) {
            if (error) *error = sqlErrorText(m_query.lastError());
            return false;
        }
        m_prepared = sql;
    }
    // Bound by index, so that each run overwrites the values of the last one in place. Equal SQL
    // text means the same number of marks, so none keeps an old value as long as the list matches
    // the text.
    for (int i = 0; i < values.size(); ++i) m_query.bindValue(i, values.at(i));
    if (!m_query.exec()) {
        if (error) *error = sqlErrorText(m_query.lastError());
        return false;
    }
    return true;
}

// The statement is prepared again only when its text changes. Rows that set the same columns under
// a condition of the same shape reuse it; a key that turns null does not, since "= ?" then becomes
// IS NULL.
int RepeatedStatement::update(const QString &table, const QList<QPair<QString, QVariant>> &values,
                              const Condition &where, QString *error) {
    if (values.isEmpty()) return 0;
    std::optional<QVariantList> read = boundValues(table, values, m_how, error);
    if (!read) return -1;
    QVariantList bound = std::move(*read);
    bound << where.values(m_dialect);
    if (!run(updateSql(m_dialect, table, values, where, false), bound, error)) return -1;
    return m_query.numRowsAffected();
}

bool RepeatedStatement::insert(const QString &table, const QList<QPair<QString, QVariant>> &values, QString *error) {
    const std::optional<QVariantList> bound = boundValues(table, values, m_how, error);
    return bound && run(insertSql(m_dialect, table, values), *bound, error);
}

int deleteWhere(const QSqlDatabase &db, const QString &table, const Condition &where, QString *error, bool firstOnly) {
    const Dialect d = dialectOf(db);
    QSqlQuery q(db);
    const QString top = firstOnly && d == Dialect::SqlServer ? QStringLiteral("TOP (1) ") : QString();
    if (!execBound(q,
                   QStringLiteral("DELETE ") + top + QStringLiteral("FROM ") + quoteIdentifier(d, table) +
                       where.whereClause(d),
                   where.values(d), error))
        return -1;
    return q.numRowsAffected();
}

qint64 insertRow(const QSqlDatabase &db, const QString &table, const QList<QPair<QString, QVariant>> &values,
                 QString *error, WriteValues how) {
    const Dialect d = dialectOf(db);
    const std::optional<QVariantList> read = boundValues(table, values, how, error);
    if (!read) return -1;
    const QVariantList &bound = *read;
    QString sql = insertSql(d, table, values);
    // Sent in one batch with the INSERT because SCOPE_IDENTITY sees only identities made in its
    // own scope; asked in a separate statement it would not find this row's.
    if (d == Dialect::SqlServer) sql += QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS bigint)");
    QSqlQuery q(db);
    if (!execBound(q, sql, bound, error)) return -1;
    if (d == Dialect::SqlServer) {
        // The INSERT may report a result of its own ahead of the identity's, so results without
        // rows are passed over. Here 0 means the row went in but the table made no identity, while
        // -1 is kept for failures.
        do {
            if (q.isSelect() && q.next()) return q.value(0).isNull() ? 0 : q.value(0).toLongLong();
        } while (q.nextResult());
        return 0;
    }
    const QVariant id = q.lastInsertId();
    return id.isValid() ? id.toLongLong() : 0;
}

qint64 countRows(const QSqlDatabase &db, const QString &table, const Condition &where, QString *error) {
    QSqlQuery q(db);
    const Dialect d = dialectOf(db);
    if (!execBound(q, QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(d, table) + where.whereClause(d),
                   where.values(d), error))
        return -1;
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The locks outlast the SELECT only inside an open transaction, so a caller that takes the next
// number must read it and insert in the same one.
QString largestNumberSql(Dialect d, const QString &table, const QString &column, const Condition &where) {
    // On SQL Server the rows read keep an update lock (and the range a key lock) until the transaction ends, so a
    // second workstation taking the next number waits for this one's insert instead of reading the same largest.
    // SQLite's write transaction holds the whole file already.
    const QString hint = d == Dialect::SqlServer ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
    return QStringLiteral("SELECT ") + quoteIdentifier(d, column) + QStringLiteral(" FROM ") +
           quoteIdentifier(d, table) + hint + where.whereClause(d);
}

std::optional<qint64> largestNumber(const QSqlDatabase &db, const QString &table, const QString &column,
                                    const Condition &where, QString *error) {
    // Read in C++ so that codes kept as text compare as numbers ("10" after "9").
    const Dialect d = dialectOf(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, largestNumberSql(d, table, column, where), where.values(d), error)) return std::nullopt;
    std::optional<qint64> best;
    while (q.next()) {
        const QVariant v = q.value(0);
        if (v.isNull()) continue;
        // Nulls and texts that do not parse as a number are passed over, not counted as zero. If
        // no row gives a number the result is nullopt, as it is on a failed query, and only *error
        // tells the two apart.
        std::optional<qint64> n;
        if (v.typeId() == QMetaType::QString)
            n = vartash::tryParseAmount(v.toString());
        else
            n = vartash::amountFromVariant(v);
        if (n && (!best || *n > *best)) best = n;
    }
    return best;
}

} // namespace vartash::db
