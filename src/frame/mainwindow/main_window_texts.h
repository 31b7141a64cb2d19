// Texts of the main window and its small windows, exactly as users know them: keep them byte for byte.
#pragma once

#include <QString>

namespace vartash::frame::mainwin {

// label beside the fiscal year
inline const QString kYearLabel = QStringLiteral("سال");
// status panel 1
inline const QString kStatusHelp = QStringLiteral("F1  : راهنما");
// status panel 2, before the time
inline const QString kStatusClock = QStringLiteral(" ساعت :  ");
// status panel 3, before the date of the day
inline const QString kStatusDate = QStringLiteral(" تاريخ :  ");
// status panel 4, before the signed-in name
inline const QString kStatusUser = QStringLiteral(" نام کاربر :  ");
// exit question
inline const QString kExitQuestion = QStringLiteral("آبا مايل به خروج از برنامه هستيد ؟");
// question when the window is closed
inline const QString kCloseQuestion = QStringLiteral("آيا ميخواهيد بصورت کامل از برنامه خارج شويد ؟");
// background picture window
inline const QString kPictureWindowCaption = QStringLiteral("تصوير پس زمينه");
// stretch check box
inline const QString kStretchBox = QStringLiteral("كشيدن تصوير ( Stretch )");
// any picture button
inline const QString kAnyPicture = QStringLiteral("عكس جديد ...");
// exit of the picture window
inline const QString kPictureExit = QStringLiteral("خــروج ");
// system information window
inline const QString kSystemInfoCaption = QStringLiteral("مشخصات سيستم");
inline const QString kSysOperatingSystem = QStringLiteral("سيستم عامل : ");
inline const QString kSysOperatingSystemValue = QStringLiteral("Windows XP");
inline const QString kSysCpuSpeed = QStringLiteral("سرعت cpu :");
// filled with the speed in MHz, two decimals
inline const QString kSysCpuSpeedFormat = QStringLiteral("CPU speed: %f MHz");
inline const QString kSysClock = QStringLiteral("ساعت :");
inline const QString kSysDate = QStringLiteral("تاريخ :");
inline const QString kSysUser = QStringLiteral("نام کاربر :");
inline const QString kSysStartTime = QStringLiteral("ساعت ورود کاربر :");
// followed by the maker name
inline const QString kAboutCaptionPrefix = QStringLiteral("درباره");
inline const QString kAboutMaker = QStringLiteral("ورتاش");
inline const QString kAboutVersion = QStringLiteral("Version 2.5 ");
inline const QString kAboutUpdate = QStringLiteral(" : Update ");
inline const QString kAboutUpdateDate = QStringLiteral("1396/12/15");
inline const QString kAboutNetwork = QStringLiteral("تحت شبکه");
inline const QString kAboutDatabase = QStringLiteral("بانک اطلاعاتي : SQL Server");
inline const QString kAboutExit = QStringLiteral("خروج");
// signed-in users window
inline const QString kSignedInUsersCaption = QStringLiteral("ليست كاربران متصل به شبكه");
// message window
inline const QString kSendMessageCaption = QStringLiteral("ارسال پيام");
inline const QString kColumnComputer = QStringLiteral("نام کامپيوتر");
inline const QString kColumnUser = QStringLiteral("نام كاربر نرم افزار");
inline const QString kColumnDate = QStringLiteral("تاريخ ورود");
inline const QString kColumnTime = QStringLiteral("ساعت ورود");
inline const QString kRefresh = QStringLiteral("بروز رساني");
inline const QString kSendMessage = QStringLiteral("ارسال پيام");
inline const QString kDisconnect = QStringLiteral("قطع اتصال");
inline const QString kExit = QStringLiteral("خروج");
inline const QString kMessageText = QStringLiteral("متن پيام :");
inline const QString kMessageSender = QStringLiteral("فرستنده :");
inline const QString kMessageDate = QStringLiteral("تاريخ :");
inline const QString kMessageTime = QStringLiteral("ساعت :");
inline const QString kMessageBack = QStringLiteral("بازگشت");
// please-wait caption after a warning
inline const QString kWarningCaption = QStringLiteral("ارسال اخطار");
// plain refusal of the agreements entry
inline const QString kRestrictedAccess = QStringLiteral("سطح دسترسي شما محدود است");

// Texts for the situations the windows above report that have no fixed wording of their own.
// a message longer than the column
inline const QString kMessageTooLong = QStringLiteral("متن پيام حداكثر 50 حرف است");
// a message without text
inline const QString kMessageEmpty = QStringLiteral("متن پيام را وارد كنيد");
// no signed-in user to address
inline const QString kNoRecipient = QStringLiteral("كاربري براي دريافت پيام انتخاب نشده است");
// a message reaching its recipient
inline const QString kReceivedMessageCaption = QStringLiteral("پيام جديد");
// before the sender of a received message
inline const QString kReceivedFrom = QStringLiteral("فرستنده : ");
// a warning reaching its recipient
inline const QString kLeaveProgramWarning = QStringLiteral("لطفا از برنامه خارج شويد");
// before the path of a picture that cannot be read
inline const QString kPictureNotReadable = QStringLiteral("فايل تصوير خوانده نشد :");
// a picture path longer than the column
inline const QString kPictureNameTooLong = QStringLiteral("نام فايل تصوير بيش از 50 حرف است");
// report of the schema upgrade
inline const QString kSchemaUpgradeCaption = QStringLiteral("ایجاد فیلد");
// before the list of added columns
inline const QString kSchemaUpgradeAdded = QStringLiteral("فيلدهاي زير اضافه شد :");
// nothing was missing
inline const QString kSchemaUpgradeNothing = QStringLiteral("همه فيلدها موجود است؛ چيزي اضافه نشد");
// filter of the picture open dialog
inline const QString kPictureFilter = QStringLiteral("تصوير (*.jpg *.jpeg *.png *.bmp)");

} // namespace vartash::frame::mainwin
