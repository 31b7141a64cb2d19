#pragma once
// The pages seen as rows of cells, for the exports that are tables (CSV, text, XLSX, ODT, RTF):
// each printed band is a row, its texts the cells in reading order (right to left).
#include "report/report_document.h"

namespace vartash::report {

struct TableCell {
    QString text;
    QStringList lines; // as printed: the text, or its lines where the page wrapped or broke it
    QVariant value;    // a number for cells that show one number
    QString numberFormat;
    bool bold = false;
    FontShape font;          // as printed; fitTable may make it smaller
    bool rightToLeft = true; // false: the page draws the text left to right (": صفحه" reads "صفحه :")
    Qt::Alignment align = Qt::AlignRight;
    int column = 0; // in the column grid of the whole report, 0 = rightmost
    int span = 1;
    int rowSpan = 1;    // a taller text of a band reaches over the band's following rows
    int frameSides = 0; // FrameSide bits, the sides of the cell as printed (left is left on the page)
    double frameWidthMm = 0.2;
    QColor frameColor = Qt::black;
};

struct TableRow {
    int page = 0;
    BandKind band = BandKind::Master;
    double heightMm = 0.0;
    QVector<TableCell> cells; // reading order
};

struct ReportTable {
    QVector<double> columnWidthsMm; // rightmost first
    QVector<TableRow> rows;
};

// The table of the pages the exports that write one table use: a table wider than its page whole.
ReportTable tableOf(const ReportDocument &document);
// The table of the given pages, for the exports that keep to the printed page (a word processor's): a table wider
// than its page continues its columns on the following pages as printed, each figure in the width and size the page
// fitted it to.
ReportTable tableOf(const QVector<ReportPage> &pages);

// What stands in each column of a row: a cell, the part of a taller cell of a row above (covered), or nothing.
struct TableSlot {
    int column = 0;
    int span = 1;
    const TableCell *cell = nullptr; // null: an empty column
    bool covered = false;            // true: the cell starts in a row above and reaches down into this one
};
// One list of slots per row, in reading order, covering every column of the grid.
QVector<QVector<TableSlot>> tableSlots(const ReportTable &table);

// Where a table is written for another program (a word processor, a spreadsheet), its columns are made wide enough
// that no amount, code or word breaks inside: a column grows to its widest such text (plus paddingMm on both sides),
// taking the room from columns that have more than they need while the whole stays within maxWidthMm (0: no
// limit). Where even that is not enough, the columns share the page alike and the texts that still do not fit get
// a smaller font, so nothing is cut or split.
void fitTable(ReportTable &table, double paddingMm, double maxWidthMm);
// Whether a cell holds a figure or a code: a number, or a run of digits and their separators without a blank
// ("1,234", "999999999999", "1401/05/12"; on lines broken after a separator), which no program may break inside.
bool isFigureOrCode(const TableCell &cell);
// Width in mm of a text in a font (one line).
double textWidthMm(const QString &text, const FontShape &font);
// The widest part of a text that must stay on one line: the whole of an amount or code, else its longest word.
double unbreakableWidthMm(const TableCell &cell);

} // namespace vartash::report
