#pragma once
// The figures of a contractual cover sheet that are worked out from the sheet's own columns alone, in the order they
// are worked out (a later one reads an earlier one): the gross amount, the statement total, the remaining credit after
// this statement, the total deductions and the net payable. The statement computations and the window read these
// declarations: a computation writes the figure, and the window works it out again as its parts are typed and every
// time the sheet is saved. The figures a user may type (the employer insurance, the value added tax, the retentions,
// the insurance) are worked out only by the computations that fill them, and stay as typed otherwise.
#include "common/row_formula.h"
#include "covers/contractual/cover_sheet.h"

namespace vartash::covers {

namespace sheetformula {
const RowFormula &gross();          // cumulative work − previous work
const RowFormula &statementTotal(); // the six taxes + late compensation + gross + employer insurance − prior prepayment
const RowFormula &remainingAfter();  // remaining credit before this statement − statement total
const RowFormula &totalDeductions(); // the seventeen deduction columns
const RowFormula &netPayable();      // statement total − total deductions
} // namespace sheetformula

// Every formula above, in its order.
const QList<RowFormula> &sheetFormulas();

// The figure the sheet's parts make as they stand.
WideAmount sheetFigure(const RowFormula &formula, const CoverSheet &sheet);

} // namespace vartash::covers
