// The secondary indexes of the system's tables. The expense lines are read by project, plan, source and contract
// (the balance panel, the paid column, the cover sheets); the credit rows by project or plan and source.
#include "db/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::db {

namespace {

Index index(const char *table, std::initializer_list<const char *> columns,
            std::initializer_list<const char *> carried = {}) {
    Index ix;
    ix.table = QString::fromUtf8(table);
    ix.name = QStringLiteral("ix_") + ix.table;
    for (const char *c : columns) {
        ix.columns << QString::fromUtf8(c);
        ix.name += QLatin1Char('_') + QString::fromUtf8(c);
    }
    for (const char *c : carried) ix.carried << QString::fromUtf8(c);
    return ix;
}

// The few lines whose amount is stored as anything but a whole number, with every column the reports group or
// select the lines by, so that reading them apart never looks a line up in the table.
Index oddAmounts() {
    Index ix =
        index("zir_form_sabt_hazina", {"cod", "mablag", "proje", "manb", "barname", "riz_fasl", "tarikh", "havala",
                                       "gharardad", "cod_hazine", "giranda", "goroh", "noe_pardakht", "onvan_manb"});
    ix.name = QStringLiteral("ix_zir_form_sabt_hazina_odd_amount_lines");
    ix.where = oddAmountCondition();
    return ix;
}

QList<Index> buildIndexes() {
    return {
        // a project's lines by source; the data checks' sums by project and source read from the index alone
        index("zir_form_sabt_hazina", {"proje", "manb", "cod", "mablag"}),
        // a plan's lines by source; the plans in all sources sum them from the index alone
        index("zir_form_sabt_hazina", {"barname", "manb", "cod", "mablag"}),
        // a project's lines by chapter: the negative chapters and the chapter reports sum them from the index alone
        index("zir_form_sabt_hazina", {"proje", "riz_fasl", "cod", "mablag"}),
        // a county group's lines by source: the county group reports sum them from the index alone
        index("zir_form_sabt_hazina", {"goroh", "manb", "cod", "mablag"}), index("zir_form_sabt_hazina", {"gharardad"}),
        // a recipient's lines by code, chapter and date: the monthly county absorption sums them from the index alone,
        // in the order of its groups
        index("zir_form_sabt_hazina", {"giranda", "cod", "riz_fasl", "tarikh", "mablag"}),
        index("zir_form_sabt_hazina", {"proje", "cod", "mablag"}), // the cover sheet's sums: read from the index alone
        index("zir_form_sabt_hazina", {"gharardad", "cod", "mablag"}),
        index("zir_form_sabt_hazina", {"gharardad", "jam_gh"}), // the contract remainders find stale lines in it
        index("zir_form_sabt_hazina", {"gharardad", "havala", "cod", "mablag"}),       // statement 15/2 by remittance
        index("zir_form_sabt_hazina", {"gharardad", "cod", "sorat_vazyat", "mablag"}), // final-statement texts
        index("zir_form_sabt_hazina", {"barname", "noe_pardakht", "cod", "mablag"}),   // a cover's plan status
        index("zir_form_sabt_hazina", {"proje", "onvan_manb", "noe_pardakht", "cod", "mablag"}), // its source slots
        // payments per remittance in a period, with the texts of each remittance's first line
        index("zir_form_sabt_hazina", {"tarikh", "havala", "cod", "mablag"},
              {"sherkat", "gharardad", "onvan_proje", "proje"}),
        // prepayment balances by contract number, source and plan: read from the index alone
        index("zir_form_sabt_hazina", {"gharardad", "manb", "barname", "cod", "mablag"}),
        index("zir_form_sabt_hazina", {"sherkat", "tarikh"}),         // a company's payments in a period
        index("zir_form_sabt_hazina", {"peymankar", "tarikh"}),       // a contractor's payments in a period
        index("zir_form_sabt_hazina", {"sorat_vazyat", "gharardad"}), // the contracts with a final statement
        index("zir_form_sabt_hazina", {"cod", "proje", "mablag"}),    // the in-kind account's few codes, by project
        // the project titles a name filter on the lines looks through: a few thousand titles, each folded once
        index("zir_form_sabt_hazina", {"onvan_proje"}),
        // the few lines whose amount is stored other than as a whole number (a text, a fraction), with the columns
        // the largest reports group them by: the absorption engine reads them apart from the others
        oddAmounts(), index("atbar_ablagi", {"proje", "cod_manb"}), index("atbar_ablagi", {"barname", "cod_manb"}),
        index("atbar_ablagi", {"cod_manb"}), // a source's project credit rows: the chapter reports by source
        index("sabt_takhsis", {"barname", "cod_manb"}), index("sabt_takhsis", {"cod_manb"}),
        index("asnad", {"gharardad"}), // the review documents, read one contract at a time
    };
}

// Indexes an earlier edition made that a declared one now holds as its leading columns: dropped once the wider one
// exists, so that writes do not keep both up to date.
const QList<QPair<QString, QString>> &supersededIndexes() {
    static const QList<QPair<QString, QString>> superseded = {
        {QStringLiteral("ix_zir_form_sabt_hazina_barname_manb_cod_mablag"),
         QStringLiteral("ix_zir_form_sabt_hazina_barname_manb")},
        {QStringLiteral("ix_zir_form_sabt_hazina_odd_amount_lines"),
         QStringLiteral("ix_zir_form_sabt_hazina_odd_amounts")},
    };
    return superseded;
}

} // namespace

