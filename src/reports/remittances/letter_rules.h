// The inquiry-letter register's rules: the letter-date check and which letters a user sees.
#pragma once

#include <QString>

#include <optional>

namespace vartash::reports::remittances {

// What the register needs to know of the signed-in user.
struct LetterUser {
    QString tabe;               // "true" ties the user to the user's own county
    QString county;             // the user's county
    bool administrator = false; // the built-in administrator, signed in with the master password
};

// A letter date as typed into its box, read by the date rule.
struct LetterDate {
    QString stored;                 // "yy/mm/dd" when the date is taken; empty otherwise
    std::optional<QString> message; // why the date is refused
};

class LetterRules {
public:
    // Reads a typed letter date the way every date box reads one (Persian and Arabic-Indic digits, a four-digit
    // year, the digits without slashes) and then holds it to the register's years.
    static LetterDate readLetterDate(const QString &typed);
    // The message of the first failed test of a "yy/mm/dd" letter date, nullopt when it passes: the year must be
    // 86 or 87, the month 01 to 12, the day within the month (the twelfth month by the leap rule).
    static std::optional<QString> letterDateMessage(const QString &date);
    // The county whose letters the user sees; nullopt: every letter.
    static std::optional<QString> visibleCounty(const LetterUser &user);
};

} // namespace vartash::reports::remittances
