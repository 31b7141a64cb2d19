/*
 * Resolves a role to a database by asking the caller's override first and the run's connections
 * only if it answers nullopt; ownDatabases builds such an override out of one function per role.
 */
#include "ui/window_context.h"

#include <QSqlError>

namespace vartash::ui {

QSqlDatabase WindowContext::database(db::DatabaseRole role, const QString &year, QString *error) const {
    QSqlDatabase db;
    // An override that returns a database settles the matter even when that database is closed or
    // invalid: the session's is not tried instead.
    if (std::optional<QSqlDatabase> own = databaseOverride ? databaseOverride(role, year) : std::nullopt) {
        db = *own;
        if (error && (!db.isValid() || !db.isOpen())) *error = db.lastError().text();
        return db;
    }
    db::Connections *databases = connections ? connections() : nullptr;
    // Before start-up the result is an invalid database and *error keeps whatever it held, so
    // callers test the database, not the text.
    if (!databases) return db;
    db = databases->database(role, year);
    if (error && (!db.isValid() || !db.isOpen())) *error = databases->lastError();
    return db;
}

DatabaseOverride ownDatabases(std::function<QSqlDatabase()> perYear, std::function<QSqlDatabase()> contracts,
                              std::function<QSqlDatabase()> tracking) {
    return [perYear = std::move(perYear), contracts = std::move(contracts),
            tracking = std::move(tracking)](db::DatabaseRole role, const QString &) -> std::optional<QSqlDatabase> {
        // The nullptr branch makes the whole choice a temporary copy, which this reference keeps
        // alive until the call ends. EarlierYear matches no branch, so it goes to the session.
        const std::function<QSqlDatabase()> &own = role == db::DatabaseRole::PerYear     ? perYear
                                                   : role == db::DatabaseRole::Contracts ? contracts
                                                   : role == db::DatabaseRole::Tracking  ? tracking
                                                                                         : nullptr;
        if (own) return own();
        return std::nullopt;
    };
}

} // namespace vartash::ui
