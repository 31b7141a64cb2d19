// What each stored text column holds, and the readers every way in takes from it.
#include "db/column_contents.h"
#include "db/schema.h"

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
        // A date column must hold the eight characters of "yy/mm/dd".
        if (d.contents == ColumnContents::Date) {
            EXPECT_GE(column->width, 8) << d.column.toStdString();
        }
    }
    EXPECT_EQ(columnContents(QStringLiteral("gharardadha"), QStringLiteral("onvan_proje")), ColumnContents::Free);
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

} // namespace
