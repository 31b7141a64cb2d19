#pragma once
// Printing a laid-out report: what the print system needs of it, apart from the report engine's layout.
#include <QPageLayout>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace vartash::report {

struct ReportDocument;

struct PrintRequest {
    QString documentName;
    int pageCount = 0;
    int currentPage = 0; // 0-based: the page "current page" prints
    int copies = 1;      // what the dialog proposes
    std::function<QPageLayout(int page)> pageLayout;
    std::function<void(QPainter &painter, int page)> paintPage;
};

// Prints pages fromPage..toPage of the printer (1-based, 0 = all), as many copies as the printer asks for when the
// print system does not make the copies itself. False when there is nothing to print or the printer refused.
bool printPages(QPrinter &printer, const PrintRequest &request);

// The request that prints a laid-out report's pages, each on a sheet of its own size.
PrintRequest printRequestFor(const ReportDocument &document);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Shows the print dialog (printer, copies, page range, current page) and prints what the user chose. Failed when
// there is nothing to print or the printer refused the pages; the print system gives no reason, so the caller says
// only that printing failed.
PrintOutcome printWithDialog(const PrintRequest &request, QWidget *parent);

} // namespace vartash::report
