// The rules of the remittance register, the work balance, the VAT list, the company payments and the letters,
// checked against a real per-year database where the database takes part.
#include "common/remittance_codes.h"
#include "db/sample_data.h"
#include "remittances_fixture.h"
#include "reports/remittances/company_payments_rules.h"
#include "reports/remittances/letter_rules.h"
#include "reports/remittances/raw_remittance_rules.h"
#include "reports/remittances/remittance_texts.h"
#include "reports/remittances/work_balance_rules.h"
#include "sums_in_any_order.h"

using namespace remittances_test;
using namespace vartash::reports::remittances;
using vartash::testing::everyOrder;
using vartash::testing::SumInAnyOrder;
using vartash::testing::sumsInAnyOrder;

namespace {

const QString kMaterialTemporary = QStringLiteral("تفاوت مصالح موقت");

} // namespace

TEST_F(Remittances, PreviousWorkSumsEveryLineOfTheContractByTheKindOfWorkOfTheRemittanceType) {
    const QString contract = QStringLiteral("G-'1");
    line(1, 1000, {{"gharardad", contract}, {"tarikh", "04/01/01"}, {"manb", "2"}});
    line(70, 200, {{"gharardad", contract}});
    line(3, 50, {{"gharardad", contract}});
    line(1, 9999, {{"gharardad", contract + QStringLiteral(" ")}}); // another contract by its trailing blank
    line(5, 7, {{"gharardad", QStringLiteral("G-5")}});
    line(4.5, 3, {{"gharardad", QStringLiteral("G-5")}});
    line(103.2, 11, {{"gharardad", QStringLiteral("G-5")}});
    line(170, "x", {{"gharardad", QStringLiteral("G-5")}});

    QString error;
    const auto work = RawRemittanceRules::previousWork(db, contract, &error);
    ASSERT_TRUE(work) << error.toStdString();
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*work, kStatementTemporary), 1200); // 70 counts once
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*work, kAdjustmentFinal), 50);
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*work, kMaterialTemporary), 0);
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*work, QStringLiteral("ساير")), std::nullopt);

    const auto five = RawRemittanceRules::previousWork(db, QStringLiteral("G-5"), &error);
    ASSERT_TRUE(five);
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*five, kAdjustmentFinal), 7 + 11);
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*five, kMaterialTemporary), 7 + 3);
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*five, QStringLiteral("هدف مندي يارانه ها موقت")), 0);
    const auto none = RawRemittanceRules::previousWork(db, QStringLiteral("بي قرارداد"), &error);
    ASSERT_TRUE(none);
    EXPECT_EQ(RawRemittanceRules::previousWorkFor(*none, kStatementTemporary), 0);
}

