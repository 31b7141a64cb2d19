// The plan, project and company printouts laid out from their templates and written to PDF.
#include "basedata/definitions/definitions_printouts.h"
#include "basedata/definitions/definitions_texts.h"
#include "basedata/lookup/lookup_printout.h"
#include "definitions_fixture.h"
#include "db/record_cursor.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "report/report_template.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace definitions_test {
namespace {

namespace defs = basedata::definitions;
using DefinitionPrintouts = DefinitionsDatabase;

// Keeps the order in which the page holds its elements, which lets a test compare the positions of
// two texts as well as their presence.
QStringList pageTexts(const report::ReportPage &page) {
    QStringList texts;
    for (const report::PageElement &element : page.elements)
        if (element.kind == report::PageElement::Text) texts << element.text;
    return texts;
}

// Lays a template out with the given data. A template that fails to load is reported with its path
// and error, but the layout is still tried.
report::ReportDocument layout(const QString &path, const report::ReportData &data) {
    // Registration comes before the load and is repeated on each call, so a test can run alone or
    // in any order.
    defs::registerDefinitionTemplates();
    QString error;
    const report::ReportTemplate reportTemplate = report::ReportTemplate::load(path, &error);
    EXPECT_TRUE(reportTemplate.isValid()) << path.toStdString() << error.toStdString();
    return report::layoutReport(reportTemplate, data);
}

// Each of the three lists is laid out from real rows, its texts are looked for on the single page,
// and the result is written to PDF.
TEST_F(DefinitionPrintouts, listsPrintTheirTitlesColumnHeadsAndRowsInTheGridsOrder) {
    // These two names come back through readOrganisationRecord and are expected on all three
    // lists, next to the date.
    insert(u"masolin"_s, {{"nam_dasgah1", "اداره كل"}, {"nam_dasgah2", "سازمان"}});
    // Plan 1002 is stored before 1001, so the order of entry differs from the order by number and
    // the sort below has something to change.
    insert(u"Tarh"_s, {{"tarh", "1002"}, {"Nam", "ب طرح"}, {"cod", "3"}});
    insert(u"Tarh"_s, {{"tarh", "1001"}, {"Nam", "الف طرح"}, {"cod", "4"}});
    insert(u"list_proje"_s, {{"cod_proje", "12"}, {"onvan_proje", "مدرسه"}, {"pms", "P9"}, {"shahrstan", "مرند"}});
    // The row carries a password so that the check for its absence on the printed list has
    // something to find.
    insert(u"sharkat"_s, {{"Cod", 7}, {"sharkat", "آذر بنا"}, {"pas", "SECRET01"}});
    // For each list: the table read, its template, the columns handed to the print data, and texts
    // that must stand on the page as whole elements.
    const struct {
        QString table;
        QString path;
        QStringList columns;
        QStringList expected;
    } lists[] = {
        {u"Tarh"_s,
         defs::kPlanListTemplate,
         {u"cod"_s, u"tarh"_s, u"Nam"_s},
         {defs::texts::kPlanListTitle, defs::texts::kPlanSourceTitle, defs::texts::kPlanNumberTitle,
          defs::texts::kPlanTitleTitle, u"الف طرح"_s, u"1002"_s}},
        {u"list_proje"_s,
         defs::kProjectListTemplate,
         {u"pms"_s, u"cod_proje"_s, u"onvan_proje"_s, u"shahrstan"_s},
         {defs::texts::kProjectListTitle, defs::texts::kLineNumberTitle, defs::texts::kPmsPrintTitle,
          defs::texts::kProjectNumberTitle, defs::texts::kProjectTitleTitle, defs::texts::kCountyTitle, u"1"_s, u"P9"_s,
          u"مدرسه"_s, u"مرند"_s}},
        {u"sharkat"_s,
         defs::kCompanyListTemplate,
         {u"Cod"_s, u"sharkat"_s},
         {defs::texts::kCompaniesHeading, defs::texts::kCompanyCodeTitle, defs::texts::kCompanyNameTitle,
          defs::texts::kSignatureTitle, u"7"_s, u"آذر بنا"_s}},
    };
    QString error;
    for (const auto &list : lists) {
        db::RecordCursor rows(db, list.table);
        // The second column is the sort key: tarh, cod_proje and sharkat in turn. A new entry in
        // the table above therefore needs at least two columns, with the key in second place.
        rows.setOrderBy({list.columns.at(1)});
        ASSERT_TRUE(rows.open());
        const report::ReportDocument document = layout(
            list.path, defs::listPrintData(rows, list.columns, basedata::readOrganisationRecord(db), u"1405/03/15"_s));
        // ASSERT, because the first page is read on the next line and an empty page list has none.
        ASSERT_EQ(document.pages.size(), 1);
        const QStringList texts = pageTexts(document.pages.first());
        for (const QString &expected : list.expected + QStringList{u"سازمان"_s, u"اداره كل"_s, u"1405/03/15"_s})
            EXPECT_TRUE(texts.contains(expected)) << list.table.toStdString() << " " << expected.toStdString();
        EXPECT_FALSE(texts.contains(u"SECRET01"_s));
        // Only the plan list has two rows, so it alone can show the order: 1001 must come before
        // 1002 although it was stored later.
        if (list.table == u"Tarh"_s) {
            EXPECT_LT(texts.indexOf(u"1001"_s), texts.indexOf(u"1002"_s));
        }
        const QString pdf = dir.filePath(list.table + u".pdf"_s);
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        // A bare success flag would not show that anything was written, so the file must also hold
        // more than 1000 bytes.
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

// Two companies must give two pages. The checks look at the second page, which must hold the
// second company and nothing of the first.
TEST_F(DefinitionPrintouts, sheetsPrintOnePagePerCompanyAndOfferPrintOnly) {
    insert(u"sharkat"_s, {{"Cod", 7}, {"sharkat", "آذر بنا"}, {"user_company", "USER0001"}, {"pas", "PA55WORD"}});
    insert(u"sharkat"_s, {{"Cod", 12}, {"sharkat", "سهند"}, {"user_company", "USER0002"}, {"pas", "12345678"}});
    QSqlQuery query(db);
    // The order by ID decides which company lands on which page: code 7 on the first, code 12 on
    // the second.
    ASSERT_TRUE(query.exec(u"SELECT * FROM sharkat ORDER BY ID"_s));
    QList<QSqlRecord> companies;
    while (query.next()) companies << query.record();
    const defs::SheetNotice notice{u"اداره نمونه"_s, u"www.example.ir"_s};
    QString error;
    for (const QString &path : {defs::kKioskSheetTemplate, defs::kInformationSheetTemplate}) {
        const report::ReportDocument document =
            layout(path, defs::sheetPrintData(companies, QSqlRecord(), u"1405/03/15"_s, notice));
        ASSERT_EQ(document.pages.size(), 2) << path.toStdString();
        const QStringList second = pageTexts(document.pages.at(1));
        EXPECT_TRUE(second.contains(u"سهند"_s));
        // The first company's name here would mean that data of one sheet had run over into the
        // next.
        EXPECT_FALSE(second.contains(u"آذر بنا"_s));
        EXPECT_TRUE(second.contains(defs::texts::kIssueDateLabel));
        EXPECT_TRUE(second.contains(defs::texts::kSheetUserLabel));
        EXPECT_TRUE(second.contains(u"1405/03/15"_s));
        // What the preview offers is read from the template, loaded once more here. That works
        // because layout() has already registered the templates.
        const report::ReportTemplate reportTemplate = report::ReportTemplate::load(path, &error);
        EXPECT_TRUE(reportTemplate.preview.offers(u"print"_s));
        EXPECT_FALSE(reportTemplate.preview.offers(u"export"_s));
        EXPECT_FALSE(reportTemplate.preview.offers(u"email"_s));
        // The two sheets differ in content and shape: the kiosk sheet shows the user name and is
        // not wider than high, the information sheet hides that user name and is wider than high.
        if (path == defs::kKioskSheetTemplate) {
            EXPECT_TRUE(second.contains(defs::texts::kKioskSheetTitle));
            EXPECT_TRUE(second.contains(u"USER0002"_s));
            // The list's own contains() wants a whole element to be equal. Joining the texts first
            // also finds the notice's second text inside a longer sentence.
            EXPECT_TRUE(second.join(u' ').contains(u"www.example.ir"_s));
            EXPECT_FALSE(document.pages.at(1).sizeMm.width() > document.pages.at(1).sizeMm.height());
        } else {
            // The user name is the company code, code and password each twice: as written and in Latin digits.
            EXPECT_TRUE(second.contains(defs::texts::kInformationSheetTitle));
            EXPECT_TRUE(second.contains(defs::texts::kInLatinLabel));
            EXPECT_TRUE(second.contains(defs::texts::kSealAndSignature));
            EXPECT_TRUE(second.contains(defs::texts::kTreasuryCredits));
            // Company code 12 is expected in Latin and in Persian digits, and so is the password
            // below.
            EXPECT_TRUE(second.contains(u"12"_s));
            EXPECT_TRUE(second.contains(u"۱۲"_s));
            EXPECT_TRUE(second.contains(u"12345678"_s));
            EXPECT_TRUE(second.contains(u"۱۲۳۴۵۶۷۸"_s));
            EXPECT_FALSE(second.contains(u"USER0002"_s));
            EXPECT_TRUE(document.pages.at(1).sizeMm.width() > document.pages.at(1).sizeMm.height());
        }
        // The PDF takes the template's base name, so the file shows which sheet it came from.
        ASSERT_TRUE(report::exportPdf(document, dir.filePath(QFileInfo(path).baseName() + u".pdf"_s), &error))
            << error.toStdString();
    }
}

} // namespace
} // namespace definitions_test
