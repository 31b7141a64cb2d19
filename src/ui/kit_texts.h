// Fixed texts of the window kit, kept byte for byte as users know them.
#pragma once

#include "common/date_texts.h"

#include <QString>

namespace vartash::ui::texts {

// Its text (two blanks before the mark are intended).
inline const QString kAccessRestrictedText = QStringLiteral("سطح دستيابي شما محدود است  !");
// Its single button.
inline const QString kAccessRestrictedButton = QStringLiteral("قبول");
// Its text.
inline const QString kPleaseWaitText = QStringLiteral("لطفا کمي صبر کنيد");
// Caption of the confirmation-code prompt.
inline const QString kConfirmationCaption = QStringLiteral("رمز عبور را وارد كنيد");
// Its prompt.
inline const QString kConfirmationPrompt = QStringLiteral(": رمز عبور");
// Text before the row count of a grid.
inline const QString kRowCountLabel = QStringLiteral("تعداد ركوردها :");
// Menu caption of colour theme 1.
inline const QString kThemeCaption1 = QStringLiteral("&آبي آسماني");
// Menu caption of colour theme 2.
inline const QString kThemeCaption2 = QStringLiteral("&طوسي");
// Menu caption of colour theme 3.
inline const QString kThemeCaption3 = QStringLiteral("&فيروزه اي");
// Menu caption of colour theme 4.
inline const QString kThemeCaption4 = QStringLiteral("&قهوه اي");
// Menu caption of colour theme 5.
inline const QString kThemeCaption5 = QStringLiteral("&بژ");
// Told when a pending edit could not pass the save path and was dropped.
inline const QString kPendingEditDropped = QStringLiteral("تغييرات ركورد جاري ثبت نشد");

// Told when a text is longer than its column holds; %1 the field, %2 the number of characters.
inline const QString kTextTooLong = QStringLiteral("«%1» بيش از %2 حرف نمي پذيرد");
// Told when a field that must be filled is empty; %1 the field.
inline const QString kFieldRequired = QStringLiteral("«%1» وارد نشده است");
// Told when an amount box, or a grid cell of amounts or dates, holds a text it cannot take exactly; %1 the field,
// %2 the text, %3 why.
inline const QString kAmountRefusedInField = QStringLiteral("«%1»: «%2» پذيرفته نشد؛ %3");
// The same for a box without a name; %1 the text, %2 why.
inline const QString kAmountRefused = QStringLiteral("مبلغ «%1» پذيرفته نشد؛ %2");
// Asked when a window with unsaved changes is closed.
inline const QString kUnsavedChangesQuestion = QStringLiteral("تغييرات ركورد جاري ثبت نشده است. ثبت شود؟");
// Told when a unique key is taken; %1 the colliding values ("«field» : value" joined).
inline const QString kDuplicateKey = QStringLiteral("ركورد ديگري با %1 قبلا ثبت شده است");
// Told when a range's "from" date comes after its "to" date; the rules tell it too.
using vartash::date_texts::kReversedDateRange;
// Told when printing fails; %1 why.
inline const QString kPrintFailed = QStringLiteral("چاپ انجام نشد:\n%1");

} // namespace vartash::ui::texts
