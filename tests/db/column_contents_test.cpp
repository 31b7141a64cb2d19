// What each stored text column holds, and the readers every way in takes from it.
#include "db/column_contents.h"
#include "db/connections.h"
#include "db/sample_data.h"
#include "db/schema.h"
#include "db_fixture.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>

#include <gtest/gtest.h>

using namespace vartash::db;

namespace {

TEST(ColumnContents, everyDeclaredColumnIsATextOfItsTableAndUndeclaredOnesAreFree) {
    ASSERT_FALSE(declaredColumns().isEmpty());
    for (const DeclaredColumn &d : declaredColumns()) {
        const Table *table = findTable(d.table);
        ASSERT_NE(table, nullptr) << d.table.toStdString();
        const Column *column = table->column(d.column);
        ASSERT_NE(column, nullptr) << d.table.toStdString() << "." << d.column.toStdString();
        EXPECT_TRUE(column->type == ColumnType::Text || column->type == ColumnType::FixedText);
        EXPECT_EQ(columnContents(d.table, d.column), d.contents);
        // A date column must hold the eight characters of "yy/mm/dd", or the ten of "yyyy/mm/dd".
        if (d.contents == ColumnContents::Date) {
            EXPECT_GE(column->width, 8) << d.column.toStdString();
        }
        if (d.contents == ColumnContents::FullYearDate) {
            EXPECT_GE(column->width, 10) << d.column.toStdString();
        }
    }
    EXPECT_EQ(columnContents(QStringLiteral("gharardadha"), QStringLiteral("adres")), ColumnContents::Free);
    EXPECT_EQ(columnContents(QStringLiteral("no_such_table"), QStringLiteral("proje")), ColumnContents::Free);
}

TEST(ColumnContents, aTypedTextIsReadByWhatItsColumnHolds) {
    struct Case {
        const char *table;
        const char *column;
        QString typed;
        QString stored;
        bool refused;
    };
    const QList<Case> cases = {
        {"gharardadha", "garardad", QStringLiteral("۱۴۰۲-۰۷"), QStringLiteral("1402-07"), false},
        {"gharardadha", "sharkat", QStringLiteral(" ٢ "), QStringLiteral("2"), false},
        {"havale_kham", "sh_havale", QStringLiteral("\t۵۱۸۸ "), QStringLiteral("5188"), false},
        {"zir_form_sabt_hazina", "proje", QStringLiteral("ب-۱۲ ۳"), QStringLiteral("ب-12 3"), false},
        {"monitor", "date_sabt", QStringLiteral("1405/09/20"), QStringLiteral("05/09/20"), false},
        {"monitor", "date_sabt", QStringLiteral("۰۵/۰۹/۲۱"), QStringLiteral("05/09/21"), false},
        {"monitor", "date_sabt", QStringLiteral("99/13/01"), {}, true},
        {"monitor", "date_sabt", QStringLiteral("abc"), {}, true},
        {"monitor", "date_sabt", QStringLiteral("  "), {}, false},
        {"monitor", "tozihat", QStringLiteral(" ۱۲ "), QStringLiteral(" ۱۲ "), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed.toStdString());
        const TypedValue value = readTyped(QString::fromLatin1(c.table), QString::fromLatin1(c.column), c.typed);
        EXPECT_EQ(value.ok(), !c.refused);
        EXPECT_EQ(value.stored, c.stored);
        if (c.refused) {
            const QString said = dateRefusalText(QStringLiteral("تاريخ"), c.typed, value.check);
            EXPECT_TRUE(said.startsWith(QStringLiteral("«تاريخ»: «%1»").arg(c.typed))) << said.toStdString();
        }
    }
}

// The text columns whose rows look like codes or dates yet hold free text, each with its reason. A column belongs
// here only when a user may write what no code reading should touch.
const QMap<QString, QString> &freeTextColumns() {
    static const QMap<QString, QString> columns = {
        // A department's state in the tracking of a document: the mark the tracking window sets as the document
        // passes ("1" entered, "2" approved), never typed and never looked up as a code.
        {QStringLiteral("monitor.residgi"), QStringLiteral("a state mark the tracking window sets")},
        {QStringLiteral("monitor.etebarat"), QStringLiteral("a state mark the tracking window sets")},
        // A letter's date is read by the letter register's own rule, which keeps a letter to the years letters were
        // written in; the date rule of other columns would take years that rule refuses.
        {QStringLiteral("main_information.tarikh_name"), QStringLiteral("read by the letter register's own date rule")},
        // Stamped with the Gregorian date of the day as "yyyy/mm/dd" by its editor; the sample stamps every table
        // alike with the date of the day.
        {QStringLiteral("ajrae_payman.date_sabt"), QStringLiteral("a Gregorian stamp, not a \"yy/mm/dd\" date")},
        // The audit stamps of the contract register and the letter register: the date of the day as the session
        // gives it, written as given; the sample loads them on a "yy/mm/dd" day.
        {QStringLiteral("gharardadha.date_sabt"), QStringLiteral("an audit stamp, written as the session gives it")},
        {QStringLiteral("main_information.data_sabt"),
         QStringLiteral("an audit stamp, written as the session gives it")},
    };
    return columns;
}

// What the stored rows of a text column look like, read from the rows alone.
enum class Evidence { None, Codes, Dates, Other };

Evidence evidenceOf(const QStringList &values) {
    // A code: Latin digits, maybe parted by "-", "/" or "."; a date: "yy/mm/dd", or a stamp's "yyyy/mm/dd".
    static const QRegularExpression code(QStringLiteral("^[0-9]+([-/.][0-9]+)*$"));
    static const QRegularExpression date(QStringLiteral("^([0-9]{2}|[0-9]{4})/[0-9]{2}/[0-9]{2}$"));
    bool codes = false;
    bool dates = false;
    for (const QString &value : values) {
        if (date.match(value).hasMatch())
            dates = true;
        else if (code.match(value).hasMatch())
            codes = true;
        else
            return Evidence::Other;
    }
    if (codes) return Evidence::Codes; // a code may look like a date ("1402/05/10" as a letter's number)
    return dates ? Evidence::Dates : Evidence::None;
}

// A name rather than a code: letters, and a blank between words.
bool isName(const QString &value) {
    const QString text = value.trimmed();
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }) &&
           std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The declaration held against the rows of the sample data and the start rows of a new year, both ways: every text
