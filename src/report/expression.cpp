#include "report/expression.h"

#include "report/display_format.h"
#include "report/quotient.h"
#include "report/report_value.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <limits>

namespace vartash::report {

struct ExprNode {
    enum Kind { Literal, Identifier, Parameter, Unary, Binary, Call, Aggregate };
    Kind kind = Literal;
    QVariant value;    // Literal
    QString qualifier; // Identifier
    QString name;      // Identifier, Parameter, Call, operator of Unary/Binary
    QVector<ExprPtr> args;
    int aggregateId = -1;
    int depth = 1; // levels of the tree below and including this node
};

namespace {

struct Token {
    enum Type { End, Number, String, Ident, Param, Op, LParen, RParen, Comma };
    Type type = End;
    QString text;
    QVariant number;
};

// An operand as a refusal names it: its plain text, or a quotient as numerator/denominator where the plain text
// would name another value (1/9223372036854775783 reads "0").
QString operandText(const QVariant &value) {
    if (const Quotient *q = quotientOf(value)) {
        const std::optional<Quotient> shown = q->rounded(q->plainPlaces(), kShownHalves);
        if (!shown || !(*shown == *q)) return wideAmountText(q->numerator()) + u'/' + wideAmountText(q->denominator());
    }
    return toText(value);
}

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c.category() == QChar::Mark_NonSpacing;
}

// How deep an expression may nest: brackets, calls and operators within one another. Parsing and evaluating recurse
// once per level, so a text nested thousands deep would overflow the stack; no template comes near this.
constexpr int kMaxDepth = 256;

class Parser {
public:
    Parser(const QString &text, const ParseScope &scope) : m_text(text), m_scope(scope) { advance(); }

    ExprPtr parseAll(QString *error) {
        ExprPtr root = parseOr();
        if (m_error.isEmpty() && m_token.type != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_token.text));
        if (!m_error.isEmpty()) {
            if (error) *error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    void fail(const QString &message) {
        if (m_error.isEmpty()) m_error = message + QStringLiteral(" in \"%1\"").arg(m_text);
    }

    void advance() {
        m_token = Token();
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace()) ++m_pos;
        if (m_pos >= m_text.size()) return;
        const QChar c = m_text.at(m_pos);
        if (c == u'\'') {
            QString s;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size()) {
                    fail(QStringLiteral("unterminated text"));
                    break;
                }
                if (m_text.at(m_pos) == u'\'') {
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\'') {
                        s += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text.at(m_pos++);
            }
            m_token.type = Token::String;
            m_token.text = s;
            return;
        }
        if (c == u'$') {
            ++m_pos;
            m_token.type = Token::Param;
            m_token.text = readName();
            if (m_token.text.isEmpty()) fail(QStringLiteral("parameter name missing"));
            return;
        }
        if (isIdentChar(c) || c == u'`') {
            const qsizetype start = m_pos;
            QString name = readName();
            // A run of digits with at most one point is a number; "10vaj_zaman" is a column name.
            bool numeric = !name.isEmpty() && !name.contains(u'`');
            int points = 0;
            for (QChar ch : name) {
                if (ch == u'.')
                    ++points;
                else if (!(ch.isDigit() && ch.unicode() < 128))
                    numeric = false;
            }
            if (numeric && points <= 1 && !name.endsWith(u'.')) {
                m_token.type = Token::Number;
                m_token.text = name;
                bool whole = true;
                m_token.number = points ? QVariant(name.toDouble()) : QVariant(name.toLongLong(&whole));
                if (!whole) fail(QStringLiteral("the number %1 is past the 64-bit range").arg(name));
                if (points && !std::isfinite(m_token.number.toDouble()))
                    fail(QStringLiteral("the number %1 is past the range of decimal numbers").arg(name));
                return;
            }
            Q_UNUSED(start);
            m_token.type = Token::Ident;
            m_token.text = name;
            return;
        }
        ++m_pos;
        m_token.text = QString(c);
        switch (c.unicode()) {
        case '(':
            m_token.type = Token::LParen;
            return;
        case ')':
            m_token.type = Token::RParen;
            return;
        case ',':
            m_token.type = Token::Comma;
            return;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            m_token.type = Token::Op;
            return;
        case '<':
            m_token.type = Token::Op;
            if (m_pos < m_text.size() && (m_text.at(m_pos) == u'>' || m_text.at(m_pos) == u'='))
                m_token.text += m_text.at(m_pos++);
            return;
        case '>':
            m_token.type = Token::Op;
            if (m_pos < m_text.size() && m_text.at(m_pos) == u'=') m_token.text += m_text.at(m_pos++);
            return;
        default:
            fail(QStringLiteral("unexpected character \"%1\"").arg(c));
            m_pos = m_text.size();
        }
    }

