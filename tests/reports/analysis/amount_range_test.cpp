// The analysis reports add their figures exactly: none that its 18-digit column cannot hold is written, none past
// 64 bits is printed.
#include "analysis_fixture.h"
#include "reports/analysis/contract_remainders_rules.h"
#include "reports/analysis/expense_codes_rules.h"
#include "reports/analysis/negative_chapters_rules.h"
#include "reports/analysis/project_checks_rules.h"
#include "reports/analysis/yearly_analysis_rules.h"

#include <QRegularExpression>

using namespace vartash;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

class AnalysisAmountRange : public AnalysisDatabase {
public:
    std::optional<YearlyAnalysisResult> run(const QString &project, QString *error) {
        YearlyAnalysisRequest request;
        request.key = project;
        request.project = project;
        return YearlyAnalysisRules::run(db, db, request, error);
    }
    // Every stored figure of the projects list, row by row.
    QString projectsList() {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT cod_proje, atbar, takhsis, daryafti, jam_pardakht, t_p, p_p, "
                                              "manb FROM list_proje ORDER BY ID")));
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < 8; ++c) values << query.value(c).toString();
            rows << values.join(u'|');
        }
        return rows.join(u'\n');
    }
    static bool names(const QString &error, const QStringList &parts) {
        for (const QString &part : parts)
            if (!error.contains(part)) return false;
        return true;
    }
    // The refusal names `keys` in that order in the report's words: no table or column name, no Latin letter but
    // those of the codes it names.
    static void expectReportsWords(QString error, const QStringList &keys, const QStringList &codes = {}) {
        SCOPED_TRACE(error.toStdString());
        expectNamedInOrder(error, keys);
        for (const QString &code : codes) error.remove(code);
        EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]"))));
    }
    QString stored() {
        return value(QStringLiteral("SELECT sorat_s || '|' || sorat_j || '|' || sorat_jam || '|' || sum_sum "
                                    "FROM analiz_sanavati"))
            .toString();
    }
};

} // namespace

// Code 70 counts in this year's and earlier years' statements: two amounts of 18 digits fit their columns, their
// sum has 19 and is refused, named, with the row as the last run left it; one digit less is written.
TEST_F(AnalysisAmountRange, AFigurePastItsColumnIsRefusedAndNothingWritten) {
    const qint64 eighteenDigits = 600'000'000'000'000'000;
    line({{"proje", "P1"}, {"cod", 70}, {"mablag", 1000}});
    QString error;
    ASSERT_TRUE(run(QStringLiteral("P1"), &error)) << error.toStdString();
    const QString before = stored();
    EXPECT_EQ(before, QStringLiteral("1000|1000|2000|2000"));

    // Both figures past their column, the statement's total and the grand total, are named as the print heads
    // them, in its order, under the project.
    line({{"proje", "P2"}, {"cod", 70}, {"mablag", eighteenDigits}});
    EXPECT_FALSE(run(QStringLiteral("P2"), &error));
    expectReportsWords(error,
                       {QStringLiteral("جمع پرداختي صورت وضعيت (\u20661,200,000,000,000,000,000\u2069)"),
                        QStringLiteral("جمع پرداختي (\u20661,200,000,000,000,000,000\u2069)"),
                        QStringLiteral("شماره پروژه «P2»")},
                       {QStringLiteral("P2")});
    EXPECT_EQ(error.count(QStringLiteral("1,200,000,000,000,000,000")), 2);
    EXPECT_EQ(stored(), before);

    line({{"proje", "P3"}, {"cod", 70}, {"mablag", eighteenDigits / 10}});
    ASSERT_TRUE(run(QStringLiteral("P3"), &error)) << error.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("60000000000000000|60000000000000000|120000000000000000|120000000000000000"));
}

