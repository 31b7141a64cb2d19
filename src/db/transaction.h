#pragma once

#include <QSqlDatabase>
#include <QString>

namespace vartash::db {

// A write that changes several rows runs inside one of these: commit() keeps it, leaving the scope without commit
// rolls it back, so a failure leaves nothing half done.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit(); // false with error() set when the commit failed (then it was rolled back)
    void rollback();
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QString m_error;
};

} // namespace vartash::db
