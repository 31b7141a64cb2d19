// A run that writes more than one database writes all of them or none. While another workstation holds the write
// lock of any one of its files, each such run is refused with the program's busy text and every file is byte for byte
// as it was; once nothing is held, the same run writes every file it names, so the refusal is the lock's. The runs
// are found in the sources by what they write: a file that writes through the connections of two databases, or holds
// a transaction over several, is such a run, and one that no case below runs fails the test.
#include "contracts/review/tender_report_rules.h"
#include "credits/moves/relabel_rules.h"
#include "credits/title_refresh/title_refresh.h"
#include "db/condition.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "expenses/browser/bulk_plan_change.h"
#include "expenses/entry/expense_entry_save.h"
#include "file_hash.h"
#include "schema_file.h"
#include "write_lock_holder.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace vartash;
using vartash::testing::fileHash;
using namespace std::chrono_literals;

namespace {

// The two databases the runs below write, as files.
struct Files {
    QSqlDatabase perYear, contracts;
};

struct RunOverDatabases {
    const char *name;
    QStringList files;  // the sources, under src/, whose writes the run goes through
    QStringList writes; // the database files it writes ("year", "contracts")
    // The run as its window starts it; the refusal it gave, empty when it was taken.
    std::function<QString(const Files &)> run;
};

QString outcome(const credits::BulkOutcome &done) {
    return done.ok() ? QString()
                     : (done.message.isEmpty() ? QStringLiteral("refused without a message") : done.message);
}

QList<RunOverDatabases> runsOverDatabases() {
    const QStringList both = {QStringLiteral("year"), QStringLiteral("contracts")};
    return {
        {"tender report",
         {"contracts/review/tender_report_rules.cpp"},
         both,
         [](const Files &f) { return contracts::runTenderReport(f.contracts, f.perYear, QStringLiteral("12")).error; }},
        {"project moved to another source",
         {"credits/moves/relabel_rules.cpp"},
         both,
         [](const Files &f) {
             return outcome(credits::moveProjectSource(f.perYear, f.contracts,
                                                       {QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("2"),
                                                        QString(), QStringLiteral("05/12/29")}));
         }},
        {"plan moved to another source",
         {"credits/moves/relabel_rules.cpp"},
         both,
         [](const Files &f) {
             credits::PlanRenumber request;
             request.operation = credits::Renumbering::MoveSource;
             request.plan = QStringLiteral("7");
             request.fromSource = QStringLiteral("1");
             request.toSource = QStringLiteral("2");
             request.lastDate = QStringLiteral("05/12/29");
             return outcome(credits::renumberPlan(f.perYear, f.contracts, request));
         }},
        {"project titles refreshed",
         {"credits/title_refresh/title_refresh.cpp"},
         both,
         [](const Files &f) { return outcome(credits::TitleRefresh(f.perYear, f.contracts).projects()); }},
        {"contract's lines moved to another plan",
         {"expenses/browser/bulk_plan_change.cpp"},
         both,
         [](const Files &f) {
             const expenses::BulkPlanChangeResult r = expenses::runBulkPlanChange(
                 f.perYear, f.contracts,
                 {QStringLiteral("7"), QStringLiteral("1402-07"), QStringLiteral("05/01/01"),
                  QStringLiteral("05/12/29"), QStringLiteral("8"), std::nullopt, std::nullopt});
             return r.refusal != expenses::BulkPlanChangeResult::Refusal::None ? QStringLiteral("refused as typed")
                                                                               : r.error;
         }},
        // The entry window saves through the window kit (its own tests hold it); the save without a form is run here.
        {"expense line saved",
         {"expenses/entry/expense_entry_save.cpp", "expenses/entry/expense_entry_window.cpp"},
         both,
         [](const Files &f) {
             db::RecordCursor line(f.perYear, QStringLiteral("zir_form_sabt_hazina"));
             if (!line.open() || !line.append()) return line.lastError();
             for (const auto &[column, value] : QList<QPair<QString, QVariant>>{
                      {"riz_fasl", "10100"}, {"tarikh", "05/02/01"}, {"cod", 11.0}, {"mablag", 1000}})
                 line.setValue(column, value);
             expenses::EntrySaveInput input;
             input.placement = {"12", "پروژه", "1", "منبع 1", "1402-07", "شركت", "پيمانكار"};
             return expenses::ExpenseEntrySave::save(line, input, f.contracts).message;
         }},
    };
}

// The database a connection's name stands for, as the sources name their connections; empty for a name that says
// none (a parameter `db`, a step's own).
QString databaseNamed(const QString &connection) {
    const QString name = connection.toLower();
    for (const char *role : {"contract", "tracking", "review", "earlier"})
        if (name.contains(QLatin1String(role))) return QLatin1String(role);
    return name.contains(QLatin1String("year")) ? QStringLiteral("year") : QString();
}

// The files that write more than one database: their writes (and write transactions) name the connections of two,
// they hold one transaction over several, or a window's save names the other databases it writes.
QStringList filesWritingSeveralDatabases() {
    static const QRegularExpression write(
        QStringLiteral(R"(\b(?:writeBack|writeBackWithin|insertRow|updateWhere|deleteWhere|clearContractMarks)\(\s*)"
                       R"(([\w.>()-]+?)\s*,|\b(?:Transaction|RepeatedStatement)\s+\w+\(\s*([\w.>()-]+?)\s*\))"));
    static const QRegularExpression several(
        QStringLiteral(R"(\bTransactionOverDatabases\s+\w+\(|\botherDatabasesWritten\(\)\s+const\s+\{)"));
    const QString src = QStringLiteral(VARTASH_SOURCE_DIR "/src/");
    QStringList found;
    QDirIterator it(src, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(src.size());
        // The data layer and the window kit are the writers' own machinery.
        if (file.startsWith(QLatin1String("db/")) || file.startsWith(QLatin1String("ui/"))) continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(source.readAll());
        QSet<QString> databases;
        for (auto m = write.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch call = m.next();
            const QString named = databaseNamed(call.captured(1).isEmpty() ? call.captured(2) : call.captured(1));
            if (!named.isEmpty()) databases.insert(named);
        }
        if (databases.size() > 1 || several.match(text).hasMatch()) found << file;
    }
    found.sort();
    return found;
}

} // namespace

class WritesOverDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        saved = db::writeRetryPolicy();
        db::setWriteRetryPolicy({2, 10});
    }
    void TearDown() override {
        close();
        db::setWriteRetryPolicy(saved);
    }

    // Fresh files holding one project "12" of plan "7" and source "1", its credit rows, an expense line of its
    // contract "1402-07" and the contract row: what every run above changes.
    void openFilled() {
        close();
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        static int counter = 0;
        const QString suffix = QString::number(++counter);
        files.perYear = vartash::testing::openSchemaFile(path("year"), QStringLiteral("over_databases_year_") + suffix,
                                                         db::DatabaseRole::PerYear);
        files.contracts = vartash::testing::openSchemaFile(
            path("contracts"), QStringLiteral("over_databases_contracts_") + suffix, db::DatabaseRole::Contracts);
        for (const QSqlDatabase &d : {files.perYear, files.contracts}) {
            ASSERT_TRUE(d.isOpen());
            // Another workstation's lock is waited for briefly, so that a refusal comes quickly.
            ASSERT_TRUE(QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = 20")));
        }
        const QString project = QStringLiteral("12"), plan = QStringLiteral("7"), source = QStringLiteral("1");
        for (const int code : {1, 2})
            insert(files.perYear, "Manb", {{"Cod", code}, {"Manb", QStringLiteral("منبع %1").arg(code)}});
        for (const char *code : {"7", "8"}) insert(files.perYear, "Tarh", {{"tarh", code}, {"Nam", "طرح"}});
        insert(files.perYear, "list_proje",
               {{"cod_proje", project}, {"onvan_proje", "پروژه تازه"}, {"tarh", plan}, {"shahrstan", "شهر الف"}});
        insert(files.perYear, "sabt_takhsis", {{"barname", plan}, {"cod_manb", source}, {"jam_atabr", 100}});
        insert(files.perYear, "atbar_ablagi",
               {{"proje", project},
                {"onvan_proje", "پروژه"},
                {"barname", plan},
                {"cod_manb", source},
                {"onvan_manb", "منبع 1"},
                {"jam_atabr", 100}});
        insert(files.perYear, "zir_form_sabt_hazina",
               {{"proje", project},
                {"onvan_proje", "پروژه"},
                {"barname", plan},
                {"manb", source},
                {"gharardad", "1402-07"},
                {"tarikh", "05/02/01"},
                {"cod", 2},
                {"mablag", 10}});
        insert(files.contracts, "gharardadha",
               {{"garardad", "1402-07"},
                {"proje", project},
                {"onvan_proje", "پروژه"},
                {"barname", plan},
                {"manb", source},
                {"chek", 1}});
    }
    void close() {
        for (QSqlDatabase *d : {&files.perYear, &files.contracts}) {
            const QString name = d->connectionName();
            if (name.isEmpty()) continue;
            d->close();
            *d = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    }
    void insert(const QSqlDatabase &d, const char *table, const QList<QPair<QString, QVariant>> &values) {
        QString error;
        ASSERT_GE(db::insertRow(d, QLatin1String(table), values, &error), 0) << table << ": " << error.toStdString();
    }
    QString path(const QString &name) const { return dir->filePath(name + QStringLiteral(".sqlite")); }
    // Each file's SHA-256 by its name.
    std::map<std::string, std::string> hashes() const {
        return {{"year", fileHash(path(QStringLiteral("year")))},
                {"contracts", fileHash(path(QStringLiteral("contracts")))}};
    }

    db::WriteRetryPolicy saved;
    std::unique_ptr<QTemporaryDir> dir;
    Files files;
};

TEST_F(WritesOverDatabases, EachFileHeldInTurnRefusesTheRunWithEveryFileAsItWas) {
    for (const RunOverDatabases &run : runsOverDatabases()) {
        for (const QString &held : run.writes) {
            SCOPED_TRACE(std::string(run.name) + ", " + held.toStdString() + " held");
            openFilled();
            const auto before = hashes();
            QString refused;
            {
                vartash::testing::WriteLockHolder other(path(held), 10s);
                ASSERT_TRUE(other.held());
                refused = run.run(files);
            }
            EXPECT_EQ(refused, db::databaseBusyText());
            EXPECT_EQ(hashes(), before) << refused.toStdString();
        }
        SCOPED_TRACE(std::string(run.name) + ", nothing held");
        openFilled();
        const auto before = hashes();
        EXPECT_EQ(run.run(files), QString());
        const auto after = hashes();
        for (const QString &file : run.writes)
            EXPECT_NE(after.at(file.toStdString()), before.at(file.toStdString()))
                << file.toStdString() << " was not written";
    }
}

TEST(WritesOverDatabasesFiles, EveryRunThatWritesSeveralDatabasesHasItsCase) {
    QSet<QString> covered;
    for (const RunOverDatabases &run : runsOverDatabases())
        for (const QString &file : run.files) covered.insert(file);
    const QStringList found = filesWritingSeveralDatabases();
    EXPECT_GE(found.size(), 4) << "the sources were not found under " VARTASH_SOURCE_DIR;
    for (const QString &file : found)
        EXPECT_TRUE(covered.contains(file)) << file.toStdString() << " writes several databases and is run by no case";
    for (const QString &file : std::as_const(covered))
        EXPECT_TRUE(found.contains(file)) << file.toStdString() << " no longer writes several databases";
}
