// Whatever writes a row, a text on its way to a column of numbers is stored as the number it reads as, Persian digits
// and the Persian decimal and thousands signs included, or refused naming the column, nothing written: a column of
// numbers never holds a text.
#include "db/condition.h"
#include "db/number_columns.h"
#include "schema_file.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace vartash;
using namespace Qt::StringLiterals;

TEST(NumberWrites, aTextForAColumnOfNumbersIsStoredAsItsNumberOrRefused) {
    QString error;
    QSqlDatabase db =
        vartash::testing::openWithTables(u"number_writes"_s, u":memory:"_s, {u"rokesh_peymani"_s}, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const struct {
        const char *column;
        const char *typed;
        const char *type; // typeof what is stored; nullptr: refused
        double stored;
    } cases[] = {
        {"darsad_pardakhti_p_p_s", "۷٫۵", "real", 7.5},
        {"darsad_pardakhti_p_p_s", "7.5", "real", 7.5},
        {"darsad_pardakhti_p_p_s", " ۱۲٬۵۰۰٫۲۵ ", "real", 12500.25},
        {"darsad_pardakhti_p_p_s", "٫۵", "real", 0.5},
        {"darsad_pardakhti_p_p_s", "-۳", "real", -3},
        {"darsad_pardakhti_p_p_s", "", "null", 0},
        {"darsad_pardakhti_p_p_s", "7٫5x", nullptr, 0},
        {"darsad_pardakhti_p_p_s", "7٫5٫1", nullptr, 0},
        {"darsad_pardakhti_p_p_s", "12,34.5", nullptr, 0},
        {"5vaj_zaman", "۱٬۲۵۰", "integer", 1250},
        {"5vaj_zaman", "3٫0", "integer", 3},
        {"5vaj_zaman", " ", "null", 0},
        {"5vaj_zaman", "3٫2", nullptr, 0},
        {"5vaj_zaman", "abc", nullptr, 0},
    };
    for (const auto &c : cases) {
        const QString column = QString::fromLatin1(c.column), typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE((column + u' ' + typed).toStdString());
        QSqlQuery(db).exec(u"DELETE FROM rokesh_peymani"_s);
        error.clear();
        const qint64 id = db::insertRow(db, u"rokesh_peymani"_s, {{u"havale"_s, u"1"_s}, {column, typed}}, &error);
        if (!c.type) {
            EXPECT_LT(id, 0);
            EXPECT_TRUE(error.contains(column) && error.contains(typed)) << error.toStdString();
            QSqlQuery count(u"SELECT COUNT(*) FROM rokesh_peymani"_s, db);
            ASSERT_TRUE(count.next());
            EXPECT_EQ(count.value(0).toInt(), 0);
            continue;
        }
        ASSERT_GE(id, 0) << error.toStdString();
        QSqlQuery read(db);
        read.exec(u"SELECT typeof(\"%1\"), \"%1\" FROM rokesh_peymani"_s.arg(column));
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.value(0).toString(), QString::fromLatin1(c.type));
        if (read.value(0).toString() != u"null"_s) {
            EXPECT_DOUBLE_EQ(read.value(1).toDouble(), c.stored);
        }
    }
}
