/*
 * Turns one table of row shapes into both the list of analysis rows and the code rule that fills
 * them. On first use built() walks the table in order, gives each set the next category number,
 * and records that number in the row and in the rule entries alike. The accessors for rows, rule,
 * stock category and count all read this one result, so their numbers agree. The two smaller rules
 * at the end are built separately and put everything in category 0.
 */
#include "yearly_analysis_rule.h"

namespace vartash {

namespace {

using B = CodeSet::Bound;

CodeSet n(double code) {
    return CodeSet::single(code);
}
CodeSet t(const char *text) {
    return CodeSet::textCode(QString::fromLatin1(text));
}
// a <= c < b
CodeSet from(double a, double b) {
    return CodeSet::range(a, B::Closed, b, B::Open);
}
// a < c < b
CodeSet inside(double a, double b) {
    // Leaving out both ends keeps neighbouring rows apart: inside(4, 7) takes 5 and 6 for
    // `tafavot_m`, while 4 stays with `tadil` and 7 with `tafavot_h_m`.
    return CodeSet::range(a, B::Open, b, B::Open);
}

// Both lists feed the same category with opposite signs, so its sum is a net figure: in the prior
// set of `pish`, 47 adds and 48 subtracts.
struct Sets {
    QList<CodeSet> plus;
    QList<CodeSet> minus;
};

// The table fills these members by position, so reordering them means reordering every entry.
// `hasPrior` stands last so that entries can leave it out and keep the default.
struct RowShape {
    const char *key;
    const char *prior;
    const char *current;
    const char *total;
    Sets priorSets;
    Sets currentSets;
    // When false, no number is used up for a prior set and the row's priorCategory stays -1, as
    // for `sayer`.
    bool hasPrior = true;
};

// The order of entries fixes the category numbers: `sorat` gets 0 and 1, `tadil` 2 and 3. A row
// inserted in the middle shifts every later number, so callers must take categories from the rows
// and not write them as constants.
QList<RowShape> rowShapes() {
    return {
        {"sorat",
         "sorat_s",
         "sorat_j",
         "sorat_jam",
         {{n(40), n(70), n(81), n(153), from(115, 116), from(131, 132), from(134, 135), from(139, 140), from(142, 143)},
          {}},
         {{n(1), n(2), n(70), n(71), from(101, 103)}, {}}},
        {"tadil",
         "tadil_s",
         "tadil_j",
         "tadil_jam",
         {{n(41), n(82), inside(116, 117), inside(132, 133), from(135, 136), inside(140, 141), inside(143, 144)}, {}},
         {{n(3), n(4), n(72), n(73), inside(103, 104), inside(104, 105)}, {}}},
        {"tafavot_m",
         "tafavot_m_s",
         "tafavot_m_j_",
         "tafavot_sum",
         {{n(42), n(83), inside(117, 118), inside(133, 134), inside(136, 137), inside(141, 142), inside(144, 145)}, {}},
         {{inside(4, 7), inside(105, 107)}, {}}},
        {"tafavot_h_m",
         "tafavot_h_m_s",
         "tafavot_h_m_j",
         "tafavot_h_m_sum",
         {{n(43), n(84), inside(118, 119)}, {}},
         {{n(7), n(8), inside(107, 109)}, {}}},
        {"taligh", "taligh_s", "taligh_j", "taligh_sum", {{n(44), n(85), inside(120, 121)}, {}}, {{n(9), n(76)}, {}}},
        {"zarar",
         "zarar_s",
         "zarar_j",
         "zarar_sum",
         {{n(45), n(86), inside(119, 120)}, {}},
         {{n(10), n(77), inside(109, 110)}, {}}},
        {"shakhes",
         "shakhes_s",
         "shakhes_j",
         "shakhes_sum",
         {{n(46), n(87), inside(121, 122)}, {}},
         {{n(11), n(78)}, {}}},
        {"pish",
         "pish_s",
         "pish_j",
         "pish_sum",
         {{n(47), n(88), t("88.1"), n(124), n(125), n(126), inside(112, 113), inside(137, 138)},
          {n(48), t("48.1"), n(89), t("89.1"), n(94), t("94.1"), t("124.1"), n(127), n(128), n(129), t("155.1"),
           inside(113, 114), inside(138, 139), inside(145, 146)}},
         {{n(12), n(63), n(65), n(66), n(79), inside(110, 111)},
          {n(13), n(67), n(68), n(69), n(80), n(91), n(176), inside(111, 112)}}},
        {"alal", "alal_s", "alal_j", "alal_sum", {{n(49)}, {n(50), t("50.1"), n(146), n(177)}}, {{n(14)}, {n(15)}}},
        {"sayer",
         "",
         "sayer_j",
         "sayer_sum",
         {},
         {{n(18), n(64), from(20, 29), from(54, 63), CodeSet::closed(164, 166)}, {n(19)}},
         false},
        {"hagh_bime",
         "hagh_bime_s",
         "hagh_bime_j",
         "hagh_bime_sum",
         {{n(163), t("163.1"), inside(162, 163)}, {}},
         {{n(53), t("53.1"), inside(114, 115)}, {}}},
        {"vat3", "arzesh_afzode_s", "arzesh_afzode_j", "arzesh_afzode_sum", {{t("160.1")}, {}}, {{n(160)}, {}}},
        {"vat4", "arzesh_afzode_s4", "arzesh_afzode_j4", "arzesh_afzode_sum4", {{t("167.1")}, {}}, {{n(167)}, {}}},
        {"vat5", "arzesh_afzode_s5", "arzesh_afzode_j5", "arzesh_afzode_sum5", {{t("168.1")}, {}}, {{n(168)}, {}}},
        {"vat6", "arzesh_afzode_s6", "arzesh_afzode_j6", "arzesh_afzode_sum6", {{t("169.1")}, {}}, {{n(169)}, {}}},
        {"vat8", "arzesh_afzode_s8", "arzesh_afzode_j8", "arzesh_afzode_sum8", {{t("175.1")}, {}}, {{n(175)}, {}}},
        {"vat9", "arzesh_afzode_s9", "arzesh_afzode_j9", "arzesh_afzode_sum9", {{t("179.1")}, {}}, {{n(179)}, {}}},
        {"hadaf", "hadaf_s", "hadaf_j", "hadaf_jam", {{n(172)}, {}}, {{n(170), n(171)}, {}}},
        {"arz", "arz_s", "arz_j", "arz_jam", {{n(174)}, {}}, {{n(173), n(178)}, {}}},
        {"sod", "sod_s", "sod_j", "sod_jam", {{t("180.1")}, {}}, {{n(180)}, {}}},
    };
}

void addSets(CodeRule &rule, const Sets &sets, int category) {
    for (const CodeSet &s : sets.plus) rule.add(s, category, +1);
    for (const CodeSet &s : sets.minus) rule.add(s, category, -1);
}

struct Built {
    QList<YearlyAnalysisRow> rows;
    CodeRule rule;
    int stock = 0;
};

// The static is filled by the first call and lives on, which lets the accessors return references
// into it.
const Built &built() {
    static const Built b = [] {
        Built out;
        int next = 0;
        for (const RowShape &shape : rowShapes()) {
            YearlyAnalysisRow row;
            row.key = QString::fromLatin1(shape.key);
            row.priorColumn = QString::fromLatin1(shape.prior);
            row.currentColumn = QString::fromLatin1(shape.current);
            row.totalColumn = QString::fromLatin1(shape.total);
            if (shape.hasPrior) {
                row.priorCategory = next++;
                addSets(out.rule, shape.priorSets, row.priorCategory);
            }
            row.currentCategory = next++;
            addSets(out.rule, shape.currentSets, row.currentCategory);
            out.rows << row;
        }
        out.stock = next;
        // Twenty rows, one of them without a prior set, use 39 categories, 0 to 38, so the stock
        // account gets 39. It has no row of its own, so code that walks the rows does not meet it.
        addSets(out.rule, {{n(158)}, {n(159), t("159.1"), n(161), t("161.1")}}, out.stock);
        return out;
    }();
    return b;
}

} // namespace

const QList<YearlyAnalysisRow> &yearlyAnalysisRows() {
    return built().rows;
}

int yearlyAnalysisStockCategory() {
    return built().stock;
}

int yearlyAnalysisCategoryCount() {
    // The stock category is the highest number and counting starts at 0, so 39 makes 40
    // categories. A category added after the stock account would need this changed.
    return built().stock + 1;
}

const CodeRule &yearlyAnalysisRule() {
    return built().rule;
}

const CodeRule &contractStatementRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        // These sets must not overlap, since a line adds once for each set it passes. 101 to 102
        // and 102 to 103 only touch: 102 falls in the second alone.
        for (const CodeSet &s : {n(40), n(81), n(70), n(153), n(1), n(2), n(71), from(115, 116), from(131, 132),
                                 from(134, 135), from(139, 140), from(142, 143), from(101, 102), from(102, 103)})
            r.add(s, 0, +1);
        return r;
    }();
    return rule;
}

const CodeRule &paymentWithoutAgreementRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        // Whole codes go through t() here as well, unlike the n() used in the rules above, so that
        // all of them are matched as text.
        for (const char *code :
             {"53",    "160",   "1",     "20",    "22", "23", "24", "54",  "57",  "60",  "101.1", "101.2",
              "102.3", "114.1", "114.2", "114.3", "2",  "4",  "3",  "170", "171", "173", "178"})
            r.add(t(code), 0, +1);
        return r;
    }();
    return rule;
}

} // namespace vartash
