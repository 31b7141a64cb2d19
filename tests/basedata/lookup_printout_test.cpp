// The editors' printouts laid out from their templates and written to PDF.
#include "basedata/lookup/lookup_member.h"
#include "basedata/lookup/lookup_printout.h"
#include "basedata/lookup/lookup_texts.h"
#include "common/chapters.h"
#include "lookup_fixture.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "report/report_template.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace lookup_test {
namespace {

using Printout = LookupEditorFixture;

// Flattens the document into one list, page by page and in element order within a page, dropping
// elements that are not text. Both tests compare positions in this list, so the order must be
// kept.
QStringList pageTexts(const report::ReportDocument &document) {
    QStringList texts;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &element : page.elements)
            if (element.kind == report::PageElement::Text) texts << element.text;
    return texts;
}

TEST_F(Printout, everyListRendersToPdfWithItsTitlesRowsAndDate) {
    basedata::registerLookupTemplates();
    // Gives the organisation record its two names, which are expected further down on each
    // printout.
    QSqlQuery(db).exec(u"INSERT INTO masolin (nam_dasgah1, nam_dasgah2) VALUES ('اداره كل', 'سازمان')"_s);
    QTemporaryDir dir;
    int printed = 0;
    for (const basedata::LookupMember &member : basedata::lookupMembers()) {
        // Members without a template print nothing, and the chapter legend has its own test below
        // because its page does not come from table rows.
        if (member.printTemplate.isEmpty() || member.chapterLegend) continue;
        ++printed;
        // Code order and title order are opposite here: code 1 has the later title and code 2 the
        // earlier one. Rows laid out by code or by insertion would therefore fail the order check
        // below.
        insertRows(member.table, member.codeColumn, member.titleColumn,
                   {{u"1"_s, u"ي نخست"_s}, {u"2"_s, u"الف دوم"_s}});
        db::RecordCursor rows(db, member.table);
        rows.setOrderBy({member.titleColumn});
        ASSERT_TRUE(rows.open());
        QString error;
        const report::ReportTemplate reportTemplate = report::ReportTemplate::load(member.printTemplate, &error);
        ASSERT_TRUE(reportTemplate.isValid()) << member.windowName.toStdString() << error.toStdString();
        const report::ReportDocument document = report::layoutReport(
            reportTemplate, basedata::lookupPrintData(member, rows, basedata::readOrganisationRecord(db), kDateOfDay));
        const QStringList texts = pageTexts(document);
        // The match is on whole text elements, so a title joined to other text on the page would
        // not count as found.
        for (const QString &expected : QStringList{member.listTitle, member.printTitles.at(0), member.printTitles.at(1),
                                                   basedata::texts::kPageLabel, basedata::texts::kDateLabel, kDateOfDay,
                                                   u"سازمان"_s, u"اداره كل"_s})
            EXPECT_TRUE(texts.contains(expected)) << member.windowName.toStdString() << " " << expected.toStdString();
        // Rows in the grid's order: by title here.
        EXPECT_LT(texts.indexOf(u"الف دوم"_s), texts.indexOf(u"ي نخست"_s)) << member.windowName.toStdString();
        const QString pdf = dir.filePath(member.windowName + u".pdf"_s);
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        // The size only shows that something substantial was written; the content is checked on
        // the laid-out document above.
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
    // Without this count, a member that lost its template would be skipped by the loop and the
    // test would still pass.
    EXPECT_EQ(printed, 7);
}

TEST_F(Printout, chapterPageListsTheTenChaptersUnderTheirGroupsWithoutReadingTheTable) {
    basedata::registerLookupTemplates();
    // A decoy row: its code may not appear on the page although the cursor over this table is open
    // and handed to the layout.
    insertRows(u"Fosol"_s, u"Cod"_s, u"Fasl"_s, {{u"99999"_s, u"نه در فهرست"_s}});
    const basedata::LookupMember &member = *basedata::findLookupMember(u"Tform2"_s);
    db::RecordCursor rows(db, u"Fosol"_s);
    ASSERT_TRUE(rows.open());
    QString error;
    const report::ReportTemplate reportTemplate = report::ReportTemplate::load(member.printTemplate, &error);
    ASSERT_TRUE(reportTemplate.isValid()) << error.toStdString();
    const report::ReportDocument document =
        report::layoutReport(reportTemplate, basedata::lookupPrintData(member, rows, QSqlRecord(), kDateOfDay));
    const QStringList texts = pageTexts(document);
    EXPECT_TRUE(texts.contains(basedata::texts::kChapterListTitle));
    EXPECT_FALSE(texts.contains(u"99999"_s));
    // Each code follows its group's label; the group of 40100 and 50100 has none.
    QStringList order;
    // Only these labels and the texts findChapter recognises are kept, so titles, dates and other
    // page texts do not disturb the comparison: five labels and ten codes remain.
    const QStringList labels = {u"اول"_s, u"دوم"_s, u"سوم"_s, u"ششم"_s, u"هفتم"_s};
    for (const QString &text : texts)
        if (labels.contains(text) || findChapter(text)) order << text;
    EXPECT_EQ(order,
              (QStringList{u"اول"_s, u"10100"_s, u"10200"_s, u"10300"_s, u"دوم"_s, u"20100"_s, u"سوم"_s, u"30100"_s,
                           u"40100"_s, u"50100"_s, u"ششم"_s, u"60100"_s, u"هفتم"_s, u"70100"_s, u"70200"_s}));
    QTemporaryDir dir;
    ASSERT_TRUE(report::exportPdf(document, dir.filePath(u"chapters.pdf"_s), &error)) << error.toStdString();
}

} // namespace
} // namespace lookup_test
