#pragma once
// Completion of a cheque date typed as digits (Latin, Persian or Arabic-Indic, kept in Latin): a day, a day and
// month, or a day, month and year become a full Persian date "yyyy/mm/dd" from the fiscal year and today.
#include "common/persian_date.h"

#include <QString>

namespace vartash::covers {

struct CompletedDate {
    QString text;         // the completed text, or the typed text when it is left as it is
    bool tooLong = false; // more than ten characters: the window shows tooLongMessage() and keeps the text
};

// The message shown for a text of more than ten characters.
QString chequeDateTooLongMessage();

// The name of a cheque's date box in messages, from the box's caption and the caption of the cheque's number:
// ("تاريخ :", "شماره چک بيمه :") -> "تاريخ چک بيمه".
QString chequeDateTitle(const QString &dateLabel, const QString &chequeNumberLabel);

// `fiscalYear` is the two-digit `sal`; `today` today's Persian date. The century of a two-digit year is 14 for 00
// to 59 and 13 for 60 to 99. Neither the digits nor their ranges are checked.
CompletedDate completeChequeDate(const QString &typed, const QString &fiscalYear, const PersianYmd &today);

} // namespace vartash::covers
