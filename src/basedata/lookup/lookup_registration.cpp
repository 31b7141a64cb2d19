/*
 * Ties each lookup-table editor to its window name, with the printout templates registered first,
 * and builds the options for opening expense coding from the expenses.
 */
#include "basedata/lookup/lookup_registration.h"

#include "basedata/lookup/lookup_editor_window.h"
#include "basedata/lookup/lookup_printout.h"

namespace vartash::basedata {

void registerLookupEditors(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    registerLookupTemplates();
    for (const LookupMember &member : lookupMembers()) {
        // The member and context are captured by copy, because the factory can run after this loop
        // and its arguments are gone.
        registry.registerWindow(member.windowName, [member, context](ui::WindowRegistry &) -> QWidget * {
            return new LookupEditorWindow(member, context);
        });
    }
}

ui::OpenOptions expenseCodingOpening() {
    ui::OpenOptions options;
    options.modal = true;
    options.values.insert(kOpenedFromExpenses, true);
    return options;
}

} // namespace vartash::basedata
