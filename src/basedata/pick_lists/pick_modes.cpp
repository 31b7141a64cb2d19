/*
 * Joins the two mode tables into one list, built on the first call and kept, and copies one list's
 * modes from it in order.
 */
#include "basedata/pick_lists/pick_modes.h"

namespace vartash::basedata {

const QList<ui::PickMode> &pickModes() {
    static const QList<ui::PickMode> modes = smallListModes() + planSourceProjectModes();
    return modes;
}

QList<ui::PickMode> pickModesOf(const QString &list) {
    QList<ui::PickMode> modes;
    for (const ui::PickMode &mode : pickModes())
        if (ui::PickMode::listOf(mode.name) == list) modes << mode;
    return modes;
}

} // namespace vartash::basedata
