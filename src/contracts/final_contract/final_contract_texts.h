// Texts of the final-contract and yearly prepayment lists, exactly as users know them.
#pragma once

#include <QString>
#include <QStringList>

namespace vartash::contracts::texts {

inline const QString kWaitCaption = QStringLiteral("لطفا چند لحظه صبر كنيد ...");
inline const QString kTitleProvisional = QStringLiteral("ليست قراردادهاي تحويل موقت و داراي صورت وضعيت قطعي");
inline const QString kTitleFinal = QStringLiteral("ليست قراردادهاي تحويل قطعي و فاقد صورت وضعيت قطعي");
inline const QString kTitlePayments = QStringLiteral("ريز پرداختي قرارداهاي قطعي");
inline const QString kTitlePrepayment = QStringLiteral("پيش پرداخت جاري و سنواتي");
inline const QString kColumnNumber = QStringLiteral("شماره قرارداد");
inline const QString kColumnProject = QStringLiteral("شماره پروژه");
inline const QString kColumnCompany = QStringLiteral("شركت");
inline const QString kColumnProjectTitle = QStringLiteral("عنوان پروژه");
inline const QString kColumnDate = QStringLiteral("تاريخ");
inline const QString kColumnPaid = QStringLiteral("كل پرداختي");
inline const QString kColumnPrepayment = QStringLiteral("پيش پرداخت جاري");
inline const QString kColumnSettled = QStringLiteral("تسويه پيش پرداخت");
inline const QString kColumnSettledYear = QStringLiteral("سال جاري");
inline const QString kYearPrefix = QStringLiteral("سال ");
inline const QString kPageLabel = QStringLiteral(": صفحه");
inline const QString kDateLabel = QStringLiteral(": تاريخ");
inline const QString kReportNumberPrefix = QStringLiteral("شماره گزارش : ");

// The final-statement texts of the lines, as the office has always written them; a line's text is matched with them
// as a title (the fold makes "ق" and "ق " one).
inline const QStringList kFinalStatementTexts = {
    QStringLiteral("ق"),     QStringLiteral("ق "),         QStringLiteral("قطعي"),
    QStringLiteral("قطعي "), QStringLiteral("مابقي قطعي"), QStringLiteral("مابقي ق"),
};

} // namespace vartash::contracts::texts
