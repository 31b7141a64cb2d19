#pragma once
// Text flags kept in text columns: rights as "true"/"false", check boxes as "True"/"False", compared exactly.
#include <QString>
#include <QStringView>

namespace vartash::flags {

inline constexpr QStringView rightTrue = u"true";
inline constexpr QStringView rightFalse = u"false";
inline constexpr QStringView boxTrue = u"True";
inline constexpr QStringView boxFalse = u"False";

// Exactly "true" (the rights grid's spelling); tests that require the exact text use this.
inline bool isExactlyTrue(QStringView text) {
    return text == rightTrue;
}
// Exactly "True" (a check box's spelling).
inline bool isBoxChecked(QStringView text) {
    return text == boxTrue;
}
// Exactly "false".
inline bool isExactlyFalse(QStringView text) {
    return text == rightFalse;
}
// Exactly "False".
inline bool isBoxUnchecked(QStringView text) {
    return text == boxFalse;
}
// A right is withheld when it is "false" in either spelling, because the rights editor's toggles write "False".
inline bool isWithheld(QStringView text) {
    return text == rightFalse || text == boxFalse;
}

// The text a right is written with.
inline QString rightText(bool granted) {
    return (granted ? rightTrue : rightFalse).toString();
}
// The text a check box is written with.
inline QString boxText(bool checked) {
    return (checked ? boxTrue : boxFalse).toString();
}

} // namespace vartash::flags
