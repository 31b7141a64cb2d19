// The self-running list windows, shown headless as the main window shows them: each reads the database its named
// year maps to, prints that year's label, lists and closes; an unreachable year database is reported as it opens.
#include "contracts_fixture.h"

#include "contracts/contract_texts.h"
#include "contracts/final_contract/final_contract_texts.h"
#include "contracts/final_contract/final_contract_window.h"
#include "db/connections.h"
#include "db/settings.h"
#include "report/report_template.h"
#include "waits.h"

#include <QProgressBar>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimer>

namespace contracts_test {

namespace {

// The driver of a server that cannot be reached: every opening fails with the message FreeTDS gives.
class RefusingDriver : public QSqlDriver {
public:
    bool hasFeature(DriverFeature) const override { return false; }
    // Both the error text and the open-error flag are set, so QSqlDatabase::open returns false and
    // lastError carries the message that the unreachable-year test looks for.
    bool open(const QString &, const QString &, const QString &, const QString &, int, const QString &) override {
        setLastError(
            QSqlError(u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist"_s, {},
                      QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    void close() override {}
    QSqlResult *createResult() const override { return nullptr; }
};

// What one preview call received. The number of these in the list is therefore the number of
// prints, and an empty year means the window passed no year parameter or a blank one.
struct PrintedList {
    QString title;
    QString year;
    QStringList numbers;
    QStringList amounts; // `t1` of each line
};

class FinalContractWindows : public ContractsDb {
protected:
    void SetUp() override {
        ContractsDb::SetUp();
        // Each earlier year gets its own file and a connection name derived from the fixture's
        // year name, so it cannot collide with the connection of the year in use.
        for (const QString &y : {u"88"_s, u"87"_s})
            earlier.insert(y, vartash::testing::openSchemaFile(dir.filePath(y + u".sqlite"_s), yearName + y,
                                                               db::DatabaseRole::PerYear));
    }
    // The order matters. The windows go first because their callbacks hand out these connections;
    // then the QSqlDatabase copies are closed and dropped, since Qt warns and breaks remaining
    // handles when a connection is removed while copies live. Removing the refused name does
    // nothing if no test asked for it.
    void TearDown() override {
        registry.reset();
        for (QSqlDatabase &d : earlier) d.close();
        earlier.clear();
        for (const QString &y : {u"88"_s, u"87"_s}) QSqlDatabase::removeDatabase(yearName + y);
        QSqlDatabase::removeDatabase(yearName + u"refused"_s);
        ContractsDb::TearDown();
    }

    // Registers the list windows against the test's databases. Without a session, every database
    // comes from the override; with one, only the earlier years are left to the session. The
    // session is kept as a bare pointer, so it must outlive the registered windows.
    void registerLists(std::function<QString(const QString &, const QString &)> yearMap = {},
                       db::Connections *session = nullptr) {
        contracts::ContractListContext c;
        if (session) c.connections = [session] { return session; };
        const ui::DatabaseOverride own = ui::ownDatabases([this] { return year; }, [this] { return contracts; });
        // Without a session the earlier years are the test's files, and any other year is a server that refuses.
        c.databaseOverride = [this, own, session](db::DatabaseRole role,
                                                  const QString &y) -> std::optional<QSqlDatabase> {
            // Roles other than an earlier year get the fixture's own databases, with or without a
            // session.
            if (role != db::DatabaseRole::EarlierYear) return own(role, y);
            // No value here means no override, which lets the session open the year through its
            // own settings.
            if (session) return std::nullopt;
            if (earlier.contains(y)) return earlier.value(y);
            return refusingServer();
        };
        // The windows of the year in use print this fiscal year, hence the label with 05 in the
        // expected cases.
        c.facts = [] {
            ui::SessionFacts facts;
            facts.fiscalYear = u"05"_s;
            return facts;
        };
        c.yearMap = std::move(yearMap);
        // Stands in for the preview dialog: it records the year, the contract numbers and the t1
        // amounts, and shows nothing. A missing rows dataset gives an entry with empty lists
        // instead of a crash.
        c.preview = [this](const report::ReportTemplate &, const report::ReportData &data, QWidget *) {
            PrintedList p;
            p.year = data.parameters.value(u"year"_s).toString();
            const report::ReportDataset *rows = data.dataset(u"rows"_s);
            for (int i = 0; rows && i < rows->rowCount(); ++i) {
                p.numbers << rows->value(i, u"garardad"_s).toString();
                p.amounts << rows->value(i, u"t1"_s).toString();
            }
            printed << p;
        };
        contracts::registerFinalContractWindows(*registry, c);
    }

    // Shows a window as the main window does and waits until it has closed itself.
    QWidget *showAndWait(const QString &name) {
        QWidget *w = registry->window(name);
        // The window is fetched before it is opened so that its timer can be cut to zero first;
        // the run then starts on the next pass of the event loop instead of after the window's own
        // delay.
        w->findChild<QTimer *>(u"Timer1"_s)->setInterval(0);
        registry->open(name);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, vartash::testing::kFaultBoundMs))
            << name.toStdString();
        return w;
    }

    void yearLine(const QSqlDatabase &db, const QString &number, double code, qint64 amount) {
        QString error;
        EXPECT_GT(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"gharardad"_s, number}, {u"cod"_s, code}, {u"mablag"_s, amount}}, &error),
                  0)
            << error.toStdString();
    }

