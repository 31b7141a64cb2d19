// Rows read straight from SQLite hold the values QSqlQuery gives for the same statement and binds, whatever the
// stored type and the connection's precision policy; failures come back as the driver names them. Rows are read
// straight only where the driver runs the program's own SQLite: with a second SQLite loaded beside the plugin's,
// they come through Qt with the same figures.
#include "db/row_reader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <optional>
#include <sqlite3.h>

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

// Why rows of this connection cannot be read straight from SQLite whatever the reader does: the driver's plugin has
// no SQLite among its dependencies (it keeps one to itself), a second SQLite is loaded ahead of the plugin's (one
// preloaded, say: the process's global scope then gives another copy than the plugin's dependencies, and the
// plugin's calls may go to either), or the library is not the version the program was built against. Empty where
// they can.
QString whyNotDirect(const QSqlDatabase &db) {
    Dl_info info{};
    if (!dladdr(static_cast<const void *>(db.driver()->metaObject()), &info) || !info.dli_fname)
        return u"the driver is in no shared library"_s;
    void *plugin = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    void *open = plugin ? dlsym(plugin, "sqlite3_open_v2") : nullptr;
    Dl_info openInfo{};
    const bool ownCopy = !open || (dladdr(open, &openInfo) && openInfo.dli_fbase == info.dli_fbase);
    if (plugin) dlclose(plugin);
    if (ownCopy) return u"the driver keeps its SQLite to itself"_s;
    if (dlsym(RTLD_DEFAULT, "sqlite3_open_v2") != open)
        return u"a second SQLite is loaded ahead of the one the driver depends on"_s;
    if (sqlite3_libversion_number() != SQLITE_VERSION_NUMBER) return u"SQLite is not the version built against"_s;
    return QString();
}

// The money column of a few expense lines, to 64 bits, and their sum read through the reader.
qint64 readAmounts(const QSqlDatabase &db, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(u"CREATE TABLE lines (ID INTEGER PRIMARY KEY, amount INTEGER)"_s)) return 0;
    for (const qint64 amount : {qint64(1) << 53, qint64(999'999'999'999), qint64(-250'000), qint64(7)}) {
        q.prepare(u"INSERT INTO lines (amount) VALUES (?)"_s);
        q.addBindValue(amount);
        if (!q.exec()) return 0;
    }
    RowReader reader(db);
    qint64 total = 0;
    if (!reader.exec(u"SELECT ID, amount FROM lines WHERE amount <> ? ORDER BY ID"_s, {0}, error)) return 0;
    while (reader.next()) total += reader.integer(1);
    if (!reader.error().isEmpty()) *error = reader.error();
    return total;
}

constexpr qint64 kAmountsTotal = (qint64(1) << 53) + 999'999'999'999 - 250'000 + 7;

// The SQLite the program calls, by the name the loader found it under (its SONAME for a library the program depends
// on, the path given for one preloaded).
QString linkedSqliteFile() {
    Dl_info info{};
    return dladdr(reinterpret_cast<void *>(&sqlite3_libversion_number), &info) && info.dli_fname
               ? QFile::decodeName(info.dli_fname)
               : QString();
}

// The SONAME a 64-bit shared library gives itself (a preloaded copy keeps the original's under another file name):
// the string of its dynamic section's DT_SONAME entry, in the string table that section links to. "" for none.
QByteArray sonameOf(const QByteArray &elf) {
    const auto fits = [&](quint64 at, quint64 size) { return at <= quint64(elf.size()) && size <= elf.size() - at; };
    if (!fits(0, sizeof(Elf64_Ehdr)) || !elf.startsWith(ELFMAG) || elf.at(EI_CLASS) != ELFCLASS64) return {};
    Elf64_Ehdr header;
    std::memcpy(&header, elf.constData(), sizeof header);
    const auto section = [&](quint64 index, Elf64_Shdr *out) {
        const quint64 at = header.e_shoff + index * header.e_shentsize;
        if (index >= header.e_shnum || header.e_shentsize < sizeof *out || !fits(at, sizeof *out)) return false;
        std::memcpy(out, elf.constData() + at, sizeof *out);
        return true;
    };
    Elf64_Shdr dynamic{}, strings{};
    for (quint64 i = 0; section(i, &dynamic); ++i) {
        if (dynamic.sh_type != SHT_DYNAMIC || !section(dynamic.sh_link, &strings)) continue;
        for (quint64 at = dynamic.sh_offset;
             at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size && fits(at, sizeof(Elf64_Dyn));
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, elf.constData() + at, sizeof entry);
            if (entry.d_tag == DT_SONAME && entry.d_un.d_val < strings.sh_size &&
                fits(strings.sh_offset + entry.d_un.d_val, 1))
                return QByteArray(elf.constData() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return {};
}

} // namespace

TEST_F(RowReading, readsStraightOnlyWhereTheDriverRunsTheProgramsSqlite) {
    if (const QString why = whyNotDirect(db); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    EXPECT_TRUE(RowReader::readsDirectly(db));
    QString error;
    EXPECT_EQ(readAmounts(db, &error), kAmountsTotal);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Run in a process of its own by the test below, with a second SQLite loaded ahead of the plugin's.
TEST(RowReadingBesideASecondSqlite, child) {
    const QString second = qEnvironmentVariable("VARTASH_SECOND_SQLITE");
    if (second.isEmpty()) GTEST_SKIP() << "run in a process of its own by readsThroughQtWithTheSameFigures";
    // The process's global scope gives the second copy, the plugin's own dependencies the first.
    ASSERT_EQ(QFileInfo(linkedSqliteFile()).canonicalFilePath(), QFileInfo(second).canonicalFilePath());
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(u":memory:"_s);
        ASSERT_TRUE(db.open());
        EXPECT_FALSE(RowReader::readsDirectly(db));
        QString error;
        EXPECT_EQ(readAmounts(db, &error), kAmountsTotal);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(RowReadingBesideASecondSqlite, readsThroughQtWithTheSameFigures) {
    // A copy of the program's SQLite under another SONAME, so that the loader keeps both.
    const QString linked = linkedSqliteFile();
    QFile original(linked);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << linked.toStdString();
    QByteArray bytes = original.readAll();
    const QByteArray soname = sonameOf(bytes);
    ASSERT_FALSE(soname.isEmpty()) << "no SONAME in " << linked.toStdString();
    QByteArray renamed = soname;
    renamed[renamed.size() - 1] = 'x';
    const qsizetype at = bytes.indexOf(soname + '\0');
    ASSERT_GE(at, 0) << "no SONAME " << soname.toStdString() << " in " << linked.toStdString();
    bytes.replace(at, soname.size(), renamed);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QString::fromLatin1(renamed));
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VARTASH_SECOND_SQLITE"_s, copy);
    env.insert(u"LD_PRELOAD"_s, copy);
    // A sanitizer runtime linked as a library wants to come first; the copy stays ahead of it here.
    const QString asan = env.value(u"ASAN_OPTIONS"_s);
    env.insert(u"ASAN_OPTIONS"_s, (asan.isEmpty() ? asan : asan + u':') + u"verify_asan_link_order=0"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=RowReadingBesideASecondSqlite.child"_s});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    EXPECT_FALSE(output.contains(u"SKIPPED"_s)) << output.toStdString();
}

TEST_F(RowReading, ValuesAsQSqlQueryGivesThemUnderEveryPrecisionPolicy) {
    if (const QString why = whyNotDirect(db); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(RowReader::readsDirectly(db));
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