// column of every table the databases hold (read from the databases, not from the declaration) whose rows are all
// codes is declared a code, and one whose rows are all dates is declared a date, unless it is named a free text
// above; and no column declared a code holds a name in any row. A code column a table gains and nobody declares, a
// declaration dropped, or a column of names declared a code (whose names a code reading would rewrite) is caught here
// by the rows it holds.
TEST_F(EmbeddedInstallation, theDeclarationAgreesWithWhatTheSampleRowsHold) {
    QString error;
    ASSERT_TRUE(loadSampleData(*connections, &error)) << error.toStdString();
    int codeColumns = 0;
    int dateColumns = 0;
    QStringList seen;
    for (const DatabaseRole role :
         {DatabaseRole::PerYear, DatabaseRole::Contracts, DatabaseRole::Tracking, DatabaseRole::Review}) {
        const QSqlDatabase db = connections->database(role);
        if (!db.isOpen()) continue;
        for (const QString &table : db.tables()) {
            QSqlQuery rows(db);
            ASSERT_TRUE(rows.exec(QStringLiteral("SELECT * FROM ") + quoteIdentifier(db, table)))
                << table.toStdString();
            const QSqlRecord record = db.record(table);
            QList<QStringList> texts(record.count());
            while (rows.next()) {
                for (int i = 0; i < record.count(); ++i) {
                    const QVariant value = rows.value(i);
                    if (value.typeId() != QMetaType::QString) continue; // numbers, and empty cells
                    if (const QString text = value.toString(); !text.trimmed().isEmpty()) texts[i] << text;
                }
            }
            for (int i = 0; i < record.count(); ++i) {
                const QString column = record.fieldName(i);
                const QString name = table + QLatin1Char('.') + column;
                if (columnContents(table, column) == ColumnContents::Code) {
                    QStringList names;
                    std::copy_if(texts[i].cbegin(), texts[i].cend(), std::back_inserter(names), isName);
                    EXPECT_TRUE(names.isEmpty())
                        << name.toStdString()
                        << " is declared a code but holds names: " << names.join(u", ").toStdString();
                }
                const Evidence evidence = evidenceOf(texts[i]);
                if (evidence == Evidence::None || evidence == Evidence::Other) continue;
                seen << name;
                if (freeTextColumns().contains(name)) continue;
                const ColumnContents contents = columnContents(table, column);
                if (evidence == Evidence::Codes) {
                    ++codeColumns;
                    EXPECT_EQ(contents, ColumnContents::Code)
                        << name.toStdString() << " holds only codes: " << texts[i].join(u", ").toStdString();
                } else {
                    ++dateColumns;
                    EXPECT_TRUE(contents != ColumnContents::Free && contents != ColumnContents::Code)
                        << name.toStdString() << " holds only dates: " << texts[i].join(u", ").toStdString();
                }
            }
        }
    }
    // Each free text named above still holds rows that would make it a code or a date column: a name left over
    // once its column holds names, or is gone, is struck out.
    for (auto it = freeTextColumns().cbegin(); it != freeTextColumns().cend(); ++it)
        EXPECT_TRUE(seen.contains(it.key())) << it.key().toStdString() << " no longer needs naming";
    EXPECT_GT(codeColumns, 20);
    EXPECT_GT(dateColumns, 10);
}

} // namespace
