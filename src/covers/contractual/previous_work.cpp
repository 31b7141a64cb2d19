/*
 * Decides which set of earlier work is to be summed for a statement type. The sets are built once,
 * each joining a caption to a rule over codes by position in two parallel lists. A statement type
 * is matched against the titles of the dispatcher rows, each of which names a set by number; when
 * several rows match, the last one decides. Before that, setToSum tests the source of the first
 * line and gives no set if the test fails.
 */
#include "covers/contractual/previous_work.h"

#include "common/fixed_title.h"

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

CodeRule numbers(std::initializer_list<double> codes, std::initializer_list<CodeSet> more = {}) {
    CodeRule rule;
    for (double c : codes) rule.add(CodeSet::single(c), 0, +1);
    for (const CodeSet &s : more) rule.add(s, 0, +1);
    return rule;
}

// Text codes "<base>.<k>" for each base: the sub-codes of supplement k.
CodeRule supplementTexts(std::initializer_list<int> bases, int k) {
    // For bases 101 and 102 with k = 3 this adds the text codes "101.3" and "102.3".
    CodeRule rule;
    for (int b : bases) rule.add(CodeSet::textCode(u"%1.%2"_s.arg(b).arg(k)), 0, +1);
    return rule;
}

CodeRule texts(std::initializer_list<const char *> codes) {
    CodeRule rule;
    for (const char *c : codes) rule.add(CodeSet::textCode(QString::fromLatin1(c)), 0, +1);
    return rule;
}

QList<CodeRule> buildRules() {
    // The order of these lines is part of the data: a rule's position picks its caption. A rule
    // inserted in the middle moves all later ones and needs a caption at the same place.
    QList<CodeRule> r;
    r << numbers({1, 2, 40});                                                        // work
    r << numbers({3, 4, 11, 41});                                                    // adjustment
    r << numbers({42}, {CodeSet::open(4, 7)});                                       // material difference
    r << numbers({10, 45});                                                          // loss and damage
    r << numbers({170, 171, 172});                                                   // subsidy compensation
    r << numbers({173, 174, 178});                                                   // currency compensation
    r << numbers({81, 134}, {CodeSet::open(70, 72)});                                // previous contractor: work
    r << numbers({78, 82, 87}, {CodeSet::closedOpen(72, 74)});                       // ... adjustment
    r << numbers({74, 83});                                                          // ... material difference
    r << numbers({77, 86});                                                          // ... loss and damage
    // Takes positions 10 to 16, counted from 0; k = 3 lands on 12 with 101.3, 102.3, 115.3 and
    // 131.3. The seven adjustment rules follow as a block at 17 to 23, not alternating with these.
    for (int k = 1; k <= 7; ++k) r << supplementTexts({101, 102, 115, 131}, k);      // supplement k: work
    for (int k = 1; k <= 7; ++k) r << supplementTexts({103, 104, 116, 121, 132}, k); // supplement k: adjustment
    r << texts({"105.1", "106.1", "117.1", "133.1"}); // supplement 1: material difference
    r << texts({"105.2", "106.2", "117.2"});
    r << texts({"105.3", "106.3", "117.3"});
    r << supplementTexts({109, 119}, 1); // supplement k: loss and damage
    r << supplementTexts({109, 119}, 2);
    r << texts({"139", "150"}); // previous contractor of a supplement
    r << texts({"140", "151"});
    r << texts({"141", "152"});
    r << texts({"142"});
    r << texts({"143"});
    r << texts({"144"});
    return r;
}

} // namespace

const QList<PreviousWorkSet> &previousWorkSets() {
    static const QList<PreviousWorkSet> sets = [] {
        const QList<CodeRule> rules = buildRules();
        const QStringList captions = previousWorkCaptions();
        // Q_ASSERT does nothing in a release build, where a caption list that is too short would
        // be read past its end below. Both lists must therefore change together.
        Q_ASSERT(rules.size() == captions.size());
        QList<PreviousWorkSet> s;
        for (int i = 0; i < rules.size(); ++i) s << PreviousWorkSet{captions[i], rules[i]};
        return s;
    }();
    return sets;
}

QList<int> PreviousWork::setsFor(const QString &statementType) {
    QList<int> sets;
    // Goes through all rows without stopping at the first match, so the result keeps the row order
    // and may name a set twice.
    for (const DispatcherRow &row : dispatcherRows())
        if (isOneOfTitles(statementType, row.texts)) // typed into the box, or copied: matched as a title
            sets << row.set;
    return sets;
}

std::optional<int> PreviousWork::resultingSet(const QString &statementType) {
    const QList<int> sets = setsFor(statementType);
    if (sets.isEmpty()) return std::nullopt;
    // The last match wins: matches 4 and then 9 give 9. The check above is needed because last()
    // must not be called on an empty list.
    return sets.last();
}

bool PreviousWork::sourceGuardHolds(const QString &firstLineSource) {
    // Compares as text, not as numbers. An empty text and "0" fail, "5" passes, "00" passes
    // because it is longer, and "-1" fails because the minus sign sorts before the digit 0.
    return QString::compare(firstLineSource, u"0"_s, Qt::CaseSensitive) > 0;
}

std::optional<int> PreviousWork::setToSum(const QString &statementType, const QString &firstLineSource) {
    // The guard comes first, so a failing source gives no set even when the statement type matches
    // a row.
    if (!sourceGuardHolds(firstLineSource)) return std::nullopt;
    return resultingSet(statementType);
}

} // namespace vartash::covers
