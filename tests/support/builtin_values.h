// The built-in values a new installation starts with. The settings keep most of them only as hashes,
// so tests that sign in or answer a prompt type them from here, as a user would.
#pragma once

#include <QString>

namespace vartash::testing {

inline QString masterPassword() {
    return QStringLiteral("ق592864");
}
inline QString masterPasswordDigits() {
    return QStringLiteral("592864");
}
inline QString masterPasswordPicture() {
    return QStringLiteral("ط461927");
}
inline QString rightsEditorPassword() {
    return QStringLiteral("marvol4.zin_tobar");
}
inline QString usersCode() {
    return QStringLiteral("47263");
}
inline QString confirmationCode() {
    return QStringLiteral("1390");
}
inline QString contractCode() {
    return QStringLiteral("471638");
}
inline QString guestValue() {
    return QStringLiteral("123");
}

} // namespace vartash::testing
