/*
 * Keeps one process-wide string that activate overwrites and lastRequestedLayout copies out.
 */
#include "ui/keyboard_layout.h"

namespace vartash::ui::keyboard {

namespace {
// Built on first call, so static initialisation order cannot matter.
QString &lastLayout() {
    static QString layout;
    return layout;
}
} // namespace

void activate(const QString &layoutId) {
    lastLayout() = layoutId;
}

QString lastRequestedLayout() {
    return lastLayout();
}

} // namespace vartash::ui::keyboard
