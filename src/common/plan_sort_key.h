// The plan sort key: plan numbers such as "12ض34" sort by the part after the letter, then the part before it; the
// reports and the fund request that refresh the stored keys decide here which rows need a new one.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace vartash {

// `sort` of a credit row from its plan number: a number that starts with one of the digits "0" to "9" and holds
// "ض" gives the characters after the first "ض" followed by those before it; any other number is its own key.
QString planSortKey(const QString &barname);

// The key to write on a credit row whose plan number is `barname` and whose stored key is `stored`: nullopt when the
// stored key already holds, so a repeated refresh writes nothing. A missing (null) key is written even for an empty
// plan number, so every row holds one.
std::optional<QString> planSortKeyToStore(const QString &barname, const QVariant &stored);

} // namespace vartash
