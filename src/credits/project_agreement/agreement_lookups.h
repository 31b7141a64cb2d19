// What the project agreement windows read besides their rows: the definitions behind the key fields, the key check
// against the database, the distributed totals of a plan and source, and the number of rows.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace vartash::credits {

struct ProjectDefinition {
    QVariant title;  // `onvan_proje`
    QVariant county; // `shahrstan`
};

class AgreementLookups {
public:
    explicit AgreementLookups(QSqlDatabase db) : m_db(std::move(db)) {}

    // The definitions of a typed code; nothing when no row has it, the code is empty or (sources) no whole number.
    std::optional<QString> plan(const QString &code) const;
    std::optional<ProjectDefinition> project(const QString &code) const;
    std::optional<QString> source(const QString &code) const;

    // Whether another project credit row than `ownId` (null for a row not yet stored) holds the key; false with
    // *error set when the database could not tell.
    bool keyTaken(const QString &project, const QString &plan, const QString &source, const QVariant &ownId,
                  QString *error) const;

    // Credit, allocation and received totals of every project row of a plan and source, each stored total read as
    // its whole number; nullopt with *error on a database error or a sum past the 18 digits of an amount column.
    std::optional<std::array<qint64, 3>> distributedTotals(const QString &plan, const QString &source,
                                                           QString *error) const;

    // The number of project credit rows; -1 with *error.
    qint64 rowCount(QString *error) const;

private:
    QSqlDatabase m_db;
};

} // namespace vartash::credits
