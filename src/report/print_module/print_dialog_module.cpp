// The print module: the print dialog and the printer, loaded by the program the first time a user prints.
#include "report/print_request.h"

#include <QPrintDialog>
#include <QPrinter>

using vartash::report::PrintOutcome;
using vartash::report::PrintRequest;

// The one entry of the module; its name and signature are what the program's loader looks up.
extern "C" Q_DECL_EXPORT int vartash_print_with_dialog(const PrintRequest *request, QWidget *parent) {
    if (!request || request->pageCount <= 0) return int(PrintOutcome::Failed);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request->documentName);
    printer.setPageLayout(request->pageLayout(0));
    printer.setCopyCount(request->copies);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("چاپ گزارش"));
    dialog.setMinMax(1, request->pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted) return int(PrintOutcome::Cancelled);
    if (printer.printRange() == QPrinter::CurrentPage)
        printer.setFromTo(request->currentPage + 1, request->currentPage + 1);
    else if (printer.printRange() != QPrinter::PageRange)
        printer.setFromTo(0, 0);
    return int(vartash::report::printPages(printer, *request) ? PrintOutcome::Printed : PrintOutcome::Failed);
}
