#pragma once
// The pages seen as rows of cells, for the exports that are tables (CSV, text, XLSX, ODT, RTF):
// each printed band is a row, its texts the cells in reading order (right to left).
#include "report/report_document.h"

namespace vartash::report {

struct TableCell {
    QString text;
    QVariant value; // a number for cells that show one number
    QString numberFormat;
    bool bold = false;
    bool rightToLeft = true;
    Qt::Alignment align = Qt::AlignRight;
    int column = 0; // in the column grid of the whole report, 0 = rightmost
    int span = 1;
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

ReportTable tableOf(const ReportDocument &document);

} // namespace vartash::report
