// The absorption reports' questions to the absorption engine: paid sums of the expense lines and credit sums per
// key, and the write-back of the master rows' figures.
#pragma once

#include "absorption/absorption.h"
#include "common/paid_amount_rule.h"
#include "db/condition.h"
#include "common/refusal_text.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace vartash::reports {

// A key of several text columns, compared exactly.
using FigureKey = QStringList;

struct LineRequest {
    QStringList keyColumns;  // line columns that make the key (`barname`, `manb` ...)
    db::Condition selection; // which lines take part, with bound values
    PaidVariants variants;   // of the paid-amount rule
    bool dateWindow = false; // lines count only when from <= `tarikh` <= to, in century order
    QString from;
    QString to;
};

// Paid-amount sums of the expense lines per key; a key without lines is absent (reads zeros).
// With `overflowed`, a key one of whose sums passed the 64-bit range is listed there (and left out of the figures)
// rather than failing the whole computation, so that the report can name it in its own words.
std::optional<QHash<FigureKey, PaidAmounts>> paidByKey(const QSqlDatabase &db, const LineRequest &request,
                                                       QString *error, QList<absorption::Key> *overflowed = nullptr);

struct CreditRequest {
    QString table; // `sabt_takhsis` or `atbar_ablagi`
    QStringList keyColumns;
    QStringList amountColumns; // summed as whole rials; unreadable or null counts 0
    db::Condition selection;
};

// Sums of the credit columns per key, in the order of `amountColumns`.
std::optional<QHash<FigureKey, QVector<qint64>>> creditByKey(const QSqlDatabase &db, const CreditRequest &request,
                                                             QString *error,
                                                             QList<absorption::Key> *overflowed = nullptr);
// The same with the keys of a null part kept apart from those of an empty text, for a caller that adds several keys'
// sums up itself.
std::optional<QHash<absorption::Key, QVector<qint64>>>
creditByKeyWithNulls(const QSqlDatabase &db, const CreditRequest &request, QString *error,
                     QList<absorption::Key> *overflowed = nullptr);

// A credit source as the reports list it: every row of `Manb` in code order, its code as plain text.
struct SourceRow {
    qint64 id = 0;
    QString code;
    QString title;
};
std::optional<QVector<SourceRow>> readSources(const QSqlDatabase &db, QString *error);

// A master row's figures written into its own columns, found by its `ID`.
struct FigureWrite {
    qint64 id = 0;
    QList<QPair<QString, QVariant>> values;
};

// The written figures of each row that have more digits than their decimal column of `table` holds, with the key
// `keyOf(i)` names row i by and the caption `captions` gives each column (the print's heading); in the order of
// `order` (indices into `rows`; every row in its own order when empty), a key named once. Empty when all fit.
QList<RefusedKey> figuresPastColumns(const QString &table, const QList<FigureWrite> &rows,
                                     const QHash<QString, QString> &captions,
                                     const std::function<RefusedKey(qsizetype)> &keyOf,
                                     const QList<qsizetype> &order = {});

// The print headings of the figure columns the absorption reports write (`atbar` .. `jam_pardakht`), for their
// refusals.
const QHash<QString, QString> &absorptionColumnCaptions();

// The amount columns an absorption print sums over its lines (a plan's, or the totals line): credit, allocation,
// received, the four payment categories and the total paid, each summed exactly.
class PrintedSums {
public:
    void add(qint64 credit, qint64 allocation, qint64 received, const PaidAmounts &paid);
    WideAmount at(int column) const { return m_sums[size_t(column)].wide(); }
    enum Column { Credit, Allocation, Received, TotalPaid = 7 };
    // The figures the print could not show, as it heads them: the sums past 64 bits, else the remainder of received
    // when it passes them. Empty when the print shows every one.
    QStringList pastRange() const;

private:
    std::array<AmountSum, 8> m_sums;
};

// The print headings of the amount columns a print adds up, in the order of PrintedSums: credit, allocation,
// received, the four payment categories and the total paid.
const std::array<QString, 8> &printedSumCaptions();

// Writes every row in one transaction after the computation; nothing is written when a statement fails.
bool writeFigures(const QSqlDatabase &db, const QString &table, const QList<FigureWrite> &rows, QString *error);

// Whether a column read as `stored` already holds `given` as a write would store it, and the same for a whole
// amount, which a write stores as its digits. A value stored another way (a fraction, a text) does not hold it, so a
// repeated run that skips what is held writes only what changed.
bool holdsValue(const QVariant &stored, const QVariant &given);
bool holdsAmount(const QVariant &stored, qint64 given);

} // namespace vartash::reports
