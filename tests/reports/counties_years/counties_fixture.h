// The reports' small database with the chapter and project tables as well, and helpers for project credit rows.
#pragma once

#include "../reports_fixture.h"

namespace vartash::reports::testing {

// Extends the base database with the tables the county and chapter reports need. Its two helpers
// fill a credit row or a payment line with usable defaults, so a test spells out only the columns
// it is about.
class CountiesDatabase : public ReportsDatabase {
public:
    void SetUp() override {
        // The base setup has to come first, because the queries below run on its db.
        ReportsDatabase::SetUp();
        for (const char *table : {"Fosol", "list_proje", "shahr"}) {
            QSqlQuery query(db);
            ASSERT_TRUE(
                query.exec(db::createTableSql(*db::findTable(QString::fromLatin1(table)), db::Dialect::Sqlite)));
        }
    }

    // A project credit row with its totals and, optionally, chapter 2 (10200) columns.
    qint64 addProjectRow(const QString &plan, const QString &project, const QString &county, const QString &source,
                         qint64 credit, qint64 allocation = 0, qint64 received = 0,
                         const QList<QPair<QString, QVariant>> &more = {}) {
        // The titles are derived from the codes, so plan "1" gets the title "طرح 1" and a test can
        // foretell them without passing them in.
        QList<QPair<QString, QVariant>> values = {{"barname", plan},
                                                  {"onvan_barname", QStringLiteral("طرح ") + plan},
                                                  {"proje", project},
                                                  {"onvan_proje", QStringLiteral("پروژه ") + project},
                                                  {"shahrstan", county},
                                                  {"cod_manb", source},
                                                  {"onvan_manb", QStringLiteral("منبع ") + source},
                                                  {"jam_atabr", credit},
                                                  {"jam_tajhsis", allocation},
                                                  {"jam_daryafti", received}};
        // Extra columns are appended without a search for the same name, unlike in addProjectLine,
        // so `more` should name columns not listed above, such as atbar2 or t_p.
        values << more;
        return insert(QStringLiteral("atbar_ablagi"), values);
    }
    // Code and amount are QVariant so that a test can pass a fraction, a null or a full 64-bit
    // number unchanged.
    void addProjectLine(const QString &project, const QString &source, const QVariant &code, const QVariant &amount,
                        const QList<QPair<QString, QVariant>> &more = {}) {
        QList<QPair<QString, QVariant>> values = {{"proje", project},
                                                  {"manb", source},
                                                  {"cod", code},
                                                  {"mablag", amount},
                                                  {"tarikh", QStringLiteral("93/05/01")},
                                                  {"barname", QStringLiteral("line plan")}};
        // An entry of `more` takes the place of a default with the same column name and is
        // appended otherwise: a tarikh replaces 93/05/01, while a riz_fasl is added. If `more`
        // names a column twice, the later value wins.
        for (const auto &m : more) {
            bool replaced = false;
            for (auto &v : values)
                if (v.first == m.first) {
                    v.second = m.second;
                    replaced = true;
                }
            if (!replaced) values << m;
        }
        insert(QStringLiteral("zir_form_sabt_hazina"), values);
    }
};

} // namespace vartash::reports::testing
