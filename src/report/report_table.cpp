/*
 * Turns the positioned texts of laid-out pages into a grid of rows and cells, then sizes that grid
 * and resolves its spans. Columns are numbered from the right, so column 0 is the rightmost one
 * throughout. tableOf derives the columns from the texts' right edges and makes rows within each
 * band instance; fitTable then changes column widths and cell fonts in place, and tableSlots walks
 * the rows to say what stands in each column. Text widths come from one shared measuring object at
 * a fixed resolution.
 */
#include "report/report_table.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace vartash::report {

namespace {
// Edges closer than this count as one column edge.
constexpr double kGrid = 0.5;
// Multiples of 0.5 are exact in a double, so snapped edges can be compared with == and found again
// by value: 41.7 becomes 41.5 and 41.8 becomes 42.0.
double snap(double mm) {
    return std::round(mm / kGrid) * kGrid;
}
} // namespace

ReportTable tableOf(const ReportDocument &document) {
    return tableOf(document.tablePages());
}

// Works in two passes. The edges of all pages are gathered before a row is built, so a column
// index means the same on every page. Overlay elements are left out of both passes.
ReportTable tableOf(const QVector<ReportPage> &pages) {
    ReportTable table;
    // Column edges: every right edge of a text; the leftmost left edge closes the grid.
    QVector<double> edges;
    // Stands for no text seen yet. Without texts there are no edges either, so the width loop does
    // not run and this value is not used.
    double leftmost = 1e9;
    for (const ReportPage &page : pages) {
        for (const PageElement &e : page.elements) {
            if (e.kind != PageElement::Text || e.band == BandKind::Overlay) continue;
            edges << snap(e.rect.right());
            leftmost = qMin(leftmost, snap(e.rect.left()));
        }
    }
    // Descending order makes index 0 the rightmost edge, and unique needs equal edges side by
    // side.
    std::sort(edges.begin(), edges.end(), std::greater<double>());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (int i = 0; i < edges.size(); ++i) {
        const double next = i + 1 < edges.size() ? edges.at(i + 1) : leftmost;
        // A column runs from its own right edge to the next one on its left. Right edges 190 and
        // 150 with a leftmost edge of 20 give widths 40 and 130. The floor of 2 mm keeps a column
        // from vanishing when its edge meets the leftmost one.
        table.columnWidthsMm << qMax(2.0, edges.at(i) - next);
    }
    // The search succeeds for every text it is asked about, because the first pass added the
    // snapped right edge of the same texts under the same conditions.
    auto columnOf = [&](double right) {
        const auto it = std::find(edges.begin(), edges.end(), snap(right));
        return int(it - edges.begin());
    };

    for (int p = 0; p < pages.size(); ++p) {
        const ReportPage &page = pages.at(p);
        QMap<int, TableRow> rows; // by band instance, in print order
        QMap<int, QVector<const PageElement *>> cells;
        // Top and bottom over the band's elements of every kind, not just its texts, so that
        // something drawn below the last text still counts in the height of the last row.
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
                // Tops are compared on the grid, so 10.1 and 10.2 both count as 10.0 and share a
                // row, ordered by their right edges. The row break in the loop below uses the same
                // test and relies on this order.
                if (std::abs(snap(a->rect.top()) - snap(b->rect.top())) > kGrid / 2)
                    return a->rect.top() < b->rect.top();
                return a->rect.right() > b->rect.right() + kGrid / 2;
            });
            const double bandBottom = extent.value(it.key()).second;
            QVector<TableRow> bandRows;
            QVector<double> tops;
            QVector<QVector<double>> bottoms; // of each cell's text, to find the texts reaching into later rows
            TableRow row;
            double rowTop = -1;
            // Closes the open row, whose height reaches to the top of the next one, or to the
            // band's bottom for the last. The first call finds no cells and does nothing. tops
            // grows together with bandRows, so both share an index.
            auto flush = [&](double nextTop) {
                if (row.cells.isEmpty()) return;
                row.heightMm = nextTop - rowTop;
                bandRows << row;
                tops << rowTop;
                row.cells.clear();
            };
            for (const PageElement *e : list) {
                if (row.cells.isEmpty() || std::abs(snap(e->rect.top()) - snap(rowTop)) > kGrid / 2) {
                    flush(e->rect.top());
                    row = TableRow();
                    row.page = p;
                    row.band = it.value().band;
                    rowTop = e->rect.top();
                    bottoms.append(QVector<double>());
                }
                TableCell cell;
                cell.text = e->text;
                cell.lines = e->lines;
                cell.value = e->value;
                cell.numberFormat = e->numberFormat;
                cell.bold = e->font.bold;
                cell.font = e->font;
                cell.rightToLeft = e->rightToLeft;
                cell.align = e->align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
                cell.frameSides = e->frameSides;
                cell.frameWidthMm = e->frameWidth;
                cell.frameColor = e->frameColor;
                cell.column = columnOf(e->rect.right());
                int span = 1;
                // The cell takes in further columns while their right edges lie clearly inside the
                // text. With edges 190, 150 and 100, a text from 100 to 190 starts in column 0,
                // passes 150 and stops at 100, giving a span of 2.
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
                    // The joined text no longer stands for a single value. The earlier cell keeps
                    // its column, span, font and alignment.
                    previous.value = QVariant();
                    previous.lines = QStringList{previous.text};
                    previous.frameSides |= cell.frameSides;
                    // The merged text adds no entry of its own: bottoms must stay parallel to the
                    // row's cells, since the row span step below reads both with the same indexes.
                    bottoms.last().last() = qMax(bottoms.last().last(), e->rect.bottom());
                    continue;
                }
                row.cells << cell;
                bottoms.last() << e->rect.bottom();
            }
            flush(bandBottom);
            // A text taller than its row (a header cell beside two lines of sub-headers) spans the rows it reaches
            // into, as long as nothing of those rows stands in its columns.
            for (int r = 0; r < bandRows.size(); ++r) {
                for (int k = 0; k < bandRows[r].cells.size(); ++k) {
                    TableCell &cell = bandRows[r].cells[k];
                    // A text must reach more than 0.5 mm into a row to span it. With rows starting
                    // at 10, 16 and 22, a text ending at 22 takes in the row at 16 but not the one
                    // at 22. Rows of other bands are not considered.
                    for (int next = r + 1; next < bandRows.size() && tops.at(next) < bottoms[r][k] - kGrid; ++next) {
                        const bool blocked = std::any_of(
                            bandRows[next].cells.begin(), bandRows[next].cells.end(), [&](const TableCell &c) {
                                // Two column ranges overlap when each starts before the other
                                // ends.
                                return c.column < cell.column + cell.span && cell.column < c.column + c.span;
                            });
                        if (blocked) break;
                        ++cell.rowSpan;
                    }
                }
            }
            table.rows << bandRows;
        }
    }
    return table;
}

