// The raw-remittance register's own contract list over the contracts database, and the mode in which the register
// asks it: the chosen contract's ten columns into the register's row.
#pragma once

#include "ui/pick_list_dialog.h"
#include "ui/pick_mode.h"

namespace vartash::reports::remittances {

ui::PickListDefinition contractListDefinition();
ui::PickMode contractListMode();

} // namespace vartash::reports::remittances
