// The contractual cover print: finding the cover, the pair of templates, the printed figures and the four templates.
#include "common/typed_date.h"
#include "cover_fixture.h"
#include "covers/contractual_cover_print.h"
#include "covers/contractual/contractual_cover_print_window.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"
#include "ui_test_support.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// Follows the contractual cover print from the stored cover to the printed page. load finds a
// cover in rokesh_peymani by remittance number and date, templatesFor picks an office and
// contractor pair of templates, figures works out the named texts, and addDatasets hands the data
// to the layout. The fixture writes covers and expense lines for the database tests, while the
// figure and template tests build their data in memory. The window tests run the path from the
// date box to a preview hook that records what would be shown.
class ContractualCoverPrintTest : public CoverYear {
protected:
    void cover(const QString &remittance, const QString &date, const QList<QPair<QString, QVariant>> &more = {}) {
        QList<QPair<QString, QVariant>> values = {{u"havale"_s, remittance}, {u"tarikh"_s, date},
                                                  {u"proje"_s, u"P1"_s},     {u"tarh"_s, u"T1"_s},
                                                  {u"garardad"_s, u"G-1"_s}, {u"k_g"_s, u"1"_s}};
        for (const auto &[column, value] : more) {
            const auto same = [&](const QPair<QString, QVariant> &v) { return v.first == column; };
            // The default for the column goes before the given value is added, so the insert never
            // names a column twice. A column without a default, such as sorat_vazyat, is simply
            // appended.
            values.removeIf(same);
            values.append({column, value});
        }
        QString error;
        // A failed ASSERT returns from this helper only; the calling test runs on without the row.
        ASSERT_GT(db::insertRow(db, u"rokesh_peymani"_s, values, &error), 0) << error.toStdString();
    }

    // The line names no contract or remittance. It shares the project with a cover, and its plan
    // T1 is the tarh that cover() gives by default.
    void expenseLine(const QString &project, const QString &title, double code, qint64 amount) {
        ASSERT_GT(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"proje"_s, project},
                                 {u"barname"_s, u"T1"_s},
                                 {u"onvan_manb"_s, title},
                                 {u"cod"_s, code},
                                 {u"mablag"_s, amount}}),
                  0);
    }

    ContractualCoverPrintResult load(const QString &remittance, const QString &date) {
        // The second connection is default-constructed and therefore invalid, so whatever is
        // loaded here comes from db.
        return ContractualCoverPrint::load(db, QSqlDatabase(), remittance, date);
    }
};

TEST_F(ContractualCoverPrintTest, FindsTheCoverByExactNumberAndDateAndPicksThePair) {
    cover(u"100"_s, u"03/05/01"_s, {{u"mablagh_1_havale"_s, 1}});
    // This cover and the next share number and date and differ in sorat_vazyat, so the last check
    // of the test can tell which one was taken: the one inserted first.
    cover(u"200"_s, u"03/05/01"_s, {{u"mablagh_1_havale"_s, 0}, {u"sorat_vazyat"_s, u"first"_s}});
    cover(u"200"_s, u"03/05/01"_s, {{u"sorat_vazyat"_s, u"second"_s}});
    cover(u"300"_s, u"03/05/01"_s);
    cover(u"400"_s, u"03/05/01"_s, {{u"mablagh_1_havale"_s, -5}});

    // Each pair misses by one detail: a year without its leading zero, a number that is only the
    // beginning of 100, and a trailing blank. The search must neither normalise nor match in part.
    for (const auto &[number, date] :
         {std::pair{u"100"_s, u"3/05/01"_s}, std::pair{u"10"_s, u"03/05/01"_s}, std::pair{u"100 "_s, u"03/05/01"_s}})
        EXPECT_EQ(load(number, date).outcome, ContractualCoverPrintResult::Outcome::NotFound) << number.toStdString();

    const QStringList single = {coverTemplate(u"contractual_cover_office"_s),
                                coverTemplate(u"contractual_cover_contractor"_s)};
    const QStringList split = {coverTemplate(u"contractual_cover_split_office"_s),
                               coverTemplate(u"contractual_cover_split_contractor"_s)};
    // The split pair needs a mablagh_1_havale above zero: 1 selects it, while 0, a column left
    // null and -5 all give the single pair.
    const struct {
        QString number;
        QStringList templates;
    } cases[] = {{u"100"_s, split}, {u"200"_s, single}, {u"300"_s, single}, {u"400"_s, single}};
    for (const auto &c : cases) {
        const ContractualCoverPrintResult r = load(c.number, u"03/05/01"_s);
        ASSERT_EQ(r.outcome, ContractualCoverPrintResult::Outcome::Found) << c.number.toStdString();
        EXPECT_EQ(ContractualCoverPrint::templatesFor(r.data), c.templates) << c.number.toStdString();
    }
    EXPECT_EQ(load(u"200"_s, u"03/05/01"_s).data.cover.value(u"sorat_vazyat"_s).toString(), u"first"_s);
}

