/*
 * Collects the data that the lookup tables' printed pages are filled from. lookupPrintData builds
 * two datasets and one parameter from the editor's rows and an organisation record, such as the
 * one readOrganisationRecord returns. Template registration is separate from the data and has to
 * happen before a template is loaded.
 */
#include "basedata/lookup/lookup_printout.h"

#include "basedata/lookup/lookup_member.h"
#include "common/chapters.h"
#include "db/condition.h"
#include "db/record_cursor.h"

// The templates are resources of this static library, registered by hand.
static void initLookupTemplateResources() {
    // The macro cannot be expanded inside a namespace, so this function stands at global scope and
    // the namespaced code calls it.
    Q_INIT_RESOURCE(lookup_templates);
}

namespace vartash::basedata {

void registerLookupTemplates() {
    // The initialiser of a local static runs on the first call only, so repeated calls do not
    // register again.
    static const bool done = [] {
        initLookupTemplateResources();
        return true;
    }();
    Q_UNUSED(done);
}

QSqlRecord readOrganisationRecord(const QSqlDatabase &db, QString *error) {
    const db::Select select{.table = QStringLiteral("masolin"), .orderBy = {QStringLiteral("ID")}, .limit = 1};
    const std::optional<QList<QSqlRecord>> rows = select.records(db, error);
    // A failed read and an empty table both end in an empty record; otherwise it is the row with
    // the lowest ID.
    return rows && !rows->isEmpty() ? rows->first() : QSqlRecord();
}

report::ReportData lookupPrintData(const LookupMember &member, const db::RecordCursor &rows,
                                   const QSqlRecord &organisation, const QString &dateOfDay) {
    report::ReportData data;
    if (member.chapterLegend) {
        report::ReportDataset list({QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("group")});
        for (const Chapter &chapter : chapters())
            list.addRow(QVariantList{chapter.code, chapter.listTitle, chapter.group});
        data.setDataset(QStringLiteral("rows"), list);
    } else {
        report::ReportDataset list({QStringLiteral("code"), QStringLiteral("title")});
        // Rows are copied in cursor order, so the printout follows the grid's current sorting and
        // filter.
        for (int row = 0; row < rows.rowCount(); ++row)
            list.addRow(QVariantList{rows.valueAt(row, member.codeColumn), rows.valueAt(row, member.titleColumn)});
        data.setDataset(QStringLiteral("rows"), list);
    }
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < organisation.count(); ++i) {
        columns << organisation.fieldName(i);
        values << organisation.value(i);
    }
    report::ReportDataset masolin(columns);
    // An empty record has no fields, so the dataset then has neither columns nor a row; otherwise
    // it holds exactly one row.
    if (!columns.isEmpty()) masolin.addRow(values);
    data.setDataset(QStringLiteral("masolin"), masolin);
    data.setParameter(QStringLiteral("date_of_day"), dateOfDay);
    return data;
}

} // namespace vartash::basedata
