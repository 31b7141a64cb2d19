#pragma once
// Classification of lines by heading code: a rule is data (sets, categories, signs) that screens copy and amend.
#include "heading_code.h"
#include "money_arithmetic.h"
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace vartash {

// A set of heading codes: one code, a range with open or closed bounds, or a code compared as text.
struct CodeSet {
    enum class Kind { Single, Range, Text };
    enum class Bound { Open, Closed };

    Kind kind = Kind::Single;
    double low = 0;  // Single: the code; Range: lower bound
    double high = 0; // Range: upper bound
    Bound lowBound = Bound::Closed;
    Bound highBound = Bound::Closed;
    QString text; // Text: the code's text

    static CodeSet single(double code);
    static CodeSet range(double low, Bound lowBound, double high, Bound highBound);
    static CodeSet closed(double low, double high) { return range(low, Bound::Closed, high, Bound::Closed); }
    static CodeSet open(double low, double high) { return range(low, Bound::Open, high, Bound::Open); }
    static CodeSet closedOpen(double low, double high) { return range(low, Bound::Closed, high, Bound::Open); }
    static CodeSet openClosed(double low, double high) { return range(low, Bound::Open, high, Bound::Closed); }
    static CodeSet textCode(const QString &text);

    bool contains(const HeadingCode &code) const;
    bool operator==(const CodeSet &) const = default;
};

// One line of a rule: a line whose code is in `set` adds (sign +1) or subtracts (sign -1) its amount in `category`.
struct RuleEntry {
    CodeSet set;
    int category = 0;
    int sign = +1;
    bool operator==(const RuleEntry &) const = default;
};

// A change to a rule, so that screens state their differences from a base rule as data.
struct RuleAmendment {
    enum class Op {
        Remove,       // drop the entries whose set equals `set`
        ReplaceSet,   // entries whose set equals `set` take `replacement`, keeping category and sign
        Recategorise, // entries whose set equals `set` move to `category`, keeping their sign
        Add           // append (replacement, category, sign)
    };
    Op op = Op::Remove;
    CodeSet set;
    CodeSet replacement;
    int category = 0;
    int sign = +1;

    static RuleAmendment remove(const CodeSet &set) { return {Op::Remove, set, {}, 0, +1}; }
    static RuleAmendment replaceSet(const CodeSet &set, const CodeSet &by) { return {Op::ReplaceSet, set, by, 0, +1}; }
    static RuleAmendment recategorise(const CodeSet &set, int category) {
        return {Op::Recategorise, set, {}, category, +1};
    }
    static RuleAmendment add(const CodeSet &set, int category, int sign) { return {Op::Add, {}, set, category, sign}; }
};

class CodeRule {
public:
    CodeRule() = default;
    explicit CodeRule(QList<RuleEntry> entries) : entries_(std::move(entries)) {}

    CodeRule &add(const CodeSet &set, int category, int sign);
    CodeRule &amend(const RuleAmendment &amendment);
    CodeRule &amend(const QList<RuleAmendment> &amendments);
    // A copy with the amendments applied; the rule itself is unchanged.
    CodeRule amended(const QList<RuleAmendment> &amendments) const;

    const QList<RuleEntry> &entries() const { return entries_; }
    // One more than the largest category used (the size an accumulator needs).
    int categoryCount() const;

    // Calls f(category, sign) for every entry whose set holds the code; a line may count in several entries.
    template <class F> void forEachMatch(const HeadingCode &code, F &&f) const {
        for (const RuleEntry &e : entries_)
            if (e.set.contains(code)) f(e.category, e.sign);
    }

private:
    QList<RuleEntry> entries_;
};

// Sums many lines under one rule in one pass.
class CodeAccumulator {
public:
    explicit CodeAccumulator(CodeRule rule, int categoryCount = 0);

    void add(const HeadingCode &code, qint64 amount);
    // Reads a line as the database gives it: `cod` as a floating value (null reads 0) and `mablag` as an amount.
    void addLine(const QVariant &cod, const QVariant &mablag);
    // Adds another accumulator's sums (same categories), e.g. to total groups.
    void merge(const CodeAccumulator &other);
    void reset();

    // A category's sum, added in 128 bits: nullopt when it passes 64 bits.
    std::optional<qint64> checkedSum(int category) const;
    // The same, past 64 bits the end of the range it passed (never a wrapped figure).
    qint64 sum(int category) const;
    const CodeRule &rule() const { return rule_; }

private:
    CodeRule rule_;
    std::vector<WideAmount> sums_;
};

} // namespace vartash
