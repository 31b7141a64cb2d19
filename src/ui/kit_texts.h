// Fixed texts of the window kit, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::ui::texts {

// The text of the access-restricted notice (two blanks before the mark are intended).
inline QString accessRestrictedText() {
    return QStringLiteral("سطح دستيابي شما محدود است  !");
}
// Its single button.
inline QString accessRestrictedButton() {
    return QStringLiteral("قبول");
}
// The text of the please-wait notice.
inline QString pleaseWaitText() {
    return QStringLiteral("لطفا کمي صبر کنيد");
}
// Caption of the confirmation-code prompt.
inline QString confirmationCaption() {
    return QStringLiteral("رمز عبور را وارد كنيد");
}
// Its prompt.
inline QString confirmationPrompt() {
    return QStringLiteral(": رمز عبور");
}
// Text before the row count of a grid.
inline QString rowCountLabel() {
    return QStringLiteral("تعداد ركوردها :");
}
// Menu caption of colour theme 1.
inline QString themeCaption1() {
    return QStringLiteral("&آبي آسماني");
}
// Menu caption of colour theme 2.
inline QString themeCaption2() {
    return QStringLiteral("&طوسي");
}
// Menu caption of colour theme 3.
inline QString themeCaption3() {
    return QStringLiteral("&فيروزه اي");
}
// Menu caption of colour theme 4.
inline QString themeCaption4() {
    return QStringLiteral("&قهوه اي");
}
// Menu caption of colour theme 5.
inline QString themeCaption5() {
    return QStringLiteral("&بژ");
}
// Told when a pending edit could not pass the save path and was dropped.
inline QString pendingEditDropped() {
    return QStringLiteral("تغييرات ركورد جاري ثبت نشد");
}

// Told when a text is longer than its column holds; %1 the field, %2 the number of characters.
inline QString textTooLong() {
    return QStringLiteral("«%1» بيش از %2 حرف نمي پذيرد");
}
// Told when a field that must be filled is empty; %1 the field.
inline QString fieldRequired() {
    return QStringLiteral("«%1» وارد نشده است");
}
// Told when an amount box holds a text it cannot take exactly; %1 the field, %2 the text, %3 why.
inline QString amountRefusedInField() {
    return QStringLiteral("«%1»: «%2» پذيرفته نشد؛ %3");
}
// The same for a box without a name; %1 the text, %2 why.
inline QString amountRefused() {
    return QStringLiteral("مبلغ «%1» پذيرفته نشد؛ %2");
}
// Asked when a window with unsaved changes is closed.
inline QString unsavedChangesQuestion() {
    return QStringLiteral("تغييرات ركورد جاري ثبت نشده است. ثبت شود؟");
}
// Told when a unique key is taken; %1 the colliding values ("«field» : value" joined).
inline QString duplicateKey() {
    return QStringLiteral("ركورد ديگري با %1 قبلا ثبت شده است");
}
// Told when a range's "from" date comes after its "to" date; nothing is read or written.
inline QString reversedDateRange() {
    return QStringLiteral("تاريخ شروع بعد از تاريخ پايان است");
}
// Told when printing fails; %1 why.
inline QString printFailed() {
    return QStringLiteral("چاپ انجام نشد:\n%1");
}

} // namespace vartash::ui::texts
