// The PMS projects: prior-years headings, current payments of source "2", the first line's plan and the two prints.
#include "projects_fixture.h"
#include "reports/projects/pms_projects_rules.h"
#include "reports/projects/pms_projects_window.h"
#include "reports/projects/project_texts.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

class PmsProjects : public ProjectReports {
protected:
    void run(PmsProjectsWindow &window, const QString &plan) {
        type(window, "Edit1", plan);
        QTest::keyClick(child<QLineEdit>(window, "Edit1"), Qt::Key_Return);
    }
    QVariant project(qint64 id, const QString &column) {
        return value(QStringLiteral("SELECT %1 FROM list_proje WHERE ID = %2").arg(column).arg(id));
    }
};

} // namespace

TEST(PmsPriorYears, WholeCodesAndSubCodesOfTheRanges) {
    const QList<QPair<double, bool>> cases = {{40, true},    {46, true},    {47, false},  {70, true},    {70.5, false},
                                              {115, true},   {115.5, true}, {116, false}, {116.5, true}, {122, false},
                                              {121.5, true}, {131, true},   {132, false}, {134, true},   {137, false},
                                              {139, true},   {142, true},   {144, false}, {144.5, true}, {145, false},
                                              {153, true},   {172, true},   {18, false}};
    for (const auto &[code, counts] : cases) {
        CodeAccumulator acc(PmsProjectsRules::priorYearsRule(), 1);
        acc.add(HeadingCode(code), 10);
        EXPECT_EQ(acc.sum(0), counts ? 10 : 0) << code;
    }
}

TEST_F(PmsProjects, PriorYearsAndCurrentPaymentsAreWrittenIntoTheProjects) {
    const qint64 mixed = addProject(QStringLiteral("P1"), QStringLiteral("ساري"), QStringLiteral("PMS-1"));
    const qint64 otherSources = addProject(QStringLiteral("P2"), QStringLiteral("ساري"), QStringLiteral("PMS-2"));
    const qint64 noLines = addProject(QStringLiteral("P3"), QStringLiteral("ساري"), QStringLiteral("PMS-3"));
    const qint64 noPms = addProject(QStringLiteral("P4"), QStringLiteral("ساري"));
    const qint64 emptyPms = addProject(QStringLiteral("P5"), QStringLiteral("ساري"), QStringLiteral(""));
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 70, 100);   // both measures
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 116, 1000); // nowhere
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 116.5, 20); // prior years
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 172, 3);    // prior years only
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 176, 4);    // lowers prepayment
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 170.5, 7);
    addProjectLine(QStringLiteral("8"), QStringLiteral("P2"), QStringLiteral("5"), 172, 9);
    addProjectLine(QStringLiteral("8"), QStringLiteral("P2"), QStringLiteral("02"), 18, 9);
    addProjectLine(QStringLiteral("8"), QStringLiteral("P4"), QStringLiteral("2"), 18, 9);

    PmsProjectsWindow window(context);
    window.show();
    EXPECT_FALSE(child<QCheckBox>(window, "CheckBox1")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(window, "Edit2")->text(), QStringLiteral("2"));
    run(window, QString());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("pms_projects"));
    EXPECT_TRUE(printed.back().reportTemplate.preview.openSpreadsheet);
    EXPECT_EQ(printedColumn(QStringLiteral("cod_proje")), (QStringList{"P1", "P2", "P3"}));

    EXPECT_EQ(amountFromVariant(project(mixed, QStringLiteral("atbar"))), 123);
    EXPECT_EQ(amountFromVariant(project(mixed, QStringLiteral("h_g"))), 107);
    EXPECT_EQ(amountFromVariant(project(mixed, QStringLiteral("p_p"))), -4);
    EXPECT_EQ(amountFromVariant(project(mixed, QStringLiteral("jam_pardakht"))), 103);
    EXPECT_EQ(amountFromVariant(project(otherSources, QStringLiteral("atbar"))), 9);
    EXPECT_EQ(project(otherSources, QStringLiteral("jam_pardakht")).toString(), QStringLiteral("0"));
    for (const QString &column : QStringList{"atbar", "t_p", "p_p", "a_h", "h_g", "jam_pardakht"})
        EXPECT_EQ(project(noLines, column).toString(), QStringLiteral("0")) << column.toStdString();
    EXPECT_TRUE(project(noPms, QStringLiteral("jam_pardakht")).isNull());
    EXPECT_TRUE(project(emptyPms, QStringLiteral("jam_pardakht")).isNull());
    const QStringList lines = printedLines(report::BandKind::Master);
    EXPECT_EQ(lines.value(0), QStringLiteral("P1|پروژه P1|PMS-1|123|103|226"));
    EXPECT_EQ(lines.value(1), QStringLiteral("P2|پروژه P2|PMS-2|9|9"));
}

