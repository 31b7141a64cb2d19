// A keystroke in a name filter over 200,000 and 1,000,000 expense lines, typed as a Persian keyboard types it
// (Persian yeh and kaf, Latin, Persian or Arabic-Indic digits, a joiner) while the lines hold Arabic yeh and kaf,
// Persian digits and joiners: the filter's statement as a search window or pick list runs it, for a text found in
// no line (every name looked through) and for one found, on the recipient and the company (an index leads with each)
// and on the project title and payment description (no index). Name equality counts a county's lines. The file of
// each size is generated into the build folder on the first run (seeded, so every run, and the same file built over
// an earlier commit, measures the same data).
#include "bench_support.h"
#include "generated_file.h"

#include "db/condition.h"
#include "db/schema.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"zir_form_sabt_hazina"_s;
const QChar kJoiner(0x200C);

// The names as the office's files hold them: Arabic yeh and kaf, Persian digits, a joiner inside a word.
QString persianDigits(int n) {
    QString out = QString::number(n);
    for (QChar &c : out) c = QChar(0x06F0 + (c.unicode() - u'0'));
    return out;
}
QString county(int n) {
    return u"ناحيه "_s + persianDigits(n) + u" اروميه"_s;
}
QString company(int n) {
    return u"شركت پي"_s + kJoiner + u"سازان نور "_s + persianDigits(n);
}
QString projectTitle(int n) {
    return u"احداث مدرسه شهيد بهشتي "_s + persianDigits(n);
}
QString payment(int n, int company) {
    return u"پرداخت صورت وضعيت "_s + persianDigits(n % 40) + u" به شركت پي"_s + kJoiner + u"سازان نور "_s +
           persianDigits(company);
}

bool generate(int lines, const QSqlDatabase &db, QString *error) {
    QRandomGenerator rnd(97);
    const QStringList columns = {u"proje"_s,       u"giranda"_s,        u"sherkat"_s, u"peymankar"_s,
                                 u"onvan_proje"_s, u"sharh_pardakht"_s, u"mablag"_s,  u"cod"_s};
    if (!bench::insertRows(
            db, db::DatabaseRole::PerYear, kTable, columns, lines,
            [&](int) {
                const int project = int(rnd.bounded(2000));
                const int firm = int(rnd.bounded(3000));
                return QVariantList{QString::number(1000 + project),
                                    county(project % 30),
                                    company(firm),
                                    company(int(rnd.bounded(1000))),
                                    projectTitle(project),
                                    payment(int(rnd.bounded(1000)), firm),
                                    qint64(rnd.bounded(1, 90000000)),
                                    1.0};
            },
            error))
        return false;
    const db::SchemaResult indexes = db::ensureIndexes(db, db::DatabaseRole::PerYear);
    if (!indexes.ok()) *error = indexes.error;
    QSqlQuery(db).exec(u"ANALYZE"_s);
    return indexes.ok();
}

QSqlDatabase lines(int count) {
    static QHash<int, QSqlDatabase> opened;
    if (!opened.contains(count)) {
        const QString name = u"names_%1"_s.arg(count);
        opened.insert(
            count, bench::openGeneratedFile(name + u".sqlite"_s, name, [count](const QSqlDatabase &db, QString *error) {
                return generate(count, db, error);
            }));
        // A file generated before an index was declared takes it, and the planner its figures.
        const QSqlDatabase db = opened.value(count);
        const db::SchemaResult indexes = db::ensureIndexes(db, db::DatabaseRole::PerYear);
        if (!indexes.ok()) qFatal("%s", qPrintable(indexes.error));
        if (!indexes.createdIndexes.isEmpty()) QSqlQuery(db).exec(u"ANALYZE"_s);
    }
    return opened.value(count);
}

