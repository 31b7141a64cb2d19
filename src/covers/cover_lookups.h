#pragma once
// The single-row lookups the cover windows make: a contract's parties, whether a contract or a sheet exists, a
// credit source's title. Every value is a bound parameter; the windows hold no SQL of their own.
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vartash::covers {

// A contract as a cover names it: project, contract number and contract code.
struct ContractKey {
    QString project;  // proje
    QString contract; // garardad
    QString code;     // k_g
};

template <typename T> struct Lookup {
    T value{};
    QString error; // the driver's message; `value` is then empty
    bool ok() const { return error.isEmpty(); }
};

class CoverLookups {
public:
    // `onvan_sharkat` and `onvan_paymankar` of the contract's first row by `ID`; empty when there is none.
    static Lookup<QVariantMap> contractParties(const QSqlDatabase &contracts, const ContractKey &key);
    // How many contract rows the key names.
    static Lookup<qint64> contractRows(const QSqlDatabase &contracts, const ContractKey &key);
    // How many contractual sheets stand for the key.
    static Lookup<qint64> contractualSheets(const QSqlDatabase &perYear, const ContractKey &key);
    // The title `Manb` of the credit source whose `Cod` is the number; null when there is none.
    static Lookup<QVariant> sourceTitle(const QSqlDatabase &perYear, qint64 code);
};

// A contract's row in the register: its plan, project, titles and initial amount; an empty map when it is not
// registered; nullopt with *error on a database error.
std::optional<QVariantMap> registeredContract(const QSqlDatabase &contracts, const QString &contract,
                                              const QString &code, QString *error);
// The project's first credit row by `ID`: its project, plan and titles, and its three totals; empty when none.
std::optional<QVariantMap> firstCreditRow(const QSqlDatabase &perYear, const QString &project, QString *error);

} // namespace vartash::covers
