/*
 * Looks up a contract in the contracts database by project and number, and hands back its status
 * title and the names of its two parties.
 */
#include "expenses/contract_parties.h"

#include "db/condition.h"

namespace vartash::expenses {

std::optional<ContractParties> contractParties(const QSqlDatabase &contracts, const QString &project,
                                               const QString &contract, QString *error) {
    ContractParties parties;
    // Without a number nothing is read, so found stays false and error is untouched.
    if (contract.isEmpty()) return parties;
    const QString status = QStringLiteral("onvan_vazeyat_proje");
    const QString company = QStringLiteral("onvan_sharkat");
    const QString contractor = QStringLiteral("onvan_paymankar");
    const std::optional<QVariantMap> row = db::Select{QStringLiteral("gharardadha"),
                                                      {status, company, contractor},
                                                      db::Condition::equals(QStringLiteral("proje"), project) &&
                                                          db::Condition::equals(QStringLiteral("garardad"), contract),
                                                      {QStringLiteral("ID")},
                                                      1}
                                               .firstRow(contracts, error);
    // Three outcomes are kept apart: no value means the read failed, an empty map means no row
    // matched, and a filled map is the contract.
    if (!row) return std::nullopt;
    if (row->isEmpty()) return parties;
    parties.found = true;
    parties.status = row->value(status).toString();
    parties.company = row->value(company).toString();
    parties.contractor = row->value(contractor).toString();
    return parties;
}

} // namespace vartash::expenses
