#include "report/expression.h"
#include "report/report_value.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace vartash::report;

namespace {

class MapContext : public EvalContext {
public:
    QHash<QString, QVariant> fields;
    QHash<QString, QVariant> params;
    QVariant identifier(const QString &qualifier, const QString &name) const override {
        const QString key = qualifier.isEmpty() ? name : qualifier + u'.' + name;
        if (fields.contains(key)) return fields.value(key);
        return params.value(name);
    }
    QVariant parameter(const QString &name) const override { return params.value(name); }
    QVariant aggregate(int) const override { return {}; }
};

MapContext context() {
    MapContext c;
    c.fields = {{QStringLiteral("atbar"), QStringLiteral("1000")}, // amounts arrive as column text
                {QStringLiteral("takhsis"), QVariant(qint64(400))},
                {QStringLiteral("zero"), QVariant(qint64(0))},
                {QStringLiteral("bad"), QStringLiteral("12x")},
                {QStringLiteral("10vaj_zaman"), QVariant(qint64(7))},
                {QStringLiteral("tarikh"), QStringLiteral("91/06/19")},
                {QStringLiteral("cod"), QStringLiteral("10100")},
                {QStringLiteral("user name"), QStringLiteral("علي")},
                {QStringLiteral("masolin.date"), QStringLiteral("1405/09/23")},
                {QStringLiteral("big"), QVariant(qint64(9000000000000000000))}};
    c.params = {{QStringLiteral("t3"), QStringLiteral("كليه فصول")}};
    return c;
}

struct ExprCase {
    const char *expression;
    const char *expectedText;
};

class ExpressionTest : public ::testing::TestWithParam<ExprCase> {};

} // namespace

TEST_P(ExpressionTest, evaluates) {
    const ExprCase &c = GetParam();
    QString error;
    const Expression e = Expression::parse(QString::fromUtf8(c.expression), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const MapContext ctx = context();
    EXPECT_EQ(toText(e.evaluate(ctx)).toStdString(), c.expectedText) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionTest,
    ::testing::Values(
        ExprCase{"atbar - takhsis", "600"}, ExprCase{"atbar + takhsis", "1400"},
        ExprCase{"takhsis * 100 / atbar", "40"}, ExprCase{"1 + 2 * 3", "7"}, ExprCase{"(1 + 2) * 3", "9"},
        ExprCase{"-takhsis + 1", "-399"}, ExprCase{"7 div 2", "3"}, ExprCase{"7 mod 2", "1"},
        ExprCase{"atbar / zero", ""},      // a quotient over zero prints empty
        ExprCase{"bad + 1", "12x1"},       // a text that is no number joins as text
        ExprCase{"bad - 1", "-1"},         // and counts 0 in arithmetic
        ExprCase{"10vaj_zaman * 2", "14"}, // column names may start with digits
        ExprCase{"`user name`", "علي"}, ExprCase{"masolin.date", "1405/09/23"}, ExprCase{"t3", "كليه فصول"},
        ExprCase{"'كد ' + cod", "كد 10100"},
        ExprCase{"IIF(tarikh >= '95/03/04', 0, IIF(tarikh >= '91/06/19', atbar * 3 / 100, atbar * 5 / 100))", "30"},
        ExprCase{"IIF(tarikh >= '91/06/20', 1, 2)", "2"}, ExprCase{"cod = 10100", "True"},
        ExprCase{"cod = '010100'", "False"}, // texts compare exactly
        ExprCase{"not (atbar > 5 and takhsis < 5)", "True"}, ExprCase{"ABS(-5)", "5"}, ExprCase{"ROUND(2.5)", "3"},
        ExprCase{"ROUND(1.23456, 2)", "1.23"}, ExprCase{"FORMAT(atbar * 1000, '#,')", "1,000,000"},
        ExprCase{"big + big", "18000000000000000000"}, // overflow moves to floating point, not wrap-around
        ExprCase{"'it''s'", "it's"}, ExprCase{"missing", ""}));

TEST(Expression, reportsSyntaxErrors) {
    for (const char *bad : {"1 +", "(1", "IIF(1, 2)", "NOPE(1)", "'open", "1 # 2", "SUM(x)", "a ) b"}) {
        QString error;
        Expression::parse(QString::fromUtf8(bad), &error);
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

// Texts nested thousands deep end with a clear error instead of overflowing the stack; a deep but sane nesting
// still parses.
TEST(Expression, refusesNestingDeeperThanItsLimit) {
    const auto repeat = [](const char *piece, int times) { return QString::fromLatin1(piece).repeated(times); };
    for (const QString &deep :
         {repeat("(", 10000) + QStringLiteral("1") + repeat(")", 10000),
          repeat("ABS(", 10000) + QStringLiteral("1") + repeat(")", 10000), repeat("not ", 10000) + QStringLiteral("1"),
          repeat("-", 10000) + QStringLiteral("1"), QStringLiteral("1") + repeat(" + 1", 10000)}) {
        QString error;
        const Expression e = Expression::parse(deep, &error);
        EXPECT_TRUE(e.isNull());
        EXPECT_TRUE(error.contains(QStringLiteral("nested deeper than"))) << error.left(80).toStdString();
    }
    QString error;
    const Expression sane = Expression::parse(repeat("(", 100) + QStringLiteral("2 + 3") + repeat(")", 100), &error);
    ASSERT_TRUE(error.isEmpty()) << error.left(80).toStdString();
}

TEST(Expression, registersAggregatesWithTheirScopes) {
    QVector<AggregateInfo> aggregates;
    ParseScope scope{&aggregates, AggregateScope::Group, 1, {QStringLiteral("source"), QStringLiteral("plan")}};
    QString error;
    Expression::parse(
        QStringLiteral("SUM(a) - SUM(b, 'page') + SUM(c, 'source') + COUNT('running') + MAX(d, 'report')"), &error,
        scope);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(aggregates.size(), 5);
    EXPECT_EQ(aggregates[0].scope, AggregateScope::Group);
    EXPECT_EQ(aggregates[0].groupLevel, 1);
    EXPECT_EQ(aggregates[1].scope, AggregateScope::Page);
    EXPECT_EQ(aggregates[2].scope, AggregateScope::Group);
    EXPECT_EQ(aggregates[2].groupLevel, 0);
    EXPECT_EQ(aggregates[3].function.toStdString(), "COUNT");
    EXPECT_EQ(aggregates[3].scope, AggregateScope::Running);
    EXPECT_EQ(aggregates[4].scope, AggregateScope::Report);
    Expression::parse(QStringLiteral("SUM(a, 'nowhere')"), &error, scope);
    EXPECT_FALSE(error.isEmpty());
}
