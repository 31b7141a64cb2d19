// The texts of the contract payment statement window, copied code point by code point as the office knows them.
#pragma once

#include <QString>

namespace vartash::covers::statement_texts {

inline const QString kCaption = QStringLiteral("صورت پرداخت قراردادها");
inline const QString kFrom = QStringLiteral("از تاريخ :");
inline const QString kTo = QStringLiteral("تا ");
inline const QString kAccept = QStringLiteral("قبول ");
inline const QString kCancel = QStringLiteral("انصراف");

} // namespace vartash::covers::statement_texts