TEST(RawRemittanceClaim, DifferenceRaisedByAWholePercentRoundedOnceHalfToEven) {
    struct Case {
        qint64 total, previous;
        QString percent;
        std::optional<qint64> claim; // nullopt: the percentage is refused
    };
    const QList<Case> cases = {
        {10'000'000, 4'000'000, "15", 6'900'000},
        {10'000'000, 4'000'000, "", 6'000'000},
        // Read in every script, a fraction of zeros still whole.
        {10'000'000, 4'000'000, "۱۵", 6'900'000},
        {10'000'000, 4'000'000, "١٥", 6'900'000},
        {10'000'000, 4'000'000, "۱۵٫۰", 6'900'000},
        {10'000'000, 4'000'000, " 15 ", 6'900'000},
        // No whole number: refused, never read as 0.
        {10'000'000, 4'000'000, "1.5", std::nullopt},
        {10'000'000, 4'000'000, "15.5", std::nullopt},
        {10'000'000, 4'000'000, "1e1", std::nullopt},
        {10'000'000, 4'000'000, "پانزده", std::nullopt},
        {10, 0, "5", 10},
        {30, 0, "5", 32},
        {0, 30, "5", -32},
        {0, 10, "5", -10},
        {100, 0, "-50", 50},
        // Exact past 64 bits on the way; a claim past the column's 18 digits is refused.
        {999'999'999'999'999'999, 0, "0", 999'999'999'999'999'999},
        {2'000'000'000'000'000'000, 1'000'000'000'000'000'001, "0", 999'999'999'999'999'999},
        {999'999'999'999'999'999, 0, "1", std::nullopt},
        {-999'999'999'999'999'999, 999'999'999'999'999'999, "0", std::nullopt},
        {4'000'000'000'000'000'000, 0, "100", std::nullopt},
        {10'000'000, 4'000'000, "10000000000000000", std::nullopt},
        {9'000'000'000'000'000'000, -9'000'000'000'000'000'000, "999999999999999999", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(RawRemittanceRules::claim(c.total, c.previous, c.percent), c.claim)
            << c.total << " " << c.previous << " " << c.percent.toStdString();
    // The refusal says why: the percentage as typed, or the claim named with it.
    QString refusal;
    EXPECT_FALSE(RawRemittanceRules::claim(10'000'000, 4'000'000, "10000000000000000", &refusal));
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("ميزان مطالبات (كل كاركرد منهاي كاركرد قبل، با درصد "
                                                  "«10000000000000000») از 18 رقم")))
        << refusal.toStdString();
    EXPECT_FALSE(RawRemittanceRules::claim(10, 0, "1.5", &refusal));
    EXPECT_EQ(refusal, texts::kPercentRefused.arg("1.5"));
}

// The totals per kind of source add checked: a total past the column is none, the others stay.
TEST(RawRemittanceTotals, AKindsTotalPastTheColumnIsNoneAndTheOthersStay) {
    const qint64 k18 = 999'999'999'999'999'999, k9e18 = 9'000'000'000'000'000'000;
    const SourceKindTotals totals = RawRemittanceRules::sourceKindTotals({{texts::kProvincial, k18},
                                                                          {texts::kProvincial, 1},
                                                                          {texts::kNational, k9e18},
                                                                          {texts::kNational, k9e18},
                                                                          {texts::kNational, -k9e18},
                                                                          {texts::kOtherSources, k18},
                                                                          {QStringLiteral("ساير"), k9e18}});
    EXPECT_EQ(totals.provincial, std::nullopt);
    EXPECT_EQ(totals.national, std::nullopt);
    EXPECT_EQ(totals.other, k18);
}

// Each kind's total is the same in every order of its rows, the rows of the kinds and of no kind among one another:
// its figure, or none past the column's 18 digits.
TEST(RawRemittanceTotals, AKindsTotalIsTheSameInEveryOrderOfItsRows) {
    for (const SumInAnyOrder &c : sumsInAnyOrder())
        for (const QList<qint64> &order : everyOrder(c.terms)) {
            QList<QPair<QString, qint64>> rows;
            QStringList terms;
            for (qint64 term : order) {
                rows << qMakePair(texts::kProvincial, term) << qMakePair(QStringLiteral("ساير"), term)
                     << qMakePair(texts::kNational, term) << qMakePair(texts::kOtherSources, term);
                terms << QString::number(term);
            }
            const SourceKindTotals totals = RawRemittanceRules::sourceKindTotals(rows);
            const auto expected =
                vartash::fitsAmountColumn(c.sum) ? std::optional<qint64>(qint64(c.sum)) : std::nullopt;
            for (const std::optional<qint64> &total : {totals.provincial, totals.national, totals.other})
                EXPECT_EQ(total, expected) << c.what << ": " << terms.join(u' ').toStdString();
        }
}

TEST_F(Remittances, SearchTextsBecomeContainsConditionsJoinedByAndWithEveryCharacterLiteral) {
    const auto row = [this](const QString &contract, const QString &company, const QString &contractor) {
        insert(QStringLiteral("havale_kham"),
               {{"gharardad", contract}, {"sherkat", company}, {"onvan_paymankar", contractor}});
    };
    row("12%3", "شركت الف", "پيمانكار ب");
    row("1203", "شرکت الف", "ديگري");
    row("12_3", "شركت ج", "پيمانكار ب");
    row("O'Neil*", "شركت ج'", "پيمانكار ب");
    const auto found = [this](const RawRemittanceSearch &search) {
        QSqlQuery query(db);
        const db::Condition c = RawRemittanceRules::searchCondition(search);
        query.prepare(QStringLiteral("SELECT gharardad FROM havale_kham") + c.whereClause(db::Dialect::Sqlite) +
                      QStringLiteral(" ORDER BY ID"));
        c.bind(query);
        EXPECT_TRUE(query.exec());
        QStringList out;
        while (query.next()) out << query.value(0).toString();
        return out;
    };
    EXPECT_EQ(found({}), (QStringList{"12%3", "1203", "12_3", "O'Neil*"}));
    EXPECT_EQ(found({.company = QStringLiteral("شركت الف"), .contractor = QStringLiteral("ب")}), QStringList{"12%3"});
    EXPECT_EQ(found({.company = QStringLiteral("الف")}), (QStringList{"12%3", "1203"})); // either letter form
    EXPECT_EQ(found({.contract = QStringLiteral("%")}), QStringList{"12%3"});
    EXPECT_EQ(found({.contract = QStringLiteral("_")}), QStringList{"12_3"});
    EXPECT_EQ(found({.contract = QStringLiteral("'N")}), QStringList{"O'Neil*"});
    EXPECT_EQ(found({.contract = QStringLiteral("*")}), QStringList{"O'Neil*"});
    EXPECT_EQ(found({.company = QStringLiteral("'")}), QStringList{"O'Neil*"});
}

TEST(WorkBalanceCount, FirstNumberedLineThenEveryChangeOfNumberOutsideCodeOne) {
    using L = QList<QPair<QString, double>>;
    EXPECT_EQ(WorkBalanceRules::fundedRemittances(L{{"10", 2}, {"10", 2}, {"11", 2}, {"12", 1}, {"13", 2}}), 3);
    EXPECT_EQ(WorkBalanceRules::fundedRemittances(L{{"", 2}, {"5", 2}}), 1);
    EXPECT_EQ(WorkBalanceRules::fundedRemittances(L{{"7", 2}}), 1);
    EXPECT_EQ(WorkBalanceRules::fundedRemittances(L{}), 0);
    // "007" read as 7 is written back as "7", which differs from the next "007".
    EXPECT_EQ(WorkBalanceRules::fundedRemittances(L{{"007", 2}, {"007", 2}}), 2);
}

TEST(WorkBalanceSort, NineChoicesHoweverTypedAndUnknownTextsHaveNoColumn) {
    EXPECT_EQ(WorkBalanceRules::sortChoices().size(), 9);
    EXPECT_EQ(WorkBalanceRules::sortColumn(QStringLiteral("ID")), QStringLiteral("ID"));
    EXPECT_EQ(WorkBalanceRules::sortColumn(QStringLiteral("كدفصل")), QStringLiteral("riz_fasl"));
    // The box can be typed into: a choice typed on a Persian keyboard is the choice.
    EXPECT_EQ(WorkBalanceRules::sortColumn(QStringLiteral("کدفصل")), QStringLiteral("riz_fasl"));
    EXPECT_EQ(WorkBalanceRules::sortColumn(QStringLiteral("کد")), std::nullopt);
}

TEST(VatCodes, TheVatListsCodesAndTheirSubCodesWithoutTheOtherTaxes) {
    for (double listed :
         {160.0, 160.5, 161.05, 161.2, 162.0, 162.05, 162.9, 163.5, 164.5, 165.5, 166.5, 167.0, 167.5, 168.0, 168.9})
        EXPECT_TRUE(isVatCode(HeadingCode(listed))) << listed;
    for (double left : {159.0, 161.0, 161.1, 162.1, 162.3, 162.8, 163.0, 163.1, 164.0, 165.0, 166.0, 169.0, 170.0})
        EXPECT_FALSE(isVatCode(HeadingCode(left))) << left;
}

TEST(LetterDate, YearMonthAndDayCheckedInTurnWithTheLeapRuleForTheTwelfthMonth) {
    const QList<QPair<QString, std::optional<QString>>> cases = {
        {"86/06/31", std::nullopt},
        {"87/12/30", std::nullopt}, // 1387 is a leap year
        {"86/12/29", std::nullopt},
        {"86/12/30", QStringLiteral("روز 30 با اين ماه مطابقت نميكند")},
        {"87/07/31", QStringLiteral("روز 31 با اين ماه مطابقت نميكند")},
        {"87/07/00", QStringLiteral("روز 00 با اين ماه مطابقت نميكند")},
        {"88/01/01", QStringLiteral("سال 88 خارج از محدوده است ")},
        {"88/13/40", QStringLiteral("سال 88 خارج از محدوده است ")},
        {"86/13/01", QStringLiteral("ماه 13 خارج از محدوده است")},
        {"86/00/01", QStringLiteral("ماه 00 خارج از محدوده است")},
        {"", QStringLiteral("سال  خارج از محدوده است ")}};
    for (const auto &[date, message] : cases)
        EXPECT_EQ(LetterRules::letterDateMessage(date), message) << date.toStdString();
}

TEST(LetterDate, ATypedDateIsReadByTheDateRuleThenHeldToTheRegistersYears) {
    const QList<QPair<QString, QString>> read = {
        {"۸۶/۰۶/۳۱", "86/06/31"}, {"٨٧/٠١/٠١", "87/01/01"}, {"13860631", "86/06/31"}, {" 870101", "87/01/01"}};
    for (const auto &[typed, stored] : read) {
        const LetterDate date = LetterRules::readLetterDate(typed);
        EXPECT_EQ(date.stored, stored) << typed.toStdString();
        EXPECT_EQ(date.message, std::nullopt) << typed.toStdString();
    }
    const QList<QPair<QString, QString>> refused = {{"۸۸/۰۱/۰۱", QStringLiteral("سال 88 خارج از محدوده است ")},
                                                    {"13880101", QStringLiteral("سال 88 خارج از محدوده است ")},
                                                    {"۸۶/۱۲/۳۰", QStringLiteral("روز 30 با اين ماه مطابقت نميكند")},
                                                    {"86/13/01", QStringLiteral("ماه 13 خارج از محدوده است")},
                                                    {"", QStringLiteral("سال  خارج از محدوده است ")}};
    for (const auto &[typed, message] : refused) {
        const LetterDate date = LetterRules::readLetterDate(typed);
        EXPECT_TRUE(date.stored.isEmpty()) << typed.toStdString();
        EXPECT_EQ(date.message, message) << typed.toStdString();
    }
}

TEST(LetterVisibility, ATiedUserSeesOwnCountyTheAdministratorEverything) {
    EXPECT_EQ(LetterRules::visibleCounty({"true", "اهر", false}), QStringLiteral("اهر"));
    EXPECT_EQ(LetterRules::visibleCounty({"true", "اهر", true}), std::nullopt);
    EXPECT_EQ(LetterRules::visibleCounty({"false", "اهر", false}), std::nullopt);
    EXPECT_EQ(LetterRules::visibleCounty({"True", "اهر", false}), std::nullopt); // only exactly "true" ties
}

TEST_F(Remittances, WorkBalanceTakesStampsWithTwoOrFourDigitYearsBetweenTheDates) {
    for (const char *stamp :
         {"1395/06/01", "95/06/01", "1396/01/01", "94/12/29", "1395/12/29", "1395/12/30", "1405/06/01", "1305/06/01"})
        line(2, 10, {{"date_sabt", stamp}, {"havala", "1"}});
    QString error;
    const auto balance = WorkBalanceRules::compute(db, "95/01/01", "95/12/29", "date_sabt", &error);
    ASSERT_TRUE(balance) << error.toStdString();
    QStringList stamps;
    for (int r = 0; r < balance->rows.rowCount(); ++r) stamps << balance->rows.value(r, "date_sabt").toString();
    // Sorted by date in century order: one day in either spelling sorts as one, in the order read.
    EXPECT_EQ(stamps, (QStringList{"1395/06/01", "95/06/01", "1395/12/29"}));
    const auto fourteen = WorkBalanceRules::compute(db, "05/01/01", "05/12/29", "", &error);
    ASSERT_TRUE(fourteen);
    ASSERT_EQ(fourteen->rows.rowCount(), 1) << "years below 60 are 14xx, not 13xx";
    EXPECT_EQ(fourteen->rows.value(0, "date_sabt").toString(), QStringLiteral("1405/06/01"));
    // A range across 1399/1400 takes both spellings of both centuries' days.
    const auto across = WorkBalanceRules::compute(db, "95/06/01", "05/12/29", "date_sabt", &error);
    ASSERT_TRUE(across) << error.toStdString();
    stamps.clear();
    for (int r = 0; r < across->rows.rowCount(); ++r) stamps << across->rows.value(r, "date_sabt").toString();
    EXPECT_EQ(stamps, (QStringList{"1395/06/01", "95/06/01", "1395/12/29", "1395/12/30", "1396/01/01", "1405/06/01"}));
}

TEST_F(Remittances, PeriodListsOnTwoDigitEndsLeaveOutFourDigitDatesOfOtherYears) {
    QString error;
    ASSERT_TRUE(db::loadSampleData(*connections, &error)) << error.toStdString();
    const qint64 sampleLines = value("SELECT COUNT(*) FROM zir_form_sabt_hazina").toLongLong();
    const qint64 sampleTotal = value("SELECT SUM(mablag) FROM zir_form_sabt_hazina").toLongLong();
    ASSERT_EQ(value("SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE date_sabt NOT LIKE '0_/__/__'").toInt(), 0)
        << "the sample's stamps are of 1400 to 1459";
    // Stamped and paid on days of other centuries and of 1403, in the county of a VAT line.
    const QString county = QStringLiteral("اهر");
    for (const char *day : {"1300/01/01", "1360/01/01", "1399/12/01", "1403/02/02", "1460/01/01"})
        line(167, qint64(1'800'000'000), {{"date_sabt", day}, {"tarikh", day}, {"giranda", county}, {"havala", day}});

    struct Range {
        const char *from, *to;
        QStringList fourDigitDays; // the added days each list takes
    };
    const QList<Range> ranges = {{"00/01/01", "59/12/29", {"1403/02/02"}},
                                 {"05/01/01", "15/12/29", {}},
                                 {"60/01/01", "99/12/29", {"1360/01/01", "1399/12/01"}},
                                 {"99/01/01", "03/12/29", {"1399/12/01", "1403/02/02"}}};
    for (const Range &range : ranges) {
        SCOPED_TRACE(std::string(range.from) + ".." + range.to);
        const auto balance = WorkBalanceRules::compute(db, range.from, range.to, "", &error);
        ASSERT_TRUE(balance) << error.toStdString();
        QStringList fourDigit;
        qint64 total = 0;
        for (int r = 0; r < balance->rows.rowCount(); ++r) {
            const QString stamp = balance->rows.value(r, "date_sabt").toString();
            if (stamp.size() == 10) fourDigit << stamp;
            total += amountFromVariant(balance->rows.value(r, "mablag"));
        }
        EXPECT_EQ(fourDigit, range.fourDigitDays);
        if (QString::fromLatin1(range.from) == "00/01/01") { // the sample and 1403: not 15 lines of 17,200,000,000
            EXPECT_EQ(balance->rows.rowCount(), sampleLines + 1);
            EXPECT_EQ(total, sampleTotal + 1'800'000'000);
        }
        const auto vat = WorkBalanceRules::vatLines(db, county, range.from, range.to, &error);
        ASSERT_TRUE(vat) << error.toStdString();
        QStringList paid;
        for (int r = 0; r < vat->rowCount(); ++r) paid << vat->value(r, "tarikh").toString();
        EXPECT_EQ(paid, range.fourDigitDays);
    }
}

TEST_F(Remittances, CompanyPaymentsCutTheDateThenNumberOrderIntoRunsOfOneRemittance) {
    const auto paid = [this](const char *havala, const char *date, const QVariant &code, const QVariant &amount,
                             const char *project = "P1") {
        line(code, amount,
             {{"havala", havala},
              {"tarikh", date},
              {"proje", project},
              {"sherkat", "شركت"},
              {"gharardad", "G"},
              {"onvan_proje", "پروژه"}});
    };
    paid("12", "93/04/02", 166, 100);
    paid("12", "93/04/03", 110.5, 20); // same run: nothing ordered between
    paid("12", "93/04/03", 70, 30);    // 70 counts once, in the remittance and in its project
    paid("13", "93/04/04", 176, 5, "P2");
    paid("14", "93/04/05", 20, 1, "P2");
    paid("13", "93/04/05", 20, 40, "P2"); // ordered after 14 on 93/04/05? "13" < "14": before it
    paid("15", "93/04/06", 176, 50);      // a total below 0: kept, not listed
    paid("12", "93/04/06", 20, 3);        // 12 again with 13 and 14 between: a row of its own
    paid("16", "93/04/07", 20, 9);        // on the to-date
    paid("17", "93/04/08", 20, 1000);     // after the period, but counts for its project
    paid("12", "93/03/31", 20, 7);        // before the period, counts for P1 only
    QString error;
    const auto rows = CompanyPaymentsRules::compute(db, "93/04/02", "93/04/07", &error);
    ASSERT_TRUE(rows) << error.toStdString();
    QStringList seen;
    for (const CompanyPaymentRow &r : *rows)
        seen << QStringLiteral("%1 %2 %3 %4").arg(r.havala, r.tarikh).arg(r.mablagh_sanad).arg(r.mablagh_proje);
    const qint64 p1 = 100 + 20 + 30 - 50 + 3 + 9 + 1000 + 7, p2 = -5 + 1 + 40;
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("12 93/04/02 150 %1").arg(p1), QStringLiteral("13 93/04/04 35 %1").arg(p2),
                           QStringLiteral("14 93/04/05 1 %1").arg(p2), QStringLiteral("12 93/04/06 3 %1").arg(p1),
                           QStringLiteral("15 93/04/06 -50 %1").arg(p1), QStringLiteral("16 93/04/07 9 %1").arg(p1)}));
    const report::ReportDataset listed = CompanyPaymentsRules::printRows(*rows);
    EXPECT_EQ(listed.rowCount(), 5);

    ASSERT_TRUE(CompanyPaymentsRules::store(db, *rows, &error)) << error.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM havale").toInt(), 6);
    EXPECT_EQ(value("SELECT mablagh_sanad FROM havale WHERE havala = '15'").toLongLong(), -50);
}

// A period across the century: the stored texts come out of the database in the other order, a run goes on over the
// new year, and a null project keeps its own total apart from the empty one while the rows share their texts.
TEST_F(Remittances, CompanyPaymentsAcrossTheCenturyKeepEachRowsTextsAndProject) {
    const auto paid = [this](const char *havala, const char *date, const char *company, const QVariant &project,
                             qint64 amount) {
        line(20, amount, {{"havala", havala}, {"tarikh", date}, {"sherkat", company}, {"proje", project}});
    };
    paid("8", "99/12/29", "الف", "P", 2);
    paid("7", "99/12/30", "الف", "", 4);
    paid("7", "00/01/01", "ب", QVariant(), 10); // the run of 7 goes on: its first row's texts stay
    paid("9", "00/01/02", "ب", QVariant(), 5);
    paid("9", "00/02/01", "ب", "P", 100); // after the period, counts for P only
    QString error;
    const auto rows = CompanyPaymentsRules::compute(db, "99/12/29", "00/01/02", &error);
    ASSERT_TRUE(rows) << error.toStdString();
    QStringList seen;
    for (const CompanyPaymentRow &r : *rows)
        seen << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(r.havala, r.tarikh, r.sherkat, r.proje.isNull() ? QStringLiteral("null") : r.proje)
                    .arg(r.mablagh_sanad)
                    .arg(r.mablagh_proje);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("8 99/12/29 الف P 2 102"), QStringLiteral("7 99/12/30 الف  14 4"),
                                 QStringLiteral("9 00/01/02 ب null 5 15")}));
}

