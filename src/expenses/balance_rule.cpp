/*
 * Works out the credit, paid and remaining figures of the balance panel and writes them as text
 * into cells named "Edit" plus a number. run() has two steps: load() reads rows and sums from the
 * databases without touching a cell, and apply() writes cells from what was read without any
 * query. One chain starts from the typed project and source, the other from an expense line. The
 * cells also carry the arithmetic: an amount goes grouped into a shown cell and plain into a
 * working one, and remainders are parsed back from working cells, so credits must be written
 * before the paid figures taken from them.
 */
#include "expenses/balance_rule.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/chapters.h"
#include "db/condition.h"
#include "expenses/expense_texts.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

using db::Condition;

// The numbers are a list, not the two ends of a range: {35, 37} gives Edit35 and Edit37, without
// Edit36.
QStringList cellRange(std::initializer_list<int> numbers) {
    QStringList names;
    for (int n : numbers) names << u"Edit%1"_s.arg(n);
    return names;
}

// Tells a failed query from an empty result: nullopt with the error set for the first, a row
// without values for the second. Callers rely on that difference, since a missing row is an
// ordinary case for them. Ordering by ID makes the choice repeatable when several rows match.
std::optional<CreditRow> firstRow(const QSqlDatabase &db, const QString &table, const Condition &where,
                                  QString *error) {
    db::Select select{table, {}, where, {u"ID"_s}, 1};
    QSqlQuery q(db);
    if (!select.exec(db, q, error)) return std::nullopt;
    CreditRow row;
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) row.values.insert(r.fieldName(i), r.value(i));
    }
    return row;
}

// The chapter's slot among the ten numbered columns, compared as text; 0 for any other chapter.
int chapterSlot(const std::optional<ExpenseLine> &line) {
    if (!line) return 0;
    // Null when no chapter matches the line's text. Slots that name a column start at 1, so the 0
    // returned below is free to mean "no chapter column" and callers test for slot > 0.
    const Chapter *chapter = findChapter(line->chapter);
    return chapter ? chapter->slot : 0;
}

// Writes an amount grouped into a shown cell and plain into its working twin (when it has one).
void put(BalanceCells &cells, const QString &shown, const QString &working, qint64 value) {
    // With both names given, 1234567 is shown with group separators while the working cell gets
    // bare digits for later parsing. An empty name skips that half.
    if (!shown.isEmpty()) cells.set(shown, groupedAmount(value));
    if (!working.isEmpty()) cells.set(working, plainAmount(value));
}

// Judges the text a cell holds at this moment, so it has to run after the figures are written.
void recolour(BalanceCells &cells, const QStringList &names) {
    for (const QString &name : names) cells.setColour(name, remainingColour(cells.text(name)));
}

// Where a figure comes from: "پروژه 12، منبع 1".
QString keyText(QStringView kind, const QString &code, const QString &source) {
    // The three-argument arg() replaces all places in one pass, so a "%1" inside a code is not
    // mistaken for a placeholder.
    return QStringLiteral("%1 %2، منبع %3").arg(kind, code, source);
}

// A panel figure by its column and row captions: "مانده از اعتبار (وضعيت كلي پروژه)".
QString figureName(const QString &column, const QString &row) {
    // A copy, because remove() works in place: the row caption "Project :" ends up in the name as
    // "(Project)".
    QString where = row;
    where.remove(u':');
    return QStringLiteral("%1 (%2)").arg(column.trimmed(), where.trimmed());
}

// Writes the figures that are added or subtracted. One past 64 bits is never shown: its cells are left empty, a
// remainder that reads such a cell is left empty as well, and the first such figure is named in the refusal.
struct FigureWriter {
    // Held by reference, so the cells must outlive the writer.
    BalanceCells &cells;
    QString refusal;
    QSet<QString> emptied; // working cells left empty for a figure that does not fit

