// Paths, command-line options and codes inside a Persian (right-to-left) message: "/home/x/vartash.ini" would show as
// "home/x/vartash.ini/" and "--set-secret" as "set-secret--" without a left-to-right isolate around them.
#pragma once

#include <QString>

namespace vartash {

// The text inside a left-to-right isolate (U+2066 ... U+2069): it keeps its own order within a right-to-left line
// and leaves the order of the words around it alone.
inline QString leftToRight(const QString &text) {
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace vartash
