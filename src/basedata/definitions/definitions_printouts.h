// The printouts of the plan, project and company editors: the lists in the grid's order and filter, and the
// companies' login sheets, with what each template receives.
#pragma once

#include "report/report_data.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::basedata::definitions {

inline const QString kPlanListTemplate = QStringLiteral(":/basedata/definitions/plan_list.json");
inline const QString kProjectListTemplate = QStringLiteral(":/basedata/definitions/project_list.json");
inline const QString kCompanyListTemplate = QStringLiteral(":/basedata/definitions/company_list.json");
// The A4 sheet of the credentials editor and the A5 landscape sheet of the plain company editor.
inline const QString kKioskSheetTemplate = QStringLiteral(":/basedata/definitions/company_sheet_kiosk.json");
inline const QString kInformationSheetTemplate =
    QStringLiteral(":/basedata/definitions/company_sheet_information.json");

// Makes the templates loadable; safe to call more than once.
void registerDefinitionTemplates();

// The list printouts: the dataset "rows" with the given columns of the cursor's rows as shown, "masolin" for the
// title, and the date of the day as the parameter date_of_day.
report::ReportData listPrintData(const db::RecordCursor &rows, const QStringList &columns,
                                 const QSqlRecord &organisation, const QString &dateOfDay);

// What the sheet's notice names: the organisation and its web address (settings of the installation).
struct SheetNotice {
    QString organisationName;
    QString webAddress;
};

// The login sheets, one per company: the dataset "companies" (the company rows, with the code and password also in
// Persian digits as code_persian and password_persian), "masolin", date_of_day and the notice's parameters.
report::ReportData sheetPrintData(const QList<QSqlRecord> &companies, const QSqlRecord &organisation,
                                  const QString &dateOfDay, const SheetNotice &notice);

// A text with its digits written in Persian digits.
QString withPersianDigits(const QString &text);

} // namespace vartash::basedata::definitions