// The project totals come from a second connection beside the period's read where the file allows it, and from the
// same connection after it where it does not (a file in write-ahead mode): the same figures either way.
TEST_F(Remittances, CompanyPaymentsProjectTotalsAreTheSameReadBesideOrAfter) {
    line(20, 100, {{"havala", "1"}, {"tarikh", "93/04/02"}, {"proje", "P1"}});
    line(20, 50, {{"havala", "2"}, {"tarikh", "93/05/01"}, {"proje", "P1"}}); // after the period
    for (const char *mode : {"delete", "wal"}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(QString::fromLatin1(mode))));
        QString error;
        const auto rows = CompanyPaymentsRules::compute(db, "93/04/01", "93/04/30", &error);
        ASSERT_TRUE(rows) << error.toStdString();
        ASSERT_EQ(rows->size(), 1) << mode;
        EXPECT_EQ(rows->first().mablagh_sanad, 100) << mode;
        EXPECT_EQ(rows->first().mablagh_proje, 150) << mode;
    }
}

// Amounts the house rule reads as 0 count 0 in the remittances and in their projects, and the sums stay exact past
// the precision of a double: a value past 64 bits (stored as 1e20, or as a text with a word after it), fractions
// between -1 and 1, texts without digits. A period whose odd amounts all read 0, and one with every kind.
TEST_F(Remittances, CompanyPaymentsCountAmountsThatReadZeroAsZero) {
    const auto paid = [this](const char *havala, const char *date, const char *project, const QVariant &amount) {
        line(20, amount, {{"havala", havala}, {"tarikh", date}, {"proje", project}});
    };
    const qint64 past53 = 9'007'199'254'740'995; // odd, past 2^53: a double holds only its even neighbours
    paid("21", "93/04/02", "P3", past53);
    paid("21", "93/04/02", "P3", 0.6);
    paid("21", "93/04/02", "P3", -0.4);
    paid("21", "93/04/02", "P3", QStringLiteral("بدون مبلغ"));
    paid("22", "93/04/03", "P4", 100);
    paid("22", "93/04/03", "P4", QStringLiteral("99999999999999999999"));
    paid("22", "93/04/03", "P4", 1e20);
    paid("22", "93/04/03", "P4", QStringLiteral("99999999999999999999 ريال"));
    paid("22", "93/04/03", "P4", QStringLiteral("-99999999999999999999x"));
    paid("23", "93/04/03", "P4", QStringLiteral("1,000"));
    paid("24", "93/04/03", "P4", 0.6); // a remittance of 0: kept, not listed
    const struct {
        const char *to;
        QStringList rows;
        int listed;
    } periods[] = {{"93/04/02", {QStringLiteral("21 93/04/02 %1 %1").arg(past53)}, 1},
                   {"93/04/03",
                    {QStringLiteral("21 93/04/02 %1 %1").arg(past53), QStringLiteral("22 93/04/03 100 1100"),
                     QStringLiteral("23 93/04/03 1000 1100"), QStringLiteral("24 93/04/03 0 1100")},
                    3}};
    for (const auto &period : periods) {
        QString error;
        const auto rows = CompanyPaymentsRules::compute(db, "93/04/02", period.to, &error);
        ASSERT_TRUE(rows) << error.toStdString();
        QStringList seen;
        for (const CompanyPaymentRow &r : *rows)
            seen << QStringLiteral("%1 %2 %3 %4").arg(r.havala, r.tarikh).arg(r.mablagh_sanad).arg(r.mablagh_proje);
        EXPECT_EQ(seen, period.rows) << period.to;
        EXPECT_EQ(CompanyPaymentsRules::printRows(*rows).rowCount(), period.listed) << period.to;
    }
}

