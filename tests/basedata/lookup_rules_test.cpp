// The editors' rules without windows: the contractors' filter, the next code, the search and the count text.
#include "basedata/lookup/lookup_rules.h"
#include "basedata/lookup/lookup_member.h"
#include "db/column_contents.h"
#include "lookup_fixture.h"
#include "name_typings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lookup_test {
namespace {

using Rules = LookupEditorFixture;

TEST_F(Rules, contractorFilterComparesNumbersAndFindsNamesLiterally) {
    // Code 22 contains the digit 2, so a textual match on "2" would find both rows. The names each
    // carry a character that is special in SQL or in patterns, except "axb", which a wildcard
    // reading of "%", "_" or "*" would wrongly bring in.
    insertRows(u"paymankar"_s, u"Cod"_s, u"paymankar"_s,
               {{2, u"a%b"_s}, {3, u"a_b"_s}, {4, u"a*b"_s}, {5, u"it's"_s}, {6, u"axb"_s}, {22, u"a%b"_s}});
    struct Case {
        QString code, name;
        QList<int> codes;
        bool readable;
    };
    // A code that is not a plain number gives no rows at all, even beside a usable name: "2x" with
    // "a" finds nothing although five names contain "a". Two empty boxes give every row.
    const Case cases[] = {
        {u"2"_s, {}, {2}, true},        {u"۲۲"_s, {}, {22}, true},
        {u"ab"_s, {}, {}, false},       {u"2x"_s, u"a"_s, {}, false},
        {{}, u"%"_s, {2, 22}, true},    {{}, u"_"_s, {3}, true},
        {{}, u"*"_s, {4}, true},        {{}, u"'"_s, {5}, true},
        {u"22"_s, u"a%"_s, {22}, true}, {{}, {}, {2, 3, 4, 5, 6, 22}, true},
        {u"2,2"_s, {}, {}, false},      {u"-2"_s, {}, {}, false},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a filter that never set the flag would
        // fail.
        bool readable = !c.readable;
        db::RecordCursor rows(db, u"paymankar"_s);
        rows.setOrderBy({u"Cod"_s});
        rows.setFilter(basedata::contractorFilter(c.code, c.name, &readable));
        ASSERT_TRUE(rows.open()) << rows.lastError().toStdString();
        QList<int> found;
        for (int r = 0; r < rows.rowCount(); ++r) found << rows.valueAt(r, u"Cod"_s).toInt();
        EXPECT_EQ(found, c.codes) << c.code.toStdString() << "/" << c.name.toStdString();
        EXPECT_EQ(readable, c.readable) << c.code.toStdString();
    }
}

TEST_F(Rules, nextCodeIsTheLargestNumberPlusOne) {
    EXPECT_EQ(basedata::nextCode(db, u"paymankar"_s, u"Cod"_s), 1);
    // The largest code goes in first and there are gaps: 7 + 1 gives 8, while the last row would
    // give 3 and the row count 4.
    insertRows(u"paymankar"_s, u"Cod"_s, u"paymankar"_s, {{7, u"الف"_s}, {1, u"ي"_s}, {2, u"ب"_s}});
    EXPECT_EQ(basedata::nextCode(db, u"paymankar"_s, u"Cod"_s), 8);
    QString error;
    EXPECT_FALSE(basedata::nextCode(db, u"no_such_table"_s, u"Cod"_s, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Rules, searchFindsByCodeOrTitleAfterTheCurrentRow) {
    insertRows(u"nazer"_s, u"Cod"_s, u"nazer"_s, {{1, u"احمدي"_s}, {2, u"كريمي"_s}, {3, u"احمدزاده"_s}});
    db::RecordCursor rows(db, u"nazer"_s);
    rows.setOrderBy({u"Cod"_s});
    ASSERT_TRUE(rows.open());
    // Row 0 matches too, but the search begins after the current row, so row 2 is the answer.
    EXPECT_EQ(basedata::findLookupRow(rows, u"Cod"_s, u"nazer"_s, u"احمد"_s, 0), 2);
    EXPECT_EQ(basedata::findLookupRow(rows, u"Cod"_s, u"nazer"_s, u"احمد"_s, 2), 0); // wraps round
    EXPECT_EQ(basedata::findLookupRow(rows, u"Cod"_s, u"nazer"_s, u"2"_s, 0), 1);
    EXPECT_EQ(basedata::findLookupRow(rows, u"Cod"_s, u"nazer"_s, u"رضايي"_s, 0), -1);
    // A blank alone is no search text and finds nothing.
    EXPECT_EQ(basedata::findLookupRow(rows, u"Cod"_s, u"nazer"_s, u" "_s, 0), -1);
}

// Every editor's find finds a title as its filter does: the name matched as a name on both sides, whatever letter
// forms, digits, blanks and invisible characters each side holds, and nothing that is another name.
TEST_F(Rules, everyEditorsFindFindsTheTitleAsTheFiltersDo) {
    const vartash::testing::NameTypings &names = vartash::testing::nameTypings();
    int walked = 0;
    for (const basedata::LookupMember &member : basedata::lookupMembers()) {
        SCOPED_TRACE(member.windowName.toStdString() + " " + member.table.toStdString());
        ++walked;
        EXPECT_EQ(db::columnContents(member.table, member.titleColumn), db::ColumnContents::Name);
        ASSERT_TRUE(QSqlQuery(db).exec(u"DELETE FROM "_s + member.table));
        // The other names first, then the copies of the one name.
        QList<QPair<QVariant, QString>> rows;
        // The size is read before the append, so codes run 101, 102 and so on. Ordered by code,
        // cursor row i is then entry i of this list, provided the table was emptied first.
        for (const QString &name : names.others + names.same) rows.append({QVariant(101 + rows.size()), name});
        insertRows(member.table, member.codeColumn, member.titleColumn, rows);
        db::RecordCursor cursor(db, member.table);
        cursor.setOrderBy({member.codeColumn});
        ASSERT_TRUE(cursor.open()) << cursor.lastError().toStdString();
        QList<int> expected;
        // With three other names and two copies, for example, rows 3 and 4 are expected.
        for (qsizetype i = names.others.size(); i < rows.size(); ++i) expected << int(i);
        // The extra typing is the first one without its first five characters, so a part of the
        // name must find it as well.
        for (const QString &typed : names.typings + QStringList{names.typings.first().mid(5)}) {
            SCOPED_TRACE(typed.toStdString());
            QList<int> found;
            // Starting at -1 lets row 0 be found. Each search continues from the last hit and the
            // walk ends at -1 or, since the search wraps round, at a row already collected.
            for (int row = basedata::findLookupRow(cursor, member.codeColumn, member.titleColumn, typed, -1);
                 row >= 0 && !found.contains(row);
                 row = basedata::findLookupRow(cursor, member.codeColumn, member.titleColumn, typed, row))
                found << row;
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected);
        }
    }
    // Keeps the test from passing on an empty or shortened list of members.
    EXPECT_GE(walked, 11);
}

// Needs no database, hence no fixture; 999 and 1234 lie on either side of the first separator.
TEST(LookupRules, countTextHasThousandsSeparators) {
    EXPECT_EQ(basedata::rowCountText(0), u"0"_s);
    EXPECT_EQ(basedata::rowCountText(999), u"999"_s);
    EXPECT_EQ(basedata::rowCountText(1234), u"1,234"_s);
}

} // namespace
} // namespace lookup_test
