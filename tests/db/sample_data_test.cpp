/*
 * Loads the sample data into an embedded installation and checks that the rows agree with one
 * another. Every test calls loadSampleData first and then reads back with plain SQL, from
 * `perYear` for the credits, expense lines and cover sheets, and from the contracts and tracking
 * connections for the rest. The tests look in turn at repeated loading and sums, at the stamp
 * columns and contract references, and at codes with their titles. References between expense
 * lines and contracts are matched in memory, because the two sit behind different connections.
 */
#include "db_fixture.h"

#include "common/amount.h"
#include "db/condition.h"
#include "db/sample_data.h"
#include "db/schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QTime>

using namespace vartash::db;

TEST_F(EmbeddedInstallation, SampleDataLoadsOnceAndHangsTogether) {
    QString error;
    ASSERT_TRUE(loadSampleData(*connections, &error)) << error.toStdString();
    const QStringList tables = {QStringLiteral("Fosol"),
                                QStringLiteral("Manb"),
                                QStringLiteral("Tarh"),
                                QStringLiteral("list_proje"),
                                QStringLiteral("atbar_ablagi"),
                                QStringLiteral("sabt_takhsis"),
                                QStringLiteral("zir_form_sabt_hazina"),
                                QStringLiteral("payam"),
                                QStringLiteral("rokesh_peymani"),
                                QStringLiteral("rokesh_movaghat"),
                                QStringLiteral("rokesh_amani")};
    // Counts are appended in the order of `tables`, so before[i] belongs to tables[i] when the
    // second load is compared.
    QList<qint64> before;
    for (const QString &t : tables) {
        before << tableRowCount(perYear, t);
        EXPECT_GT(before.last(), 0) << t.toStdString();
    }
    EXPECT_EQ(tableRowCount(perYear, QStringLiteral("Fosol")), 10);
    const qint64 contracts = tableRowCount(connections->contracts(), QStringLiteral("gharardadha"));
    EXPECT_GT(contracts, 0);
    EXPECT_EQ(tableRowCount(connections->tracking(), QStringLiteral("monitor")), 3);

    // A repeated load has to succeed without inserting anything: if it added its rows again, Fosol
    // would go from 10 to 20.
    ASSERT_TRUE(loadSampleData(*connections, &error)) << error.toStdString();
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(tableRowCount(perYear, tables[i]), before[i]) << tables[i].toStdString();
    EXPECT_EQ(tableRowCount(connections->contracts(), QStringLiteral("gharardadha")), contracts);
    EXPECT_EQ(tableRowCount(connections->tracking(), QStringLiteral("monitor")), 3);

    // Every project credit row's credit total is the sum of its chapter credits.
    QSqlQuery q(perYear);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM atbar_ablagi")));
    while (q.next()) {
        qint64 sum = 0;
        // The column names are built from the slot number, atbar1 to atbar10, while the total is
        // spelled jam_atabr. The names must match the table's own spelling, since value() gives an
        // invalid variant for an unknown name instead of failing the query.
        for (int slot = 1; slot <= 10; ++slot)
            sum += vartash::amountFromVariant(q.value(QStringLiteral("atbar%1").arg(slot)));
        EXPECT_EQ(vartash::amountFromVariant(q.value(QStringLiteral("jam_atabr"))), sum);
    }
    // Expense lines carry the plan and county of their project credit row.
    QSqlQuery lines(perYear);
    // The join runs over four columns, with the line's `giranda` matched to the credit row's
    // `shahrstan`. A line without a credit row lowers the count, and one that matches two rows
    // raises it by one, so equality with the table's row count catches either slip.
    ASSERT_TRUE(lines.exec(QStringLiteral("SELECT COUNT(*) FROM zir_form_sabt_hazina z JOIN atbar_ablagi a "
                                          "ON a.proje = z.proje AND a.cod_manb = z.manb AND a.barname = z.barname "
                                          "AND a.shahrstan = z.giranda")));
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.value(0).toLongLong(), tableRowCount(perYear, QStringLiteral("zir_form_sabt_hazina")));
}

