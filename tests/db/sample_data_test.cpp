#include "db_fixture.h"

#include "common/amount.h"
#include "db/condition.h"
#include "db/sample_data.h"

#include <QSqlQuery>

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
    QList<qint64> before;
    for (const QString &t : tables) {
        before << tableRowCount(perYear, t);
        EXPECT_GT(before.last(), 0) << t.toStdString();
    }
    EXPECT_EQ(tableRowCount(perYear, QStringLiteral("Fosol")), 10);
    const qint64 contracts = tableRowCount(connections->contracts(), QStringLiteral("gharardadha"));
    EXPECT_GT(contracts, 0);
    EXPECT_EQ(tableRowCount(connections->tracking(), QStringLiteral("monitor")), 3);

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
        for (int slot = 1; slot <= 10; ++slot)
            sum += vartash::amountFromVariant(q.value(QStringLiteral("atbar%1").arg(slot)));
        EXPECT_EQ(vartash::amountFromVariant(q.value(QStringLiteral("jam_atabr"))), sum);
    }
    // Expense lines carry the plan and county of their project credit row.
    QSqlQuery lines(perYear);
    ASSERT_TRUE(lines.exec(QStringLiteral("SELECT COUNT(*) FROM zir_form_sabt_hazina z JOIN atbar_ablagi a "
                                          "ON a.proje = z.proje AND a.cod_manb = z.manb AND a.barname = z.barname "
                                          "AND a.shahrstan = z.giranda")));
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.value(0).toLongLong(), tableRowCount(perYear, QStringLiteral("zir_form_sabt_hazina")));
}