// Describes each row from column 0 to the last as cells that start there, cells continuing from
// above and empty slots. The slots point into the table's own cells, so the table must outlive the
// result and its rows must not be changed meanwhile.
QVector<QVector<TableSlot>> tableSlots(const ReportTable &table) {
    const int columns = int(table.columnWidthsMm.size());
    QVector<QVector<TableSlot>> all;
    // For each column, the cell of a row above that still reaches down, and how many rows more it covers.
    QVector<const TableCell *> reaching(columns, nullptr);
    QVector<int> rowsLeft(columns, 0);
    for (const TableRow &row : table.rows) {
        QVector<TableSlot> inRow;
        int column = 0;
        int next = 0;
        while (column < columns) {
            if (rowsLeft.at(column) > 0) {
                const TableCell *above = reaching.at(column);
                inRow << TableSlot{above->column, above->span, above, true};
                // One row of the reach is used up in all columns of the cell at once, so that they
                // run out together.
                for (int c = above->column; c < above->column + above->span && c < columns; ++c) --rowsLeft[c];
                column = above->column + above->span;
                continue;
            }
            while (next < row.cells.size() && row.cells.at(next).column < column) ++next;
            if (next < row.cells.size() && row.cells.at(next).column == column) {
                const TableCell &cell = row.cells.at(next++);
                inRow << TableSlot{cell.column, cell.span, &cell, false};
                for (int c = cell.column; c < cell.column + cell.span && c < columns; ++c) {
                    reaching[c] = &cell;
                    // The cell's own row is already counted: a row span of 3 leaves 2 rows to
                    // continue into, and a span of 1 leaves none, which also frees the column.
                    rowsLeft[c] = cell.rowSpan - 1;
                }
                column = cell.column + cell.span;
                continue;
            }
            // A column that nothing covers gets a slot of its own, so neighbouring gaps are not
            // joined.
            inRow << TableSlot{column, 1, nullptr, false};
            ++column;
        }
        all << inRow;
    }
    return all;
}

namespace {

// Measured on a fixed high resolution, so widths do not depend on the screen, as the layout measures.
class Measure {
public:
    // Sets the device to 720 dots per inch, given in dots per metre as Qt expects. widthMm
    // converts back with the same 720, so both must change together: 144 dots are 5.08 mm.
    Measure() : m_device(1, 1, QImage::Format_RGB32) {
        const int dpm = qRound(720.0 / 0.0254);
        m_device.setDotsPerMeterX(dpm);
        m_device.setDotsPerMeterY(dpm);
    }
    double widthMm(const QString &text, const FontShape &font) {
        const QString key =
            font.family + u'|' + QString::number(font.sizePt) + (font.bold ? u'b' : u'-') + (font.italic ? u'i' : u'-');
        // QFontMetricsF has no default constructor, so the entry is looked up and inserted
        // explicitly instead of through operator[].
        auto it = m_metrics.find(key);
        if (it == m_metrics.end()) it = m_metrics.insert(key, QFontMetricsF(makeFont(font), &m_device));
        return it->horizontalAdvance(text) * 25.4 / 720.0;
    }

private:
    QImage m_device;
    QHash<QString, QFontMetricsF> m_metrics;
};

// Built at first use rather than at program start, because font metrics need the running GUI
// application. The cache is shared and filled without a lock, so measuring belongs on one thread.
Measure &measure() {
    static Measure instance;
    return instance;
}

constexpr double kSmallestFontPt = 5.0;
constexpr double kKeptShare = 0.7;

} // namespace

