/*
 * Gives the review tests a private installation to write into and a session that runs the contract
 * windows over it. SetUp opens the copied databases, adds a writing connection for the review
 * database, registers the windows and replaces the report presenter, so that a preview lands in a
 * list instead of on the screen. The helpers insert rows and read columns back through these
 * connections. TearDown undoes this in an order that matters, because windows, query handles and
 * the presenter all refer to things that are closed or destroyed after them.
 */
#pragma once
// A copied installation (per-year, contracts and review databases), the contract windows registered with a session
// over it, captured previews, and helpers that write contract rows, expense lines, credit rows and review
// documents. The review database is written through a connection of the test's own: the session reads it only.
#include "contracts/contract_windows.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/installation.h"
#include "report/report_data.h"
#include "report/report_template.h"
#include "signed_in_session.h"
#include "template_installation.h"
#include "ui/notices.h"
#include "ui/print_report.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace review_test {

using namespace vartash;
using namespace Qt::StringLiterals;
using Values = QList<QPair<QString, QVariant>>;

// One captured preview, kept by value so that a test can inspect it after the window has moved on.
struct Printed {
    report::ReportTemplate reportTemplate;
    report::ReportData data;
    // The master rows as column -> value maps.
    QList<QVariantMap> rows() const {
        QList<QVariantMap> out;
        const report::ReportDataset *set = data.dataset(u"rows"_s);
        // No dataset named "rows" gives an empty list, the same answer as a dataset without rows.
        if (!set) return out;
        for (int r = 0; r < set->rowCount(); ++r) {
            QVariantMap row;
            for (int c = 0; c < set->columns().size(); ++c) row.insert(set->columns().at(c), set->value(r, c));
            out << row;
        }
        return out;
    }
};

class ReviewReports : public ::testing::Test, protected vartash::testing::CopiedInstallation {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(open(u"review"_s, &error)) << error.toStdString();
        // Counts the tests of the process, so each one gets a connection name of its own; Qt would
        // replace an existing connection of the same name.
        static int counter = 0;
        ++counter;
        year = connections->perYear();
        contracts = connections->contracts();
        ASSERT_TRUE(year.isOpen() && contracts.isOpen()) << connections->lastError().toStdString();
        reviewName = u"review_writer_%1"_s.arg(counter);
        {
            // The handle lives in this inner block only. Qt expects no handle to be left when
            // removeDatabase is called for the name.
            QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, reviewName);
            writer.setDatabaseName(connections->connectionTarget(db::DatabaseRole::Review)->sqliteFile);
            ASSERT_TRUE(writer.open());
        }
        for (const QSqlDatabase &db : {year, contracts, reviewWriter()}) {
            // SQLite then does not wait for the disk on each write, which suits a copy that need
            // not survive a crash.
            QSqlQuery(db).exec(u"PRAGMA synchronous = OFF"_s);
        }
        ASSERT_TRUE(QSqlQuery(year).exec(
            u"UPDATE masolin SET nam_dasgah1 = 'اداره كل', nam_dasgah2 = 'دفتر بودجه', date = '05/02/03'"_s));

        form.connections = [this] { return connections.get(); };
        form.facts = [] { return vartash::testing::signedInFacts(u"رضايي"_s, u"1405/02/03"_s); };
        form.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
        form.registry = registry.get();
        ui::registerNoticeWindows(*registry);
        contracts::ContractsContext context{form, {}};
        contracts::registerContractWindows(*registry, context);
        // The presenter is set outside the fixture and captures this, so TearDown must clear it
        // before the fixture goes away.
        ui::setReportPresenter([this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        });
    }

    // The presenter goes first, then the registry with its windows, then the writing connection.
    // The year and contracts handles are emptied before close(), so that none of them still refers
    // to a connection being closed.
    void TearDown() override {
        ui::setReportPresenter({});
        registry.reset();
        QSqlDatabase::removeDatabase(reviewName);
        year = contracts = QSqlDatabase();
        close();
    }

    // Passing false returns the connection as it is, without trying to open it if it is closed.
    QSqlDatabase reviewWriter() const { return QSqlDatabase::database(reviewName, false); }

    // Returns the new row's ID, which the tests use to read report columns back; hence the demand
    // for a value above 0.
    qint64 contract(const Values &values) {
        QString error;
        const qint64 id = db::insertRow(contracts, u"gharardadha"_s, values, &error);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }
    void line(const Values &values) {
        QString error;
        EXPECT_GE(db::insertRow(year, u"zir_form_sabt_hazina"_s, values, &error), 0) << error.toStdString();
    }
    qint64 credit(const Values &values) {
        QString error;
        const qint64 id = db::insertRow(year, u"atbar_ablagi"_s, values, &error);
        EXPECT_GE(id, 0) << error.toStdString();
        return id;
    }
    // A null approved value is stored as NULL and a 0 as a number, so tests can cover both forms
    // of "nothing approved".
    void document(const QString &number, const QString &type, const QString &finality, const QString &entry,
                  qint64 supervisor, const QVariant &approved) {
        QString error;
        EXPECT_GE(db::insertRow(reviewWriter(), u"asnad"_s,
                                {{u"gharardad"_s, number},
                                 {u"type_sanad"_s, type},
                                 {u"movaghat_ghati"_s, finality},
                                 {u"vorod"_s, entry},
                                 {u"mablaghe_nazer"_s, supervisor},
                                 {u"mablagh_taied"_s, approved}},
                                &error),
                  0)
            << error.toStdString();
    }
    // The names go into the SQL text and only the ID is bound, so pass literals. A NULL column, a
    // missing row and a failed query all come back as a null value.
    QVariant stored(const QSqlDatabase &db, const QString &table, qint64 id, const QString &column) {
        QSqlQuery q(db);
        q.prepare(u"SELECT \"%1\" FROM %2 WHERE ID = ?"_s.arg(column, table));
        q.addBindValue(id);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    QVariant contractColumn(qint64 id, const QString &column) {
        return stored(contracts, u"gharardadha"_s, id, column);
    }
    // NULL reads as 0 here; use contractColumn() where the difference between cleared and zero
    // matters.
    qint64 amount(qint64 id, const QString &column) { return contractColumn(id, column).toLongLong(); }

    // Null when the window is of another type than W.
    template <class W> W *window(const QString &name) { return qobject_cast<W *>(registry->window(name)); }

    QSqlDatabase year, contracts;
    QString reviewName;
    ui::WindowContext form;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    std::vector<Printed> printed;
};

} // namespace review_test
