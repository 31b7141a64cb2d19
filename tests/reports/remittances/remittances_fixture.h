// A copied installation with its per-year and contracts databases, a window context whose rights the test sets,
// the notices, a registry for stand-ins, captured previews and answered modal windows.
#pragma once

#include "common/amount.h"
#include "common/audit_stamp.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/installation.h"
#include "report/report_layout.h"
#include "signed_in_session.h"
#include "template_installation.h"
#include "ui/notices.h"
#include "ui/print_report.h"
#include "ui/report_window.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace remittances_test {

using vartash::ui::testing::child;

using namespace vartash;
using Values = QList<QPair<QString, QVariant>>;

// Statement kinds as expense lines store them.
inline const QString kStatementTemporary = QStringLiteral("صورت وضعيت موقت");
inline const QString kAdjustmentFinal = QStringLiteral("تعديل قطعي");

// Tests are generated as subclasses of this fixture, so protected inheritance lets their bodies
// reach the installation's members while hiding them from outside code.
class Remittances : public ::testing::Test, protected vartash::testing::CopiedInstallation {
protected:
    void SetUp() override {
        QString error;
        // A fatal failure here ends SetUp and skips the test body, but GoogleTest still runs
        // TearDown, which then meets members that were only partly set up.
        ASSERT_TRUE(open(QStringLiteral("remit"), &error)) << error.toStdString();
        db = connections->perYear();
        ASSERT_TRUE(db.isOpen()) << connections->lastError().toStdString();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // With no WHERE clause, every row of masolin gets the same office names and date.
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral(
            "UPDATE masolin SET nam_dasgah1 = 'اداره كل', nam_dasgah2 = 'دفتر بودجه', date = '05/02/03'")));

        form.connections = [this] { return connections.get(); };
        form.facts = [] {
            return vartash::testing::signedInFacts(QStringLiteral("رضايي"), QStringLiteral("1405/02/03"));
        };
        // The time is fixed, so a test can compare stamped values exactly.
        form.auditStamp = [] {
            return AuditStamp{QStringLiteral("رضايي"), QStringLiteral("1405/02/03"), QTime(10, 20, 30)};
        };
        // The flags are read on each request, so a test may change them after SetUp. Any right
        // other than Insert follows deleteRight.
        form.rightsTest = [this](const ui::RightsRequest &request) {
            const bool held = request.right == ui::Right::Insert ? insertRight : deleteRight;
            return held ? ui::RightsOutcome::Allowed : ui::RightsOutcome::RefusedNotice;
        };
        form.registry = registry.get();
        ui::registerNoticeWindows(*registry);
        reports.databaseOverride = ui::ownDatabases([this] { return db; });
        reports.registry = registry.get();
        // Prints are recorded in order instead of being shown, and the parent widget is ignored.
        reports.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
        ui::setReportPresenter(reports.preview);
        form.preview = reports.preview;
    }

    void TearDown() override {
        // The presenter's lambda captures this fixture, so it must be cleared before the fixture
        // is destroyed.
        ui::setReportPresenter({});
        registry.reset();
        // Assigning an empty handle releases this fixture's hold on the connection before close()
        // runs.
        db = QSqlDatabase();
        close();
    }

    qint64 insert(const QString &table, const Values &values, const QSqlDatabase &into = {}) {
        QString error;
        // Stored as given, older shapes included.
        const qint64 id = db::insertRow(into.isValid() ? into : db, table, values, &error, db::WriteValues::AsStored);
        // A negative id fails the test without stopping it, and is still returned to the caller.
        EXPECT_GE(id, 0) << error.toStdString();
        return id;
    }
    // An expense line; `more` sets further columns.
    qint64 line(const QVariant &code, const QVariant &amount, const Values &more = {}) {
        Values values{{"cod", code}, {"mablag", amount}};
        // Extra columns are appended, not merged, so repeating cod or mablag would list that
        // column twice.
        values << more;
        return insert(QStringLiteral("zir_form_sabt_hazina"), values);
    }
    QVariant value(const QString &sql) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        // Only the first column of the first row is read; a query without rows gives an invalid
        // QVariant.
        return query.next() ? query.value(0) : QVariant();
    }

    // The last print's master rows, one column as texts.
    QStringList printedColumn(const QString &column) const {
        QStringList out;
        // At least one print must have been captured, since back() on an empty vector is
        // undefined. A missing dataset gives an empty list.
        const report::ReportDataset *rows = printed.back().data.dataset(QStringLiteral("rows"));
        for (int i = 0; rows && i < rows->rowCount(); ++i) out << rows->value(i, column).toString();
        return out;
    }
    // Every text the last print lays out.
    QStringList printedTexts() const {
        // The layout is computed afresh from the captured template and data, so the texts come in
        // page order and include empty ones.
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        return texts;
    }

    static bool waitIdle(const ui::ReportWindow &window) {
        return vartash::testing::waitUntil([&] { return window.state() == ui::ReportWindow::State::Idle; });
    }

    QSqlDatabase db;
    // Created with the fixture, so it exists when SetUp hands its raw pointer to both contexts;
    // those pointers dangle once TearDown resets it.
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    ui::WindowContext form;
    ui::WindowContext reports;
    std::vector<ui::ReportPrint> printed;
    bool insertRight = true;
    bool deleteRight = true;
};

} // namespace remittances_test
