#include "credits/title_refresh.h"

#include "common/amount.h"
#include "db/condition.h"
#include "db/dialect.h"

#include <QHash>
#include <QSqlQuery>

namespace vartash::credits {

using db::Condition;
using namespace Qt::StringLiterals;

namespace {

// A master row: its code (rows with an empty code are left out) and the values copied from it.
struct Master {
    QString code;
    QVariantList values;
};

// The master rows of a definitions table in the order given; numeric codes become their plain integer text.
std::optional<QList<Master>> readMasters(const QSqlDatabase &db, const QString &table, const QString &codeColumn,
                                         bool numericCode, const QStringList &valueColumns, const QString &order,
                                         QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::Select{table, QStringList{codeColumn} + valueColumns, {}, {order}}.exec(db, query, error))
        return std::nullopt;
    QList<Master> masters;
    while (query.next()) {
        const QVariant code = query.value(0);
        if (code.isNull()) continue;
        Master master{numericCode ? plainAmount(amountFromVariant(code)) : code.toString(), {}};
        if (master.code.isEmpty()) continue;
        for (int i = 0; i < valueColumns.size(); ++i) master.values << query.value(1 + i);
        masters << master;
    }
    return masters;
}

// One copy target: a table whose rows carrying the master's code in `codeColumn` receive `columns` (the master's
// values in the order of `valueIndexes`).
struct Copy {
    QSqlDatabase db;
    QString table;
    QString codeColumn;
    QStringList columns;
    QList<int> valueIndexes;
};

// Masters per statement: the bound values stay below every driver's limit (SQL Server takes 2100).
constexpr int kBatch = 150;

// One statement for a batch of masters: each listed column becomes the value of the row's master, chosen by its
// code. Only rows carrying one of the batch's codes and holding another value in some column are written, so a
// refresh after a few corrections rewrites few rows; the others already hold what they would be given.
int copyBatch(const Copy &copy, const QList<const Master *> &batch, QString *error) {
    const db::Dialect d = db::dialectOf(copy.db);
    const QString code = db::quoteIdentifier(d, copy.codeColumn);
    QStringList assignments, differs;
    QVariantList setValues, differValues;
    for (int i = 0; i < copy.columns.size(); ++i) {
        QString choice = u"CASE %1"_s.arg(code);
        QVariantList values;
        for (const Master *master : batch) {
            choice += u" WHEN ? THEN ?"_s;
            values << master->code << master->values.at(copy.valueIndexes.at(i));
        }
        choice += u" END"_s;
        const QString column = db::quoteIdentifier(d, copy.columns.at(i));
        assignments << u"%1 = %2"_s.arg(column, choice);
        setValues += values;
        if (d == db::Dialect::Sqlite) {
            differs << u"%1 IS NOT %2"_s.arg(column, choice);
            differValues += values;
        } else {
            // Two empty values count as differing here; rewriting them changes nothing.
            differs << u"(%1 IS NULL OR %2 IS NULL OR %1 <> %2)"_s.arg(column, choice);
            differValues += values + values;
        }
    }
    QVariantList codes;
    for (const Master *master : batch) codes << master->code;
    const Condition rows = Condition::in(copy.codeColumn, codes);
    QSqlQuery update(copy.db);
    if (!db::execBound(update,
                       u"UPDATE %1 SET %2 WHERE %3 AND (%4)"_s.arg(db::quoteIdentifier(d, copy.table),
                                                                  assignments.join(u", "_s), rows.sql(d),
                                                                  differs.join(u" OR "_s)),
                       setValues + rows.values(d) + differValues, error))
        return -1;
    return update.numRowsAffected();
}

BulkOutcome copyFromMasters(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const QList<Master> &masters,
                            const QList<Copy> &copies, const Progress &progress,
                            const std::function<int(QString *error)> &more = {}) {
    // A code defined twice takes its last definition, as rewriting the rows master by master would.
    QHash<QString, int> last;
    for (int m = 0; m < masters.size(); ++m) last.insert(masters.at(m).code, m);
    QList<const Master *> distinct;
    for (int m = 0; m < masters.size(); ++m)
        if (last.value(masters.at(m).code) == m) distinct << &masters.at(m);

    PairedTransaction transaction(perYear, contracts);
    if (!transaction.isActive()) return BulkOutcome::failed(transaction.error());
    BulkOutcome out;
    for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
        const QList<const Master *> batch = distinct.mid(from, kBatch);
        for (const Copy &copy : copies) {
            QString error;
            const int changed = copyBatch(copy, batch, &error);
            if (changed < 0) return BulkOutcome::failed(error);
            out.changed += changed;
        }
        if (progress) progress(int((from + batch.size()) * 100 / distinct.size()));
    }
    if (more) {
        QString error;
        const int changed = more(&error);
        if (changed < 0) return BulkOutcome::failed(error);
        out.changed += changed;
    }
    if (!transaction.commit()) return BulkOutcome::failed(transaction.error());
    return out;
}

// A title copied beside a code into the plan rows, the project rows and the expense lines.
struct ThreeTableTitle {
    QString masterTable, masterCode, masterTitle, masterOrder;
    bool numericCode;
    QString creditCode, lineCode, copiedTitle;
};

