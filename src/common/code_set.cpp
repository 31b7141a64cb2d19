/*
 * Sorts coded amounts into numbered categories and totals them. A CodeSet decides whether a
 * heading code belongs, a CodeRule lists sets with a category and sign, and a CodeAccumulator adds
 * amounts to the categories its rule reports. The accumulator holds its own copy of the rule, so
 * amend a rule before handing it over.
 */
#include "code_set.h"

#include "amount.h"

#include <algorithm>

namespace vartash {

CodeSet CodeSet::single(double code) {
    CodeSet s;
    s.kind = Kind::Single;
    s.low = s.high = code;
    return s;
}

CodeSet CodeSet::range(double low, Bound lowBound, double high, Bound highBound) {
    CodeSet s;
    s.kind = Kind::Range;
    s.low = low;
    s.high = high;
    s.lowBound = lowBound;
    s.highBound = highBound;
    return s;
}

CodeSet CodeSet::textCode(const QString &text) {
    CodeSet s;
    s.kind = Kind::Text;
    s.text = text;
    return s;
}

// Text sets compare the exact text, the others the numeric value: a range from 100 open to 200
// closed takes 200 but not 100.
bool CodeSet::contains(const HeadingCode &code) const {
    switch (kind) {
    case Kind::Single:
        return code.value == low;
    case Kind::Range: {
        const bool aboveLow = lowBound == Bound::Closed ? code.value >= low : code.value > low;
        const bool belowHigh = highBound == Bound::Closed ? code.value <= high : code.value < high;
        return aboveLow && belowHigh;
    }
    case Kind::Text:
        return code.text == text;
    }
    return false;
}

CodeRule &CodeRule::add(const CodeSet &set, int category, int sign) {
    entries_.append(RuleEntry{set, category, sign});
    return *this;
}

// Remove, ReplaceSet and Recategorise touch every entry whose set equals a.set and change nothing
// when none does; Add takes its set from a.replacement.
CodeRule &CodeRule::amend(const RuleAmendment &a) {
    switch (a.op) {
    case RuleAmendment::Op::Remove:
        entries_.removeIf([&](const RuleEntry &e) { return e.set == a.set; });
        break;
    case RuleAmendment::Op::ReplaceSet:
        for (RuleEntry &e : entries_)
            if (e.set == a.set) e.set = a.replacement;
        break;
    case RuleAmendment::Op::Recategorise:
        for (RuleEntry &e : entries_)
            if (e.set == a.set) e.category = a.category;
        break;
    case RuleAmendment::Op::Add:
        entries_.append(RuleEntry{a.replacement, a.category, a.sign});
        break;
    }
    return *this;
}

// Order matters: each amendment works on the result of those before it.
CodeRule &CodeRule::amend(const QList<RuleAmendment> &amendments) {
    for (const RuleAmendment &a : amendments) amend(a);
    return *this;
}

CodeRule CodeRule::amended(const QList<RuleAmendment> &amendments) const {
    CodeRule copy(*this);
    copy.amend(amendments);
    return copy;
}

// Highest category plus one, not a count of distinct ones: categories 0 and 4 give 5.
int CodeRule::categoryCount() const {
    int count = 0;
    for (const RuleEntry &e : entries_) count = std::max(count, e.category + 1);
    return count;
}

// rule_ must be declared before sums_, whose size is read from it after the move.
CodeAccumulator::CodeAccumulator(CodeRule rule, int categoryCount)
    : rule_(std::move(rule)), sums_(std::size_t(std::max(categoryCount, rule_.categoryCount())), 0) {}

// The amount is widened before negating, because the lowest qint64 has no positive twin in 64
// bits. A negative category adds nothing.
void CodeAccumulator::add(const HeadingCode &code, qint64 amount) {
    rule_.forEachMatch(code, [&](int category, int sign) {
        if (category >= 0) sums_[std::size_t(category)] += sign < 0 ? -WideAmount(amount) : WideAmount(amount);
    });
}

void CodeAccumulator::addLine(const QVariant &cod, const QVariant &mablag) {
    add(HeadingCode::fromVariant(cod), amountFromVariant(mablag));
}

// Sums are matched by category index alone, and this accumulator keeps its own rule.
void CodeAccumulator::merge(const CodeAccumulator &other) {
    if (sums_.size() < other.sums_.size()) sums_.resize(other.sums_.size(), 0);
    for (std::size_t i = 0; i < other.sums_.size(); ++i) sums_[i] += other.sums_[i];
}

void CodeAccumulator::reset() {
    std::fill(sums_.begin(), sums_.end(), 0);
}

// A category outside the sums reads as 0; negatives are tested before the cast, which would turn
// them into huge indexes.
std::optional<qint64> CodeAccumulator::checkedSum(int category) const {
    return AmountSum(category >= 0 && std::size_t(category) < sums_.size() ? sums_[std::size_t(category)] : 0).value();
}

qint64 CodeAccumulator::sum(int category) const {
    return clampedTo64Bits(category >= 0 && std::size_t(category) < sums_.size() ? sums_[std::size_t(category)] : 0);
}

} // namespace vartash