// The expense codes' representative writes each code's paid total into `jam`: one of 19 digits is refused, named,
// and no code's `jam` changes.
TEST_F(AnalysisAmountRange, ExpenseCodesWriteNoTotalPastItsColumn) {
    const qint64 small = insert("cod_hazine", {{"cod_hazine", "A"}, {"onvan_hazine", "A"}, {"jam", 5}});
    const qint64 large = insert("cod_hazine", {{"cod_hazine", "B"}, {"onvan_hazine", "B"}, {"jam", 5}});
    const qint64 larger = insert("cod_hazine", {{"cod_hazine", "C"}, {"onvan_hazine", "C"}, {"jam", 5}});
    line({{"cod_hazine", "A"}, {"cod", 1}, {"mablag", 7}, {"proje", "P1"}});
    for (const char *code : {"C", "B"})
        for (int i = 0; i < 2; ++i)
            line({{"cod_hazine", code}, {"cod", 1}, {"mablag", qint64(600'000'000'000'000'000)}, {"proje", "P1"}});
    QString error;
    EXPECT_FALSE(ExpenseCodesRules::representative(db, {}, {}, &error));
    // Both codes, in the print's order of codes, their paid total under the print's heading.
    expectReportsWords(error,
                       {QStringLiteral("هزينه (\u20661,200,000,000,000,000,000\u2069) در كد هزينه «B»"),
                        QStringLiteral("هزينه (\u20661,200,000,000,000,000,000\u2069) در كد هزينه «C»")},
                       {QStringLiteral("B"), QStringLiteral("C")});
    for (qint64 id : {small, large, larger}) EXPECT_EQ(amountFromVariant(storedIn("cod_hazine", id, "jam")), 5);
}

// Two amounts of 9,000,000,000,000,000,000 add up past 64 bits: wrapped, they read as an 18-digit negative figure the
// column would take. Each sum the project checks write and print is added exactly and refused, naming the figure and
// the project, with the projects list as it was.
TEST_F(AnalysisAmountRange, ProjectSumsPast64BitsAreRefusedAndNothingWritten) {
    const qint64 nine = 9'000'000'000'000'000'000;
    const struct {
        const char *column;
        QString figure;
        CheckMode mode;
    } cases[] = {{"jam_atabr", QStringLiteral("اعتبار"), CheckMode::NegativeCredit},
                 {"jam_tajhsis", QStringLiteral("تخصيص"), CheckMode::NegativeAllocation},
                 {"jam_daryafti", QStringLiteral("دريافتي"), CheckMode::NegativeCredit}};
    for (const auto &c : cases) {
        const QString project = QString::fromLatin1(c.column);
        listProject(project);
        creditRow(project, "1", {{c.column, nine}});
        creditRow(project, "2", {{c.column, nine}});
        const QString before = projectsList();
        QString error;
        EXPECT_FALSE(ProjectChecksRules::run(db, c.mode, {}, {}, &error)) << c.column;
        expectReportsWords(
            error,
            {c.figure + QStringLiteral(" (\u206618,000,000,000,000,000,000\u2069) در شماره پروژه «") + project + u'»'},
            {project});
        EXPECT_EQ(projectsList(), before) << c.column;
        QSqlQuery clear(db);
        ASSERT_TRUE(clear.exec(QStringLiteral("DELETE FROM atbar_ablagi")));
    }
}

// A project's received amounts of one chapter over its credit rows, and the chapter's remainder (received less
// paid), are added exactly: past 64 bits the run stops naming the figure, the project and the chapter, and no flag
// is written.
TEST_F(AnalysisAmountRange, NegativeChapterFiguresPast64BitsAreRefused) {
    const qint64 nine = 9'000'000'000'000'000'000;
    insert("Fosol", {{"Cod", "20100"}});
    struct Case {
        QList<qint64> received; // `daryafti4` of each credit row
        qint64 paid;            // one line of code 1 in chapter 20100
        QString figure;
        QString value;
    };
    const QList<Case> cases = {
        {{nine, nine}, 0, QStringLiteral("دريافتي"), QStringLiteral("18,000,000,000,000,000,000")},
        {{-nine}, nine, QStringLiteral("مانده از دريافتي"), QStringLiteral("-18,000,000,000,000,000,000")}};
    for (const Case &c : cases) {
        QSqlQuery clear(db);
        for (const char *table : {"atbar_ablagi", "zir_form_sabt_hazina", "list_proje"})
            ASSERT_TRUE(clear.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        listProject("P");
        for (qint64 received : c.received) creditRow("P", "1", {{"daryafti4", received}});
        if (c.paid) line({{"proje", "P"}, {"riz_fasl", "20100"}, {"cod", 1}, {"mablag", c.paid}, {"manb", "1"}});
        const QString before = projectsList();
        QString error;
        EXPECT_FALSE(NegativeChaptersRules::run(db, {}, &error)) << c.figure.toStdString();
        expectReportsWords(
            error,
            {c.figure + QStringLiteral(" (\u2066") + c.value + QStringLiteral("\u2069) در كد پروژه «P» فصل «20100»")},
            {QStringLiteral("P")});
        EXPECT_EQ(projectsList(), before);
    }
}

// The printed remainders: an expense code's amount less its paid total, a contract's sum less its work done. Past
// 64 bits they stop the print, naming the figure and the code or contract, where they used to wrap to the other sign.
TEST_F(AnalysisAmountRange, PrintedRemaindersPast64BitsAreRefused) {
    const qint64 amount = -9'200'000'000'000'000'000;
    const qint64 code =
        insert("cod_hazine", {{"cod_hazine", "A"}, {"onvan_hazine", "A"}, {"mablagh", amount}, {"jam", 5}});
    line({{"cod_hazine", "A"}, {"cod", 1}, {"mablag", qint64(900'000'000'000'000'000)}, {"proje", "P1"}});
    QString error;
    EXPECT_FALSE(ExpenseCodesRules::representative(db, {}, {}, &error));
    expectReportsWords(error, {QStringLiteral("مانده (\u2066-10,100,000,000,000,000,000\u2069) در كد هزينه «A»")},
                       {QStringLiteral("A")});
    EXPECT_EQ(amountFromVariant(storedIn("cod_hazine", code, "jam")), 5);

    ContractLine contract;
    contract.gharardad = QStringLiteral("Q7");
    contract.proje = QStringLiteral("P1");
    contract.jamKol = amount;
    contract.jamGh = 900'000'000'000'000'000;
    error.clear();
    EXPECT_FALSE(ContractRemaindersRules::dataset(RemainderOption::All, {contract}, &error));
    expectReportsWords(error,
                       {QStringLiteral("مانده از پيمان (\u2066-10,100,000,000,000,000,000\u2069) در پروژه «P1» "
                                       "شماره قرارداد «Q7»")},
                       {QStringLiteral("P1"), QStringLiteral("Q7")});
    contract.jamGh = 0;
    const auto rows = ContractRemaindersRules::dataset(RemainderOption::All, {contract}, &error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->value(0, "mande").toLongLong(), amount);
}

// A contract's work done past 64 bits stops the remainders before any line is written, naming every such contract
// by number in the print's order (of the numbers as text), with or without a narrowing of the lines.
TEST_F(AnalysisAmountRange, ContractsWhoseWorkDonePasses64BitsAreNamedInPrintOrder) {
    QList<qint64> lines;
    for (const char *contract : {"9", "2", "5"})
        for (int i = 0; i < 2; ++i)
            lines << line(
                {{"gharardad", contract}, {"proje", "1"}, {"cod", 1}, {"mablag", kHalfPast64Bits}, {"barname", "1"}});
    const struct {
        const char *name;
        RemainderRequest request;
    } cases[] = {{"every line", {}}, {"one plan", {.plan = QStringLiteral("1")}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(ContractRemaindersRules::run(db, db, c.request, {}, &error));
        expectReportsWords(error, {QStringLiteral("كاركرد در شماره قرارداد «2»"),
                                   QStringLiteral("كاركرد در شماره قرارداد «5»"),
                                   QStringLiteral("كاركرد در شماره قرارداد «9»")});
        for (qint64 id : lines) EXPECT_TRUE(storedIn("zir_form_sabt_hazina", id, "jam_gh").isNull());
    }
}

// What else can refuse the remainders stops them before any line is written: a contract's work done wider than its
// column, and a running total of a page footer past 64 bits, named by the contract the total has reached.
TEST_F(AnalysisAmountRange, TheRemaindersCheckTheirColumnAndRunningTotalsBeforeWriting) {
    const auto contract = [this](const char *number, qint64 amount, qint64 claims) {
        insert("gharardadha", {{"garardad", number}, {"jam_kol", amount}, {"mizan_motalebat", claims}});
    };
    const struct {
        const char *name;
        std::function<void()> fill;
        RemainderOption option;
        QString named;
        const char *because;
    } cases[] = {
        {"a contract's amounts",
         [&] {
             contract("1", kHalfPast64Bits, 0);
             contract("2", kHalfPast64Bits, 0);
             contract("3", kHalfPast64Bits, 0);
         },
         RemainderOption::All,
         QStringLiteral("مبلغ كل پيمان (\u206610,000,000,000,000,000,000\u2069) در جمع تا شماره قرارداد «2»"),
         "بزرگترين عدد"},
        {"the claims",
         [&] {
             contract("1", 0, kHalfPast64Bits);
             contract("2", 0, kHalfPast64Bits);
         },
         RemainderOption::Claims,
         QStringLiteral("میزان مطالبات (\u206610,000,000,000,000,000,000\u2069) در جمع تا شماره قرارداد «2»"),
         "بزرگترين عدد"},
        {"a work done past its column",
         [&] {
             line({{"gharardad", "3"},
                   {"proje", "1"},
                   {"cod", 1},
                   {"mablag", qint64(600'000'000'000'000'000)},
                   {"barname", "1"}});
         },
         RemainderOption::All,
         QStringLiteral("كاركرد (\u20661,200,000,000,000,000,000\u2069) در پروژه «1» شماره قرارداد «3»"), "18 رقم"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        value(QStringLiteral("DELETE FROM gharardadha"));
        value(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        for (const char *number : {"1", "2", "3"})
            line({{"gharardad", number},
                  {"proje", "1"},
                  {"cod", 1},
                  {"mablag", qint64(600'000'000'000'000'000)},
                  {"barname", "1"}});
        c.fill();
        QString error;
        EXPECT_FALSE(ContractRemaindersRules::run(db, db, {.option = c.option}, {}, &error));
        expectReportsWords(error, {c.named});
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.because))) << error.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM zir_form_sabt_hazina WHERE jam_gh IS NOT NULL")).toInt(),
                  0);
    }
}

// An analysis by contract whose sums pass 64 bits is refused naming the project and the contract as its print and
// window name them, with the row as the last run left it.
TEST_F(AnalysisAmountRange, AYearlyAnalysisPast64BitsNamesTheProjectAndContract) {
    line({{"proje", "12"}, {"gharardad", "34"}, {"cod", 1}, {"mablag", 1000}});
    QString error;
    ASSERT_TRUE(run(QStringLiteral("12"), &error)) << error.toStdString();
    const QString before = stored();
    for (int i = 0; i < 2; ++i) line({{"proje", "12"}, {"gharardad", "34"}, {"cod", 70}, {"mablag", kHalfPast64Bits}});
    YearlyAnalysisRequest request;
    request.byContract = true;
    request.key = QStringLiteral("34");
    request.project = QStringLiteral("12");
    EXPECT_FALSE(YearlyAnalysisRules::run(db, db, request, &error));
    expectReportsWords(error, {QStringLiteral("بزرگترين عدد"), QStringLiteral("شماره پروژه «12» شماره قرارداد «34»")});
    EXPECT_EQ(stored(), before);
}