    // Takes a sum that may be wider than 64 bits and shows it only when it fits. Otherwise both
    // cells are emptied and writing goes on with the other figures, while refusal keeps the name
    // of the first that failed.
    void put(const QString &shown, const QString &working, const AmountSum &figure, const QString &name,
             const QString &source) {
        if (const std::optional<qint64> value = figure.value()) {
            // Qualified because this member hides the free function of the same name.
            vartash::expenses::put(cells, shown, working, *value);
            // A working cell written again with a figure that fits may feed remainders again.
            emptied.remove(working);
            return;
        }
        leaveEmpty(shown, working);
        if (refusal.isEmpty()) refusal = amountOutOfRangeText(name, source, figure);
    }
    // The amount of one working cell less another's.
    void putRemainder(const QString &shown, const QString &working, const QString &from, const QString &less,
                      const QString &name, const QString &source) {
        // An emptied cell must not be parsed as an amount, or the remainder would look like a real
        // figure. Leaving this one empty also marks its own working cell, so the gap carries on to
        // whatever reads that.
        if (emptied.contains(from) || emptied.contains(less)) return leaveEmpty(shown, working);
        // Two amounts that fit can have a difference that does not: -9·10^18 less 9·10^18 is
        // -18·10^18, past the 64-bit limit of about -9.22·10^18. The subtraction is therefore made
        // in AmountSum and checked by put().
        put(shown, working, AmountSum(cells.amount(from)).subtract(cells.amount(less)), name, source);
    }
    void leaveEmpty(const QString &shown, const QString &working) {
        if (!shown.isEmpty()) cells.set(shown, {});
        if (!working.isEmpty()) {
            cells.set(working, {});
            emptied.insert(working);
        }
    }
};

// The project credit row's chapter lookups: credit, allocation and received, chapter and total.
void projectCredit(BalanceCells &cells, const CreditRow &row, int slot) {
    // The slot is part of the column name: slot 3 reads atbar3, takhsis3 and daryafti3.
    if (slot > 0) {
        put(cells, u"Edit17"_s, u"Edit12"_s, row.amount(u"atbar%1"_s.arg(slot)));
        put(cells, u"Edit18"_s, {}, row.amount(u"takhsis%1"_s.arg(slot)));
        put(cells, u"Edit20"_s, {}, row.amount(u"daryafti%1"_s.arg(slot)));
    }
    // Edit13 here and Edit12 above are the credits that projectPaid and chapterPaid later subtract
    // from.
    put(cells, u"Edit16"_s, u"Edit13"_s, row.amount(u"jam_atabr"_s));
    put(cells, u"Edit19"_s, {}, row.amount(u"jam_tajhsis"_s));
    put(cells, u"Edit21"_s, {}, row.amount(u"jam_daryafti"_s));
}

// Leaves the plan's credit in Edit27 and its chapter credit in Edit44, where planPaid picks them
// up.
void planCredit(BalanceCells &cells, const CreditRow &row, int slot) {
    put(cells, u"Edit1"_s, u"Edit27"_s, row.amount(u"jam_atabr"_s));
    put(cells, u"Edit2"_s, {}, row.amount(u"jam_tajhsis"_s));
    put(cells, u"Edit9"_s, {}, row.amount(u"jam_daryafti"_s));
    if (slot > 0) {
        put(cells, u"Edit38"_s, u"Edit44"_s, row.amount(u"atbar%1"_s.arg(slot)));
        put(cells, u"Edit39"_s, {}, row.amount(u"takhsis%1"_s.arg(slot)));
        put(cells, u"Edit40"_s, {}, row.amount(u"daryafti%1"_s.arg(slot)));
    }
}

