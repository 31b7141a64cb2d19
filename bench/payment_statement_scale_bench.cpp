// The payment statement runs as the windows make them (rows computed, checked against their columns and the print's
// sums, stored) for one company and for one contract of 2,000, 8,000 and 32,000 remittances, beside 200,000 lines of
// other parties: what a run costs as a party's or a contract's remittances grow. A third of the remittances have two
// lines, and half of those cancel out to a row the print leaves out. The file is generated into the build folder on
// the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "generated_file.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSizes[] = {2000, 8000, 32000};
constexpr int kOtherLines = 200000;
const QString kFrom = u"96/01/01"_s;
const QString kTo = u"96/12/29"_s;

QString company(int remittances) {
    return u"شركت %1"_s.arg(remittances);
}
QString contract(int remittances) {
    return u"K-%1"_s.arg(remittances);
}

// The lines: every company's and every contract's remittances, then the other parties' lines.
QList<QVariantList> lines() {
    QRandomGenerator rnd(1406);
    const double codes[] = {1, 2, 3, 5, 12, 14, 41, 48.1, 70, 110.5, 115, 160, 160.1, 171, 175, 30};
    QList<QVariantList> out;
    const auto date = [&rnd] {
        return u"96/%1/%2"_s.arg(int(1 + rnd.bounded(12)), 2, 10, QChar(u'0'))
            .arg(int(1 + rnd.bounded(29)), 2, 10, QChar(u'0'));
    };
    const auto remittances = [&](int n, const QString &party, const std::function<QString(int)> &contractOf) {
        for (int i = 0; i < n; ++i) {
            const QString on = date(), number = u"%1-%2"_s.arg(n).arg(i), c = contractOf(i);
            const qint64 amount = 1 + rnd.bounded(50000000);
            out.append({c, party, party, on, number, 1.0, amount, u"پروژه "_s + c});
            if (i % 3 == 0)
                out.append({c, party, party, on, number, i % 6 == 0 ? 1.0 : codes[rnd.bounded(int(std::size(codes)))],
                            i % 6 == 0 ? -amount : qint64(rnd.bounded(5000000)), u"پروژه "_s + c});
        }
    };
    for (const int n : kSizes) {
        remittances(n, company(n), [n](int i) { return u"S-%1-%2"_s.arg(n).arg(i % 40); });
        remittances(n, u"شركت قرارداد "_s + QString::number(n), [n](int) { return contract(n); });
    }
    for (int i = 0; i < kOtherLines; ++i) {
        const quint32 c = rnd.bounded(10000);
        const QString party = u"شركت ديگر %1"_s.arg(c % 200);
        out.append({bench::contractNumber(c), party, party, date(), QString::number(rnd.bounded(200000)),
                    codes[rnd.bounded(int(std::size(codes)))], qint64(rnd.bounded(-1000000, 50000000)),
                    u"پروژه "_s + QString::number(c % 5000)});
    }
    return out;
}

bool generate(const QSqlDatabase &db, QString *error) {
    const QList<QVariantList> rows = lines();
    return bench::insertRows(
        db, db::DatabaseRole::PerYear, u"zir_form_sabt_hazina"_s,
        {u"gharardad"_s, u"sherkat"_s, u"peymankar"_s, u"tarikh"_s, u"havala"_s, u"cod"_s, u"mablag"_s,
         u"onvan_proje"_s},
        int(rows.size()), [&rows](int i) { return rows.at(i); }, error);
}

QSqlDatabase year;

void BM_PartyRun(benchmark::State &state) {
    const QString name = company(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        const auto rows = PaymentStatementRules::runParty(year, StatementParty::Company, name, kFrom, kTo, &error);
        if (!rows)
            state.SkipWithError(qPrintable(error));
        else
            benchmark::DoNotOptimize(rows->size());
    }
}

void BM_ContractRun(benchmark::State &state) {
    const QString number = contract(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        const auto statement = PaymentStatementRules::runContract(year, number, &error);
        if (!statement)
            state.SkipWithError(qPrintable(error));
        else
            benchmark::DoNotOptimize(statement->rows.size());
    }
}

} // namespace

BENCHMARK(BM_PartyRun)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContractRun)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::openGeneratedFile(u"payment_statement_scale.sqlite"_s, u"payment_statement_scale"_s, generate);
    });
}
