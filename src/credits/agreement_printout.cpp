#include "credits/agreement_printout.h"

#include "common/amount.h"
#include "common/chapters.h"
#include "db/condition.h"

#include <QSqlQuery>

// Resources of a static library are registered by hand, outside any namespace.
static void registerCreditTemplates() {
    Q_INIT_RESOURCE(credit_templates);
}

namespace vartash::credits {

using namespace Qt::StringLiterals;

namespace {

report::ReportDataset datasetOf(const QSqlRecord &record) {
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
        values << record.value(i);
    }
    report::ReportDataset dataset(columns);
    if (!columns.isEmpty()) dataset.addRow(values);
    return dataset;
}

} // namespace

report::ReportTemplate agreementTemplate(QString *error) {
    static const bool registered = (registerCreditTemplates(), true);
    Q_UNUSED(registered);
    return report::ReportTemplate::load(u":/credits/templates/project_agreement.json"_s, error);
}

QSqlRecord readOrganisation(const QSqlDatabase &db) {
    QSqlQuery query(db);
    const db::Select select{.table = u"masolin"_s, .orderBy = {u"ID"_s}, .limit = 1};
    if (!select.exec(db, query) || !query.next()) return QSqlRecord();
    return query.record();
}

report::ReportData agreementPrintData(const QSqlRecord &row, const QSqlRecord &organisation, const QTime &printedAt) {
    report::ReportData data;
    report::ReportDataset lines({u"code"_s, u"title"_s, u"credit"_s, u"allocation"_s, u"received"_s});
    for (const Chapter &chapter : chapters()) {
        const QString n = QString::number(chapter.slot);
        lines.addRow(QVariantList{chapter.code, chapter.creditTitle, amountFromVariant(row.value(u"atbar"_s + n)),
                                  amountFromVariant(row.value(u"takhsis"_s + n)),
                                  amountFromVariant(row.value(u"daryafti"_s + n))});
    }
    data.setDataset(u"lines"_s, lines);
    data.setDataset(u"row"_s, datasetOf(row));
    data.setDataset(u"masolin"_s, datasetOf(organisation));
    data.setParameter(u"time"_s, printedAt.toString(u"HH:mm:ss"_s));
    return data;
}

} // namespace vartash::credits
