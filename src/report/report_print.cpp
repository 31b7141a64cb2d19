#include "report/print_request.h"
#include "report/report_preview.h"

namespace vartash::report {

// Kept in a file of its own: only its callers (tests, tools that print to a file) load the print system for it.
bool printDocument(const ReportDocument &document, QPrinter &printer) {
    return printPages(printer, printRequestFor(document));
}

} // namespace vartash::report