// Every figure of the run is checked: a remittance's amount on a date or over its run of dates, and a project's over
// the year, past the column's 18 digits or past 64 bits on the way, refuses the run naming the figure and where it
// comes from; it is never wrapped round into a figure of the other sign. Sums the database cannot hold in one plain
// sum where the key's figure fits are given.
TEST_F(Remittances, CompanyPaymentsRefuseAFigurePastItsColumnByName) {
    constexpr qint64 k5e18 = 5'000'000'000'000'000'000, k9e18 = 9'000'000'000'000'000'000;
    constexpr qint64 k18 = 999'999'999'999'999'999;
    struct Line {
        double code;
        qint64 amount;
        const char *havala, *date, *project;
    };
    const struct {
        const char *what;
        QList<Line> lines;
        QString refusal; // empty: computed, with `rows`
        QStringList rows = {};
    } cases[] = {
        {"a run over two dates",
         {{20, k5e18, "H", "93/04/02", "P"}, {20, k5e18, "H", "93/04/03", "P"}},
         QStringLiteral("مبلغ سند پرداختی (\u206610,000,000,000,000,000,000\u2069) و پرداختی پروژه در تاريخ پرداخت "
                        "«93/04/02» تا «93/04/03» حواله «H» کد پروژه «P»")},
        // Every run that does not fit is named, in the order of the print.
        {"two runs",
         {{20, k18, "K", "93/04/03", "P"},
          {20, 1, "K", "93/04/03", "Q"},
          {20, k18, "H", "93/04/02", "R"},
          {20, 1, "H", "93/04/02", "S"}},
         QStringLiteral(
             "در تاريخ پرداخت «93/04/02» حواله «H»؛ مبلغ سند پرداختی (\u20661,000,000,000,000,000,000\u2069) "
             "در تاريخ پرداخت «93/04/03» حواله «K»")},
        {"one date past 64 bits",
         {{20, k5e18, "H", "93/04/02", "P"}, {20, k5e18, "H", "93/04/02", "P"}},
         QStringLiteral("مبلغ سند پرداختی در تاريخ پرداخت «93/04/02» حواله «H»")},
        {"one date past 18 digits",
         {{20, k18, "H", "93/04/02", "P"}, {20, 1, "H", "93/04/02", "Q"}},
         QStringLiteral("مبلغ سند پرداختی (\u20661,000,000,000,000,000,000\u2069) در تاريخ پرداخت «93/04/02» "
                        "حواله «H»")},
        {"a project past 18 digits",
         {{20, 1, "H", "93/04/02", "P"}, {20, k18, "X", "93/05/01", "P"}},
         QStringLiteral("پرداختی پروژه (\u20661,000,000,000,000,000,000\u2069) در تاريخ پرداخت «93/04/02» حواله «H» "
                        "کد پروژه «P»")},
        {"a project past 64 bits",
         {{20, 1, "H", "93/04/02", "P"}, {20, k5e18, "X", "93/05/01", "P"}, {20, k5e18, "Y", "93/05/01", "P"}},
         QStringLiteral("پرداختی پروژه در تاريخ پرداخت «93/04/02» حواله «H» کد پروژه «P»")},
        // The database's plain sum passes 64 bits on the way; the figures themselves fit.
        {"a sum the database cannot hold",
         {{20, k9e18, "H", "93/04/02", "P"},
          {20, k9e18, "H", "93/04/02", "P"},
          {20, -k9e18, "H", "93/04/02", "P"},
          {20, -k9e18, "H", "93/04/02", "P"},
          {20, 100, "H", "93/04/02", "P"}},
         QString(),
         {QStringLiteral("H 93/04/02 100 100")}},
        // A project past the column that only a row joining a run names writes nothing, and stops nothing.
        {"the project of a joined row",
         {{20, 7, "H", "93/04/02", "P"}, {20, 8, "H", "93/04/03", "Q"}, {20, k18, "X", "93/05/01", "Q"}},
         QString(),
         {QStringLiteral("H 93/04/02 15 7")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina")));
        for (const Line &l : c.lines)
            line(l.code, l.amount, {{"havala", l.havala}, {"tarikh", l.date}, {"proje", l.project}});
        QString error;
        const auto rows = CompanyPaymentsRules::compute(db, "93/04/01", "93/04/30", &error);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(rows) << error.toStdString();
            QStringList seen;
            for (const CompanyPaymentRow &r : *rows)
                seen << QStringLiteral("%1 %2 %3 %4").arg(r.havala, r.tarikh).arg(r.mablagh_sanad).arg(r.mablagh_proje);
            EXPECT_EQ(seen, c.rows);
        } else {
            EXPECT_FALSE(rows);
            EXPECT_TRUE(error.contains(c.refusal)) << error.toStdString();
        }
    }
}

// A remittance's run over several dates, a payment taken back (code 48) among them, comes to the same figure in every
// order of its dates: written when it fits the column, refused by name when it does not, never decided by the date
// on which the run passes 64 bits.
TEST_F(Remittances, CompanyPaymentsRunIsTheSameInEveryOrderOfItsDates) {
    const QStringList dates{"93/04/02", "93/04/03", "93/04/04", "93/04/05"};
    for (const SumInAnyOrder &c : sumsInAnyOrder())
        for (const QList<qint64> &order : everyOrder(c.terms)) {
            QStringList terms;
            for (qint64 term : order) terms << QString::number(term);
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.what), terms.join(u' ')).toStdString());
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina")));
            for (qsizetype i = 0; i < order.size(); ++i)
                line(order[i] < 0 ? 48 : 20, order[i] < 0 ? -order[i] : order[i],
                     {{"havala", "H"}, {"tarikh", dates[i]}, {"proje", "P"}});
            QString error;
            const auto rows = CompanyPaymentsRules::compute(db, "93/04/01", "93/04/30", &error);
            if (!vartash::fitsAmountColumn(c.sum)) {
                EXPECT_FALSE(rows);
                EXPECT_TRUE(error.contains(QStringLiteral("در تاريخ پرداخت «%1» تا «%2» حواله «H»")
                                               .arg(dates.first(), dates[order.size() - 1])))
                    << error.toStdString();
                continue;
            }
            ASSERT_TRUE(rows) << error.toStdString();
            ASSERT_EQ(rows->size(), 1);
            EXPECT_EQ(rows->first().mablagh_sanad, qint64(c.sum));
            EXPECT_EQ(rows->first().mablagh_proje, qint64(c.sum));
            ASSERT_TRUE(CompanyPaymentsRules::store(db, *rows, &error)) << error.toStdString();
            EXPECT_EQ(value("SELECT mablagh_sanad FROM havale").toLongLong(), qint64(c.sum));
        }
}
