// Texts about typed dates that the rules and the windows tell alike, below the window kit so the rules need no widget.
#pragma once

#include <QString>

namespace vartash::date_texts {

// Told when a range's "from" date comes after its "to" date; nothing is read or written.
inline const QString kReversedDateRange = QStringLiteral("تاريخ شروع بعد از تاريخ پايان است");

} // namespace vartash::date_texts
