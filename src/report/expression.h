#pragma once
// The small expression language of template texts, written inside "[...]":
//   field            a column of the current master row (then a parameter, then a system variable)
//   ds.field         a column of dataset ds (current row for the master dataset, else its first row)
//   $name            a parameter handed in by the caller
//   `odd name`       a column whose name has blanks or hyphens
//   Page#, TotalPages#, Line#, PrintDate#, PrintTime#   system variables (also without "#")
//   'text', 12, 3.5, + - * / div mod, = <> < > <= >=, and or not, ( )
// Whole numbers are signed 64-bit: a result past that range is an error naming the expression, never a wrapped or
// approximate figure; so is a decimal past the range of a double (infinite); a quotient over zero is empty. "/" of
// whole numbers, and AVG of them, give an exact quotient (report/quotient.h) whose whole part is held to the same
// range; "a * b / c", "div" and "mod" keep a product past 64 bits in 128 bits, so only their result is held to it.
//   IIF(c, a, b), ABS(x), ROUND(x[, n]), FORMAT(x, 'pattern')
//   SUM(x[, scope]), COUNT([scope]), AVG(x[, scope]), MIN(x[, scope]), MAX(x[, scope])
// with scope 'page', 'group' (or a group's name), 'report' or 'running'; by default a sum in a group
// band runs over its group, in the page header or footer over the page, elsewhere over the report.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace vartash::report {

enum class AggregateScope { Page, Group, Report, Running };

struct ExprNode;
using ExprPtr = std::shared_ptr<ExprNode>;

struct AggregateInfo {
    QString function; // SUM COUNT AVG MIN MAX (upper case)
    ExprPtr argument; // null for COUNT
    AggregateScope scope = AggregateScope::Report;
    int groupLevel = -1; // for Group scope: 0 = outermost group
    QString source;      // the whole expression it sits in, named by error messages
};

class EvalContext {
public:
    virtual ~EvalContext() = default;
    // qualifier is empty for a plain name.
    virtual QVariant identifier(const QString &qualifier, const QString &name) const = 0;
    virtual QVariant parameter(const QString &name) const = 0;
    virtual QVariant aggregate(int id) const = 0;
    // Told when a value cannot be worked out (a whole number past the 64-bit range); that value is then empty.
    virtual void evaluationFailed(const QString &message) const = 0;
};

// Where aggregates found while parsing are registered, with the defaults of the band they sit in.
struct ParseScope {
    QVector<AggregateInfo> *aggregates = nullptr;
    AggregateScope defaultScope = AggregateScope::Report;
    int groupLevel = -1;    // innermost group around the band, -1 when none
    QStringList groupNames; // names of the groups, outermost first
};

class Expression {
public:
    Expression() = default;
    static Expression parse(const QString &text, QString *error, const ParseScope &scope = {});

    bool isNull() const { return !m_root; }
    // The value, or an empty one after telling the context why none could be worked out.
    QVariant evaluate(const EvalContext &context) const;
    const QString &source() const { return m_source; }

private:
    ExprPtr m_root;
    QString m_source;
};

// Evaluates a part of an expression (an aggregate's argument); `source` is the whole expression, for messages.
QVariant evaluateNode(const ExprNode &node, const EvalContext &context, const QString &source);

// The message for a whole-number result past the 64-bit range: `operation` is what was worked out ("-5 div 0",
// "SUM"), `source` the expression it belongs to.
QString outOfRangeMessage(const QString &operation, const QString &source);
// The message for a decimal result past the range of a double (it would be infinite), worded as the one above.
QString decimalOutOfRangeMessage(const QString &operation, const QString &source);

} // namespace vartash::report