    // The connection is created once and reused, because adding the same name again would replace
    // the one already handed out. Passing false to database() skips Qt's implicit open; the
    // explicit open below fails and leaves the driver's message in lastError.
    QSqlDatabase refusingServer() const {
        const QString name = yearName + u"refused"_s;
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(new RefusingDriver, name);
        db.open();
        return db;
    }

    // Keyed by two-digit year. A year absent from this map is answered by the refusing server.
    QMap<QString, QSqlDatabase> earlier;
    QList<PrintedList> printed;
};

} // namespace

TEST_F(FinalContractWindows, EachWindowReadsItsYearsDatabaseAndPrintsThatYear) {
    // The K contracts differ only in their contract year and carry no status, so they stay out of
    // the two status lists. M1 and M2 have a status but no payment lines, so they appear only
    // there.
    const qint64 k7 = contract({{u"garardad"_s, u"K7"_s}, {u"t_garardad"_s, u"87/05/05"_s}});
    contract({{u"garardad"_s, u"K8"_s}, {u"t_garardad"_s, u"88/05/05"_s}});
    contract({{u"garardad"_s, u"K9"_s}, {u"t_garardad"_s, u"89/05/05"_s}});
    contract({{u"garardad"_s, u"M1"_s},
              {u"t_garardad"_s, u"80/01/01"_s},
              {u"onvan_vazeyat_proje"_s, contracts::texts::kStatusProvisional}});
    contract({{u"garardad"_s, u"M2"_s},
              {u"t_garardad"_s, u"80/01/01"_s},
              {u"onvan_vazeyat_proje"_s, contracts::texts::kStatusFinal}});
    // Each database pays every contract its own marker amount, under a final-statement code and code 12.
    const QList<QPair<QSqlDatabase, qint64>> databases = {{year, 5}, {earlier[u"88"_s], 88}, {earlier[u"87"_s], 87}};
    // The amount tells which database was read: 88 can only come from the 88 file. Each code gets
    // its own line, so a total that took in both would show 176 instead of 88.
    for (const auto &[db, amount] : databases)
        for (const QString &n : {u"K7"_s, u"K8"_s, u"K9"_s}) {
            yearLine(db, n, 2, amount);
            yearLine(db, n, 12, amount);
        }
    registerLists();

    struct Case {
        QString window;
        QString year;
        QStringList numbers;
        QString amount;
        QString k7Total = {}; // `t1` of K7 afterwards, when the case checks it
    };
    // The order is part of the test, since the runs store t1 in the same contract rows. K7 holds
    // 88, then 87, then 5 after TForm118; the next two windows do not list it, and TForm126 sets
    // it to 87 again.
    const QList<Case> cases = {
        {u"TForm117"_s, u""_s, {u"M1"_s}, u""_s},
        {u"TForm121"_s, u""_s, {u"M2"_s}, u""_s},
        {u"TForm119"_s, u"سال 88"_s, {u"K7"_s, u"K8"_s, u"K9"_s}, u"88"_s},
        {u"TForm120"_s, u"سال 87"_s, {u"K7"_s, u"K8"_s, u"K9"_s}, u"87"_s},
        // Run after the earlier years, the year in use decides what the rows hold.
        {u"TForm118"_s, u"سال 05"_s, {u"K7"_s, u"K8"_s, u"K9"_s}, u"5"_s, u"5"_s},
        {u"TForm124"_s, u"سال 05"_s, {u"K9"_s}, u"5"_s},
        {u"TForm125"_s, u"سال 88"_s, {u"K8"_s}, u"88"_s},
        {u"TForm126"_s, u"سال 87"_s, {u"K7"_s}, u"87"_s, u"87"_s},
    };
    for (const Case &c : cases) {
        printed.clear();
        QWidget *w = showAndWait(c.window);
        EXPECT_EQ(w->windowTitle(), contracts::texts::kWaitCaption);
        ASSERT_EQ(printed.size(), 1) << c.window.toStdString();
        EXPECT_EQ(printed[0].year, c.year) << c.window.toStdString();
        EXPECT_EQ(printed[0].numbers, c.numbers) << c.window.toStdString();
        // The status lists have no amount to compare, so their cases leave it blank and skip this
        // check.
        if (!c.amount.isEmpty()) {
            EXPECT_EQ(printed[0].amounts.value(0), c.amount) << c.window.toStdString();
        }
        if (!c.k7Total.isEmpty()) {
            EXPECT_EQ(stored(k7, u"t1"_s).toString(), c.k7Total) << c.window.toStdString();
        }
    }
}

