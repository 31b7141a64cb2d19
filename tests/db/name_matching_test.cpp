// Names matched as names: every column declared to hold a name finds a stored name whatever digits (Latin, Persian,
// Arabic-Indic) and invisible marks the typed text and the stored one hold, and nothing else; the stored names stay
// as they are.
#include "db_fixture.h"

#include "db/column_contents.h"
#include "db/condition.h"
#include "db/connections.h"

#include <QSqlQuery>

using namespace vartash::db;
using namespace Qt::StringLiterals;

namespace {

const QString kZwnj = QString(QChar(0x200C));
const QString kRlm = QString(QChar(0x200F));

// The rows a condition selects from `table`, by the name each holds in `column`, in ID order.
QStringList namesFound(const QSqlDatabase &db, const QString &table, const QString &column, const Condition &c) {
    QString error;
    const auto rows = Select{table, {column}, c, {findTable(table)->identityColumn()}, 0}.records(db, &error);
    EXPECT_TRUE(rows) << error.toStdString();
    QStringList out;
    for (const QSqlRecord &r : rows.value_or(QList<QSqlRecord>{})) out << r.value(0).toString();
    return out;
}

} // namespace

TEST_F(EmbeddedInstallation, everyNameColumnFindsItsNameWhateverDigitsAndMarksEitherSideHolds) {
    // The county as stored in Persian digits, in Latin digits and with a joiner copied in; then names that are not it:
    // another district, the same with a blank after, and the Persian yeh (letter forms count).
    const QStringList same = {u"ناحيه ۲ اروميه"_s, u"ناحيه 2 اروميه"_s, u"ناحيه"_s + kZwnj + u" ٢ اروميه"_s};
    const QStringList others = {u"ناحيه ۳ اروميه"_s, u"ناحيه ۲ اروميه "_s, u"ناحیه ۲ اروميه"_s};
    const QStringList typings = {u"ناحيه ۲ اروميه"_s, u"ناحيه 2 اروميه"_s, u"ناحيه ٢ اروميه"_s,
                                 u"ناحيه"_s + kZwnj + u" 2 اروميه"_s, kRlm + u"ناحيه ۲ اروميه"_s};
    int walked = 0;
    for (const DeclaredColumn &declared : declaredColumns()) {
        if (declared.contents != ColumnContents::Name) continue;
        ++walked;
        SCOPED_TRACE(declared.table.toStdString() + "." + declared.column.toStdString());
        const QSqlDatabase db = connections->database(findTable(declared.table)->database);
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
            // Held anywhere: from the Arabic yeh on, so that the Persian yeh is found only by any letter form.
            const QString part = typed.mid(typed.indexOf(QChar(0x064A)));
            EXPECT_EQ(namesFound(db, declared.table, declared.column,
                                 Condition::typedContains(declared.table, declared.column, part)),
                      same + QStringList{others.at(1)});
            EXPECT_EQ(namesFound(db, declared.table, declared.column,
                                 Condition::typedContainsAnyLetterForm(declared.table, declared.column, part)),
                      same + others.mid(1));
        }
        // Stored as written, not in the matched form.
        EXPECT_EQ(namesFound(db, declared.table, declared.column, Condition()), same + others);
    }
    EXPECT_GE(walked, 4);
}

TEST(NameConditionText, theFoldIsWrittenByNumberAndOnlyTheTypedNameIsBound) {
    const QString typed = u"ناحيه"_s + kZwnj + u" ۲ اروميه"_s;
    const QString matched = u"ناحيه 2 اروميه"_s;
    const Condition equal = Condition::nameEquals(u"atbar_ablagi"_s, u"shahrstan"_s, typed);
    for (const Dialect d : {Dialect::Sqlite, Dialect::SqlServer}) {
        const QString sql = equal.sql(d);
        EXPECT_FALSE(sql.contains(u"ناحيه"_s)) << sql.toStdString();
        // Every Persian and Arabic-Indic digit and every invisible mark the typed side drops is folded in the
        // database too.
        const QString character = d == Dialect::SqlServer ? u"NCHAR(%1)"_s : u"char(%1)"_s;
        for (const int u :
             {0x06F0, 0x06F9, 0x0660, 0x0669, 0x200C, 0x200F, 0x202A, 0x202E, 0x2066, 0x2069, 0x061C, 0xFEFF})
            EXPECT_TRUE(sql.contains(character.arg(u))) << u;
    }
    EXPECT_EQ(equal.values(Dialect::Sqlite), QVariantList{matched});
    // SQL Server's "=" ignores trailing blanks: the lengths of the folded texts are compared as well.
    EXPECT_EQ(equal.values(Dialect::SqlServer), (QVariantList{matched, matched}));
    EXPECT_TRUE(equal.sql(Dialect::SqlServer).contains(u"DATALENGTH"_s));
    EXPECT_TRUE(equal.sql(Dialect::SqlServer).contains(u"COLLATE Latin1_General_BIN2"_s));
    // A code or free column is not folded.
    EXPECT_FALSE(
        Condition::typedEquals(u"atbar_ablagi"_s, u"proje"_s, u"۱۲"_s).sql(Dialect::Sqlite).contains(u"REPLACE"_s));
    EXPECT_FALSE(Condition::typedEquals(u"atbar_ablagi"_s, u"onvan_proje"_s, u"۱۲"_s)
                     .sql(Dialect::Sqlite)
                     .contains(u"REPLACE"_s));
}
