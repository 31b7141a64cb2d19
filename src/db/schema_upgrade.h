// The schema upgrade the administrator runs from the main window: the columns later versions added to tables that
// older databases lack.
#pragma once

#include "db/connections.h"
#include "db/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vartash::db {

// On the per-year database `analiz_sanavati`.`sod_j`, `sod_s`, `sod_jam` and `shahr`.`tel1`; on the contracts
// database `gharardadha`.`t_1` .. `t_10`.
struct UpgradeStep {
    DatabaseRole database;
    QString table;
    QStringList columns;
};
QList<UpgradeStep> schemaUpgradeSteps();

// Runs the steps on the session's databases, allows snapshot isolation on a SQL Server database where the login
// may, then widens their narrow text columns, and reports what it added and
// widened. A database that cannot be opened without
// a message is passed over; the first failure stops the upgrade with the driver's message.
SchemaResult runSchemaUpgrade(Connections &connections);

} // namespace vartash::db
