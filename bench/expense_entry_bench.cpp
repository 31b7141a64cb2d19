// The save of one expense line with two split lines in the entry window's order, over a generated year of a million
// expense lines: the copies and the three rows in one transaction, the browser's re-read of the project's lines and
// the recompute of its balance panel, and the emptied contract marks. The rows written are removed afterwards, so
// the shared year file stays as generated.
#include "bench_support.h"
#include "db/record_cursor.h"
#include "expenses/balance_rule.h"
#include "expenses/entry/expense_entry_save.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

void BM_SaveLineWithTwoSplitsAndRecompute(benchmark::State &state) {
    const QSqlDatabase db = bench::fiftyPlanYear();
    QSqlQuery q(db);
    q.exec(u"SELECT MAX(ID) FROM zir_form_sabt_hazina"_s);
    q.next();
    const qint64 lastGenerated = q.value(0).toLongLong();
    q.exec(u"SELECT proje, manb FROM zir_form_sabt_hazina WHERE ID = 500000"_s);
    q.next();
    expenses::EntrySaveInput input;
    input.placement.project = q.value(0).toString();
    input.placement.source = q.value(1).toString();
    input.splits = {
        {{u"12"_s, u"split one"_s, u"200000"_s, u"cheque"_s}, {u"13"_s, u"split two"_s, u"300000"_s, {}}, {}}};
    input.stamp = AuditStamp{u"bench"_s, u"05/03/15"_s, QTime(10, 0)};

    // The browser's lines of the project and source, open as the entry window finds them.
    db::RecordCursor lines(db, u"zir_form_sabt_hazina"_s);
    lines.setFilter(db::Condition::equals(u"proje"_s, input.placement.project) &&
                    db::Condition::equals(u"manb"_s, input.placement.source));
    lines.setOrderBy({u"tarikh"_s});
    if (!lines.open()) state.SkipWithError(qPrintable(lines.lastError()));
    const expenses::BalanceRule rule(db, db);
    expenses::BalanceCells cells;

    for (auto _ : state) {
        lines.append();
        for (const auto &[column, value] : QList<QPair<QString, QVariant>>{{u"riz_fasl"_s, u"10100"_s},
                                                                           {u"tarikh"_s, u"05/03/15"_s},
                                                                           {u"cod"_s, 11.0},
                                                                           {u"mablag"_s, 1000000},
                                                                           {u"havala"_s, u"H1"_s},
                                                                           {u"sharh"_s, u"D1"_s}})
            lines.setValue(column, value);
        // The line and its project's contract marks, saved together as the entry window saves them.
        const expenses::EntrySaveResult saved = expenses::ExpenseEntrySave::save(lines, input, db);
        if (!saved.saved) state.SkipWithError(qPrintable(saved.message));
        lines.refresh();
        const expenses::ExpenseLine line = expenses::ExpenseLine::fromRecord(lines.record());
        const expenses::BalanceOutcome outcome =
            rule.run(expenses::BalanceChain::Recompute, {line, line.project, line.source}, cells);
        if (!outcome.ok()) state.SkipWithError(qPrintable(outcome.error));
        benchmark::DoNotOptimize(expenses::negativeBalanceWarning(cells, line).shown());
    }
    state.counters["project lines"] = double(lines.rowCount());
    lines.close();
    q.prepare(u"DELETE FROM zir_form_sabt_hazina WHERE ID > ?"_s);
    q.addBindValue(lastGenerated);
    q.exec();
}

} // namespace

BENCHMARK(BM_SaveLineWithTwoSplitsAndRecompute)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] { bench::fiftyPlanYear(); });
}
