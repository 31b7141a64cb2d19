// Where a row is written, a value of a code or date column is read by what the column holds, whatever built the
// value: the record cursor (a new row, a changed row, a bulk update) and a rule's own statements store a code in
// Latin digits without blanks around and a date in its stored form, or refuse a date that is no date naming the
// column, writing nothing; what a row already held, and what a rule copies as it is stored, stays as it was.
#include "db_fixture.h"

#include "db/condition.h"
#include "db/record_cursor.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <functional>

using namespace vartash::db;
using State = RecordCursor::State;
using namespace Qt::StringLiterals;

namespace {

const QString kLines = QStringLiteral("zir_form_sabt_hazina");

// A row written with plain SQL, as an older version of the program may have stored it; its ID.
qint64 storeAsOlderVersion(const QSqlDatabase &db, const QString &table, const QList<QPair<QString, QString>> &values) {
    QStringList columns, marks;
    for (const auto &[column, value] : values) {
        columns << quoteIdentifier(db, column);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(db, table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const auto &[column, value] : values) q.addBindValue(value);
    EXPECT_TRUE(q.exec());
    return q.lastInsertId().toLongLong();
}

// The stored texts of an expense line: "proje|tarikh|kharaj_shomol".
QString storedLine(const QSqlDatabase &db, qint64 id) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT proje, tarikh, kharaj_shomol FROM zir_form_sabt_hazina WHERE ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) return QStringLiteral("<no row>");
    return q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
}

// Every stored expense line, one text per row.
QStringList allLines(const QSqlDatabase &db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT * FROM zir_form_sabt_hazina ORDER BY ID"));
    QStringList rows;
    while (q.next()) {
        QString row;
        for (int i = 0; i < q.record().count(); ++i) row += q.value(i).toString() + QLatin1Char('|');
        rows << row;
    }
    return rows;
}

qint64 largestId(const QSqlDatabase &db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT MAX(ID) FROM zir_form_sabt_hazina"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

class DeclaredWrites : public EmbeddedInstallation {
protected:
    void SetUp() override {
        EmbeddedInstallation::SetUp();
        reset();
    }

    // One stored line, and a cursor over the lines standing on it.
    void reset() {
        cursor.reset();
        QSqlQuery(perYear).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        stored = storeAsOlderVersion(perYear, kLines,
                                     {{QStringLiteral("proje"), QStringLiteral("1")},
                                      {QStringLiteral("tarikh"), QStringLiteral("03/01/01")},
                                      {QStringLiteral("kharaj_shomol"), QStringLiteral("x")}});
        cursor = std::make_unique<RecordCursor>(perYear, kLines);
        ASSERT_TRUE(cursor->open());
        ASSERT_TRUE(cursor->locate(QStringLiteral("ID"), stored));
    }

    qint64 stored = 0;
    std::unique_ptr<RecordCursor> cursor;
};

// How a case writes through the cursor: a code, a date and a free text, each as a user might have typed them.
using CursorWrite = std::function<bool(RecordCursor &, qint64 stored, const QString &code, const QString &date)>;

struct WayThroughTheCursor {
    const char *name;
    CursorWrite write;
    bool newRow;
};

// The values a case writes: a code and a date as given, and a free text with Persian digits and blanks around.
QList<QPair<QString, QVariant>> typedValues(const QString &code, const QString &date) {
    return {{QStringLiteral("proje"), code},
            {QStringLiteral("tarikh"), date},
            {QStringLiteral("kharaj_shomol"), u" ۱۲ "_s}};
}

// Types the values into the cursor's edit buffer, started by `start` (append or edit), and posts it.
bool typeAndPost(RecordCursor &c, bool (RecordCursor::*start)(), const QString &code, const QString &date) {
    if (!(c.*start)()) return false;
    for (const auto &[column, value] : typedValues(code, date))
        if (!c.setValue(column, value)) return false;
    return c.post();
}

const QList<WayThroughTheCursor> &waysThroughTheCursor() {
    static const QList<WayThroughTheCursor> ways = {
        {"a new row",
         [](RecordCursor &c, qint64, const QString &code, const QString &date) {
             return typeAndPost(c, &RecordCursor::append, code, date);
         },
         true},
        {"a changed row",
         [](RecordCursor &c, qint64, const QString &code, const QString &date) {
             return typeAndPost(c, &RecordCursor::edit, code, date);
         },
         false},
        {"a bulk update",
         [](RecordCursor &c, qint64 stored, const QString &code, const QString &date) {
             return c.updateRows(typedValues(code, date), Condition::equals(QStringLiteral("ID"), stored));
         },
         false},
    };
    return ways;
}

} // namespace

