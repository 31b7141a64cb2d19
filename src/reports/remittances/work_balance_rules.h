// The work balance on given days: the expense lines registered between two dates, their order and the number of
// funded remittances among them; and the VAT list of a county.
#pragma once

#include "db/condition.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace vartash::reports::remittances {

struct WorkBalance {
    report::ReportDataset rows; // in the chosen order, with the line number `radif`
    qint64 fundedRemittances = 0;
};

class WorkBalanceRules {
public:
    // The nine sort choices and the column each orders by.
    static QStringList sortChoices();
    static std::optional<QString> sortColumn(const QString &choice);
    // `date_sabt` between the typed dates in century order, whether a stamp's year has two digits or four
    // ("95/01/01" and "1395/01/01" are one day).
    static db::Condition registeredBetween(const QString &from, const QString &to);
    // Lines in table order as (remittance number, heading code): the first counts when it has a number, then each
    // line whose number differs from the previous one read as a whole number, unless its heading code is 1.
    static qint64 fundedRemittances(const QList<QPair<QString, double>> &remittanceAndCode);
    // The lines, counted in table order and listed in `orderColumn` order (empty: table order).
    static std::optional<WorkBalance> compute(const QSqlDatabase &db, const QString &from, const QString &to,
                                              const QString &orderColumn, QString *error);

    // The VAT lines of a county (an empty county: the lines without one) paid between the dates (in century order,
    // as the stamps), in table order.
    static std::optional<report::ReportDataset> vatLines(const QSqlDatabase &db, const QString &county,
                                                         const QString &from, const QString &to, QString *error);
};

} // namespace vartash::reports::remittances
