#include "report_test_support.h"

#include "report/display_format.h"
#include "report/expression.h"
#include "report/quotient.h"
#include "report/report_value.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>

using namespace vartash::report;
using namespace Qt::StringLiterals;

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
    void evaluationFailed(const QString &message) const override { errors << message; }
    mutable QStringList errors;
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
                {QStringLiteral("big"), QVariant(qint64(9000000000000000000))},
                {QStringLiteral("huge"), QStringLiteral("99999999999999999999")}, // past 64 bits: no number
                {QStringLiteral("edge"), QStringLiteral("9223372036854775808")},
                {QStringLiteral("beyond53"), QVariant(qint64(9007199254740993))}, // 2^53 + 1: no double holds it
                {QStringLiteral("vast"), QVariant(1e300)},
                {QStringLiteral("a"), QVariant(qint64(999'999'999'999'999'999))},
                {QStringLiteral("hundred"), QVariant(qint64(100))},
                {QStringLiteral("thousand"), QVariant(qint64(1000))},
                {QStringLiteral("max"), QVariant(std::numeric_limits<qint64>::max())},
                {QStringLiteral("min"), QVariant(std::numeric_limits<qint64>::min())},
                {QStringLiteral("endless"), QVariant(std::numeric_limits<double>::infinity())}};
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
    EXPECT_TRUE(ctx.errors.isEmpty()) << c.expression << ": " << ctx.errors.join(u'\n').toStdString();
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
        ExprCase{"ROUND(1.23456, 2)", "1.23"},
        // A decimal's half is the half of the figure it stands for, not of its double just below it.
        ExprCase{"ROUND(1.005, 2)", "1.01"}, ExprCase{"ROUND(2.675, 2)", "2.68"}, ExprCase{"ROUND(-1.005, 2)", "-1.01"},
        ExprCase{"ROUND(0.125, 2)", "0.13"}, ExprCase{"ROUND(-2.5)", "-3"},
        ExprCase{"FORMAT(atbar * 1000, '#,')", "1,000,000"}, ExprCase{"'it''s'", "it's"}, ExprCase{"missing", ""},
        // The edges of the 64-bit range are reached without error.
        ExprCase{"-9223372036854775807 - 1", "-9223372036854775808"},
        ExprCase{"(-9223372036854775807 - 1) mod -1", "0"},
        ExprCase{"9223372036854775807 div -1", "-9223372036854775807"},
        ExprCase{"(-9223372036854775807 - 1) div 1", "-9223372036854775808"},
        ExprCase{"ABS(-9223372036854775807)", "9223372036854775807"},
        ExprCase{"-(-9223372036854775807)", "9223372036854775807"}, ExprCase{"big - big - big", "-9000000000000000000"},
        // A whole number past the range compares and joins as the text it is; an exact comparison of a whole
        // number with a decimal.
        ExprCase{"edge = '9223372036854775808'", "True"}, ExprCase{"'n' + edge", "n9223372036854775808"},
        ExprCase{"edge + 'x'", "9223372036854775808x"}, ExprCase{"beyond53 > 9007199254740992.0", "True"},
        ExprCase{"beyond53 = 9007199254740992.0", "False"}, ExprCase{"9007199254740992.5 < beyond53", "True"},
        ExprCase{"-9223372036854775807 - 1 < -9223372036854775808.0", "False"},
        ExprCase{"9223372036854775807 < 9223372036854775808.0", "True"}, ExprCase{"7 div zero", ""},
        ExprCase{"7 mod zero", ""}, ExprCase{"7.6 div 2", "4"},
        ExprCase{"IIF(1 = 1, 5, big * big)", "5"}, // the branch not taken is not worked out
        ExprCase{"ROUND(1.25, 99999999999)", "1.25"},
        // Whole numbers round to tens and hundreds too, halves away from zero as decimals do.
        ExprCase{"ROUND(125, -1)", "130"}, ExprCase{"ROUND(125.0, -1)", "130"}, ExprCase{"ROUND(-125, -1)", "-130"},
        ExprCase{"ROUND(-125.0, -1)", "-130"}, ExprCase{"ROUND(124, -1)", "120"}, ExprCase{"ROUND(-124, -1)", "-120"},
        ExprCase{"ROUND(1234567, -3)", "1235000"}, ExprCase{"ROUND(1234567.0, -3)", "1235000"},
        ExprCase{"ROUND(125, 2)", "125"}, ExprCase{"ROUND(125)", "125"},
        ExprCase{"ROUND(9223372036854775807, -18)", "9000000000000000000"},
        ExprCase{"ROUND(4999999999999999999, -19)", "0"}, ExprCase{"ROUND(-4999999999999999999, -99)", "0"},
        ExprCase{"ROUND(vast, 20) = vast", "True"}, // nothing left to round in a number too large to scale
        ExprCase{"vast * 2 / vast", "2"},
        // A percentage of sums whose product with 100 passes 64 bits is worked out in 128 bits before its quotient.
        ExprCase{"big * 100 / big", "100"}, ExprCase{"big * 7 / (big div 10)", "70"},
        ExprCase{"big * 100 / zero", ""}));

