// The handover-status lists without windows: which rows each run marks and writes, and what it prints; and every
// template laid out and exported to PDF.
#include "contracts/contract_lists.h"
#include "contracts/contract_texts.h"
#include "contracts/handover_lists/handover_lists_rules.h"
#include "contracts/handover_lists/handover_lists_texts.h"
#include "handover_lists_fixture.h"
#include "name_typings.h"
#include "report_test_support.h"
#include "ui/report_window.h"

using namespace contracts_test;
using namespace vartash::contracts;

namespace {

// The same word with the Persian yeh in place of the Arabic one.
QString persianYeh(QString text) {
    // The text is taken by value because replace() edits in place; the constant passed in stays as
    // it is.
    return text.replace(QChar(0x064A), QChar(0x06CC));
}

class HandoverLists : public ListsDb {};

} // namespace

// Each text in cases gets its own contract and one code 70 line, so the marker in t4 depends on
// that line's wording alone. The rows added after them cover duplicates, dates, statuses and a
// missing number.
TEST_F(HandoverLists, undeliveredListMarksByFinalStatementTextsHoweverTypedAndListsItsOwnChoices) {
    struct Case {
        QString statement;
        QString marker;
    };
    QList<Case> cases;
    for (const QString &t : finalStatementTexts()) cases.append({t, kNotListed});
    // Typed on a Persian keyboard, with other blanks or marks: the same final text.
    for (const QString &typed : vartash::testing::typingsOf(texts::kFinal5)) cases.append({typed, kNotListed});
    // The added digit is what makes this a different text. The swapped yeh alone would not, since
    // other typings of the same text still count as final.
    cases.append({persianYeh(texts::kFinal5) + u" ۲"_s, kListed}); // another text
    cases.append({u"موقت"_s, kListed});
    QList<qint64> ids;
    for (int i = 0; i < cases.size(); ++i) {
        // Two padded digits make text order equal index order: G02 comes before G10, where G2
        // would come after it. The expected list below is built in index order. Keep cases to 70
        // at most, or an index would reach G70, which a later row uses.
        const QString number = u"G%1"_s.arg(i, 2, 10, QChar(u'0'));
        ids << row(number, texts::kStatusProvisional, u"85/01/01"_s);
        statementLine(number, 70, 100, cases[i].statement);
    }
    // These two rows differ in manb alone. The id kept here is that of the first one.
    const qint64 secondSource = row(u"G99"_s, texts::kStatusArticle48, u"83/01/01"_s, {{u"manb"_s, u"1"_s}});
    row(u"G99"_s, texts::kStatusArticle48, u"83/01/01"_s, {{u"manb"_s, u"2"_s}});
    // Dated just before 83/01/01, the date G99 is still listed with. The mark already in t4 shows
    // whether the run touched the row.
    const qint64 tooOld = row(u"G80"_s, texts::kStatusProvisionalEnd, u"82/12/29"_s, {{u"t4"_s, u"o"_s}});
    // In date, but with a status that the debt list handles, so this run must neither rewrite the
    // mark nor list the row because of it.
    const qint64 chosenElsewhere = row(u"G70"_s, texts::kStatusArticle46, u"84/01/01"_s, {{u"t4"_s, u"o"_s}});
    const qint64 unnumbered = row(QString(), texts::kStatusProvisional, u"86/01/01"_s);
    statementLine(QString(), 70, 5, texts::kFinal1); // a line of no contract marks no contract

    const HandoverListRun run = runUndeliveredList(contracts, year);
    ASSERT_TRUE(run.ok()) << run.error.toStdString();
    // ids and cases run in step, so index i joins a stored marker to the wording that caused it.
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(text(ids[i], u"t4"_s), cases[i].marker) << cases[i].statement.toStdString();
    EXPECT_EQ(text(secondSource, u"t4"_s), kListed);
    EXPECT_EQ(text(tooOld, u"t4"_s), u"o"_s);
    EXPECT_EQ(text(chosenElsewhere, u"t4"_s), u"o"_s) << "another run's choice is kept";
    EXPECT_EQ(text(unnumbered, u"t4"_s), kListed);

    QStringList listed;
    for (const QVariantMap &r : run.rows) listed << r.value(u"garardad"_s).toString();
    // The unnumbered contract comes ahead of the G numbers.
    QStringList expected = {QString()};
    for (int i = 0; i < cases.size(); ++i)
        if (cases[i].marker == kListed) expected << u"G%1"_s.arg(i, 2, 10, QChar(u'0'));
    expected << u"G99"_s; // its two source rows print once; G70 and G80 are not this run's choices
    EXPECT_EQ(listed, expected);
}

