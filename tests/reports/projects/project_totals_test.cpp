// The project prints add their rows up in a totals line; where a total would pass 64 bits the run is refused before
// any row is written, naming the totals line and the figures as the print heads them.
#include "projects_fixture.h"
#include "reports/projects/all_projects_rules.h"
#include "reports/projects/chapter_projects_rules.h"
#include "reports/projects/plan_projects_rules.h"
#include "reports/projects/source_projects_rules.h"

#include <QRegularExpression>

#include <functional>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// An amount within the 18 digits of a column; ten of them fit 64 bits, eleven do not.
constexpr qint64 kTenthOfTheRange = 900'000'000'000'000'000;

} // namespace

TEST_F(ProjectReports, APrintsTotalsPast64BitsRefuseTheRunBeforeAnyRowIsWritten) {
    using Run = std::function<bool(QSqlDatabase &, QString *)>;
    const Run all = [](QSqlDatabase &db, QString *e) { return AllProjectsRules::run(db, {}, {}, e).has_value(); };
    const Run byPlanOnCredit = [](QSqlDatabase &db, QString *e) {
        return PlanProjectsRules::run(db, QStringLiteral("7"), std::nullopt, PlanProjectsRules::Layout::ByProject, {},
                                      e, PlanProjectsRules::Basis::Credit)
            .has_value();
    };
    const Run bySource = [](QSqlDatabase &db, QString *e) {
        return SourceProjectsRules::run(db, QStringLiteral("1"), 1, {}, e).has_value();
    };
    const Run byChapter = [](QSqlDatabase &db, QString *e) {
        return ChapterProjectsRules::run(db, QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("10100"), {}, e)
            .has_value();
    };
    const QString credit = QStringLiteral("اعتبار ("), paid = QStringLiteral("جمع پرداختي ("),
                  pettyCash = QStringLiteral("تنخواه گردان (");
    const struct {
        const char *name;
        Run run;
        int rows;
        QStringList told; // in this order; empty when the run is taken
        QStringList notTold;
    } cases[] = {
        {"all projects",
         all,
         11,
         {credit, pettyCash, paid, QStringLiteral("مانده از دريافتي"), QStringLiteral("«جمع»")},
         {}},
        {"all projects, ten rows fit", all, 10, {}, {}},
        {"a plan's projects, remainder of the credit",
         byPlanOnCredit,
         11,
         {credit, paid, QStringLiteral("مانده از اعتبار"), QStringLiteral("«جمع»")},
         {QStringLiteral("مانده از دريافتي")}},
        {"a source's projects", bySource, 11, {credit, paid, QStringLiteral("«جمع»")}, {}},
        // The chapter's print adds up the chapter's credit and the total paid, no category of it.
        {"a chapter's projects",
         byChapter,
         11,
         {credit, paid, QStringLiteral("مانده از اعتبار"), QStringLiteral("«جمع»")},
         {pettyCash}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables({"atbar_ablagi", "zir_form_sabt_hazina"});
        QList<qint64> ids;
        for (int r = 0; r < c.rows; ++r) {
            const QString project = QString::number(100 + r);
            ids << addRow(QStringLiteral("7"), project, QStringLiteral("1"), kTenthOfTheRange, kTenthOfTheRange,
                          kTenthOfTheRange, {{"atbar1", kTenthOfTheRange}});
            addProjectLine(QStringLiteral("7"), project, QStringLiteral("1"), 18, kTenthOfTheRange);
        }
        QString error;
        const bool taken = c.run(db, &error);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(taken) << error.toStdString();
            for (qint64 id : ids) EXPECT_EQ(storedAmount(id, QStringLiteral("t_p")), kTenthOfTheRange);
            continue;
        }
        EXPECT_FALSE(taken);
        SCOPED_TRACE(error.toStdString());
        expectNamedInOrder(error, c.told);
        for (const QString &figure : c.notTold) EXPECT_FALSE(error.contains(figure)) << figure.toStdString();
        EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[A-Za-z_]"))));
        for (qint64 id : ids) EXPECT_TRUE(stored(id, QStringLiteral("t_p")).isNull());
    }
}