    // Name with optional "qualifier." part; backticks quote a part with blanks.
    QString readName() {
        QString name;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u'`') {
                const qsizetype end = m_text.indexOf(u'`', m_pos + 1);
                if (end < 0) {
                    fail(QStringLiteral("unterminated name"));
                    m_pos = m_text.size();
                    break;
                }
                name += u'`' + m_text.mid(m_pos + 1, end - m_pos - 1) + u'`';
                m_pos = end + 1;
            } else if (isIdentChar(c) || (c == u'.' && !name.isEmpty())) {
                name += c;
                ++m_pos;
            } else {
                break;
            }
        }
        return name;
    }

    bool isKeyword(const char *word) const {
        return m_token.type == Token::Ident && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Counts one level of the parser's recursion while it lives; past the limit the parse fails.
    class Nesting {
    public:
        explicit Nesting(Parser &parser) : m_parser(parser) {
            if (++m_parser.m_nesting > kMaxDepth) m_parser.failTooDeep();
        }
        ~Nesting() { --m_parser.m_nesting; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    void failTooDeep() { fail(QStringLiteral("expression nested deeper than %1 levels").arg(kMaxDepth)); }

    // A node over its arguments, as deep as the deepest of them and one more.
    ExprPtr withArguments(ExprPtr n, QVector<ExprPtr> args) {
        for (const ExprPtr &a : args)
            if (a) n->depth = std::max(n->depth, a->depth + 1);
        n->args = std::move(args);
        if (n->depth > kMaxDepth) failTooDeep();
        return n;
    }

    ExprPtr makeBinary(const QString &op, ExprPtr a, ExprPtr b) {
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Binary;
        n->name = op;
        return withArguments(n, {std::move(a), std::move(b)});
    }

    ExprPtr parseOr() {
        const Nesting level(*this);
        if (!m_error.isEmpty()) return nullptr;
        ExprPtr left = parseAnd();
        while (m_error.isEmpty() && isKeyword("or")) {
            advance();
            left = makeBinary(QStringLiteral("or"), left, parseAnd());
        }
        return left;
    }

    ExprPtr parseAnd() {
        ExprPtr left = parseNot();
        while (m_error.isEmpty() && isKeyword("and")) {
            advance();
            left = makeBinary(QStringLiteral("and"), left, parseNot());
        }
        return left;
    }

    ExprPtr parseNot() {
        if (isKeyword("not")) {
            const Nesting level(*this);
            if (!m_error.isEmpty()) return nullptr;
            advance();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->name = QStringLiteral("not");
            return withArguments(n, {parseNot()});
        }
        return parseComparison();
    }

    ExprPtr parseComparison() {
        ExprPtr left = parseAdditive();
        while (m_error.isEmpty() && m_token.type == Token::Op &&
               (m_token.text == u"=" || m_token.text == u"<>" || m_token.text == u"<" || m_token.text == u">" ||
                m_token.text == u"<=" || m_token.text == u">=")) {
            const QString op = m_token.text;
            advance();
            left = makeBinary(op, left, parseAdditive());
        }
        return left;
    }

    ExprPtr parseAdditive() {
        ExprPtr left = parseMultiplicative();
        while (m_error.isEmpty() && m_token.type == Token::Op && (m_token.text == u"+" || m_token.text == u"-")) {
            const QString op = m_token.text;
            advance();
            left = makeBinary(op, left, parseMultiplicative());
        }
        return left;
    }

    ExprPtr parseMultiplicative() {
        ExprPtr left = parseUnary();
        while (m_error.isEmpty() && ((m_token.type == Token::Op && (m_token.text == u"*" || m_token.text == u"/")) ||
                                     isKeyword("div") || isKeyword("mod"))) {
            const QString op = m_token.text.toLower();
            advance();
            left = makeBinary(op, left, parseUnary());
        }
        return left;
    }

    ExprPtr parseUnary() {
        if (m_token.type == Token::Op && (m_token.text == u"-" || m_token.text == u"+")) {
            const Nesting level(*this);
            if (!m_error.isEmpty()) return nullptr;
            const QString op = m_token.text;
            advance();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->name = op;
            return withArguments(n, {parseUnary()});
        }
        return parsePrimary();
    }

    AggregateScope scopeFromText(const QString &text, int *groupLevel) {
        const QString t = text.toLower();
        if (t == u"page") return AggregateScope::Page;
        if (t == u"report") return AggregateScope::Report;
        if (t == u"running") return AggregateScope::Running;
        if (t == u"group") {
            *groupLevel = m_scope.groupLevel;
            if (m_scope.groupLevel < 0) fail(QStringLiteral("a group sum outside any group"));
            return AggregateScope::Group;
        }
        for (int i = 0; i < m_scope.groupNames.size(); ++i) {
            if (m_scope.groupNames.at(i).compare(text, Qt::CaseInsensitive) == 0) {
                *groupLevel = i;
                return AggregateScope::Group;
            }
        }
        fail(QStringLiteral("unknown sum scope \"%1\"").arg(text));
        return AggregateScope::Report;
    }

    ExprPtr parsePrimary() {
        if (!m_error.isEmpty()) return nullptr;
        auto n = std::make_shared<ExprNode>();
        switch (m_token.type) {
        case Token::Number:
            n->kind = ExprNode::Literal;
            n->value = m_token.number;
            advance();
            return n;
        case Token::String:
            n->kind = ExprNode::Literal;
            n->value = m_token.text;
            advance();
            return n;
        case Token::Param:
            n->kind = ExprNode::Parameter;
            n->name = m_token.text;
            advance();
            return n;
        case Token::LParen: {
            advance();
            ExprPtr inner = parseOr();
            if (m_token.type != Token::RParen) fail(QStringLiteral("\")\" missing"));
            advance();
            return inner;
        }
        case Token::Ident: {
            const QString name = m_token.text;
            advance();
            if (m_token.type == Token::LParen) return parseCall(name);
            n->kind = ExprNode::Identifier;
            QString plain = name;
            const qsizetype dot = plain.indexOf(u'.');
            if (dot > 0 && !plain.startsWith(u'`')) {
                n->qualifier = plain.left(dot);
                plain = plain.mid(dot + 1);
            }
            plain.remove(u'`');
            n->name = plain;
            return n;
        }
        default:
            fail(m_token.type == Token::End ? QStringLiteral("expression ends too early")
                                            : QStringLiteral("unexpected \"%1\"").arg(m_token.text));
            return nullptr;
        }
    }

    ExprPtr parseCall(const QString &rawName) {
        const QString name = rawName.toUpper();
        advance(); // (
        QVector<ExprPtr> args;
        if (m_token.type != Token::RParen) {
            while (m_error.isEmpty()) {
                args << parseOr();
                if (m_token.type == Token::Comma) {
                    advance();
                    continue;
                }
                break;
            }
        }
        if (m_token.type != Token::RParen) fail(QStringLiteral("\")\" missing after the arguments of %1").arg(rawName));
        advance();
        auto n = std::make_shared<ExprNode>();
        static const QStringList aggregates = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                               QStringLiteral("MIN"), QStringLiteral("MAX")};
        if (aggregates.contains(name)) {
            AggregateInfo info;
            info.function = name;
            info.scope = m_scope.defaultScope;
            info.groupLevel = m_scope.groupLevel;
            info.source = m_text;
            auto scopeArg = [&](const ExprPtr &arg) {
                if (!arg || arg->kind != ExprNode::Literal || arg->value.typeId() != QMetaType::QString) {
                    fail(QStringLiteral("the scope of %1 must be a quoted word").arg(rawName));
                    return;
                }
                int level = -1;
                info.scope = scopeFromText(arg->value.toString(), &level);
                info.groupLevel = level;
            };
            if (name == u"COUNT") {
                if (args.size() > 1)
                    fail(QStringLiteral("COUNT takes only a scope"));
                else if (args.size() == 1)
                    scopeArg(args.at(0));
            } else {
                if (args.isEmpty() || args.size() > 2)
                    fail(QStringLiteral("%1 takes a value and an optional scope").arg(rawName));
                else {
                    info.argument = args.at(0);
                    if (args.size() == 2) scopeArg(args.at(1));
                }
            }
            if (info.scope == AggregateScope::Group && info.groupLevel < 0) info.scope = AggregateScope::Report;
            n->kind = ExprNode::Aggregate;
            n->name = name;
            if (m_scope.aggregates) {
                n->aggregateId = int(m_scope.aggregates->size());
                m_scope.aggregates->append(info);
            } else {
                fail(QStringLiteral("%1 is not allowed here").arg(rawName));
            }
            return n;
        }
        static const QStringList functions = {QStringLiteral("IIF"), QStringLiteral("ABS"), QStringLiteral("ROUND"),
                                              QStringLiteral("FORMAT")};
        if (!functions.contains(name)) {
            fail(QStringLiteral("unknown function %1").arg(rawName));
            return nullptr;
        }
        const int expected = name == u"IIF" ? 3 : name == u"ABS" ? 1 : name == u"FORMAT" ? 2 : -1;
        if ((expected > 0 && args.size() != expected) || (name == u"ROUND" && (args.isEmpty() || args.size() > 2)))
            fail(QStringLiteral("wrong number of arguments for %1").arg(rawName));
        n->kind = ExprNode::Call;
        n->name = name;
        return withArguments(n, args);
    }

    QString m_text;
    ParseScope m_scope;
    qsizetype m_pos = 0;
    Token m_token;
    QString m_error;
    int m_nesting = 0;
};

bool bothIntegers(const QVariant &a, const QVariant &b) {
    return a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong;
}

bool isNullish(const QVariant &v) {
    return !v.isValid() || v.isNull();
}

int compareValues(const QVariant &a, const QVariant &b) {
    const bool aText = a.typeId() == QMetaType::QString || isNullish(a);
    const bool bText = b.typeId() == QMetaType::QString || isNullish(b);
    if (aText && bText) {
        const QString x = toText(a);
        const QString y = toText(b);
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    return compareNumbers(toNumber(a), toNumber(b));
}

// Whether comparing the two asks a number of each (not both are texts).
bool comparesNumbers(const QVariant &a, const QVariant &b) {
    return !((a.typeId() == QMetaType::QString || isNullish(a)) && (b.typeId() == QMetaType::QString || isNullish(b)));
}

// Walks one expression for one row. Whole numbers stay whole: a result past the 64-bit range stops the walk, and the
// context is told once, naming the operation and the expression; every value from then on is empty.
class Evaluator {
public:
    Evaluator(const EvalContext &context, const QString &source) : m_context(context), m_source(source) {}

    QVariant value(const ExprNode &node) {
        if (m_failed) return {};
        return settled(node, walk(node));
    }

private:
    // A node's result as its value: empty after a failure, refused when it is a decimal that is not finite.
    QVariant settled(const ExprNode &node, const QVariant &result) {
        if (!m_failed && isNumberType(result) && !std::isfinite(toDouble(result)))
            return decimal(toDouble(result), [&] { return node.name.isEmpty() ? m_source : node.name; });
        return m_failed ? QVariant() : result;
    }

    QVariant walk(const ExprNode &node) {
        switch (node.kind) {
        case ExprNode::Literal:
            return node.value;
        case ExprNode::Identifier:
            return m_context.identifier(node.qualifier, node.name);
        case ExprNode::Parameter:
            return m_context.parameter(node.name);
        case ExprNode::Aggregate:
            return m_context.aggregate(node.aggregateId);
        case ExprNode::Unary:
            return unary(node);
        case ExprNode::Binary:
            return binary(node);
        case ExprNode::Call:
            return call(node);
        }
        return {};
    }

    QVariant outOfRange(const QString &operation) {
        if (!m_failed) m_context.evaluationFailed(outOfRangeMessage(operation, m_source));
        m_failed = true;
        return {};
    }

    // A decimal result is held to the range of a double: past it, it would print empty as if there were no value.
    QVariant decimal(double result, const std::function<QString()> &operation) {
        if (std::isfinite(result)) return result;
        if (!m_failed) m_context.evaluationFailed(decimalOutOfRangeMessage(operation(), m_source));
        m_failed = true;
        return {};
    }

    // An exact result: a quotient within the 64-bit range, else refused as a whole number past it is. A result whose
    // terms pass what a quotient keeps (a sum of two quotients over 18-digit denominators) is refused too, saying
    // so: a double would print a neighbour of it, or a figure whose digits are noise.
    QVariant exact(const std::optional<Quotient> &result, const std::function<QString()> &operation) {
        if (result && result->fitsIn64Bits()) return quotientValue(*result);
        if (result) return outOfRange(operation());
        if (!m_failed) m_context.evaluationFailed(quotientTermsPastMessage(operation(), m_source));
        m_failed = true;
        return {};
    }

    // A whole number rounded to `places` tens (10^places), halves away from zero; false when that is past the
    // 64-bit range. No places (or places after the point) leave it as it is.
    static bool roundWhole(qint64 value, int places, qint64 *out) {
        if (places <= 0) {
            *out = value;
            return true;
        }
        if (places > 18) { // 10^19 is past the range: only 0 is near enough
            *out = 0;
            return value > -5'000'000'000'000'000'000 && value < 5'000'000'000'000'000'000;
        }
        qint64 unit = 1;
        for (int k = 0; k < places; ++k) unit *= 10;
        qint64 quotient = value / unit;
        const qint64 remainder = value % unit;
        if (qAbs(remainder) * 2 >= unit) quotient += value < 0 ? -1 : 1;
        return !__builtin_mul_overflow(quotient, unit, out);
    }

    // A number as a whole number for div and mod: a fraction rounds to the nearest; false past the 64-bit range.
    static bool whole(const QVariant &number, qint64 *out) {
        if (number.typeId() == QMetaType::LongLong) {
            *out = number.toLongLong();
            return true;
        }
        if (const Quotient *q = quotientOf(number)) {
            const std::optional<Quotient> nearest = q->rounded(0, Quotient::Halves::AwayFromZero);
            if (!nearest || !nearest->fitsIn64Bits()) return false;
            *out = qint64(nearest->wholePart());
            return true;
        }
        const double d = std::round(number.toDouble());
        // 2^63 is exact as a double; every double below it in magnitude converts without loss of range.
        constexpr double kLimit = 9223372036854775808.0;
        if (!(d >= -kLimit && d < kLimit)) return false;
        *out = qint64(d);
        return true;
    }

    QVariant unary(const ExprNode &node) {
        const QVariant v = value(*node.args.at(0));
        if (m_failed) return {};
        if (node.name == u"not") return !toBool(v);
        if (isOutOfRangeWhole(v)) return outOfRange(QStringLiteral("%1(%2)").arg(node.name, toText(v)));
        const QVariant n = toNumber(v);
        if (node.name == u"+") return n;
        if (const Quotient *q = quotientOf(n))
            return exact(q->negated(), [&] { return QStringLiteral("-(%1)").arg(operandText(n)); });
        if (n.typeId() != QMetaType::LongLong) return -n.toDouble();
        qint64 r = 0;
        if (__builtin_sub_overflow(qint64(0), n.toLongLong(), &r))
            return outOfRange(QStringLiteral("-(%1)").arg(toText(n)));
        return QVariant(r);
    }

    QVariant binary(const ExprNode &node) {
        const QString &op = node.name;
        if (op == u"and") {
            const bool left = toBool(value(*node.args.at(0)));
            return left && toBool(value(*node.args.at(1)));
        }
        if (op == u"or") {
            const bool left = toBool(value(*node.args.at(0)));
            return left || toBool(value(*node.args.at(1)));
        }
        QVariant a, b;
        if (isProductDivision(node)) {
            if (const std::optional<QVariant> q = wideProductDivision(node, &a, &b)) return *q;
        } else {
            a = value(*node.args.at(0));
            b = value(*node.args.at(1));
        }
        if (m_failed) return {};
        const bool comparison = op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=";
        if (comparison && comparesNumbers(a, b) && (isOutOfRangeWhole(a) || isOutOfRangeWhole(b)))
            return outOfRange(QStringLiteral("%1 %2 %3").arg(toText(a), op, toText(b)));
        if (op == u"=") return compareValues(a, b) == 0;
        if (op == u"<>") return compareValues(a, b) != 0;
        if (op == u"<") return compareValues(a, b) < 0;
        if (op == u">") return compareValues(a, b) > 0;
        if (op == u"<=") return compareValues(a, b) <= 0;
        if (op == u">=") return compareValues(a, b) >= 0;
        return arithmetic(op, a, b);
    }

    static bool isProductDivision(const ExprNode &node) {
        const ExprNode &left = *node.args.at(0);
        return (node.name == u"/" || node.name == u"div" || node.name == u"mod") && left.kind == ExprNode::Binary &&
               left.name == u"*";
    }

    // "a * b / c", "a * b div c" and "a * b mod c" of whole numbers whose product passes 64 bits (a percentage such as
    // SUM(paid) * 100 / SUM(credit) of 18-digit sums): the product is kept in 128 bits and only the result is held to
    // the range. Nothing when the expression is not of that form or its product fits, so the usual rules apply to
    // the values of its sides, handed back in `product` and `divisor`: each part is worked out once, since a chain of
    // such divisions worked out again at each level would take time doubling with its length.
    std::optional<QVariant> wideProductDivision(const ExprNode &node, QVariant *product, QVariant *divisor) {
        const ExprNode &left = *node.args.at(0);
        const QVariant a = value(*left.args.at(0));
        const QVariant b = value(*left.args.at(1));
        if (m_failed) return std::nullopt;
        const auto usual = [&](const std::optional<QVariant> &right) -> std::optional<QVariant> {
            *product = settled(left, arithmetic(left.name, a, b));
            if (!m_failed) *divisor = right ? *right : value(*node.args.at(1));
            return std::nullopt;
        };
        if (isOutOfRangeWhole(a) || isOutOfRangeWhole(b) || !isNumeric(a) || !isNumeric(b)) return usual({});
        const QVariant x = toNumber(a);
        const QVariant y = toNumber(b);
        if (!bothIntegers(x, y)) return usual({});
        qint64 fits = 0;
        if (!__builtin_mul_overflow(x.toLongLong(), y.toLongLong(), &fits)) return usual({});
        const QVariant c = value(*node.args.at(1));
        if (m_failed) return std::nullopt;
        if (isOutOfRangeWhole(c) || !(isNumeric(c) || isNullish(c))) return usual(c);
        const QVariant z = toNumber(c);
        if (isZero(z)) return QVariant(); // a quotient or remainder over zero prints empty
        const QString &op = node.name;
        const auto operation = [&] {
            return QStringLiteral("%1 * %2 %3 %4").arg(toText(x), toText(y), op, operandText(z));
        };
        const WideAmount wide = WideAmount(x.toLongLong()) * y.toLongLong();
        if (op == u"/") {
            if (const std::optional<Quotient> d = exactNumber(z)) {
                const std::optional<Quotient> p = Quotient::of(wide, 1);
                return exact(p->dividedBy(*d), operation);
            }
            const long double quotient = static_cast<long double>(wide) / z.toDouble();
            return decimal(double(quotient), [&] {
                return QStringLiteral("%1 * %2 / %3").arg(toText(x), toText(y), QString::number(z.toDouble(), 'g', 15));
            });
        }
        qint64 q = 0;
        if (!whole(z, &q)) return outOfRange(operation());
        if (q == 0) return QVariant();
        const WideAmount result = op == u"div" ? wide / q : wide % q;
        if (!fitsIn64Bits(result)) return outOfRange(operation());
        return QVariant(qint64(result));
    }

    static double decimalArithmetic(const QString &op, double p, double q) {
        return op == u"+" ? p + q : op == u"-" ? p - q : p * q;
    }

    QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b) {
        const auto number = [](const QVariant &v) { return isNumeric(v) || isNullish(v) || isOutOfRangeWhole(v); };
        if (op == u"+" && !(number(a) && number(b))) return toText(a) + toText(b);
        if (isOutOfRangeWhole(a) || isOutOfRangeWhole(b))
            return outOfRange(QStringLiteral("%1 %2 %3").arg(toText(a), op, toText(b)));
        const QVariant x = toNumber(a);
        const QVariant y = toNumber(b);
        const auto operation = [&] { return QStringLiteral("%1 %2 %3").arg(operandText(x), op, operandText(y)); };
        const auto decimalOperation = [&] {
            return QStringLiteral("%1 %2 %3")
                .arg(QString::number(toDouble(x), 'g', 15), op, QString::number(toDouble(y), 'g', 15));
        };
        // Whole numbers and quotients of them are worked on exactly: "/" gives a quotient, never a double's
        // neighbour of it.
        const std::optional<Quotient> exactX = exactNumber(x), exactY = exactNumber(y);
        if (op == u"/") {
            if (isZero(y)) return QVariant(); // a quotient over zero prints empty
            if (exactX && exactY) return exact(exactX->dividedBy(*exactY), operation);
            return decimal(toDouble(x) / toDouble(y), decimalOperation);
        }
        if (op == u"div" || op == u"mod") {
            qint64 p = 0;
            qint64 q = 0;
            if (!whole(x, &p) || !whole(y, &q)) return outOfRange(operation());
            if (q == 0) return QVariant();
            // The one quotient past the range: the smallest number over -1 (its remainder is 0, but the machine
            // traps on it as on the quotient).
            if (q == -1) {
                if (op == u"mod") return QVariant(qint64(0));
                if (p == std::numeric_limits<qint64>::min()) return outOfRange(operation());
                return QVariant(-p);
            }
            return QVariant(op == u"div" ? p / q : p % q);
        }
        if (bothIntegers(x, y)) {
            const qint64 p = x.toLongLong();
            const qint64 q = y.toLongLong();
            qint64 r = 0;
            bool overflow = false;
            if (op == u"+")
                overflow = __builtin_add_overflow(p, q, &r);
            else if (op == u"-")
                overflow = __builtin_sub_overflow(p, q, &r);
            else
                overflow = __builtin_mul_overflow(p, q, &r);
            if (overflow) return outOfRange(operation());
            return QVariant(r);
        }
        if (exactX && exactY) {
            const Quotient &p = *exactX, &q = *exactY;
            const std::optional<Quotient> r = op == u"+" ? p.plus(q) : op == u"-" ? p.minus(q) : p.times(q);
            return exact(r, operation);
        }
        return decimal(decimalArithmetic(op, toDouble(x), toDouble(y)), decimalOperation);
    }

    QVariant call(const ExprNode &node) {
        if (node.name == u"IIF") {
            const bool condition = toBool(value(*node.args.at(0)));
            return value(*node.args.at(condition ? 1 : 2));
        }
        const QVariant a = value(*node.args.at(0));
        if (m_failed) return {};
        if (isOutOfRangeWhole(a)) return outOfRange(QStringLiteral("%1(%2)").arg(node.name, toText(a)));
        if (node.name == u"ABS") {
            const QVariant n = toNumber(a);
            if (const Quotient *q = quotientOf(n))
                return exact(q->sign() < 0 ? q->negated() : *q,
                             [&] { return QStringLiteral("ABS(%1)").arg(operandText(n)); });
            if (n.typeId() != QMetaType::LongLong) return std::fabs(n.toDouble());
            if (n.toLongLong() == std::numeric_limits<qint64>::min())
                return outOfRange(QStringLiteral("ABS(%1)").arg(toText(n)));
            return QVariant(qAbs(n.toLongLong()));
        }
        if (node.name == u"ROUND") {
            // Past 20 places either way a double has nothing left to round.
            int digits = 0;
            if (node.args.size() > 1) {
                const QVariant place = value(*node.args.at(1));
                if (m_failed) return {};
                if (isOutOfRangeWhole(place))
                    return outOfRange(QStringLiteral("ROUND(%1, %2)").arg(toText(a), toText(place)));
                const QVariant d = toNumber(place);
                const double wanted = d.typeId() == QMetaType::LongLong ? double(d.toLongLong()) : d.toDouble();
                digits = std::isnan(wanted) ? 0 : int(std::clamp(wanted, -20.0, 20.0));
            }
            const QVariant n = toNumber(a);
            if (isNullish(a)) return n;
            if (const Quotient *q = quotientOf(n)) {
                // Exactly, a half away from zero as every number rounds here. To tens and beyond only the whole part
                // counts: a fraction below 1 never tips the half of a power of ten, a whole number itself.
                const auto operation = [&] { return QStringLiteral("ROUND(%1, %2)").arg(toText(n)).arg(digits); };
                if (digits < 0) {
                    qint64 r = 0;
                    if (!roundWhole(qint64(q->wholePart()), -digits, &r)) return outOfRange(operation());
                    return QVariant(r);
                }
                const std::optional<Quotient> r = q->rounded(digits, Quotient::Halves::AwayFromZero);
                if (!r) return n; // too large to be scaled to those places in 128 bits: left as it is
                if (!r->fitsIn64Bits()) return outOfRange(operation());
                return digits == 0 ? QVariant(qint64(r->wholePart())) : quotientValue(*r);
            }
            if (n.typeId() == QMetaType::LongLong) {
                // A whole number rounds to tens, hundreds ... exactly, a half away from zero as a decimal does.
                qint64 r = 0;
                if (!roundWhole(n.toLongLong(), -digits, &r))
                    return outOfRange(QStringLiteral("ROUND(%1, %2)").arg(toText(n)).arg(digits));
                return QVariant(r);
            }
            if (digits >= 0) {
                // A decimal rounds as the figure it stands for (1.005 is a half), as a shown decimal does.
                if (const std::optional<Quotient> q = Quotient::ofShortestDecimal(n.toDouble()))
                    if (const std::optional<Quotient> r = q->rounded(digits, Quotient::Halves::AwayFromZero)) {
                        const double d = r->toDouble();
                        return digits == 0 && std::fabs(d) < 9e18 ? QVariant(qint64(d)) : QVariant(d);
                    }
            }
            const double scale = std::pow(10.0, digits);
            const double scaled = n.toDouble() * scale;
            // A number too large to be scaled has no fraction left at those places.
            if (!std::isfinite(scaled)) return n;
            const double r = std::round(scaled) / scale;
            return digits <= 0 && std::fabs(r) < 9e18 ? QVariant(qint64(r)) : QVariant(r);
        }
        if (node.name == u"FORMAT") {
            const QVariant pattern = value(*node.args.at(1));
            if (m_failed) return {};
            return formatNumber(a, toText(pattern));
        }
        return {};
    }

    const EvalContext &m_context;
    const QString &m_source;
    bool m_failed = false;
};

} // namespace

QString outOfRangeMessage(const QString &operation, const QString &source) {
    // The operation reads left to right and the expression in its own direction, whatever the message's direction.
    return QStringLiteral("حاصل \u2066%1\u2069 از بازه عددهای صحیح 64 بیتی بیرون است؛ در عبارت «\u2068%2\u2069»")
        .arg(operation, source);
}

QString decimalOutOfRangeMessage(const QString &operation, const QString &source) {
    return QStringLiteral("حاصل \u2066%1\u2069 از بازه عددهای اعشاری بیرون است؛ در عبارت «\u2068%2\u2069»")
        .arg(operation, source);
}

Expression Expression::parse(const QString &text, QString *error, const ParseScope &scope) {
    Expression e;
    e.m_source = text;
    Parser parser(text, scope);
    QString err;
    e.m_root = parser.parseAll(&err);
    if (error) *error = err;
    return e;
}

QVariant Expression::evaluate(const EvalContext &context) const {
    return m_root ? Evaluator(context, m_source).value(*m_root) : QVariant();
}

QVariant evaluateNode(const ExprNode &node, const EvalContext &context, const QString &source) {
    return Evaluator(context, source).value(node);
}

} // namespace vartash::report
