#pragma once
// The contract row an expense line belongs to, as the browser's contract check and the entry's save read it: its
// status title and the names of its company and contractor, which every line of the contract carries.
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

struct ContractParties {
    bool found = false;
    QString status;     // onvan_vazeyat_proje
    QString company;    // onvan_sharkat
    QString contractor; // onvan_paymankar
};

// The first contract row (by `ID`) of the project with this number, compared exactly; not found for an empty number.
// Nullopt with *error on a database error.
std::optional<ContractParties> contractParties(const QSqlDatabase &contracts, const QString &project,
                                               const QString &contract, QString *error);

} // namespace vartash::expenses
