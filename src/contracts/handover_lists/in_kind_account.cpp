#include "contracts/handover_lists/in_kind_account.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/refusal_text.h"
#include "db/schema.h"

#include <QSqlRecord>

#include <array>
#include <map>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Above this many projects the contract rows are read whole rather than through a list of bound values.
constexpr int kLargestBoundProjectList = 400;

struct Project {
    QString title;
    qint64 debt = 0;
    qint64 settled = 0;
    qint64 remaining = 0; // debt − settled
};

// The first contract row of each project (by `proje`, then `ID`): its number and company.
QString firstContracts(const QSqlDatabase &contracts, const QStringList &projects,
                       QHash<QString, QPair<QVariant, QVariant>> *first) {
    db::Condition where;
    if (projects.size() <= kLargestBoundProjectList) {
        QVariantList list;
        for (const QString &p : projects) list << p;
        where = db::Condition::in(u"proje"_s, list);
    }
    const db::Select select{
        u"gharardadha"_s, {u"proje"_s, u"garardad"_s, u"onvan_sharkat"_s}, where, {u"proje"_s, u"ID"_s}};
    QString error;
    const auto records = select.records(contracts, &error);
    if (!records) return error;
    for (const QSqlRecord &r : *records) {
        const QString project = r.value(0).toString();
        if (!first->contains(project)) first->insert(project, {r.value(1), r.value(2)});
    }
    return {};
}

// The print's headings of the three figures, in the order of atbar, takhsis and daryafti.
const std::array<QString, 3> &figureCaptions() {
    static const std::array<QString, 3> captions = {u"مبلغ بدهي"_s, u"مبلغ تسويه"_s, u"مانده بدهي"_s};
    return captions;
}

std::array<qint64, 3> figuresOf(const Project &p) {
    return {p.debt, p.settled, p.remaining};
}

// The projects whose figures are wider than their columns of the project list, each named by its number as the
// print heads it; empty when all fit.
QString pastColumns(const std::map<QString, Project> &projects) {
    const db::Table *table = db::findTable(u"list_proje"_s);
    if (!table) return {};
    const std::array<QString, 3> columns = {u"atbar"_s, u"takhsis"_s, u"daryafti"_s};
    QList<RefusedKey> refused;
    for (const auto &[code, p] : projects) {
        RefusedKey key{{{u"شماره پروژه"_s, code}}, {}};
        const std::array<qint64, 3> figures = figuresOf(p);
        for (size_t i = 0; i < columns.size(); ++i) {
            const db::Column *column = table->column(columns[i]);
            if (column && !fitsAmountColumn(figures[i], column->width))
                key.figures << figureAt(figureCaptions()[i], figures[i]);
        }
        if (!key.figures.isEmpty()) refused << key;
    }
    return refused.isEmpty() ? QString() : refusalText(RefusedBecause::PastColumn, refused);
}

// The print's totals line over the projects it lists, where a sum passes 64 bits; empty when it holds them all.
QString totalsPastRange(const std::map<QString, Project> &projects, const QStringList &shown) {
    std::array<AmountSum, 3> sums;
    for (const QString &code : shown) {
        const std::array<qint64, 3> figures = figuresOf(projects.at(code));
        for (size_t i = 0; i < sums.size(); ++i) sums[i].add(figures[i]);
    }
    RefusedKey totals{{{QString(), u"جمع"_s}}, {}};
    for (size_t i = 0; i < sums.size(); ++i)
        if (!sums[i].fits()) totals.figures << figureAt(figureCaptions()[i], sums[i].wide());
    return totals.figures.isEmpty() ? QString() : refusalText(RefusedBecause::Past64Bits, {totals});
}

} // namespace

const CodeRule &inKindRule() {
    static const CodeRule rule = CodeRule()
                                     .add(CodeSet::single(158), 0, +1)
                                     .add(CodeSet::single(159), 1, +1)
                                     .add(CodeSet::textCode(u"159.1"_s), 1, +1)
                                     .add(CodeSet::textCode(u"161"_s), 1, +1)
                                     .add(CodeSet::textCode(u"161.1"_s), 1, +1);
    return rule;
}

