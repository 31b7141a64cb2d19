// Short forms for the mode tables of the pick lists.
#pragma once

#include "ui/pick_mode.h"
#include "ui/window_catalogue.h"

namespace vartash::basedata::pick_builders {

using namespace ui::pick;
using ui::PickMode;

// A code and a title into two columns of the contracts window's row, then the focus on its code edit.
inline PickMode contractRow(const QString &name, const QString &codeColumn, const QString &titleColumn,
                            const QString &focusEdit) {
    return {name,
            ui::windowName(ui::WindowId::ContractRegister),
            {always({toColumn(codeColumn, code()), toColumn(titleColumn, title()), focus(focusEdit)})}};
}

// A code and/or a title into plain controls of the caller (an empty control name skips it).
inline PickMode intoControls(const QString &name, const QString &caller, const QString &codeControl,
                             const QString &titleControl = {}) {
    QList<ui::PickStep> steps;
    if (!codeControl.isEmpty()) steps << toControl(codeControl, code());
    if (!titleControl.isEmpty()) steps << toControl(titleControl, title());
    return {name, caller, {always(steps)}};
}

// The title first, then the code, as some callers expect their boxes filled.
inline PickMode titleThenCode(const QString &name, const QString &caller, const QString &titleControl,
                              const QString &codeControl) {
    return {name, caller, {always({toControl(titleControl, title()), toControl(codeControl, code())})}};
}

inline PickMode titleInto(const QString &name, const QString &caller, const QString &control) {
    return {name, caller, {always({toControl(control, title())})}};
}

inline PickMode titleIntoColumn(const QString &name, const QString &caller, const QString &column) {
    return {name, caller, {always({toColumn(column, title())})}};
}

} // namespace vartash::basedata::pick_builders
