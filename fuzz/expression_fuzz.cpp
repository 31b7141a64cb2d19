// libFuzzer target for the report expression language: any text is parsed as a template's expression would be and,
// when it parses, evaluated over fields, parameters and sums that hold the awkward values (the ends of the 64-bit
// range, texts that read as numbers or not, doubles past every whole number, a quotient, nothing). Besides what the sanitizers
// catch, it stops on a broken promise of the evaluator: an error told means an empty value, and the message names
// the expression.
#include "report/display_format.h"
#include "report/expression.h"
#include "report/quotient.h"
#include "report/report_value.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace vartash::report;

namespace {

QVariant awkward(size_t which) {
    switch (which % 15) {
    case 0:
        return QVariant(std::numeric_limits<qint64>::min());
    case 1:
        return QVariant(std::numeric_limits<qint64>::max());
    case 2:
        return QVariant(qint64(-1));
    case 3:
        return QVariant(qint64(0));
    case 4:
        return QVariant(qint64(9000000000000000000));
    case 5:
        return QStringLiteral("-9223372036854775808");
    case 6:
        return QStringLiteral("99999999999999999999");
    case 7:
        return QStringLiteral("12x");
    case 8:
        return QStringLiteral("كليه فصول");
    case 9:
        return QVariant(1e300);
    case 10:
        return QVariant(-0.5);
    case 11:
        return QVariant(true);
    case 12:
        return QStringLiteral("1,000");
    case 13: // an average of whole numbers
        return quotientValue(*Quotient::of(-1000000000000000001, 3));
    default:
        return QVariant();
    }
}

class AwkwardContext : public EvalContext {
public:
    QVariant identifier(const QString &qualifier, const QString &name) const override {
        return awkward(qHash(qualifier) ^ qHash(name));
    }
    QVariant parameter(const QString &name) const override { return awkward(qHash(name) >> 3); }
    QVariant aggregate(int id) const override { return awkward(size_t(id) * 5); }
    void evaluationFailed(const QString &message) const override {
        ++failures;
        last = message;
    }
    mutable int failures = 0;
    mutable QString last;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 4096) return 0; // templates hold short expressions; longer inputs only slow the search
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QVector<AggregateInfo> aggregates;
    const ParseScope scopes[] = {
        ParseScope{},
        ParseScope{&aggregates, AggregateScope::Group, 1, {QStringLiteral("source"), QStringLiteral("plan")}},
    };
    for (const ParseScope &scope : scopes) {
        QString error;
        const Expression expression = Expression::parse(text, &error, scope);
        if (!error.isEmpty() || expression.isNull()) continue;
        AwkwardContext context;
        const QVariant value = expression.evaluate(context);
        (void)toText(value);
        (void)formatNumber(value, QStringLiteral("#,.00"));
        if (context.failures > 1) abort();                                  // told once per evaluation
        if (context.failures == 1 && value.isValid()) abort();              // a failed value is empty
        if (context.failures == 1 && !context.last.contains(text)) abort(); // and names the expression
        for (const AggregateInfo &info : aggregates) {
            if (!info.argument) continue;
            AwkwardContext sums;
            const QVariant v = evaluateNode(*info.argument, sums, info.source);
            if (sums.failures > 1 || (sums.failures == 1 && v.isValid())) abort();
        }
    }
    return 0;
}
