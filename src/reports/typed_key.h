// A numeric key (a credit source or chapter code) typed into a report's box, read the one way every code box reads
// it: "2", "02" and "۲" are 2. Stored codes are written as their plain digits, so the rows are chosen by that text.
#pragma once

#include "common/amount.h"

#include <QString>

#include <optional>

namespace vartash::reports {

// The key's stored text; empty for an empty box; nullopt for a text that is no whole number (it names no code).
inline std::optional<QString> typedCodeKey(QStringView typed) {
    if (typed.trimmed().isEmpty()) return QString();
    const std::optional<qint64> code = readTypedCode(typed);
    if (!code) return std::nullopt;
    return QString::number(*code);
}

} // namespace vartash::reports
