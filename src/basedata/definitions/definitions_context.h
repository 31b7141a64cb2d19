// What the plan, project and company editors need from the running session besides the base-data context.
#pragma once

#include "basedata/lookup/base_data_context.h"
#include "db/settings.h"

#include <functional>
#include <memory>

namespace vartash::basedata::definitions {

// Settings of the installation these editors read.
inline const QString kStatusUserSetting = QStringLiteral("Companies/status_user");               // may set a status
inline const QString kSheetOrganisationSetting = QStringLiteral("Companies/sheet_organisation"); // named in the sheet
inline const QString kSheetWebAddressSetting = QStringLiteral("Companies/sheet_web_address");

struct DefinitionsContext {
    BaseDataContext base;
    // Whether the built-in administrator is signed in; absent: nobody is.
    std::function<bool()> administratorSignedIn;
    // The installation's settings; null in tests that need none (every setting is then empty).
    std::shared_ptr<db::InstallationSettings> settings;

    QString setting(const QString &key) const { return settings ? settings->value(key).toString() : QString(); }
};

} // namespace vartash::basedata::definitions
