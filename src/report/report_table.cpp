#include "report/report_table.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace vartash::report {

namespace {
// Edges closer than this count as one column edge.
constexpr double kGrid = 0.5;
double snap(double mm) {
    return std::round(mm / kGrid) * kGrid;
}
} // namespace

ReportTable tableOf(const ReportDocument &document) {
    ReportTable table;
    // Column edges: every right edge of a text; the leftmost left edge closes the grid.
    QVector<double> edges;
    double leftmost = 1e9;
    for (const ReportPage &page : document.pages) {
        for (const PageElement &e : page.elements) {
            if (e.kind != PageElement::Text || e.band == BandKind::Overlay) continue;
            edges << snap(e.rect.right());
            leftmost = qMin(leftmost, snap(e.rect.left()));
        }
    }
    std::sort(edges.begin(), edges.end(), std::greater<double>());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (int i = 0; i < edges.size(); ++i) {
        const double next = i + 1 < edges.size() ? edges.at(i + 1) : leftmost;
        table.columnWidthsMm << qMax(2.0, edges.at(i) - next);
    }
    auto columnOf = [&](double right) {
        const auto it = std::find(edges.begin(), edges.end(), snap(right));
        return int(it - edges.begin());
    };

    for (int p = 0; p < document.pages.size(); ++p) {
        const ReportPage &page = document.pages.at(p);
        QMap<int, TableRow> rows; // by band instance, in print order
        QMap<int, QVector<const PageElement *>> cells;
        QMap<int, QPair<double, double>> extent;
        for (const PageElement &e : page.elements) {
            if (e.band == BandKind::Overlay) continue;
            auto span = extent.find(e.bandInstance);
            if (span == extent.end())
                extent.insert(e.bandInstance, {e.rect.top(), e.rect.bottom()});
            else
                *span = {qMin(span->first, e.rect.top()), qMax(span->second, e.rect.bottom())};
            if (e.kind != PageElement::Text) continue;
            if (!rows.contains(e.bandInstance)) {
                TableRow row;
                row.page = p;
                row.band = e.band;
                rows.insert(e.bandInstance, row);
            }
            cells[e.bandInstance] << &e;
        }
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            QVector<const PageElement *> list = cells.value(it.key());
            // Texts of a band at different heights (a masthead's two lines, a signature block) are
            // rows of their own; within a row the cells go right to left.
            std::stable_sort(list.begin(), list.end(), [](const PageElement *a, const PageElement *b) {
                if (std::abs(snap(a->rect.top()) - snap(b->rect.top())) > kGrid / 2)
                    return a->rect.top() < b->rect.top();
                return a->rect.right() > b->rect.right() + kGrid / 2;
            });
            const double bandBottom = extent.value(it.key()).second;
            TableRow row;
            double rowTop = -1;
            auto flush = [&](double nextTop) {
                if (row.cells.isEmpty()) return;
                row.heightMm = nextTop - rowTop;
                table.rows << row;
                row.cells.clear();
            };
            for (const PageElement *e : list) {
                if (row.cells.isEmpty() || std::abs(snap(e->rect.top()) - snap(rowTop)) > kGrid / 2) {
                    flush(e->rect.top());
                    row = TableRow();
                    row.page = p;
                    row.band = it.value().band;
                    rowTop = e->rect.top();
                }
                TableCell cell;
                cell.text = e->text;
                cell.value = e->value;
                cell.numberFormat = e->numberFormat;
                cell.bold = e->font.bold;
                cell.rightToLeft = e->rightToLeft;
                cell.align = e->align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
                cell.column = columnOf(e->rect.right());
                int span = 1;
                while (cell.column + span < edges.size() &&
                       edges.at(cell.column + span) > snap(e->rect.left()) + kGrid / 2)
                    ++span;
                cell.span = span;
                if (!row.cells.isEmpty() && row.cells.last().column + row.cells.last().span > cell.column) {
                    // Overlapping texts in one row share a cell.
                    TableCell &previous = row.cells.last();
                    previous.text = previous.text.isEmpty() ? cell.text
                                    : cell.text.isEmpty()   ? previous.text
                                                            : previous.text + u' ' + cell.text;
                    previous.value = QVariant();
                    continue;
                }
                row.cells << cell;
            }
            flush(bandBottom);
        }
    }
    return table;
}

} // namespace vartash::report