// A contract's balance adds some expense codes and subtracts others, as 12 and 13 show. Above zero
// it goes to t3 and the contract is marked in t4; otherwise t3 is cleared and the mark says not
// listed. A contract dated too early keeps both columns as they were.
TEST_F(HandoverLists, prepaymentDebtListWritesPositiveBalancesOnly) {
    const qint64 owes = row(u"P1"_s, texts::kStatusProvisional, u"83/01/01"_s, {{u"onvan_sharkat"_s, u"ب"_s}});
    // P1 comes to 505: 1000 - 400 = 600, less 100 for code 48.1, plus 5 for code 88.1. The lines
    // of 30, 10 and -20 cancel out, and those of 50 and 70 sit on the bounds and do not count.
    line(u"P1"_s, 12, 1000);
    line(u"P1"_s, 13, 400);
    line(u"P1"_s, 110, 50); // the open intervals leave their bounds out
    line(u"P1"_s, 111, 70);
    line(u"P1"_s, 110.5, 30);
    line(u"P1"_s, 111.5, 10);
    line(u"P1"_s, 48.1, 100);
    line(u"P1"_s, 88.1, 5);
    line(u"P1"_s, 47, -20); // negative amounts count as they are
    // 500 - 500 leaves 0, so the 999 from an earlier run must be cleared, or it would still read
    // as a debt.
    const qint64 settled = row(u"P2"_s, texts::kStatusArticle46, u"84/01/01"_s, {{u"t3"_s, u"999"_s}});
    line(u"P2"_s, 12, 500);
    line(u"P2"_s, 13, 500);
    // The 5000 line below has no contract number either, and the two must not be matched: the old
    // 777 is cleared and the mark withdrawn.
    const qint64 unnumbered =
        row(QString(), texts::kStatusArticle48, u"85/01/01"_s, {{u"t3"_s, u"777"_s}, {u"t4"_s, u"o"_s}});
    line(QString(), 12, 5000);
    const qint64 tooOld =
        row(u"P3"_s, texts::kStatusProvisional, u"82/12/29"_s, {{u"t3"_s, u"5"_s}, {u"t4"_s, u"o"_s}});
    line(u"P3"_s, 12, 9);
    const qint64 other = row(u"P4"_s, texts::kStatusProvisionalEnd, u"90/01/01"_s, {{u"onvan_sharkat"_s, u"الف"_s}});
    line(u"P4"_s, 79, 300);
    line(u"P4"_s, 80, 100);
    // An open 300 does not bring in a contract with the final status, so the run returns two rows,
    // P1 and P4.
    row(u"P5"_s, texts::kStatusFinal, u"90/01/01"_s);
    line(u"P5"_s, 12, 300);

    const HandoverListRun byContract = runPrepaymentDebtList(contracts, year, DebtOrder::ByContract);
    ASSERT_TRUE(byContract.ok()) << byContract.error.toStdString();
    EXPECT_EQ(text(owes, u"t3"_s), u"505"_s);
    EXPECT_EQ(text(owes, u"t4"_s), kListed);
    EXPECT_EQ(text(settled, u"t3"_s), QString());
    EXPECT_EQ(text(settled, u"t4"_s), kNotListed);
    EXPECT_EQ(text(unnumbered, u"t3"_s), QString());
    EXPECT_EQ(text(unnumbered, u"t4"_s), kNotListed);
    EXPECT_EQ(text(tooOld, u"t3"_s), u"5"_s);
    ASSERT_EQ(byContract.rows.size(), 2);
    EXPECT_EQ(byContract.rows[0].value(u"garardad"_s).toString(), u"P1"_s);
    // P4 owes 300 for code 79 less 100 for code 80.
    EXPECT_EQ(byContract.rows[1].value(u"t3"_s).toString(), u"200"_s);
    EXPECT_EQ(text(other, u"t4"_s), kListed);

    // By company, the الف of P4 comes before the ب of P1, the reverse of the order by contract
    // number.
    const HandoverListRun byCompany = runPrepaymentDebtList(contracts, year, debtOrderOf(u"2"_s));
    ASSERT_EQ(byCompany.rows.size(), 2);
    EXPECT_EQ(byCompany.rows[0].value(u"garardad"_s).toString(), u"P4"_s);
    EXPECT_EQ(debtOrderOf(u"1"_s), DebtOrder::ByContract);
    // A missing choice means a third order, not a fallback to the one by contract.
    EXPECT_EQ(debtOrderOf(QString()), DebtOrder::AsStored);
}

