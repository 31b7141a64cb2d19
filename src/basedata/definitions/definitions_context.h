// What the plan, project and company editors need from the running session besides the kit's context.
#pragma once

#include "ui/window_context.h"

#include <functional>

namespace vartash::basedata::definitions {

// Settings of the installation these editors read.
inline const QString kStatusUserSetting = QStringLiteral("Companies/status_user");               // may set a status
inline const QString kSheetOrganisationSetting = QStringLiteral("Companies/sheet_organisation"); // named in the sheet
inline const QString kSheetWebAddressSetting = QStringLiteral("Companies/sheet_web_address");

struct DefinitionsContext : ui::WindowContext {
    // Whether the built-in administrator is signed in; absent: nobody is.
    std::function<bool()> administratorSignedIn;
};

} // namespace vartash::basedata::definitions