// The project's paid in every chapter, its remaining against `creditCell`, and the remaining petty cash.
void projectPaid(FigureWriter &w, const PaidAmounts &paid, const QString &creditCell, const QString &project) {
    w.put(u"Edit23"_s, u"Edit14"_s, paid.jamPardakhtSum(), figureName(texts::kColPaid, texts::kRowProject), project);
    // Uses the Edit14 written just above. With a credit of 1000 and 1200 paid, Edit24 and Edit55
    // get -200 and Edit24 turns maroon.
    w.putRemainder(u"Edit24"_s, u"Edit55"_s, creditCell, u"Edit14"_s,
                   figureName(texts::kColRemaining, texts::kRowProject), project);
    put(w.cells, u"Edit45"_s, u"Edit46"_s, paid.t_p);
    recolour(w.cells, {u"Edit24"_s, u"Edit45"_s, u"Edit36"_s});
}

void chapterPaid(FigureWriter &w, const absorption::BalancePanelSums &sums, const QString &project) {
    w.put(u"Edit22"_s, u"Edit15"_s, sums.projectInChapter.jamPardakhtSum(),
          figureName(texts::kColPaid, texts::kRowProjectChapter), project);
    w.putRemainder(u"Edit25"_s, u"Edit56"_s, u"Edit12"_s, u"Edit15"_s,
                   figureName(texts::kColRemaining, texts::kRowProjectChapter), project);
    const absorption::PreviousYears &p = sums.previousYears;
    put(w.cells, u"Edit50"_s, {}, p.credit);
    put(w.cells, u"Edit51"_s, {}, p.allocation);
    put(w.cells, u"Edit52"_s, {}, p.received);
    put(w.cells, u"Edit53"_s, {}, p.paid);
    // The remainder is calculated, so unlike the four amounts above it goes through the writer,
    // which can refuse it.
    w.put(u"Edit54"_s, {}, p.remaining(), figureName(texts::kColRemaining, texts::kRowPreviousYears), project);
    recolour(w.cells, {u"Edit25"_s, u"Edit54"_s});
}

void planPaid(FigureWriter &w, const absorption::BalancePanelSums &sums, const QString &plan) {
    w.put(u"Edit10"_s, u"Edit26"_s, sums.plan.jamPardakhtSum(), figureName(texts::kColPaid, texts::kRowPlan), plan);
    // No working cell is named for the plan remainders, so they are written for display only.
    w.putRemainder(u"Edit11"_s, {}, u"Edit27"_s, u"Edit26"_s, figureName(texts::kColRemaining, texts::kRowPlan), plan);
    w.put(u"Edit41"_s, u"Edit43"_s, sums.planInChapter.jamPardakhtSum(),
          figureName(texts::kColPaid, texts::kRowPlanChapter), plan);
    w.putRemainder(u"Edit42"_s, {}, u"Edit44"_s, u"Edit43"_s, figureName(texts::kColRemaining, texts::kRowPlanChapter),
                   plan);
    recolour(w.cells, {u"Edit11"_s, u"Edit42"_s});
}

// The contract block: total, paid and remaining in plain digits; empty for a line without a contract number.
void contractBlock(FigureWriter &w, const BalanceInputs &inputs, const BalanceData &data) {
    BalanceCells &cells = w.cells;
    const bool hasContract = inputs.line && !inputs.line->contract.isEmpty();
    if (!hasContract) {
        for (const QString &name : cellRange({35, 36, 37})) {
            cells.set(name, {});
            // Set directly, because remainingColour() would give maroon for an empty text.
            cells.setColour(name, CellColour::Green);
        }
        return;
    }
    cells.set(u"Edit35"_s, data.contractTotal ? plainAmount(*data.contractTotal) : QString());
    cells.set(u"Edit36"_s, plainAmount(data.sums.contractPaid));
    // Reads back the total written to Edit35 two steps earlier, so that cell must be set first.
    const AmountSum remaining = AmountSum(cells.amount(u"Edit35"_s)).subtract(data.sums.contractPaid);
    // Edit37 is a shown cell but is passed as the working one, which is what gives it plain digits
    // instead of grouped ones.
    w.put({}, u"Edit37"_s, remaining, texts::kColContractRemaining.trimmed(),
          u"قرارداد %1"_s.arg(inputs.line->contract));
    cells.setColour(u"Edit36"_s, remainingColour(cells.text(u"Edit36"_s)));
    // Coloured from the wide sum rather than the cell's text, so the sign still counts when the
    // figure did not fit and the cell is empty. A total of 100 with 130 paid gives -30 and maroon;
    // exactly 0 stays green.
    cells.setColour(u"Edit37"_s, remaining.wide() < 0 ? CellColour::Maroon : CellColour::Green);
}

} // namespace

