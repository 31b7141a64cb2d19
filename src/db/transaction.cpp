#include "db/transaction.h"

#include <QSqlError>

namespace vartash::db {

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db)) {
    m_active = m_db.transaction();
    if (!m_active) m_error = m_db.lastError().text();
}

Transaction::~Transaction() {
    if (m_active) rollback();
}

bool Transaction::commit() {
    if (!m_active) return false;
    m_active = false;
    if (!m_db.commit()) {
        m_error = m_db.lastError().text();
        m_db.rollback();
        return false;
    }
    return true;
}

void Transaction::rollback() {
    if (m_active) {
        m_db.rollback();
        m_active = false;
    }
}

} // namespace vartash::db
