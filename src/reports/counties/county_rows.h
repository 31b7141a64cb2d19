// The counties as the county reports walk them, and what they share: the paid-amount rule of the county
// representative reports and the integer arithmetic of their percentages.
#pragma once

#include "absorption/absorption.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace vartash::reports {

struct CountyRow {
    qint64 id = 0;
    QVariant code;               // `Cod` as stored
    QString name;                // `Shahr`, matched as a name (nameAsMatched) with `shahrstan` and `giranda`
    std::optional<qint64> group; // `goroh`; none when empty
    QString groupTitle;          // `onvan_goroh`
    // Whether the rows of the county's name are joined to this row: false for a later row of a name an earlier row
    // holds (OneRowPerName: the smallest `ID` stands), which takes no rows and no figures.
    bool stands = true;
};

// Every county in table order (by `ID`), each marked whether its name's rows are joined to it.
std::optional<QVector<CountyRow>> readCounties(const QSqlDatabase &db, QString *error);

// What a report says of the counties it took as one: each name the county table holds in more than one row, those
// rows by code and title, the row its figures stand under first. Empty when every name is held once.
QString countiesTakenAsOne(const QVector<CountyRow> &counties);

// What a run computes from: one read snapshot, and the counties read in it. release() ends the snapshot before the
// run writes its figures.
class CountySnapshot {
public:
    explicit CountySnapshot(const QSqlDatabase &db);
    // False after showing nothing: error() holds the driver's message.
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QVector<CountyRow> &counties() const { return m_counties; }
    void release() { m_snapshot.reset(); }

private:
    std::optional<absorption::ReadSnapshot> m_snapshot;
    QVector<CountyRow> m_counties;
    QString m_error;
};

// Sums of amount columns of the project credit rows `atbar_ablagi` per key of text columns (rows with a null key
// part are left out), selected by `rows`.
// With `overflowed`, keys whose sums pass the 64-bit range are listed there and left out.
std::optional<QHash<QStringList, QVector<qint64>>> projectCredit(const QSqlDatabase &db, const QStringList &keyColumns,
                                                                 const QStringList &amountColumns,
                                                                 const db::Condition &rows, QString *error,
                                                                 QList<absorption::Key> *overflowed = nullptr);

// The rule of the county representative reports: 170 to 171 inclusive is definite expense, 178 counts nowhere.
PaidVariants countyRepresentativeVariants();

// Total paid per key of the expense lines under a paid-amount rule, null key parts kept (a line without a chapter
// or a source still belongs to its county or group). With `overflowed`, keys whose sums pass the 64-bit range are
// listed there and left out rather than failing the whole computation.
std::optional<QHash<absorption::Key, qint64>> paidTotals(const QSqlDatabase &db, const QStringList &keyColumns,
                                                         const db::Condition &selection, PaidVariants variants,
                                                         QString *error, QList<absorption::Key> *overflowed = nullptr);

// a × b div c, truncating toward zero, with a 128-bit product; nullopt when c is 0. Saturates at the 64-bit limits.
std::optional<qint64> mulDiv(qint64 a, qint64 b, qint64 c);

} // namespace vartash::reports
