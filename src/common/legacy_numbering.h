#pragma once
// The legacy heading numbering (codes 1 to 35): petty cash 13 - 14, prepayment 5 - 6, on-account 9 - 10 and
// definite expense over a fixed list that also holds the settled codes 6, 10 and 14.
//
// Categories are those of the paid-amount rule (PettyCash .. DefiniteExpense), so figures read as PaidAmounts. The
// total paid is the sum of the four categories: the settled codes 6, 10 and 14 leave their advance category and enter
// definite expense, so they cancel out of it. Under a date window petty cash counts every line whatever its date,
// while code 14's part of definite expense counts only inside the window (legacyUndatedCategories).
//
// With the absorption engine: Measure m = Measure::codes(legacyNumberingRule()); m.categoryCount = PaidCategoryCount;
// m.ignoringDateWindow(legacyUndatedCategories()); then read the four categories (figures.paid()) and take
// PaidAmounts::jam_pardakht(), not the measure's once-per-line total, which would not let 6, 10 and 14 cancel.
#include "code_set.h"
#include "paid_amount_rule.h"

#include <QList>

namespace vartash {

enum class LegacyVariant {
    Plain,     // the codes 1 to 35 only
    NewerTwos, // 170, 171, 173 and 178 also count like code 2 (in definite expense)
};

// How a line's code is compared with the rule's codes: as a number, or through its text ("1", "170").
enum class LegacyMatch { Number, Text };

// The definite-expense codes of the plain numbering, in order.
const QList<int> &legacyDefiniteExpenseCodes();
// The newer codes the NewerTwos variant counts like code 2.
const QList<int> &legacyNewerTwoCodes();

CodeRule legacyNumberingRule(LegacyVariant variant = LegacyVariant::Plain, LegacyMatch match = LegacyMatch::Number);

// The categories that count whatever the date window: petty cash.
QList<int> legacyUndatedCategories();

// Sums lines one by one under the legacy numbering, with the date window rule above.
class LegacyPaidAccumulator {
public:
    explicit LegacyPaidAccumulator(LegacyVariant variant = LegacyVariant::Plain,
                                   LegacyMatch match = LegacyMatch::Number);

    // `insideWindow` is false for a line dated outside an applied date window.
    void add(const HeadingCode &code, qint64 amount, bool insideWindow = true);
    void add(double code, qint64 amount, bool insideWindow = true) { add(HeadingCode(code), amount, insideWindow); }
    void reset();

    // The four categories; jam_pardakht() is their sum.
    PaidAmounts result() const;

private:
    CodeRule rule_;
    WideAmount sums_[PaidCategoryCount] = {}; // in 128 bits; past 64 bits a result holds the end of the range
};

// The four categories read from per-category sums (e.g. an engine measure built on legacyNumberingRule).
PaidAmounts legacyPaidFromCategories(qint64 t_p, qint64 p_p, qint64 a_h, qint64 h_g);

} // namespace vartash