TEST_F(PmsProjects, AFirstLineWithoutPlanLeavesNoCurrentTotal) {
    const qint64 project = addProject(QStringLiteral("P1"), QStringLiteral("ساري"), QStringLiteral("X"));
    addProjectLine(QString(), QStringLiteral("P1"), QStringLiteral("2"), 18, 5);
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 18, 6);
    QString error;
    const auto rows = PmsProjectsRules::run(db, {}, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    EXPECT_EQ(rows->first().paid.t_p, 11);
    EXPECT_EQ(rows->first().jamPardakht, 0);
    EXPECT_EQ(amountFromVariant(this->value(QStringLiteral("SELECT t_p FROM list_proje WHERE ID = %1").arg(project))),
              11);
}

TEST_F(PmsProjects, APlanPicksTheHeadedPrintAndAnUnknownPlanIsToldButPrinted) {
    addProject(QStringLiteral("P1"), QStringLiteral("ساري"), QStringLiteral("X"));
    addPlan(QStringLiteral("12ض3"));
    addRow(QStringLiteral("12ض3"), QStringLiteral("P1"), QStringLiteral("2"));
    PmsProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("12ض3"));
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("pms_projects_plan"));
    EXPECT_EQ(parameter(QStringLiteral("plan_title")), QStringLiteral("عنوان 12ض3"));
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit9")->text(), QStringLiteral("طرح 12ض3"));
    EXPECT_TRUE(printedTexts().contains(texts::kPlanProjectsTitle));

    answerMessage();
    run(window, QStringLiteral("77"));
    EXPECT_EQ(messages, QStringList{texts::kUnknownPlan});
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("pms_projects_plan"));
    EXPECT_EQ(parameter(QStringLiteral("plan")), QString());
    EXPECT_EQ(printedColumn(QStringLiteral("cod_proje")), QStringList{QStringLiteral("P1")});
}

// Payments that no column or no 64-bit sum holds: every project is named by its number in the order the print lists
// them (the table's own), the prior years and current payments as the print heads them; nothing is written.
TEST_F(PmsProjects, EveryRefusedProjectIsNamedInPrintOrderAndNothingIsWritten) {
    const QString prior = QStringLiteral("پرداخت سنواتي"), current = QStringLiteral("پرداخت جاري");
    const struct {
        const char *name;
        qint64 amount; // paid twice, under `code` of source 2, on every project
        double code;   // 70 counts in both figures, 172 in the prior years only, 18 in the current payments only
        QStringList figures;
    } cases[] = {{"past the column", kHalfPastColumn, 70, {prior, current}},
                 {"past 64 bits, both figures", kHalfPast64Bits, 70, {prior, current}},
                 {"past 64 bits, prior years", kHalfPast64Bits, 172, {prior}},
                 {"past 64 bits, current payments", kHalfPast64Bits, 18, {current}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables({"list_proje", "zir_form_sabt_hazina"});
        QList<qint64> ids;
        for (const char *code : {"9", "2", "5"}) {
            const QString project = QString::fromLatin1(code);
            ids << addProject(project, QStringLiteral("ساري"), QStringLiteral("1") + project);
            for (int i = 0; i < 2; ++i)
                addProjectLine(QStringLiteral("9"), project, QStringLiteral("2"), c.code, c.amount);
        }
        QString error;
        EXPECT_FALSE(PmsProjectsRules::run(db, {}, &error));
        SCOPED_TRACE(error.toStdString());
        QStringList keys;
        for (const char *code : {"9", "2", "5"}) {
            for (const QString &figure : c.figures) keys << figure;
            keys << QStringLiteral("شماره پروژه «%1»").arg(QLatin1String(code));
        }
        expectNamedInOrder(error, keys);
        for (const QString &figure : {prior, current})
            EXPECT_EQ(error.count(figure), c.figures.contains(figure) ? 3 : 0) << figure.toStdString();
        EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]"))));
        for (qint64 id : ids) EXPECT_TRUE(project(id, QStringLiteral("jam_pardakht")).isNull());
    }
}

