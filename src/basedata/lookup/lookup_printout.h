// The printouts of the lookup-table editors: what each template receives.
#pragma once

#include "report/report_data.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::basedata {

struct LookupMember;

// Makes the printouts' templates (":/basedata/templates/...") loadable; safe to call more than once.
void registerLookupTemplates();

// The organisation record `masolin` for the title of a printout; an empty record (and *error) when unreadable.
QSqlRecord readOrganisationRecord(const QSqlDatabase &db, QString *error = nullptr);

// What a member's template prints: the dataset "rows" (code, title, and for the chapter page its group) in the
// order and filter of the grid, "masolin" for the title, and the date of the day as the parameter date_of_day.
// The chapter page lists the ten chapters and reads no table rows.
report::ReportData lookupPrintData(const LookupMember &member, const db::RecordCursor &rows,
                                   const QSqlRecord &organisation, const QString &dateOfDay);

} // namespace vartash::basedata