qint64 BalanceCells::amount(const QString &name) const {
    return parseAmount(text(name));
}

// Working cells keep their text and colour, which is why apply() empties Edit63 and Edit64 itself
// when no credit row is found.
void BalanceCells::clearShown() {
    for (const QString &name : shownCellNames()) {
        m_cells[name].text.clear();
        m_cells[name].colour = CellColour::Plain;
    }
}

const QStringList &shownCellNames() {
    static const QStringList names = cellRange({1,  2,  9,  10, 11, 38, 39, 40, 41, 42, 16, 19, 21, 23, 24, 17,
                                                18, 20, 22, 25, 50, 51, 52, 53, 54, 35, 36, 37, 65, 66, 67, 45});
    return names;
}

const QStringList &workingCellNames() {
    static const QStringList names = cellRange({12, 13, 14, 15, 26, 27, 43, 44, 46, 55, 56, 57, 63, 64});
    return names;
}

// A column the row lacks, as in a row that was not found, reaches amountFromVariant as an invalid
// QVariant.
qint64 CreditRow::amount(const QString &column) const {
    return amountFromVariant(values.value(column));
}

CellColour remainingColour(const QString &text) {
    // The minus sign sorts before '0', so "-200" is maroon while "0" and "15" are green. The empty
    // test comes first because front() needs at least one character.
    return text.isEmpty() || text.front() < u'0' ? CellColour::Maroon : CellColour::Green;
}

QString groupedAmount(qint64 value) {
    return formatAmount(value, u"#,##0");
}

// Returns nullopt only when a query or the sums failed. Rows that do not exist still give data,
// with those parts left at their defaults.
std::optional<BalanceData> BalanceRule::load(BalanceChain chain, const BalanceInputs &inputs, QString *error) const {
    BalanceData data;
    const auto credit = [&](const QString &table, const QString &keyColumn, const QString &key, const QString &source) {
        return firstRow(m_perYear, table, Condition::equals(keyColumn, key) && Condition::equals(u"cod_manb"_s, source),
                        error);
    };

    absorption::BalancePanelKey key;
    key.source = inputs.typedSource;
    if (chain == BalanceChain::Short) {
        // Sought among every credit row, not only those of the line the grid last showed.
        const auto typed = credit(u"atbar_ablagi"_s, u"proje"_s, inputs.typedProject, inputs.typedSource);
        if (!typed) return std::nullopt;
        data.typedRow = *typed;
        if (data.typedRow.text(u"barname"_s).isEmpty()) return data; // nothing is summed without a plan number
        key.project = data.typedRow.text(u"proje"_s);
        key.creditRowPlan = data.typedRow.text(u"barname"_s);
    } else {
        // No line is not an error: nothing is queried and apply() works on default data.
        if (!inputs.line) return data;
        const ExpenseLine &line = *inputs.line;
        const auto project = credit(u"atbar_ablagi"_s, u"proje"_s, line.project, line.source);
        // The plan is looked up only after the project query succeeded, so one test of plan covers
        // both failures, the first error is not overwritten, and dereferencing project below is
        // valid.
        const auto plan = project ? credit(u"sabt_takhsis"_s, u"barname"_s, line.plan, line.source) : std::nullopt;
        if (!plan) return std::nullopt;
        data.projectRow = *project;
        data.planRow = *plan;
        key.project = line.project;
        key.plan = line.plan;
        key.chapter = line.chapter;
        if (!line.contract.isEmpty()) {
            key.contract = line.contract;
            const auto contract =
                firstRow(m_contracts, u"gharardadha"_s,
                         Condition::equals(u"proje"_s, line.project) && Condition::equals(u"manb"_s, line.source) &&
                             Condition::equals(u"garardad"_s, line.contract),
                         error);
            if (!contract) return std::nullopt;
            // Left unset when the contract has no row, so its total cell stays empty instead of
            // showing an amount.
            if (contract->exists()) data.contractTotal = contract->amount(u"jam_kol"_s);
        }
    }
    data.sums = absorption::balancePanelSums(m_perYear, key);
    if (!data.sums.ok()) {
        if (error) *error = data.sums.error;
        return std::nullopt;
    }
    return data;
}

