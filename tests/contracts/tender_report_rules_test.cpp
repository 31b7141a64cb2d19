// The tender report of one project: the final-statement mark, the paid groups per contract over every line of the
// contract, the paid amount per credit source written into the credit rows, and the window's run.
#include "consolidated_review_fixture.h"
#include "contracts/review/consolidated_review_texts.h"
#include "contracts/review/tender_report_rules.h"
#include "contracts/review/tender_report_window.h"

#include <QLineEdit>

using namespace review_test;
using namespace vartash::contracts;
namespace rt = vartash::contracts::review_texts;

namespace {

class Tender : public ReviewReports {
protected:
    void SetUp() override {
        ReviewReports::SetUp();
        // C-1 is held in rows of two sources; C-2 has a marked line, but under another project; C-3 has no line.
        c1a = contract({{u"garardad"_s, u"C-1"_s}, {u"proje"_s, u"P'1"_s}, {u"manb"_s, u"1"_s}});
        c1b = contract({{u"garardad"_s, u"C-1"_s}, {u"proje"_s, u"P'1"_s}, {u"manb"_s, u"2"_s}});
        c2 = contract({{u"garardad"_s, u"C-2"_s}, {u"proje"_s, u"P'1"_s}, {u"t_1"_s, 999}});
        c3 = contract({{u"garardad"_s, u"C-3"_s}, {u"proje"_s, u"P'1"_s}, {u"t_1"_s, 999}, {u"t"_s, u"x"_s}});
        contract({{u"garardad"_s, u"Z"_s}, {u"proje"_s, u"other"_s}});
        const auto l = [this](const QString &number, const QString &project, const QString &source, double code,
                              qint64 amount, const QString &mark = {}) {
            line({{u"gharardad"_s, number},
                  {u"proje"_s, project},
                  {u"manb"_s, source},
                  {u"cod"_s, code},
                  {u"mablag"_s, amount},
                  {u"sorat_vazyat"_s, mark}});
        };
        l(u"C-1"_s, u"P'1"_s, u"1"_s, 1, 0, u"ق 3"_s); // marks the final statement paid though its amount is 0
        l(u"C-1"_s, u"P'1"_s, u"1"_s, 1, 1000);
        l(u"C-1"_s, u"P'1"_s, u"1"_s, 12, 500);
        l(u"C-1"_s, u"other"_s, u"1"_s, 3, 200); // counts in C-1's amounts, not in the project's sources
        l(u"C-2"_s, u"other"_s, u"1"_s, 172, 30, u"ق"_s);
        s1 = credit(
            {{u"proje"_s, u"P'1"_s}, {u"cod_manb"_s, u"1"_s}, {u"onvan_manb"_s, u"منبع 1"_s}, {u"jam_atabr"_s, 10000}});
        s2 = credit({{u"proje"_s, u"P'1"_s},
                     {u"cod_manb"_s, u"2"_s},
                     {u"onvan_manb"_s, u"منبع 2"_s},
                     {u"jam_atabr"_s, 7000},
                     {u"jam_pardakht"_s, 55}});
    }
    qint64 c1a = 0, c1b = 0, c2 = 0, c3 = 0, s1 = 0, s2 = 0;
};

} // namespace

TEST_F(Tender, ContractsGetTheirMarkAndGroupsAndSourcesTheirPaidAmount) {
    const TenderReportRun run = runTenderReport(contracts, year, u"P'1"_s);
    ASSERT_TRUE(run.ok()) << run.error.toStdString();
    for (qint64 id : {c1a, c1b}) {
        EXPECT_EQ(contractColumn(id, u"t"_s).toString(), rt::kFinalPaid);
        EXPECT_EQ(amount(id, u"t_1"_s), 1000);
        EXPECT_EQ(amount(id, u"t_4"_s), 200);
        EXPECT_EQ(amount(id, u"t_6"_s), 500);
    }
    EXPECT_EQ(contractColumn(c2, u"t"_s).toString(), rt::kFinalNotPaid);
    EXPECT_EQ(amount(c2, u"t_2"_s), 30);
    EXPECT_EQ(amount(c2, u"t_1"_s), 0);
    EXPECT_EQ(contractColumn(c3, u"t"_s).toString(), rt::kFinalNotPaid);
    for (const QString &column : {u"t_1"_s, u"t_2"_s, u"t_3"_s, u"t_4"_s, u"t_5"_s, u"t_6"_s})
        EXPECT_EQ(contractColumn(c3, column).toString(), u"0"_s) << column.toStdString();

    EXPECT_EQ(stored(year, u"atbar_ablagi"_s, s1, u"jam_pardakht"_s).toLongLong(), 1500);
    EXPECT_EQ(stored(year, u"atbar_ablagi"_s, s2, u"jam_pardakht"_s).toLongLong(), 0);

    const report::ReportDataset data = tenderReportDataset(run);
    ASSERT_EQ(data.rowCount(), 5); // three cards, two sources
    EXPECT_EQ(data.value(0, u"garardad"_s).toString(), u"C-1"_s);
    EXPECT_EQ(data.value(3, u"section"_s).toInt(), 2);
    EXPECT_EQ(data.value(3, u"mande_atbar"_s).toString(), u"8500"_s);
    EXPECT_EQ(data.value(4, u"mande_atbar"_s).toString(), u"7000"_s); // no line: the whole credit remains
}

// A source whose credit of −5,000,000,000,000,000,000 meets a paid amount of 5,000,000,000,000,000,000 has a
// remaining credit past 64 bits: the report stops with the figure and the source named and writes nothing.
TEST_F(Tender, ARemainingCreditPastSixtyFourBitsStopsTheReportAndWritesNothing) {
    credit({{u"proje"_s, u"P'1"_s}, {u"cod_manb"_s, u"3"_s}, {u"jam_atabr"_s, qint64(-5'000'000'000'000'000'000)}});
    line(
        {{u"proje"_s, u"P'1"_s}, {u"manb"_s, u"3"_s}, {u"cod"_s, 1}, {u"mablag"_s, qint64(5'000'000'000'000'000'000)}});
    const TenderReportRun run = runTenderReport(contracts, year, u"P'1"_s);
    EXPECT_TRUE(run.error.contains(u"مانده اعتبار سال"_s) && run.error.contains(u"P'1"_s) &&
                run.error.contains(u"-10,000,000,000,000,000,000"_s))
        << run.error.toStdString();
    EXPECT_TRUE(run.contracts.isEmpty() && run.sources.isEmpty());
    EXPECT_EQ(amount(c2, u"t_1"_s), 999);
    EXPECT_EQ(contractColumn(c3, u"t"_s).toString(), u"x"_s);
    EXPECT_EQ(stored(year, u"atbar_ablagi"_s, s2, u"jam_pardakht"_s).toLongLong(), 55);
}

TEST_F(Tender, TheWindowRunsTheTypedProjectAndPrintsTheCards) {
    auto *w = window<TenderReportWindow>(TenderReportWindow::kName);
    ASSERT_TRUE(w);
    w->show();
    auto *project = w->findChild<QLineEdit *>(u"Edit3"_s);
    ASSERT_TRUE(project);
    ui::testing::typeText(project, u"P'1"_s);
    QTest::keyClick(project, Qt::Key_Return);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].reportTemplate.name, u"tender_report"_s);
    EXPECT_EQ(printed[0].rows().size(), 5);
    EXPECT_EQ(project->text(), u"P'1"_s); // kept for the next run

    // An unknown project prints the frame only and writes nothing.
    project->setText(u"none"_s);
    QTest::keyClick(project, Qt::Key_Return);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[1].rows().isEmpty());
}