TEST_F(HandoverLists, worksListSumsPaidSoFarWithinTheTypedDates) {
    const qint64 works = row(
        u"W1"_s, QString(), u"90/05/01"_s,
        {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"پيمانكار"_s}, {u"m_1peyman"_s, 1000}, {u"azafekar"_s, 10}});
    // The sum for W1 is 100 + 50 + 10 + 5 + 3 = 168. Codes 103, 116 and 12 stay out; their amounts
    // are chosen so that counting one of them would change the result.
    for (const auto &[code, amount] : QList<QPair<double, qint64>>{
             {1, 100}, {70, 50}, {102.5, 10}, {103, 999}, {115, 5}, {116, 7}, {153, 3}, {12, 40}})
        line(u"W1"_s, code, amount);
    // Without a contractor name the total is still written to t_1, but the row is left out of the
    // print.
    const qint64 nameless = row(u"W2"_s, QString(), u"90/06/01"_s, {{u"vagozari"_s, u"5"_s}});
    line(u"W2"_s, 2, 8);
    // In date, but vagozari is 4 instead of 5, so the run passes it by and t_1 stays null.
    const qint64 otherType = row(u"W3"_s, QString(), u"90/06/01"_s, {{u"vagozari"_s, u"4"_s}});
    const qint64 later =
        row(u"W4"_s, QString(), u"91/01/01"_s, {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"x"_s}});
    const qint64 undated = row(u"W5"_s, QString(), u""_s, {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"y"_s}});

    const HandoverListRun run = runWorksList(contracts, year, u"90/01/01"_s, u"90/12/29"_s);
    ASSERT_TRUE(run.ok()) << run.error.toStdString();
    EXPECT_EQ(stored(works, u"t_1"_s).toLongLong(), 168); // code 70 once
    EXPECT_EQ(stored(nameless, u"t_1"_s).toLongLong(), 8);
    EXPECT_TRUE(stored(otherType, u"t_1"_s).isNull());
    EXPECT_TRUE(stored(later, u"t_1"_s).isNull());
    ASSERT_EQ(run.rows.size(), 1); // only contracts with a contractor name print
    // 1000 from m_1peyman plus 10 from azafekar.
    EXPECT_EQ(run.rows[0].value(u"jam_kol_peyman"_s).toString(), u"1010"_s);

    // Missing bounds do not open the range: the dated contracts drop out and W5 is left, with a
    // total of 0 written for it.
    const HandoverListRun empty = runWorksList(contracts, year, QString(), QString());
    ASSERT_EQ(empty.rows.size(), 1);
    EXPECT_EQ(empty.rows[0].value(u"garardad"_s).toString(), u"W5"_s);
    EXPECT_EQ(stored(undated, u"t_1"_s).toLongLong(), 0);

    // A typed bound is a value, never SQL.
    const HandoverListRun odd = runWorksList(contracts, year, u"' or '1'='1"_s, u"' or '1'='1"_s);
    ASSERT_TRUE(odd.ok()) << odd.error.toStdString();
    EXPECT_TRUE(odd.rows.isEmpty());
}

