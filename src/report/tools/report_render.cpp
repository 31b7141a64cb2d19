// Renders a report template over a data file without a screen, for tests and for checking a
// report on a machine without a display:
//   vartash_report_render --template T.json [--data D.json] --output out.pdf|png|jpg|csv|xlsx|txt|odt|rtf
//                         [--dpi 150] [--dump]
#include "report/report_data.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "report/report_template.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

using namespace vartash::report;

// The stages run in a fixed order (arguments, template, data, layout, dump, export), and the first
// that fails ends the run with its message on stderr. Exit code 2 stands for missing options or an
// unknown output extension, 1 for a template, data, layout or export that failed, 0 for success.
int main(int argc, char *argv[]) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable must be
    // set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    keepPageBuffersInHeap(); // the PDF engine's page buffers stay in the heap between pages
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a report template with a data file."));
    parser.addHelpOption();
    const QCommandLineOption templateOption(QStringLiteral("template"), QStringLiteral("Template file or resource."),
                                            QStringLiteral("path"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data file (JSON)."),
                                        QStringLiteral("path"));
    const QCommandLineOption outputOption(QStringLiteral("output"),
                                          QStringLiteral("Output file; its extension picks the format."),
                                          QStringLiteral("path"));
    const QCommandLineOption dpiOption(QStringLiteral("dpi"), QStringLiteral("Resolution of page pictures."),
                                       QStringLiteral("dpi"), QStringLiteral("150"));
    const QCommandLineOption dumpOption(QStringLiteral("dump"), QStringLiteral("Print the laid-out pages as text."));
    parser.addOptions({templateOption, dataOption, outputOption, dpiOption, dumpOption});
    // Ends the program by itself for --help or an option it does not know, so the lines below see
    // only arguments that parsed.
    parser.process(app);

    QTextStream err(stderr);
    // A template is required, and with it at least one result: --dump alone is enough, without an
    // output file.
    if (!parser.isSet(templateOption) || (!parser.isSet(outputOption) && !parser.isSet(dumpOption))) {
        err << parser.helpText();
        return 2;
    }
    QString error;
    const ReportTemplate reportTemplate = ReportTemplate::load(parser.value(templateOption), &error);
    if (!reportTemplate.isValid()) {
        err << error << '\n';
        return 1;
    }
    // Without --data the report is laid out over a default-constructed ReportData.
    ReportData data;
    if (parser.isSet(dataOption)) {
        QFile file(parser.value(dataOption));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "cannot read " << file.fileName() << ": " << file.errorString() << '\n';
            return 1;
        }
        // Failure is told by the error text, not by the data returned, so the text must still be
        // empty when this call starts.
        data = ReportData::fromJson(file.readAll(), QFileInfo(file).absolutePath(), &error);
        if (!error.isEmpty()) {
            err << file.fileName() << ": " << error << '\n';
            return 1;
        }
    }
    // Layout errors stop the run before anything is dumped or exported.
    const ReportDocument document = layoutReport(reportTemplate, data);
    if (!document.errors.isEmpty()) {
        for (const QString &message : document.errors) err << message << '\n';
        return 1;
    }
    // The dump comes before the output format is looked at, so with both options the pages are
    // printed even when the extension then proves unknown.
    if (parser.isSet(dumpOption)) QTextStream(stdout) << document.dump();
    if (!parser.isSet(outputOption)) return 0;
    const QString output = parser.value(outputOption);
    ExportFormat format;
    if (!exportFormatFromPath(output, &format)) {
        err << "unknown output format: " << output << '\n';
        return 2;
    }
    bool ok = false;
    // Only the picture formats take the resolution; the others go through exportReport, which has
    // no such argument.
    if (format == ExportFormat::Png || format == ExportFormat::Jpeg)
        ok = exportImages(document, output, format == ExportFormat::Png ? "PNG" : "JPEG",
                          parser.value(dpiOption).toDouble(), nullptr, &error);
    else
        ok = exportReport(document, format, output, &error);
    if (!ok) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
