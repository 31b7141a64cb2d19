// Fixed texts of the pick lists, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::ui::texts {

// The accept button of a pick list (Enter accepts too).
inline const QString kPickAccept = QStringLiteral("قبول &Enter");
// The cancel button of a pick list (Esc cancels too).
inline const QString kPickCancel = QStringLiteral("انصراف &Esc");
// Heading over the filter edits of a pick list.
inline const QString kPickFilterCaption = QStringLiteral("فيلتر سازي");
// Told when a pick would change a row that is read-only for this user or window.
inline const QString kPickRowReadOnly = QStringLiteral("اين اطلاعات فقط خواندني است");

} // namespace vartash::ui::texts
