#pragma once
// What a template test reads of a laid-out report: the texts its pages show, and its PDF written out (and, when
// VARTASH_REPORT_PNG names a folder, its pages as pictures to look at).
#include "report/report_export.h"
#include "report/report_layout.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace vartash::testing {

inline QStringList shownTexts(const report::ReportDocument &document) {
    QStringList texts;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) texts << e.text;
    return texts;
}

inline void expectPdfWritten(const report::ReportDocument &document, const QString &folder, const QString &name) {
    QString error;
    const QString pdf = folder + QStringLiteral("/") + name + QStringLiteral(".pdf");
    ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
    EXPECT_GT(QFile(pdf).size(), 1000) << name.toStdString();
    if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
        QStringList written;
        report::exportImages(
            document, qEnvironmentVariable("VARTASH_REPORT_PNG") + QStringLiteral("/") + name + QStringLiteral(".png"),
            "PNG", 60, &written, &error);
    }
}

} // namespace vartash::testing
