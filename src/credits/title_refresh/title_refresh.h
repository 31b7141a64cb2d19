// Brings the titles copied into the credit rows, expense lines and contracts up to date from the definitions:
// source titles, plan titles, project titles and counties, contract counties, and the company of a contract's
// expense lines. Codes, amounts and audit stamps are never touched; each refresh is a set of updates per master
// row in one transaction over the databases it writes, so a failure leaves every copy as it was.
//
//   credits::TitleRefresh refresh(perYear, contracts);
//   const credits::BulkOutcome done = refresh.plans([gauge](int percent) { gauge->setValue(percent); });
#pragma once

#include "credits/bulk_outcome.h"

namespace vartash::credits {

class TitleRefresh {
public:
    TitleRefresh(QSqlDatabase perYear, QSqlDatabase contracts);

    // `onvan_manb` of plan rows, project rows and expense lines from `Manb`, matched by the source code's plain
    // integer text.
    BulkOutcome sources(const Progress &progress = {});
    // `onvan_barname` of the same three tables from `Tarh`.
    BulkOutcome plans(const Progress &progress = {});
    // Project title and county of the project rows, title and county (`giranda`) of the lines, title of contracts.
    BulkOutcome projects(const Progress &progress = {});
    // `onvan_shahrestan` of every contract from `shahr`; a county no row of `shahr` holds empties it.
    BulkOutcome contractCounties(const Progress &progress = {});
    // `sherkat` of every line with a contract number: the company of the first contract of that number, unless
    // that company is empty.
    BulkOutcome contractCompanies(const Progress &progress = {});

private:
    QSqlDatabase m_perYear;
    QSqlDatabase m_contracts;
};

// The words the user is shown for a refresh that did not go through. Another workstation's lock refuses a refresh
// with the program's busy text, which speaks of typed data kept on the screen; a refresh typed nothing, and the lock
// kept all of it out: that is said instead. Other words are kept.
QString refreshRefusedText(const QString &message);

} // namespace vartash::credits
