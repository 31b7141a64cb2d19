/*
 * Adds listed columns that older databases lack, then prepares the per-year and contracts
 * databases for reports and wider text. Each step pairs a database role with a table and its
 * columns. One SchemaResult gathers the outcome of both passes, and an error ends the run with
 * what was gathered so far.
 */
#include "db/schema_upgrade.h"

#include "db/server_session.h"

namespace vartash::db {

QList<UpgradeStep> schemaUpgradeSteps() {
    QStringList t;
    for (int i = 1; i <= 10; ++i) t << QStringLiteral("t_%1").arg(i);
    return {
        {DatabaseRole::PerYear,
         QStringLiteral("analiz_sanavati"),
         {QStringLiteral("sod_j"), QStringLiteral("sod_s"), QStringLiteral("sod_jam")}},
        {DatabaseRole::PerYear, QStringLiteral("shahr"), {QStringLiteral("tel1")}},
        {DatabaseRole::Contracts, QStringLiteral("gharardadha"), t},
    };
}

SchemaResult runSchemaUpgrade(Connections &connections) {
    SchemaResult result;
    for (const UpgradeStep &step : schemaUpgradeSteps()) {
        QSqlDatabase db = connections.database(step.database);
        const Table *table = findTable(step.table);
        if (!table || !db.isOpen()) {
            if (connections.lastError().isEmpty()) continue;
            result.error = connections.lastError();
            return result;
        }
        SchemaResult r = addMissingColumns(db, *table, step.columns);
        // Taken over before the error check, so columns a failing step did add are still reported.
        result.addedColumns << r.addedColumns;
        if (!r.ok()) {
            result.error = r.error;
            return result;
        }
    }
    // Runs after all the steps. The Tracking and Review databases are left out, so their narrow
    // columns stay as they are.
    for (DatabaseRole role : {DatabaseRole::PerYear, DatabaseRole::Contracts}) {
        QSqlDatabase db = connections.database(role);
        if (!db.isOpen()) continue;
        // Reports read in a snapshot where the database allows it; a login without the right to allow it leaves
        // the database as it is, and reports run without one.
        QString notAllowed;
        allowSnapshotIsolation(db, &notAllowed);
        const SchemaResult widened = widenNarrowColumns(db, role);
        result.widenedColumns << widened.widenedColumns;
        if (!widened.ok()) {
            result.error = widened.error;
            return result;
        }
    }
    return result;
}

} // namespace vartash::db
