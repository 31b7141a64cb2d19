/*
 * Paints the chosen pages through one painter, going through the whole range again for each copy
 * it makes itself.
 */
#include "report/print_request.h"

#include <QPainter>
#include <QPrinter>

namespace vartash::report {

bool printPages(QPrinter &printer, const PrintRequest &request) {
    if (request.pageCount <= 0 || !request.pageLayout || !request.paintPage) return false;
    // With 10 pages, 0 to 0 becomes 1 to 10, 8 to 20 becomes 8 to 10, and 12 to 15 is refused.
    const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage(), request.pageCount) : request.pageCount;
    if (from > to) return false;
    // When the print system cannot make copies, each copy is painted again.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    printer.setPageLayout(request.pageLayout(from - 1));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int p = from - 1; p < to; ++p) {
            // Beginning the painter already opens the first sheet; each later one, a further
            // copy's first included, needs its layout set before newPage.
            if (!first) {
                printer.setPageLayout(request.pageLayout(p));
                printer.newPage();
            }
            first = false;
            request.paintPage(painter, p);
        }
    }
    return painter.end();
}

} // namespace vartash::report
