// The plan sort key: plan numbers such as "12ض34" sort by the part after the letter, then the part before it.
#pragma once

#include <QString>

namespace vartash {

// `sort` of a credit row from its plan number: a number that starts with one of the digits "0" to "9" and holds
// "ض" gives the characters after the first "ض" followed by those before it; any other number is its own key.
QString planSortKey(const QString &barname);

} // namespace vartash
