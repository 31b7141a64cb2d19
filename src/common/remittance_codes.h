#pragma once
// Heading-code rules of the raw-remittance register and the VAT list, kept as data.
#include "code_set.h"

namespace vartash {

// The previous work of a remittance sums the contract's lines of the remittance's kind of work.
enum PreviousWorkCategory : int {
    StatementWork = 0,          // statements ("صورت وضعيت ...")
    AdjustmentWork = 1,         // price adjustments ("تعديل ...")
    MaterialDifferenceWork = 2, // material price differences ("تفاوت مصالح ...")
    SubsidyWork = 3,            // targeted subsidies ("هدف مندي يارانه ها ...")
    PreviousWorkCategoryCount = 4
};

// One category per kind of work; code 5 belongs to both the adjustments and the material differences.
const CodeRule &previousWorkRule();

// The value-added-tax codes the VAT list shows (category 0): 160 up to 169 without the codes of other taxes.
const CodeRule &vatCodeRule();
bool isVatCode(const HeadingCode &code);

} // namespace vartash