TEST_F(DeclaredWrites, theCursorStoresACodeInLatinDigitsAndADateInItsFormWhateverWayItWrites) {
    for (const WayThroughTheCursor &way : waysThroughTheCursor()) {
        SCOPED_TRACE(way.name);
        reset();
        ASSERT_TRUE(way.write(*cursor, stored, QStringLiteral(" \t۲۰۰۹ "), QStringLiteral("۱۴۰۳/۰۲/۱۰")))
            << cursor->lastError().toStdString();
        const qint64 id = way.newRow ? largestId(perYear) : stored;
        ASSERT_NE(id, way.newRow ? stored : 0);
        // The free text is kept as typed.
        EXPECT_EQ(storedLine(perYear, id), QStringLiteral("2009|03/02/10| ۱۲ "));
        // The cursor shows what was stored.
        ASSERT_TRUE(cursor->locate(QStringLiteral("ID"), id));
        EXPECT_EQ(cursor->text(QStringLiteral("proje")), QStringLiteral("2009"));
        EXPECT_EQ(cursor->text(QStringLiteral("tarikh")), QStringLiteral("03/02/10"));
    }
}

TEST_F(DeclaredWrites, aDateThatIsNoDateIsRefusedNamingTheColumnAndNothingIsWritten) {
    for (const WayThroughTheCursor &way : waysThroughTheCursor()) {
        for (const QString &date : {QStringLiteral("99/13/01"), QStringLiteral("۱۴۰۳/۰۲"), QStringLiteral("abc")}) {
            SCOPED_TRACE(std::string(way.name) + " " + date.toStdString());
            reset();
            const QStringList before = allLines(perYear);
            QSignalSpy errors(cursor.get(), &RecordCursor::errorOccurred);
            EXPECT_FALSE(way.write(*cursor, stored, QStringLiteral("۲۰۰۹"), date));
            EXPECT_EQ(allLines(perYear), before);
            EXPECT_TRUE(cursor->lastError().contains(QStringLiteral("tarikh"))) << cursor->lastError().toStdString();
            EXPECT_TRUE(cursor->lastError().contains(date)) << cursor->lastError().toStdString();
            EXPECT_EQ(errors.count(), 1);
            // A row being typed keeps what was typed, for correction.
            if (way.newRow) {
                EXPECT_EQ(cursor->state(), State::Insert);
            }
            if (cursor->state() != State::Browse) {
                EXPECT_EQ(cursor->text(QStringLiteral("tarikh")), date);
            }
        }
    }
}

