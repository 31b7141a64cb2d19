// Keyboard layout switching. Windows switch to Persian when they become active; on Linux the
// desktop owns the layout, so this records the request and changes nothing.
#pragma once

#include <QString>

namespace vartash::ui::keyboard {

inline const QString kPersianLayout = QStringLiteral("00000429");
inline const QString kEnglishLayout = QStringLiteral("00000409");

// Asks for the layout with the given identifier; does nothing on this platform.
void activate(const QString &layoutId);

// The last identifier asked for (empty before the first request); lets tests see the request.
QString lastRequestedLayout();

} // namespace vartash::ui::keyboard
