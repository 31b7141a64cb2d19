#include "reports/chapters/wide_page.h"

#include <algorithm>

namespace vartash::reports::chapters {

void fitPageToRows(report::ReportTemplate &t, int rows) {
    double height = t.page.marginsMm.top() + t.page.marginsMm.bottom();
    for (const auto *band : {&t.reportTitle, &t.pageHeader, &t.columnHeader, &t.summary, &t.pageFooter})
        if (*band) height += (*band)->height;
    if (t.master) height += t.master->height * std::max(rows, 0);
    // A little room for rounding in the layout, which must never push the last row onto a second page.
    height += 2;
    t.page.sizeMm.setHeight(std::max(t.page.sizeMm.height(), height));
}

} // namespace vartash::reports::chapters
