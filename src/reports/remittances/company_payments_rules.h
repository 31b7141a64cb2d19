// Payments to companies in a period: the period's lines in date-then-remittance text order cut into runs of one
// remittance, each with the amount its lines paid and the amount paid on its project over the whole year.
#pragma once

#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace vartash::reports::remittances {

// One row of the work table `havale`.
struct CompanyPaymentRow {
    QString havala;
    QString tarikh;
    QString sherkat;
    QString gharardad;
    QString onvan_proje;
    QString proje;
    qint64 mablagh_sanad = 0; // paid by the run's lines
    qint64 mablagh_proje = 0; // paid on the project, every date
};

class CompanyPaymentsRules {
public:
    // The rows of the period, both dates included, compared as text; nullopt with *error on a database error, or
    // naming the first figure (a remittance's amount, a project's) that does not fit its column of 18 digits.
    static std::optional<QList<CompanyPaymentRow>> compute(const QSqlDatabase &db, const QString &from,
                                                           const QString &to, QString *error);
    // Empties `havale` and writes the rows, in one transaction; false with *error (nothing changed then).
    static bool store(const QSqlDatabase &db, const QList<CompanyPaymentRow> &rows, QString *error);
    // The listed rows: those whose document amount is above 0, in the order computed.
    static report::ReportDataset printRows(const QList<CompanyPaymentRow> &rows);
};

} // namespace vartash::reports::remittances

// Rows move by their bytes when a year's list grows.
Q_DECLARE_TYPEINFO(vartash::reports::remittances::CompanyPaymentRow, Q_RELOCATABLE_TYPE);
