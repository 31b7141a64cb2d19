#pragma once
// The contract payment statements: one row per remittance of a party (with the tax withheld by date) or of one
// contract (with the insurance premium and the contract's payment totals), computed in memory from the expense
// lines, checked against the work table's columns and the print's sums, stored in the work table `sorat_riz_sherkat`
// in one transaction and printed from the computation.
#include "common/deposit_categories.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::contracts {

enum class StatementParty { Company, Contractor };

// The line column that names the party: `sherkat` or `peymankar`.
QString partyColumn(StatementParty party);

// One remittance: the lines of one date, contract and remittance number.
struct StatementRow {
    QString date;       // tarikh
    QString remittance; // havala
    QString contract;   // sh_gharardad
    QString subject;    // mozo: the project title of the remittance's first line
    qint64 gross = 0;   // mablagh_nakhales
    qint64 second = 0;  // arzesh_afzode: the value added tax, or the insurance premium
    qint64 tax = 0;     // maliyat: the income tax withheld (the party statement only)
    bool operator==(const StatementRow &) const = default;
};

struct ContractStatement {
    QList<StatementRow> rows; // by date, then the order the lines were entered
    DepositFigures totals;    // the payment categories over every line of the contract
    QString plan;             // barname and proje of the contract's last line
    QString project;
};

class PaymentStatementRules {
public:
    // The remittances of a party's lines dated from..to (compared as text) with a contract number and an amount
    // above 0, ordered by date and remittance number; each sums every line of the party with its date, contract
    // and remittance. Nullopt with the driver's message.
    static std::optional<QList<StatementRow>> partyRows(const QSqlDatabase &db, StatementParty party,
                                                        const QString &name, const QString &from, const QString &to,
                                                        QString *error);
    // Every remittance of the contract's lines, with the premium on its gross amount, and the contract's totals.
    static std::optional<ContractStatement> contractRows(const QSqlDatabase &db, const QString &number, QString *error);

    // The runs the windows make: the rows computed, every figure checked against its column and every sum the print
    // adds up checked against 64 bits, and only then stored. Nullopt with the refusal (in the print's headings) or
    // the driver's message; nothing is written then.
    static std::optional<QList<StatementRow>> runParty(const QSqlDatabase &db, StatementParty party,
                                                       const QString &name, const QString &from, const QString &to,
                                                       QString *error);
    static std::optional<ContractStatement> runContract(const QSqlDatabase &db, const QString &number, QString *error);

    // Why the rows cannot be stored and printed: a figure wider than its column, or a sum of the print past 64 bits.
    // Empty when they can. A row the print leaves out is named by the party or contract the print heads.
    static QString partyRefusal(const QList<StatementRow> &rows, StatementParty party, const QString &name);
    static QString contractRefusal(const QList<StatementRow> &rows, const QString &number);

    // Replaces the work table's rows by these, in order, in one transaction; false with the driver's message and
    // the table as it was.
    static bool store(const QSqlDatabase &db, const QList<StatementRow> &rows, QString *error);

    // What the party statement prints: rows with a gross amount or a tax above 0, by contract number.
    static QList<StatementRow> printedPartyRows(const QList<StatementRow> &rows);
    // What the insurance statement prints: rows with a premium above 0, in order.
    static QList<StatementRow> printedContractRows(const QList<StatementRow> &rows);
};

// A payment total as the insurance statement shows it: grouped digits when above 0, else "---------".
QString statementTotalText(qint64 total);

} // namespace vartash::contracts