BulkOutcome refreshThreeTables(const QSqlDatabase &db, const ThreeTableTitle &t, const Progress &progress) {
    QString error;
    const auto masters =
        readMasters(db, t.masterTable, t.masterCode, t.numericCode, {t.masterTitle}, t.masterOrder, &error);
    if (!masters) return BulkOutcome::failed(error);
    return copyFromMasters(db, QSqlDatabase(), *masters,
                           {{db, u"sabt_takhsis"_s, t.creditCode, {t.copiedTitle}, {0}},
                            {db, u"atbar_ablagi"_s, t.creditCode, {t.copiedTitle}, {0}},
                            {db, u"zir_form_sabt_hazina"_s, t.lineCode, {t.copiedTitle}, {0}}},
                           progress);
}

} // namespace

TitleRefresh::TitleRefresh(QSqlDatabase perYear, QSqlDatabase contracts)
    : m_perYear(std::move(perYear)), m_contracts(std::move(contracts)) {}

BulkOutcome TitleRefresh::sources(const Progress &progress) {
    return refreshThreeTables(
        m_perYear, {u"Manb"_s, u"Cod"_s, u"Manb"_s, u"Cod"_s, true, u"cod_manb"_s, u"manb"_s, u"onvan_manb"_s},
        progress);
}

BulkOutcome TitleRefresh::plans(const Progress &progress) {
    return refreshThreeTables(
        m_perYear, {u"Tarh"_s, u"tarh"_s, u"Nam"_s, u"ID"_s, false, u"barname"_s, u"barname"_s, u"onvan_barname"_s},
        progress);
}

BulkOutcome TitleRefresh::projects(const Progress &progress) {
    QString error;
    const auto masters = readMasters(m_perYear, u"list_proje"_s, u"cod_proje"_s, false,
                                     {u"onvan_proje"_s, u"shahrstan"_s}, u"ID"_s, &error);
    if (!masters) return BulkOutcome::failed(error);
    // The contracts are few beside the projects: each is read once and given its project's title by identity.
    QHash<QString, QVariant> titles;
    for (const Master &master : *masters) titles.insert(master.code, master.values.at(0));
    const QSqlDatabase contracts = m_contracts;
    const auto contractTitles = [contracts, titles](QString *error) {
        QList<QPair<QVariant, QVariant>> writes;
        {
            QSqlQuery read(contracts);
            read.setForwardOnly(true);
            if (!db::Select{u"gharardadha"_s, {u"ID"_s, u"proje"_s}, {}, {u"ID"_s}}.exec(contracts, read, error))
                return -1;
            while (read.next()) {
                const auto title = titles.constFind(read.value(1).toString());
                if (!read.value(1).isNull() && title != titles.constEnd()) writes.append({read.value(0), *title});
            }
        }
        for (const auto &[id, title] : std::as_const(writes))
            if (db::updateWhere(contracts, u"gharardadha"_s, {{u"onvan_proje"_s, title}},
                                Condition::equals(u"ID"_s, id), error) < 0)
                return -1;
        return int(writes.size());
    };
    return copyFromMasters(
        m_perYear, m_contracts, *masters,
        {{m_perYear, u"atbar_ablagi"_s, u"proje"_s, {u"onvan_proje"_s, u"shahrstan"_s}, {0, 1}},
         {m_perYear, u"zir_form_sabt_hazina"_s, u"proje"_s, {u"onvan_proje"_s, u"giranda"_s}, {0, 1}}},
        progress, contractTitles);
}

BulkOutcome TitleRefresh::contractCounties(const Progress &progress) {
    QString error;
    const auto found = readMasters(m_perYear, u"shahr"_s, u"Cod"_s, true, {u"Shahr"_s}, u"ID"_s, &error);
    if (!found) return BulkOutcome::failed(error);
    // The first county of a code is the one a contract shows.
    QList<Master> counties;
    QVariantList codes;
    for (const Master &county : *found) {
        if (codes.contains(county.code)) continue;
        codes << county.code;
        counties << county;
    }
    // Contracts of a county no row holds lose the title they had, in the same transaction.
    const QSqlDatabase contracts = m_contracts;
    const auto emptyOthers = [contracts, codes](QString *error) {
        return db::updateWhere(contracts, u"gharardadha"_s, {{u"onvan_shahrestan"_s, QStringLiteral("")}},
                               !Condition::in(u"shahrestan"_s, codes) || Condition::isNull(u"shahrestan"_s), error);
    };
    return copyFromMasters(m_contracts, QSqlDatabase(), counties,
                           {{m_contracts, u"gharardadha"_s, u"shahrestan"_s, {u"onvan_shahrestan"_s}, {0}}}, progress,
                           emptyOthers);
}

BulkOutcome TitleRefresh::contractCompanies(const Progress &progress) {
    QString error;
    const auto contracts = readMasters(m_contracts, u"gharardadha"_s, u"garardad"_s, false, {u"onvan_sharkat"_s},
                                       u"ID"_s, &error);
    if (!contracts) return BulkOutcome::failed(error);
    // The first contract of each number; lines take its company only when it has one.
    QList<Master> companies;
    QHash<QString, bool> seen;
    for (const Master &contract : *contracts) {
        if (seen.contains(contract.code)) continue;
        seen.insert(contract.code, true);
        if (!contract.values.first().toString().isEmpty()) companies << contract;
    }
    return copyFromMasters(m_perYear, QSqlDatabase(), companies,
                           {{m_perYear, u"zir_form_sabt_hazina"_s, u"gharardad"_s, {u"sherkat"_s}, {0}}}, progress);
}

} // namespace vartash::credits
