/*
 * Assembles a printout and hands it to a replaceable presenter, by default the modal preview.
 * printReport works on its own copy of the caller's data, adding the organisation record first and
 * the session's date after it. datasetOfCursor turns cursor rows into the dataset a caller can put
 * in that data. Errors in loading the template or reading the record end the run before the
 * presenter is called.
 */
#include "ui/print_report.h"

#include "db/condition.h"
#include "db/connections.h"
#include "db/record_cursor.h"
#include "report/report_preview.h"
#include "report/report_template.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"

#include <QSqlRecord>

namespace vartash::ui {

namespace {

void previewModally(const report::ReportTemplate &reportTemplate, const report::ReportData &data, QWidget *parent) {
    report::ReportPreview::preview(reportTemplate, data, parent);
}

// The one presenter of the process, held in a function-local static so that it exists before its
// first use from anywhere. The returned reference lets setReportPresenter assign to it.
ReportPresenter &presenter() {
    static ReportPresenter current = previewModally;
    return current;
}

bool addOrganisationRecord(const WindowContext &context, report::ReportData &data, QString *error) {
    db::Connections *databases = context.databases();
    if (!databases) return true; // a window without a session (tests) prints its own data only
    const QSqlDatabase db = databases->perYear();
    if (!db.isOpen()) {
        *error = databases->lastError();
        return false;
    }
    // Ordering by ID with a limit of 1 makes the lowest ID the organisation record whenever the
    // table holds several.
    const db::Select select{.table = QStringLiteral("masolin"), .orderBy = {QStringLiteral("ID")}, .limit = 1};
    const std::optional<QList<QSqlRecord>> rows = select.records(db, error);
    if (!rows) return false;
    // An empty table is no error: the report prints without the dataset and its parameters. Only a
    // failed query, which gives no list at all, returns false.
    if (rows->isEmpty()) return true;
    const QSqlRecord &record = rows->first();
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
        values << record.value(i);
    }
    report::ReportDataset organisation(columns);
    organisation.addRow(values);
    data.setDataset(QStringLiteral("masolin"), organisation);
    // The same row serves twice, as a dataset for bands and as one parameter per column.
    data.setParametersFromRow(organisation);
    return true;
}

} // namespace

void setReportPresenter(ReportPresenter replacement) {
    // An empty function restores the modal preview, so presenter() never holds something
    // uncallable.
    presenter() = replacement ? std::move(replacement) : ReportPresenter(previewModally);
}

report::ReportDataset datasetOfCursor(const db::RecordCursor &cursor, bool currentRowOnly) {
    const QStringList columns = cursor.fieldNames();
    report::ReportDataset dataset(columns);
    // The cursor's own row is read through value(), which carries the edit still pending, and the
    // others through valueAt(). During an insert at position -1 the call is rowValues(-1): -1
    // equals position(), so value() is used and valueAt() is never asked for a negative row.
    auto rowValues = [&](int row) {
        QVariantList values;
        for (const QString &column : columns)
            values << (row == cursor.position() ? cursor.value(column) : cursor.valueAt(row, column));
        return values;
    };
    if (currentRowOnly) {
        // With neither a current row nor an insert, the dataset keeps its columns but has no rows.
        if (cursor.position() >= 0 || cursor.state() == db::RecordCursor::State::Insert)
            dataset.addRow(rowValues(cursor.position()));
        return dataset;
    }
    for (int row = 0; row < cursor.rowCount(); ++row) dataset.addRow(rowValues(row));
    return dataset;
}

bool printReport(QWidget *parent, const WindowContext &context, const QString &templatePath, report::ReportData data,
                 const QString &title) {
    QString error;
    report::ReportTemplate reportTemplate = report::ReportTemplate::load(templatePath, &error);
    if (!reportTemplate.isValid()) {
        showWarning(parent, texts::kPrintFailed.arg(error));
        return false;
    }
    // Set before the presenter runs, since that is what receives the template.
    if (!title.isEmpty()) reportTemplate.title = title;
    if (!addOrganisationRecord(context, data, &error)) {
        showWarning(parent, texts::kPrintFailed.arg(error));
        return false;
    }
    // The date of the day of the session, whatever the organisation record holds by now.
    const QString dateOfDay = context.dateOfDay();
    // Has to follow addOrganisationRecord, whose columns could include one named "date". With no
    // date of day, a value from there or from the caller stays.
    if (!dateOfDay.isEmpty()) data.setParameter(QStringLiteral("date"), dateOfDay);
    showPleaseWait(context.registry, parent);
    presenter()(reportTemplate, data, parent);
    return true;
}

} // namespace vartash::ui
