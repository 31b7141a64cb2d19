// Names matched as names: every column declared to hold a name finds a stored name whatever letter forms (Arabic or
// Persian yeh and kaf), digits (Latin, Persian, Arabic-Indic), joiners, blanks of every kind between words, tatweels
// and invisible characters the typed text and the stored one hold, and nothing else; the stored names stay as they
// are.
#include "db_fixture.h"
#include "name_typings.h"

#include "db/column_contents.h"
#include "db/condition.h"
#include "db/connections.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace vartash::db;
using namespace Qt::StringLiterals;

namespace {

const QString kZwnj = QString(QChar(0x200C));

// The rows a condition selects from `table`, by the name each holds in `column`, in ID order.
QStringList namesFound(const QSqlDatabase &db, const QString &table, const QString &column, const Condition &c) {
    QString error;
    const QString identity = findTable(table)->identityColumn();
    const auto rows =
        Select{table, {column}, c, identity.isEmpty() ? QStringList{} : QStringList{identity}, 0}.records(db, &error);
    EXPECT_TRUE(rows) << error.toStdString();
    QStringList out;
    for (const QSqlRecord &r : rows.value_or(QList<QSqlRecord>{})) out << r.value(0).toString();
    return out;
}

} // namespace

TEST_F(EmbeddedInstallation, everyNameColumnFindsItsNameAsAPersianKeyboardTypesIt) {
    // The name as stored in the office's files in several forms, names that are not it, and what users type or paste
    // for it (name_typings.h).
    const vartash::testing::NameTypings &names = vartash::testing::nameTypings();
    const QStringList &same = names.same;
    const QStringList &others = names.others;
    const QStringList &typings = names.typings;
    // The review database is read only for the program: the test writes it through a connection of its own.
    auto reviewTarget = *connections->connectionTarget(DatabaseRole::Review);
    reviewTarget.readOnly = false;
    QString reviewError;
    ASSERT_TRUE(openConnection(u"names_review"_s, reviewTarget, &reviewError)) << reviewError.toStdString();
    int walked = 0;
    for (const DeclaredColumn &declared : declaredColumns()) {
        if (declared.contents != ColumnContents::Name) continue;
        ++walked;
        SCOPED_TRACE(declared.table.toStdString() + "." + declared.column.toStdString());
        const DatabaseRole role = findTable(declared.table)->database;
        const QSqlDatabase db =
            role == DatabaseRole::Review ? QSqlDatabase::database(u"names_review"_s) : connections->database(role);
        ASSERT_TRUE(db.isOpen());
        QSqlQuery clear(db);
        ASSERT_TRUE(clear.exec(u"DELETE FROM "_s + quoteIdentifier(db, declared.table)));
        for (const QString &name : same + others) {
            QString error;
            ASSERT_GE(insertRow(db, declared.table, {{declared.column, name}}, &error), 0) << error.toStdString();
        }
        for (const QString &typed : typings) {
            SCOPED_TRACE(typed.toStdString());
            EXPECT_EQ(namesFound(db, declared.table, declared.column,
                                 Condition::typedEquals(declared.table, declared.column, typed)),
                      same);
            // Held anywhere: from the second word on, and the word before the number alone.
            const QString part = typed.mid(typed.indexOf(u"پ"_s));
            for (const Condition &held : {Condition::typedContains(declared.table, declared.column, part),
                                          Condition::typedContainsAnyLetterForm(declared.table, declared.column, part)})
                EXPECT_EQ(namesFound(db, declared.table, declared.column, held), same);
            EXPECT_EQ(namesFound(db, declared.table, declared.column,
                                 Condition::typedContains(declared.table, declared.column, names.word)),
                      same + others);
        }
        // Stored as written, not in the matched form.
        EXPECT_EQ(namesFound(db, declared.table, declared.column, Condition()), same + others);
    }
    EXPECT_GE(walked, 100);
    QSqlDatabase::database(u"names_review"_s).close();
    QSqlDatabase::removeDatabase(u"names_review"_s);
}

