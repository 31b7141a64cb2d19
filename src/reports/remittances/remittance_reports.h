// Registers the raw-remittance register, the work balance, the VAT and company-payment lists, the inquiry-letter
// register and the report output chooser with the window registry.
#pragma once

#include "reports/remittances/letter_rules.h"
#include "ui/report_window.h"
#include "ui/window_context.h"

#include <functional>

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

struct RemittanceReportsContext : ui::WindowContext {
    // The signed-in user's county tie, read when the letter register is shown.
    std::function<remittances::LetterUser()> letterUser;
};

void registerRemittanceReports(ui::WindowRegistry &registry, const RemittanceReportsContext &context);

} // namespace vartash::reports
