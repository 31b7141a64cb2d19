#pragma once
// The yearly payment analysis: expense lines by heading code into payment categories, each split into a prior-years
// and a current-year set by code alone, plus the in-kind stock account; and the smaller code lists that the
// contract remainders and the project checks take from it.
#include "code_set.h"

#include <QList>
#include <QString>

namespace vartash {

// One row of the analysis: its stored columns and the categories its two sets fill.
struct YearlyAnalysisRow {
    QString key;         // a short name ("sorat")
    QString priorColumn; // empty where the prior-years figure is not kept
    QString currentColumn;
    QString totalColumn;
    int priorCategory = -1; // -1: no prior-years set
    int currentCategory = -1;
};

// The rows in the order of the analysis screen; categories are numbered in this order, prior before current.
const QList<YearlyAnalysisRow> &yearlyAnalysisRows();
// The category of the in-kind stock account (158 less 159, "159.1", 161, "161.1"), in none of the totals.
int yearlyAnalysisStockCategory();
int yearlyAnalysisCategoryCount();
// The whole classification: a line adds to every set whose test it passes (70 to both statement sets, once each).
const CodeRule &yearlyAnalysisRule();

// The statement codes summed per contract as the work done against it: both statement sets as one set, so that
// a line of code 70 counts once.
const CodeRule &contractStatementRule();

// The heading codes, compared as written, whose lines show that a project is paid for without a credit row.
const CodeRule &paymentWithoutAgreementRule();

} // namespace vartash
