#include "report/print_request.h"
#include "report/report_preview.h"

namespace vartash::report {

// A laid-out report's pages on a printer the caller set up (tests, tools that print to a file).
bool printDocument(const ReportDocument &document, QPrinter &printer) {
    return printPages(printer, printRequestFor(document));
}

} // namespace vartash::report
