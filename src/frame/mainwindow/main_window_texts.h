// Texts of the main window and its small windows, exactly as users know them: keep them byte for byte.
#pragma once

#include <QString>

namespace vartash::frame::mainwin {

// label beside the fiscal year
inline QString yearLabel() {
    return QStringLiteral("سال");
}
// status panel 1
inline QString statusHelp() {
    return QStringLiteral("F1  : راهنما");
}
// status panel 2, before the time
inline QString statusClock() {
    return QStringLiteral(" ساعت :  ");
}
// status panel 3, before the date of the day
inline QString statusDate() {
    return QStringLiteral(" تاريخ :  ");
}
// status panel 4, before the signed-in name
inline QString statusUser() {
    return QStringLiteral(" نام کاربر :  ");
}
// exit question
inline QString exitQuestion() {
    return QStringLiteral("آبا مايل به خروج از برنامه هستيد ؟");
}
// question when the window is closed
inline QString closeQuestion() {
    return QStringLiteral("آيا ميخواهيد بصورت کامل از برنامه خارج شويد ؟");
}
// background picture window
inline QString pictureWindowCaption() {
    return QStringLiteral("تصوير پس زمينه");
}
// stretch check box
inline QString stretchBox() {
    return QStringLiteral("كشيدن تصوير ( Stretch )");
}
// any picture button
inline QString anyPicture() {
    return QStringLiteral("عكس جديد ...");
}
// exit of the picture window
inline QString pictureExit() {
    return QStringLiteral("خــروج ");
}
// system information window
inline QString systemInfoCaption() {
    return QStringLiteral("مشخصات سيستم");
}
inline QString sysOperatingSystem() {
    return QStringLiteral("سيستم عامل : ");
}
inline QString sysOperatingSystemValue() {
    return QStringLiteral("Windows XP");
}
inline QString sysCpuSpeed() {
    return QStringLiteral("سرعت cpu :");
}
// filled with the speed in MHz, two decimals
inline QString sysCpuSpeedFormat() {
    return QStringLiteral("CPU speed: %f MHz");
}
inline QString sysClock() {
    return QStringLiteral("ساعت :");
}
inline QString sysDate() {
    return QStringLiteral("تاريخ :");
}
inline QString sysUser() {
    return QStringLiteral("نام کاربر :");
}
inline QString sysStartTime() {
    return QStringLiteral("ساعت ورود کاربر :");
}
// followed by the maker name
inline QString aboutCaptionPrefix() {
    return QStringLiteral("درباره");
}
inline QString aboutMaker() {
    return QStringLiteral("ورتاش");
}
inline QString aboutVersion() {
    return QStringLiteral("Version 2.5 ");
}
inline QString aboutUpdate() {
    return QStringLiteral(" : Update ");
}
inline QString aboutUpdateDate() {
    return QStringLiteral("1396/12/15");
}
inline QString aboutNetwork() {
    return QStringLiteral("تحت شبکه");
}
inline QString aboutDatabase() {
    return QStringLiteral("بانک اطلاعاتي : SQL Server");
}
inline QString aboutExit() {
    return QStringLiteral("خروج");
}
// signed-in users window
inline QString signedInUsersCaption() {
    return QStringLiteral("ليست كاربران متصل به شبكه");
}
// message window
inline QString sendMessageCaption() {
    return QStringLiteral("ارسال پيام");
}
inline QString columnComputer() {
    return QStringLiteral("نام کامپيوتر");
}
inline QString columnUser() {
    return QStringLiteral("نام كاربر نرم افزار");
}
inline QString columnDate() {
    return QStringLiteral("تاريخ ورود");
}
inline QString columnTime() {
    return QStringLiteral("ساعت ورود");
}
inline QString refresh() {
    return QStringLiteral("بروز رساني");
}
inline QString sendMessage() {
    return QStringLiteral("ارسال پيام");
}
inline QString disconnect() {
    return QStringLiteral("قطع اتصال");
}
inline QString exit() {
    return QStringLiteral("خروج");
}
inline QString messageText() {
    return QStringLiteral("متن پيام :");
}
inline QString messageSender() {
    return QStringLiteral("فرستنده :");
}
inline QString messageDate() {
    return QStringLiteral("تاريخ :");
}
inline QString messageTime() {
    return QStringLiteral("ساعت :");
}
inline QString messageBack() {
    return QStringLiteral("بازگشت");
}
// please-wait caption after a warning
inline QString warningCaption() {
    return QStringLiteral("ارسال اخطار");
}
// plain refusal of the agreements entry
inline QString restrictedAccess() {
    return QStringLiteral("سطح دسترسي شما محدود است");
}

// Texts for the situations the windows above report that have no fixed wording of their own.
// a message longer than the column
inline QString messageTooLong() {
    return QStringLiteral("متن پيام حداكثر 50 حرف است");
}
// a message without text
inline QString messageEmpty() {
    return QStringLiteral("متن پيام را وارد كنيد");
}
// no signed-in user to address
inline QString noRecipient() {
    return QStringLiteral("كاربري براي دريافت پيام انتخاب نشده است");
}
// a message reaching its recipient
inline QString receivedMessageCaption() {
    return QStringLiteral("پيام جديد");
}
// before the sender of a received message
inline QString receivedFrom() {
    return QStringLiteral("فرستنده : ");
}
// a warning reaching its recipient
inline QString leaveProgramWarning() {
    return QStringLiteral("لطفا از برنامه خارج شويد");
}
// before the path of a picture that cannot be read
inline QString pictureNotReadable() {
    return QStringLiteral("فايل تصوير خوانده نشد :");
}
// a picture path longer than the column
inline QString pictureNameTooLong() {
    return QStringLiteral("نام فايل تصوير بيش از 50 حرف است");
}
// report of the schema upgrade
inline QString schemaUpgradeCaption() {
    return QStringLiteral("ایجاد فیلد");
}
// before the list of added columns
inline QString schemaUpgradeAdded() {
    return QStringLiteral("فيلدهاي زير اضافه شد :");
}
// nothing was missing
inline QString schemaUpgradeNothing() {
    return QStringLiteral("همه فيلدها موجود است؛ چيزي اضافه نشد");
}
// filter of the picture open dialog
inline QString pictureFilter() {
    return QStringLiteral("تصوير (*.jpg *.jpeg *.png *.bmp)");
}

} // namespace vartash::frame::mainwin
