// The per-year database of the report tests with the county table added, and helpers for county rows.
#pragma once

#include "../reports_fixture.h"
#include "ui/window_registry.h"

namespace vartash::reports::testing {

class CountiesDatabase : public ReportsDatabase {
public:
    void SetUp() override {
        ReportsDatabase::SetUp();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(db::createTableSql(*db::findTable(QStringLiteral("shahr")), db::Dialect::Sqlite)));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE masolin SET date = '93/05/20', mojodi = 7")));
        context.registry = &registry;
    }

    void TearDown() override {
        // The windows (a pick list holds a cursor) go before the database they read.
        for (const QString &name : registry.registeredNames())
            if (registry.isBuilt(name)) delete registry.window(name);
        ReportsDatabase::TearDown();
    }

    qint64 addCounty(qint64 code, const QString &county, const QVariant &group = {}, const QString &title = {}) {
        return insert(QStringLiteral("shahr"),
                      {{"Cod", code}, {"Shahr", county}, {"goroh", group}, {"onvan_goroh", title}});
    }
    // A project credit row of a county and source; `columns` sets the amounts by name.
    qint64 addCredit(const QString &county, const QString &source, const QList<QPair<QString, QVariant>> &columns,
                     const QVariant &group = {}) {
        QList<QPair<QString, QVariant>> values{{"shahrstan", county}, {"cod_manb", source}, {"goroh", group}};
        values << columns;
        return insert(QStringLiteral("atbar_ablagi"), values);
    }
    qint64 addCountyLine(const QString &county, const QString &source, const QVariant &code, const QVariant &amount,
                         const QString &chapter = QStringLiteral("10200"),
                         const QString &date = QStringLiteral("93/03/01"), const QVariant &group = {}) {
        return insert(QStringLiteral("zir_form_sabt_hazina"), {{"giranda", county},
                                                               {"manb", source},
                                                               {"cod", code},
                                                               {"mablag", amount},
                                                               {"riz_fasl", chapter},
                                                               {"tarikh", date},
                                                               {"goroh", group}});
    }
    // A column of the county row named `county`.
    QVariant countyValue(const QString &county, const QString &column) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT %1 FROM shahr WHERE Shahr = ?").arg(column));
        query.addBindValue(county);
        EXPECT_TRUE(query.exec());
        return query.next() ? query.value(0) : QVariant();
    }
    // Every text the last print lays out.
    QStringList printedTexts() const {
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        return texts;
    }

    ui::WindowRegistry registry;
};

} // namespace vartash::reports::testing