TEST_F(DeclaredWrites, whatARowAlreadyHeldStaysAsItWasStored) {
    // A row of an older version: a code in Persian digits with a blank after it, a date in a shape of its own.
    const qint64 older = storeAsOlderVersion(perYear, kLines,
                                             {{QStringLiteral("proje"), QStringLiteral("۱۲ ")},
                                              {QStringLiteral("tarikh"), QStringLiteral("1403/2/5")},
                                              {QStringLiteral("kharaj_shomol"), QStringLiteral("x")}});
    ASSERT_TRUE(cursor->refresh());
    ASSERT_TRUE(cursor->locate(QStringLiteral("ID"), older));
    ASSERT_TRUE(cursor->edit() && cursor->setValue(QStringLiteral("kharaj_shomol"), QStringLiteral("y")) &&
                cursor->post())
        << cursor->lastError().toStdString();
    EXPECT_EQ(storedLine(perYear, older), QStringLiteral("۱۲ |1403/2/5|y"));
    // Typed the same again, the code is left as it was; typed otherwise, it is read.
    ASSERT_TRUE(cursor->setValue(QStringLiteral("proje"), QStringLiteral("۱۲ ")) && cursor->post());
    EXPECT_EQ(storedLine(perYear, older), QStringLiteral("۱۲ |1403/2/5|y"));
    ASSERT_TRUE(cursor->setValue(QStringLiteral("proje"), QStringLiteral("۱۲")) && cursor->post());
    EXPECT_EQ(storedLine(perYear, older), QStringLiteral("12|1403/2/5|y"));

    // A detail row is linked to its master as the master row holds its key.
    const qint64 project = storeAsOlderVersion(perYear, QStringLiteral("list_proje"),
                                               {{QStringLiteral("cod_proje"), QStringLiteral("۲۰۰۹")}});
    RecordCursor projects(perYear, QStringLiteral("list_proje"));
    RecordCursor credits(perYear, QStringLiteral("atbar_ablagi"));
    credits.setMaster(&projects, {{QStringLiteral("proje"), QStringLiteral("cod_proje")}});
    ASSERT_TRUE(projects.open() && credits.open());
    ASSERT_TRUE(projects.locate(QStringLiteral("ID"), project));
    ASSERT_TRUE(credits.append() && credits.setValue(QStringLiteral("barname"), QStringLiteral(" ۷ ")) &&
                credits.post())
        << credits.lastError().toStdString();
    ASSERT_TRUE(credits.refresh());
    ASSERT_EQ(credits.rowCount(), 1);
    EXPECT_EQ(credits.text(QStringLiteral("proje")), QStringLiteral("۲۰۰۹"));
    EXPECT_EQ(credits.text(QStringLiteral("barname")), QStringLiteral("7"));
}

// A rule's own statements read their values as the cursor does; a rule that copies stored rows says so and writes
// them as they are.
TEST_F(DeclaredWrites, aRulesOwnStatementsReadTheirValuesUnlessTheyCopyStoredRows) {
    using Values = QList<QPair<QString, QVariant>>;
    struct Way {
        const char *name;
        std::function<bool(const Values &, WriteValues, QString *)> write;
        bool newRow;
    };
    const auto ofStored = [this] { return Condition::equals(QStringLiteral("ID"), stored); };
    const QList<Way> ways = {
        {"insertRow",
         [&](const Values &v, WriteValues how, QString *error) {
             return insertRow(perYear, kLines, v, error, how) > 0;
         },
         true},
        {"updateWhere",
         [&](const Values &v, WriteValues how, QString *error) {
             return updateWhere(perYear, kLines, v, ofStored(), error, false, how) == 1;
         },
         false},
        {"a repeated insert",
         [&](const Values &v, WriteValues how, QString *error) {
             RepeatedStatement statement(perYear, how);
             return statement.insert(kLines, v, error);
         },
         true},
        {"a repeated update",
         [&](const Values &v, WriteValues how, QString *error) {
             RepeatedStatement statement(perYear, how);
             return statement.update(kLines, v, ofStored(), error) == 1;
         },
         false},
    };
    const Values typed = {{QStringLiteral("proje"), QStringLiteral(" ۲۰۰۹ ")},
                          {QStringLiteral("tarikh"), QStringLiteral("۱۴۰۳/۰۲/۱۰ ")},
                          {QStringLiteral("kharaj_shomol"), QStringLiteral(" ۱۲ ")}};
    const Values olderShape = {{QStringLiteral("proje"), QStringLiteral(" ۲۰۰۹ ")},
                               {QStringLiteral("tarikh"), QStringLiteral("1403/2/5")}};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QString error;
        ASSERT_TRUE(way.write(typed, WriteValues::ByDeclaration, &error)) << error.toStdString();
        EXPECT_EQ(storedLine(perYear, way.newRow ? largestId(perYear) : stored), QStringLiteral("2009|03/02/10| ۱۲ "));

        const QStringList before = allLines(perYear);
        EXPECT_FALSE(way.write(olderShape, WriteValues::ByDeclaration, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("tarikh")) && error.contains(QStringLiteral("1403/2/5")))
            << error.toStdString();
        EXPECT_EQ(allLines(perYear), before);

        // The date of the day of an organisation keeping its fiscal year in four digits, as stamps write it.
        ASSERT_TRUE(
            way.write({{QStringLiteral("tarikh"), QStringLiteral("1405/03/15")}}, WriteValues::ByDeclaration, &error))
            << error.toStdString();
        EXPECT_TRUE(storedLine(perYear, way.newRow ? largestId(perYear) : stored).contains(u"|1405/03/15|"))
            << storedLine(perYear, way.newRow ? largestId(perYear) : stored).toStdString();

        ASSERT_TRUE(way.write(olderShape, WriteValues::AsStored, &error)) << error.toStdString();
        EXPECT_TRUE(storedLine(perYear, way.newRow ? largestId(perYear) : stored)
                        .startsWith(QStringLiteral(" ۲۰۰۹ |1403/2/5|")));
    }
}