TEST_F(ContractualCoverPrintTest, FiguresBelongToEachCoverAndNothingIsStored) {
    // This row holds a pardakhti of its own, the name under which figures returns the paid amount.
    // Reading 777 and old back at the end shows that the print did not write its results here.
    QSqlQuery(db).exec(u"INSERT INTO masolin (nam_dasgah1, pardakhti, manb1) VALUES ('org', '777', 'old')"_s);
    cover(u"1"_s, u"03/05/01"_s);
    cover(u"2"_s, u"03/05/02"_s, {{u"proje"_s, u"P2"_s}});
    // The two projects get different amounts, so a figure carried over from the other cover, or
    // the sum 3500, would be noticed.
    expenseLine(u"P1"_s, u"ملي"_s, 1, 1000);
    expenseLine(u"P2"_s, u"ملي"_s, 1, 2500);

    const ContractualCoverPrintResult a = load(u"1"_s, u"03/05/01"_s);
    const ContractualCoverPrintResult b = load(u"2"_s, u"03/05/02"_s);
    EXPECT_EQ(ContractualCoverPrint::figures(a.data).value(u"pardakhti"_s).toString(), u"1000"_s);
    EXPECT_EQ(ContractualCoverPrint::figures(b.data).value(u"pardakhti"_s).toString(), u"2500"_s);
    // Loaded again after the second cover, the first still gives 1000, so a result does not depend
    // on which cover was read before.
    EXPECT_EQ(ContractualCoverPrint::figures(load(u"1"_s, u"03/05/01"_s).data).value(u"pardakhti"_s).toString(),
              u"1000"_s);

    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT pardakhti, manb1 FROM masolin"_s) && q.next());
    EXPECT_EQ(q.value(0).toString(), u"777"_s);
    EXPECT_EQ(q.value(1).toString(), u"old"_s);
}

