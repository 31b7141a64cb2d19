// A small per-year database in memory with the tables the absorption reports read, and helpers to fill it.
#pragma once

#include "common/amount.h"
#include "common/paid_amount_rule.h"
#include "db/condition.h"
#include "db/schema.h"
#include "report/report_layout.h"
#include "ui/report_window.h"
#include "schema_file.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

namespace vartash::reports::testing {

// An amount that, paid twice on one key, passes the 18 digits of an amount column (within 64 bits), and one that
// passes 64 bits: the two ways a report refuses a figure.
constexpr qint64 kHalfPastColumn = 900'000'000'000'000'000;
constexpr qint64 kHalfPast64Bits = 5'000'000'000'000'000'000;

class ReportsDatabase : public ::testing::Test {
public:
    void SetUp() override {
        static int counter = 0;
        name = QStringLiteral("reports_test_%1").arg(++counter);
        QString error;
        db = vartash::testing::openWithTables(
            name, QStringLiteral(":memory:"),
            {"masolin", "Manb", "Tarh", "sabt_takhsis", "atbar_ablagi", "zir_form_sabt_hazina"}, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        insert(QStringLiteral("masolin"), {{"nam_dasgah1", QStringLiteral("اداره كل")},
                                           {"nam_dasgah2", QStringLiteral("دفتر بودجه")},
                                           {"date", QStringLiteral("05/02/03")},
                                           {"t", QStringLiteral("stale")},
                                           {"t2", QStringLiteral("stale")},
                                           {"masol1", QStringLiteral("مسئول")}});
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        context.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
    }

    void TearDown() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    qint64 insert(const QString &table, const QList<QPair<QString, QVariant>> &values) {
        QString error;
        // Stored as given, older shapes included.
        const qint64 id = db::insertRow(db, table, values, &error, db::WriteValues::AsStored);
        EXPECT_GE(id, 0) << error.toStdString();
        return id;
    }
    qint64 addSource(qint64 code, const QString &title) {
        return insert(QStringLiteral("Manb"), {{"Cod", code}, {"Manb", title}});
    }
    qint64 addPlanRow(const QString &plan, const QString &source, qint64 credit, qint64 allocation = 0,
                      qint64 received = 0, const QVariant &asnad = {}) {
        return insert(QStringLiteral("sabt_takhsis"), {{"barname", plan},
                                                       {"onvan_barname", QStringLiteral("طرح ") + plan},
                                                       {"cod_manb", source},
                                                       {"onvan_manb", QStringLiteral("منبع ") + source},
                                                       {"jam_atabr", credit},
                                                       {"jam_tajhsis", allocation},
                                                       {"jam_daryafti", received},
                                                       {"jam_pardakht_asnad", asnad}});
    }
    void addLine(const QString &plan, const QString &source, const QVariant &code, const QVariant &amount,
                 const QString &date = QStringLiteral("05/03/01")) {
        insert(QStringLiteral("zir_form_sabt_hazina"), {{"barname", plan},
                                                        {"manb", source},
                                                        {"cod", code},
                                                        {"mablag", amount},
                                                        {"tarikh", date},
                                                        {"proje", plan + QStringLiteral("-1")}});
    }
    QVariant value(const QString &sql) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }
    qint64 amount(const QString &sql) { return amountFromVariant(value(sql)); }
    // Every stored value of a table, row by row in ID order: a run that must write nothing leaves it equal.
    QList<QVariantList> tableRows(const QString &table) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table))) << table.toStdString();
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
            rows << row;
        }
        return rows;
    }

    // Waits (running events) until the window is idle again after a run.
    static bool waitIdle(const ui::ReportWindow &window) {
        return vartash::testing::waitUntil([&] { return window.state() == ui::ReportWindow::State::Idle; });
    }

    // One column of the last print's rows, as texts.
    QStringList printedColumn(const QString &column) const {
        QStringList out;
        const report::ReportDataset *rows = printed.back().data.dataset(QStringLiteral("rows"));
        for (int i = 0; i < rows->rowCount(); ++i) out << rows->value(i, column).toString();
        return out;
    }

    // Deletes every row of the tables, for the next case of a table of cases.
    void emptyTables(const QStringList &tables) {
        QSqlQuery query(db);
        for (const QString &table : tables)
            ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM %1").arg(table))) << table.toStdString();
    }

    // A refusal names every key, each after the one before (the order the print lists them).
    static void expectNamedInOrder(const QString &message, const QStringList &keys) {
        qsizetype from = 0;
        for (const QString &key : keys) {
            const qsizetype at = message.indexOf(key, from);
            EXPECT_GE(at, 0) << key.toStdString() << "\n" << message.toStdString();
            if (at >= 0) from = at + key.size();
        }
    }

    // Answers the next message box and records its text.
    void answerMessage() {
        ui::testing::whenModalShown([this](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) messages << box->text();
            modal->close();
        });
    }

    QString name;
    QSqlDatabase db;
    ui::WindowContext context;
    std::vector<ui::ReportPrint> printed;
    QStringList messages;
};

// The obvious computation, one line at a time, used only to check the reports.
inline PaidAmounts referencePaid(const QSqlDatabase &db, const std::function<bool(const QSqlQuery &)> &belongs,
                                 PaidVariants variants, const ui::ReportDates &dates) {
    PaidAmountAccumulator acc(variants);
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT barname, manb, cod, mablag, tarikh FROM zir_form_sabt_hazina"));
    while (query.next()) {
        if (!belongs(query)) continue;
        if (dates.inForce() && (query.value(4).toString() < dates.from || query.value(4).toString() > dates.to))
            continue;
        if (query.value(2).isNull()) continue;
        acc.addLine(query.value(2), query.value(3));
    }
    return acc.result();
}

// A seeded mix of lines over a few plans and sources: codes of every set, sub-codes, codes in no set, unreadable
// amounts, dates over the year, keys that differ by a trailing blank or a letter form.
inline void seedLines(ReportsDatabase &fixture, const QStringList &plans, const QStringList &sources, int count,
                      quint32 seed) {
    const QVariantList codes = {18,   19, 12,  13,    63,    110.5, 111.5, 91,  14,  15,   5,   20,    28.5,      51,
                                64.5, 70, 105, 114.5, 141,   144,   147,   152, 164, 166,  170, 170.5, 171,       176,
                                90,   48, 50,  50.2,  127.2, 89,    159,   36,  40,  48.1, 0,   200,   QVariant()};
    QStringList planKeys = plans;
    planKeys << plans.first() + QStringLiteral(" ") << QStringLiteral("طرح ي") << QStringLiteral("طرح ی");
    quint32 state = seed;
    auto next = [&state](quint32 bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    QSqlQuery query(fixture.db);
    fixture.db.transaction();
    for (int i = 0; i < count; ++i) {
        const QVariant amount = next(20) == 0 ? QVariant(QStringLiteral("x")) : QVariant(qint64(next(100000)) - 10000);
        const QString date = QStringLiteral("05/%1/%2")
                                 .arg(next(12) + 1, 2, 10, QLatin1Char('0'))
                                 .arg(next(30) + 1, 2, 10, QLatin1Char('0'));
        fixture.addLine(planKeys.at(next(planKeys.size())), sources.at(next(sources.size())),
                        codes.at(next(codes.size())), amount, date);
    }
    fixture.db.commit();
}

} // namespace vartash::reports::testing
