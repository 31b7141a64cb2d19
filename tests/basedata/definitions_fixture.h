// A per-year database in a temporary file holding the plan, project, company and copy tables, with a second
// connection that stands for another workstation, and small helpers to fill and read it.
#pragma once

#include "db/schema.h"
#include "schema_file.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace definitions_test {

using namespace vartash;

// Inserts one row of column -> value pairs; returns its ID.
inline qint64 insert(const QSqlDatabase &connection, const QString &table,
                     const QList<QPair<QString, QVariant>> &values) {
    // Names and placeholders grow in step, one mark for each column. The pairs tarh and Nam give
    // "INSERT INTO Tarh (tarh,Nam) VALUES (?,?)".
    QStringList columns, marks;
    for (const auto &[column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
    }
    QSqlQuery query(connection);
    // Table and column names go into the text itself because SQL placeholders stand only for
    // values, so callers must pass valid identifiers. An empty list would give "() VALUES ()",
    // which SQLite refuses.
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    // Binding is by position, so this loop must walk the pairs in the same order as the one that
    // built the column list. A null QVariant is stored as NULL.
    for (const auto &[column, value] : values) query.addBindValue(value);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only leave a function that
    // returns void. After a failed insert the returned ID means nothing.
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    return query.lastInsertId().toLongLong();
}

// The values of one column (or expression) of the rows matching a condition text, in ID order.
inline QStringList column(const QSqlDatabase &db, const QString &table, const QString &column,
                          const QString &where = QStringLiteral("1=1")) {
    QSqlQuery query(db);
    // The fixed order by ID lets callers compare the result with a list by position. In SQL an
    // expression joined with || is null as soon as one part is null, so a nullable column needs
    // coalesce to be seen.
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY ID").arg(column, table, where)))
        << query.lastError().text().toStdString();
    // Null becomes "<null>", so a test can tell a column never written from one holding an empty
    // string.
    QStringList values;
    while (query.next()) values << (query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
    return values;
}

// COUNT(*) gives one row even for an empty table, so 0 is a real answer, and -1 appears only when
// the query itself failed.
inline int count(const QSqlDatabase &db, const QString &table, const QString &where = QStringLiteral("1=1")) {
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)));
    return query.next() ? query.value(0).toInt() : -1;
}

// A project with two credit rows and three expense lines, and a line of another project.
inline void addProjectWithCopies(const QSqlDatabase &db) {
    // The copies below start with the same title and county as this row, so a test that changes
    // the project can tell an updated copy from an old one.
    insert(db, QStringLiteral("list_proje"),
           {{"cod_proje", "1203"}, {"onvan_proje", "عنوان كهنه"}, {"shahrstan", "مرند"}, {"pms", "77"}});
    for (const char *source : {"1", "2"})
        insert(db, QStringLiteral("atbar_ablagi"),
               {{"proje", "1203"},
                {"barname", "1001"},
                {"cod_manb", source},
                {"onvan_proje", "عنوان كهنه"},
                {"shahrstan", "مرند"}});
    // The amounts 1000, 1001 and 1002 keep the three lines apart, though their title and county
    // are equal.
    for (int line = 0; line < 3; ++line)
        insert(db, QStringLiteral("zir_form_sabt_hazina"),
               {{"proje", "1203"}, {"onvan_proje", "عنوان كهنه"}, {"giranda", "مرند"}, {"mablag", 1000 + line}});
    // Project 1204 has no row in list_proje here. Its line is the control: a push for 1203 must
    // leave it as it is.
    insert(db, QStringLiteral("zir_form_sabt_hazina"),
           {{"proje", "1204"}, {"onvan_proje", "ديگري"}, {"giranda", "اهر"}, {"mablag", 5}});
}

// The tables of these editors besides the lookup tables.
inline const QStringList kDefinitionTables = {QStringLiteral("Tarh"), QStringLiteral("list_proje"),
                                              QStringLiteral("atbar_ablagi"), QStringLiteral("zir_form_sabt_hazina"),
                                              QStringLiteral("sharkat")};

// Both connections open the same file, so a row written through one is seen by the next query on
// the other. Tests use that to change data behind the back of the code under test.
class DefinitionsDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("year.sqlite"));
        // Qt keeps connection names for the whole process, so each test needs new ones. Braced
        // lists are evaluated left to right, so the first test gets definitions_1 and
        // definitions_other_1.
        names = {QStringLiteral("definitions_%1").arg(++counter), QStringLiteral("definitions_other_%1").arg(counter)};
        db = openAt(names.at(0), file);
        const QString error = vartash::testing::createTables(
            db, {"Tarh", "list_proje", "atbar_ablagi", "zir_form_sabt_hazina", "sharkat", "shahr", "masolin"});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        other = openAt(names.at(1), file);
    }

    // The handles are released before their names are removed, since Qt warns about a connection
    // still in use when a QSqlDatabase copy is alive.
    void TearDown() override {
        db = QSqlDatabase();
        other = QSqlDatabase();
        for (const QString &name : std::as_const(names)) QSqlDatabase::removeDatabase(name);
    }

    static QSqlDatabase openAt(const QString &name, const QString &file) {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(file);
        EXPECT_TRUE(connection.open());
        // Both settings belong to a connection and not to the file, so they are run for each one
        // opened. Without the first, SQLite's LIKE ignores the case of Latin letters.
        for (const char *pragma : {"PRAGMA case_sensitive_like = ON", "PRAGMA synchronous = OFF"})
            QSqlQuery(connection).exec(QString::fromLatin1(pragma));
        return connection;
    }

    // The namespace must be written out: inside the class the plain name finds these members,
    // which hide the free functions.
    qint64 insert(const QString &table, const QList<QPair<QString, QVariant>> &values) {
        return definitions_test::insert(db, table, values);
    }
    qint64 insert(const QSqlDatabase &connection, const QString &table, const QList<QPair<QString, QVariant>> &values) {
        return definitions_test::insert(connection, table, values);
    }
    QStringList column(const QString &table, const QString &name, const QString &where = QStringLiteral("1=1")) {
        return definitions_test::column(db, table, name, where);
    }
    int count(const QString &table, const QString &where = QStringLiteral("1=1")) {
        return definitions_test::count(db, table, where);
    }
    void addProjectWithCopies() { definitions_test::addProjectWithCopies(db); }

    // Declared first and so destroyed last: the folder is deleted after the connection handles are
    // gone.
    QTemporaryDir dir;
    QStringList names;
    QSqlDatabase db;
    QSqlDatabase other;
};

} // namespace definitions_test