TEST(ContractualCoverFigures, RemaindersPaidWithStatementAndPercentages) {
    ContractualCoverPrintData d;
    d.cover = {{u"jam_kol_sorat_vazyat"_s, 10000}, {u"pish_pardakht_sanavate"_s, 1000},
               {u"pish_pardakht_jary"_s, 500},     {u"jareme_dirkard"_s, 100},
               {u"alahesab_jary"_s, 50},           {u"alahesab_sanavati"_s, 25},
               {u"mablag_navije"_s, 8000},         {u"kol_karkard_vazyat"_s, 30000}};
    d.contract = {{u"jam_kol"_s, 100000}};
    // The plan's allocation is reduced by what the plan paid in cash and treasury papers: 90,000 -
    // 20,000 - 5,000 = 65,000. The contract's remainder above uses the work done instead: 100,000
    // - 30,000 = 70,000.
    d.planCredit = {{u"jam_tajhsis"_s, 90000}};
    d.status.projectCredit = 50000;
    d.status.projectAllocation = 40000;
    d.status.projectReceived = 30000;
    d.status.projectPaidCash = 7000;
    d.status.projectPaidTreasury = 3000;
    d.status.planPaidCash = 20000;
    d.status.planPaidTreasury = 5000;
    d.status.sourceSlots[0] = {u"ملي"_s, 9000, 4000};
    d.status.priorPrepaymentPaid = 600;
    d.status.priorPrepaymentSettled = 200;
    // That payment of 18,325 is then taken from the project's credit, 50,000 - 18,325 = 31,675,
    // and from the money received, 30,000 - 18,325 = 11,675. The project's allocation loses only
    // what was already paid: 40,000 - 7,000 - 3,000 = 30,000.
    const QVariantMap m = ContractualCoverPrint::figures(d);
    // paid with this statement: 7000 + 10000 - 1500 - 100 - 75 + 3000
    const QList<QPair<QString, QString>> expected = {
        {u"pardakhti_ba_sorat"_s, u"18325"_s}, {u"mande_etebar"_s, u"31675"_s},
        {u"mande_daryafti"_s, u"11675"_s},     {u"mande_gharardad"_s, u"70000"_s},
        {u"mande_slot1"_s, u"5000"_s},         {u"mande_slot2"_s, u"0"_s},
        {u"mande_takhsis_tarh"_s, u"65000"_s}, {u"mande_takhsis_proje"_s, u"30000"_s},
        {u"mande_pish_sanavati"_s, u"400"_s},  {u"darsad_sanavati"_s, u"12/5"_s},
        {u"darsad_jary"_s, u"6/25"_s}};
    // Percentages are texts with a slash as the decimal mark and are taken from mablag_navije:
    // 1000 of 8000 prints as 12/5 and 500 of 8000 as 6/25.
    for (const auto &[name, value] : expected) EXPECT_EQ(m.value(name).toString(), value) << name.toStdString();

    // A zero or negative deduction, or a gross of 0, gives an empty text and not a zero. Otherwise
    // two decimals are kept, rounded to the nearest: 9 of 65 is 13.846... and prints as 13/85.
    const struct {
        qint64 deduction, gross;
        QString text;
    } percents[] = {{0, 8000, u""_s},   {100, 0, u""_s},     {-5, 100, u""_s},
                    {1, 3, u"33/33"_s}, {9, 65, u"13/85"_s}, {2, 3, u"66/67"_s}};
    for (const auto &p : percents) EXPECT_EQ(ContractualCoverPrint::deductionPercent(p.deduction, p.gross), p.text);

    EXPECT_TRUE(ContractualCoverPrint::sourcesLeftOutWarning(d.status).isEmpty());
    // Once sources are left out, the warning must end with their names, joined by the Persian
    // comma; with none left out there is no warning text at all.
    d.status.sourcesLeftOut = {u"د"_s, u"ه"_s};
    EXPECT_TRUE(ContractualCoverPrint::sourcesLeftOutWarning(d.status).endsWith(u"د، ه"_s));
}

namespace {

// firstPlace becomes mablagh_1_havale, the amount that decides between the single and the split
// pair, so callers pass 0 or 1 to match the template under test. The other non-zero amounts all
// differ, so a printed number can be traced to its field.
ContractualCoverPrintData sampleCover(qint64 firstPlace) {
    ContractualCoverPrintData d;
    d.cover = {
        {u"havale"_s, u"7321"_s},        {u"tarikh"_s, u"03/05/01"_s},          {u"tarh"_s, u"1203"_s},
        {u"proje"_s, u"1203015"_s},      {u"onvan_tarh"_s, u"راه روستايي"_s},   {u"jam_kol_sorat_vazyat"_s, 1234567},
        {u"mablag_navije"_s, 1000000},   {u"pish_pardakht_sanavate"_s, 0},      {u"pish_pardakht_jary"_s, 50000},
        {u"10vaj_zaman"_s, 0},           {u"mablag_gabel_pardakht"_s, 1250000}, {u"mablagh_1_havale"_s, firstPlace},
        {u"mablagh_2_havale"_s, 400000}, {u"5beme_karfarma"_s, 76543}};
    d.contract = {{u"garardad"_s, u"G-77"_s}, {u"t_garardad"_s, u"02/01/15"_s}, {u"jam_kol"_s, 9000000}};
    // The slot prints its first amount and the remainder: 5,000,000 - 2,000,000 gives the
    // 3,000,000 expected on the office copy.
    d.status.sourceSlots[0] = {u"ملي"_s, 5000000, 2000000};
    d.status.supplement1Number = u"G-78"_s;
    return d;
}

// Collects the text of each element whole. The lookups therefore compare complete elements,
// including edge blanks, and a text that is merely part of a longer element does not count.
QStringList printedTexts(const report::ReportDocument &document) {
    QStringList texts;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) texts << e.text;
    return texts;
}

} // namespace

