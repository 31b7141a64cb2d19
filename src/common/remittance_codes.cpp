/*
 * Builds two code rules, each once on first use, and hands them out by reference. The
 * previous-work rule spreads codes over four categories, while the VAT rule puts every gap between
 * excluded codes in category 0, so isVatCode() needs only to see whether an entry matches.
 */
#include "remittance_codes.h"

namespace vartash {

namespace {

using S = CodeSet;

// The sub-codes of n: n < code < n + 1.
S subCodes(double n) {
    return S::open(n, n + 1);
}

CodeRule buildPreviousWorkRule() {
    CodeRule rule;
    for (double c : {1.0, 2.0, 40.0, 70.0, 71.0, 81.0, 153.0}) rule.add(S::single(c), StatementWork, +1);
    // 101 spans two whole numbers, 101 <= code < 103; the other starts span one, so 115 takes
    // 115.9 but not 116.
    for (double low : {101.0, 115.0, 131.0, 134.0, 139.0, 142.0})
        rule.add(S::closedOpen(low, low == 101.0 ? 103.0 : low + 1), StatementWork, +1);

    for (double c : {3.0, 4.0, 5.0, 41.0, 72.0, 73.0, 82.0}) rule.add(S::single(c), AdjustmentWork, +1);
    rule.add(S::closedOpen(135, 136), AdjustmentWork, +1);
    for (double n : {103.0, 104.0, 116.0, 132.0, 140.0, 143.0}) rule.add(subCodes(n), AdjustmentWork, +1);

    for (double c : {42.0, 83.0}) rule.add(S::single(c), MaterialDifferenceWork, +1);
    // The ends stay out: 4 counts only as an adjustment, while 6 counts only here.
    rule.add(S::open(4, 7), MaterialDifferenceWork, +1);
    for (double n : {117.0, 133.0, 136.0, 141.0, 144.0}) rule.add(subCodes(n), MaterialDifferenceWork, +1);

    for (double c : {170.0, 171.0, 172.0}) rule.add(S::single(c), SubsidyWork, +1);
    return rule;
}

CodeRule buildVatRule() {
    // 160 <= code < 169 except 161, 161.1, 162.1 .. 162.8, 163, 163.1, 164, 165 and 166: the open gaps between them.
    const QList<double> excluded = {161,   161.1, 162.1, 162.2, 162.3, 162.4, 162.5, 162.6,
                                    162.7, 162.8, 163,   163.1, 164,   165,   166};
    CodeRule rule;
    rule.add(S::closedOpen(160, excluded.first()), 0, +1);
    // Takes the gap between neighbours, so the list must stay ascending: 161 and 161.1 give 161 <
    // code < 161.1, leaving both out.
    for (int i = 0; i + 1 < excluded.size(); ++i) rule.add(S::open(excluded[i], excluded[i + 1]), 0, +1);
    rule.add(S::open(excluded.last(), 169), 0, +1);
    return rule;
}

} // namespace

const CodeRule &previousWorkRule() {
    static const CodeRule rule = buildPreviousWorkRule();
    return rule;
}

const CodeRule &vatCodeRule() {
    static const CodeRule rule = buildVatRule();
    return rule;
}

bool isVatCode(const HeadingCode &code) {
    bool found = false;
    vatCodeRule().forEachMatch(code, [&found](int, int) { found = true; });
    return found;
}

} // namespace vartash
