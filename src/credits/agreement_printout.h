// The printout of one project credit agreement: the row's codes and titles, its ten chapter lines and totals.
#pragma once

#include "report/report_data.h"
#include "report/report_template.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTime>

namespace vartash::credits {

// The template "موافقتنامه پروژه"; an invalid template and *error when it cannot be read.
report::ReportTemplate agreementTemplate(QString *error);

// The organisation record `masolin` for the masthead; an empty record when unreadable.
QSqlRecord readOrganisation(const QSqlDatabase &db);

// Datasets "row" (the credit row), "lines" (code, title, credit, allocation, received per chapter slot) and
// "masolin", and the parameter "time" (the time of printing).
report::ReportData agreementPrintData(const QSqlRecord &row, const QSqlRecord &organisation, const QTime &printedAt);

} // namespace vartash::credits