TEST(ContractualCoverTemplates, EachTemplateRendersOnOnePageWithItsTextsAndExports) {
    const struct {
        QString name;
        qint64 firstPlace;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {u"contractual_cover_office"_s,
         0,
         {u"روكش حواله پيماني"_s, u"7321"_s, u"1,234,567"_s, u"امضاء"_s, u"5,000,000"_s, u"3,000,000"_s, u"1000000"_s,
          u"76543"_s, u"درصد 5%"_s, u"G-78"_s, u" مانده از دريافتي"_s, u": وضعيت پروژه"_s},
         {u"نسخه مربوط به پيمانكار"_s}},
        {u"contractual_cover_split_office"_s, 1, {u"400,000"_s, u"و مبلغ"_s, u"1,250,000"_s}, {u" مانده از دريافتي"_s}},
        {u"contractual_cover_contractor"_s,
         0,
         {u"نسخه مربوط به پيمانكار"_s, u"شماره سند :"_s, u"منابع"_s},
         {u": وضعيت پروژه"_s, u"5,000,000"_s}},
        {u"contractual_cover_split_contractor"_s,
         1,
         {u"نسخه مربوط به پيمانكار"_s, u"سپرده موقت"_s},
         {u"جبران تاخیر تادیه بدهی ها"_s, u"خالصی اسناد خزانه"_s}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ContractualCoverPrintData d = sampleCover(c.firstPlace);
        report::ReportData data;
        ContractualCoverPrint::addDatasets(data, d);
        // The calculated figures and the two nam_dasgah texts travel together in one masolin row,
        // built in memory, so the templates find both under a single dataset name.
        QVariantMap org = ContractualCoverPrint::figures(d);
        org.insert(u"nam_dasgah1"_s, u"اداره كل"_s);
        org.insert(u"nam_dasgah2"_s, u"دفتر بودجه"_s);
        report::ReportDataset masolin(org.keys());
        masolin.addRow(org);
        data.setDataset(u"masolin"_s, masolin);

        const report::ReportTemplate t = ui::loadReportTemplate(coverTemplate(c.name));
        EXPECT_TRUE(t.page.landscape);
        const report::ReportDocument document = report::layoutReport(t, data);
        // This has to be an assertion: the text checks and exports below are only meaningful for a
        // cover that fits on one page.
        ASSERT_EQ(document.pages.size(), 1);
        const QStringList texts = printedTexts(document);
        for (const QString &s : c.present) EXPECT_TRUE(texts.contains(s)) << "lacks " << s.toStdString();
        for (const QString &s : c.absent) EXPECT_FALSE(texts.contains(s)) << "shows " << s.toStdString();
        for (const QString &button : t.preview.buttons) EXPECT_NE(button, u"edit"_s);

        QString error;
        const QString pdf = dir.filePath(c.name + u".pdf"_s);
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        ASSERT_TRUE(report::exportXlsx(document, dir.filePath(c.name + u".xlsx"_s), &error)) << error.toStdString();
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        // The exported PDF is read back only where the pdftotext tool is installed; elsewhere the
        // test relies on the export reporting success. The final dash makes the tool write to
        // standard output, which is read below.
        if (!pdftotext.isEmpty()) {
            QProcess p;
            p.start(pdftotext, {u"-raw"_s, pdf, u"-"_s});
            ASSERT_TRUE(p.waitForFinished(vartash::testing::kFaultBoundMs));
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            for (const QString &s : {u"7321"_s, u"1,234,567"_s})
                EXPECT_TRUE(out.contains(s)) << "PDF lacks " << s.toStdString();
        }
        // Page images are written only when the variable is set, into the directory it names, for
        // looking at by eye. Nothing here affects the outcome of the test.
        if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
            QStringList written;
            report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + u"/"_s + c.name + u".png"_s,
                                 "PNG", 90, &written, &error);
        }
    }
}