TEST_F(FinalContractWindows, TheSessionOpensTheEarlierYearTheInstallationMapsANamedYearTo) {
    contract({{u"garardad"_s, u"K7"_s}, {u"t_garardad"_s, u"87/05/05"_s}});
    contract({{u"garardad"_s, u"K8"_s}, {u"t_garardad"_s, u"88/05/05"_s}});
    QTemporaryDir home;
    db::InstallationSettings settings(home.path());
    // Only 87 is redirected. TForm126 must therefore print 86 as both label and amount, while
    // TForm119 still reads 88 unmapped.
    settings.setValue(u"YearDatabases/87"_s, u"86"_s); // this office keeps its year 87 in the catalog of 86
    // SQLite creates a missing file but not a missing folder, so the data folder has to exist
    // before the files are opened.
    QDir().mkpath(settings.dataFolder());
    for (const auto &[catalogYear, amount] : QList<QPair<QString, qint64>>{{u"88"_s, 88}, {u"86"_s, 86}}) {
        const QString name = u"earlier_file_"_s + catalogYear;
        {
            // The file is placed under the catalog name the settings give, where the session will
            // look for it. The inner block ends the handle's life before removeDatabase, and the
            // session then opens the file through a connection of its own.
            QSqlDatabase file = vartash::testing::openSchemaFile(
                QDir(settings.dataFolder()).filePath(settings.earlierYearCatalog(catalogYear) + u".sqlite"_s), name,
                db::DatabaseRole::PerYear);
            for (const QString &n : {u"K7"_s, u"K8"_s}) {
                yearLine(file, n, 2, amount);
                yearLine(file, n, 12, amount);
            }
            file.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    db::Connections session(nullptr, settings, QString(), u"finals_session"_s);
    registerLists({}, &session);
    for (const auto &[window, label, amount] : QList<std::tuple<QString, QString, QString>>{
             {u"TForm119"_s, u"سال 88"_s, u"88"_s}, {u"TForm126"_s, u"سال 86"_s, u"86"_s}}) {
        printed.clear();
        showAndWait(window);
        ASSERT_EQ(printed.size(), 1) << window.toStdString();
        EXPECT_EQ(printed[0].year, label);
        EXPECT_EQ(printed[0].amounts.value(0), amount) << window.toStdString();
    }
    registry.reset(); // the windows go before the session's connections
}

TEST_F(FinalContractWindows, UnreachableYearDatabaseShowsTheDriversMessageAndWritesNothing) {
    const qint64 id = contract({{u"garardad"_s, u"K8"_s}, {u"t_garardad"_s, u"88/05/05"_s}, {u"t"_s, u"x"_s}});
    // K8 has a payable line in the year in use, so a run that fell back to that database would
    // list it, print and change its mark.
    yearLine(year, u"K8"_s, 2, 5);
    // The office points "88" at a year whose server is down.
    registerLists([](const QString &named, const QString &fallback) { return named == u"88"_s ? u"86"_s : fallback; });
    ui::testing::ModalCatcher catcher;
    // Both windows read year 88, so each must report once, and showAndWait also checks that they
    // still close after the failure.
    for (const QString &window : {u"TForm119"_s, u"TForm125"_s}) showAndWait(window);
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_EQ(catcher.texts().size(), 2);
    for (const QString &text : catcher.texts()) EXPECT_TRUE(text.contains(u"Adaptive Server is unavailable"_s));
    // The mark set at the start is still there, so the failed opening came before any change to
    // the contract rows.
    EXPECT_EQ(stored(id, u"t"_s).toString(), u"x"_s);
}

TEST_F(FinalContractWindows, DatabaseErrorDuringTheRunIsShownAndNothingPrints) {
    contract({{u"garardad"_s, u"K9"_s}, {u"t_garardad"_s, u"89/05/05"_s}});
    // TForm124 reads the year in use, so dropping the table there lets the database open normally
    // and makes the run itself fail.
    QSqlQuery(year).exec(u"DROP TABLE zir_form_sabt_hazina"_s);
    registerLists();
    ui::testing::ModalCatcher catcher;
    showAndWait(u"TForm124"_s);
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_EQ(catcher.texts().size(), 1);
    // The message must name the missing table, which shows that the database's own error text
    // reaches the user.
    EXPECT_TRUE(catcher.texts()[0].contains(u"zir_form_sabt_hazina"_s)) << catcher.texts()[0].toStdString();
}

} // namespace contracts_test
