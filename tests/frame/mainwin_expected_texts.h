// Texts users see, as the acceptance list names them (copied by code point, not retyped).
#pragma once

#include <QString>

namespace mainwin_expected {

// Expected captions for the main-window tests, compared letter by letter with what a window shows.
// Spaces at the ends, doubled spaces and ampersands are part of each text. Arabic and Persian
// forms of yeh and kaf both occur here and compare as different letters, so normalising or
// trimming a string breaks its comparison.
inline const QString kStatusHelp = QStringLiteral("F1  : راهنما");
inline const QString kStatusClock = QStringLiteral(" ساعت :  ");
inline const QString kStatusDate = QStringLiteral(" تاريخ :  ");
inline const QString kStatusUser = QStringLiteral(" نام کاربر :  ");
inline const QString kYearLabel = QStringLiteral("سال");
inline const QString kBrownTheme = QStringLiteral("&قهوه اي");
inline const QString kBaseDataPanel = QStringLiteral("اطلاعات اوليه");
inline const QString kFacilitiesPanel = QStringLiteral("تسهيلات");
inline const QString kDataEntryPanel = QStringLiteral("ورود اطلاعات");
inline const QString kExitQuestion = QStringLiteral("آبا مايل به خروج از برنامه هستيد ؟");
inline const QString kNewUser = QStringLiteral("كاربر جديد");
inline const QString kMonitoring = QStringLiteral("&مانيتور");
inline const QString kSchemaUpgrade = QStringLiteral("&ایجاد فیلد");

} // namespace mainwin_expected
