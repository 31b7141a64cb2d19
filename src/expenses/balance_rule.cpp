#include "expenses/balance_rule.h"

#include "common/amount.h"
#include "common/chapters.h"
#include "db/condition.h"
#include "expenses/expense_texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

using db::Condition;

QStringList cellRange(std::initializer_list<int> numbers) {
    QStringList names;
    for (int n : numbers) names << u"Edit%1"_s.arg(n);
    return names;
}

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
    const Chapter *chapter = findChapter(line->chapter);
    return chapter ? chapter->slot : 0;
}

// Writes an amount grouped into a shown cell and plain into its working twin (when it has one).
void put(BalanceCells &cells, const QString &shown, const QString &working, qint64 value) {
    if (!shown.isEmpty()) cells.set(shown, groupedAmount(value));
    if (!working.isEmpty()) cells.set(working, plainAmount(value));
}

void recolour(BalanceCells &cells, const QStringList &names) {
    for (const QString &name : names) cells.setColour(name, remainingColour(cells.text(name)));
}

// The project credit row's chapter lookups: credit, allocation and received, chapter and total.
void projectCredit(BalanceCells &cells, const CreditRow &row, int slot) {
    if (slot > 0) {
        put(cells, u"Edit17"_s, u"Edit12"_s, row.amount(u"atbar%1"_s.arg(slot)));
        put(cells, u"Edit18"_s, {}, row.amount(u"takhsis%1"_s.arg(slot)));
        put(cells, u"Edit20"_s, {}, row.amount(u"daryafti%1"_s.arg(slot)));
    }
    put(cells, u"Edit16"_s, u"Edit13"_s, row.amount(u"jam_atabr"_s));
    put(cells, u"Edit19"_s, {}, row.amount(u"jam_tajhsis"_s));
    put(cells, u"Edit21"_s, {}, row.amount(u"jam_daryafti"_s));
}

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
void projectPaid(BalanceCells &cells, const PaidAmounts &paid, const QString &creditCell) {
    put(cells, u"Edit23"_s, u"Edit14"_s, paid.jam_pardakht());
    put(cells, u"Edit24"_s, u"Edit55"_s, cells.amount(creditCell) - cells.amount(u"Edit14"_s));
    put(cells, u"Edit45"_s, u"Edit46"_s, paid.t_p);
    recolour(cells, {u"Edit24"_s, u"Edit45"_s, u"Edit36"_s});
}

void chapterPaid(BalanceCells &cells, const absorption::BalancePanelSums &sums) {
    put(cells, u"Edit22"_s, u"Edit15"_s, sums.projectInChapter.jam_pardakht());
    put(cells, u"Edit25"_s, u"Edit56"_s, cells.amount(u"Edit12"_s) - cells.amount(u"Edit15"_s));
    const absorption::PreviousYears &p = sums.previousYears;
    put(cells, u"Edit50"_s, {}, p.credit);
    put(cells, u"Edit51"_s, {}, p.allocation);
    put(cells, u"Edit52"_s, {}, p.received);
    put(cells, u"Edit53"_s, {}, p.paid);
    put(cells, u"Edit54"_s, {}, p.remaining());
    recolour(cells, {u"Edit25"_s, u"Edit54"_s});
}

void planPaid(BalanceCells &cells, const absorption::BalancePanelSums &sums) {
    put(cells, u"Edit10"_s, u"Edit26"_s, sums.plan.jam_pardakht());
    put(cells, u"Edit11"_s, {}, cells.amount(u"Edit27"_s) - cells.amount(u"Edit26"_s));
    put(cells, u"Edit41"_s, u"Edit43"_s, sums.planInChapter.jam_pardakht());
    put(cells, u"Edit42"_s, {}, cells.amount(u"Edit44"_s) - cells.amount(u"Edit43"_s));
    recolour(cells, {u"Edit11"_s, u"Edit42"_s});
}

// The contract block: total, paid and remaining in plain digits; empty for a line without a contract number.
void contractBlock(BalanceCells &cells, const BalanceInputs &inputs, const BalanceData &data) {
    const bool hasContract = inputs.line && !inputs.line->contract.isEmpty();
    if (!hasContract) {
        for (const QString &name : cellRange({35, 36, 37})) {
            cells.set(name, {});
            cells.setColour(name, CellColour::Green);
        }
        return;
    }
    cells.set(u"Edit35"_s, data.contractTotal ? plainAmount(*data.contractTotal) : QString());
    cells.set(u"Edit36"_s, plainAmount(data.sums.contractPaid));
    const qint64 remaining = cells.amount(u"Edit35"_s) - data.sums.contractPaid;
    cells.set(u"Edit37"_s, plainAmount(remaining));
    cells.setColour(u"Edit36"_s, remainingColour(cells.text(u"Edit36"_s)));
    cells.setColour(u"Edit37"_s, remaining < 0 ? CellColour::Maroon : CellColour::Green);
}

} // namespace

qint64 BalanceCells::amount(const QString &name) const {
    return parseAmount(text(name));
}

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

qint64 CreditRow::amount(const QString &column) const {
    return amountFromVariant(values.value(column));
}

CellColour remainingColour(const QString &text) {
    return text.isEmpty() || text.front() < u'0' ? CellColour::Maroon : CellColour::Green;
}

QString groupedAmount(qint64 value) {
    return formatAmount(value, u"#,##0");
}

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
        if (!inputs.line) return data;
        const ExpenseLine &line = *inputs.line;
        const auto project = credit(u"atbar_ablagi"_s, u"proje"_s, line.project, line.source);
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

void BalanceRule::apply(BalanceChain chain, const BalanceInputs &inputs, const BalanceData &data, BalanceCells &cells,
                        QStringList *messages) {
    if (chain == BalanceChain::Short) {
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
        if (row.text(u"barname"_s).isEmpty()) {
            if (messages) *messages << texts::kNoCreditRowPlan;
            return;
        }
        projectPaid(cells, data.sums.projectOfCreditRow, u"Edit57"_s);
        return;
    }
    const int slot = chapterSlot(inputs.line);
    projectCredit(cells, data.projectRow, slot);
    chapterPaid(cells, data.sums);
    projectPaid(cells, data.sums.project, u"Edit13"_s);
    planCredit(cells, data.planRow, slot);
    // The recompute after a save refreshes the plan's paid cells too, so they never show an earlier line's figures.
    planPaid(cells, data.sums);
    contractBlock(cells, inputs, data);
}

BalanceOutcome BalanceRule::run(BalanceChain chain, const BalanceInputs &inputs, BalanceCells &cells) const {
    BalanceOutcome outcome;
    const std::optional<BalanceData> data = load(chain, inputs, &outcome.error);
    if (!data) return outcome;
    apply(chain, inputs, *data, cells, &outcome.messages);
    return outcome;
}

} // namespace vartash::expenses