namespace {

struct ShownCase {
    const char *expression;
    const char *pattern; // empty: the plain text
    const char *shown;
    // Set where the exact result cannot be kept: the operation the refusal names, as a whole number past the range
    // is refused, and nothing is shown.
    const char *refused = nullptr;
    // The refusal is for terms past what a quotient keeps (128 bits), not for a figure past the 64-bit range.
    bool termsPast = false;
};

class ExactDivisionTest : public ::testing::TestWithParam<ShownCase> {};

// A report whose summary prints `summary` over rows of the `columns`.
ReportDocument layOutSummary(const QString &summary, const QStringList &columns, const QVector<QVariantList> &values) {
    const QByteArray json = QStringLiteral(R"({"name": "aggregates", "dataset": "rows",
      "page": {"size": "custom", "width": 200, "height": 80, "margins": [5, 5, 5, 5]},
      "bands": {"summary": {"height": 5, "items": [{"text": "%1", "rect": [0, 0, 190, 5]}]}}})")
                                .arg(summary)
                                .toUtf8();
    ReportData data;
    ReportDataset rows(columns);
    for (const QVariantList &row : values) rows.addRow(row);
    data.setDataset(QStringLiteral("rows"), rows);
    return layoutReport(vartash::report::test::templateFromJson(json), data);
}

} // namespace

