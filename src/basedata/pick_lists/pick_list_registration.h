// Puts the pick lists into the window registry, so any window asks them by name (ui::askPickList).
#pragma once

#include "ui/window_context.h"
#include "ui/pick_list_dialog.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::basedata {

// Builds the list of a window name (nullptr for none) over the context's databases; the caller owns it.
ui::PickListDialog *createPickList(const QString &name, const ui::WindowContext &context);

// Registers every pick list; each is built on first use and kept for the run.
void registerPickLists(ui::WindowRegistry &registry, const ui::WindowContext &context);

} // namespace vartash::basedata