// What can refuse a list stops it before any row is written, in the print's words: the works list's totals line past
// 64 bits, and a computed figure wider than its column (the shared step of every contract list).
TEST_F(HandoverLists, aRefusedListWritesNothing) {
    // One such amount fits in a qint64, whose largest value is about 9.22e18; the sum of two,
    // 1e19, does not.
    constexpr qint64 half = 5'000'000'000'000'000'000; // two of them pass 64 bits
    // 6e17 has 18 digits and fits its column. Two make 1.2e18, which has 19 digits but still fits
    // in 64 bits, so this case meets the column limit and not the other one.
    constexpr qint64 wide = 600'000'000'000'000'000;   // two of them pass the 18 digits of a column
    const QList<QPair<QString, QVariant>> works = {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"پيمانكار"_s}};
    // named holds the figure with the place it belongs to, because the limit it passes. The
    // figures stand between the direction marks U+2066 and U+2069, which are part of the message,
    // so the comparison needs them too.
    const struct {
        const char *name;
        qint64 contractAmount, paid;
        QString named;
        QString because;
    } cases[] = {
        {"the contracts' amounts", half, 1, u"مبلغ قرارداد (\u206610,000,000,000,000,000,000\u2069) در «جمع»"_s,
         u"بزرگترين عدد"_s},
        {"a paid figure past its column", 1, wide,
         u"مبلغ كل پرداخت شده تاكنون (\u20661,200,000,000,000,000,000\u2069) در شماره قرارداد «W1»"_s, u"18 رقم"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left over from the case before would add to the totals and change the figure the
        // message names.
        QSqlQuery(contracts).exec(u"DELETE FROM gharardadha"_s);
        QSqlQuery(year).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
        QList<qint64> ids;
        for (const QString &number : {u"W1"_s, u"W2"_s}) {
            QList<QPair<QString, QVariant>> values = works;
            values << QPair<QString, QVariant>{u"m_1peyman"_s, c.contractAmount};
            ids << row(number, QString(), u"90/05/01"_s, values);
            line(number, 1, c.paid);
            // W1 gets a second line and W2 does not, so a single contract passes the limit and the
            // message can be checked for its number.
            if (c.paid == wide && number == u"W1"_s) line(number, 1, c.paid);
        }
        const HandoverListRun run = runWorksList(contracts, year, u"90/01/01"_s, u"90/12/29"_s);
        EXPECT_FALSE(run.ok());
        EXPECT_TRUE(run.error.contains(c.named)) << run.error.toStdString();
        EXPECT_TRUE(run.error.contains(c.because)) << run.error.toStdString();
        EXPECT_TRUE(run.error.contains(u"چيزي ثبت نشد"_s)) << run.error.toStdString();
        // In the first case both paid sums are 1 and would fit their column; that they stay null
        // shows a refused total holds back these rows as well.
        for (const qint64 id : ids) EXPECT_TRUE(stored(id, u"t_1"_s).isNull());
    }
}

