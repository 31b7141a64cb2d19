/*
 * Gives a typed date its four-digit year for printing.
 */
#include "common/report_run.h"

#include "common/persian_date.h"

namespace vartash {

QString printedDate(const QString &typed) {
    // isDigit() also accepts Persian digits, hence the limits of 128; the third-character test
    // keeps "1405/01/01" from being read as year 14.
    if (typed.size() >= 2 && typed.at(0).isDigit() && typed.at(1).isDigit() && typed.at(0).unicode() < 128 &&
        typed.at(1).unicode() < 128 && (typed.size() == 2 || !typed.at(2).isDigit()))
        return fourDigitYear(QStringView(typed).left(2)) + typed.mid(2);
    return typed;
}

} // namespace vartash