TEST_F(ContractualCoverPrintTest, ThePrintWindowRefusesAnUnknownCoverAndPrintsEachCoverWithItsOwnFigures) {
    cover(u"1"_s, u"03/05/01"_s);
    cover(u"2"_s, u"03/05/02"_s, {{u"proje"_s, u"P2"_s}, {u"mablagh_1_havale"_s, 10}});
    expenseLine(u"P1"_s, u"ملي"_s, 1, 1000);
    expenseLine(u"P2"_s, u"ملي"_s, 1, 2500);
    ContractualCoverPrintWindow w([this] { return db; }, {});
    QStringList shown;
    // The hook stands in for the preview and notes the template with the pardakhti it was given,
    // so both the choice of templates and the figures can be compared in one list.
    w.previewReport = [&](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
        shown << t.name + u" "_s + d.dataset(u"masolin"_s)->value(0, u"pardakhti"_s).toString();
    };
    QString message;
    ui::testing::whenModalShown([&message](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) message = box->text();
        modal->close();
    });
    // The year lacks its leading zero, so no stored date matches; the window must say so and
    // preview nothing.
    w.setCover(u"1"_s, u"3/05/01"_s);
    w.showCover();
    EXPECT_EQ(message, u"چنين ركوردي وجود ندارد"_s);
    EXPECT_TRUE(shown.isEmpty());

    w.setCover(u"1"_s, u"03/05/01"_s);
    w.showCover();
    w.setCover(u"2"_s, u"03/05/02"_s);
    w.showCover();
    // Each showCover previews the office copy before the contractor's. Cover 2 has a
    // mablagh_1_havale of 10, hence the split pair, and its own 2500 shows that nothing stayed
    // behind from cover 1.
    EXPECT_EQ(shown,
              (QStringList{u"contractual_cover_office 1000"_s, u"contractual_cover_contractor 1000"_s,
                           u"contractual_cover_split_office 2500"_s, u"contractual_cover_split_contractor 2500"_s}));
    // The progress bar is back at 0 after the last print, ready for the next one.
    EXPECT_EQ(w.findChild<QProgressBar *>(u"ProgressBar1"_s)->value(), 0);
}

// A date the print cannot read is refused by the box's name and what was typed, which the box keeps; nothing prints.
TEST_F(ContractualCoverPrintTest, ARefusedDateNamesItsBoxAndKeepsWhatWasTyped) {
    cover(u"1"_s, u"03/05/01"_s);
    ContractualCoverPrintWindow w([this] { return db; }, {});
    int printed = 0;
    w.previewReport = [&printed](const report::ReportTemplate &, const report::ReportData &, QWidget *) { ++printed; };
    // Month 13 and day 40 are refused by the date rule, with the same reason for Persian digits as
    // for Latin ones. 03/05/02 is a valid date without a cover, so it gets the other message. The
    // last case is found although it was typed with a blank, Persian digits and a four-digit year,
    // because it is read as 03/05/01.
    const struct {
        QString typed;
        QString message; // empty: printed
    } cases[] = {
        {u"۰۳/۱۳/۰۱"_s,
         u"«در تاريخ»: «۰۳/۱۳/۰۱» پذيرفته نشد؛ "_s + readTypedDate(u"03/13/01"_s).check.message.trimmed()},
        {u" ۱۴۰۳/۰۵/۴۰ "_s,
         u"«در تاريخ»: «۱۴۰۳/۰۵/۴۰» پذيرفته نشد؛ "_s + readTypedDate(u"1403/05/40"_s).check.message.trimmed()},
        {u"03/05/02"_s, u"چنين ركوردي وجود ندارد"_s},
        {u" ۱۴۰۳/۰۵/۰۱"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        printed = 0;
        QString message;
        if (!c.message.isEmpty())
            ui::testing::whenModalShown([&message](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal)) message = box->text();
                modal->close();
            });
        // Only the number is preset; the date has to come through the keyboard, since the test is
        // about what was typed.
        w.setCover(u"1"_s, {});
        auto *date = w.findChild<QLineEdit *>(u"Edit2"_s);
        date->setFocus();
        ui::testing::typeText(date, c.typed);
        w.findChild<QPushButton *>(u"showButton"_s)->click();
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(printed > 0, c.message.isEmpty());
        // The box keeps the typed text exactly, blanks included, even where the message quotes it
        // trimmed, and it is not rewritten to the short form after a successful print either.
        EXPECT_EQ(date->text(), c.typed);
    }
}