bool indexExists(const QSqlDatabase &db, const Index &ix) {
    const Dialect dialect = dialectOf(db);
    QSqlQuery q(db);
    q.prepare(dialect == Dialect::Sqlite
                  ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?")
                  : QStringLiteral("SELECT 1 FROM sys.indexes WHERE name = ? AND object_id = OBJECT_ID(?)"));
    q.addBindValue(ix.nameOn(dialect));
    if (dialect == Dialect::SqlServer) q.addBindValue(ix.table);
    return q.exec() && q.next();
}

QString Index::nameOn(Dialect dialect) const {
    if (dialect != Dialect::Sqlite || carried.isEmpty()) return name;
    return name + QLatin1Char('_') + carried.join(QLatin1Char('_'));
}

QStringList Index::columnsOn(Dialect dialect) const {
    return dialect == Dialect::Sqlite ? columns + carried : columns;
}

QString oddAmountCondition() {
    return QStringLiteral("typeof(\"mablag\") NOT IN ('integer', 'null')");
}

const Index &oddAmountsIndex() {
    static const Index ix = oddAmounts();
    return ix;
}

const QList<Index> &allIndexes() {
    static const QList<Index> indexes = buildIndexes();
    return indexes;
}

QString createIndexSql(const Index &ix, Dialect dialect) {
    QStringList cols;
    for (const QString &c : ix.columnsOn(dialect)) cols << quoteIdentifier(dialect, c);
    const QString create = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                               .arg(quoteIdentifier(dialect, ix.nameOn(dialect)), quoteIdentifier(dialect, ix.table),
                                    cols.join(QStringLiteral(", ")));
    if (dialect == Dialect::Sqlite)
        return QStringLiteral("CREATE INDEX IF NOT EXISTS") + create.mid(12) +
               (ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    // The names are the registry's own constants, never outside input.
    return QStringLiteral(
               "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'%1' AND object_id = OBJECT_ID(N'%2')) ")
               .arg(ix.name, ix.table) +
           create;
}

SchemaResult ensureIndexes(const QSqlDatabase &db, DatabaseRole role) {
    SchemaResult result;
    const Dialect dialect = dialectOf(db);
    const QStringList present = db.tables(QSql::Tables);
    QStringList wanted;
    for (const Table *t : tablesOf(role)) wanted << t->name;
    for (const Index &ix : allIndexes()) {
        if (!wanted.contains(ix.table) || !present.contains(ix.table, Qt::CaseInsensitive)) continue;
        if (!ix.where.isEmpty() && dialect != Dialect::Sqlite) continue;
        if (indexExists(db, ix)) continue;
        QSqlQuery q(db);
        if (!q.exec(createIndexSql(ix, dialect))) {
            result.error = q.lastError().text();
            return result;
        }
        // The index of the key columns alone, made before the carried columns were added, is a prefix of it.
        if (ix.nameOn(dialect) != ix.name &&
            !q.exec(QStringLiteral("DROP INDEX IF EXISTS ") + quoteIdentifier(dialect, ix.name))) {
            result.error = q.lastError().text();
            return result;
        }
        for (const auto &[wider, narrower] : supersededIndexes()) {
            if (wider != ix.nameOn(dialect)) continue;
            Index old;
            old.table = ix.table;
            old.name = narrower;
            if (indexExists(db, old) &&
                !q.exec(QStringLiteral("DROP INDEX ") +
                        (dialect == Dialect::Sqlite ? quoteIdentifier(dialect, narrower)
                                                    : quoteIdentifier(dialect, narrower) + QStringLiteral(" ON ") +
                                                          quoteIdentifier(dialect, ix.table)))) {
                result.error = q.lastError().text();
                return result;
            }
        }
        result.createdIndexes << ix.nameOn(dialect);
    }
    return result;
}

} // namespace vartash::db
