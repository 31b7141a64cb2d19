// Registers the plan, project and company editors with the window registry.
#pragma once

#include "basedata/definitions/definitions_context.h"
#include "ui/window_registry.h"

namespace vartash::basedata::definitions {

void registerDefinitionWindows(ui::WindowRegistry &registry, const DefinitionsContext &context);

} // namespace vartash::basedata::definitions
