#pragma once
// The one painting routine behind the preview, the printer, the PDF and the page pictures.
#include "report/report_document.h"

#include <QImage>
#include <QVector>

class QPainter;

namespace vartash::report {

// Paints a page with its top-left corner at the painter's origin, sized by the device's resolution.
void paintPage(QPainter &painter, const ReportPage &page, const QVector<QRectF> &highlightsMm = {});

// The page as a picture at the given resolution, on white.
QImage renderPageImage(const ReportPage &page, double dpi, const QVector<QRectF> &highlightsMm = {});

} // namespace vartash::report
