// The reports' small per-year database with the projects, chapters, expense codes, the yearly analysis row and the
// contracts, and helpers for lines, credit rows and what a run printed.
#pragma once

#include "reports/analysis/analysis_context.h"
#include "projects/projects_fixture.h"
#include "ui/window_registry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace vartash::reports::testing {

// Builds the database that the analysis report tests run against and gives them short ways to fill
// it, drive a window and read back what was stored. SetUp adds four more tables to what
// ProjectReports prepares and then makes a window context bound to the same connection. The row
// helpers go through the inherited insert and hand back the new row's ID, which storedIn later
// takes to read one column of that row. The text and checkbox helpers find widgets by object name,
// so a test addresses a window exactly as its form names its controls.
class AnalysisDatabase : public ProjectReports {
public:
    void SetUp() override {
        ProjectReports::SetUp();
        // The tables are created from the program's own schema in its SQLite dialect, so the tests
        // follow a schema change without a second definition. A name must be one that findTable
        // knows, because its result is dereferenced at once.
        for (const char *table : {"Fosol", "cod_hazine", "analiz_sanavati", "gharardadha"}) {
            QSqlQuery query(db);
            ASSERT_TRUE(
                query.exec(db::createTableSql(*db::findTable(QString::fromLatin1(table)), db::Dialect::Sqlite)));
        }
        analysis = context;
        // Both callbacks return the fixture's db, so what a window writes can be read back by the
        // test. They capture this, so the context must not be used after the fixture is gone.
        analysis.databaseOverride = ui::ownDatabases([this] { return db; }, [this] { return db; });
    }

    // An expense line: columns as given, with a plan and a date unless they are named.
    qint64 line(const QList<QPair<QString, QVariant>> &values) {
        // Defaults are appended only for columns the caller did not name. A line given barname "2"
        // keeps it and gains just the date 05/03/01.
        QList<QPair<QString, QVariant>> all = values;
        bool hasPlan = false, hasDate = false;
        for (const auto &v : values) {
            hasPlan = hasPlan || v.first == QStringLiteral("barname");
            hasDate = hasDate || v.first == QStringLiteral("tarikh");
        }
        if (!hasPlan) all.append({QStringLiteral("barname"), QStringLiteral("1")});
        if (!hasDate) all.append({QStringLiteral("tarikh"), QStringLiteral("05/03/01")});
        return insert(QStringLiteral("zir_form_sabt_hazina"), all);
    }
    qint64 creditRow(const QString &project, const QString &source, const QList<QPair<QString, QVariant>> &more = {}) {
        QList<QPair<QString, QVariant>> values = {{"barname", QStringLiteral("1")},
                                                  {"proje", project},
                                                  {"onvan_proje", QStringLiteral("پروژه ") + project},
                                                  {"cod_manb", source},
                                                  {"onvan_manb", QStringLiteral("منبع ") + source}};
        // A column in more that is already in the defaults replaces that value, and a new one is
        // appended. Passing barname therefore changes the plan and does not name the column twice
        // in the insert.
        for (const auto &m : more) {
            bool replaced = false;
            for (auto &v : values)
                if (v.first == m.first) {
                    v.second = m.second;
                    replaced = true;
                }
            if (!replaced) values.append(m);
        }
        return insert(QStringLiteral("atbar_ablagi"), values);
    }
    qint64 listProject(const QString &code, const QString &plan = QStringLiteral("1")) {
        return insert(QStringLiteral("list_proje"),
                      {{"cod_proje", code}, {"onvan_proje", QStringLiteral("پروژه ") + code}, {"tarh", plan}});
    }
    QVariant storedIn(const QString &table, qint64 id, const QString &column) {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(column, table).arg(id));
    }

    static void setText(QWidget &window, const char *name, const QString &text) {
        child<QLineEdit>(window, name)->setText(text);
    }
    static void tick(QWidget &window, const char *name, bool on = true) {
        // A click also emits clicked, which setChecked does not, so handlers on that signal run
        // too. The state is compared first because a click on a box already in the wanted state
        // would turn it over.
        auto *box = child<QCheckBox>(window, name);
        if (box->isChecked() != on) box->click();
    }

    ui::WindowContext analysis;
};

} // namespace vartash::reports::testing
