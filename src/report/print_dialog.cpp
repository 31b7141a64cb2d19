/*
 * Shows the print dialog, then turns the user's choice into the printer's from and to pages, which
 * printPages reads.
 */
#include "report/print_request.h"

#include <QPrintDialog>
#include <QPrinter>

namespace vartash::report {

PrintOutcome printWithDialog(const PrintRequest &request, QWidget *parent) {
    if (request.pageCount <= 0 || !request.pageLayout) return PrintOutcome::Failed;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.documentName);
    printer.setPageLayout(request.pageLayout(0));
    printer.setCopyCount(request.copies);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("چاپ گزارش"));
    dialog.setMinMax(1, request.pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    // printPages counts pages from 1 and reads 0 as no limit: currentPage 4 becomes 5 to 5, a
    // typed range stays as the dialog left it, and any other choice is reset to the whole report.
    if (printer.printRange() == QPrinter::CurrentPage)
        printer.setFromTo(request.currentPage + 1, request.currentPage + 1);
    else if (printer.printRange() != QPrinter::PageRange)
        printer.setFromTo(0, 0);
    return printPages(printer, request) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace vartash::report
