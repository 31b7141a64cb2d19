#pragma once
// The rows of one query read as they come, for loops over tens of thousands of rows. On SQLite they are read
// straight from SQLite through the handle Qt's driver hands over (QSqlDriver::handle()), which spares copying every
// value of every row into Qt's row cache; inside the connection's transaction, as any query on it. That is done only
// where the SQLite the program is linked with is provably the one the driver runs the handle with: the driver's
// plugin takes SQLite from a library it depends on, every function this reader calls resolves to the same address
// through the process's global scope and through the plugin's own dependencies (whichever of the two its calls
// resolve through), and the library is the version the program was built against. Elsewhere (SQL Server, a driver
// that keeps SQLite to itself, a second SQLite loaded beside the plugin's) the rows come through QSqlQuery. Either
// way the values are those QSqlQuery::value() gives.
//
//   RowReader rows(db);
//   if (!rows.exec(sql, binds, &error)) return false;
//   while (rows.next()) total += rows.integer(2);
//   if (!rows.error().isEmpty()) return fail(rows.error());
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;

namespace vartash::db {

// The connection's SQLite handle when the program's own SQLite runs it (the driver's plugin shares the library the
// program links), so that the program may call SQLite on it; null otherwise, and for any other driver.
sqlite3 *linkedSqliteHandle(const QSqlDatabase &db);

class RowReader {
public:
    explicit RowReader(const QSqlDatabase &db);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // Prepares the statement, binds the values in order to its `?` marks and runs it; false with *error (as
    // sqlErrorText gives it: the busy database in Persian) when any step fails.
    bool exec(const QString &sql, const QVariantList &binds, QString *error);
    // The next row; false after the last one or on a failure, which error() then names.
    bool next();
    QVariant value(int column) const;
    qint64 integer(int column) const; // value(column).toLongLong(), without the QVariant for a whole number
    QString error() const { return m_error; }

    // Whether rows of this connection are read straight from SQLite.
    static bool readsDirectly(const QSqlDatabase &db);
    // For tests: while the object lives, every reader goes through QSqlQuery.
    class ThroughQtOnly {
    public:
        ThroughQtOnly();
        ~ThroughQtOnly();
        ThroughQtOnly(const ThroughQtOnly &) = delete;
        ThroughQtOnly &operator=(const ThroughQtOnly &) = delete;
    };

private:
    struct Direct;
    QSqlDatabase m_db;
    std::unique_ptr<Direct> m_direct;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_error;
};

} // namespace vartash::db
