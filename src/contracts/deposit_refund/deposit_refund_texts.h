#pragma once
// The deposit refund sheet window's texts, copied by code point.
#include <QString>

namespace vartash::contracts::deposit_texts {

// window caption
inline const QString kCaption = QStringLiteral("برگ استرداد سپرده");
// Label1
inline const QString kPrompt = QStringLiteral("لطفا شماره قرارداد را وارد كنيد ؟");
// Label2
inline const QString kNumberLabel = QStringLiteral("شماره قرارداد :");
// BitBtn12
inline const QString kShow = QStringLiteral("نمايش");
// BitBtn10
inline const QString kClose = QStringLiteral("خروج Esc");
// no contract row of the typed number
inline const QString kNoSuchContract = QStringLiteral("چنين قراردادي وجود ندارد");

} // namespace vartash::contracts::deposit_texts
