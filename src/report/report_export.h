#pragma once
// Every output of a laid-out report. Functions return false and fill *error (a Persian message
// for the user) when the file cannot be written.
#include "report/report_document.h"

#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace vartash::report {

enum class ExportFormat { Pdf, Png, Jpeg, Xlsx, Csv, Text, Odt, Rtf };

// By the file's extension: pdf png jpg jpeg xlsx csv txt odt rtf.
bool exportFormatFromPath(const QString &path, ExportFormat *format);
// Whether the format writes the pages as they print (PDF, pictures), the only ones a form is written in.
bool keepsThePage(ExportFormat format);
// Whether the document can be written in the format: a form only in one that keeps the page.
bool exportOffered(const ReportDocument &document, ExportFormat format);
// Refuses, with the reason, a format the document is not offered in.
bool exportReport(const ReportDocument &document, ExportFormat format, const QString &path, QString *error);

bool exportPdf(const ReportDocument &document, const QString &path, QString *error);
// One file a page: "name.png" for one page, "name-1.png", "name-2.png" ... for more.
bool exportImages(const ReportDocument &document, const QString &path, const char *format, double dpi,
                  QStringList *written, QString *error);
bool exportXlsx(const ReportDocument &document, const QString &path, QString *error);
bool exportCsv(const ReportDocument &document, const QString &path, QString *error);
bool exportText(const ReportDocument &document, const QString &path, QString *error);
bool exportOdt(const ReportDocument &document, const QString &path, QString *error);
bool exportRtf(const ReportDocument &document, const QString &path, QString *error);

QByteArray csvText(const ReportDocument &document); // UTF-8, ";" between cells
QString plainText(const ReportDocument &document);
QByteArray rtfText(const ReportDocument &document);

// The name a written report's file is given, before its extension: the title (else the template's name) without
// control characters and invisible marks, with the characters a file name cannot hold replaced and without blanks at
// either end; "report" when nothing is left.
QString exportBaseName(const ReportDocument &document);
// The extension of a format's files, without its dot: "pdf", "xlsx" ...
const char *exportSuffix(ExportFormat format);
// The base name with its extension, cut on a whole character to what a file system takes.
QString exportFileName(const ReportDocument &document, ExportFormat format);

// Qt's PDF and print engine compresses each page through buffers of several megabytes that it takes and frees again
// page by page. With the C library's default thresholds each is handed back to the system when freed and faulted in
// afresh for the next page, which costs more than the compression itself (a thousand-page PDF takes half as long
// again); this keeps them in the heap instead. The thresholds hold for the whole process, so a program sets them
// once at its start, in main(), never an export halfway through a run; without them exports work, only slower.
void keepPageBuffersInHeap();

// Paints pages fromPage..toPage (1-based, 0 = all) on a printer or PDF writer, a new sheet each.
bool paintDocument(const ReportDocument &document, QPagedPaintDevice &device, int fromPage = 0, int toPage = 0);

// What the user is told when no mail program takes the report.
inline const QString kNoMailProgramAnswered =
    QStringLiteral("هیچ برنامه پست الکترونیکی پاسخ نداد و گزارش فرستاده نشد. گزارش را با «صدور به فایل» در PDF "
                   "ذخیره کنید و به نامه خود پیوست کنید.");
// Writes the PDF into a private temporary folder and hands it to the desktop's mail client (xdg-email). The folder
// goes when the program ends (removeMailedReports), since the mail client reads the file after this returns. False,
// with the reason, when nothing could be handed over; `unanswered` is called later, with the reason, when the desktop
// finds no mail program to take it (xdg-email ends with a failure).
bool emailReport(const ReportDocument &document, QString *error,
                 std::function<void(const QString &reason)> unanswered = {});
// Deletes the folders of the PDFs handed to the mail client so far; runs by itself when the program ends.
void removeMailedReports();

} // namespace vartash::report