// One set of rows serves all six templates. The expected texts are a sample for each: headings,
// report numbers, sums and, in two of them, a contract number.
TEST(HandoverListTemplates, everyTemplateRendersItsTitleColumnsAndReportNumber) {
    report::ReportDataset masolin({u"nam_dasgah1"_s, u"nam_dasgah2"_s, u"date"_s, u"masol1"_s});
    masolin.addRow({u"اداره كل"_s, u"دفتر بودجه"_s, u"05/02/03"_s, u"امضا"_s});
    const QStringList columns = {u"proje"_s,
                                 u"barname"_s,
                                 u"onvan_proje"_s,
                                 u"garardad"_s,
                                 u"t_garardad"_s,
                                 u"onvan_sharkat"_s,
                                 u"onvan_shahrestan"_s,
                                 u"onvan_vazeyat_proje"_s,
                                 u"t3"_s,
                                 u"t_vazyat"_s,
                                 u"onvan_paymankar"_s,
                                 u"jam_kol_peyman"_s,
                                 u"t_1"_s,
                                 u"cod_proje"_s,
                                 u"atbar"_s,
                                 u"takhsis"_s,
                                 u"daryafti"_s};
    report::ReportDataset rows(columns);
    // Sixty rows of 1,234,567 give the printed sum of 74,074,020. G0 and G59 are the first and the
    // last row, so finding G59 shows that the layout reached the end of the data.
    for (int r = 0; r < 60; ++r) {
        QVariantList values;
        // addRow() takes its values by position, so they are built in the order of columns.
        for (const QString &c : columns) {
            if (c == u"onvan_vazeyat_proje"_s)
                values << texts::kStatusProvisional;
            else if (c == u"garardad"_s)
                values << u"G%1"_s.arg(r);
            else if (c == u"t3"_s || c == u"t_1"_s || c == u"atbar"_s || c == u"jam_kol_peyman"_s)
                values << 1234567;
            else
                values << u"متن"_s;
        }
        rows.addRow(values);
    }
    struct Case {
        QString name;
        QStringList expected;
    };
    const QList<Case> cases = {
        {u"undelivered_list"_s,
         {texts::kUndeliveredTitle, texts::kColProject, texts::kColCounty, texts::kUndeliveredNumber, u"G0"_s}},
        {u"undelivered_list_sheet"_s, {texts::kColPlan, texts::kColContractDate, u"G59"_s}},
        {u"prepayment_debts"_s,
         {texts::kDebtsTitle, texts::kColPrepayment, texts::kColStatusDate, texts::kDebtsNumber, u"1,234,567"_s,
          texts::kDebtsDate + u" 05/02/03"_s}},
        {u"works_list"_s,
         {texts::kWorksHeader, u"از تاریخ : 90/01/01 لغایت : 90/12/29"_s, texts::kColWorksContractor, texts::kColPaid1,
          texts::kColPaid2, texts::kSum, u"74,074,020"_s, texts::kWorksNumber}},
        {u"works_list_sheet"_s, {texts::kColPaidSheet, texts::kColContractAmount}},
        {u"in_kind_account"_s,
         {texts::kInKindCaption, texts::kColCompanyName, texts::kColDebt, texts::kColRemaining, texts::kInKindSum,
          u"74,074,020"_s, u"امضا"_s, texts::kInKindNumber, texts::kReportNumberLabel + u" 13"_s}}};
    // Holds the PDFs written below; the folder is removed when dir goes out of scope.
    QTemporaryDir dir;
    for (const Case &c : cases) {
        report::ReportData data;
        data.setDataset(u"rows"_s, rows);
        data.setDataset(u"masolin"_s, masolin);
        // Handed to all the templates, though the works list is the one checked for showing it.
        data.setParameter(u"range"_s, u"از تاریخ : 90/01/01 لغایت : 90/12/29"_s);
        const report::ReportTemplate reportTemplate = ui::loadReportTemplate(contractTemplate(c.name));
        const report::ReportDocument document = report::layoutReport(reportTemplate, data);
        const QStringList texts = vartash::testing::shownTexts(document);
        for (const QString &expected : c.expected)
            EXPECT_TRUE(texts.contains(expected)) << c.name.toStdString() << " lacks " << expected.toStdString();
        // None of these previews may offer an edit button.
        for (const QString &button : reportTemplate.preview.buttons) EXPECT_NE(button, u"edit"_s);
        vartash::testing::expectPdfWritten(document, dir.path(), c.name);
    }
}
