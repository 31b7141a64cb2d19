// Fixed texts of the report windows' panels, kept byte for byte as users know them.
#pragma once

#include <QString>

namespace vartash::ui::texts {

// Prompt of the date panel.
inline const QString kReportDatePrompt = QStringLiteral("لطفا تاريخ را وارد کنيد ؟");
// The date box.
inline const QString kReportDateBox = QStringLiteral("از تاريخ :");
// Between the two dates (the blank is intended).
inline const QString kReportDateTo = QStringLiteral("تا ");
// Accept of the date panel.
inline const QString kReportAccept = QStringLiteral("قبول");
// New of the date panel.
inline const QString kReportNew = QStringLiteral("جديد");
// Cancel of the date panel.
inline const QString kReportCancel = QStringLiteral("انصراف");
// Accept of the key panel.
inline const QString kReportKeyAccept = QStringLiteral("قبول Enter");
// Cancel of the key panel.
inline const QString kReportKeyCancel = QStringLiteral("انصراف Esc");
// The pick button of the key panel.
inline const QString kReportPick = QStringLiteral("F1");

} // namespace vartash::ui::texts
