#pragma once
// A contracts file and a per-year file with the registry's tables, a session that can be signed in as any user,
// the contract windows registered with stand-ins for the windows they open, and helpers that write rows.
#include "builtin_values.h"
#include "schema_file.h"
#include "common/persian_date.h"
#include "contracts/contract_windows.h"
#include "db/condition.h"
#include "db/schema.h"
#include "ui/notices.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"
#include "ui/window_registry.h"
#include "signed_in_session.h"
#include "stand_in_window.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace contracts_test {

using namespace vartash;
using namespace Qt::StringLiterals;

using vartash::testing::StandInWindow;

class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 6, 1), QTime(10, 20, 30)); }
};

class ContractsDb : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        ++n;
        contractsName = u"contracts_c_%1"_s.arg(n);
        yearName = u"contracts_y_%1"_s.arg(n);
        contracts =
            vartash::testing::openSchemaFile(dir.filePath(u"c.sqlite"_s), contractsName, db::DatabaseRole::Contracts);
        year = vartash::testing::openSchemaFile(dir.filePath(u"y.sqlite"_s), yearName, db::DatabaseRole::PerYear);
    }
    void TearDown() override {
        registry.reset();
        contracts.close();
        year.close();
        contracts = year = QSqlDatabase();
        QSqlDatabase::removeDatabase(contractsName);
        QSqlDatabase::removeDatabase(yearName);
    }

    qint64 contract(const QList<QPair<QString, QVariant>> &values) {
        QString error;
        // Stored as given, older shapes included.
        const qint64 id = db::insertRow(contracts, u"gharardadha"_s, values, &error, db::WriteValues::AsStored);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }
    void line(const QString &number, const QVariant &code, qint64 amount) {
        QString error;
        EXPECT_GT(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                                {{u"gharardad"_s, number}, {u"cod"_s, code}, {u"mablag"_s, amount}}, &error),
                  0)
            << error.toStdString();
    }
    void creditRow(const QString &project, const QString &source) {
        db::insertRow(year, u"atbar_ablagi"_s,
                      {{u"proje"_s, project},
                       {u"cod_manb"_s, source},
                       {u"onvan_proje"_s, u"عنوان "_s + project},
                       {u"barname"_s, u"T"_s + project},
                       {u"onvan_barname"_s, u"طرح "_s + project},
                       {u"onvan_manb"_s, u"منبع "_s + source}});
    }
    QVariant stored(qint64 id, const QString &column) {
        QSqlQuery q(contracts);
        q.prepare(u"SELECT \"%1\" FROM gharardadha WHERE ID = ?"_s.arg(column));
        q.addBindValue(id);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    int count() {
        QSqlQuery q(contracts);
        q.exec(u"SELECT COUNT(*) FROM gharardadha"_s);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // The windows over these files, for a signed-in user (or the guest).
    void registerWindows() {
        contracts::ContractsContext c;
        c.facts = [this] {
            ui::SessionFacts facts = vartash::testing::signedInFacts(user, u"1405/03/11"_s);
            facts.guest = guest;
            return facts;
        };
        c.auditStamp = [this] { return AuditStamp::make(user, u"1405/03/11"_s, clock); };
        c.rightsTest = [this](const ui::RightsRequest &request) {
            const bool allowed = request.right == ui::Right::Insert ? insertRight : deleteRight;
            return allowed ? ui::RightsOutcome::Allowed : ui::RightsOutcome::RefusedNotice;
        };
        c.databaseOverride = ui::ownDatabases([this] { return year; }, [this] { return contracts; });
        c.contractCodeMatches = [](const QString &typed) { return typed == vartash::testing::contractCode(); };
        c.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
        // The restricted user is configured as the installation would hold it; every other key as the test sets it.
        c.settingValue = [this](const QString &key) {
            return key == contracts::kRestrictedUserSetting ? QVariant(u"محدود"_s) : QVariant(settings.value(key));
        };
        ui::registerNoticeWindows(*registry);
        contracts::registerContractWindows(*registry, c);
        windowContext = c;
    }
    StandInWindow *standIn(const QString &name) { return vartash::testing::standIn(*registry, name); }

    // The last print laid out, and every text it shows.
    report::ReportDocument lastDocument() const {
        return report::layoutReport(printed.back().reportTemplate, printed.back().data);
    }
    // Writes the last print as PDF (and, when VARTASH_REPORT_PNG names a folder, as pictures to look at).
    void exportLastPrint(const QString &name) {
        const report::ReportDocument document = lastDocument();
        QString error;
        const QString pdf = dir.filePath(name + u".pdf"_s);
        ASSERT_TRUE(report::exportPdf(document, pdf, &error)) << error.toStdString();
        EXPECT_GT(QFile(pdf).size(), 1000);
        if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
            QStringList written;
            report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + u"/"_s + name + u".png"_s,
                                 "PNG", 90, &written, &error);
        }
    }
    QStringList printedTexts() const {
        QStringList texts;
        for (const report::ReportPage &page : lastDocument().pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        return texts;
    }

    ui::WindowContext windowContext;      // the session the contract windows were registered with
    std::vector<ui::ReportPrint> printed; // what the report windows would have previewed
    QHash<QString, QString> settings;     // the installation settings the windows read
    QTemporaryDir dir;
    QString contractsName, yearName;
    QSqlDatabase contracts, year;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    FixedClock clock;
    QString user = u"رضايي"_s;
    bool guest = false;
    bool insertRight = true;
    bool deleteRight = true;
};

} // namespace contracts_test