// What the print adds (the totals line, a project's grand total) and what the written columns hold are checked
// before the first project is written, and told in the print's headings: nothing the print does not show.
TEST_F(PmsProjects, APrintThatCannotShowItsFiguresIsRefusedBeforeAnyProjectIsWritten) {
    const QString prior = QStringLiteral("پرداخت سنواتي"), current = QStringLiteral("پرداخت جاري"),
                  total = QStringLiteral("جمع كل");
    const struct {
        const char *name;
        int projects;
        QList<QPair<double, qint64>> lines; // code and amount, of source 2, on every project
        QStringList keys;                   // named in this order
        QStringList absent;
        bool pastColumn;
    } cases[] = {
        // Eleven projects of 0.9 * 10^18 each fit their columns; their sum does not fit 64 bits.
        {"the prior years' total",
         11,
         {{172, kHalfPastColumn}},
         {prior, total, QStringLiteral("«جمع»")},
         {current},
         false},
        {"the current payments' total",
         11,
         {{18, kHalfPastColumn}},
         {current, total, QStringLiteral("«جمع»")},
         {prior},
         false},
        {"the grand total alone",
         6,
         {{172, kHalfPastColumn}, {18, kHalfPastColumn}},
         {total, QStringLiteral("«جمع»")},
         {prior, current},
         false},
        // Definite expense and petty cash each past the column, the current payments they make 0: told as the
        // current payments, which the print shows.
        {"a category past its column",
         1,
         {{170.5, kHalfPastColumn * 2}, {19, kHalfPastColumn * 2}},
         {current, QStringLiteral("شماره پروژه «100»")},
         {QStringLiteral("هزينه قطعي"), QStringLiteral("تنخواه")},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables({"list_proje", "zir_form_sabt_hazina"});
        QList<qint64> ids;
        for (int p = 0; p < c.projects; ++p) {
            const QString project = QString::number(100 + p);
            ids << addProject(project, QStringLiteral("ساري"), QStringLiteral("PMS-%1").arg(p));
            for (const auto &[code, amount] : c.lines)
                addProjectLine(QStringLiteral("9"), project, QStringLiteral("2"), code, amount);
        }
        QString error;
        EXPECT_FALSE(PmsProjectsRules::run(db, {}, &error));
        SCOPED_TRACE(error.toStdString());
        expectNamedInOrder(error, c.keys);
        EXPECT_EQ(error.contains(QStringLiteral("رقم")), c.pastColumn);
        for (const QString &word : c.absent) EXPECT_FALSE(error.contains(word)) << word.toStdString();
        EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]"))));
        for (qint64 id : ids)
            for (const QString &column : QStringList{"atbar", "h_g", "jam_pardakht"})
                EXPECT_TRUE(project(id, column).isNull()) << column.toStdString();
    }
}

// A refused run does not show its gauge full while the refusal is read, nor leave it so after.
TEST_F(PmsProjects, TheGaugeIsNotFullWhileARefusalIsShown) {
    for (int p = 0; p < 11; ++p) {
        const QString project = QString::number(100 + p);
        addProject(project, QStringLiteral("ساري"), QStringLiteral("PMS-%1").arg(p));
        addProjectLine(QStringLiteral("9"), project, QStringLiteral("2"), 172, kHalfPastColumn);
    }
    PmsProjectsWindow window(context);
    window.show();
    auto *gauge = child<QProgressBar>(window, "Gauge1");
    QList<QPair<int, int>> shown; // the gauge's value and maximum while the message was up
    ui::testing::whenModalShown([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) messages << box->text();
        shown << qMakePair(gauge->value(), gauge->maximum());
        modal->close();
    });
    run(window, QString());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("«جمع»"))) << messages.first().toStdString();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_LT(shown.first().first, shown.first().second);
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_TRUE(printed.empty());
}