TEST_F(EmbeddedInstallation, SampleRowsAreStampedAsNewRowsAndLinesCarryTheirContractsParties) {
    QString error;
    ASSERT_TRUE(loadSampleData(*connections, &error)) << error.toStdString();
    const QString administrator = QStringLiteral("مدير سيستم");
    // The lambda runs at once, and a `sal` of 88 gives 88/01/15. If the year cannot be read, the
    // result is /01/15 and the date comparisons fail.
    const QString dateOfDay = [this] {
        QSqlQuery year(perYear);
        return year.exec(QStringLiteral("SELECT sal FROM masolin")) && year.next() ? year.value(0).toString()
                                                                                   : QString();
    }() + QStringLiteral("/01/15");
    int stampedTables = 0;
    for (const auto &[role, db] :
         {std::pair{DatabaseRole::PerYear, perYear}, std::pair{DatabaseRole::Contracts, connections->contracts()}}) {
        // Walking the schema's own table list brings a newly defined table under this check as
        // soon as it has both stamp columns.
        for (const Table *table : tablesOf(role)) {
            if (!table->column(QStringLiteral("user_sabt")) || !table->column(QStringLiteral("time_sabt"))) continue;
            QSqlQuery rows(db);
            ASSERT_TRUE(rows.exec(QStringLiteral("SELECT * FROM ") + quoteIdentifier(db, table->name)));
            bool any = false;
            while (rows.next()) {
                const QString name = table->name + QStringLiteral(" row ") + rows.value(0).toString();
                EXPECT_EQ(rows.value(QStringLiteral("user_sabt")).toString(), administrator) << name.toStdString();
                // fromString gives an invalid time for empty or differently formatted text, so the
                // format is checked and not the hour.
                EXPECT_TRUE(
                    QTime::fromString(rows.value(QStringLiteral("time_sabt")).toString(), QStringLiteral("HH:mm:ss"))
                        .isValid())
                    << name.toStdString();
                // The date column is spelled in two ways across the tables. The value is trimmed
                // because a fixed-width column can pad the eight characters of the date with
                // blanks.
                const QString dateColumn = table->column(QStringLiteral("date_sabt")) ? QStringLiteral("date_sabt")
                                                                                      : QStringLiteral("data_sabt");
                EXPECT_EQ(rows.value(dateColumn).toString().trimmed(), dateOfDay) << name.toStdString();
                any = true;
            }
            stampedTables += any;
        }
    }
    // Only tables with at least one row were counted, so this floor keeps the loops above from
    // passing on empty tables.
    EXPECT_GE(stampedTables, 20);

    // A line with a contract carries that contract's code within the project, company and contractor.
    QHash<QString, QStringList> parties;
    QSqlQuery contracts(connections->contracts());
    ASSERT_TRUE(
        contracts.exec(QStringLiteral("SELECT garardad, k_g, onvan_sharkat, onvan_paymankar FROM gharardadha")));
    // The three values are stored in the order k_g, company, contractor, which must stay the order
    // of columns 1 to 3 in the query on the lines.
    while (contracts.next())
        parties.insert(contracts.value(0).toString(),
                       {contracts.value(1).toString(), contracts.value(2).toString(), contracts.value(3).toString()});
    QSqlQuery lines(perYear);
    // The comparison with an empty string also drops NULL contracts, since NULL <> '' is not true
    // in SQL.
    ASSERT_TRUE(lines.exec(QStringLiteral("SELECT gharardad, k_g, sherkat, peymankar, havala, noe_sorat_vaziyat "
                                          "FROM zir_form_sabt_hazina WHERE gharardad <> ''")));
    int withContract = 0, withStatement = 0;
    while (lines.next()) {
        const QString contract = lines.value(0).toString();
        ASSERT_TRUE(parties.contains(contract)) << contract.toStdString();
        EXPECT_EQ((QStringList{lines.value(1).toString(), lines.value(2).toString(), lines.value(3).toString()}),
                  parties.value(contract))
            << contract.toStdString();
        ++withContract;
        withStatement += !lines.value(5).toString().isEmpty();
    }
    EXPECT_GE(withContract, 4);
    EXPECT_GE(withStatement, 1) << "a line that reaches its remittance's contractual cover sheet";
}

// A code the windows show beside its title (copied together from a contract or a credit row) has its title in every
// sample row: a window opened on it, or a sheet started from it, never shows a code with an empty title.
TEST_F(EmbeddedInstallation, EverySampleCodeStandsWithItsTitle) {
    QString error;
    ASSERT_TRUE(loadSampleData(*connections, &error)) << error.toStdString();
    const struct {
        QSqlDatabase db;
        const char *table, *code, *title;
    } pairs[] = {
        {connections->contracts(), "gharardadha", "barname", "onvan_barname"},
        {connections->contracts(), "gharardadha", "proje", "onvan_proje"},
        {connections->contracts(), "gharardadha", "manb", "onvan_manb"},
        {perYear, "atbar_ablagi", "barname", "onvan_barname"},
        {perYear, "atbar_ablagi", "proje", "onvan_proje"},
        {perYear, "atbar_ablagi", "cod_manb", "onvan_manb"},
        {perYear, "rokesh_peymani", "tarh", "onvan_tarh"},
        {perYear, "rokesh_peymani", "proje", "onvan_proje"},
        {perYear, "rokesh_movaghat", "tarh", "onvan_tarh"},
        {perYear, "rokesh_amani", "tarh", "onvan_tarh"},
        {perYear, "rokesh_amani", "manb", "onvan_manb"},
    };
    for (const auto &p : pairs) {
        QSqlQuery q(p.db);
        // COALESCE makes NULL and empty text count alike as missing, and rows without a code are
        // left out. The names go in as SQL text because placeholders can bind only values.
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(%2, '') <> '' AND COALESCE(%3, '') = ''")
                       .arg(QLatin1String(p.table), QLatin1String(p.code), QLatin1String(p.title))));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 0) << p.table << "." << p.code << " without " << p.title;
    }
}