// Division, div and mod of whole numbers print every digit of the exact result: the whole part from 128 bits, the
// fraction rounded once at the last digit shown, a half away from zero as ROUND() rounds. A double held
// 999,999,999,999,999,999 as 1,000,000,000,000,000,000. A result whose terms pass what is kept exactly is refused,
// never printed from a double.
TEST_P(ExactDivisionTest, printsEveryDigitOfTheExactResult) {
    const ShownCase &c = GetParam();
    const QString source = QString::fromUtf8(c.expression);
    QString error;
    const Expression e = Expression::parse(source, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const MapContext ctx = context();
    const DisplayFormat format{QString::fromUtf8(c.pattern)};
    EXPECT_EQ(format.apply(e.evaluate(ctx)).toStdString(), c.shown) << c.expression << " with " << c.pattern;
    if (c.refused)
        EXPECT_EQ(ctx.errors, QStringList{c.termsPast ? quotientTermsPastMessage(QString::fromUtf8(c.refused), source)
                                                      : outOfRangeMessage(QString::fromUtf8(c.refused), source)})
            << c.expression;
    else
        EXPECT_TRUE(ctx.errors.isEmpty()) << c.expression << ": " << ctx.errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactDivisionTest,
    ::testing::Values(
        ShownCase{"a * hundred / 100", "#,", "999,999,999,999,999,999"},
        ShownCase{"a / 1", "#,", "999,999,999,999,999,999"},
        ShownCase{"a * 100 div thousand", "#,", "99,999,999,999,999,999"}, // its product passes 64 bits
        ShownCase{"a * 100 mod thousand", "", "900"}, ShownCase{"a / 3", "", "333333333333333333"},
        ShownCase{"(a - 1) / 3", "#,.##", "333,333,333,333,333,332/67"},
        ShownCase{"-a / 8", "0.00", "-124999999999999999/88"}, ShownCase{"-a div 8", "", "-124999999999999999"},
        ShownCase{"-a mod 8", "", "-7"},
        // Halves go away from zero, in both directions, as ROUND() takes them.
        ShownCase{"1 / 8", "0.00", "0/13"}, ShownCase{"5 / 8", "0.00", "0/63"}, ShownCase{"3 / 8", "0.00", "0/38"},
        ShownCase{"-1 / 8", "0.00", "-0/13"}, ShownCase{"5 / 2", "#,", "3"}, ShownCase{"-5 / 2", "#,", "-3"},
        ShownCase{"1 / 800 * 100", "##.##", "0/13"}, ShownCase{"max / 2", "#,", "4,611,686,018,427,387,904"},
        ShownCase{"max / 2", "#,.0", "4,611,686,018,427,387,903/5"},
        ShownCase{"-1 / 1000", "0.00", "0/00"}, // no "-" before a zero
        // As a double printed them where it held enough digits.
        ShownCase{"2 / 3", "", "0.666666666666667"}, ShownCase{"1 / 3000", "", "0.000333333333333333"},
        ShownCase{"1 / 3000000", "", "0.000000333333333"}, ShownCase{"takhsis * 100 / atbar", "##.##", "40"},
        ShownCase{"200 / 3", "##.##", "66/67"}, ShownCase{"takhsis * 100 / 7", "##.##", "5714/29"},
        // The ends of the 64-bit range.
        ShownCase{"max * 2 / 2", "", "9223372036854775807"}, ShownCase{"min / 1", "", "-9223372036854775808"},
        ShownCase{"min * min / min", "", "-9223372036854775808"},
        ShownCase{"min * -1 div -1", "", "-9223372036854775808"},
        ShownCase{"min * -1 div 2", "", "4611686018427387904"}, ShownCase{"min * -1 mod 10", "", "8"},
        ShownCase{"max * max mod 1000", "", "249"},
        // A quotient stays exact through what follows it.
        ShownCase{"a / 3 * 3", "", "999999999999999999"}, ShownCase{"a / 3 + a / 3 + a / 3", "", "999999999999999999"},
        ShownCase{"a / 3 = 333333333333333333", "", "True"}, ShownCase{"a / 7 > 142857142857142857", "", "False"},
        ShownCase{"ROUND(a / 8, 2)", "", "124999999999999999.88"}, ShownCase{"ROUND(a / 2)", "", "500000000000000000"},
        ShownCase{"(a / 2) div 1", "", "500000000000000000"},
        ShownCase{"ABS(-a / 8)", "#,.###", "124,999,999,999,999,999/875"},
        // Over zero: empty, as it always was.
        ShownCase{"a / zero", "#,", ""}, ShownCase{"a * 100 / zero", "#,", ""}, ShownCase{"a * 100 div zero", "", ""},
        ShownCase{"a * 100 mod zero", "", ""}, ShownCase{"a / (zero / 3)", "", ""},
        // Terms past what is kept exactly (a denominator of 37 digits) are refused, where a double printed a
        // 39-digit figure, 2^63, or .0000 for .0203.
        ShownCase{"(1/9223372036854775783 + 1/9223372036854775643) * 9223372036854775807 * 9223372036854775807 * "
                  "9223372036854775807",
                  "#,", "", "1/9223372036854775783 + 1/9223372036854775643", true},
        ShownCase{"(1/9223372036854775783 + 1/9223372036854775643) * 4611686018427387904", "#,", "",
                  "1/9223372036854775783 + 1/9223372036854775643", true},
        ShownCase{"(1/9223372036854775783 + 1/9223372036854775643) * 1000000000000000", "0.0000", "",
                  "1/9223372036854775783 + 1/9223372036854775643", true},
        ShownCase{"1/9223372036854775783 * (1/9223372036854775643)", "", "",
                  "1/9223372036854775783 * 1/9223372036854775643", true},
        ShownCase{"max * max / (1/9223372036854775783)", "", "",
                  "9223372036854775807 * 9223372036854775807 / 1/9223372036854775783", true}));

// A small figure whose terms pass what a quotient keeps (-34.46 over a denominator of 37 digits) is refused for its
// terms, not told as a number past the 64-bit range.
TEST(Expression, aSmallFigureWhoseTermsPass128BitsIsRefusedForItsTerms) {
    const QString source = QStringLiteral("-3446 / 100 + 1 / 200000000000000003 + 1 / 200000000000000009");
    QString error;
    const Expression e = Expression::parse(source, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const MapContext ctx = context();
    EXPECT_FALSE(e.evaluate(ctx).isValid());
    ASSERT_EQ(ctx.errors.size(), 1);
    EXPECT_TRUE(ctx.errors.first().contains(QStringLiteral("128 بیت"))) << ctx.errors.first().toStdString();
    EXPECT_FALSE(ctx.errors.first().contains(QStringLiteral("64 بیتی"))) << ctx.errors.first().toStdString();
    EXPECT_TRUE(ctx.errors.first().endsWith(QStringLiteral("«\u2068%1\u2069»").arg(source)));
}

struct RangeCase {
    const char *expression;
    const char *operation; // as the message names it
    bool decimal = false;  // a decimal past the range of a double, not a whole number past 64 bits
};

class ExpressionRangeTest : public ::testing::TestWithParam<RangeCase> {};

// A whole result past the 64-bit range is empty and named once, with its operation and the whole expression, where
// the machine would trap (SIGFPE), wrap around or round to a double.
TEST_P(ExpressionRangeTest, refusesWholeNumbersPastTheRange) {
    const RangeCase &c = GetParam();
    const QString source = QString::fromUtf8(c.expression);
    QString error;
    const Expression e = Expression::parse(source, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const MapContext ctx = context();
    EXPECT_FALSE(e.evaluate(ctx).isValid()) << c.expression;
    ASSERT_EQ(ctx.errors.size(), 1) << c.expression;
    EXPECT_EQ(ctx.errors.first(), c.decimal ? decimalOutOfRangeMessage(QString::fromUtf8(c.operation), source)
                                            : outOfRangeMessage(QString::fromUtf8(c.operation), source));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionRangeTest,
    ::testing::Values(
        RangeCase{"(-9223372036854775807-1) div -1", "-9223372036854775808 div -1"},
        RangeCase{"ABS(-9223372036854775807 - 1)", "ABS(-9223372036854775808)"},
        RangeCase{"-(-9223372036854775807 - 1)", "-(-9223372036854775808)"},
        RangeCase{"big + big", "9000000000000000000 + 9000000000000000000"},
        RangeCase{"-big - big", "-9000000000000000000 - 9000000000000000000"},
        RangeCase{"big * -2", "9000000000000000000 * -2"},
        RangeCase{"7 div (big * 2.0)", "7 div 18000000000000000000"}, // a double too large to be whole
        // a whole number past 64 bits in a text is no figure: it is refused as a literal is
        RangeCase{"edge + 1", "9223372036854775808 + 1"}, RangeCase{"huge / 2", "99999999999999999999 / 2"},
        RangeCase{"huge div 2", "99999999999999999999 div 2"}, RangeCase{"-edge", "-(9223372036854775808)"},
        RangeCase{"edge > 1", "9223372036854775808 > 1"}, RangeCase{"ABS(huge)", "ABS(99999999999999999999)"},
        RangeCase{"FORMAT(edge, '#,')", "FORMAT(9223372036854775808)"},
        RangeCase{"ROUND(1.5, edge)", "ROUND(1.5, 9223372036854775808)"},
        RangeCase{"7 mod (big * 1.5)", "7 mod 13500000000000000000"},
        // the error reaches through everything around it, and is told once
        RangeCase{"'x' + FORMAT(ABS(big * 2) + big * 3, '#,')", "9000000000000000000 * 2"},
        RangeCase{"ROUND(9223372036854775807, -1)", "ROUND(9223372036854775807, -1)"},
        RangeCase{"ROUND(-5000000000000000000, -19)", "ROUND(-5000000000000000000, -19)"},
        // an exact quotient past the range, where a double printed a neighbour of it (33333333333333331968)
        RangeCase{"a * 100 / 3", "999999999999999999 * 100 / 3"},
        RangeCase{"max * 3 / 2", "9223372036854775807 * 3 / 2"}, RangeCase{"min / -1", "-9223372036854775808 / -1"},
        RangeCase{"-(min / 1)", "-(-9223372036854775808)"}, RangeCase{"ABS(min / 1)", "ABS(-9223372036854775808)"},
        RangeCase{"max / 2 * 3", "4611686018427387903.5 * 3"},
        RangeCase{"max * max div 1", "9223372036854775807 * 9223372036854775807 div 1"},
        RangeCase{"ROUND(max * 2 / 2 + 1 / 2)", "ROUND(9223372036854775807.5, 0)"},
        // a decimal that would be infinite prints empty no more
        RangeCase{"vast * vast", "1e+300 * 1e+300", true},
        RangeCase{"-vast - vast * 1000000000", "1e+300 * 1000000000", true},
        RangeCase{"vast / 0.000000001", "1e+300 / 1e-09", true},
        RangeCase{"'x' + ROUND(vast * vast, 2)", "1e+300 * 1e+300", true}, RangeCase{"endless - 1", "endless", true}));

TEST(Expression, refusesLiteralsPastTheRange) {
    QString error;
    Expression::parse(QStringLiteral("9223372036854775808 - 1"), &error);
    EXPECT_TRUE(error.contains(QStringLiteral("9223372036854775808"))) << error.toStdString();
    Expression::parse(QStringLiteral("9223372036854775807"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QString endless = QString(400, u'9') + QStringLiteral(".5");
    Expression::parse(QStringLiteral("1 + ") + endless, &error);
    EXPECT_TRUE(error.contains(QStringLiteral("past the range of decimal numbers")) && error.contains(endless))
        << error.toStdString();
    Expression::parse(QString(300, u'9') + QStringLiteral(".5"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// A sum past the range leaves the report with an error naming it, as an expression past the range does; the command
// line renderer then writes nothing and fails, where it once died of SIGFPE.
TEST(Expression, sumsPastTheRangeStopTheReport) {
    using namespace vartash::report::test;
    const QByteArray json = R"({"name": "sums", "dataset": "rows",
      "page": {"size": "custom", "width": 100, "height": 80, "margins": [5, 5, 5, 5]},
      "bands": {"master": {"height": 5, "items": [{"text": "[amount]", "rect": [0, 0, 40, 5]}]},
                "summary": {"height": 5, "items": [{"text": "[SUM(amount)] [COUNT()]", "rect": [0, 0, 90, 5]}]}}})";
    const auto layout = [&](const QStringList &amounts) {
        ReportData data;
        ReportDataset rows({QStringLiteral("amount")});
        for (const QString &amount : amounts) rows.addRow(QVariantList{amount});
        data.setDataset(QStringLiteral("rows"), rows);
        return layoutReport(templateFromJson(json), data);
    };
    const ReportDocument fits =
        layout({QStringLiteral("9223372036854775807"), QStringLiteral("-1"), QStringLiteral("1")});
    EXPECT_TRUE(fits.errors.isEmpty()) << fits.errors.join(u'\n').toStdString();
    EXPECT_TRUE(fits.dump().contains(QStringLiteral("9223372036854775807 3"))) << fits.dump().toStdString();

    // Only the sum's result is held to the range, whatever order the rows come in.
    const struct {
        QStringList rows;
        QString printed;
    } passing[] = {
        {{u"9223372036854775807"_s, u"1"_s, u"-5"_s}, u"9223372036854775803 3"_s},
        {{u"5000000000000000000"_s, u"5000000000000000000"_s, u"-5000000000000000000"_s}, u"5000000000000000000 3"_s},
        {{u"5000000000000000000"_s, u"-5000000000000000000"_s, u"5000000000000000000"_s}, u"5000000000000000000 3"_s},
    };
    for (const auto &c : passing) {
        const ReportDocument document = layout(c.rows);
        EXPECT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
        EXPECT_TRUE(document.dump().contains(c.printed)) << document.dump().toStdString();
    }

    const ReportDocument past =
        layout({QStringLiteral("9223372036854775807"), QStringLiteral("-5"), QStringLiteral("6")});
    EXPECT_EQ(past.errors, QStringList{outOfRangeMessage(QStringLiteral("SUM"), QStringLiteral("SUM(amount)"))});
    EXPECT_TRUE(past.dump().contains(u"\" 3\""_s)) << past.dump().toStdString(); // no sum, the count stands

    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("quotient.json"));
    QFile file(templatePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"name": "quotient", "bands": {"summary": {"height": 5, "items": [
      {"text": "[(-9223372036854775807-1) div -1]", "rect": [0, 0, 90, 5]}]}}})");
    file.close();
    QProcess render;
    render.start(QStringLiteral(VARTASH_REPORT_RENDER),
                 {QStringLiteral("--template"), templatePath, QStringLiteral("--output"),
                  dir.filePath(QStringLiteral("out.pdf"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(render.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(render.readAllStandardError())
                    .contains(outOfRangeMessage(QStringLiteral("-9223372036854775808 div -1"),
                                                QStringLiteral("(-9223372036854775807-1) div -1"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

// Each aggregate is held to its own result: two amounts of 5,000,000,000,000,000,000 have a smallest, a largest, a
// count and a mean, though their sum is past the range; only a SUM of them stops the report.
TEST(Expression, aggregatesFailOnlyOnTheirOwnResult) {
    const auto layout = [](const QString &summary) {
        const QVariantList amount{qint64(5'000'000'000'000'000'000)};
        return layOutSummary(summary, {QStringLiteral("amount")}, {amount, amount});
    };
    const ReportDocument others =
        layout(QStringLiteral("[MIN(amount)] [MAX(amount)] [COUNT()] [AVG(amount)] [MAX(amount, 'running')]"));
    EXPECT_TRUE(others.errors.isEmpty()) << others.errors.join(u'\n').toStdString();
    EXPECT_TRUE(others.dump().contains(
        QStringLiteral("5000000000000000000 5000000000000000000 2 5000000000000000000 5000000000000000000")))
        << others.dump().toStdString();

    const ReportDocument sum = layout(QStringLiteral("[MIN(amount)] [SUM(amount)]"));
    EXPECT_EQ(sum.errors, QStringList{outOfRangeMessage(QStringLiteral("SUM"), QStringLiteral("SUM(amount)"))});
}

// MIN and MAX compare whole numbers exactly, in either order of the rows: 2^53 and 2^53 + 1 are one double. A text
// past 64 bits leaves every aggregate but COUNT without a value, named; shown alone it prints as its text.
TEST(Expression, aggregatesReadEveryWholeNumberExactly) {
    using namespace vartash::report::test;
    const auto layout = [](const QString &summary, const QVariantList &amounts) {
        const QByteArray json = QStringLiteral(R"({"name": "exact", "dataset": "rows",
          "page": {"size": "custom", "width": 200, "height": 80, "margins": [5, 5, 5, 5]},
          "bands": {"master": {"height": 5, "items": [{"text": "[amount]", "rect": [0, 0, 60, 5],
                                                       "format": "###,###"}]},
                    "summary": {"height": 5, "items": [{"text": "%1", "rect": [0, 0, 190, 5]}]}}})")
                                    .arg(summary)
                                    .toUtf8();
        ReportData data;
        ReportDataset rows({QStringLiteral("amount")});
        for (const QVariant &amount : amounts) rows.addRow(QVariantList{amount});
        data.setDataset(QStringLiteral("rows"), rows);
        return layoutReport(templateFromJson(json), data);
    };
    const QVariant lower = qint64(9007199254740992), upper = qint64(9007199254740993);
    for (const QVariantList &rows : {QVariantList{lower, upper}, QVariantList{upper, lower}}) {
        const ReportDocument d = layout(u"[MIN(amount)] [MAX(amount)]"_s, rows);
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join(u'\n').toStdString();
        EXPECT_TRUE(d.dump().contains(u"\"9007199254740992 9007199254740993\""_s)) << d.dump().toStdString();
    }
    // A decimal beside a whole number.
    const ReportDocument mixed = layout(u"[MIN(amount)] [MAX(amount)]"_s, {upper, 9007199254740992.0, qint64(-1)});
    EXPECT_TRUE(mixed.dump().contains(u"\"-1 9007199254740993\""_s)) << mixed.dump().toStdString();

    const QVariantList past = {qint64(5), u"9223372036854775808"_s, qint64(7)};
    for (const char *function : {"SUM", "MIN", "MAX", "AVG"}) {
        const QString text = u"%1(amount)"_s.arg(QLatin1String(function));
        const ReportDocument d = layout(u"[%1] [COUNT()]"_s.arg(text), past);
        EXPECT_EQ(d.errors,
                  QStringList{outOfRangeMessage(u"%1(9223372036854775808)"_s.arg(QLatin1String(function)), text)});
        EXPECT_TRUE(d.dump().contains(u"\" 3\""_s)) << function;
        EXPECT_TRUE(d.dump().contains(u"\"9223372036854775808\""_s)) << "shown as stored";
    }
}

// The mean of whole numbers is their exact quotient, from a sum in 128 bits: a double printed 2^53 + 1 as 2^53 and
// the mean of two largest amounts as 2^63.
TEST(Expression, averagesOfWholeNumbersAreExact) {
    using namespace vartash::report::test;
    const ReportTemplate averages = templateFromJson(R"({"name": "averages", "dataset": "rows",
      "page": {"size": "custom", "width": 200, "height": 80, "margins": [5, 5, 5, 5]},
      "bands": {"summary": {"height": 5, "items": [
        {"text": "[AVG(amount)]", "rect": [100, 0, 90, 5]},
        {"text": "[AVG(amount)]", "rect": [0, 0, 90, 5], "format": "#,.##"}]}}})");
    constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
    const struct {
        QVariantList amounts;
        QStringList shown; // plain, then with "#,.##"
    } cases[] = {
        {{qint64(9007199254740993)}, {u"9007199254740993"_s, u"9,007,199,254,740,993"_s}},
        {{kMax, kMax}, {u"9223372036854775807"_s, u"9,223,372,036,854,775,807"_s}},
        {{qint64(5e18), qint64(5e18), qint64(-5e18)}, {u"1666666666666666667"_s, u"1,666,666,666,666,666,666/67"_s}},
        {{qint64(-5e18), qint64(-5e18), qint64(5e18)}, {u"-1666666666666666667"_s, u"-1,666,666,666,666,666,666/67"_s}},
        {{kMin, kMin + 1}, {u"-9223372036854775807.5"_s, u"-9,223,372,036,854,775,807/5"_s}},
        {{kMin, kMin}, {u"-9223372036854775808"_s, u"-9,223,372,036,854,775,808"_s}},
        {{qint64(1), qint64(2), qint64(2), qint64(2)}, {u"1.75"_s, u"1/75"_s}},
        {{qint64(2), qint64(2), qint64(1)}, {u"1.66666666666667"_s, u"1/67"_s}},
    };
    for (const auto &c : cases) {
        ReportData data;
        ReportDataset rows({QStringLiteral("amount")});
        for (const QVariant &amount : c.amounts) rows.addRow(QVariantList{amount});
        data.setDataset(QStringLiteral("rows"), rows);
        const ReportDocument d = layoutReport(averages, data);
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join(u'\n').toStdString();
        EXPECT_EQ(texts(d, 0, BandKind::Summary).join(u" | ").toStdString(), c.shown.join(u" | ").toStdString());
    }
}

// Sums and means of quotients are exact, as the quotients are: a double summed two shares of 18 digits as
// 666,666,666,666,666,624. One whose terms pass what is kept exactly, or whose figure passes 64 bits, is refused as a
// SUM of whole numbers past the range is.
TEST(Expression, sumsAndMeansOfQuotientsAreExact) {
    using namespace vartash::report::test;
    const auto layout = [](const QString &summary, const QVector<std::pair<qint64, qint64>> &shares) {
        QVector<QVariantList> rows;
        for (const auto &[n, d] : shares) rows.append(QVariantList{n, d});
        return layOutSummary(summary, {QStringLiteral("n"), QStringLiteral("d")}, rows);
    };
    const ReportDocument shares = layout(u"[FORMAT(SUM(n / d), '#,.##')] [FORMAT(AVG(n / d), '#,.##')] [SUM(n / d)]"_s,
                                         {{999'999'999'999'999'998, 3}, {999'999'999'999'999'998, 3}, {1, 4}});
    EXPECT_TRUE(shares.errors.isEmpty()) << shares.errors.join(u'\n').toStdString();
    EXPECT_EQ(texts(shares, 0, BandKind::Summary).join(u" | ").toStdString(),
              "666,666,666,666,666,665/58 222,222,222,222,222,221/86 666666666666666666");

    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct {
        const char *function;
        QVector<std::pair<qint64, qint64>> shares;
    } refused[] = {
        {"SUM", {{1, 9223372036854775783}, {1, 9223372036854775643}}},
        {"AVG", {{1, 9223372036854775783}, {1, 9223372036854775643}}},
        {"SUM", {{kMax, 2}, {kMax, 2}, {kMax, 2}}},
    };
    for (const auto &c : refused) {
        const QString text = u"%1(n / d)"_s.arg(QLatin1String(c.function));
        const ReportDocument d = layout(u"[%1] [COUNT()]"_s.arg(text), c.shares);
        const bool termsPast = c.shares.first().second != 2; // two 19-digit denominators: a sum no quotient keeps
        EXPECT_EQ(d.errors, QStringList{termsPast ? quotientTermsPastMessage(QLatin1String(c.function), text)
                                                  : outOfRangeMessage(QLatin1String(c.function), text)})
            << c.function;
    }
}

// A decimal past the range of a double (an endless literal, a product of two vast fields) stops the renderer with
// the expression named, as a whole number past 64 bits does, where it once printed an empty cell and succeeded.
TEST(Expression, endlessDecimalsStopTheRenderer) {
    QTemporaryDir dir;
    const QString dataPath = dir.filePath(QStringLiteral("data.json"));
    QFile data(dataPath);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(R"({"datasets": {"rows": {"columns": ["a", "b", "c"],
                                         "rows": [[1e300, 1e300, 1e308], [1e300, 1e300, 1e308]]}}})");
    data.close();
    const QString endless = QString(400, u'9') + QStringLiteral(".5");
    struct Case {
        QString expression;
        QString message;
    };
    for (const Case &c :
         {Case{QStringLiteral("a * b"),
               decimalOutOfRangeMessage(QStringLiteral("1e+300 * 1e+300"), QStringLiteral("a * b"))},
          Case{QStringLiteral("SUM(c)"), decimalOutOfRangeMessage(QStringLiteral("SUM"), QStringLiteral("SUM(c)"))},
          Case{endless, QStringLiteral("past the range of decimal numbers")}}) {
        const QString templatePath = dir.filePath(QStringLiteral("endless.json"));
        QFile file(templatePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"name": "endless", "dataset": "rows", "bands": {"summary": {"height": 5,
          "items": [{"text": "[%1]", "rect": [0, 0, 90, 5]}]}}})")
                       .arg(c.expression)
                       .toUtf8());
        file.close();
        const QString output = dir.filePath(QStringLiteral("out.pdf"));
        QFile::remove(output);
        QProcess render;
        render.start(QStringLiteral(VARTASH_REPORT_RENDER),
                     {QStringLiteral("--template"), templatePath, QStringLiteral("--data"), dataPath,
                      QStringLiteral("--output"), output});
        ASSERT_TRUE(render.waitForFinished(60000));
        EXPECT_EQ(render.exitCode(), 1) << c.expression.left(40).toStdString();
        const QString stderrText = QString::fromUtf8(render.readAllStandardError());
        EXPECT_TRUE(stderrText.contains(c.message)) << stderrText.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
}

// The command-line renderer reads a data file's whole numbers as the program reads its database: exactly within the
// 64-bit range (it once printed 12345678901234567 as 12,345,678,901,234,568), as the text of their digits past it;
// texts that hold such digits stay as written.
TEST(ReportData, theRendererReadsWholeNumbersExactly) {
    QTemporaryDir dir;
    const QString dataPath = dir.filePath(QStringLiteral("data.json"));
    QFile data(dataPath);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(R"({"parameters": {"title": "\"99999999999999999999\" -12345678901234567"},
      "datasets": {"rows": {"columns": ["amount"], "rows": [[12345678901234567], [-9223372036854775808],
        [9223372036854775807], [99999999999999999999], [2.5], [1.25e2], [-0]]}}})");
    data.close();
    const QString templatePath = dir.filePath(QStringLiteral("amounts.json"));
    QFile file(templatePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"name": "amounts", "dataset": "rows",
      "page": {"size": "custom", "width": 200, "height": 200, "margins": [5, 5, 5, 5]},
      "bands": {"reportTitle": {"height": 5, "items": [{"text": "[$title]", "rect": [0, 0, 190, 5]}]},
                "master": {"height": 5, "items": [{"text": "[amount]", "rect": [0, 0, 190, 5],
                                                   "format": "#,.##"}]}}})");
    file.close();
    QProcess render;
    render.start(QStringLiteral(VARTASH_REPORT_RENDER), {QStringLiteral("--template"), templatePath,
                                                         QStringLiteral("--data"), dataPath, QStringLiteral("--dump")});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    QStringList shown;
    for (const QString &line : QString::fromUtf8(render.readAllStandardOutput()).split(u'\n')) {
        const qsizetype quote = line.indexOf(u'"');
        if (line.contains(u" text ") && quote >= 0) shown << line.mid(quote);
    }
    EXPECT_EQ(shown.join(u'\n').toStdString(),
              (QStringList{uR"(""99999999999999999999" -12345678901234567")"_s, uR"("12,345,678,901,234,567")"_s,
                           uR"("-9,223,372,036,854,775,808")"_s, uR"("9,223,372,036,854,775,807")"_s,
                           uR"("99999999999999999999")"_s, uR"("2/5")"_s, uR"("125")"_s, uR"("")"_s})
                  .join(u'\n')
                  .toStdString());
}

// Texts that read as whole numbers past the 64-bit range are told apart from every other text.
TEST(ReportValue, wholeNumbersPastTheRangeAreNoNumber) {
    for (const char *past :
         {"9223372036854775808", "-9223372036854775809", " 99999999999999999999 ", "+9223372036854775808"}) {
        const QVariant v = QString::fromLatin1(past);
        EXPECT_TRUE(isOutOfRangeWhole(v)) << past;
        EXPECT_FALSE(isNumeric(v)) << past;
        EXPECT_FALSE(toNumber(v).isValid()) << past;
    }
    const struct {
        const char *text;
        QVariant number;
    } within[] = {{"9223372036854775807", qint64(9223372036854775807)},
                  {"-9223372036854775808", qint64(std::numeric_limits<qint64>::min())},
                  {"+5", qint64(5)},
                  {"0009223372036854775807", qint64(9223372036854775807)},
                  {"12.5", 12.5},
                  {"12x", qint64(0)},
                  {"", qint64(0)}};
    for (const auto &c : within) {
        const QVariant v = QString::fromLatin1(c.text);
        EXPECT_FALSE(isOutOfRangeWhole(v)) << c.text;
        EXPECT_EQ(toNumber(v), c.number) << c.text;
    }
    EXPECT_FALSE(isOutOfRangeWhole(QVariant(1e20)));
}

// Each part of a chain of products and divisions is worked out once: worked out again at each division, a chain of
// twenty read its fields a million times, and each further link doubled that.
TEST(Expression, chainsOfProductsAndDivisionsReadEachFieldOnce) {
    class CountingContext : public MapContext {
    public:
        QVariant identifier(const QString &qualifier, const QString &name) const override {
            ++reads;
            return MapContext::identifier(qualifier, name);
        }
        mutable int reads = 0;
    };
    for (const char *link : {" * 3 / takhsis", " * 3 div takhsis", " * big mod takhsis", " * big / takhsis"}) {
        const QString text = QStringLiteral("a") + QString::fromLatin1(link).repeated(20);
        QString error;
        const Expression e = Expression::parse(text, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CountingContext ctx;
        ctx.fields = context().fields;
        e.evaluate(ctx);
        EXPECT_LE(ctx.reads, 21 * 2) << link;
    }
}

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
