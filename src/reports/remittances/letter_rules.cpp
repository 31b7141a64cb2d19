/*
 * Decides whether a typed letter date can be stored and which county's letters a user may see. A
 * date passes the general reader first, and only its stored form is held to the register's own
 * limits, because those tests cut year, month and day out by position.
 */
#include "reports/remittances/letter_rules.h"

#include "common/persian_date.h"
#include "common/typed_date.h"
#include "reports/remittances/remittance_texts.h"

namespace vartash::reports::remittances {

std::optional<QString> LetterRules::letterDateMessage(const QString &date) {
    const QString year = date.left(2);
    if (year != texts::kYear86 && year != texts::kYear87) return texts::kYearPrefix + year + texts::kYearSuffix;
    const QString month = date.mid(3, 2);
    if (month < QStringLiteral("01") || month > QStringLiteral("12"))
        return texts::kMonthPrefix + month + texts::kMonthSuffix;
    const QString day = date.right(2);
    const int lastDay = persianDaysInMonth(fourDigitYear(year.toInt()), month.toInt());
    // Days are compared as text, so the limit is padded to two digits: 86/07/31 is refused because
    // "31" sorts after "30".
    const QString last = QString::number(lastDay).rightJustified(2, u'0');
    if (day < QStringLiteral("01") || day > last) return texts::kDayPrefix + day + texts::kDaySuffix;
    return std::nullopt;
}

LetterDate LetterRules::readLetterDate(const QString &typed) {
    const TypedDate date = readTypedDate(typed);
    if (!date.ok()) return {QString(), date.check.message};
    if (auto message = letterDateMessage(date.stored)) return {QString(), std::move(message)};
    return {date.stored, std::nullopt};
}

std::optional<QString> LetterRules::visibleCounty(const LetterUser &user) {
    // The administrator flag wins over a county tie.
    if (user.administrator || user.tabe != QStringLiteral("true")) return std::nullopt;
    return user.county;
}

} // namespace vartash::reports::remittances
