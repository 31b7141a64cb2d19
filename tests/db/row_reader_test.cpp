// Rows read straight from SQLite hold the values QSqlQuery gives for the same statement and binds, whatever the
// stored type and the connection's precision policy; failures come back as the driver names them.
#include "db/row_reader.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace vartash::db;
using namespace Qt::StringLiterals;

namespace {

class RowReading : public ::testing::Test {
protected:
    void SetUp() override {
        m_name = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(u":memory:"_s);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"CREATE TABLE t (ID INTEGER PRIMARY KEY, v)"_s));
        // Every storage class, at its edges: whole numbers to 64 bits, fractions, Persian and empty text, null, bytes.
        const QVariantList values = {qint64(0),
                                     qint64(-7),
                                     std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<qint64>::min(),
                                     12.5,
                                     -0.25,
                                     1e300,
                                     u"۲۰۰"_s,
                                     u"1,000"_s,
                                     QString(u""_s),
                                     QVariant(),
                                     QByteArray("a\0b", 3)};
        for (const QVariant &v : values) {
            q.prepare(u"INSERT INTO t (v) VALUES (?)"_s);
            q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
    }

    void TearDown() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Each row's columns as QSqlQuery reads them.
    QList<QVariantList> throughQuery(const QString &sql, const QVariantList &binds) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &b : binds) q.addBindValue(b);
        EXPECT_TRUE(q.exec());
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < 3; ++i) row << q.value(i);
            rows << row;
        }
        return rows;
    }

    // The same through the reader; integer() agrees with value().toLongLong() on every column.
    QList<QVariantList> throughReader(const QString &sql, const QVariantList &binds) {
        RowReader reader(db);
        QString error;
        EXPECT_TRUE(reader.exec(sql, binds, &error)) << error.toStdString();
        QList<QVariantList> rows;
        while (reader.next()) {
            QVariantList row;
            for (int i = 0; i < 3; ++i) {
                row << reader.value(i);
                EXPECT_EQ(reader.integer(i), reader.value(i).toLongLong()) << sql.toStdString();
            }
            rows << row;
        }
        EXPECT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
        return rows;
    }

    static void expectSame(const QList<QVariantList> &expected, const QList<QVariantList> &read, const char *what) {
        ASSERT_EQ(expected.size(), read.size()) << what;
        for (qsizetype r = 0; r < expected.size(); ++r)
            for (qsizetype c = 0; c < expected[r].size(); ++c) {
                const QVariant &a = expected[r][c], &b = read[r][c];
                EXPECT_EQ(a.typeId(), b.typeId()) << what << " row " << r << " column " << c;
                EXPECT_EQ(a.isNull(), b.isNull()) << what << " row " << r << " column " << c;
                EXPECT_EQ(a, b) << what << " row " << r << " column " << c << " " << a.toString().toStdString() << " / "
                                << b.toString().toStdString();
            }
    }

    QSqlDatabase db;

private:
    QString m_name;
};

} // namespace

TEST_F(RowReading, ValuesAsQSqlQueryGivesThemUnderEveryPrecisionPolicy) {
    ASSERT_TRUE(RowReader::readsDirectly(db)) << "the driver's SQLite is out of reach: every read goes through Qt";
    const QString sql = u"SELECT ID, v, typeof(v) FROM t ORDER BY ID"_s;
    for (const QSql::NumericalPrecisionPolicy policy :
         {QSql::LowPrecisionDouble, QSql::HighPrecision, QSql::LowPrecisionInt64, QSql::LowPrecisionInt32}) {
        db.setNumericalPrecisionPolicy(policy);
        const auto expected = throughQuery(sql, {});
        ASSERT_EQ(expected.size(), 12);
        expectSame(expected, throughReader(sql, {}), "directly");
        const RowReader::ThroughQtOnly qtOnly;
        EXPECT_FALSE(RowReader::readsDirectly(db));
        expectSame(expected, throughReader(sql, {}), "through Qt");
    }
}

TEST_F(RowReading, BoundValuesAsTheDriverBindsThem) {
    const QVariantList binds = {5,
                                true,
                                uint(7),
                                qint64(1) << 40,
                                2.5,
                                u"سلام"_s,
                                QString(),
                                QVariant(),
                                QByteArray("xy"),
                                QByteArray(),
                                QDateTime(QDate(2026, 12, 15), QTime(10, 30)),
                                QDateTime(),
                                QTime(8, 5, 3),
                                QVariant(float(1.5)),
                                QVariant(short(3))};
    const QString sql = u"SELECT x, typeof(x), length(x) FROM (SELECT ? AS x)"_s;
    for (const QVariant &b : binds) {
        const std::string what = b.typeName() ? b.typeName() : "invalid";
        expectSame(throughQuery(sql, {b}), throughReader(sql, {b}), what.c_str());
    }
}

TEST_F(RowReading, FailuresAreReportedNotTakenForTheEnd) {
    for (const bool direct : {true, false}) {
        std::optional<RowReader::ThroughQtOnly> qtOnly;
        if (!direct) qtOnly.emplace();
        const char *how = direct ? "directly" : "through Qt";
        QString error;
        RowReader bad(db);
        EXPECT_FALSE(bad.exec(u"SELECT x FROM nowhere"_s, {}, &error)) << how;
        EXPECT_TRUE(error.contains(u"nowhere"_s)) << how << " " << error.toStdString();
        error.clear();
        EXPECT_FALSE(bad.exec(u"SELECT ?"_s, {}, &error)) << how;
        EXPECT_FALSE(error.isEmpty()) << how;
        // A sum past 64 bits fails while stepping (Qt steps to the first row when it runs the statement): no row
        // comes back without the failure, which the engine looks for.
        RowReader overflow(db);
        error.clear();
        if (overflow.exec(u"SELECT SUM(x) FROM (SELECT v AS x FROM t WHERE ID = 3 UNION ALL SELECT 1)"_s, {}, &error)) {
            EXPECT_FALSE(overflow.next()) << how;
            error = overflow.error();
        }
        EXPECT_TRUE(error.contains(u"integer overflow"_s)) << how << " " << error.toStdString();
    }
}
