#include "report/expression.h"

#include "report/display_format.h"
#include "report/report_value.h"

#include <algorithm>
#include <cmath>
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
                m_token.number = points ? QVariant(name.toDouble()) : QVariant(name.toLongLong());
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
    const QVariant x = toNumber(a);
    const QVariant y = toNumber(b);
    if (bothIntegers(x, y)) return x.toLongLong() < y.toLongLong() ? -1 : (x.toLongLong() == y.toLongLong() ? 0 : 1);
    const double dx = x.toDouble();
    const double dy = y.toDouble();
    return dx < dy ? -1 : (dx == dy ? 0 : 1);
}

QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b) {
    if (op == u"+" && !((isNumeric(a) || isNullish(a)) && (isNumeric(b) || isNullish(b)))) return toText(a) + toText(b);
    const QVariant x = toNumber(a);
    const QVariant y = toNumber(b);
    if (op == u"/") {
        const double d = y.toDouble();
        if (d == 0.0) return QVariant(); // a quotient over zero prints empty
        return x.toDouble() / d;
    }
    if (op == u"div" || op == u"mod") {
        const qint64 p = x.toLongLong();
        const qint64 q = y.toLongLong();
        if (q == 0) return QVariant();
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
        if (!overflow) return QVariant(r);
    }
    const double p = x.toDouble();
    const double q = y.toDouble();
    if (op == u"+") return p + q;
    if (op == u"-") return p - q;
    return p * q;
}

} // namespace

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
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

QVariant evaluateNode(const ExprNode &node, const EvalContext &context) {
    switch (node.kind) {
    case ExprNode::Literal:
        return node.value;
    case ExprNode::Identifier:
        return context.identifier(node.qualifier, node.name);
    case ExprNode::Parameter:
        return context.parameter(node.name);
    case ExprNode::Aggregate:
        return context.aggregate(node.aggregateId);
    case ExprNode::Unary: {
        const QVariant v = evaluateNode(*node.args.at(0), context);
        if (node.name == u"not") return !toBool(v);
        if (node.name == u"+") return toNumber(v);
        const QVariant n = toNumber(v);
        if (n.typeId() == QMetaType::LongLong && n.toLongLong() != std::numeric_limits<qint64>::min())
            return QVariant(-n.toLongLong());
        return -n.toDouble();
    }
    case ExprNode::Binary: {
        if (node.name == u"and")
            return toBool(evaluateNode(*node.args.at(0), context)) && toBool(evaluateNode(*node.args.at(1), context));
        if (node.name == u"or")
            return toBool(evaluateNode(*node.args.at(0), context)) || toBool(evaluateNode(*node.args.at(1), context));
        const QVariant a = evaluateNode(*node.args.at(0), context);
        const QVariant b = evaluateNode(*node.args.at(1), context);
        const QString &op = node.name;
        if (op == u"=") return compareValues(a, b) == 0;
        if (op == u"<>") return compareValues(a, b) != 0;
        if (op == u"<") return compareValues(a, b) < 0;
        if (op == u">") return compareValues(a, b) > 0;
        if (op == u"<=") return compareValues(a, b) <= 0;
        if (op == u">=") return compareValues(a, b) >= 0;
        return arithmetic(op, a, b);
    }
    case ExprNode::Call: {
        if (node.name == u"IIF")
            return toBool(evaluateNode(*node.args.at(0), context)) ? evaluateNode(*node.args.at(1), context)
                                                                   : evaluateNode(*node.args.at(2), context);
        const QVariant a = evaluateNode(*node.args.at(0), context);
        if (node.name == u"ABS") {
            const QVariant n = toNumber(a);
            if (n.typeId() == QMetaType::LongLong) return QVariant(qAbs(n.toLongLong()));
            return std::fabs(n.toDouble());
        }
        if (node.name == u"ROUND") {
            const int digits =
                node.args.size() > 1 ? int(toNumber(evaluateNode(*node.args.at(1), context)).toLongLong()) : 0;
            const QVariant n = toNumber(a);
            if (n.typeId() == QMetaType::LongLong || isNullish(a)) return n;
            const double scale = std::pow(10.0, digits);
            const double r = std::round(n.toDouble() * scale) / scale;
            return digits <= 0 && std::fabs(r) < 9e18 ? QVariant(qint64(r)) : QVariant(r);
        }
        if (node.name == u"FORMAT") return formatNumber(a, toText(evaluateNode(*node.args.at(1), context)));
        return QVariant();
    }
    }
    return QVariant();
}

} // namespace vartash::report
