#pragma once
// The in-kind account: per project, the in-kind debt recorded against it (code 158), the part settled (159,
// "159.1", "161", "161.1") and what remains. The projects come from the expense lines; their project-list rows get
// the marker 999 and the three amounts in one transaction, and the printout is made from the computation, each
// project with the contract number and company of its first contract row.
#include "common/code_set.h"
#include "contracts/contract_report.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace vartash::contracts {

enum class InKindRun {
    AllProjects, // every project with a debt or a settlement above 0
    Remaining,   // every project whose remaining debt is not 0
};

// The marker the account leaves in `a_h` of the projects it computed.
inline constexpr int kInKindMarker = 999;

// Category 0: debt; category 1: settled.
const CodeRule &inKindRule();

struct InKindAccount {
    QString error;
    // One row per listed project, by project code: cod_proje, onvan_proje, atbar, takhsis, daryafti (plain digits),
    // garardad, onvan_sharkat.
    QList<QVariantMap> rows;
    int projectsWritten = 0;
    bool ok() const { return error.isEmpty(); }
};

InKindAccount runInKindAccount(const QSqlDatabase &perYear, const QSqlDatabase &contracts, InKindRun run,
                               const ContractProgress &progress = {});

} // namespace vartash::contracts
