/*
 * Connects the pick-list definitions to the window registry: each name gets a factory that calls
 * createPickList, which looks the definition up again when the window is opened.
 */
#include "basedata/pick_lists/pick_list_registration.h"

#include "basedata/pick_lists/guarantee_letter_list.h"
#include "basedata/pick_lists/pick_list_definitions.h"
#include "basedata/pick_lists/pick_modes.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

namespace vartash::basedata {

ui::PickListDialog *createPickList(const QString &name, const ui::WindowContext &context) {
    const ui::PickListDefinition *definition = findPickList(name);
    // The provider keeps its own copy of the context, so it does not depend on the caller's
    // reference.
    const ui::PickListDialog::DatabaseProvider databases = [context](db::DatabaseRole role) {
        return context.database(role);
    };
    if (!definition) return nullptr;
    // This list needs the whole context for its confirmation code and rights test; the others get
    // only the database provider.
    if (name == ui::windowName(ui::WindowId::GuaranteeLetterList)) return new GuaranteeLetterList(context, databases);
    return new ui::PickListDialog(*definition, pickModesOf(name), databases);
}

void registerPickLists(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    for (const ui::PickListDefinition &list : pickListDefinitions()) {
        registry.registerWindow(list.name, [name = list.name, context](ui::WindowRegistry &) -> QWidget * {
            return createPickList(name, context);
        });
    }
}

} // namespace vartash::basedata
