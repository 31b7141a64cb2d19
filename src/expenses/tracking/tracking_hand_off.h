#pragma once
// Handing a saved payment on to the tracking table: the tracking rows of its remittance, the items the hand-off
// needs, and the credits department's approval of the found row with its stamps and the next row number.
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <optional>

namespace vartash::expenses {

inline const QString kTrackingTable = QStringLiteral("monitor");

// The tracking rows of a remittance: all of them, or, when there are several, those of the fiscal year if any.
// nullopt with *error on a database error.
std::optional<QList<QSqlRecord>> trackingRowsOfRemittance(const QSqlDatabase &tracking, const QString &remittance,
                                                          const QString &fiscalYear, QString *error);

struct HandOffInput {
    QString payee;
    QString contract;
    QString documentType;
    QString year;
    QString remittance; // the found tracking row's remittance; empty when none was found
    QVariant rowId;     // the found tracking row
    QString remark;
    QString sourceTitle; // the line's source title
    QString user;
    QString today; // the normalised date of the day, fiscal year first
    QTime time;
};

struct HandOffOutcome {
    enum class Kind { Missing, AlreadyApproved, Approved, Refused, Failed };
    Kind kind = Kind::Missing;
    QStringList messages; // the missing items' messages in order, the refusal, or the driver's message
    int rowNumber = 0;    // the row number written on approval
};

// The messages of the missing items, in the order the user is told them.
QStringList missingHandOffItems(const HandOffInput &input);

// Checks the items, then in one transaction reads the found row's credits state and, when it stands entered,
// approves it with the next row number of the remittance (its largest + 1).
HandOffOutcome handOff(const QSqlDatabase &tracking, const HandOffInput &input);

} // namespace vartash::expenses
