#include "credits/title_refresh/title_refresh.h"

#include "common/amount.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QHash>
#include <QSqlError>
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

// The masters of one refresh are put into a temporary table of the connection, so each copy is one joined update
// that reads its table once, whatever the number of masters.
const QString kMasters = u"credits_refresh_masters"_s;

QString mastersTable(db::Dialect d) {
    return d == db::Dialect::Sqlite ? u"temp."_s + kMasters : u"#"_s + kMasters;
}

bool loadMasters(const QSqlDatabase &db, const QList<const Master *> &masters, int valueCount, QString *error) {
    const db::Dialect d = db::dialectOf(db);
    QStringList columns{d == db::Dialect::Sqlite ? u"code TEXT PRIMARY KEY"_s
                                                 : u"code nvarchar(450) COLLATE Latin1_General_BIN2 PRIMARY KEY"_s};
    QStringList marks{u"?"_s};
    for (int i = 0; i < valueCount; ++i) {
        columns << u"v%1 %2"_s.arg(i).arg(d == db::Dialect::Sqlite ? u"TEXT"_s : u"nvarchar(max)"_s);
        marks << u"?"_s;
    }
    QSqlQuery q(db);
    const QString drop = d == db::Dialect::Sqlite
                             ? u"DROP TABLE IF EXISTS %1"_s.arg(mastersTable(d))
                             : u"IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1"_s.arg(mastersTable(d));
    if (!db::execBound(q, drop, {}, error) ||
        !db::execBound(q,
                       u"CREATE %1TABLE %2 (%3)"_s.arg(d == db::Dialect::Sqlite ? u"TEMP "_s : QString(),
                                                       d == db::Dialect::Sqlite ? kMasters : mastersTable(d),
                                                       columns.join(u", "_s)),
                       {}, error))
        return false;
    if (!q.prepare(u"INSERT INTO %1 VALUES (%2)"_s.arg(mastersTable(d), marks.join(u", "_s)))) {
        *error = q.lastError().text();
        return false;
    }
    for (const Master *master : masters) {
        q.addBindValue(master->code);
        for (const QVariant &value : master->values) q.addBindValue(value);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// One joined update: each listed column of the rows carrying a master's code becomes the master's value. Only rows
// holding another value in some column are written; the others already hold what they would be given.
int copyFromLoadedMasters(const Copy &copy, QString *error) {
    const db::Dialect d = db::dialectOf(copy.db);
    const auto q = [d](const QString &name) { return db::quoteIdentifier(d, name); };
    QStringList assignments, differs;
    for (int i = 0; i < copy.columns.size(); ++i) {
        const QString column = q(copy.columns.at(i)), value = u"r.v%1"_s.arg(copy.valueIndexes.at(i));
        assignments << u"%1 = %2"_s.arg(column, value);
        const QString own = u"t.%1"_s.arg(column);
        differs << (d == db::Dialect::Sqlite ? u"%1 IS NOT %2"_s.arg(own, value)
                                             : u"(%1 IS NULL OR %2 IS NULL OR %1 <> %2)"_s.arg(own, value));
    }
    const QString code = u"t.%1"_s.arg(q(copy.codeColumn));
    const QString sql =
        d == db::Dialect::Sqlite
            ? u"UPDATE %1 AS t SET %2 FROM %3 AS r WHERE %4 = r.code AND (%5)"_s.arg(
                  q(copy.table), assignments.join(u", "_s), mastersTable(d), code, differs.join(u" OR "_s))
            // Codes compare exactly: a binary collation and the lengths (trailing blanks count).
            : u"UPDATE t SET %2 FROM %1 AS t JOIN %3 AS r ON %4 = r.code AND DATALENGTH(%4) = DATALENGTH(r.code) "
              "WHERE %5"_s.arg(q(copy.table), assignments.join(u", "_s), mastersTable(d), code,
                               differs.join(u" OR "_s));
    QSqlQuery update(copy.db);
    if (!db::execBound(update, sql, {}, error)) return -1;
    return update.numRowsAffected();
}

// While a refresh rewrites up to every expense line, an embedded database keeps a large page cache: the copied
// titles sit in an index, and its pages are rewritten in no order. The connection's own size comes back after.
class LargePageCache {
public:
    explicit LargePageCache(const QSqlDatabase &db) : m_db(db) {
        if (db::dialectOf(m_db) != db::Dialect::Sqlite) return;
        QSqlQuery q(m_db);
        if (!q.exec(u"PRAGMA cache_size"_s) || !q.next()) return;
        m_previous = q.value(0);
        q.exec(u"PRAGMA cache_size = -262144"_s); // 256 MB
    }
    ~LargePageCache() {
        if (m_previous.isValid()) QSqlQuery(m_db).exec(u"PRAGMA cache_size = %1"_s.arg(m_previous.toLongLong()));
    }

private:
    QSqlDatabase m_db;
    QVariant m_previous;
};

// `more` runs last, inside the same write; its statements go through the write's connections.
using MoreWrites = std::function<int(const db::TransactionOverDatabases &write, QString *error)>;

BulkOutcome copyFromMasters(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const QList<Master> &masters,
                            const QList<Copy> &copies, const Progress &progress, const MoreWrites &more = {}) {
    // A code defined twice takes its last definition, as rewriting the rows master by master would.
    QHash<QString, int> last;
    for (int m = 0; m < masters.size(); ++m) last.insert(masters.at(m).code, m);
    QList<const Master *> distinct;
    for (int m = 0; m < masters.size(); ++m)
        if (last.value(masters.at(m).code) == m) distinct << &masters.at(m);

    const LargePageCache cache(perYear);
    db::TransactionOverDatabases transaction({perYear, contracts});
    if (!transaction.isActive()) return BulkOutcome::failed(transaction.error());
    BulkOutcome out;
    const int valueCount = distinct.isEmpty() ? 0 : int(distinct.first()->values.size());
    QStringList loaded; // connections holding the masters by now
    for (int c = 0; c < copies.size(); ++c) {
        Copy copy = copies.at(c);
        copy.db = transaction.connection(copy.db);
        QString error;
        if (!loaded.contains(copy.db.connectionName())) {
            if (!loadMasters(copy.db, distinct, valueCount, &error)) return BulkOutcome::failed(error);
            loaded << copy.db.connectionName();
        }
        const int changed = copyFromLoadedMasters(copy, &error);
        if (changed < 0) return BulkOutcome::failed(error);
        out.changed += changed;
        if (progress) progress((c + 1) * 100 / int(copies.size()));
    }
    if (more) {
        QString error;
        const int changed = more(transaction, &error);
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

// The words of a refresh the database refused. A save's words for another workstation's lock say what was typed
// stays on the screen; a refresh typed nothing, and the lock kept all of it out.
QString refreshRefusedText(const QString &message) {
    for (const QString &lockText : {db::databaseBusyText(), db::lockTimeoutText(), db::deadlockText()})
        if (message.contains(lockText))
            return QStringLiteral("پايگاه داده در اين لحظه در دست كاربر ديگري است و سازماندهي انجام نشد؛ چيزي "
                                  "تغيير نكرد.\nلطفا چند لحظه بعد دوباره سازماندهي كنيد");
    return message;
}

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
    const auto contractTitles = [own = m_contracts, titles](const db::TransactionOverDatabases &write, QString *error) {
        const QSqlDatabase contracts = write.connection(own);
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
    const auto emptyOthers = [contracts = m_contracts, codes](const db::TransactionOverDatabases &write,
                                                              QString *error) {
        return db::updateWhere(write.connection(contracts), u"gharardadha"_s,
                               {{u"onvan_shahrestan"_s, QStringLiteral("")}},
                               !Condition::in(u"shahrestan"_s, codes) || Condition::isNull(u"shahrestan"_s), error);
    };
    return copyFromMasters(m_contracts, QSqlDatabase(), counties,
                           {{m_contracts, u"gharardadha"_s, u"shahrestan"_s, {u"onvan_shahrestan"_s}, {0}}}, progress,
                           emptyOthers);
}

BulkOutcome TitleRefresh::contractCompanies(const Progress &progress) {
    QString error;
    const auto contracts =
        readMasters(m_contracts, u"gharardadha"_s, u"garardad"_s, false, {u"onvan_sharkat"_s}, u"ID"_s, &error);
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
