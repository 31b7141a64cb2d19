// The raw-remittance register's figures: the previous work of a contract by remittance type, the claim, the totals
// per kind of source and the search filter.
#pragma once

#include "db/condition.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vartash::reports::remittances {

struct PreviousWork {
    std::array<qint64, 4> byCategory{}; // indexed by PreviousWorkCategory
};

// Totals of `mablagh` per kind of source; a total past the 18 digits of an amount column is none.
struct SourceKindTotals {
    std::optional<qint64> provincial = 0;
    std::optional<qint64> national = 0;
    std::optional<qint64> other = 0;
};

// The five search texts of the register; empty ones do not restrict.
struct RawRemittanceSearch {
    QString contract;
    QString company;
    QString contractor;
    QString source;
    QString expenseTitle;
};

class RawRemittanceRules {
public:
    // The eight remittance types of the drop-down.
    static QStringList remittanceTypes();
    // The category of previous work a remittance type sums; nullopt for a type outside the eight.
    static std::optional<int> categoryOfType(const QString &type);
    // The contract's lines, every date and source, summed per kind of work in one pass; nullopt with *error.
    static std::optional<PreviousWork> previousWork(const QSqlDatabase &db, const QString &contract, QString *error);
    // The previous work a remittance type gets; nullopt leaves the field as it is.
    static std::optional<qint64> previousWorkFor(const PreviousWork &work, const QString &type);

    // d + d * percent / 100 with d = total work - previous work, exact, rounded once half to even. The percentage
    // is read as typed: a whole number (a sign, any script's digits, a fraction of zeros), an empty box counting 0.
    // Nullopt, with *refusal saying why, for a text that is no whole number (it never counts as another) and for a
    // claim past the 18 digits of its column.
    static std::optional<qint64> claim(qint64 totalWork, qint64 previousWork, const QString &percentText,
                                       QString *refusal = nullptr);

    // Contains-conditions of the non-empty search texts, joined by and.
    static db::Condition searchCondition(const RawRemittanceSearch &search);
    // The contract list's search over `gharardadha`.
    static db::Condition contractListCondition(const QString &contract, const QString &company,
                                               const QString &contractor);
    // The columns of the seven sorts, in the order of the pop-up menu.
    static QStringList sortColumns();
    // The date columns among them (`t_havale`, `t_erja`), which sort in century order.
    static bool isDateColumn(const QString &column);
    // `mablagh` of the rows whose `manb` is exactly one of the three kinds.
    static SourceKindTotals sourceKindTotals(const QList<QPair<QString, qint64>> &kindAndAmount);
};

} // namespace vartash::reports::remittances