// Runs `sql` with the condition's values and counts the rows it gives.
qint64 run(benchmark::State &state, const QSqlDatabase &db, const QString &sql, const db::Condition &where) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        state.SkipWithError(qPrintable(q.lastError().text()));
        return 0;
    }
    where.bind(q);
    if (!q.exec()) {
        state.SkipWithError(qPrintable(q.lastError().text()));
        return 0;
    }
    qint64 rows = 0;
    while (q.next()) rows += sql.startsWith(u"SELECT COUNT"_s) ? q.value(0).toLongLong() : 1;
    return rows;
}

// The typed texts: found nowhere, and found, each as a Persian keyboard types it.
struct Typed {
    const char *label;
    QString column;
    QString text;
};
const QList<Typed> &typings() {
    static const QList<Typed> list = {
        {"recipient_nowhere", u"giranda"_s, u"ناحیه 99"_s},
        {"recipient_found", u"giranda"_s, u"ناحیه ٢ ارومیه"_s},
        {"company_nowhere", u"sherkat"_s, u"نور 99999"_s},
        {"company_found", u"sherkat"_s, u"پی"_s + kJoiner + u"سازان نور ۱۲۳۴"_s},
        {"title_nowhere", u"onvan_proje"_s, u"بهشتی 99999"_s},
        {"title_found", u"onvan_proje"_s, u"شهید بهشتی 12"_s},
        {"payment_nowhere", u"sharh_pardakht"_s, u"شرکت 99999"_s},
    };
    return list;
}

// A keystroke in a search window: the first screenful of lines in line order.
void BM_NameFilterScreenful(benchmark::State &state) {
    const QSqlDatabase db = lines(int(state.range(0)));
    const Typed &typed = typings().at(int(state.range(1)));
    state.SetLabel(typed.label);
    const db::Condition where = db::Condition::typedContains(kTable, typed.column, typed.text);
    const QString sql = u"SELECT ID, %1 FROM %2%3 ORDER BY ID LIMIT 201"_s.arg(typed.column, kTable,
                                                                               where.whereClause(db::Dialect::Sqlite));
    qint64 rows = 0;
    for (auto _ : state) rows = run(state, db, sql, where);
    state.counters["rows"] = double(rows);
}

// The same filter counting every line it finds.
void BM_NameFilterCount(benchmark::State &state) {
    const QSqlDatabase db = lines(int(state.range(0)));
    const Typed &typed = typings().at(int(state.range(1)));
    state.SetLabel(typed.label);
    const db::Condition where = db::Condition::typedContains(kTable, typed.column, typed.text);
    const QString sql = u"SELECT COUNT(*) FROM %1%2"_s.arg(kTable, where.whereClause(db::Dialect::Sqlite));
    qint64 rows = 0;
    for (auto _ : state) rows = run(state, db, sql, where);
    state.counters["rows"] = double(rows);
}

// A county's lines counted by its name as a Persian keyboard types it (the lines hold Arabic yeh and Persian digits),
// and by the name exactly as stored.
void BM_NameEquality(benchmark::State &state) {
    const QSqlDatabase db = lines(int(state.range(0)));
    const bool asStored = state.range(1) == 1;
    const QString typed = asStored ? county(7) : u"ناحیه 7 ارومیه"_s;
    state.SetLabel(asStored ? "as_stored" : "keyboard");
    const db::Condition where = db::Condition::typedEquals(kTable, u"giranda"_s, typed);
    const QString sql = u"SELECT COUNT(*) FROM %1%2"_s.arg(kTable, where.whereClause(db::Dialect::Sqlite));
    qint64 rows = 0;
    for (auto _ : state) rows = run(state, db, sql, where);
    state.counters["rows"] = double(rows);
}

void typingArguments(benchmark::internal::Benchmark *b) {
    for (const int size : {200000, 1000000})
        for (int t = 0; t < int(typings().size()); ++t) b->Args({size, t});
}

} // namespace

BENCHMARK(BM_NameFilterScreenful)->Apply(typingArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameFilterCount)->Apply(typingArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameEquality)->ArgsProduct({{200000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        lines(200000);
        lines(1000000);
    });
}