QString BalanceRule::apply(BalanceChain chain, const BalanceInputs &inputs, const BalanceData &data,
                           BalanceCells &cells, QStringList *messages) {
    FigureWriter writer{cells, {}, {}};
    if (chain == BalanceChain::Short) {
        // Cleared before anything else, so the early return below leaves no figures of an earlier
        // project on show.
        cells.clearShown();
        const CreditRow &row = data.typedRow;
        if (row.exists()) {
            cells.set(u"Edit63"_s, row.text(u"barname"_s));
            cells.set(u"Edit64"_s, row.text(u"onvan_barname"_s));
            put(cells, u"Edit16"_s, u"Edit57"_s, row.amount(u"jam_atabr"_s));
            put(cells, u"Edit19"_s, {}, row.amount(u"jam_tajhsis"_s));
            put(cells, u"Edit21"_s, {}, row.amount(u"jam_daryafti"_s));
        } else {
            for (const QString &name : cellRange({16, 19, 21, 63, 64})) cells.set(name, {});
        }
        // Also true when no row was found. load() stopped before summing in this same case, so
        // data.sums holds nothing to show.
        if (row.text(u"barname"_s).isEmpty()) {
            if (messages) *messages << texts::kNoCreditRowPlan;
            return {};
        }
        // This chain keeps the project credit in Edit57, the other in Edit13, hence the cell
        // passed as a parameter.
        projectPaid(writer, data.sums.projectOfCreditRow, u"Edit57"_s,
                    keyText(u"پروژه", row.text(u"proje"_s), inputs.typedSource));
        return writer.refusal;
    }
    const int slot = chapterSlot(inputs.line);
    const QString project = inputs.line ? keyText(u"پروژه", inputs.line->project, inputs.typedSource) : QString();
    // The order matters from here on: both credit steps come before the paid steps that subtract
    // from their cells, and contractBlock comes after projectPaid, which colours Edit36 from the
    // text it held before.
    projectCredit(cells, data.projectRow, slot);
    chapterPaid(writer, data.sums, project);
    projectPaid(writer, data.sums.project, u"Edit13"_s, project);
    planCredit(cells, data.planRow, slot);
    // The recompute after a save refreshes the plan's paid cells too, so they never show an earlier line's figures.
    planPaid(writer, data.sums, inputs.line ? keyText(u"طرح", inputs.line->plan, inputs.typedSource) : QString());
    contractBlock(writer, inputs, data);
    return writer.refusal;
}

BalanceOutcome BalanceRule::run(BalanceChain chain, const BalanceInputs &inputs, BalanceCells &cells) const {
    BalanceOutcome outcome;
    const std::optional<BalanceData> data = load(chain, inputs, &outcome.error);
    // A failed load leaves the cells as they were. A refusal from apply() arrives in the same
    // error field, but by then the other figures have been written.
    if (!data) return outcome;
    outcome.error = apply(chain, inputs, *data, cells, &outcome.messages);
    return outcome;
}

} // namespace vartash::expenses