// Without a value, the text must hold at least one digit and otherwise just the listed signs:
// "12/05" passes, while "-", an empty text and "12 500" with its blank do not. isDigit also
// accepts other scripts' decimal digits.
bool isFigureOrCode(const TableCell &cell) {
    if (cell.value.isValid()) return true;
    bool digits = false;
    for (QChar c : cell.text) {
        if (c.isDigit())
            digits = true;
        else if (!QStringView(u",./-+%\n").contains(c))
            return false;
    }
    return digits;
}

double textWidthMm(const QString &text, const FontShape &font) {
    return measure().widthMm(text, font);
}

double unbreakableWidthMm(const TableCell &cell) {
    double widest = 0;
    for (const QString &line : cell.text.split(u'\n')) {
        // An amount, a code or a date has no blank: it stays whole. A title may wrap between its words.
        for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
            widest = qMax(widest, textWidthMm(word, cell.font));
    }
    return widest;
}

// Works in a fixed order: widen columns to their longest words, widen for texts over several
// columns, shrink to the maximum width, and finally reduce fonts where a word is still too wide. A
// maximum of zero or less means no limit.
void fitTable(ReportTable &table, double paddingMm, double maxWidthMm) {
    const int columns = int(table.columnWidthsMm.size());
    if (columns == 0) return;
    QVector<double> need(columns, 0.0);
    for (const TableRow &row : table.rows)
        for (const TableCell &cell : row.cells)
            if (cell.span == 1 && cell.column < columns)
                need[cell.column] = qMax(need[cell.column], unbreakableWidthMm(cell) + 2 * paddingMm);
    QVector<double> &width = table.columnWidthsMm;
    // A column gives up at most part of its room, so that titles do not end up a word a line.
    QVector<double> keep(columns);
    // Taken before the columns are widened, so the share refers to the laid-out width. A 40 mm
    // column needing 22 mm keeps 28 and can give up 12.
    for (int c = 0; c < columns; ++c) keep[c] = qMax(need[c], width[c] * kKeptShare);
    for (int c = 0; c < columns; ++c) width[c] = qMax(width[c], need[c]);
    // A text over several columns that needs more than they give widens the widest of them.
    for (const TableRow &row : table.rows) {
        for (const TableCell &cell : row.cells) {
            if (cell.span < 2 || cell.column + cell.span > columns) continue;
            double room = 0;
            int widest = cell.column;
            for (int c = cell.column; c < cell.column + cell.span; ++c) {
                room += width[c];
                if (width[c] > width[widest]) widest = c;
            }
            const double wanted = unbreakableWidthMm(cell) + 2 * paddingMm;
            if (wanted > room) {
                width[widest] += wanted - room;
                // Raises the kept width too, or the shrinking below would take the added room away
                // again.
                keep[widest] = qMax(keep[widest], width[widest]);
            }
        }
    }
    double total = 0;
    for (double w : width) total += w;
    if (maxWidthMm > 0 && total > maxWidthMm) {
        // Room comes first from the columns wider than their texts need.
        double slack = 0;
        for (int c = 0; c < columns; ++c) slack += qMax(0.0, width[c] - keep[c]);
        const double excess = total - maxWidthMm;
        // Each column gives the same fraction of its slack. With 10 mm too much and 40 mm of slack
        // the share is 0.25, so a column with 12 mm to spare loses 3.
        const double share = slack > 0 ? qMin(1.0, excess / slack) : 0.0;
        total = 0;
        for (int c = 0; c < columns; ++c) {
            width[c] -= qMax(0.0, width[c] - keep[c]) * share;
            total += width[c];
        }
        // The slack was not enough, so all columns shrink in proportion, even below their kept
        // widths. The 0.01 mm tolerance ignores rounding in the sum.
        if (total > maxWidthMm + 0.01) {
            const double scale = maxWidthMm / total;
            for (double &w : width) w *= scale;
        }
    }
    // Texts that still do not fit their columns get a smaller font.
    for (TableRow &row : table.rows) {
        for (TableCell &cell : row.cells) {
            double room = -2 * paddingMm;
            for (int c = cell.column; c < cell.column + cell.span && c < columns; ++c) room += width[c];
            const double wide = unbreakableWidthMm(cell);
            // The size is rounded down to half a point, so rounding does not make the text too
            // wide again: 9 pt with 20 mm of room for 25 mm gives 7.2, hence 7. At the smallest
            // size a word may still exceed its column.
            if (wide > room && wide > 0)
                cell.font.sizePt = qMax(kSmallestFontPt, std::floor(cell.font.sizePt * room / wide * 2) / 2);
        }
    }
}

} // namespace vartash::report