InKindAccount runInKindAccount(const QSqlDatabase &perYear, const QSqlDatabase &contracts, InKindRun run,
                               const ContractProgress &progress) {
    const auto step = [&progress](qint64 done) {
        if (progress) progress(done, 4);
    };
    InKindAccount account;
    step(0);
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"proje"_s};
    request.lines = db::Condition::in(u"cod"_s, {158, 159, 159.1, 161, 161.1});
    request.measures = {absorption::Measure::codes(inKindRule())};
    request.lineIdentities = false;
    const absorption::AbsorptionResult sums = absorption::computeAbsorption(perYear, request);
    if (!sums.ok()) {
        account.error = sums.overflowedKeys().isEmpty() ? sums.error() : sums.overflowRefusal({u"شماره پروژه"_s});
        return account;
    }
    step(1);

    // The projects of the lines that have a row in the project list; a line of another project adds nothing.
    const db::Select listed{u"list_proje"_s, {u"cod_proje"_s, u"onvan_proje"_s, u"ID"_s}, {}, {u"ID"_s}};
    const auto records = listed.records(perYear, &account.error);
    if (!records) return account;
    QHash<QString, QString> titles;
    QHash<QString, QVariantList> rowIds; // every row of a project code, found by its key when written
    for (const QSqlRecord &r : *records) {
        if (r.isNull(0)) continue;
        const QString code = r.value(0).toString();
        if (!titles.contains(code)) titles.insert(code, r.value(1).toString());
        rowIds[code] << r.value(2);
    }
    std::map<QString, Project> projects; // by project code
    for (auto it = sums.byKey().cbegin(); it != sums.byKey().cend(); ++it) {
        if (it.key().isNull(0) || !titles.contains(it.key().text(0))) continue;
        const absorption::MeasureFigures &m = it.value().measures.at(0);
        // The remaining debt is written and printed: past 64 bits nothing is written (the write-back holds the
        // figures to their columns' digits).
        const AmountSum remaining = AmountSum(m.category(0)).subtract(m.category(1));
        if (!remaining.fits()) {
            account.error = amountOutOfRangeText(u"مانده بدهي", u"پروژه "_s + it.key().text(0), remaining);
            return account;
        }
        projects[it.key().text(0)] = {titles.value(it.key().text(0)), m.category(0), m.category(1),
                                      qint64(remaining.wide())};
    }
    step(2);

    QStringList shown;
    for (const auto &[code, p] : projects) {
        const bool listedByRun = run == InKindRun::AllProjects ? (p.debt > 0 || p.settled > 0) : p.remaining != 0;
        if (listedByRun) shown << code;
    }
    // Everything that can refuse the run, before anything is written: a figure wider than its column, then the
    // print's totals line over the projects it lists.
    if (const QString refused = pastColumns(projects); !refused.isEmpty()) {
        account.error = refused;
        return account;
    }
    if (const QString refused = totalsPastRange(projects, shown); !refused.isEmpty()) {
        account.error = refused;
        return account;
    }

    QList<absorption::WriteBackRow> writes;
    for (const auto &[code, p] : projects)
        writes.append({db::Condition::in(u"ID"_s, rowIds.value(code)),
                       {{u"a_h"_s, kInKindMarker},
                        {u"atbar"_s, absorption::storedAmount(p.debt)},
                        {u"takhsis"_s, absorption::storedAmount(p.settled)},
                        {u"daryafti"_s, absorption::storedAmount(p.remaining)}}});
    const absorption::WriteBackResult written = absorption::writeBack(perYear, u"list_proje"_s, writes);
    if (!written.ok()) {
        account.error = written.error;
        return account;
    }
    account.projectsWritten = written.rowsChanged;
    step(3);

    QHash<QString, QPair<QVariant, QVariant>> first;
    if (!shown.isEmpty()) {
        if (QString e = firstContracts(contracts, shown, &first); !e.isEmpty()) {
            account.error = e;
            return account;
        }
    }
    for (const QString &code : shown) {
        const Project &p = projects.at(code);
        const QPair<QVariant, QVariant> contract = first.value(code);
        account.rows.append({{u"cod_proje"_s, code},
                             {u"onvan_proje"_s, p.title},
                             {u"atbar"_s, plainAmount(p.debt)},
                             {u"takhsis"_s, plainAmount(p.settled)},
                             {u"daryafti"_s, plainAmount(p.remaining)},
                             {u"garardad"_s, contract.first},
                             {u"onvan_sharkat"_s, contract.second}});
    }
    step(4);
    return account;
}

} // namespace vartash::contracts
