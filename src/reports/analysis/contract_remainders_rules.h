// The remaining balance of contracts: the work done against each contract (its statement lines over the year) into
// `jam_gh` of the selected lines, then one line per contract with its contract row, by the chosen selection.
#pragma once

#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>

#include <optional>

namespace vartash::reports::analysis {

enum class RemainderOption { All, WithoutArticles, OnlyArticles, NotFullyPaid, Claims, NotPaidWithoutArticles };

struct RemainderRequest {
    RemainderOption option = RemainderOption::All;
    QString sourceCode; // the lines' `manb`, when the source title box is filled
    bool bySource = false;
    QString plan;     // empty: every plan
    QString from, to; // the dates count when `to` is filled
};

struct ContractLine {
    QString gharardad, proje, onvanProje, sherkat, barname;
    qint64 jamGh = 0;
    qint64 jamKol = 0;
    qint64 claims = 0;
    QString status, settlement;
};

class ContractRemaindersRules {
public:
    // Writes `jam_gh` (unless the option is the claims list) in one transaction and returns one line per contract
    // of the selection, ordered by contract, before the option's condition.
    static std::optional<QList<ContractLine>> run(const QSqlDatabase &db, const QSqlDatabase &contracts,
                                                  const RemainderRequest &request, const ReportProgress &progress,
                                                  QString *error);
    // Whether a contract is printed under the option.
    static bool printed(RemainderOption option, const ContractLine &line);
    // The print rows of the option's template; nullopt with *error when a printed remainder passes 64 bits.
    static std::optional<report::ReportDataset> dataset(RemainderOption option, const QList<ContractLine> &lines,
                                                        QString *error);
};

} // namespace vartash::reports::analysis