namespace {

// The stored text of `column` in the row `id` of `table`, read with plain SQL.
QString storedText(const QSqlDatabase &db, const QString &table, const QString &column, qint64 id) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(quoteIdentifier(db, column), quoteIdentifier(db, table)));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) return QStringLiteral("<no row>");
    return q.value(0).toString();
}

} // namespace

// Each text column is read by what it holds, whatever its rows look like: a county is a name and is kept as typed,
// cheque and document numbers are codes, and a cheque date is stored in its cover's form or refused naming the
// column. A code loses the invisible direction and joining marks copied Persian text carries; a name keeps them.
TEST_F(DeclaredWrites, eachColumnIsStoredByWhatItHoldsAndACodeWithoutInvisibleMarks) {
    struct Case {
        const char *table;
        const char *column;
        QString typed;
        QString stored; // empty: refused
    };
    const QList<Case> cases = {
        // A county is a name: its Persian digit stays, as the project holds it and the county runs match it.
        {"atbar_ablagi", "shahrstan", u"ناحيه ۲"_s, u"ناحيه ۲"_s},
        {"zir_form_sabt_hazina", "giranda", u"ناحيه ۲"_s, u"ناحيه ۲"_s},
        // Codes with marks before, after and inside.
        {"list_proje", "cod_proje", u"2011\u200F"_s, u"2011"_s},
        {"zir_form_sabt_hazina", "proje", u"\uFEFF ۲۰۱۱ \u061C"_s, u"2011"_s},
        {"havale_kham", "sh_havale", u"\u202B۵۱۸۸\u202C"_s, u"5188"_s},
        {"havale_kham", "gharardad", u"\u2067۱۲-\u200E۳۴\u2069"_s, u"12-34"_s},
        // An expense line's document number is a number too; its statement is matched by its type's text as typed.
        {"zir_form_sabt_hazina", "sharh", u" ۸۱ "_s, u"81"_s},
        {"zir_form_sabt_hazina", "sorat_vazyat", u" قطعي "_s, u" قطعي "_s},
        // A name keeps its zero-width non-joiner and its marks.
        {"list_proje", "onvan_proje", u"\u200Fمدرسه\u200Cهای ۲"_s, u"\u200Fمدرسه\u200Cهای ۲"_s},
        // The contractual cover: numbers are codes, cheque dates "yyyy/mm/dd".
        {"rokesh_peymani", "chek_bime", u" ۷۷۸۸ "_s, u"7788"_s},
        {"rokesh_peymani", "chek_maliat", u"٦٦٥٥"_s, u"6655"_s},
        {"rokesh_peymani", "chek_khales", u"\u200F۹۹۰۱"_s, u"9901"_s},
        {"rokesh_peymani", "sanad", u" ۴۴ "_s, u"44"_s},
        {"rokesh_peymani", "shaba", u"IR۰۶۰۱۷۰ "_s, u"IR060170"_s},
        {"rokesh_peymani", "t_chek_bime", u"۱۴۰۳/۰۲/۱۰"_s, u"1403/02/10"_s},
        {"rokesh_peymani", "t_chek_maliat", u"99/12/05"_s, u"1399/12/05"_s},
        {"rokesh_peymani", "t_chek_khales", u" 1403/02/10 "_s, u"1403/02/10"_s},
        {"rokesh_peymani", "t_chek_maliat", u"99/13/01"_s, {}},
        {"rokesh_peymani", "t_chek_khales", u"1403/02/32"_s, {}},
        // Digits alone are the completion's to read on Enter, never guessed at on saving.
        {"rokesh_peymani", "t_chek_bime", u"0512"_s, {}},
        {"rokesh_peymani", "t_chek_bime", u"010203"_s, {}},
        // The trust cover: the same completion, the same form.
        {"rokesh_amani", "chek_bime", u" ۷۷۸۸ "_s, u"7788"_s},
        {"rokesh_amani", "chek_maliat", u"۶۶۵۵\u200F"_s, u"6655"_s},
        {"rokesh_amani", "sanad", u"۱۲"_s, u"12"_s},
        {"rokesh_amani", "t_chek_bime", u"۰۳/۰۲/۱۰"_s, u"1403/02/10"_s},
        {"rokesh_amani", "t_chek_maliat", u"99/13/01"_s, {}},
        // The temporary cover: eight letters, "yy/mm/dd".
        {"rokesh_movaghat", "chek_bime", u" ۷۷۸۸ "_s, u"7788"_s},
        {"rokesh_movaghat", "chek_maliat", u"٦٦٥٥"_s, u"6655"_s},
        {"rokesh_movaghat", "t_chek_bime", u"1403/02/10"_s, u"03/02/10"_s},
        {"rokesh_movaghat", "t_chek_maliat", u"99/13/01"_s, {}},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
        SCOPED_TRACE(table.toStdString() + "." + column.toStdString() + " «" + c.typed.toStdString() + "»");
        RecordCursor rows(perYear, table);
        ASSERT_TRUE(rows.open()) << rows.lastError().toStdString();
        const qint64 before = tableRowCount(perYear, table);
        ASSERT_TRUE(rows.append() && rows.setValue(column, c.typed));
        if (c.stored.isEmpty()) {
            EXPECT_FALSE(rows.post());
            EXPECT_TRUE(rows.lastError().contains(column) && rows.lastError().contains(c.typed.trimmed()))
                << rows.lastError().toStdString();
            EXPECT_EQ(tableRowCount(perYear, table), before);
            continue;
        }
        ASSERT_TRUE(rows.post()) << rows.lastError().toStdString();
        QSqlQuery last(perYear);
        ASSERT_TRUE(last.exec(QStringLiteral("SELECT MAX(ID) FROM ") + quoteIdentifier(perYear, table)) && last.next());
        EXPECT_EQ(storedText(perYear, table, column, last.value(0).toLongLong()), c.stored);
    }

    // A code typed with marks finds the row its plain digits find, in a filter as in a lookup.
    RecordCursor projects(perYear, QStringLiteral("list_proje"));
    projects.setFilter(
        Condition::typedEquals(QStringLiteral("list_proje"), QStringLiteral("cod_proje"), u"\u200E۲۰۱۱\u200F "_s));
    ASSERT_TRUE(projects.open());
    EXPECT_EQ(projects.rowCount(), 1);
}