TEST(NameConditionText, eachValueIsFoldedOnceAndOnlyTheTypedNameIsBound) {
    const QString typed = u"ناحیه"_s + kZwnj + u" ۲ اروميه"_s;
    const QString matched = u"ناحیه2ارومیه"_s;
    // The recipient and the project title lead an index (a few hundred counties, a few thousand titles); the payment
    // description, a sentence in nearly every line, leads none.
    for (const QString &column : {u"giranda"_s, u"onvan_proje"_s, u"sharh_pardakht"_s}) {
        SCOPED_TRACE(column.toStdString());
        const bool indexed = column != u"sharh_pardakht"_s;
        const Condition equal = Condition::nameEquals(u"zir_form_sabt_hazina"_s, column, typed);
        const Condition held = Condition::nameContains(u"zir_form_sabt_hazina"_s, column, typed);
        for (const Condition &c : {equal, held}) {
            // SQLite folds through the program's function, once per value; SQL Server spells every fold out: each
            // Persian and Arabic-Indic digit, letter form, invisible mark and the blank the typed side folds.
            const QString sqlite = c.sql(Dialect::Sqlite);
            EXPECT_FALSE(sqlite.contains(u"ناحیه"_s) || sqlite.contains(u"REPLACE"_s)) << sqlite.toStdString();
            EXPECT_EQ(sqlite.count(u"name_as_matched("_s) + sqlite.count(u"name_holds("_s), 1) << sqlite.toStdString();
            const QString server = c.sql(Dialect::SqlServer);
            EXPECT_FALSE(server.contains(u"ناحیه"_s));
            for (const int u : {0x06F0, 0x06F9, 0x0660, 0x0669, 0x064A, 0x0649, 0x0643, 0x0020, 0x200C, 0x200F, 0x202A,
                                0x202E, 0x2066, 0x2069, 0x061C, 0xFEFF, 0x200B, 0x00A0, 0x202F, 0x2060, 0x0640})
                EXPECT_TRUE(server.contains(u"NCHAR(%1)"_s.arg(u))) << u;
            EXPECT_TRUE(server.contains(u"COLLATE Latin1_General_BIN2"_s));
        }
        // Where an index leads with the column, the distinct names are walked by seeks and the rows taken by index.
        EXPECT_EQ(equal.sql(Dialect::Sqlite).contains(u"WITH RECURSIVE"_s), indexed);
        EXPECT_EQ(equal.values(Dialect::Sqlite), QVariantList{matched});
        EXPECT_EQ(held.values(Dialect::Sqlite), QVariantList{matched});
        EXPECT_EQ(held.values(Dialect::SqlServer), QVariantList{u"%"_s + matched + u"%"_s});
        // SQL Server's "=" ignores trailing blanks: the lengths of the folded texts are compared as well.
        EXPECT_EQ(equal.values(Dialect::SqlServer), (QVariantList{matched, matched}));
        EXPECT_TRUE(equal.sql(Dialect::SqlServer).contains(u"DATALENGTH"_s));
    }
    // A code or free column is not folded.
    EXPECT_FALSE(Condition::typedEquals(u"atbar_ablagi"_s, u"proje"_s, u"۱۲"_s)
                     .sql(Dialect::Sqlite)
                     .contains(u"name_as_matched"_s));
    EXPECT_FALSE(Condition::typedContains(u"atbar_ablagi"_s, u"tozihat"_s, u"۱۲"_s)
                     .sql(Dialect::Sqlite)
                     .contains(u"name_as_matched"_s));
}

// Copied text brings blanks and format characters of every kind, and a tatweel only stretches a word: each folds
// away, wherever it stands, while every letter and digit stays.
TEST(NameFold, everySpaceFormatCharacterAndTatweelFoldsAway) {
    int folded = 0;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const QChar c{char16_t(u)};
        const bool away =
            u == 0x0640 || QChar::category(u) == QChar::Separator_Space || QChar::category(u) == QChar::Other_Format;
        if (!away) continue;
        ++folded;
        EXPECT_EQ(nameAsMatched(u"نور"_s + c + u"۲"_s), u"نور2"_s) << std::hex << unsigned(u);
    }
    // The zero-width, no-break and narrow no-break spaces, the joiners and marks, the byte order mark, the tatweel.
    EXPECT_GE(folded, 50);
    EXPECT_EQ(nameAsMatched(u"آذر\u200Bبنا"_s), nameAsMatched(u"آذربنا"_s));
    EXPECT_EQ(nameAsMatched(u"رضايي ك"_s), u"رضاییک"_s);
    EXPECT_EQ(nameAsMatched(u"Ab-1.x"_s), u"Ab-1.x"_s);
}

// The function SQLite folds with gives what the one rule gives: for every character the rule folds, alone and between
// ordinary letters, for texts of every width in UTF-8, and for a name longer than a buffer on the stack takes; and a
// name holds a matched text wherever it stands, never one longer than itself.
TEST_F(EmbeddedInstallation, theDatabaseFoldsAsTheRuleDoes) {
    const QSqlDatabase db = connections->database(DatabaseRole::PerYear);
    QStringList texts = {u"شركت پي"_s + kZwnj + u"سازان نور ۲"_s, u"abc ۰۱۲۳٤٥٦٧٨٩ ىيك"_s,
                         QChar(0xFEFF) + u"x\u202Ay"_s + QChar(0x2069) + u"😀 z"_s, u""_s, u"plain"_s};
    QString everyFold;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const QChar c{char16_t(u)};
        if (nameAsMatched(QStringView(&c, 1)) == QString(c)) continue;
        texts << QString(c) << u"a"_s + c + u"ب"_s;
        everyFold += c + u"ن"_s;
    }
    ASSERT_GT(everyFold.size(), 60); // the digits of two scripts, the letter forms, the marks and the blank
    QString longName;
    while (longName.toUtf8().size() < 2000) longName += texts.first() + u" "_s;
    texts << everyFold << longName + u"ي ۹"_s;
    for (const QString &text : texts) {
        const QString matched = nameAsMatched(text);
        // Its last two characters, a pair of surrogates counted as one.
        const QString tail =
            matched.right(matched.size() > 2 && matched.at(matched.size() - 2).isLowSurrogate() ? 3 : 2);
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(u"SELECT name_as_matched(?), name_as_matched(NULL), name_holds(?, ?), name_holds(?, ?), "
                              "name_holds(?, ?)"_s));
        q.addBindValue(text);
        q.addBindValue(text);
        q.addBindValue(matched.mid(1));
        q.addBindValue(text);
        q.addBindValue(matched + u"x"_s);
        q.addBindValue(text);
        q.addBindValue(tail);
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toString(), matched) << text.toStdString();
        EXPECT_TRUE(q.value(1).isNull());
        EXPECT_EQ(q.value(3).toInt(), 0) << text.toStdString();
        // Where the part looked for is empty, it says nothing.
        if (matched.size() > 1) {
            EXPECT_EQ(q.value(2).toInt(), 1) << text.toStdString();
        }
        if (!matched.isEmpty()) {
            EXPECT_EQ(q.value(4).toInt(), 1) << text.toStdString();
        }
    }
}
