/*
 * Builds the data that a credit agreement template prints: one line per chapter with its three
 * amounts, the current row as a second dataset, and the time of printing. The first call also
 * registers the template resources, so build the data before opening a template.
 */
#include "credits/agreement_printout.h"

#include "common/amount.h"
#include "common/chapters.h"
#include "db/record_cursor.h"
#include "ui/print_report.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerCreditTemplates() {
    Q_INIT_RESOURCE(credit_templates);
}

namespace vartash::credits {

using namespace Qt::StringLiterals;

report::ReportData agreementPrintData(const db::RecordCursor &row, const QTime &printedAt) {
    // The static initialiser runs on the first call only; later calls find the resources already
    // registered.
    static const bool registered = (registerCreditTemplates(), true);
    Q_UNUSED(registered);
    report::ReportData data;
    report::ReportDataset lines({u"code"_s, u"title"_s, u"credit"_s, u"allocation"_s, u"received"_s});
    for (const Chapter &chapter : chapters()) {
        // The slot number is the column suffix: slot 3 reads atbar3, takhsis3 and daryafti3.
        const QString n = QString::number(chapter.slot);
        lines.addRow(QVariantList{chapter.code, chapter.creditTitle, amountFromVariant(row.value(u"atbar"_s + n)),
                                  amountFromVariant(row.value(u"takhsis"_s + n)),
                                  amountFromVariant(row.value(u"daryafti"_s + n))});
    }
    data.setDataset(u"lines"_s, lines);
    data.setDataset(u"row"_s, ui::datasetOfCursor(row, true));
    data.setParameter(u"time"_s, printedAt.toString(u"HH:mm:ss"_s));
    return data;
}

} // namespace vartash::credits
